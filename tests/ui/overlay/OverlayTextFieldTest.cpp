#include "ManualClockTest.h"
#include "OverlayTestSupport.h"

#include "math/Inset.h"
#include "ui/cClipboard.h"
#include "ui/cKeyType.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlTableListPane.h"
#include "ui/overlay/cOverlayControlTextField.h"
#include "ui/overlay/cOverlayController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;
using namespace std::chrono_literals;
using zopCore::cString;

namespace
{

cKeyEvent typed(int key, int raw, int modifiers = 0)
{
    return {kKeyTyped, raw, key, modifiers, false, nullptr};
}

cKeyEvent pressed(int key, int modifiers = 0)
{
    return {kKeyPressed, 0, key, modifiers, false, nullptr};
}

cString utf8(char const* text)
{
    return cString(text);
}

// A field of 200 x 30 in a controller's root over the recording surface
// (every UTF-16 unit 8 wide), focused.
struct TextFieldFixture : cManualClockTest
{
    std::shared_ptr<cRecordingSurface> surface = std::make_shared<cRecordingSurface>();
    std::shared_ptr<cOverlayController> controller = std::make_shared<cOverlayController>();
    std::shared_ptr<cOverlayControlTextField> field =
        std::make_shared<cOverlayControlTextField>(zopMath::Rectangle<int>{10, 20, 200, 30}, false);
    std::shared_ptr<cOverlayControlRenderer> renderer = std::make_shared<cOverlayControlRenderer>(surface);

    TextFieldFixture()
    {
        controller->getRootContainer()->setOverlayController(controller);
        controller->setRenderer(renderer);
        controller->setSize({400, 300});
        controller->addOverlayControl(field);
        field->setFocused(true);
    }
    ~TextFieldFixture() override { cClipboard::setPasteboard(nullptr); }

    void type(char16_t unit) { field->keyEvent(typed(0, unit)); }
    void type(std::u16string const& units)
    {
        for (char16_t unit : units)
            type(unit);
    }
    void draw()
    {
        surface->calls.clear();
        renderer->setTranslation({0, 0});
        field->draw(*renderer);
    }
};

using OverlayTextFieldTest = TextFieldFixture;

} // namespace

TEST_F(OverlayTextFieldTest, TypingInsertsAtTheCaretAndBackspaceDeletesOneUnit)
{
    type(u"ab");
    field->keyEvent(pressed(kKeyLeft));
    type(u'X');
    EXPECT_EQ(field->getText(), "aXb");
    EXPECT_EQ(field->getCaretPosition(), 2);
    field->keyEvent(typed(kKeyBackspace, 8));
    EXPECT_EQ(field->getText(), "ab");
    EXPECT_EQ(field->getCaretPosition(), 1);
    // Codes below 32 without a key of their own change nothing.
    field->keyEvent(typed(0, 5));
    EXPECT_EQ(field->getText(), "ab");
}

// Beyond ASCII: an accented letter typed as one unit, a combining mark after
// its letter and a character outside the basic plane are units like any
// other: Backspace takes the last unit only and undo brings back each text.
TEST_F(OverlayTextFieldTest, EditsCountUTF16UnitsBeyondASCII)
{
    type(u'\u00e9');
    field->insertText(utf8("e\xcc\x81"));
    field->insertText(utf8("\xf0\x9f\xa6\xb4"));
    EXPECT_EQ(field->getText(), utf8("\xc3\xa9"
                                     "e\xcc\x81"
                                     "\xf0\x9f\xa6\xb4"));
    EXPECT_EQ(field->getCaretPosition(), 5);
    field->keyEvent(typed(kKeyBackspace, 8));
    field->keyEvent(typed(kKeyBackspace, 8));
    EXPECT_EQ(field->getText(), utf8("\xc3\xa9"
                                     "e\xcc\x81"));
    field->keyEvent(typed(kKeyBackspace, 8));
    EXPECT_EQ(field->getText(), utf8("\xc3\xa9"
                                     "e"));
    ASSERT_TRUE(field->undo());
    EXPECT_EQ(field->getText(), utf8("\xc3\xa9"
                                     "e\xcc\x81"));
    ASSERT_TRUE(field->undo());
    ASSERT_TRUE(field->undo());
    EXPECT_EQ(field->getText(), utf8("\xc3\xa9"
                                     "e\xcc\x81"
                                     "\xf0\x9f\xa6\xb4"));
    EXPECT_EQ(field->getCaretPosition(), 5);
}

