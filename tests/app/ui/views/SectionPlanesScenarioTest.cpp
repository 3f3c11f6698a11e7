// The section planes and the cross-section views of the running application,
// driven as a person drives them: bookmarks chosen with a click, plane lines
// dragged with the mouse, the planes popover's controls pointed at and
// clicked. What is checked is what shows: the pictures of the views, the
// pointer's cursor, the slice labels and the tooltips.
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "app/tools/cToolManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionAreaController.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cPlanesPopup.h"
#include "core/cNativeLocalization.h"
#include "ui/cLabel.h"
#include "ui/cSlider.h"
#include "ui/cToggleButton.h"
#include "volumeapp/cCrossSectionScene.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"
#include "RunningViews.h"
#include "SectionPlaneViews.h"

namespace
{
using namespace scenario;
using Quoravex::cCrossSectionArea;
using Quoravex::cUIManager;
using Vec2 = zopMath::Vector2<float>;

// The share of the picture that is not near black: the slice of the body
// against the dark background of an empty section.
double litShare(app_test::sPixels const& pixels)
{
    if (pixels.mBytes.empty())
        return 0;
    size_t lit = 0;
    for (size_t i = 0; i + 3 < pixels.mBytes.size(); i += 4)
        lit += int(pixels.mBytes[i]) + int(pixels.mBytes[i + 1]) + int(pixels.mBytes[i + 2]) > 90;
    return double(lit) / double(pixels.mBytes.size() / 4);
}

// The lit share of the axis's view once it drew what its slice generators
// made, waiting up to 10 s for it to exceed the share given.
double litShareOf(int axis, double atLeast)
{
    auto const view = sectionView(axis);
    double share = 0;
    auto const limit = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < limit)
    {
        if (!app_test::drawNewFrame(*view))
            break;
        share = litShare(app_test::pixelsOf(app_test::widgetOf(*view)));
        if (share > atLeast)
            break;
        app_test::settle();
    }
    return share;
}

// Opens the bookmarks popover with a click on its toolbar button and clicks
// the row of the bookmark's name.
void applyBookmark(std::shared_ptr<zopUI::cToolbarPopupWindowButton> const& button, std::string const& name)
{
    ASSERT_TRUE(button);
    click(toolbarPeer().itemWidget(*button));
    GtkWidget* const popover = shownPopover(*button->popupWindow());
    ASSERT_TRUE(popover) << "the bookmarks popover opens";
    ASSERT_TRUE(clickText(popover, name)) << name;
    ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 20s))
        << "applying " << name << " closes the popover";
}

// The name of the cursor the widget shows ("texture" for a picture cursor,
// "" for none), from the widget up to its window.
std::string cursorOf(GtkWidget* widget)
{
    for (GtkWidget* at = widget; at; at = gtk_widget_get_parent(at))
        if (GdkCursor* const cursor = gtk_widget_get_cursor(at))
            return gdk_cursor_get_name(cursor) ? gdk_cursor_get_name(cursor) : "texture";
    return "";
}

// Whether the widget's cursor shows the picture of the resource file.
bool showsPicture(GtkWidget* widget, std::string const& resource)
{
    GdkCursor* cursor = nullptr;
    for (GtkWidget* at = widget; at && !cursor; at = gtk_widget_get_parent(at))
        cursor = gtk_widget_get_cursor(at);
    GdkTexture* const shown = cursor ? gdk_cursor_get_texture(cursor) : nullptr;
    if (!shown)
        return false;
    std::string const path = std::string(std::getenv("QRX_RESOURCES_DIR")) + "/" + resource;
    GdkTexture* const expected = gdk_texture_new_from_filename(path.c_str(), nullptr);
    if (!expected)
        return false;
    int const width = gdk_texture_get_width(shown);
    int const height = gdk_texture_get_height(shown);
    bool same = width == gdk_texture_get_width(expected) && height == gdk_texture_get_height(expected);
    if (same)
    {
        std::vector<uint8_t> a(size_t(width) * height * 4), b(a.size());
        gdk_texture_download(shown, a.data(), size_t(width) * 4);
        gdk_texture_download(expected, b.data(), size_t(width) * 4);
        same = a == b;
    }
    g_object_unref(expected);
    return same;
}

