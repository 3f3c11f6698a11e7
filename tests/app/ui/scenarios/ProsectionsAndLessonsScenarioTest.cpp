#include "app/datasets/cDatasetManager.h"
#include "app/lessons/cEULADialog.h"
#include "app/lessons/cProsectionsTableListDataSource.h"
#include "app/lessons/cProsectionsView.h"
#include "app/panels/cAnatomyView.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "app/views/cQRXPinManager.h"
#include "graphics/cSeparator.h"
#include "ui/cButton.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cLabel.h"
#include "ui/cMouseCursorType.h"
#include "ui/cTextField.h"
#include "ui/cToolbarButton.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"
#include "volumeui/cProsectionPinsTableListDataSource.h"

#include "TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

// After the running application's support, which it builds on.
#include "../support/MessageBoxes.h"
#include "../views/RunningViews.h"

namespace
{

using namespace scenario;

constexpr int kSkin = 1;
constexpr int kSternum = 31;
constexpr int kRightVentricle = 98;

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
            // Held until the window has closed: the click destroys it.
            auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
            self->answer(window);
            g_object_unref(window);
        }
        return G_SOURCE_CONTINUE;
    }

    void answer(GtkWidget* window)
    {
        GtkWidget* const agree = ui_test::findLabel(window, "Agree");
        if (!agree || !ui_test::waitUntilDrawn(window))
            return;
        if (mShown++ == 0)
        {
            // Its page shows from its first drawing on: the web view of a window
            // that comes before the main window is not held for the first frame.
            GType const webView = g_type_from_name("WebKitWebView");
            EXPECT_TRUE(webView != 0 &&
                        ui_test::findWidget(window, [webView](GtkWidget* widget)
                                            { return G_TYPE_CHECK_INSTANCE_TYPE(widget, webView); }))
                << "the agreement shows an empty box instead of its page";
            ui_test::saveScreenshot(window, "scenario-agreement");
        }
        click(agree);
        ui_test::waitUntil([&] { return !gtk_widget_get_mapped(window); }, 10s);
    }

    guint mSource = 0;
    int mShown = 0;
};

std::shared_ptr<Quoravex::cProsectionSceneView> prosectionView()
{
    auto const area = Quoravex::cUIManager::getPublished()->getProsectionArea();
    return area ? area->getProsectionSceneView() : nullptr;
}

// The user's pins on the active prosection.
std::vector<zopVolumeApp::PinPtr> userProsectionPins()
{
    auto const set = published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager)
                         ->getPinSet(zopVolumeApp::kPinSetTypeUserProsection);
    return set ? set->getPins() : std::vector<zopVolumeApp::PinPtr>{};
}

std::shared_ptr<Quoravex::cQRXPinManager> pinManager()
{
    return std::dynamic_pointer_cast<Quoravex::cQRXPinManager>(
        published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager));
}

// Where the view shows the edit mark of a pin whose head is near the point: at
// the end of the pin's label, which stands above the head and reads to the
// right. The mark's hits have the index 3.
std::optional<zopMath::Point2<int>> editMarkNear(Quoravex::cProsectionSceneView& view,
                                                 zopMath::Point2<int> const& point)
{
    for (int y = point.y - 120; y <= point.y + 40; y += 2)
        for (int x = point.x - 60; x <= point.x + 320; x += 2)
        {
            view.hitTestAt({x, y});
            if (view.isOverOwnPin() && view.getLastHit()->getIndex() == 3)
                return zopMath::Point2<int>{x, y};
        }
    return std::nullopt;
}

bool onSurface(Quoravex::cProsectionSceneView& view, int x, int y)
{
    view.hitTestAt({x, y});
    auto const& hit = view.getLastHit();
    return hit->isValid() && hit->getType() == zopVolumeApp::kSceneObjectUprightModel;
}