TEST_F(OverlayTextFieldTest, UndoHistoryDropsTheRedoBranchAndRecordsNoNonChanges)
{
    field->setText("a");
    field->setText("ab");
    field->setText("ab");
    field->keyEvent(pressed(kKeyHome));
    field->keyEvent(typed(kKeyBackspace, 8));
    EXPECT_EQ(field->getUndoHistorySize(), 3u);
    ASSERT_TRUE(field->undo());
    EXPECT_EQ(field->getText(), "a");
    EXPECT_EQ(field->getCaretPosition(), 1);
    field->keyEvent(typed(kKeyControlY, 25));
    EXPECT_EQ(field->getText(), "ab");
    field->keyEvent(typed(kKeyControlZ, 26));
    field->setText("x");
    EXPECT_FALSE(field->redo());
    EXPECT_EQ(field->getText(), "x");
    ASSERT_TRUE(field->undo());
    EXPECT_EQ(field->getText(), "a");
    field->keyEvent(typed(kKeyControlZ, 26, kModifierShift));
    EXPECT_EQ(field->getText(), "x");
}

TEST_F(OverlayTextFieldTest, WordMovesLandOnSpaces)
{
    field->setText("hello world");
    field->setCaretPosition(11);
    struct sStep
    {
        int key;
        int expected;
    } const steps[] = {{kKeyLeft, 5}, {kKeyLeft, 0}, {kKeyRight, 5}, {kKeyRight, 11}, {kKeyRight, 11}};
    for (auto const& step : steps)
    {
        field->keyEvent(pressed(step.key, kModifierControl));
        EXPECT_EQ(field->getCaretPosition(), step.expected);
    }
}

TEST_F(OverlayTextFieldTest, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    field->setText("abcdef");
    field->setCaretPosition(0);
    for (int i = 0; i < 3; ++i)
        field->keyEvent(pressed(kKeyRight, kModifierShift));
    EXPECT_EQ(field->getSelectionAnchor(), 0);
    EXPECT_EQ(field->getSelectionEnd(), 3);
    EXPECT_EQ(field->getSelectedText(), "abc");
    EXPECT_TRUE(field->copyEnabled());
    type(u'Z');
    EXPECT_EQ(field->getText(), "Zdef");
    EXPECT_EQ(field->getCaretPosition(), 1);
    EXPECT_FALSE(field->hasSelection());
}

TEST_F(OverlayTextFieldTest, ClipboardCopiesCutsAndPastes)
{
    field->setText("abc");
    field->selectAll();
    EXPECT_TRUE(field->cutText());
    EXPECT_EQ(field->getText(), "");
    EXPECT_FALSE(field->copyEnabled());
    EXPECT_TRUE(field->pasteEnabled());
    type(u"x");
    field->keyEvent(typed(kKeyControlV, 22));
    EXPECT_EQ(field->getText(), "xabc");
    // Nothing selected: nothing to copy.
    EXPECT_FALSE(field->copyText());
    field->selectAll();
    EXPECT_TRUE(field->selectAllEnabled());
    field->setFocused(false);
    EXPECT_FALSE(field->pasteEnabled());
    EXPECT_FALSE(field->copyEnabled());
}

