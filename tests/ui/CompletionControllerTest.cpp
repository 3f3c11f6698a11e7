/*
 * Drives a completion controller between a real text field and a fake view that keeps the
 * platform's text and list as plain members. An edit goes into the view first and then to the
 * controller, which passes it to the field, asks the field's data source for matches and fills the
 * list. Keys arrive as commands whose result tells whether they were handled. Picks come back
 * through the field's completionSelected event, which the fixture records as text.
 */
#include "ui/cCompletionController.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cTextField.h"

#include <gtest/gtest.h>

using namespace zopUI;
using Command = cCompletionController::Command;

namespace
{
// The platform field and list as plain state.
class cFakeCompletionView : public cCompletionView
{
public:
    zopCore::cString text;
    bool textSelected = false;
    std::vector<zopCore::cString> rows;
    int selected = -1;
    bool visible = false;
    bool editing = true;
    Bounds frame;

    zopCore::cString viewText() const override { return text; }
    // Replacing the text drops its selection, so a controller that wants the new text selected has
    // to call selectViewText after this, not before.
    void setViewText(zopCore::cString const& t) override
    {
        text = t;
        textSelected = false;
    }
    void selectViewText() override { textSelected = true; }
    void setRows(std::vector<zopCore::cString> const& r) override { rows = r; }
    size_t rowCount() const override { return rows.size(); }
    // Uses at(), so a row outside the list throws and fails the test instead of reading past the
    // end.
    zopCore::cString rowText(size_t row) const override { return rows.at(row); }
    int selectedRow() const override { return selected; }
    // Negative rows are stored as -1, the one value the tests compare with for "nothing selected".
    void selectRow(int row) override { selected = row < 0 ? -1 : row; }
    bool isListVisible() const override { return visible; }
    void showList(Bounds const& f) override
    {
        visible = true;
        frame = f;
    }
    void hideList() override { visible = false; }
    bool isEditing() const override { return editing; }
};

class CompletionController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The filter is a plain prefix match over three names: "h" yields all three, "he" the
        // first two and "hx" none. Row numbers in the tests refer to this filtered list.
        field->setPopupItemsDataSource(
            [](zopCore::cString const& text)
            {
                std::vector<zopCore::cString> out;
                for (char const* name : {"heart", "hepatic vein", "humerus"})
                    if (zopCore::cString(name).startsWith(text))
                        out.emplace_back(name);
                return out;
            });
        field->setBounds({0, 0, 200, 25});
        field->completionSelected.connect(
            this, [this](uint64_t row, zopCore::cString const& entry)
            { picked.push_back(std::to_string(row) + " " + entry.toStdString()); });
    }

    // Imitates a user's edit: the platform text has already changed by the time the controller
    // hears of it.
    void type(char const* text)
    {
        view.text = text;
        controller.textEdited();
    }

    std::shared_ptr<cTextField> field = std::make_shared<cTextField>();
    cFakeCompletionView view;
    // Declared after the field and the view because it is built from both, and members are
    // initialised in the order of their declaration.
    cCompletionController controller{field, view};
    std::vector<std::string> picked;
};
} // namespace

TEST_F(CompletionController, TypingFiltersAndShowsTheList)
{
    type("he");
    EXPECT_EQ(field->text(), "he");
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.rows, (std::vector<zopCore::cString>{"heart", "hepatic vein"}));
    // Opening the list selects no row, so Return straight after typing would not pick an entry.
    EXPECT_EQ(view.selected, -1);
    EXPECT_EQ(view.frame, (Bounds{-7, 0, 212, 300}));

    field->setPopupProperty(kPopupListInsets, Insets{2, 0, 2, 0});
    // Left and right insets of 2 move x from -7 to -9 and reduce the width from 212 to 208. The
    // height stays at 300.
    EXPECT_EQ(cCompletionController::listFrame(200, field->popupListInsets()), (Bounds{-9, 0, 208, 300}));
}

