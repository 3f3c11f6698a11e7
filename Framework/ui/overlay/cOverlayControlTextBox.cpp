/*
 * Implements a multi-line text box whose caret and selection are indices into the UTF-16 units of
 * the edit text. An edit builds a complete new string and passes it through applyEdit and
 * acceptChange, where a listener may replace it before it is stored, recorded for undo and
 * announced. Character rectangles and line starts are rebuilt only by the next draw, so between an
 * edit and that draw the geometry still describes the previous text. Caret movement, hit testing,
 * scrolling and selection painting all read that shared geometry. Keys, touches and the clipboard
 * functions end in the same few caret and edit methods, which also keep the clipboard flags
 * current.
 */
#include "ui/overlay/cOverlayControlTextBox.h"
#include "ui/overlay/OverlayTextEditing.h"

#include "graphics/cTextRegion.h"
#include "ui/cKeyType.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "utilities/cTimer.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{
namespace
{

// Keys for getInt, not sizes: kIntRadius selects entry 18 and says nothing about how large the
// radius is.
enum : int32_t
{
    kIntFrame = 0,
    kIntInset = 2,
    kIntRoundedInset = 3,
    kIntRadius = 18
};
// Keys for getColor, looked up while drawing.
enum : int32_t
{
    kColorText = 0,
    kColorDisabledText = 3,
    kColorSelectedText = 4,
    kColorBackground = 5,
    kColorSelection = 7,
    kColorFrame = 10,
    kColorFocusedFrame = 11,
    kColorDisabledFrame = 12,
    kColorCaret = 48
};
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorIBeam = 8;
constexpr char16_t kReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';

using overlayText::units;

} // namespace

cOverlayControlTextBox::cOverlayControlTextBox(Rect const& bounds)
    : cOverlayControl(bounds),
      mTextRegion(std::make_shared<zopGraphics::cTextRegion>(
          static_cast<zopGraphics::Alignment>(zopGraphics::kAlignLeft | zopGraphics::kAlignTop))),
      mCaretTimer(std::make_shared<zopUtilities::cTimer>(0, kCaretBlinkMilliseconds, false,
                                                         "overlayTextBoxCarrotTimer"))
{
    mTextRegion->setTextColor(Color::kWhite);
    // With wrapping on, a line can start without a line break before it, so line starts are taken
    // from rectangle positions and not by searching for line feeds.
    mTextRegion->setWordWrap(true);
    // The keyboard types straight into the box and shows the Return images.
    setReturnKeyKind(1);
    setShowPreview(false);
    // The handler captures this, and the connection is registered under this so that the
    // destructor can remove exactly that one.
    mCaretTimer->getFireEvent().connect(this,
                                        [this](zopUtilities::cTimer&)
                                        {
                                            mCaretVisible = !mCaretVisible;
                                            repaint();
                                        });
}

// The timer is held by shared pointer and its handler uses this object, so it is stopped and the
// handler disconnected before the members go away.
cOverlayControlTextBox::~cOverlayControlTextBox()
{
    mCaretTimer->stop();
    mCaretTimer->getFireEvent().disconnect(this);
}

// The flags depend on focus, on the selection and on whether there is text, so the methods that
// change the selection or the focus call this afterwards.
void cOverlayControlTextBox::updateClipboardState()
{
    overlayText::updateClipboardFlags(*this, isFocused(), hasSelection(), !mText.isEmpty());
}

// Edits are computed from the edit text: it takes the new text at once, so
// that an edit before the next drawing keeps it. A listener's replacement is
// the text kept, shown and recorded.
bool cOverlayControlTextBox::acceptChange(zopCore::cString const& text)
{
    // The listener works on a copy. If it puts the current text back, the comparison below ends
    // the change with nothing stored, and the callers then skip history, repainting and the
    // changed event.
    zopCore::cString proposed = text;
    mTextWillChange.fire(proposed, mText);
    if (proposed == mText)
        return false;
    mText = proposed;
    mEditText = proposed;
    mNeedsTextLayout = true;
    return true;
}