// A point of the view on the prosection's surface with surface all round it (no
// pin head beside it): of such points on a coarse grid, the one nearest their middle.
std::optional<zopMath::Point2<int>> surfacePoint(Quoravex::cProsectionSceneView& view)
{
    constexpr int kStep = 16;
    constexpr int kMargin = 8;
    std::vector<zopMath::Point2<int>> found;
    for (int y = kStep; y < view.getBounds().height - kStep; y += kStep)
        for (int x = kStep; x < view.getBounds().width - kStep; x += kStep)
            if (onSurface(view, x, y) && onSurface(view, x - kMargin, y) && onSurface(view, x + kMargin, y) &&
                onSurface(view, x, y - kMargin) && onSurface(view, x, y + kMargin))
                found.push_back({x, y});
    if (found.empty())
        return std::nullopt;
    double middleX = 0, middleY = 0;
    for (auto const& point : found)
    {
        middleX += point.x / double(found.size());
        middleY += point.y / double(found.size());
    }
    auto const distance = [&](zopMath::Point2<int> const& point)
    { return std::hypot(point.x - middleX, point.y - middleY); };
    return *std::ranges::min_element(found, {}, distance);
}

// The share of the picture's pixels in the heart's reds (the bytes of a pixel
// are blue, green, red, alpha).
double heartShare(app_test::sPixels const& pixels)
{
    size_t red = 0;
    for (size_t i = 0; i + 3 < pixels.mBytes.size(); i += 4)
        red +=
            pixels.mBytes[i + 2] > pixels.mBytes[i + 1] + 50 && pixels.mBytes[i + 2] > pixels.mBytes[i] + 50;
    return pixels.mBytes.empty() ? 0.0 : double(red) / double(pixels.mBytes.size() / 4);
}

// The prosection's own pins.
std::vector<zopVolumeApp::PinPtr> prosectionPins()
{
    auto const set = published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager)
                         ->getPinSet(zopVolumeApp::kPinSetTypeProsection);
    return set ? set->getPins() : std::vector<zopVolumeApp::PinPtr>{};
}

// A label's box in the picture: left, top, right and bottom (inclusive).
struct sLabelBox
{
    int mLeft, mTop, mRight, mBottom;
    int width() const { return mRight - mLeft + 1; }
    int height() const { return mBottom - mTop + 1; }
};

// The pin labels the picture shows: the boxes of the regions of the labels'
// dark grey face (around their white letters, inside their white frame; unlike
// the red body on black) of some size. A label drawn over another cuts the
// other's face with its frame.
std::vector<sLabelBox> labelBoxes(app_test::sPixels const& pixels)
{
    auto const grey = [&](int x, int y)
    {
        uint8_t const* const p = pixels.at(x, y);
        int const high = std::max({p[0], p[1], p[2]});
        int const low = std::min({p[0], p[1], p[2]});
        return high >= 55 && high <= 140 && high - low <= 16;
    };
    std::vector<sLabelBox> boxes;
    std::vector<bool> seen(size_t(pixels.mWidth) * pixels.mHeight);
    for (int y = 0; y < pixels.mHeight; ++y)
        for (int x = 0; x < pixels.mWidth; ++x)
        {
            if (seen[size_t(y) * pixels.mWidth + x] || !grey(x, y))
                continue;
            sLabelBox box{x, y, x, y};
            int area = 0;
            std::vector<std::pair<int, int>> open{{x, y}};
            seen[size_t(y) * pixels.mWidth + x] = true;
            while (!open.empty())
            {
                auto const [px, py] = open.back();
                open.pop_back();
                ++area;
                box = {std::min(box.mLeft, px), std::min(box.mTop, py), std::max(box.mRight, px),
                       std::max(box.mBottom, py)};
                for (auto const& [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}})
                    if (nx >= 0 && ny >= 0 && nx < pixels.mWidth && ny < pixels.mHeight &&
                        !seen[size_t(ny) * pixels.mWidth + nx] && grey(nx, ny))
                    {
                        seen[size_t(ny) * pixels.mWidth + nx] = true;
                        open.emplace_back(nx, ny);
                    }
            }
            if (area >= 200)
                boxes.push_back(box);
        }
    return boxes;
}

