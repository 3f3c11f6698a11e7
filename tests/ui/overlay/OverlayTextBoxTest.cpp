#include "ManualClockTest.h"
#include "OverlayTestSupport.h"

#include "graphics/cTextRegion.h"
#include "io/JSON.h"
#include "ui/cClipboard.h"
#include "ui/cKeyType.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlKeyboard.h"
#include "ui/overlay/cOverlayControlTextBox.h"
#include "ui/overlay/cOverlayControlTextField.h"
#include "ui/overlay/cOverlayController.h"

#include <gtest/gtest.h>

#include <string>

using namespace zopUI;
using zopCore::cString;

namespace
{

// Units 8 wide and 16 tall; a line feed ends its line (its box at the line's
// end), and a line wraps after 10 units.
class cLinedSurface : public cRecordingSurface
{
public:
    std::vector<zopMath::Rectangle<float>> getCharacterRects(zopGraphics::cTextRegion const& region) override
    {
        std::vector<zopMath::Rectangle<float>> rects;
        cString const& text = region.getText();
        float x = 0, y = 0;
        for (int i = 0; i < text.length(); ++i)
        {
            if (x >= 80)
                x = 0, y += 16;
            bool const lineFeed = text[i] == u'\n';
            bool const carriageReturn = text[i] == u'\r';
            rects.push_back({x, y, carriageReturn || lineFeed ? 0.0f : 8.0f, 16});
            if (lineFeed)
                x = 0, y += 16;
            else if (!carriageReturn)
                x += 8;
        }
        return rects;
    }
};

cKeyEvent typed(int key, int raw, int modifiers = 0)
{
    return {kKeyTyped, raw, key, modifiers, false, nullptr};
}

cKeyEvent pressed(int key, int modifiers = 0)
{
    return {kKeyPressed, 0, key, modifiers, false, nullptr};
}

// A box of 100 x 80 at (10, 10) in a controller's root, focused.
struct TextBoxFixture : cManualClockTest
{
    std::shared_ptr<cLinedSurface> surface = std::make_shared<cLinedSurface>();
    std::shared_ptr<cOverlayController> controller = std::make_shared<cOverlayController>();
    std::shared_ptr<cOverlayControlTextBox> box =
        std::make_shared<cOverlayControlTextBox>(zopMath::Rectangle<int>{10, 10, 100, 80});
    std::shared_ptr<cOverlayControlRenderer> renderer = std::make_shared<cOverlayControlRenderer>(surface);

    TextBoxFixture()
    {
        controller->getRootContainer()->setOverlayController(controller);
        controller->setRenderer(renderer);
        controller->setSize({400, 300});
        controller->addOverlayControl(box);
        box->setInt(0, 1);
        box->setInt(2, 2);
        box->setInt(18, 0);
        box->setFocused(true);
    }
    ~TextBoxFixture() override { cClipboard::setPasteboard(nullptr); }

    void type(std::u16string const& units)
    {
        for (char16_t unit : units)
            box->keyEvent(typed(0, unit));
    }
    void draw()
    {
        surface->calls.clear();
        renderer->setTranslation({0, 0});
        box->draw(*renderer);
    }
    void key(int k, int modifiers = 0)
    {
        box->keyEvent(pressed(k, modifiers));
        draw();
    }
};

using OverlayTextBoxTest = TextBoxFixture;

} // namespace

TEST_F(OverlayTextBoxTest, UndoAndRedoRestoreEachEditWithItsCaret)
{
    type(u"ab");
    box->keyEvent(typed(kKeyControlZ, 26));
    EXPECT_EQ(box->getText(), "a");
    box->keyEvent(typed(kKeyControlZ, 26));
    EXPECT_EQ(box->getText(), "");
    box->keyEvent(typed(kKeyControlY, 25));
    box->keyEvent(typed(kKeyControlY, 25));
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_EQ(box->getCaretPosition(), 2);
    // Typing after two undos drops the redo branch.
    box->undo();
    box->undo();
    type(u"c");
    EXPECT_FALSE(box->redo());
    EXPECT_EQ(box->getText(), "c");
    // setText records nothing: undo goes back before the last recorded edit.
    box->setText("hello");
    EXPECT_EQ(box->getCaretPosition(), 0);
    ASSERT_TRUE(box->undo());
    EXPECT_EQ(box->getText(), "");
}