void cOverlayControlTextBox::setText(zopCore::cString const& text)
{
    if (text == mText || !acceptChange(text))
        return;
    // Runs after the new text is stored, because the position is clamped to the current length. It
    // also drops the selection, whose indices belonged to the old text.
    setCaretPosition(0, false, true);
    setNeedsLayout();
    repaint();
    mTextChanged.fire(mText);
}

// Common path of typing, pasting, deleting and replaying history. It does not move the caret
// beyond keeping it in range; callers place it afterwards.
void cOverlayControlTextBox::applyEdit(zopCore::cString const& text)
{
    if (text == mEditText || !acceptChange(text))
        return;
    // A listener may have shortened the text, so the caret is brought into range before
    // recordHistory stores it.
    mCaretPosition = std::min(mCaretPosition, length());
    if (!mReplayingHistory)
        recordHistory();
    repaint();
    mTextChanged.fire(mText);
}

void cOverlayControlTextBox::recordHistory()
{
    mUndoHistory.record({mEditText.toStdString(), mCaretPosition});
}

// Applies one history entry. The flag keeps applyEdit from recording the replayed text as a new
// edit, and the caret is restored last because it is clamped against the length of the text just
// put back.
void cOverlayControlTextBox::replay(int32_t delta)
{
    mReplayingHistory = true;
    sUndoEntry const entry = mUndoHistory.step(delta);
    applyEdit(zopCore::cString(entry.mText));
    mReplayingHistory = false;
    setCaretPosition(entry.mCaret, false, true);
}

bool cOverlayControlTextBox::undo()
{
    return overlayText::stepHistory(mUndoHistory, -1, [this](int32_t delta) { replay(delta); });
}

bool cOverlayControlTextBox::redo()
{
    return overlayText::stepHistory(mUndoHistory, 1, [this](int32_t delta) { replay(delta); });
}

bool cOverlayControlTextBox::copyText()
{
    if (!hasSelection())
        return false;
    return cClipboard::copyString(getSelectedText());
}

// The copy comes first and must succeed: if nothing is selected or the clipboard refuses the text,
// the deletion is not reached and the text stays.
bool cOverlayControlTextBox::cutText()
{
    return copyText() && deleteSelection();
}

bool cOverlayControlTextBox::pasteText()
{
    return overlayText::paste([this](zopCore::cString const& text) { insertText(text); });
}

void cOverlayControlTextBox::selectAll()
{
    // Anchors the selection at 0 first, so that the move to the end extends from there and not
    // from the present caret.
    mSelection.collapse(0);
    updateClipboardState();
    moveCaretToEnd(true);
}

zopCore::cString cOverlayControlTextBox::getSelectedText() const
{
    return mSelection.selectedUnits(mEditText);
}

void cOverlayControlTextBox::clearSelection()
{
    mSelection.clear();
    updateClipboardState();
    repaint();
}

void cOverlayControlTextBox::collapseSelection(int32_t index)
{
    mSelection.collapse(index);
    updateClipboardState();
}

void cOverlayControlTextBox::setSelectionEnd(int32_t index)
{
    mSelection.mEnd = std::clamp(index, 0, length());
    updateClipboardState();
    repaint();
}

// Central caret setter; positions outside the text are clamped. Extending works only when a
// selection has already been started, which is why the move methods call anchorForMove first.
// Passing false for updatePreferredX keeps the column that vertical moves aim for.
void cOverlayControlTextBox::setCaretPosition(int32_t position, bool extendSelection, bool updatePreferredX)
{
    position = std::clamp(position, 0, length());
    if (position != mCaretPosition)
    {
        mCaretPosition = position;
        // Shows the caret at once after a move, even if the blink had just hidden it.
        mCaretVisible = true;
        mCaretMoved = true;
        if (updatePreferredX)
            mPreferredX = caretPoint().x;
        repaint();
    }
    // Handled even when the caret did not move: selecting everything with the caret already at the
    // end must still set the selection end.
    if (extendSelection)
    {
        if (isSelecting())
            setSelectionEnd(mCaretPosition);
        return;
    }
    clearSelection();
}