// Whether there are that many boxes and each keeps clear of the others: the
// parts of labels drawn over each other lie side by side, a frame between them.
bool apart(std::vector<sLabelBox> const& boxes, size_t count)
{
    constexpr int kClear = 3;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].mLeft <= boxes[j].mRight + kClear && boxes[j].mLeft <= boxes[i].mRight + kClear &&
                boxes[i].mTop <= boxes[j].mBottom + kClear && boxes[j].mTop <= boxes[i].mBottom + kClear)
                return false;
    return boxes.size() == count;
}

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
        auto const view = prosectionView();
        ASSERT_TRUE(view && app_test::glViewOf(*view)) << "the prosection view is on screen";
        // The view draws the heart once its models are in, without being asked.
        GtkWidget* const widget = app_test::widgetOf(*view);
        EXPECT_TRUE(ui_test::waitUntil([&] { return heartShare(app_test::pixelsOf(widget)) > 0.02; }, 10s))
            << "the heart is drawn: " << heartShare(app_test::pixelsOf(widget));
        ASSERT_TRUE(view->getSceneRoot()->isEnabled());
        shoot(gtk_widget_get_root(popover) ? GTK_WIDGET(gtk_widget_get_root(popover)) : popover,
              "scenario-46-4-heart-prosection");
    }

    // With the pins tool a click on the prosection puts a user pin there and
    // opens its editor; closed untouched, the editor leaves one undo step, which
    // Undo takes back and Redo does again. A click on the pin's edit mark opens
    // the editor again, where the pin is named.
    void placeAPinOnTheProsection(GtkWidget* window)
    {
        auto const view = prosectionView();
        GtkWidget* const widget = app_test::widgetOf(*view);
        auto const at = surfacePoint(*view);
        ASSERT_TRUE(at) << "the prosection shows in its view";
        ui_test::XInput input;
        input.moveTo(widget, at->x, at->y);
        input.key(XK_p);
        auto const tools = published<Quoravex::cToolManager>(QRXProperty::kToolManager);
        ASSERT_TRUE(ui_test::waitUntil([&] { return tools->getTool() == Quoravex::kToolPins; }));
        // The pointer over the prosection's surface shows that a pin can go there.
        input.moveTo(widget, at->x + 1, at->y);
        int const placeCursor =
            zopUI::cMouseCursorType::fromName(Quoravex::cProsectionSceneView::kPlaceCursorName);
        EXPECT_TRUE(ui_test::waitUntil([&] { return view->getMouseCursor() == placeCursor; }, 10s));
        ASSERT_TRUE(userProsectionPins().empty());
        auto const undo = published<Quoravex::cUndoManager>(QRXProperty::kUndoManager);
        zopCore::cString const undoBefore = undo->getUndoTitle();
        app_test::sPixels const before = app_test::pixelsOf(widget);

        input.click(widget, at->x + 1, at->y);
        ASSERT_TRUE(ui_test::waitUntil([&] { return userProsectionPins().size() == 1u; }, 10s))
            << "a user pin placed";
        auto const pin = userProsectionPins().front();
        EXPECT_TRUE(app_test::drawsDifferently(*view, before, 0.0002)) << "the pin is drawn";
        GtkWidget* popover = shownPinEditor(pin);
        ASSERT_TRUE(popover) << "the pin editor opens after the frame";
        shoot(popover, "scenario-45-1-prosection-pin-editor");
        ASSERT_NO_FATAL_FAILURE(closePinEditor(popover));
        EXPECT_EQ(undo->getUndoTitle().toStdString(), "Undo Add Pin");

        ASSERT_TRUE(chooseMenuItem("Edit", "Undo Add Pin"));
        ASSERT_TRUE(ui_test::waitUntil([&] { return userProsectionPins().empty(); }, 10s)) << "undone";
        EXPECT_EQ(undo->getUndoTitle(), undoBefore);
        ASSERT_TRUE(chooseMenuItem("Edit", "Redo Add Pin"));
        ASSERT_TRUE(ui_test::waitUntil([&] { return userProsectionPins().size() == 1u; }, 10s)) << "redone";
        auto const redone = userProsectionPins().front();
        EXPECT_EQ(redone->getPosition(), pin->getPosition());
        EXPECT_FALSE(undo->isRedoAvailable());

        ASSERT_TRUE(app_test::drawNewFrame(*view));
        auto const mark = editMarkNear(*view, *at);
        ASSERT_TRUE(mark) << "the pins tool shows the pin's edit mark";
        input.moveTo(widget, mark->x, mark->y);
        app_test::settle();
        input.click(widget, mark->x, mark->y);
        popover = shownPinEditor(redone);
        ASSERT_TRUE(popover) << "the edit mark opens the pin's editor";
        // The editor opens with the keyboard in its label field and the label
        // selected: what is typed replaces it.
        GtkWidget* const field = widgetOf(*pinManager()->getPinEditorPopup()->getLabelField());
        ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(popover) == field; }, 10s))
            << "the label field has the keyboard";
        input.type("Apex");
        ASSERT_TRUE(ui_test::waitUntil([&] { return redone->getLabel() == "Apex"; }, 10s))
            << redone->getLabel().toStdString();
        EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(field)), "Apex");
        ASSERT_NO_FATAL_FAILURE(closePinEditor(popover));
        ASSERT_TRUE(app_test::drawNewFrame(*view));
        shoot(window, "scenario-45-2-prosection-pin-named");
    }

    // The pin editor once it shows the pin; null when it did not show.
    static GtkWidget* shownPinEditor(zopVolumeApp::PinPtr const& pin)
    {
        auto const pins = pinManager();
        if (!ui_test::waitUntil(
                [&] { return pins->getPinEditorPopup() && pins->getPinEditorPopup()->getPin() == pin; }, 10s))
            return nullptr;
        return shownPopover(*pins->getPinEditorPopup());
    }

    // Closes the pin editor with a click beside it and waits until the pin's
    // editing has ended (half a second after the editor closes).
    static void closePinEditor(GtkWidget* popover)
    {
        GtkWidget* const lesson = widgetOf(*lessonView());
        ui_test::XInput input;
        input.click(lesson, gtk_widget_get_width(lesson) - 20, gtk_widget_get_height(lesson) - 20);
        ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 10s));
        ASSERT_TRUE(ui_test::waitUntil([] { return !pinManager()->isPlacingPin(); }, 10s));
    }

    // The heart lesson's links carry their states with them: clicked, they hide
    // the skin, show only the heart (each an undo step) and every structure
    // again; a link whose state is missing says so in a message.
    void followTheLessonLinks(GtkWidget* window)
    {
        auto const coordinator =
            published<Quoravex::cApplicationStateCoordinator>(QRXProperty::kStateCoordinator);
        auto const undo = published<Quoravex::cUndoManager>(QRXProperty::kUndoManager);
        coordinator->hideAllStructures(false);
        ASSERT_FALSE(objectVisible(kSkin));
        ASSERT_FALSE(objectVisible(kSternum));

        ASSERT_TRUE(clickLessonLink("The heart and the ribs"));
        ASSERT_TRUE(waitForLessonPage("The heart and the ribs"));
        ASSERT_TRUE(clickLessonLink("Hide the skin"));
        ASSERT_TRUE(ui_test::waitUntil([] { return objectVisible(kSternum); }, 30s)) << "the state applied";
        EXPECT_FALSE(objectVisible(kSkin));
        EXPECT_EQ(undo->getUndoTitle().toStdString(), "Undo Apply State");
        ASSERT_TRUE(waitForModelFrame());
        shoot(window, "scenario-46-5-lesson-skin-hidden");

        ASSERT_TRUE(clickLessonLink("Show only the heart"));
        ASSERT_TRUE(ui_test::waitUntil([] { return !objectVisible(kSternum); }, 30s)) << "only the heart";
        EXPECT_TRUE(objectVisible(kRightVentricle));
        EXPECT_FALSE(objectVisible(kSkin));
        ASSERT_TRUE(waitForModelFrame());
        shoot(window, "scenario-46-6-lesson-heart-only");
        ASSERT_TRUE(chooseMenuItem("Edit", "Undo Apply State"));
        EXPECT_TRUE(ui_test::waitUntil([] { return objectVisible(kSternum); }, 10s)) << "one undo step";

        ASSERT_TRUE(clickLessonLink("Show every structure again"));
        EXPECT_TRUE(ui_test::waitUntil([] { return objectVisible(kSkin); }, 30s)) << "every structure shown";
        ASSERT_TRUE(waitForModelFrame());
        shoot(window, "scenario-46-7-lesson-all-shown");

        TempFolder lesson;
        lesson.write("broken.html", "<!DOCTYPE html><html><head><title>Broken lesson</title></head><body>"
                                    "<p><a href=\"missing.qst\">Show a missing state</a></p></body></html>");
        lessonView()->setPage(zopIO::cURI(zopCore::cString("file://" + lesson.path("broken.html"))));
        ASSERT_TRUE(waitForLessonPage("Broken lesson"));
        zopCore::cString const undoBefore = undo->getUndoTitle();
        ASSERT_TRUE(clickLessonLink("Show a missing state"));
        EXPECT_TRUE(app_test::answerMessageBox("The lesson state \u201Cmissing.qst\u201D cannot be shown",
                                               "scenario-46-8-lesson-state-missing"));
        EXPECT_EQ(undo->getUndoTitle(), undoBefore) << "nothing applied";
    }
};

} // namespace

