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

// The heart's chambers: structures 1960-1990 with the objects 96-99.
std::set<int> const kChamberStructures{1960, 1970, 1980, 1990};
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

// The row of the text field's completion list that shows the text; null while none does.
GtkWidget* completionRow(GtkWidget* widget, std::string const& text)
{
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
    {
        GtkWidget* const found = GTK_IS_POPOVER(child) && gtk_widget_get_mapped(child)
                                     ? ui_test::findLabel(child, text)
                                     : completionRow(child, text);
        if (found)
            return found;
    }
    return nullptr;
}

// Turns the 3D view's camera, at its distance, to the point.
void lookAt(zopMath::Vector3<float> const& point)
{
    auto const manager = Quoravex::cUIManager::getPublished();
    zopMath::Vector3<float> position, focal, up;
    zopMath::Vector2<float> extent;
    manager->getCameraState(position, focal, up, extent);
    manager->setCameraState(position + (point - focal), point, up, extent);
}

using PinEditingScenario = cScenarioTest;

} // namespace

TEST_F(PinEditingScenario, TheHighlightColourPopupChoosesAColourAndAPinOnTheHeartOpensItsEditor)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            showTheHeartAlone();
            lookAt({360, 280, 470});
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

            // The highlight tool then gives a clicked structure that colour.
            input.moveTo(modelGLView()->widget(), other.x + 1, other.y);
            ASSERT_TRUE(ui_test::waitUntil([&] { return modelView()->getHoveredStructure() == id; }, 10s));
            input.click(modelGLView()->widget(), other.x + 1, other.y);
            EXPECT_TRUE(ui_test::waitUntil([&] { return (objectState(id) & 4) != 0; }, 10s)) << "highlighted";
            EXPECT_EQ(currentDataset()->getColorTable()->getColor(zopMorphidex::ObjectId(id), false),
                      expected);
            ASSERT_TRUE(waitForModelFrame());
            shoot(window, "scenario-49-2-highlight-colour-chosen");

            // A click with the pins tool puts a pin on the heart and opens its editor.
            ASSERT_NO_FATAL_FAILURE(chooseTool(XK_p, Quoravex::kToolPins, at));
            ASSERT_TRUE(userPins().empty());
            input.moveTo(modelGLView()->widget(), at.x + 1, at.y);
            ASSERT_TRUE(ui_test::waitUntil([&] { return modelView()->getHoveredStructure() != 0; }, 10s));
            input.click(modelGLView()->widget(), at.x + 1, at.y);
            ASSERT_TRUE(ui_test::waitUntil([&] { return userPins().size() == 1u; }, 10s)) << "a pin placed";
            auto const pin = userPins().front();
            auto const pins = std::dynamic_pointer_cast<Quoravex::cQRXPinManager>(
                published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager));
            ASSERT_TRUE(ui_test::waitUntil([&] { return pins->getPinEditorPopup() != nullptr; }, 10s));
            auto const editor = pins->getPinEditorPopup();
            GtkWidget* const popover = shownPopover(*editor);
            ASSERT_TRUE(popover) << "the pin editor shows";
            EXPECT_EQ(editor->getPin(), pin);
            int const placedOn = pin->getStructureId();
            EXPECT_TRUE(kChamberStructures.count(placedOn)) << placedOn;
            EXPECT_EQ(editor->getStructureLabel()->text(), structure(placedOn)->getNameWithSide());
            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return gtk_widget_get_mapped(widgetOf(*editor->getDeleteButton())); }, 10s))
                << "the editor shows all its rows";
            shoot(popover, "scenario-49-3-pin-editor");

            // Renamed through the label field, where the structure's name is offered as
            // a completion, then given a name of the user's own: one undo step.
            auto const undo = published<Quoravex::cUndoManager>(QRXProperty::kUndoManager);
            zopCore::cString const placedLabel = pin->getLabel();
            zopMath::Color3<float> const placedColour = pin->getColor();
            GtkWidget* const field = widgetOf(*editor->getLabelField());
            gtk_widget_grab_focus(field);
            std::string const name = structure(placedOn)->getNameWithSide().toStdString();
            EXPECT_EQ(placedLabel.toStdString(), name) << "a new pin is named after its structure";
            gtk_editable_set_text(GTK_EDITABLE(field), "Apex");
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel() == "Apex"; }, 10s)) << "typed";
            GtkWidget* row = nullptr;
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return (row = completionRow(field, name)) != nullptr; }, 10s))
                << "the structure is offered";
            shoot(gtk_widget_get_ancestor(row, GTK_TYPE_POPOVER), "scenario-49-4-pin-completions");
            // A pointer click does not reach the list's popover inside the editor's
            // under the test server: the row is activated as a click activates it.
            g_signal_emit_by_name(gtk_widget_get_ancestor(row, GTK_TYPE_LIST_VIEW), "activate", 0u);
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel().toStdString() == name; }, 10s));
            EXPECT_EQ(pin->getStructureId(), placedOn);
            EXPECT_TRUE(pin->isStructureText());

            // Recoloured with a swatch.
            auto const& swatches = editor->getColorButtons();
            ASSERT_GE(swatches.size(), 3u);
            auto const swatch = swatches[1]->buttonColor() == placedColour ? swatches[2] : swatches[1];
            click(widgetOf(*swatch));
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getColor() == swatch->buttonColor(); }, 10s));
            ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
            shoot(popover, "scenario-49-5-pin-renamed-recoloured");

            // A name of the user's own; Return takes it (hiding the completion list
            // that typing opens).
            gtk_editable_set_text(GTK_EDITABLE(field), "Apex");
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel() == "Apex"; }, 10s));
            EXPECT_FALSE(pin->isStructureText());
            input.key(XK_Return);

            // The editor closes with a click beside it, leaving one undo step for the
            // session; the Edit menu's Undo takes back name and colour, Redo does both again.
            GtkWidget* const lesson = widgetOf(*lessonView());
            input.click(lesson, gtk_widget_get_width(lesson) - 20, gtk_widget_get_height(lesson) - 20);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 10s));
            ASSERT_TRUE(ui_test::waitUntil([&] { return undo->getUndoTitle() == "Undo Change Pin"; }, 10s))
                << undo->getUndoTitle().toStdString();
            auto const current = [&] { return userPins().size() == 1u ? userPins().front() : nullptr; };
            ASSERT_TRUE(chooseMenuItem("Edit", "Undo Change Pin"));
            ASSERT_TRUE(ui_test::waitUntil(
                [&] {
                    return current() && current()->getColor() == placedColour &&
                           current()->getLabel() == placedLabel;
                },
                10s))
                << "the edit undone";
            EXPECT_EQ(undo->getUndoTitle().toStdString(), "Undo Add Pin");
            ASSERT_TRUE(waitForModelFrame());
            shoot(window, "scenario-49-6-pin-undone");
            ASSERT_TRUE(chooseMenuItem("Edit", "Redo Change Pin"));
            EXPECT_TRUE(ui_test::waitUntil(
                [&] {
                    return current() && current()->getLabel() == "Apex" &&
                           current()->getColor() == swatch->buttonColor();
                },
                10s))
                << "the edit redone";
            EXPECT_FALSE(undo->isRedoAvailable());
            ASSERT_TRUE(waitForModelFrame());
            shoot(window, "scenario-49-7-pin-redone");
        });
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
