#include "app/popups/cColorSelectionPanel.h"
#include "app/popups/cHighlightColorPopup.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/shell/cApplicationStateCoordinator.h"
#include "app/state/cUndoManager.h"
#include "app/tools/cToolManager.h"
#include "app/views/ViewActions.h"
#include "app/views/cQRX3DScene.h"
#include "app/views/cQRXPinManager.h"
#include "math/Color4.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cStructure.h"
#include "ui/cLabel.h"
#include "ui/cTextField.h"
#include "ui/cToggleButton.h"
#include "ui/cToolbarButton.h"
#include "volumeapp/cPinSet.h"

#include <set>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

namespace
{

using namespace scenario;

constexpr int kLeftVentricle = 1990;
// The heart's chambers: structures 1960-1990 with the objects 96-99.
std::set<int> const kChamberObjects{96, 97, 98, 99};

// The user's 3D pins.
std::vector<zopVolumeApp::PinPtr> userPins()
{
    auto const set = published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager)
                         ->getPinSet(zopVolumeApp::kPinSetTypeUser3D);
    return set ? set->getPins() : std::vector<zopVolumeApp::PinPtr>{};
}

// Shows the heart's chambers alone.
void showTheHeartAlone()
{
    published<Quoravex::cApplicationStateCoordinator>(QRXProperty::kStateCoordinator)
        ->hideAllStructures(false);
    auto const model = currentDataset()->getMorphidexStateModel();
    for (int chamber : {1960, 1970, 1980, 1990})
        model->setState(structure(chamber), 0x03);
}

// Points at the scene point in the 3D view, presses the tool's key and waits for the tool.
void chooseTool(KeySym key, Quoravex::ToolType tool, zopMath::Vector3<float> const& at)
{
    ui_test::XInput input;
    input.moveTo(modelGLView()->widget(), at.x, at.y);
    input.key(key);
    auto const tools = published<Quoravex::cToolManager>(QRXProperty::kToolManager);
    ASSERT_TRUE(ui_test::waitUntil([&] { return tools->getTool() == tool; }));
}

using PinEditingScenario = cScenarioTest;

} // namespace

TEST_F(PinEditingScenario, TheHighlightColourPopupChoosesAColourAndAPinOnTheHeartOpensItsEditor)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            showTheHeartAlone();
            ASSERT_TRUE(waitForModelFrame());
            ui_test::XInput input;
            // The front of the left ventricle.
            auto const at = projectInModelView({378, 290, 482});
            ASSERT_TRUE(kChamberObjects.count(structureAt(at))) << "the heart under the pointer";

            // The highlight colour popup of the highlight tool sets the colour that
            // the tool gives structures.
            auto const other = projectInModelView({329, 255, 462}); // the right atrium's front
            int const id = structureAt(other);
            ASSERT_TRUE(kChamberObjects.count(id));
            ASSERT_NO_FATAL_FAILURE(chooseTool(XK_h, Quoravex::kToolHighlight, other));
            auto const options = toolbarManager()->getToolOptionsButton();
            ASSERT_TRUE(options && options->enabled());
            auto const popup =
                std::dynamic_pointer_cast<Quoravex::cHighlightColorPopup>(options->popupWindow());
            ASSERT_TRUE(popup);
            click(toolbarPeer().itemWidget(*options));
            GtkWidget* const colours = shownPopover(*popup);
            ASSERT_TRUE(colours) << "the highlight colour popup shows";
            shoot(colours, "scenario-49-1-highlight-colours");
            auto const& choices = popup->getColorSelectionPanel()->getSwatches();
            ASSERT_GE(choices.size(), 3u);
            auto const chosen = choices[2]->buttonColor();
            click(widgetOf(*choices[2]));
            using Color = zopMath::Color4<unsigned char>;
            Color const expected{static_cast<unsigned char>(chosen.red * 255.0f + 0.5f),
                                 static_cast<unsigned char>(chosen.green * 255.0f + 0.5f),
                                 static_cast<unsigned char>(chosen.blue * 255.0f + 0.5f), 255};
            ASSERT_TRUE(ui_test::waitUntil(
                [&]
                { return QRXPropertyStore::getProperty<Color>(QRXProperty::kHighlightColor) == expected; },
                10s));
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(colours); }, 10s));
            ASSERT_TRUE(waitForModelFrame());
            shoot(window, "scenario-49-2-highlight-colour-chosen");

            // A pin on the heart, placed through the pin manager as the 3D view's
            // placement does, with its editor opened where the view opens it.
            ASSERT_NO_FATAL_FAILURE(chooseTool(XK_p, Quoravex::kToolPins, at));
            ASSERT_TRUE(userPins().empty());
            auto const scene = std::static_pointer_cast<zopVolumeApp::cPinScene>(
                modelView()->get3DScene()->shared_from_this());
            auto const placed = published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager)
                                    ->createPin(zopVolumeApp::kPinSetTypeUser3D, kLeftVentricle, "",
                                                {378, 291, 482}, {0, 1, 0}, nullptr);
            ASSERT_TRUE(placed);
            Quoravex::openPinEditor(published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager), placed,
                                    scene, {int(at.x), int(at.y)}, modelView());
            ASSERT_EQ(userPins().size(), 1u);
            auto const pin = userPins().front();
            auto const pins = std::dynamic_pointer_cast<Quoravex::cQRXPinManager>(
                published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager));
            ASSERT_TRUE(ui_test::waitUntil([&] { return pins->getPinEditorPopup() != nullptr; }, 10s));
            auto const editor = pins->getPinEditorPopup();
            GtkWidget* const popover = shownPopover(*editor);
            ASSERT_TRUE(popover) << "the pin editor shows";
            EXPECT_EQ(editor->getPin(), pin);
            EXPECT_EQ(editor->getStructureLabel()->text(), structure(kLeftVentricle)->getNameWithSide());
            shoot(popover, "scenario-49-3-pin-editor");

            // The editor closes with a click beside it.
            GtkWidget* const lesson = widgetOf(*lessonView());
            input.click(lesson, gtk_widget_get_width(lesson) - 20, gtk_widget_get_height(lesson) - 20);
            EXPECT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 10s));
        });
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
