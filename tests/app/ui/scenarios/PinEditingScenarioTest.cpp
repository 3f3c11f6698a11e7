#include "app/popups/cColorSelectionPanel.h"
#include "app/popups/cHighlightColorPopup.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/state/cUndoManager.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/views/ViewActions.h"
#include "app/views/cQRX3DScene.h"
#include "app/views/cQRXPinManager.h"
#include "graphics/cFont.h"
#include "math/Color4.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cStructure.h"
#include "ui/cLabel.h"
#include "ui/cTextField.h"
#include "ui/cToggleButton.h"
#include "ui/cToolbarButton.h"
#include "volumeapp/cPinSet.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

// After the running application's support, which it builds on.
#include "../views/RunningViews.h"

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

// The text the entry shows.
std::string shownText(GtkWidget* entry)
{
    return gtk_editable_get_text(GTK_EDITABLE(entry));
}

// The part of the entry's text that shows selected; empty when none is.
std::string selectedText(GtkWidget* entry)
{
    int start = 0, end = 0;
    if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end))
        return {};
    char* const chars = gtk_editable_get_chars(GTK_EDITABLE(entry), start, end);
    std::string const text = chars;
    g_free(chars);
    return text;
}

// Whether the entry's completion list is on screen.
bool shownCompletions(GtkWidget* entry)
{
    return ui_test::findWidget(entry, [](GtkWidget* candidate)
                               { return GTK_IS_POPOVER(candidate) && gtk_widget_get_mapped(candidate); }) !=
           nullptr;
}

// The entry's clear icon once it shows; null while it does not.
GtkWidget* clearIcon(GtkWidget* entry)
{
    return ui_test::findWidget(
        entry,
        [](GtkWidget* candidate)
        {
            char const* const icon =
                GTK_IS_IMAGE(candidate) ? gtk_image_get_icon_name(GTK_IMAGE(candidate)) : nullptr;
            return icon && gtk_widget_get_mapped(candidate) && std::string(icon) == "edit-clear-symbolic";
        });
}

// Chooses the size in the View menu's Font Size submenu with clicks.
void chooseFontSize(std::string const& size)
{
    ui_test::XInput input;
    ui_test::clickLabel(input, menuBar(), "View");
    ui_test::clickLabel(input, menuBar(), "Font Size");
    ui_test::clickLabel(input, menuBar(), size);
    // Away from the 3D view, whose hover label also takes the font.
    GtkWidget* const lesson = widgetOf(*lessonView());
    input.moveTo(lesson, gtk_widget_get_width(lesson) - 20, gtk_widget_get_height(lesson) - 20);
}

