// Pins and the section planes in the 3D view of the running application,
// driven as a person drives them: the plane shown from the planes popover, the
// planes turned with a drag in a cross-section view, pins placed and clicked
// in the 3D view. What is checked is what shows: the pins' stems and labels,
// the slices of the views.
#include "app/popups/cPinEditorPopup.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cPlanesPopup.h"
#include "app/views/cQRX3DScene.h"
#include "app/views/cQRXPinManager.h"
#include "ui/cToggleButton.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cCrossSectionScene.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"
#include "RunningViews.h"
#include "SectionPlaneViews.h"

namespace
{
using namespace scenario;
using Quoravex::cUIManager;
using Vec2 = zopMath::Vector2<float>;
using Vec3 = zopMath::Vector3<float>;

constexpr uint32_t kCoronal = 1;
// The planes popover's sections, left to right: axial, sagittal, coronal.
constexpr size_t kCoronalSection = 2;

std::vector<zopVolumeApp::PinPtr> userPins()
{
    auto const set = published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager)
                         ->getPinSet(zopVolumeApp::kPinSetTypeUser3D);
    return set ? set->getPins() : std::vector<zopVolumeApp::PinPtr>{};
}

// Ticks a plane's "Visible" in the planes popover of the toolbar button and
// closes the popover with Escape.
void showPlane(std::shared_ptr<zopUI::cToolbarPopupWindowButton> const& button, size_t section)
{
    auto const [popup, popover] = openPlanesPopover(button);
    ASSERT_TRUE(popover) << "the planes popover opens";
    GtkWidget* const show = widgetOf(*popup->getPlaneOptions()[section]->getShowCheckBox());
    ui_test::XInput input;
    ui_test::clickMiddle(input, show);
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_check_button_get_active(GTK_CHECK_BUTTON(show)); }));
    input.key(XK_Escape);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 10s));
}

// Points at the 3D view, presses the tool's key and waits for the tool.
void chooseTool(KeySym key, Quoravex::ToolType tool)
{
    ui_test::XInput input;
    GtkWidget* const view = modelGLView()->widget();
    input.moveTo(view, 20, 20);
    input.key(key);
    auto const tools = published<Quoravex::cToolManager>(QRXProperty::kToolManager);
    ASSERT_TRUE(ui_test::waitUntil([&] { return tools->getTool() == tool; }));
}

// Chooses the tool with a click on its toolbar button, shown with the tooltip.
void clickTool(GtkWidget* window, char const* toolTip, Quoravex::ToolType tool)
{
    GtkWidget* const button =
        ui_test::findWidget(window,
                            [&](GtkWidget* candidate)
                            {
                                char const* const tip = gtk_widget_get_tooltip_text(candidate);
                                return GTK_IS_TOGGLE_BUTTON(candidate) && gtk_widget_get_mapped(candidate) &&
                                       tip && std::string(toolTip) == tip;
                            });
    ASSERT_TRUE(button) << toolTip;
    click(button);
    auto const tools = published<Quoravex::cToolManager>(QRXProperty::kToolManager);
    ASSERT_TRUE(ui_test::waitUntil([&] { return tools->getTool() == tool; }));
}

// The first point of the 3D view, from its middle outwards, where the view
// finds what the test asks for; none when no point does.
std::optional<Vec2> findInModelView(std::function<bool(zopGraphics::NodeHit const&)> const& wanted,
                                    Vec2 around, int reach, int step = 4)
{
    auto const view = modelView();
    for (int ring = 0; ring <= reach; ring += step)
        for (int dy = -ring; dy <= ring; dy += step)
            for (int dx = -ring; dx <= ring; dx += step)
            {
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                Vec2 const at{around.x + float(dx), around.y + float(dy)};
                view->hitTestAt({int(at.x), int(at.y)});
                auto const hit = view->getCurrentHit();
                if (hit && hit->isValid() && wanted(*hit))
                    return at;
            }
    return std::nullopt;
}

Vec2 modelViewMiddle()
{
    GtkWidget* const widget = modelGLView()->widget();
    return {gtk_widget_get_width(widget) / 2.0f, gtk_widget_get_height(widget) / 2.0f};
}