// The slice labels of the three views.
std::array<std::string, 3> sliceLabels()
{
    std::array<std::string, 3> labels;
    for (int axis : {0, 1, 2})
        labels[size_t(axis)] = cUIManager::getPublished()
                                   ->getCrossSectionArea(axis)
                                   ->getController()
                                   .getSliceLabel()
                                   .getText()
                                   .toStdString();
    return labels;
}

using BuiltInBookmarksScenario = cScenarioTest;
using PlaneLineDragScenario = cScenarioTest;

} // namespace

// The built-in bookmarks name the 3D camera only: applying them leaves the
// three cross-section views showing their slices of the body.
TEST_F(BuiltInBookmarksScenario, TheBuiltInBookmarksKeepTheCrossSections)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            for (int axis : {0, 1, 2})
                ASSERT_GT(litShareOf(axis, 0.1), 0.1) << "axis " << axis << " shows its slice at the start";
            int step = 0;
            for (char const* name : {"Whole body from the front", "Body from the left side"})
            {
                applyBookmark(toolbarButtonOf<Quoravex::cFavoritesPopup>(), name);
                if (HasFatalFailure())
                    return;
                for (int axis : {0, 1, 2})
                    EXPECT_GT(litShareOf(axis, 0.1), 0.1) << name << ": axis " << axis << " shows its slice";
                shoot(window, "section-planes-bookmark-" + std::to_string(++step));
            }
        });
    EXPECT_EQ(code, 0);
}

