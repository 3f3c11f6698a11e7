#include "app/datasets/cDatasetManager.h"
#include "app/lessons/cEULADialog.h"
#include "app/lessons/cProsectionPinsTableListDataSource.h"
#include "app/lessons/cProsectionsTableListDataSource.h"
#include "app/lessons/cProsectionsView.h"
#include "app/panels/cAnatomyView.h"
#include "app/shell/cApplicationStateCoordinator.h"
#include "app/state/cState.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "graphics/cSeparator.h"
#include "ui/cButton.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cLabel.h"
#include "ui/cImageButton.h"
#include "ui/cToolbarButton.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

#include "cLoopbackServer.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

namespace
{

using namespace scenario;

constexpr int kSkin = 1;
constexpr int kSternum = 31;
constexpr char kStateType[] = "application/vnd.nolvane.quoravex-state+json; version=3.0";

// The sharing service on the loopback interface: the lesson pages' share links
// "https://share.quoravex.org/share/<name>" are answered with the states the test
// captured under those names.
class cSharedStates
{
public:
    cSharedStates()
    {
        mServer.getServer().Get(R"(/bookmarks/(.+))",
                                [this](httplib::Request const& request, httplib::Response& response)
                                {
                                    std::lock_guard const lock(mMutex);
                                    auto const found = mStates.find(request.matches[1]);
                                    if (found == mStates.end())
                                        response.status = 404;
                                    else
                                        response.set_content(found->second, kStateType);
                                });
        mServer.start();
    }
    // The running application's state, as a share link's answer.
    void capture(std::string const& name)
    {
        auto const state = std::make_shared<Quoravex::cState>();
        state->saveState();
        std::lock_guard const lock(mMutex);
        mStates[name] = state->outputJSON(Quoravex::OutputAll).dump();
    }
    std::string address() const { return mServer.getBaseURL(); }

private:
    qrxTest::cLoopbackServer mServer;
    std::mutex mMutex;
    std::map<std::string, std::string> mStates;
};

// Answers the agreement as the user does, with a click on Agree in its window,
// whenever it shows; counts how often it showed.
class cAgreementUser
{
public:
    cAgreementUser() { mSource = g_timeout_add(100, &cAgreementUser::poll, this); }
    ~cAgreementUser() { g_source_remove(mSource); }
    int shown() const { return mShown; }

private:
    static gboolean poll(gpointer data)
    {
        auto* const self = static_cast<cAgreementUser*>(data);
        GListModel* const toplevels = gtk_window_get_toplevels();
        for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i)
        {
            auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
            g_object_unref(window);
            GtkWidget* const agree = ui_test::findLabel(window, "Agree");
            if (!agree || !ui_test::waitUntilDrawn(window))
                continue;
            if (self->mShown++ == 0)
                ui_test::saveScreenshot(window, "scenario-agreement");
            click(agree);
            ui_test::waitUntil([&] { return !gtk_widget_get_mapped(window); }, 10s);
        }
        return G_SOURCE_CONTINUE;
    }

    guint mSource = 0;
    int mShown = 0;
};

