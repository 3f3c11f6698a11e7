#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Point2.h"
#include "math/Rectangle.h"
#include "ui/cClipboard.h"
#include "ui/overlay/OverlayTextEditing.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zopGraphics
{
class cTextRegion;
}
namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

// The multi-line text input of the overlay toolkit: a word-wrapped text that
// scrolls vertically, with a blinking caret, a selection, the clipboard, an
// undo history that keeps the caret of each edit, and the on-screen keyboard
// typing straight into it. Lines come from the surface's character
// rectangles; positions count UTF-16 units, and the caret never stops between
// a carriage return and its line feed.
class cOverlayControlTextBox : public cOverlayControl, public cClipboard, public cOverlayControlKeyboardTarget
{
public:
    using RectF = zopMath::Rectangle<float>;
    using PointF = zopMath::Point2<float>;

    static constexpr int kCaretBlinkMilliseconds = 750;

    explicit cOverlayControlTextBox(Rect const& bounds);
    cOverlayControlTextBox() : cOverlayControlTextBox(Rect{0, 0, 10, 10}) {}
    ~cOverlayControlTextBox() override;

    zopCore::EventBase<zopCore::cString const&> mTextChanged;
    // (proposed text, current text): a listener that makes them equal stops
    // the change; one that proposes another text gets that one.
    zopCore::EventBase<zopCore::cString&, zopCore::cString&> mTextWillChange;

    void draw(cOverlayControlRenderer& renderer) override;
    void focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other) override;
    int32_t keyEvent(cKeyEvent const& event) override;
    void manipulationEnded() override {}
    void hitTest(HitTestEventArg const& arg) override;
    void touch(TouchEventArg const& arg) override;
    void manipulation(ManipulationEventArg const& arg) override;
    bool keepsFocusOnTouch() const override { return true; }

    zopCore::cString const& getText() const override { return mText; }
    // Replaces the text without an undo entry; the caret goes to 0.
    void setText(zopCore::cString const& text) override;
    int32_t getCaretPosition() const override { return mCaretPosition; }
    void setCaretPosition(int32_t position) override { setCaretPosition(position, false, true); }
    void activate() override { setFocused(true); }
    void cut() override { cutText(); }
    void copy() override { copyText(); }
    void paste() override { pasteText(); }
    void selectAll() override;

    bool cutText();
    bool copyText();
    bool pasteText();
    void setEscapeHandler(std::function<void()> handler) { mEscapeHandler = std::move(handler); }
    void setTabHandler(std::function<void(bool)> handler) { mTabHandler = std::move(handler); }

    zopCore::cString getSelectedText() const;
    bool hasSelection() const { return mSelection.hasSelection(); }
    bool isSelecting() const { return mSelection.isSelecting(); }
    int32_t getSelectionAnchor() const { return mSelection.mAnchor; }
    int32_t getSelectionEnd() const { return mSelection.mEnd; }
    void clearSelection();
    void collapseSelection(int32_t index);
    void anchorSelectionAtCaret() { collapseSelection(mCaretPosition); }
    void extendSelectionToCaret() { setSelectionEnd(mCaretPosition); }
    void setSelectionEnd(int32_t index);
    void moveSelectionEndBy(int32_t delta) { setSelectionEnd(mSelection.mEnd + delta); }
    void setCaretPosition(int32_t position, bool extendSelection, bool updatePreferredX);
    void moveCaretBy(int32_t delta, bool extendSelection);
    void moveCaretByLines(int32_t delta, bool extendSelection);
    void moveCaretToStart(bool extendSelection);
    void moveCaretToEnd(bool extendSelection);
    void moveCaretToLineStart(bool extendSelection);
    void moveCaretToLineEnd(bool extendSelection);
    bool deleteSelection();
    bool deleteCharacter(bool backward);
    void insertCharacter(char16_t unit);
    void insertText(zopCore::cString const& text);
    bool undo();
    bool redo();

    // Measures the text on the renderer's surface: the character rectangles,
    // the lines and the line height.
    void layoutText(cOverlayControlRenderer& renderer);
    RectF getTextArea() const;
    std::vector<int32_t> const& getLineStarts() const { return mLineStarts; }
    std::vector<RectF> const& getCharacterRects() const { return mCharRects; }
    float getScrollOffset() const { return mScrollOffset; }
    int32_t lineOf(int32_t index) const;
    // The caret's point in the text area, scrolling included.
    PointF caretPoint() const;
    void caretFromPoint(PointF const& point, bool extendSelection);

private:
    struct sUndoEntry
    {
        std::string mText;
        int32_t mCaret = 0;
    };

    void updateClipboardState();
    bool acceptChange(zopCore::cString const& text);
    void applyEdit(zopCore::cString const& text);
    void recordHistory();
    // Applies the entry the step moves the history to, with its caret.
    void replay(int32_t delta);
    bool isCaretStop(int32_t index) const;
    void caretLeft(bool extendSelection);
    void caretRight(bool extendSelection);
    void anchorForMove(bool extendSelection);
    void endMove(bool extendSelection);
    std::pair<int32_t, int32_t> lineRange(int32_t line) const;
    int32_t caretIndexAt(int32_t line, float x) const;
    void scrollToCaret();
    int32_t length() const { return mEditText.length(); }
    void drawSelection(cOverlayControlRenderer& renderer, RectF const& area);
    void pressedKey(cKeyEvent const& event);
    void typedKey(cKeyEvent const& event);
    void placeCaretAtTouch(TouchEventArg const& arg);

    zopCore::cString mText;
    zopCore::cString mEditText;
    std::function<void()> mEscapeHandler;
    std::function<void(bool)> mTabHandler;
    overlayText::cUndoHistory<sUndoEntry> mUndoHistory{sUndoEntry{}};
    bool mReplayingHistory = false;
    std::shared_ptr<zopGraphics::cTextRegion> mTextRegion;
    std::vector<RectF> mCharRects;
    std::vector<int32_t> mLineStarts;
    float mLineHeight = 0;
    bool mNeedsTextLayout = true;
    bool mTextEdited = false;
    float mScrollOffset = 0;
    int32_t mCaretPosition = 0;
    std::shared_ptr<zopUtilities::cTimer> mCaretTimer;
    bool mCaretVisible = true;
    bool mCaretMoved = false;
    float mPreferredX = 0;
    overlayText::sTextSelection mSelection;
};

} // namespace zopUI