// In the axial view the vertical line is the sagittal plane: a drag on its body
// moves it, a drag on its end handle turns it; the cursor over each place says
// which, and every slice label keeps a number.
TEST_F(PlaneLineDragScenario, DragsOnAPlaneLineMoveOrTurnItAsTheCursorSays)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            ASSERT_TRUE(chooseMenuItem("View", "Show Cross Section Numbers"));
            auto const view = sectionView(2);
            auto const& scene = *view->getCrossSectionScene();
            GtkWidget* const widget = app_test::widgetOf(*view);
            ASSERT_TRUE(widget && app_test::drawNewFrame(*view));
            auto const dataset = currentDataset();
            auto const numbered = [](std::array<std::string, 3> const& labels)
            {
                for (auto const& label : labels)
                    if (label.find(": ---") != std::string::npos || label.find(": ") == std::string::npos)
                        return false;
                return true;
            };
            std::array<std::string, 3> const labelsBefore = sliceLabels();
            EXPECT_TRUE(numbered(labelsBefore)) << labelsBefore[0] << ", " << labelsBefore[1];
            // Each label names its plane as the planes popover does.
            EXPECT_EQ(labelsBefore[0].rfind("Sagittal: ", 0), 0u) << labelsBefore[0];
            EXPECT_EQ(labelsBefore[1].rfind("Coronal: ", 0), 0u) << labelsBefore[1];
            EXPECT_EQ(labelsBefore[2].rfind("Axial: ", 0), 0u) << labelsBefore[2];
            ui_test::XInput input;

            // The line's body, away from the crossing: the arrows across it, and
            // a drag moves the plane with the pointer, unturned.
            Vec2 const crossing = viewPointOf(scene, {0, 0});
            EXPECT_NEAR(crossing.x, gtk_widget_get_width(widget) / 2.0, 1.0)
                << "the lines cross in the middle";
            Vec2 const body{crossing.x, crossing.y + 80};
            input.moveTo(widget, body.x, body.y);
            EXPECT_TRUE(ui_test::waitUntil([&] { return cursorOf(widget) == "ew-resize"; }, 10s))
                << "over the line's body: " << cursorOf(widget);
            float const before = dataset->getCrossSectionTransform().getTranslation().x;
            app_test::drag(widget, body.x, body.y, body.x + 50, body.y);
            auto const moved = dataset->getCrossSectionTransform();
            EXPECT_GT(std::fabs(moved.getTranslation().x - before), 20.0f) << "the sagittal plane moved";
            EXPECT_GT(std::fabs(moved.getRotation().w), 0.99999f) << "and did not turn";
            EXPECT_NEAR(viewPointOf(scene, {0, 0}).x, crossing.x + 50, 3.0)
                << "the line followed the pointer";
            std::array<std::string, 3> const labelsMoved = sliceLabels();
            EXPECT_TRUE(numbered(labelsMoved)) << labelsMoved[0] << ", " << labelsMoved[1];
            EXPECT_NE(labelsMoved[0], labelsBefore[0]) << "the sagittal view shows another slice";
            ASSERT_TRUE(app_test::drawNewFrame(*view));
            shoot(window, "section-planes-drag-1-moved");

            // Its end handle: the rotate cursor, and a drag turns the plane; the
            // slice labels keep their numbers.
            Vec2 const handle{viewPointOf(scene, {0, 0}).x, 15};
            input.moveTo(widget, handle.x, handle.y);
            EXPECT_TRUE(
                ui_test::waitUntil([&] { return showsPicture(widget, "cursors/RotateCursor.png"); }, 10s))
                << "over the handle: " << cursorOf(widget);
            app_test::drag(widget, handle.x, handle.y, handle.x + 60, handle.y + 10);
            auto const turned = dataset->getCrossSectionTransform();
            EXPECT_LT(std::fabs(turned.getRotation().w), 0.995f) << "the plane turned";
            EXPECT_GT(std::fabs(turned.getRotation().z), 0.09f) << "about the axial view's axis";
            std::array<std::string, 3> const labelsTurned = sliceLabels();
            EXPECT_TRUE(numbered(labelsTurned)) << labelsTurned[0] << ", " << labelsTurned[1];
            ASSERT_TRUE(app_test::drawNewFrame(*view));
            shoot(window, "section-planes-drag-2-turned");
        });
    EXPECT_EQ(code, 0);
}

namespace
{

// The tooltip now shown with the text, under any of the windows.
bool tooltipShown(std::string const& text)
{
    GListModel* const windows = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(windows); ++i)
    {
        auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(windows, i));
        g_object_unref(window);
        GtkWidget* const tooltip = ui_test::findWidget(
            window,
            [&](GtkWidget* candidate)
            {
                return GTK_IS_LABEL(candidate) && gtk_widget_get_mapped(candidate) &&
                       text == gtk_label_get_text(GTK_LABEL(candidate)) &&
                       GTK_IS_NATIVE(gtk_widget_get_native(candidate)) &&
                       std::string(G_OBJECT_TYPE_NAME(gtk_widget_get_native(candidate))) ==
                           "GtkTooltipWindow";
            });
        if (tooltip)
            return true;
    }
    return false;
}

// Rests the pointer on the widget until its tooltip shows the text.
bool showsTooltip(GtkWidget* widget, std::string const& text)
{
    ui_test::XInput input;
    input.moveTo(widget, 2, 2);
    app_test::settle(std::chrono::milliseconds(100));
    input.moveTo(widget, gtk_widget_get_width(widget) / 2.0, gtk_widget_get_height(widget) / 2.0);
    return ui_test::waitUntil([&] { return tooltipShown(text); }, 10s);
}

std::string localized(int id)
{
    return zopCore::cNativeLocalization::getString(id).toStdString();
}