// An edit right after setText, before any drawing, edits the new text.
TEST_F(OverlayTextBoxTest, AnEditBeforeTheNextDrawingKeepsTheTextJustSet)
{
    box->setText("hello");
    type(u"!");
    EXPECT_EQ(box->getText(), "!hello");
    // A listener may put another text in place of an edit: that is the text.
    box->mTextWillChange.connect(this,
                                 [](cString& proposed, cString&) { proposed = proposed.toUpperCase(); });
    type(u"x");
    EXPECT_EQ(box->getText(), "!XHELLO");
    box->mTextWillChange.disconnect(this);
    type(u"y");
    EXPECT_EQ(box->getText(), "!XyHELLO");
}

TEST_F(OverlayTextBoxTest, LineBreaksAreOneCaretStopAndGoWhole)
{
    box->setText(cString(u"x\r\ny", 4));
    draw();
    box->setCaretPosition(1);
    box->keyEvent(pressed(kKeyRight));
    EXPECT_EQ(box->getCaretPosition(), 3) << "never between CR and LF";
    box->keyEvent(pressed(kKeyLeft));
    EXPECT_EQ(box->getCaretPosition(), 1);
    box->setCaretPosition(3);
    box->keyEvent(typed(kKeyBackspace, 8));
    EXPECT_EQ(box->getText(), "xy");
    EXPECT_EQ(box->getCaretPosition(), 1);
    box->setText(cString(u"x\r\ny", 4));
    box->setCaretPosition(1);
    box->keyEvent(pressed(kKeyDelete));
    EXPECT_EQ(box->getText(), "xy");

    // Pasted CR LF pairs and lone CRs become line feeds.
    box->setText("");
    cClipboard::copyString(cString(u"a\r\nb\rc", 6));
    box->keyEvent(typed(kKeyControlV, 22));
    EXPECT_EQ(box->getText(), "a\nb\nc");
    EXPECT_EQ(box->getCaretPosition(), 5);
    box->keyEvent(typed(kKeyEnter, 13));
    EXPECT_EQ(box->getText(), "a\nb\nc\n");
}

TEST_F(OverlayTextBoxTest, ArrowsMoveAndShiftExtendsOverTheMeasuredLines)
{
    // Lines: "abcdefghij" wraps after 10 units, then "klm\n", then "nopq".
    box->setText("abcdefghijklm\nnopq");
    draw();
    EXPECT_EQ(box->getLineStarts(), (std::vector<int32_t>{0, 10, 14}));
    box->setCaretPosition(3);
    key(kKeyRight, kModifierShift);
    key(kKeyRight, kModifierShift);
    EXPECT_EQ(box->getSelectedText(), "de");
    key(kKeyRight);
    EXPECT_FALSE(box->isSelecting());
    EXPECT_EQ(box->getCaretPosition(), 6);
    // Down keeps the column of the first move through a shorter line.
    box->setCaretPosition(12);
    key(kKeyUp);
    EXPECT_EQ(box->getCaretPosition(), 2);
    key(kKeyUp);
    EXPECT_EQ(box->getCaretPosition(), 0) << "up from the first line";
    box->setCaretPosition(2);
    key(kKeyDown);
    key(kKeyDown);
    EXPECT_EQ(box->getCaretPosition(), 16);
    key(kKeyDown);
    EXPECT_EQ(box->getCaretPosition(), 18) << "down from the last line";
    key(kKeyHome);
    EXPECT_EQ(box->getCaretPosition(), 14);
    box->setCaretPosition(11);
    key(kKeyEnd);
    EXPECT_EQ(box->getCaretPosition(), 13);
    // A click below the last line puts the caret at the end.
    TouchEventArg tap;
    tap.location = {20, 75};
    tap.action = kTouchContact;
    box->touch(tap);
    EXPECT_EQ(box->getCaretPosition(), 18);
    tap.location = {2 + 8 * 2 + 5, 1 + 16 + 3};
    box->touch(tap);
    EXPECT_EQ(box->getCaretPosition(), 13) << "the line below, after its third unit";
    // Select all and type: the character replaces everything.
    box->keyEvent(typed(kKeyControlA, 1));
    type(u"z");
    EXPECT_EQ(box->getText(), "z");
}