TEST_F(ProsectionsAndLessonsScenario, AgreementOnceThenTheProsectionsBrowserAndLessonLinks)
{
    writeUserPreferences({}, false);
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
            placeAPinOnTheProsection(window);
            followTheLessonLinks(window);
        });
    EXPECT_TRUE(wasShown());
    EXPECT_FALSE(shownAgain);
    EXPECT_EQ(code, 0);
}

// The heart prosection's pin labels, shown from its pins table as a user
// shows them, stand apart from each other and follow View > Font Size.
TEST_F(ProsectionsAndLessonsScenario, TheHeartProsectionsLabelsStandApartAtTheViewMenusFontSize)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            browseToTheHeartProsection();
            GtkWidget* const popover = openAnatomyPopup();
            ASSERT_TRUE(popover);
            auto const prosections =
                Quoravex::cUIManager::getPublished()->getAnatomyView()->getProsectionsView();
            ASSERT_EQ(prosections->getMode(), Quoravex::cProsectionsView::kProsectionShown);
            click(widgetOf(*prosections->getToolButtons()[3]));
            auto const pins = prosectionPins();
            ASSERT_GE(pins.size(), 2u);
            ASSERT_TRUE(ui_test::waitUntil(
                [&]
                { return std::ranges::all_of(pins, [](auto const& pin) { return pin->isTextVisible(); }); },
                10s))
                << "Show Pin Labels shows every label";
            ui_test::XInput input;
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 10s));
            auto const view = prosectionView();
            GtkWidget* const widget = app_test::widgetOf(*view);
            // Each label shows whole, clear of the others, once the view drew.
            std::vector<sLabelBox> boxes;
            EXPECT_TRUE(ui_test::waitUntil(
                [&] { return apart(boxes = labelBoxes(app_test::pixelsOf(widget)), pins.size()); }, 10s))
                << boxes.size() << " labels apart of " << pins.size();
            shoot(widget, "prosection-labels-1-shown");
            auto const lowest = [](std::vector<sLabelBox> const& shown)
            { return std::ranges::min(shown, {}, &sLabelBox::height).height(); };
            int const height14 = boxes.empty() ? 0 : lowest(boxes);

            // View > Font Size > 24: larger labels, still apart.
            ui_test::clickLabel(input, menuBar(), "View");
            ui_test::clickLabel(input, menuBar(), "Font Size");
            ui_test::clickLabel(input, menuBar(), "24");
            EXPECT_TRUE(ui_test::waitUntil(
                [&]
                {
                    boxes = labelBoxes(app_test::pixelsOf(widget));
                    return apart(boxes, pins.size()) && lowest(boxes) >= height14 * 3 / 2;
                },
                10s))
                << boxes.size() << " labels apart, " << (boxes.empty() ? 0 : lowest(boxes))
                << " pixels high after " << height14;
            shoot(widget, "prosection-labels-2-font-24");
        });
    EXPECT_EQ(code, 0);
}