// How many rows the pin label nearest the point covers in the picture: the
// rows around the point (within 200 pixels) that show the label's grey.
int labelRows(app_test::sPixels const& pixels, zopMath::Vector3<float> const& around)
{
    constexpr int kReach = 200;
    constexpr int kGrey = 102;
    int first = -1, last = -1;
    for (int y = std::max(0, int(around.y) - kReach); y < std::min(pixels.mHeight, int(around.y) + kReach);
         ++y)
    {
        int grey = 0;
        for (int x = std::max(0, int(around.x) - kReach); x < std::min(pixels.mWidth, int(around.x) + kReach);
             ++x)
        {
            uint8_t const* const p = pixels.at(x, y);
            grey += std::abs(p[0] - kGrey) <= 8 && std::abs(p[1] - kGrey) <= 8 && std::abs(p[2] - kGrey) <= 8;
        }
        if (grey >= 3)
        {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// Counts the toolkit's criticals while it lives; they still show.
class cToolkitCriticals
{
public:
    cToolkitCriticals()
        : mHandler(g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, &cToolkitCriticals::count, this))
    {
    }
    ~cToolkitCriticals() { g_log_remove_handler("Gtk", mHandler); }
    cToolkitCriticals(cToolkitCriticals const&) = delete;
    cToolkitCriticals& operator=(cToolkitCriticals const&) = delete;
    std::vector<std::string> const& messages() const { return mMessages; }

private:
    static void count(char const* domain, GLogLevelFlags level, char const* message, gpointer data)
    {
        static_cast<cToolkitCriticals*>(data)->mMessages.emplace_back(message);
        g_log_default_handler(domain, level, message, nullptr);
    }

    guint mHandler;
    std::vector<std::string> mMessages;
};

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

TEST_F(PinEditingScenario, TheHighlightColourPopupChoosesAColourAndAPinOnTheHeartIsNamedByTyping)
{
    cToolkitCriticals const criticals;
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

            // The editor opens with the keyboard in its label field, the label
            // selected, and no list over the rows below the field.
            auto const undo = published<Quoravex::cUndoManager>(QRXProperty::kUndoManager);
            zopCore::cString const placedLabel = pin->getLabel();
            zopMath::Color3<float> const placedColour = pin->getColor();
            std::string const name = structure(placedOn)->getNameWithSide().toStdString();
            EXPECT_EQ(placedLabel.toStdString(), name) << "a new pin is named after its structure";
            GtkWidget* const field = widgetOf(*editor->getLabelField());
            EXPECT_EQ(shownText(field), name);
            ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(popover) == field; }, 10s))
                << "the field has the keyboard";
            EXPECT_EQ(selectedText(field), name) << "its text is selected";
            EXPECT_FALSE(shownCompletions(field)) << "no list over the editor's rows";

            // Typing replaces the selection, and the structure is offered for the
            // start of its name; a click on the row takes it.
            std::string const start = name.substr(0, 4);
            input.type(start);
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel().toStdString() == start; }, 10s))
                << "typed: " << pin->getLabel().toStdString();
            EXPECT_EQ(shownText(field), start);
            GtkWidget* row = nullptr;
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return (row = completionRow(field, name)) != nullptr; }, 10s))
                << "the structure is offered";
            shoot(gtk_widget_get_ancestor(row, GTK_TYPE_POPOVER), "scenario-49-5-pin-completions");
            ui_test::clickMiddle(input, row);
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel().toStdString() == name; }, 10s))
                << pin->getLabel().toStdString();
            EXPECT_EQ(shownText(field), name);
            EXPECT_EQ(pin->getStructureId(), placedOn);
            EXPECT_TRUE(pin->isStructureText());
            EXPECT_FALSE(shownCompletions(field)) << "the choice closes the list";

            // End and BackSpace edit the name; the field's clear icon empties it.
            input.key(XK_End);
            input.key(XK_BackSpace);
            input.key(XK_BackSpace);
            std::string const shortened = name.substr(0, name.size() - 2);
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel().toStdString() == shortened; }, 10s))
                << pin->getLabel().toStdString();
            EXPECT_EQ(shownText(field), shortened);
            GtkWidget* const clear = clearIcon(field);
            ASSERT_TRUE(clear) << "the field shows its clear icon";
            ui_test::clickMiddle(input, clear);
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel().isEmpty(); }, 10s))
                << pin->getLabel().toStdString();
            EXPECT_EQ(shownText(field), "");

            // Escape in the emptied field leaves the editor open; the pin is
            // recoloured with a swatch.
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !shownCompletions(field); }, 10s));
            EXPECT_TRUE(gtk_widget_get_mapped(popover));
            auto const& swatches = editor->getColorButtons();
            ASSERT_GE(swatches.size(), 3u);
            auto const swatch = swatches[1]->buttonColor() == placedColour ? swatches[2] : swatches[1];
            click(widgetOf(*swatch));
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getColor() == swatch->buttonColor(); }, 10s));

            // A click back in the field, and a name of the user's own typed there
            // lands whole; Escape hides the list that typing opened, and the
            // editor stays.
            ui_test::clickMiddle(input, field);
            ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(popover) == field; }, 10s))
                << "the click gives the field the keyboard";
            input.type("Apex");
            ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel() == "Apex"; }, 10s))
                << pin->getLabel().toStdString();
            EXPECT_EQ(shownText(field), "Apex");
            EXPECT_FALSE(pin->isStructureText());
            ASSERT_TRUE(ui_test::waitUntil([&] { return shownCompletions(field); }, 10s));
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !shownCompletions(field); }, 10s));
            EXPECT_TRUE(gtk_widget_get_mapped(popover));
            ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
            shoot(popover, "scenario-49-6-pin-renamed-recoloured");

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
            shoot(window, "scenario-49-8-pin-undone");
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
            shoot(window, "scenario-49-9-pin-redone");

            // The label is drawn readable at the View menu's font size, and
            // larger at a larger size.
            auto const font =
                QRXPropertyStore::getProperty<std::shared_ptr<zopGraphics::cFont>>(QRXProperty::kLabelFont);
            ASSERT_EQ(font->getSize(), 14);
            GtkWidget* const view = modelGLView()->widget();
            input.moveTo(lesson, gtk_widget_get_width(lesson) - 20, gtk_widget_get_height(lesson) - 20);
            ASSERT_TRUE(waitForModelFrame());
            int const height14 = labelRows(app_test::pixelsOf(view), at);
            ASSERT_NO_FATAL_FAILURE(chooseFontSize("24"));
            ASSERT_TRUE(ui_test::waitUntil([&] { return font->getSize() == 24; }, 10s));
            ASSERT_TRUE(waitForModelFrame());
            int const height24 = labelRows(app_test::pixelsOf(view), at);
            shoot(window, "scenario-49-10-pin-label-font-24");
            EXPECT_GE(height14, 14) << "the label at 14 points is readable";
            EXPECT_GE(height24, height14 * 3 / 2) << "the label grows with the font size: " << height14;
        });
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(criticals.messages().empty()) << criticals.messages().front();
}