// Tells whether the caret may rest at an index. The one place inside the text where it may not is
// between a CR and its LF, so the pair acts as a single character.
bool cOverlayControlTextBox::isCaretStop(int32_t index) const
{
    // Answered first because the test below reads the unit at index - 1.
    if (index == 0)
        return true;
    if (index < 0 || index > length())
        return false;
    return !(index < length() && mEditText[index - 1] == kReturn && mEditText[index] == kLineFeed);
}

// Steps over a CR LF pair whole. In "a\r\nb" with the caret at 1, index 2 is no stop, so the caret
// goes to 3. At the end of the text the loop does not run and the clamp in setCaretPosition holds
// the caret in place.
void cOverlayControlTextBox::caretRight(bool extendSelection)
{
    int32_t i = mCaretPosition;
    while (!isCaretStop(i + 1) && i < length())
        ++i;
    setCaretPosition(i + 1, extendSelection, true);
}

void cOverlayControlTextBox::caretLeft(bool extendSelection)
{
    int32_t n = mCaretPosition;
    if (n <= 0)
        return;
    // The mirror of caretRight: in "a\r\nb" from 3, index 2 is skipped and the caret lands on 1.
    while (n >= 2 && !isCaretStop(n - 1))
        --n;
    setCaretPosition(n - 1, extendSelection, true);
}

// Starts a selection at the caret if none is in progress. It has to run before the caret moves, or
// the starting point is lost.
void cOverlayControlTextBox::anchorForMove(bool extendSelection)
{
    if (extendSelection && !isSelecting())
        collapseSelection(mCaretPosition);
}

// Settles the selection after a run of steps. caretLeft returns early at index 0 without touching
// the selection, so a plain Left there is cleared here.
void cOverlayControlTextBox::endMove(bool extendSelection)
{
    if (extendSelection)
        mSelection.mEnd = std::clamp(mSelection.mEnd, 0, length());
    else
        mSelection.clear();
    updateClipboardState();
    repaint();
}

void cOverlayControlTextBox::moveCaretBy(int32_t delta, bool extendSelection)
{
    if (delta == 0)
        return;
    anchorForMove(extendSelection);
    for (int32_t step = 0; step < std::abs(delta); ++step)
    {
        if (delta < 0)
            caretLeft(extendSelection);
        else
            caretRight(extendSelection);
    }
    endMove(extendSelection);
}

int32_t cOverlayControlTextBox::lineOf(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mCharRects.size()) || mLineStarts.empty())
        return -1;
    auto const next = std::upper_bound(mLineStarts.begin(), mLineStarts.end(), index);
    return static_cast<int32_t>(next - mLineStarts.begin()) - 1;
}

// Both ends are inclusive, and the last line ends at length(), the position after its final unit.
// The line must be a valid index into mLineStarts; there is no check here.
std::pair<int32_t, int32_t> cOverlayControlTextBox::lineRange(int32_t line) const
{
    auto const index = static_cast<size_t>(line);
    int32_t const first = mLineStarts[index];
    int32_t const last = index + 1 < mLineStarts.size() ? mLineStarts[index + 1] - 1 : length();
    return {first, last};
}

// Picks the caret side nearest to x. For a unit at x 10 with width 8, 12 is closer to the left
// edge and gives i, while 14 is exactly the middle and gives i + 1. An x beyond the line's units
// gives the last index of the line.
int32_t cOverlayControlTextBox::caretIndexAt(int32_t line, float x) const
{
    auto const [first, last] = lineRange(line);
    for (int32_t i = first; i <= last && i < static_cast<int32_t>(mCharRects.size()); ++i)
    {
        RectF const& r = mCharRects[static_cast<size_t>(i)];
        if (r.x == x)
            return i;
        float const right = r.x + r.width;
        if (right > x)
            return (right - x <= x - r.x) ? i + 1 : i;
    }
    return last;
}

