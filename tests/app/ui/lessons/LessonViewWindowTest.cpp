/*
 * Runs the lesson view in a frame and follows links in its pages by script, as a click would.
 * Three recorders tell where a link went: the share link service, the lesson states and the
 * headset controller's page event. SetUp must install them before the view is initialised, because
 * the first page is recorded too. Pages load and scripts answer asynchronously, so the tests wait
 * on a condition before they check a result.
 */
#include "../../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/lessons/cLessonNavigationPanel.h"
#include "app/lessons/cLessonView.h"
#include "app/state/cXRStateController.h"
#include "platform/web/WebView.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cHTMLPane.h"
#include "ui/cImageButton.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cTextField.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeFrame.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "FrameWidgets.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using zopIO::cURI;

namespace
{

// Share links of the lesson pages: https addresses under "/share/".
class cRecordingShareLinks : public Quoravex::cShareLinkService
{
public:
    std::vector<std::string> loaded;
    bool isShareLink(cURI const& uri) const override
    {
        // Both parts must hold: an http address fails the first, and a path of just "/share" fails
        // the second for want of the closing slash.
        return uri.getScheme() == "https" && uri.getPath().toString().startsWith("/share/");
    }
    void loadSharedState(cURI const& uri, int, Completion) override { loaded.push_back(uri.text()); }
};

// The lesson state files the pages' links ask for.
class cRecordingLessonStates : public Quoravex::cLessonStates
{
public:
    std::vector<std::string> applied;
    void applyStateFile(zopIO::cFile const& file, Done done) override
    {
        applied.push_back(file.getPath().toString().toStdString());
        // Answers before applyStateFile() returns, so a caller must be ready for its callback to
        // run inside the call.
        done(zopCore::cString());
    }
};

// The lesson view in a window of its own, the lesson site out of reach, so that it
// shows the lesson pages of the resources.
class LessonViewWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        platform::web::WebView::prepareEngine();
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        QRXPropertyStore::setProperty(QRXProperty::kStateSharing, true);
        QRXPropertyStore::setProperty(QRXProperty::kXRStateController, mXR);
        mServices->mXRStateController = mXR;
        // Connected before the view exists, so the index page it opens with is the first entry.
        // Just the last path component is kept: "/lessons/heart.html" is recorded as "heart.html".
        mXR->mLessonPageEvent.connect(
            this, [this](cURI const& page)
            { mPagesShown.push_back(page.getPath().getLastComponent().toStdString()); });
        std::string const index = std::string(std::getenv("QRX_RESOURCES_DIR")) + "/lessons/index.html";
        // The first address is the lesson site, under the reserved name "invalid" that never
        // resolves; the second is the index file in the resources.
        mView = std::make_shared<Quoravex::cLessonView>(cURI("https://lessons.invalid/index.html"),
                                                        cURI(std::string_view("file://" + index), true));
        // Answers that no host can be reached, which sends the view to the resource pages. It is
        // set before initialize(), so the real network has no say in the test.
        mView->setReachability([](zopCore::cString const&) { return false; });
        mView->setShareLinkService(mShareLinks);
        mView->setLessonStates(mStates);
        mFrame = zopUI::cFrame::create("Lessons");
        auto layout = std::make_shared<zopUI::cBorderLayoutManager>();
        mFrame->setLayoutManager(layout);
        mView->initialize();
        layout->addComponent(mView, zopUI::kBorderCenter);
        mFrame->setBounds({0, 0, 720, 520});
        mFrame->setDisplayable(true);
    }
    void TearDown() override
    {
        mFrame->setDisplayable(false);
        mView.reset();
        mFrame.reset();
        QRXPropertyStore::removeProperty(QRXProperty::kStateSharing);
        QRXPropertyStore::removeProperty(QRXProperty::kXRStateController);
        // Cleared last, after the view and the frame have been released.
        zopUI::cNativeComponentFactory::set(nullptr);
    }

    GtkWidget* window() const
    {
        auto const peer = std::dynamic_pointer_cast<zopUI::cNativeFrame>(mFrame->getNativeComponent());
        return GTK_WIDGET(peer->getToolkitWindow()->gtkWindow());
    }
    bool waitForPage(std::string const& title)
    {
        auto const pane = mView->getPane();
        return ui_test::waitUntil(
            [&]
            {
                // The title is looked for without its closing tag, so "The heart" would also match
                // the page "The heart and the ribs". The exact comparison with the bar's title
                // rules that out, and also waits for a bar that lags behind the page.
                return pane->isLoaded() && pane->text().contains(zopCore::cString("<title>" + title)) &&
                       mView->getNavigationPanel()->getTitleText() == title;
            });
    }
    std::string evaluate(std::string const& script)
    {
        // Empty until the callback has run, which tells "no answer yet" from an answer that is an
        // empty text. A script that fails gives "(failed)", and a wait that runs out gives "(no
        // result)".
        std::optional<std::string> result;
        mView->getPane()->callJavaScript(
            zopCore::cString(script), [&](zopCore::cString const& text, zopCore::ExitStatus status)
            { result = status == zopCore::kExitStatusOK ? text.toStdString() : "(failed)"; });
        EXPECT_TRUE(ui_test::waitUntil([&] { return result.has_value(); }));
        return result.value_or("(no result)");
    }
    void shoot(std::string const& name)
    {
        // A failed ASSERT returns from this method alone: the picture is skipped and the test goes
        // on.
        ASSERT_TRUE(ui_test::waitUntilDrawn(window()));
        ui_test::saveScreenshot(window(), name);
    }

    std::shared_ptr<cRecordingShareLinks> mShareLinks = std::make_shared<cRecordingShareLinks>();
    std::shared_ptr<cRecordingLessonStates> mStates = std::make_shared<cRecordingLessonStates>();
    std::shared_ptr<Quoravex::cLessonView> mView;
    std::shared_ptr<zopUI::cFrame> mFrame;
    // The pages the lesson view reported to the headset controller, by file name.
    cStateServicesScope mServices;
    std::shared_ptr<Quoravex::cXRStateController> mXR = std::make_shared<Quoravex::cXRStateController>();
    // Filled by the connection made in SetUp, in the order of the reports and with repeats kept.
    std::vector<std::string> mPagesShown;
};

} // namespace