// Text beyond ASCII: an accented letter, a letter with a combining mark and a
// character outside the basic plane are edited unit by unit and undo brings
// each version back exactly.
TEST_F(OverlayTextBoxTest, UnitsBeyondASCIIEditAndUndoExactly)
{
    cString const text("\xc3\xb1"
                       "e\xcc\x81"
                       "\xf0\x9f\xa6\xb4");
    box->insertText(text);
    EXPECT_EQ(box->getCaretPosition(), 5);
    box->keyEvent(typed(kKeyBackspace, 8));
    box->keyEvent(typed(kKeyBackspace, 8));
    box->keyEvent(typed(kKeyBackspace, 8));
    EXPECT_EQ(box->getText(), cString("\xc3\xb1"
                                      "e"));
    box->undo();
    box->undo();
    box->undo();
    EXPECT_EQ(box->getText(), text);
    EXPECT_EQ(box->getText().toStdString(), "\xc3\xb1"
                                            "e\xcc\x81"
                                            "\xf0\x9f\xa6\xb4");
}

TEST_F(OverlayTextBoxTest, SelectionRunsAreFilledLineByLineInsideTheirOwnClips)
{
    box->setText("abcdefghijklm");
    draw();
    box->setCaretPosition(8);
    box->moveCaretBy(4, true); // "ij" on the first line, "kl" on the second
    draw();
    auto const clips = surface->named("clip");
    auto const fills = surface->named("fillRect");
    // The text area, then one clip per selected line.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1], "clip 66 1 20 16");
    EXPECT_EQ(clips[2], "clip 0 17 18 16");
    EXPECT_EQ(surface->named("text abcdefghijklm").size(), 3u);
    EXPECT_GE(fills.size(), 3u);
}

TEST_F(OverlayTextBoxTest, TheOnScreenKeyboardTypesStraightIntoTheBox)
{
    controller->initializeOverlayKeyboard(zopIO::parseJSONString(
        R"({"keyDefinitions": {"characters": ["a"], "actions": ["enter"]}, "keyLayouts": [{"id": "k",
            "size": [200, 100], "keys": [{"key": "a", "bounds": [0, 0, 50, 50]},
            {"key": "enter", "bounds": [50, 0, 50, 50]}]}]})"));
    controller->setKeyboardEnabled(true);
    controller->getRootContainer()->setFocusedControl(nullptr);
    box->setFocused(true);
    auto keyboard = controller->getKeyboard();
    ASSERT_EQ(keyboard->getKeyboardTarget().get(), static_cast<cOverlayControlKeyboardTarget*>(box.get()));
    EXPECT_FALSE(keyboard->isPreviewFieldShown());
    EXPECT_FALSE(keyboard->getPreviewField()->isVisible());
    auto const& keys = keyboard->getCurrentLayout()->keys;
    keyboard->getButton(keys[0])->click();
    keyboard->getButton(keys[1])->click();
    keyboard->getButton(keys[0])->click();
    EXPECT_EQ(box->getText(), "a\na");
    EXPECT_TRUE(box->isFocused());
}

// On the real surface every unit, a surrogate pair's two included, has its
// rectangle, and a line feed starts a line.
TEST_F(OverlayTextBoxTest, TheRealSurfaceMeasuresEveryUnitAndBreaksAtLineFeeds)
{
    std::shared_ptr<zopGraphics::cGraphics2D> const real(zopGraphics::cGraphics2D::make({200, 100}, true));
    cOverlayControlRenderer measuring(real);
    cString const text("ab\ncd \xc3\xa9\xf0\x9f\xa6\xb4");
    box->setText(text);
    box->layoutText(measuring);
    ASSERT_EQ(box->getCharacterRects().size(), static_cast<size_t>(text.length() + 1));
    EXPECT_EQ(box->getLineStarts(), (std::vector<int32_t>{0, 3}));
    EXPECT_GT(box->getCharacterRects()[1].x, box->getCharacterRects()[0].x);
    EXPECT_EQ(box->lineOf(4), 1);
}