// Moves to the same column on another line. Going above the first line lands at 0, and going below
// the last one lands at the end of the text.
void cOverlayControlTextBox::moveCaretByLines(int32_t delta, bool extendSelection)
{
    if (delta == 0 || mLineStarts.empty())
        return;
    anchorForMove(extendSelection);
    int32_t const line = lineOf(mCaretPosition) + delta;
    int32_t target = 0;
    if (line < 0)
        target = 0;
    else if (line >= static_cast<int32_t>(mLineStarts.size()))
        target = length();
    else
    {
        // A negative mPreferredX means no column is remembered, so the caret's present x is used.
        float const x = mPreferredX >= 0 ? mPreferredX : caretPoint().x;
        target = caretIndexAt(line, x);
    }
    // The preferred column is not updated, so passing through a short line does not lose the
    // column for the longer line after it.
    setCaretPosition(target, extendSelection, false);
}

void cOverlayControlTextBox::moveCaretToStart(bool extendSelection)
{
    anchorForMove(extendSelection);
    setCaretPosition(0, extendSelection, true);
}

void cOverlayControlTextBox::moveCaretToEnd(bool extendSelection)
{
    anchorForMove(extendSelection);
    setCaretPosition(length(), extendSelection, true);
}

void cOverlayControlTextBox::moveCaretToLineStart(bool extendSelection)
{
    anchorForMove(extendSelection);
    int32_t const line = lineOf(mCaretPosition);
    if (line < 0)
        return;
    setCaretPosition(lineRange(line).first, extendSelection, true);
}

void cOverlayControlTextBox::moveCaretToLineEnd(bool extendSelection)
{
    anchorForMove(extendSelection);
    int32_t const line = lineOf(mCaretPosition);
    if (line < 0)
        return;
    auto const index = static_cast<size_t>(line);
    // A line that is not the last ends before its final unit: "abc\ndef" with starts {0, 4} gives
    // 3, just ahead of the line feed.
    setCaretPosition(index + 1 < mLineStarts.size() ? mLineStarts[index + 1] - 1 : length(), extendSelection,
                     true);
}

bool cOverlayControlTextBox::deleteSelection()
{
    if (!hasSelection())
        return false;
    // Both ends are read before the edit, since applyEdit runs listeners and the caret still needs
    // the low end afterwards. Selecting 2 to 4 in "abcdef" leaves "abef" with the caret at 2.
    int32_t const low = mSelection.low();
    int32_t const high = mSelection.high();
    mTextEdited = true;
    applyEdit(units(mEditText, 0, low) + units(mEditText, high, length()));
    setCaretPosition(low, false, true);
    mSelection.clear();
    updateClipboardState();
    repaint();
    return true;
}

// A selection takes precedence over the single character in either direction. The result is false
// when there is nothing to delete on that side.
bool cOverlayControlTextBox::deleteCharacter(bool backward)
{
    if (hasSelection())
        return deleteSelection();
    int32_t const caret = mCaretPosition;
    if (backward)
    {
        if (caret == 0)
            return false;
        // A line break ending here goes whole: a CR LF pair is one.
        int32_t start = caret - 1;
        // With the caret at 3 in "a\r\nb", start moves from 2 to 1 and the result is "ab".
        if (mEditText[start] == kLineFeed && start > 0 && mEditText[start - 1] == kReturn)
            --start;
        mTextEdited = true;
        applyEdit(units(mEditText, 0, start) + units(mEditText, caret, length()));
        setCaretPosition(start, false, true);
        // setCaretPosition has just derived the column from rectangles of the old text. Resetting
        // it makes the next draw take it again after the new layout.
        mPreferredX = -1;
        return true;
    }
    if (caret >= length())
        return false;
    // The caret index stays where it is; only the far end of the removed range grows by one for a
    // CR LF pair.
    int32_t end = caret + 1;
    if (mEditText[caret] == kReturn && end < length() && mEditText[end] == kLineFeed)
        ++end;
    mTextEdited = true;
    applyEdit(units(mEditText, 0, caret) + units(mEditText, end, length()));
    mPreferredX = -1;
    mSelection.clear();
    updateClipboardState();
    repaint();
    return true;
}