TEST_F(LessonViewWindow, ShowsTheLessonIndexAndRoutesALessonLinkToItsState)
{
    ASSERT_TRUE(waitForPage("Quoravex Lessons")) << mView->getPane()->page().text();
    EXPECT_EQ(mView->getNavigationPanel()->getAddressField()->text(), "Quoravex Lessons");
    mView->updatePageList();
    ASSERT_EQ(mView->getNavigationPanel()->getUriItems().size(), 2u);
    EXPECT_EQ(mView->getNavigationPanel()->getUriItems()[0].first, "The heart and the ribs");

    // click() yields no value, so the trailing 1 gives the script something to answer. If no link
    // matched, querySelector would give null, the call on it would throw, and the answer would not
    // be "1".
    EXPECT_EQ(evaluate("document.querySelector('a[href=\"heart.html\"]').click(); 1"), "1");
    ASSERT_TRUE(waitForPage("The heart and the ribs")) << mView->getPane()->page().text();
    EXPECT_FALSE(mView->isHomeShown());
    shoot("lessons-1-heart");

    // The selector matches the end of the href, so the folder in front of the file name does not
    // matter.
    evaluate("document.querySelector('a[href$=\"skin-hidden.qst\"]').click(); 1");
    ASSERT_TRUE(ui_test::waitUntil([&] { return !mStates->applied.empty(); }));
    // The state file arrives as a plain local path, without the file scheme of the page's address.
    EXPECT_EQ(mStates->applied.front(),
              std::string(std::getenv("QRX_RESOURCES_DIR")) + "/lessons/states/skin-hidden.qst");
    EXPECT_TRUE(mShareLinks->loaded.empty());
    EXPECT_EQ(mView->getNavigationPanel()->getTitleText(), "The heart and the ribs") << "no page instead";

    EXPECT_EQ(evaluate("document.querySelector('a[href=\"index.html\"]').click(); 1"), "1");
    ASSERT_TRUE(waitForPage("Quoravex Lessons"));
    EXPECT_TRUE(mView->isHomeShown());
    shoot("lessons-2-index");
    // The index stands here twice: going back to it is reported again, not merged with the first
    // visit.
    EXPECT_EQ(mPagesShown, (std::vector<std::string>{"index.html", "heart.html", "index.html"}))
        << "each page shown is reported, a state link's state is not a page";
}

// As narrow as the lesson pane of the main window, the bar's buttons show their
// pictures and the address field takes all the width between them.
TEST_F(LessonViewWindow, TheAddressFieldTakesTheBarsWidthBetweenTheButtons)
{
    ASSERT_TRUE(waitForPage("Quoravex Lessons")) << mView->getPane()->page().text();
    mFrame->setBounds({0, 0, 340, 520});
    auto const& bar = *mView->getNavigationPanel();
    // Added to the frame after it was initialised, the view made its controls once.
    EXPECT_EQ(mView->getComponents().size(), 2u) << "one pane and one bar";
    EXPECT_EQ(bar.getComponents().size(), 3u) << "two button groups and the field";
    auto const field = bar.getAddressField();
    // The new size reaches the GTK window some time after setBounds(). The limit of 360 leaves 20
    // over the 340 asked for and is far below the 720 of SetUp, so the old size cannot pass.
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_width(window()) <= 360; }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(window()));
    // The button groups and the field in the bar's coordinates, 4 apart.
    auto const leftGroup = bar.getBackButton()->getParent()->getBounds();
    auto const rightGroup = bar.getRefreshButton()->getParent()->getBounds();
    auto const fieldBounds = field->getBounds();
    // For example, with a left group at 0 that is 60 wide and a right group at 276, the field must
    // run from 64 to 272. Its width of 208 is then more than half of a bar 340 wide.
    EXPECT_EQ(fieldBounds.x, leftGroup.x + leftGroup.width + 4);
    EXPECT_EQ(fieldBounds.x + fieldBounds.width, rightGroup.x - 4);
    EXPECT_GT(fieldBounds.width, bar.getBounds().width / 2) << "the field, not the buttons, takes the bar";
    graphene_rect_t shown{};
    // The bounds so far are those of the component layout. The entry's own allocation is compared
    // as well, since a layout that never reached the GTK widget would otherwise go unnoticed.
    GtkWidget* const entry = static_cast<GtkWidget*>(field->getNativeHandle());
    ASSERT_TRUE(gtk_widget_compute_bounds(entry, gtk_widget_get_parent(entry), &shown));
    EXPECT_EQ(int(shown.size.width), fieldBounds.width) << "the desktop's entry is as wide";
    for (auto const& button :
         {bar.getBackButton(), bar.getForwardButton(), bar.getRefreshButton(), bar.getHomeButton()})
        EXPECT_TRUE(ui_test::showsPicture(static_cast<GtkWidget*>(button->getNativeHandle())))
            << button->text().toStdString();
    shoot("lessons-3-narrow-bar");
}