// Where the pin shows in the 3D view: a point on its drawing, off its edit icon.
std::optional<Vec2> pinOnScreen(zopVolumeApp::PinPtr const& pin)
{
    Vec3 const base = projectInModelView(pin->getPosition());
    return findInModelView(
        [&](zopGraphics::NodeHit const& hit)
        {
            return hit.getType() == zopVolumeApp::kSceneObjectUser3DPin && hit.getIndex() != 3 &&
                   zopVolumeApp::cPinManager::getPinFromHit(modelView()->getCurrentHit()) == pin;
        },
        {base.x, base.y}, 60, 2);
}

// Places a user pin with a click of the pins tool at the point and closes the
// editor that opens for it with a click beside it.
zopVolumeApp::PinPtr placePinAt(Vec2 const& at)
{
    GtkWidget* const view = modelGLView()->widget();
    ui_test::XInput input;
    input.moveTo(view, at.x + 1, at.y);
    app_test::settle();
    input.moveTo(view, at.x, at.y);
    app_test::settle();
    input.click(view, at.x, at.y);
    if (!ui_test::waitUntil([&] { return userPins().size() == 1u; }, 10s))
        return nullptr;
    auto const pins = std::dynamic_pointer_cast<Quoravex::cQRXPinManager>(
        published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager));
    if (ui_test::waitUntil([&] { return pins->getPinEditorPopup() != nullptr; }, 10s))
        if (GtkWidget* const editor = shownPopover(*pins->getPinEditorPopup()))
        {
            GtkWidget* const lesson = widgetOf(*lessonView());
            input.click(lesson, gtk_widget_get_width(lesson) - 20, gtk_widget_get_height(lesson) - 20);
            ui_test::waitUntil([&] { return !gtk_widget_get_mapped(editor); }, 10s);
        }
    return userPins().front();
}

// The unit normal of the section plane of the axis as the planes now stand.
Vec3 planeNormal(uint32_t axis)
{
    Vec3 const local = axis == 0 ? Vec3(1, 0, 0) : axis == 1 ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    return currentDataset()->getCrossSectionTransform().getRotation().rotateVector(local);
}

// Whether the pixels around the point (within 2 pixels) differ from those of
// the other picture.
bool changedAround(app_test::sPixels const& a, app_test::sPixels const& b, Vec2 const& at)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            int const x = int(at.x) + dx;
            int const y = int(at.y) + dy;
            if (x < 0 || y < 0 || x >= a.mWidth || y >= a.mHeight || a.mWidth != b.mWidth)
                continue;
            uint8_t const* const p = a.at(x, y);
            uint8_t const* const q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60)
                return true;
        }
    return false;
}

// Shows the heart alone and turns the 3D view's camera to it, nearer.
void closeUpOnTheHeart()
{
    published<Quoravex::cApplicationStateCoordinator>(QRXProperty::kStateCoordinator)
        ->hideAllStructures(false);
    auto const model = currentDataset()->getMorphidexStateModel();
    for (int chamber : {1960, 1970, 1980, 1990})
        model->setState(structure(chamber), 0x03);
    auto const manager = cUIManager::getPublished();
    Vec3 position, focal, up;
    Vec2 extent;
    manager->getCameraState(position, focal, up, extent);
    Vec3 const heart{360, 280, 470};
    manager->setCameraState(heart + (position - focal) * 0.3f, heart, up, extent * 0.3f);
}

// In the axial view, drags the end handle of the vertical line (the sagittal
// plane) sideways: the planes turn about the axial view's axis.
void turnThePlanes()
{
    auto const view = sectionView(2);
    auto const& scene = *view->getCrossSectionScene();
    GtkWidget* const widget = app_test::widgetOf(*view);
    ASSERT_TRUE(widget && app_test::drawNewFrame(*view));
    Vec2 const origin = scene.viewToSection({0, 0});
    Vec2 const across = scene.viewToSection({1, 0}) - origin;
    // The vertical line crosses the top edge where the section's x is 0.
    float const x = -origin.x / across.x;
    app_test::drag(widget, x, 15, x + 60, 25);
    ASSERT_LT(std::fabs(currentDataset()->getCrossSectionTransform().getRotation().w), 0.995f)
        << "the planes turned";
}