void cOverlayControlTextBox::insertCharacter(char16_t unit)
{
    if (hasSelection())
        deleteSelection();
    applyEdit(units(mEditText, 0, mCaretPosition) + zopCore::cString(unit) +
              units(mEditText, mCaretPosition, length()));
    moveCaretBy(1, false);
    mPreferredX = -1;
    // applyEdit recorded the entry before the caret moved past the new unit, so the stored caret
    // is corrected here. Typing at 3 records 3 and is then changed to 4, where a redo should put
    // the caret.
    mUndoHistory.last().mCaret = mCaretPosition;
}

void cOverlayControlTextBox::insertText(zopCore::cString const& text)
{
    if (hasSelection())
        deleteSelection();
    // Every CR LF pair and every lone CR becomes the line separator.
    zopCore::cString const converted = text.replace("\r\n", "\n").replace("\r", "\n");
    applyEdit(units(mEditText, 0, mCaretPosition) + converted + units(mEditText, mCaretPosition, length()));
    moveCaretBy(converted.length(), false);
    mPreferredX = -1;
    mUndoHistory.last().mCaret = mCaretPosition;
}

// The caret blinks only while the box has focus, and it starts visible so that focusing shows it
// without waiting for the timer.
void cOverlayControlTextBox::focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other)
{
    if (focused)
    {
        mCaretTimer->start();
        mCaretVisible = true;
    }
    else
        mCaretTimer->stop();
    updateClipboardState();
    cOverlayControl::focusChanged(focused, other);
}

// Typed events carry characters and the editing keys that go with them; pressed events carry
// navigation and forward delete.
int32_t cOverlayControlTextBox::keyEvent(cKeyEvent const& event)
{
    if (event.getType() == kKeyTyped)
        typedKey(event);
    else if (event.getType() == kKeyPressed)
        pressedKey(event);
    return 0;
}

void cOverlayControlTextBox::typedKey(cKeyEvent const& event)
{
    // Shortcuts are tried first, so that a key used as one is not also inserted as a character.
    if (overlayText::editingShortcut(*this, event))
        return;
    switch (event.getKey())
    {
    case kKeyBackspace:
        deleteCharacter(true);
        break;
    case kKeyEnter:
        insertText(zopCore::cString(kLineFeed));
        break;
    case kKeyEscape:
        if (mEscapeHandler)
            mEscapeHandler();
        break;
    case kKeyTab:
        if (mTabHandler)
            mTabHandler(event.isShiftDown());
        break;
    default:
        // Control codes below the space are ignored, and so are codes above 0xFFFF, which do not
        // fit into one char16_t unit.
        if (event.getRawKeyCode() >= 32 && event.getRawKeyCode() <= 0xFFFF)
            insertCharacter(static_cast<char16_t>(event.getRawKeyCode()));
        break;
    }
}

void cOverlayControlTextBox::pressedKey(cKeyEvent const& event)
{
    bool const shift = event.isShiftDown();
    switch (event.getKey())
    {
    case kKeyLeft:
        moveCaretBy(-1, shift);
        break;
    case kKeyRight:
        moveCaretBy(1, shift);
        break;
    case kKeyDown:
        moveCaretByLines(1, shift);
        break;
    case kKeyUp:
        moveCaretByLines(-1, shift);
        break;
    case kKeyHome:
        moveCaretToLineStart(shift);
        break;
    case kKeyEnd:
        moveCaretToLineEnd(shift);
        break;
    case kKeyDelete:
        deleteCharacter(false);
        break;
    default:
        break;
    }
}

// Text rectangle in control coordinates. The inset applies to the left and right and the frame
// width to the top and bottom; a rounded box uses its own inset.
cOverlayControlTextBox::RectF cOverlayControlTextBox::getTextArea() const
{
    float const a = static_cast<float>(getInt(kIntRadius) > 0 ? getInt(kIntRoundedInset) : getInt(kIntInset));
    float const b = static_cast<float>(getInt(kIntFrame));
    return {a, b, static_cast<float>(getBounds().width) - 2 * a,
            static_cast<float>(getBounds().height) - 2 * b};
}