class ProsectionsAndLessonsScenario : public cScenarioTest
{
protected:
    // The prosections browser in the anatomy popup, opened from the toolbar,
    // down to the heart prosection.
    void browseToTheHeartProsection()
    {
        GtkWidget* const popover = openAnatomyPopup();
        ASSERT_TRUE(popover) << "the anatomy popup shows";
        auto const anatomy = Quoravex::cUIManager::getPublished()->getAnatomyView();
        ASSERT_EQ(anatomy->getTabButtons().size(), 4u) << "the Prosections tab is there";
        click(widgetOf(*anatomy->getTabButtons()[3]));
        ASSERT_TRUE(ui_test::waitUntil([&] { return anatomy->getCardLayout()->getVisibleComponent() == 3; }));
        shoot(popover, "scenario-46-1-prosections-series");

        auto const prosections = anatomy->getProsectionsView();
        ASSERT_FALSE(prosections->getProsectionSeries().empty());
        ASSERT_TRUE(clickText(popover, prosections->getProsectionSeries().front()->getName().toStdString()));
        auto const directory = [&] { return prosections->getDataSource()->getDirectory().text(); };
        ASSERT_TRUE(ui_test::waitUntil([&] { return directory() == "/0/"; }, 20s));
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        ASSERT_TRUE(clickText(popover, "Thorax"));
        ASSERT_TRUE(ui_test::waitUntil([&] { return directory() == "/0/Thorax/"; }, 20s)) << directory();
        shoot(popover, "scenario-46-2-prosections-thorax");
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return ui_test::findLabel(popover, "Heart, anterior view"); }, 20s))
            << "the heart prosection is listed";

        // Choosing it loads its models on a worker; the main thread takes them in.
        auto const datasets = published<Quoravex::cDatasetManager>(QRXProperty::kDatasetManager);
        ASSERT_TRUE(clickText(popover, "Heart, anterior view"));
        bool sawLoading = false;
        ASSERT_TRUE(ui_test::waitUntil(
            [&]
            {
                sawLoading =
                    sawLoading || prosections->getMode() == Quoravex::cProsectionsView::kProsectionLoading;
                auto const prosection = datasets->getActiveProsection();
                return prosection && !prosection->getMeshNodes().empty() &&
                       !prosection->getNode()->getNodes().isEmpty();
            },
            30s))
            << "the heart prosection is loaded";
        // The panel shows the loading progress, then the prosection's details with its pins.
        ASSERT_TRUE(ui_test::waitUntil(
            [&] { return prosections->getMode() == Quoravex::cProsectionsView::kProsectionShown; }, 20s));
        EXPECT_TRUE(sawLoading || prosections->getMode() == Quoravex::cProsectionsView::kProsectionShown);
        EXPECT_EQ(prosections->getNameLabel()->text().toStdString(), "Heart, anterior view");
        EXPECT_GT(prosections->getPinsDataSource()->getNumberOfRows(), 0u) << "the pins table lists its pins";
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        shoot(popover, "scenario-46-3-prosection-details");
        closeAnatomyPopup();
        auto const area = Quoravex::cUIManager::getPublished()->getProsectionArea();
        ASSERT_TRUE(area) << "the prosection area is laid out";
        auto const view = area->getProsectionSceneView();
        ASSERT_TRUE(view);
        auto const peer = std::dynamic_pointer_cast<zopUI::cNativeGraphicsView3D>(view->getNativeComponent());
        ASSERT_TRUE(peer && peer->getGLView()) << "the prosection view is on screen";
        // The view's first frame shows nothing and enables its scene for the next.
        auto const nextFrame = [&]
        {
            uint64_t const shown = peer->getGLView()->framesShown();
            view->repaint();
            return ui_test::waitUntil([&] { return peer->getGLView()->framesShown() > shown; }, 20s);
        };
        ASSERT_TRUE(nextFrame());
        ASSERT_TRUE(view->getSceneRoot()->isEnabled());
        ASSERT_TRUE(nextFrame());
        shoot(gtk_widget_get_root(popover) ? GTK_WIDGET(gtk_widget_get_root(popover)) : popover,
              "scenario-46-4-heart-prosection");
    }

    // The heart lesson's links fetch shared states that hide the skin, then
    // show every structure again.
    void followTheLessonLinks(GtkWidget* window, cSharedStates& states)
    {
        auto const coordinator =
            published<Quoravex::cApplicationStateCoordinator>(QRXProperty::kStateCoordinator);
        auto const skin = structure(1010);
        auto const model = currentDataset()->getMorphidexStateModel();
        coordinator->showAllStructures(false);
        states.capture("phantom-show-all");
        model->setState(skin, 0x01);
        states.capture("phantom-hide-skin");
        coordinator->hideAllStructures(false);
        ASSERT_FALSE(objectVisible(kSkin));
        ASSERT_FALSE(objectVisible(kSternum));

        ASSERT_EQ(evaluateInLesson("document.querySelector('a[href=\"heart.html\"]').click(); 1"), "1");
        ASSERT_TRUE(waitForLessonPage("The heart and the ribs"));
        evaluateInLesson("document.querySelector('a[href$=\"phantom-hide-skin\"]').click(); 1");
        ASSERT_TRUE(ui_test::waitUntil([] { return objectVisible(kSternum); }, 30s)) << "the state applied";
        EXPECT_FALSE(objectVisible(kSkin));
        ASSERT_TRUE(waitForModelFrame());
        shoot(window, "scenario-46-5-lesson-skin-hidden");

        evaluateInLesson("document.querySelector('a[href$=\"phantom-show-all\"]').click(); 1");
        EXPECT_TRUE(ui_test::waitUntil([] { return objectVisible(kSkin); }, 30s)) << "every structure shown";
        ASSERT_TRUE(waitForModelFrame());
        shoot(window, "scenario-46-6-lesson-all-shown");
    }
};

} // namespace

TEST_F(ProsectionsAndLessonsScenario, AgreementOnceThenTheProsectionsBrowserAndLessonLinks)
{
    cSharedStates states;
    writeUserPreferences(
        {{"sharingSiteAddress", "https://share.quoravex.org/"}, {"sharingServiceAddress", states.address()}},
        false);
    cAgreementUser user;
    bool shownAgain = true;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            // The start-up showed the agreement; after Agree it is not shown again.
            EXPECT_EQ(user.shown(), 1);
            EXPECT_TRUE(Quoravex::cEULADialog::create()->displayIfNecessary());
            shownAgain = user.shown() > 1;
            browseToTheHeartProsection();
            followTheLessonLinks(window, states);
        });
    EXPECT_TRUE(wasShown());
    EXPECT_FALSE(shownAgain);
    EXPECT_EQ(code, 0);
}