using PinOnTiltedPlaneScenario = cScenarioTest;
using PinNearSliceClickScenario = cScenarioTest;

} // namespace

// A pin placed with the pins tool on a turned coronal plane in the 3D view
// stands along the plane's normal, towards the camera: its head shows where
// the normal puts it.
TEST_F(PinOnTiltedPlaneScenario, APinPlacedOnATurnedPlaneStandsAlongItsNormal)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            ASSERT_NO_FATAL_FAILURE(showPlane(toolbarButtonOf<Quoravex::cPlanesPopup>(), kCoronalSection));
            ASSERT_NO_FATAL_FAILURE(turnThePlanes());
            closeUpOnTheHeart();
            ASSERT_TRUE(app_test::drawStillFrame(*modelView()));
            ASSERT_NO_FATAL_FAILURE(chooseTool(XK_p, Quoravex::kToolPins));
            shoot(window, "pins-on-planes-1-turned-plane");
            auto const onPlane = findInModelView(
                [](zopGraphics::NodeHit const& hit)
                {
                    auto const* plane = dynamic_cast<zopVolumeApp::PlaneHit const*>(&hit);
                    return hit.getType() == zopVolumeApp::kSceneObjectPlane && plane &&
                           plane->getHitObject() == kCoronal;
                },
                modelViewMiddle() + Vec2(-60, 200), 150, 6);
            ASSERT_TRUE(onPlane) << "the coronal plane shows in the 3D view";
            ASSERT_TRUE(app_test::drawStillFrame(*modelView()));
            app_test::sPixels const before = app_test::pixelsOf(modelGLView()->widget());

            auto const pin = placePinAt(*onPlane);
            ASSERT_TRUE(pin) << "a pin placed on the plane";
            Vec3 const normal = planeNormal(kCoronal);
            Vec3 direction = pin->getDirection();
            direction.normalize();
            EXPECT_GT(std::fabs(direction.dot(normal)), 0.999f)
                << "the pin points along the plane's normal (" << normal.x << ", " << normal.y << ", "
                << normal.z << "), not (" << direction.x << ", " << direction.y << ", " << direction.z << ")";
            auto const& camera = *modelView()->getCamera();
            EXPECT_GT(camera.getTransform().inverse().transformVector(direction).z, 0.0f)
                << "towards the camera";

            // Where its head shows: at the end of a stem along that normal.
            ASSERT_TRUE(app_test::drawStillFrame(*modelView()));
            app_test::sPixels const after = app_test::pixelsOf(modelGLView()->widget());
            auto const sets = published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager)
                                  ->getPinSets({zopVolumeApp::kPinSetTypeUser3D});
            auto const graphical = sets->getGraphicalPin(pin, modelView()->get3DScene()->shared_from_this());
            ASSERT_TRUE(graphical);
            Vec3 const head = projectInModelView(pin->getPosition() + normal * graphical->getStemLength());
            EXPECT_TRUE(changedAround(before, after, {head.x, head.y}))
                << "the pin's head shows at (" << head.x << ", " << head.y << ")";
            shoot(window, "pins-on-planes-2-pin-on-turned-plane");
        });
    EXPECT_EQ(code, 0);
}