void cOverlayControlTextBox::hitTest(HitTestEventArg const& arg)
{
    RectF const r = getTextArea();
    auto const x = static_cast<float>(arg.location.x);
    auto const y = static_cast<float>(arg.location.y);
    bool const inArea = x >= r.x && y >= r.y && x <= r.x + r.width && y <= r.y + r.height;
    setMouseCursor(inArea ? kCursorIBeam : kCursorArrow);
}

// The old selection is cleared here because caretFromPoint can return without doing so. The new
// anchor is set last, ready for a drag to extend from it.
void cOverlayControlTextBox::placeCaretAtTouch(TouchEventArg const& arg)
{
    caretFromPoint({static_cast<float>(arg.location.x), static_cast<float>(arg.location.y)}, false);
    clearSelection();
    anchorSelectionAtCaret();
}

void cOverlayControlTextBox::touch(TouchEventArg const& arg)
{
    if (arg.action == kTouchContact)
    {
        placeCaretAtTouch(arg);
        if (isFocused())
            repaint();
        else
            setFocused(true);
    }
    else if (arg.action == kTouchTapped)
        placeCaretAtTouch(arg);
}

// A drag extends the selection from the anchor left by the touch contact. Hovering and events
// without movement are ignored.
void cOverlayControlTextBox::manipulation(ManipulationEventArg const& arg)
{
    if ((arg.deltaTranslation.x == 0 && arg.deltaTranslation.y == 0) || arg.isHover())
        return;
    caretFromPoint({static_cast<float>(arg.location.x), static_cast<float>(arg.location.y)}, true);
}

void cOverlayControlTextBox::caretFromPoint(PointF const& point, bool extendSelection)
{
    if (mCharRects.empty())
    {
        setCaretPosition(0, false, true);
        return;
    }
    RectF const r = getTextArea();
    // Converts to text coordinates. The scroll offset is negative when scrolled down, so y 30 with
    // an area top of 2 and an offset of -40 becomes 68.
    float const y = point.y - r.y - mScrollOffset;
    RectF const& last = mCharRects.back();
    if (y >= last.y + last.height)
    {
        mCaretPosition = length();
        return;
    }
    int32_t line = 0;
    for (size_t l = 0; l < mLineStarts.size(); ++l)
    {
        auto const first = static_cast<size_t>(mLineStarts[l]);
        if (first >= mCharRects.size())
            break;
        RectF const& start = mCharRects[first];
        if (start.y <= y && y < start.y + start.height)
            line = static_cast<int32_t>(l);
    }
    setCaretPosition(caretIndexAt(line, point.x + 2 - r.x), extendSelection, true);
}