// A secret never leaves the field: no copy or cut, and no version of it in
// the undo history; what the clipboard held stays.
TEST_F(OverlayTextFieldTest, SecureEntryKeepsTheSecretOutOfClipboardAndHistory)
{
    cClipboard::copyString("before");
    field->setText("visible");
    field->setSecureTextEntry(true);
    field->setText("");
    type(u"pw");
    EXPECT_EQ(field->getText(), "pw");
    field->selectAll();
    EXPECT_FALSE(field->copyText());
    EXPECT_FALSE(field->cutText());
    EXPECT_EQ(field->getText(), "pw");
    cString clipboard;
    ASSERT_TRUE(cClipboard::pasteString(clipboard));
    EXPECT_EQ(clipboard, "before");
    EXPECT_FALSE(field->undo());
    EXPECT_EQ(field->getUndoHistorySize(), 1u);
    // Shown as one dot per unit.
    field->clearSelection();
    draw();
    EXPECT_EQ(surface->named("text"),
              std::vector<std::string>{"text " + utf8("\xe2\x97\x8f\xe2\x97\x8f").toStdString()});
}

TEST_F(OverlayTextFieldTest, ClearButtonTapClearsTheTextThroughTheHistory)
{
    std::vector<std::string> changes;
    field->mTextChanged.connect(this,
                                [&changes](cString const& text) { changes.push_back(text.toStdString()); });
    field->setClearButtonMode(2);
    field->setText("abc");
    TouchEventArg tap;
    tap.action = kTouchTapped;
    tap.sourceType = kSourceMouse;
    auto const c = field->getClearButtonRect(false);
    tap.location = {static_cast<int>(c.x) + 2, static_cast<int>(c.y) + 2};
    float const focusedWidth = field->getTextAreaWidth();
    field->touch(tap);
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", ""}));
    EXPECT_TRUE(field->undo());
    // Mode 2: without the focus there is no button, and the text area widens.
    field->setFocused(false);
    EXPECT_FALSE(field->isClearButtonVisible());
    EXPECT_GT(field->getTextAreaWidth(), focusedWidth);
    field->touch(tap);
    EXPECT_EQ(field->getText(), "abc");
}

// The caret line stands at the boundary of the caret; a selection is drawn in
// separate clipped passes (unselected, band and selected text) so no glyph is
// drawn over another.
TEST_F(OverlayTextFieldTest, DrawsCaretAtItsBoundaryAndSelectionInSeparateClips)
{
    field->setText("abcd");
    field->setCaretPosition(2);
    draw();
    int const caretX = static_cast<int>(field->getTextRect().x) + 16;
    ASSERT_EQ(surface->named("line").size(), 1u);
    EXPECT_EQ(surface->named("line")[0].rfind("line " + std::to_string(caretX) + " ", 0), 0u)
        << surface->named("line")[0];
    field->setCaretPosition(1);
    field->setCaretPosition(3, true);
    field->anchorSelectionAtCaret();
    field->setCaretPosition(1, true);
    ASSERT_TRUE(field->hasSelection());
    draw();
    EXPECT_EQ(surface->named("text").size(), 3u);
    EXPECT_EQ(surface->named("clip").size(), 4u);
    EXPECT_EQ(surface->named("endClip").size(), 4u);
}

// A surface that reports no character boundaries must not make the field read
// past its list: the caret then stands at the text's start.
TEST_F(OverlayTextFieldTest, SurvivesASurfaceWithoutCharacterBoundaries)
{
    struct cNoBoundaries : cRecordingSurface
    {
        std::vector<float> getCharacterBoundaries(zopGraphics::cTextRegion const&) override { return {}; }
    };
    auto const bare = std::make_shared<cNoBoundaries>();
    cOverlayControlRenderer plain(bare);
    field->setText("abcdef");
    field->setCaretPosition(4);
    field->draw(plain);
    EXPECT_EQ(field->getCaretOffset(), 0.0f);
    field->setCaretFromPoint({100, 5}, false);
    field->draw(plain);
    EXPECT_EQ(field->getCaretPosition(), 6);
}