// The share of the picture drawn darker than the popover's light background:
// text.
double inkShare(app_test::sPixels const& pixels)
{
    if (pixels.mBytes.empty())
        return 0;
    size_t ink = 0;
    for (size_t i = 0; i + 3 < pixels.mBytes.size(); i += 4)
        ink += pixels.mBytes[i + 3] > 128 &&
               int(pixels.mBytes[i]) + int(pixels.mBytes[i + 1]) + int(pixels.mBytes[i + 2]) < 3 * 140;
    return double(ink) / double(pixels.mBytes.size() / 4);
}

graphene_rect_t boundsIn(GtkWidget* widget, GtkWidget* target)
{
    graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, 0, 0);
    EXPECT_TRUE(gtk_widget_compute_bounds(widget, target, &bounds));
    return bounds;
}

using CutSideScenario = cScenarioTest;

} // namespace

// The planes popover: a solid plane cuts the skin. While the skin is hidden
// "Cut Side" is not offered and the popover says why, in a line under the box
// and in its tooltip; with the skin shown it is, and it cuts the skin away on
// the other side of the plane.
TEST_F(CutSideScenario, CutSideSaysWhyItWaitsForTheSkinAndThenCutsTheOtherSide)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            auto const [popup, popover] = openPlanesPopover(toolbarButtonOf<Quoravex::cPlanesPopup>());
            ASSERT_TRUE(popover) << "the planes popover opens";
            ui_test::saveScreenshot(popover, "section-planes-popover-1");
            auto const& axial = *popup->getPlaneOptions()[0];
            GtkWidget* const show = widgetOf(*axial.getShowCheckBox());
            GtkWidget* const cutSide = widgetOf(*axial.getCutSideCheckBox());
            ASSERT_TRUE(show && cutSide);
            ui_test::XInput input;
            ui_test::clickMiddle(input, show);
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return gtk_check_button_get_active(GTK_CHECK_BUTTON(show)); }))
                << "the axial plane shows";
            EXPECT_FALSE(gtk_widget_get_sensitive(cutSide)) << "the skin is hidden at the start";
            // The popover says why in its own text under the box, as well as in the tooltip.
            GtkWidget* reason = nullptr;
            EXPECT_TRUE(ui_test::waitUntil(
                [&]
                {
                    reason = ui_test::findLabel(widgetOf(axial), localized(714));
                    return reason && gtk_widget_get_mapped(reason);
                }))
                << "the reason shows under Cut Side";
            ASSERT_TRUE(reason);
            auto const underTheBox = [&]
            {
                graphene_rect_t const box = boundsIn(cutSide, popover);
                graphene_rect_t const line = boundsIn(reason, popover);
                return line.origin.y >= box.origin.y + box.size.height &&
                       line.origin.y < box.origin.y + 2 * box.size.height;
            };
            EXPECT_TRUE(ui_test::waitUntil(underTheBox)) << "the reason stands under the box";
            EXPECT_TRUE(ui_test::waitUntil([&] { return inkShare(app_test::pixelsOf(reason)) > 0.02; }))
                << "its text is drawn";
            EXPECT_TRUE(showsTooltip(cutSide, localized(713))) << "the disabled Cut Side says why";
            ui_test::saveScreenshot(popover, "section-planes-popover-2-cut-side-waits");

            // The skin shown: Cut Side is offered and tells what it does.
            GtkWidget* const slider = widgetOf(*popup->getSkinOpacitySlider());
            ASSERT_TRUE(slider);
            double const sliderY = gtk_widget_get_height(slider) / 2.0;
            app_test::drag(slider, 4, sliderY, gtk_widget_get_width(slider) - 4, sliderY);
            ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_sensitive(cutSide); }, 10s))
                << "Cut Side is offered once the skin shows";
            EXPECT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(reason); }))
                << "and the reason goes";
            ui_test::saveScreenshot(popover, "section-planes-popover-3-cut-side-offered");
            EXPECT_TRUE(showsTooltip(cutSide, localized(721)));
            ASSERT_TRUE(waitForModelFrame());
            app_test::sPixels const frontCut = app_test::pixelsOf(modelGLView()->widget());
            ui_test::saveScreenshot(window, "section-planes-cut-1-one-side");

            // Cut Side: the skin is cut away on the other side of the plane.
            ui_test::clickMiddle(input, cutSide);
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return gtk_check_button_get_active(GTK_CHECK_BUTTON(cutSide)); }));
            ASSERT_TRUE(waitForModelFrame());
            EXPECT_GT(app_test::differingShare(frontCut, app_test::pixelsOf(modelGLView()->widget())), 0.02)
                << "the other side of the skin is cut away";
            ui_test::saveScreenshot(window, "section-planes-cut-2-other-side");
        });
    EXPECT_EQ(code, 0);
}