// Rebuilds the geometry that the caret, line and selection code reads. Afterwards mCharRects holds
// one rectangle per unit plus one for the end position, and mLineStarts begins with 0. The
// region's bounds must be set beforehand, since wrapping depends on the width.
void cOverlayControlTextBox::layoutText(cOverlayControlRenderer& renderer)
{
    // The height of a sample letter serves as line height, which is needed even when the text is
    // empty.
    mTextRegion->setText("W");
    mLineHeight = renderer.measureText(*mTextRegion).height;
    mCharRects.clear();
    if (!mText.isEmpty())
    {
        mTextRegion->setText(mText);
        mCharRects = renderer.getCharacterRects(*mTextRegion);
        // One rectangle per unit: a surface that gives fewer (or none) is
        // filled up at the end of what it gave, so that no read runs past.
        auto const units = static_cast<size_t>(mText.length());
        RectF const filler = mCharRects.empty() ? RectF{0, 0, 0, mLineHeight}
                                                : RectF{mCharRects.back().x + mCharRects.back().width,
                                                        mCharRects.back().y, 0, mCharRects.back().height};
        // Surplus rectangles are cut off as well, so the count matches the units exactly.
        mCharRects.resize(units, filler);
        RectF const& last = mCharRects.back();
        RectF end{last.x + last.width, last.y, 0, last.height};
        // After a final CR LF the end position belongs at the left of a new line, not behind the
        // break.
        if (mText.endsWith("\r\n"))
            end = {0, last.y + last.height, 0, last.height};
        // The extra entry makes length() a valid index. The reference last may dangle after this
        // call, so end is worked out before it.
        mCharRects.push_back(end);
    }
    else
        mCharRects.push_back({0, 0, 0, mLineHeight});
    mEditText = mText;
    mCaretPosition = std::min(mCaretPosition, length());
    mLineStarts.assign(1, 0);
    float y0 = mCharRects.front().y;
    // A new line begins where y drops by more than half a line height from the current line's
    // first unit. With a line height of 20 and y values 0, 0, 3, 20, the 3 stays on the line and
    // the 20 starts one, giving starts {0, 3}.
    for (size_t i = 0; i < mCharRects.size(); ++i)
        if (mCharRects[i].y - y0 > mLineHeight / 2)
        {
            mLineStarts.push_back(static_cast<int32_t>(i));
            y0 = mCharRects[i].y;
        }
    mNeedsTextLayout = false;
}

// Caret position relative to the text area, normally with the scroll offset included; draw adds
// the area's origin.
cOverlayControlTextBox::PointF cOverlayControlTextBox::caretPoint() const
{
    auto const n = static_cast<int32_t>(mCharRects.size());
    if (n == 0 || mCaretPosition < 1)
        return {0, 0};
    if (mCaretPosition >= n)
    {
        RectF const& last = mCharRects.back();
        return {last.x + last.width, last.y + mScrollOffset};
    }
    // At the first index of a line the unit's own left edge is used, because the right edge of the
    // unit before it lies at the end of the line above. Elsewhere the caret stands at the right
    // edge of the preceding unit.
    int32_t const line = lineOf(mCaretPosition);
    auto const c = static_cast<size_t>(mCaretPosition);
    if (line >= 0 &&
        (mCaretPosition == lineRange(line).first || mCaretPosition == lineRange(line).second + 1))
        return {mCharRects[c].x, mCharRects[c].y + mScrollOffset};
    RectF const& before = mCharRects[c - 1];
    return {before.x + before.width, before.y + mScrollOffset};
}

// Scrolls just enough to show the caret's line. With 100 visible, a line at y 110 and height 20
// sets the offset to -30, so it ends at the bottom edge; moving back to y 0 gives a top of -30 and
// returns the offset to 0.
void cOverlayControlTextBox::scrollToCaret()
{
    mCaretMoved = false;
    if (mCaretPosition >= static_cast<int32_t>(mCharRects.size()))
        return;
    RectF const& r = mCharRects[static_cast<size_t>(mCaretPosition)];
    float const top = r.y + mScrollOffset;
    float const visible = static_cast<float>(getBounds().height - 2 * getInt(kIntFrame) - 1);
    if (top < 0)
        mScrollOffset -= top;
    else if (top + r.height > visible)
        mScrollOffset = visible - (r.y + r.height);
}