TEST_F(CompletionController, KeysMoveThroughTheListWithWrapping)
{
    struct sRow
    {
        // The first two members are the state before the key, and the ones after the command are
        // what must hold afterwards.
        bool visible;
        int selected;
        Command command;
        int expectedRow;
        bool expectedVisible;
        bool handled;
    };
    // Three rows.
    std::vector<sRow> const rows = {
        {false, -1, Command::kDown, -1, true, true}, // opens the list
        {true, 2, Command::kDown, 0, true, true},    // wraps to the top
        {true, 0, Command::kDown, 1, true, true},
        {true, 0, Command::kUp, 2, true, true},   // wraps to the bottom
        {true, -1, Command::kUp, -1, true, true}, // no selection stays none
        {true, 1, Command::kUp, 0, true, true},
        {false, -1, Command::kUp, -1, false, false},
        {true, 1, Command::kEscape, 1, false, true},
        {true, -1, Command::kReturn, -1, false, true}, // nothing selected: closes, text alone
    };
    for (auto const& row : rows)
    {
        // The view is shared by all rows, so its whole state is set again before each key. The
        // text "h" matches all three names, so the list has three rows even if it is filtered
        // again on opening.
        view.text = "h";
        view.rows = {"heart", "hepatic vein", "humerus"};
        view.visible = row.visible;
        view.selected = row.selected;
        bool const handled = controller.command(row.command);
        EXPECT_EQ(handled, row.handled) << int(row.command) << " from " << row.selected;
        EXPECT_EQ(view.selected, row.expectedRow) << int(row.command) << " from " << row.selected;
        EXPECT_EQ(view.visible, row.expectedVisible) << int(row.command) << " from " << row.selected;
        // Moving through the list or closing it must not write an entry into the text. That is
        // left to a pick.
        EXPECT_EQ(view.text, "h");
    }
    EXPECT_TRUE(picked.empty());
}

TEST_F(CompletionController, PickingFollowsThePopupBehaviour)
{
    struct sRow
    {
        // In these rows the value acts like two flags. With 1 in it the picked entry becomes the
        // text and is selected, and with 2 in it the list closes. So 3 does both, while 2 leaves
        // "he" in place.
        int behavior;
        char const* text;
        bool visible;
        bool selected;
    };
    std::vector<sRow> const rows = {
        {3, "hepatic vein", false, true},
        {2, "he", false, false},
        {1, "hepatic vein", true, true},
    };
    for (auto const& row : rows)
    {
        field->setPopupBehavior(row.behavior);
        // Clears what the previous row picked, so that typing "he" is a change again.
        field->setText("");
        picked.clear();
        view.textSelected = false;
        type("he");
        // Row 1 of the filtered list is "hepatic vein". The pick is reported once for each
        // behaviour, including 2, which leaves the text alone.
        view.selected = 1;
        controller.command(Command::kReturn);
        EXPECT_EQ(view.text, row.text) << row.behavior;
        EXPECT_EQ(field->text(), row.text) << row.behavior;
        EXPECT_EQ(view.visible, row.visible) << row.behavior;
        EXPECT_EQ(view.textSelected, row.selected) << row.behavior;
        EXPECT_EQ(picked, std::vector<std::string>{"1 hepatic vein"}) << row.behavior;
    }
}

TEST_F(CompletionController, ARefusedEntryRestoresTheTextWithoutAnEvent)
{
    type("he");
    // Writing the current text back into the proposed one is how a listener refuses a change.
    // Connected after the first typing, so "he" has been accepted and is the text to fall back to.
    field->textWillChange.connect(this, [](zopCore::cString& proposed, zopCore::cString const& current)
                                  { proposed = current; });
    // Would pick "heart". As the field keeps "he", the view is set back to it and
    // completionSelected stays silent.
    controller.rowSelected(0);
    EXPECT_EQ(view.text, "he");
    EXPECT_TRUE(picked.empty());

    // An edit the field refuses is put back on screen too.
    type("hx");
    EXPECT_EQ(view.text, "he");
}

TEST_F(CompletionController, KeysWithoutAListGoToTheFieldsListeners)
{
    std::vector<int> keys;
    field->keyListeners.connect(this,
                                [&](cKeyEvent const& event, int& action)
                                {
                                    keys.push_back(event.getKey());
                                    EXPECT_EQ(event.getType(), kKeyTyped);
                                    // Consumes Enter and passes Escape on. The result of command()
                                    // follows this answer: true for Return, false for Escape.
                                    action = event.getKey() == kKeyEnter ? kKeyConsumed : kKeyPassOn;
                                });
    EXPECT_FALSE(controller.command(Command::kEscape)) << "nobody consumed Escape: the platform handles it";
    EXPECT_TRUE(controller.command(Command::kReturn));
    EXPECT_EQ(keys, (std::vector<int>{kKeyEscape, kKeyEnter}));
    // Without a listener nobody can consume the key, so the same Return that was handled above is
    // now refused.
    field->keyListeners.disconnect(this);
    EXPECT_FALSE(controller.command(Command::kReturn)) << "nobody consumed Return: the platform handles it";

    int began = 0, ended = 0;
    field->editingBegan.connect(this, [&] { ++began; });
    field->editingEnded.connect(this, [&] { ++ended; });
    controller.setEditing(true);
    // Repeating the current state is not a new start, so began stays at 1.
    controller.setEditing(true);
    controller.setEditing(false);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}