// A user pin on the heart, a few units off the coronal slice shown in the 3D
// view: the first click on it brings the coronal view's slice onto it, the
// next one shows or hides its label.
TEST_F(PinNearSliceClickScenario, AClickMovesTheSliceOntoThePinOnceThenTogglesItsLabel)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            ASSERT_NO_FATAL_FAILURE(showPlane(toolbarButtonOf<Quoravex::cPlanesPopup>(), kCoronalSection));
            closeUpOnTheHeart();
            ASSERT_TRUE(app_test::drawStillFrame(*modelView()));
            ASSERT_NO_FATAL_FAILURE(chooseTool(XK_p, Quoravex::kToolPins));
            auto const onHeart = findInModelView(
                [](zopGraphics::NodeHit const& hit)
                { return hit.getType() == zopVolumeApp::kSceneObjectModel && hit.getObject() != 0; },
                {projectInModelView({378, 290, 482}).x, projectInModelView({378, 290, 482}).y}, 60);
            ASSERT_TRUE(onHeart) << "the heart shows in the 3D view";
            auto const pin = placePinAt(*onHeart);
            ASSERT_TRUE(pin) << "a pin placed on the heart";
            ASSERT_TRUE(app_test::drawStillFrame(*modelView()));
            shoot(window, "pins-near-slice-1-placed");
            auto const& scene = *modelView()->get3DScene();
            auto const distance = [&] { return std::fabs(scene.getPinPlaneDistance(pin, kCoronal, true)); };

            // A drag of the coronal line in the axial view brings the slice to a
            // few units off the pin.
            ASSERT_NO_FATAL_FAILURE(clickTool(window, "Move", Quoravex::kToolMove));
            auto const axial = sectionView(2);
            GtkWidget* const axialWidget = app_test::widgetOf(*axial);
            auto const& axialScene = *axial->getCrossSectionScene();
            for (float side : {-3.0f, 3.0f})
            {
                if (distance() > 1.0f && distance() <= 5.0f)
                    break;
                ASSERT_TRUE(app_test::drawNewFrame(*axial));
                // The line's body, away from the crossing, and where it is to go.
                Vec2 const from = viewPointOf(axialScene, {0, 0}) + Vec2(80, 0);
                Vec2 const onLine = axialScene.viewToSection(from);
                float const pinY = scene.getPinPlaneDistance(pin, kCoronal, true);
                Vec2 const to = viewPointOf(axialScene, {onLine.x, pinY + side});
                app_test::drag(axialWidget, from.x, from.y, from.x, to.y);
            }
            ASSERT_GT(distance(), 1.0f);
            ASSERT_LE(distance(), 5.0f) << "the slice lies a few units off the pin";
            GtkWidget* const view = modelGLView()->widget();
            ui_test::XInput input;
            std::optional<Vec2> at;
            float const offSlice = distance();

            // The first click brings the coronal view's slice onto the pin; the label stays.
            auto const coronal = sectionView(int(kCoronal));
            ASSERT_TRUE(app_test::drawNewFrame(*coronal));
            app_test::sPixels const coronalBefore = app_test::pixelsOf(app_test::widgetOf(*coronal));
            ASSERT_TRUE(app_test::drawStillFrame(*modelView()));
            shoot(window, "pins-near-slice-2-off-slice");
            bool const labelShown = pin->isTextVisible();
            at = pinOnScreen(pin);
            ASSERT_TRUE(at) << "the pin shows";
            input.click(view, at->x, at->y);
            EXPECT_TRUE(ui_test::waitUntil([&] { return distance() < 0.01f; }, 10s))
                << "the slice came onto the pin: " << distance() << ", was " << offSlice;
            EXPECT_TRUE(app_test::drawsDifferently(*coronal, coronalBefore, 0.01))
                << "the coronal view shows the slice through the pin";
            EXPECT_EQ(pin->isTextVisible(), labelShown) << "the label stays as it was";
            ASSERT_TRUE(app_test::drawStillFrame(*modelView()));
            app_test::sPixels const onSlice = app_test::pixelsOf(view);
            shoot(window, "pins-near-slice-3-slice-on-pin");

            // The next click shows or hides the label; the slice stays.
            auto const transform = currentDataset()->getCrossSectionTransform();
            at = pinOnScreen(pin);
            ASSERT_TRUE(at) << "the pin shows";
            input.click(view, at->x, at->y);
            EXPECT_TRUE(ui_test::waitUntil([&] { return pin->isTextVisible() != labelShown; }, 10s))
                << "the click toggled the label";
            EXPECT_TRUE(app_test::drawsDifferently(*modelView(), onSlice, 0.002))
                << "the label shows or goes";
            EXPECT_TRUE(currentDataset()->getCrossSectionTransform().getTranslation() ==
                        transform.getTranslation())
                << "the slice stays";
            shoot(window, "pins-near-slice-4-label-toggled");
        });
    EXPECT_EQ(code, 0);
}