// The order matters: bounds before layout, layout before the preferred column and scrolling, and
// all of these before painting, as each step uses the results of the one before.
void cOverlayControlTextBox::draw(cOverlayControlRenderer& renderer)
{
    RectF const area = getTextArea();
    mTextRegion->setBounds(area, false);
    if (mNeedsTextLayout)
        layoutText(renderer);
    if (mPreferredX < 0)
        mPreferredX = caretPoint().x;
    // mTextEdited covers edits that leave the caret index unchanged, such as a forward delete.
    if (mCaretMoved || mTextEdited)
        scrollToCaret();
    mTextEdited = false;
    auto const w = static_cast<float>(getBounds().width);
    auto const h = static_cast<float>(getBounds().height);
    renderer.setColor(getColor(kColorBackground));
    renderer.fillRect(0.0f, 0.0f, w, h, 0, false);
    renderer.setColor(getColor(!isEnabled()  ? kColorDisabledFrame
                               : isFocused() ? kColorFocusedFrame
                                             : kColorFrame));
    renderer.drawRect(0.0f, 0.0f, w, h, static_cast<float>(getInt(kIntFrame)),
                      static_cast<float>(getInt(kIntRadius)), false);
    if (!mEditText.isEmpty())
    {
        // The region moves by the offset and grows by the same amount. At height 100 and offset
        // -30 it starts 30 higher and is 130 tall, so its bottom edge stays in place.
        mTextRegion->setBounds(
            {area.x, area.y + mScrollOffset, area.width, area.height + std::fabs(mScrollOffset)}, false);
        mTextRegion->setText(mEditText);
        Point const origin = renderer.getTranslation();
        // The clip rectangle gets the renderer's translation added by hand, while the drawing
        // calls use control coordinates.
        renderer.clip(static_cast<int>(area.x) + origin.x, static_cast<int>(area.y) + origin.y,
                      static_cast<int>(area.width), static_cast<int>(area.height), 0, true);
        // Without focus, or when disabled, the selection is kept but not painted.
        if (hasSelection() && isEnabled() && isFocused())
            drawSelection(renderer, area);
        else
        {
            mTextRegion->setTextColor(getColor(isEnabled() ? kColorText : kColorDisabledText));
            renderer.drawTextRegion(*mTextRegion);
        }
        renderer.endClip();
    }
    if (isFocused() && mCaretVisible)
    {
        // Drawn after the text clip has ended, so the text area's edges do not cut the caret line.
        PointF const c = caretPoint();
        renderer.setColor(getColor(kColorCaret));
        renderer.drawLine(1.0f, area.x + c.x, area.y + c.y, area.x + c.x, area.y + c.y + mLineHeight);
    }
}

// The text is drawn once in the text colour; each selected run is then filled
// and the text drawn again inside the run only, in the selected colour.
void cOverlayControlTextBox::drawSelection(cOverlayControlRenderer& renderer, RectF const& area)
{
    mTextRegion->setTextColor(getColor(kColorText));
    renderer.drawTextRegion(*mTextRegion);
    int32_t const low = mSelection.low();
    int32_t const high = mSelection.high();
    int32_t const firstLine = lineOf(low);
    int32_t const lastLine = lineOf(high);
    // Without usable line data the text already drawn stays as it is, with no highlight.
    if (firstLine < 0 || lastLine < 0)
        return;
    Point const origin = renderer.getTranslation();
    for (int32_t line = firstLine; line <= lastLine; ++line)
    {
        auto const [first, last] = lineRange(line);
        RectF const& start = mCharRects[static_cast<size_t>(first)];
        RectF const& end = mCharRects[static_cast<size_t>(std::min<int32_t>(last, length()))];
        float const left = line == firstLine ? mCharRects[static_cast<size_t>(low)].x + area.x : 0;
        // An earlier line's run reaches past its last unit, whole.
        float const right = line == lastLine ? mCharRects[static_cast<size_t>(high)].x + area.x
                                             : end.x + end.width + area.x + 4;
        RectF const run{left, start.y + area.y + mScrollOffset, right - left, start.height};
        // Skipped before the clip is set, so that each clip below keeps its matching endClip.
        if (run.width <= 0)
            continue;
        renderer.clip(static_cast<int>(std::floor(run.x)) + origin.x, static_cast<int>(run.y) + origin.y,
                      static_cast<int>(std::ceil(run.width)), static_cast<int>(std::ceil(run.height)), 0,
                      true);
        renderer.setColor(getColor(kColorSelection));
        // Fill and text both cover the full area; the clip confines them to the run. Drawing the
        // whole region again keeps the selected letters exactly over the ones drawn first.
        renderer.fillRect(area.x, area.y, area.width, area.height, 0, false);
        mTextRegion->setTextColor(getColor(kColorSelectedText));
        renderer.drawTextRegion(*mTextRegion);
        renderer.endClip();
    }
}

} // namespace zopUI