namespace
{

using PlanesPopupSeparatorsScenario = cScenarioTest;

// The mapped vertical separators under the widget, in their order.
void collectVerticalSeparators(GtkWidget* widget, std::vector<GtkWidget*>& found)
{
    if (GTK_IS_SEPARATOR(widget) && gtk_widget_get_mapped(widget) &&
        gtk_orientable_get_orientation(GTK_ORIENTABLE(widget)) == GTK_ORIENTATION_VERTICAL)
        found.push_back(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        collectVerticalSeparators(child, found);
}

} // namespace

// The planes popover opened with a click: a line stands in each gap between
// its three plane sections, touching neither section.
TEST_F(PlanesPopupSeparatorsScenario, TheSeparatorsStandBetweenThePlaneSections)
{
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const [popup, popover] = openPlanesPopover(toolbarButtonOf<Quoravex::cPlanesPopup>());
            ASSERT_TRUE(popover) << "the planes popover opens";
            ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
            ui_test::saveScreenshot(popover, "section-planes-popover-separators");
            auto const& options = popup->getPlaneOptions();
            ASSERT_EQ(options.size(), 3u);
            std::vector<graphene_rect_t> sections;
            for (auto const& section : options)
            {
                GtkWidget* const widget = widgetOf(*section);
                ASSERT_TRUE(widget);
                sections.push_back(boundsIn(widget, popover));
            }
            std::vector<GtkWidget*> separators;
            collectVerticalSeparators(popover, separators);
            ASSERT_EQ(separators.size(), 2u) << "one line between each two sections";
            for (size_t i = 0; i < separators.size(); ++i)
            {
                graphene_rect_t const line = boundsIn(separators[i], popover);
                float const leftEnd = sections[i].origin.x + sections[i].size.width;
                float const rightStart = sections[i + 1].origin.x;
                EXPECT_GE(line.origin.x, leftEnd) << "line " << i << " at x " << line.origin.x
                                                  << ", the section before it ends at " << leftEnd;
                EXPECT_LE(line.origin.x + line.size.width, rightStart)
                    << "line " << i << " at x " << line.origin.x << ", the section after it starts at "
                    << rightStart;
                EXPECT_EQ(int(line.size.width), 1);
            }
        });
    EXPECT_EQ(code, 0);
}

namespace
{

using ExpandViewScenario = cScenarioTest;

// The mapped toolbar toggle whose tooltip is the text.
GtkWidget* toolbarToggle(GtkWidget* window, std::string const& toolTip)
{
    return ui_test::findWidget(window,
                               [&](GtkWidget* candidate)
                               {
                                   char const* const tip = gtk_widget_get_tooltip_text(candidate);
                                   return GTK_IS_TOGGLE_BUTTON(candidate) &&
                                          gtk_widget_get_mapped(candidate) && tip && toolTip == tip;
                               });
}

} // namespace