// A text wider than the field scrolls to keep the caret inside, and goes back
// to the start when the caret does.
TEST_F(OverlayTextFieldTest, ScrollsHorizontallyToKeepTheCaretVisible)
{
    float const area = field->getTextAreaWidth();
    field->insertText(cString::repeat("w", 40));
    draw();
    EXPECT_LT(field->getScrollOffset(), 0.0f);
    float const caret = field->getCaretOffset();
    EXPECT_GE(caret, 0.0f);
    EXPECT_LE(caret, area);
    field->keyEvent(pressed(kKeyHome));
    draw();
    EXPECT_EQ(field->getScrollOffset(), 0.0f);
    // A tap past the last character puts the caret at the end, one exactly
    // between two boundaries (after the 2-unit bias) on the right one.
    field->setCaretFromPoint({1000, 5}, false);
    EXPECT_EQ(field->getCaretPosition(), 40);
    field->setCaretPosition(0);
    draw();
    auto const t = field->getTextRect();
    field->setCaretFromPoint({t.x + 12 - 2, 5}, false);
    EXPECT_EQ(field->getCaretPosition(), 2);
}

TEST_F(OverlayTextFieldTest, SelectAllOnFocusMakesTheFirstContactOnlyFocus)
{
    field->setFocused(false);
    field->setText("hello");
    draw();
    field->setBehaviorFlags(cOverlayControlTextField::kSelectAllOnFocus);
    TouchEventArg contact;
    contact.action = kTouchContact;
    contact.location = {static_cast<int>(field->getTextRect().x) + 8, 10};
    field->touch(contact);
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->getSelectedText(), "hello");
    EXPECT_EQ(field->getCaretPosition(), 5);
    field->touch(contact);
    EXPECT_FALSE(field->hasSelection());
    EXPECT_EQ(field->getCaretPosition(), 1);
    field->setVisible(false);
    EXPECT_EQ(field->getCaretPosition(), 0);
}

namespace
{

// The field with a completion function that lists anatomy terms starting
// with the text.
struct CompletionFixture : TextFieldFixture
{
    std::vector<std::string> const terms{"femur", "fibula", "frontal bone", "humerus", "radius", "ulna"};
    std::vector<std::pair<int, std::string>> chosen;
    int returns = 0;
    int escapes = 0;

    CompletionFixture()
    {
        field->setFocused(false);
        field->setCompletionProvider(
            [this](cString const& text)
            {
                std::vector<cString> found;
                for (auto const& term : terms)
                    if (cString(term).startsWith(text))
                        found.emplace_back(term);
                return found;
            });
        field->mCompletionChosen.connect(this, [this](int32_t row, cString text)
                                         { chosen.emplace_back(row, text.toStdString()); });
        field->setReturnHandler([this] { ++returns; });
        field->setEscapeHandler([this] { ++escapes; });
    }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> shown;
        auto const source = field->getPopupPane()->getListDataSource();
        for (size_t i = 0; i < source->getNumberOfRows(); ++i)
            shown.push_back(source->getText(IndexPath(i), 0).toStdString());
        return shown;
    }
};

using OverlayTextFieldCompletionTest = CompletionFixture;

} // namespace

TEST_F(OverlayTextFieldCompletionTest, FocusOpensTheListAndTypingRefillsIt)
{
    field->setFocused(true);
    ASSERT_TRUE(field->isPopupListShown());
    EXPECT_EQ(rows().size(), terms.size());
    EXPECT_EQ(field->getSelectedPopupRow(), -1);
    type(u'f');
    EXPECT_TRUE(field->isPopupListShown());
    EXPECT_EQ(rows(), (std::vector<std::string>{"femur", "fibula", "frontal bone"}));
    // Opens 2 under the field, as wide as it.
    auto const popup = field->getPopupContainer()->getBounds();
    EXPECT_EQ(popup.x, 10);
    EXPECT_EQ(popup.y, 52);
    EXPECT_EQ(popup.width, 200);
}

TEST_F(OverlayTextFieldCompletionTest, ArrowsMoveWithWrapAndReturnChoosesWithoutReopening)
{
    field->setFocused(true);
    type(u'f');
    struct sStep
    {
        int key;
        int row;
    } const steps[] = {{kKeyDown, 0}, {kKeyDown, 1}, {kKeyDown, 2}, {kKeyDown, 0}, {kKeyUp, 2}, {kKeyUp, 1}};
    for (auto const& step : steps)
    {
        field->keyEvent(pressed(step.key));
        EXPECT_EQ(field->getSelectedPopupRow(), step.row);
    }
    EXPECT_TRUE(chosen.empty());
    field->keyEvent(typed(kKeyEnter, 13));
    EXPECT_EQ(field->getText(), "fibula");
    EXPECT_EQ(field->getSelectedText(), "fibula");
    EXPECT_FALSE(field->isPopupListShown());
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{1, "fibula"}}));
    EXPECT_EQ(returns, 0);
    // Within half a second a change does not reopen the list; after it does.
    field->setText("fi");
    EXPECT_FALSE(field->isPopupListShown());
    advance(500ms);
    field->setText("f");
    EXPECT_TRUE(field->isPopupListShown());
}

TEST_F(OverlayTextFieldCompletionTest, ReturnAndEscapeCloseTheListBeforeReachingTheirHandlers)
{
    field->setFocused(true);
    field->keyEvent(typed(kKeyEnter, 13));
    EXPECT_FALSE(field->isPopupListShown());
    EXPECT_EQ(returns, 0);
    field->keyEvent(typed(kKeyEnter, 13));
    EXPECT_EQ(returns, 1);
    field->keyEvent(pressed(kKeyDown));
    EXPECT_TRUE(field->isPopupListShown());
    field->keyEvent(typed(kKeyEscape, 27));
    EXPECT_FALSE(field->isPopupListShown());
    EXPECT_EQ(escapes, 0);
    field->keyEvent(typed(kKeyEscape, 27));
    EXPECT_EQ(escapes, 1);
}

TEST_F(OverlayTextFieldCompletionTest, APointerChoiceWithNoFlagsOnlyReports)
{
    field->setCompletionFlags(0);
    field->setFocused(true);
    field->getPopupPane()->setIndexPathSelected(IndexPath(3), true, cOverlayControlTablePane::kReasonPointer);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{3, "humerus"}}));
    EXPECT_EQ(field->getText(), "");
    EXPECT_TRUE(field->isPopupListShown());
    // Keys move the selection without choosing.
    field->keyEvent(pressed(kKeyDown));
    EXPECT_EQ(chosen.size(), 1u);
}

// The list keeps four rows even where less room is left below the field; the
// insets move and narrow it.
TEST_F(OverlayTextFieldCompletionTest, PopupHeightAndInsets)
{
    field->setBounds({10, 220, 200, 30});
    field->setFocused(true);
    EXPECT_EQ(field->getPopupContainer()->getBounds().height, 96);
    field->setPopupListOption(cOverlayControlTextField::kPopupInsets, zopMath::Inset<int>{5, 5, 5, 5});
    field->layoutPopupList();
    auto const popup = field->getPopupContainer()->getBounds();
    EXPECT_EQ(popup.x, 15);
    EXPECT_EQ(popup.y, 257);
    EXPECT_EQ(popup.width, 190);
}

// Clearing the completion function after the list was made leaves an empty
// list instead of calling an empty function.
TEST_F(OverlayTextFieldCompletionTest, ClearedCompletionFunctionGivesAnEmptyList)
{
    field->setFocused(true);
    field->setCompletionProvider({});
    type(u'h');
    EXPECT_TRUE(rows().empty());
}