// With the move tool, a double click on a cross-section view enlarges it to its
// whole column of the layout; another double click gives every view its place
// back.
TEST_F(ExpandViewScenario, ADoubleClickEnlargesACrossSectionViewAndRestoresIt)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            GtkWidget* const move = toolbarToggle(window, localized(469));
            ASSERT_TRUE(move);
            ui_test::XInput input;
            ui_test::clickMiddle(input, move);
            auto const tools = published<Quoravex::cToolManager>(Quoravex::QRXProperty::kToolManager);
            ASSERT_TRUE(ui_test::waitUntil([&] { return tools->getTool() == Quoravex::kToolMove; }, 10s));

            auto const axial = sectionView(2);
            GtkWidget* const widget = app_test::widgetOf(*axial);
            GtkWidget* const sagittal = app_test::widgetOf(*sectionView(0));
            ASSERT_TRUE(widget && sagittal && app_test::drawNewFrame(*axial));
            int const width = gtk_widget_get_width(widget);
            int const height = gtk_widget_get_height(widget);
            input.doubleClick(widget, width / 2.0, height / 2.0);
            // The column of the three views now holds the axial view alone.
            EXPECT_TRUE(ui_test::waitUntil(
                [&]
                { return gtk_widget_get_height(widget) > height * 2 && !gtk_widget_get_mapped(sagittal); },
                10s))
                << "enlarged: " << gtk_widget_get_height(widget) << " high, was " << height;
            ASSERT_TRUE(app_test::drawNewFrame(*axial));
            shoot(window, "section-view-1-enlarged");

            input.doubleClick(widget, gtk_widget_get_width(widget) / 2.0,
                              gtk_widget_get_height(widget) / 2.0);
            EXPECT_TRUE(ui_test::waitUntil(
                [&]
                {
                    return gtk_widget_get_width(widget) == width && gtk_widget_get_height(widget) == height &&
                           gtk_widget_get_mapped(sagittal);
                },
                10s))
                << "restored: " << gtk_widget_get_height(widget) << " high, was " << height;
            ASSERT_TRUE(app_test::drawNewFrame(*axial));
            shoot(window, "section-view-2-restored");
        });
    EXPECT_EQ(code, 0);
}

namespace
{
using PlaneVisibleScenario = cScenarioTest;

// Draws frames of the 3D view until its picture is within the share of the
// one given; false when it stays further off for 10 s.
bool drawsAgainLike(app_test::sPixels const& picture, double share = 0.002)
{
    auto const limit = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < limit)
    {
        if (!waitForModelFrame())
            return false;
        if (app_test::differingShare(picture, app_test::pixelsOf(modelGLView()->widget())) <= share)
            return true;
        app_test::settle();
    }
    return false;
}

} // namespace

// A plane's "Visible" box in the planes popover: ticked, the plane shows in
// the 3D view as the slice it cuts; unticked, it goes again. The view is
// turned first: seen straight from the front the axial and sagittal planes
// stand edge-on and cover no pixel.
TEST_F(PlaneVisibleScenario, AVisiblePlaneShowsItsSliceInThe3DView)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            GtkWidget* const view = modelGLView()->widget();
            int const width = gtk_widget_get_width(view);
            int const height = gtk_widget_get_height(view);
            app_test::drag(view, 30, height * 0.3, 30 + width * 0.15, height * 0.4);
            ASSERT_TRUE(app_test::drawStillFrame(*modelView()));
            app_test::sPixels const before = app_test::pixelsOf(view);
            ui_test::saveScreenshot(window, "section-planes-visible-0-turned");

            auto const [popup, popover] = openPlanesPopover(toolbarButtonOf<Quoravex::cPlanesPopup>());
            ASSERT_TRUE(popover) << "the planes popover opens";
            ui_test::XInput input;
            // The popover's sections, left to right.
            std::array<std::string, 3> const names{"axial", "sagittal", "coronal"};
            ASSERT_EQ(popup->getPlaneOptions().size(), names.size());
            for (size_t plane = 0; plane < names.size(); ++plane)
            {
                auto const& options = popup->getPlaneOptions()[plane];
                std::string const& name = names[plane];
                GtkWidget* const show = widgetOf(*options->getShowCheckBox());
                ASSERT_TRUE(show);
                ui_test::clickMiddle(input, show);
                ASSERT_TRUE(
                    ui_test::waitUntil([&] { return gtk_check_button_get_active(GTK_CHECK_BUTTON(show)); }))
                    << name;
                EXPECT_TRUE(app_test::drawsDifferently(*modelView(), before, 0.004))
                    << name << " shows in the 3D view";
                ui_test::saveScreenshot(window, "section-planes-visible-" + name);
                ui_test::clickMiddle(input, show);
                ASSERT_TRUE(
                    ui_test::waitUntil([&] { return !gtk_check_button_get_active(GTK_CHECK_BUTTON(show)); }))
                    << name;
                EXPECT_TRUE(drawsAgainLike(before)) << name << " goes again";
            }
        });
    EXPECT_EQ(code, 0);
}

namespace
{
using CrossSectionZoomScenario = cScenarioTest;

// The view's picture once its slice images are in: two frames in a row the same.
app_test::sPixels stillPicture(zopUI::cComponent& view)
{
    app_test::sPixels last;
    auto const limit = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < limit && app_test::drawNewFrame(view))
    {
        app_test::sPixels now = app_test::pixelsOf(app_test::widgetOf(view));
        if (!now.mBytes.empty() && now.mBytes == last.mBytes)
            return now;
        last = std::move(now);
        app_test::settle();
    }
    return {};
}

// Draws frames of the view until it shows the picture again; false when it
// does not within 20 s.
bool showsAgain(zopUI::cComponent& view, app_test::sPixels const& picture)
{
    auto const limit = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < limit && app_test::drawNewFrame(view))
    {
        if (app_test::differingShare(picture, app_test::pixelsOf(app_test::widgetOf(view))) == 0)
            return true;
        app_test::settle();
    }
    return false;
}
} // namespace

// Five notches of the wheel away from the user over the axial view zoom it
// in; Section Planes ▸ Reset brings back the fitted view it had. Five notches
// towards the user and five away come back to the fitted view too: a notch is
// the same step both ways.
TEST_F(CrossSectionZoomScenario, ResetAndTheWheelBringBackTheFittedView)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            auto const axial = sectionView(2);
            GtkWidget* const widget = app_test::widgetOf(*axial);
            ASSERT_TRUE(widget);
            ui_test::XInput input;
            // The pointer rests where the wheel turns, so that what it shows
            // under it is the same in every picture.
            input.moveTo(widget);
            app_test::sPixels const fitted = stillPicture(*axial);
            ASSERT_FALSE(fitted.mBytes.empty()) << "the axial view settles";
            ui_test::saveScreenshot(window, "section-zoom-0-fitted");

            input.scroll(widget, -5);
            ASSERT_TRUE(app_test::drawsDifferently(*axial, fitted, 0.2)) << "the wheel zooms in";
            ui_test::saveScreenshot(window, "section-zoom-1-zoomed");
            auto const [popup, popover] = openPlanesPopover(toolbarButtonOf<Quoravex::cPlanesPopup>());
            ASSERT_TRUE(popover) << "the planes popover opens";
            ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, widgetOf(*popup->getResetButton())));
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 10s));
            input.moveTo(widget);
            EXPECT_TRUE(showsAgain(*axial, fitted)) << "Reset brings back the fitted view";
            ui_test::saveScreenshot(window, "section-zoom-2-reset");

            input.scroll(widget, 5);
            ASSERT_TRUE(app_test::drawsDifferently(*axial, fitted, 0.2)) << "the wheel zooms out";
            input.scroll(widget, -5);
            EXPECT_TRUE(showsAgain(*axial, fitted)) << "five notches back return to the fitted view";
            ui_test::saveScreenshot(window, "section-zoom-3-back");
        });
    EXPECT_EQ(code, 0);
}
