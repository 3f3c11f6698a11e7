/*
 * Runs a single-line text input with a caret, a selection, undo, an optional prefix and masked
 * entry. Typing, pasting, deleting and replaying history all end in setText, which lets listeners
 * change or refuse the new text, records it and marks the layout stale; the edit methods then
 * place the caret themselves. Measuring waits for draw, which lays out the text if needed, scrolls
 * to the caret and only then paints. Caret and selection positions count units of mText, while
 * mBoundaries also covers the prefix, so geometry code adds the prefix length to an index.
 */
#include "ui/overlay/cOverlayControlTextField.h"
#include "ui/overlay/OverlayTextEditing.h"

#include "core/Rounding.h"
#include "graphics/cTextRegion.h"
#include "imaging/cImage.h"
#include "ui/cKeyType.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "uibase/cImageButtonImageSet.h"
#include "utilities/cTimer.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{
namespace
{

// Theme entries the field reads.
enum : int32_t
{
    // These are indexes handed to getInt, not sizes: kIntFrame = 0 names entry 0, not a frame
    // without width.
    kIntFrame = 0,
    kIntInset = 2,
    kIntRoundedInset = 3,
    kIntSearchGap = 12,
    kIntRadius = 18,
    kIntAlternateRadius = 19
};
enum : int32_t
{
    kColorText = 0,
    kColorPlaceholder = 2,
    kColorDisabledText = 3,
    kColorSelectedText = 4,
    kColorCorners = 5,
    kColorSelection = 7,
    kColorFill = 8,
    kColorFrame = 10,
    kColorFocusedFrame = 11,
    kColorDisabledFrame = 12,
    kColorClearButton = 49,
    kColorCaret = 48
};

// One UTF-16 unit, so a masked text has as many units as the real one and caret indexes fit both.
constexpr char16_t kSecureDot = u'\u25CF';
constexpr int32_t kAlignLeftMiddle = zopGraphics::kAlignLeft | zopGraphics::kAlignVerticalCenter;
constexpr int32_t kAlignCenterMiddle =
    zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignVerticalCenter;

using overlayText::units;

} // namespace

// The blink timer is only created here; focusChanged starts and stops it, so a field without focus
// does not blink.
cOverlayControlTextField::cOverlayControlTextField(Rect const& bounds, bool alternateFrame)
    : cOverlayControl(bounds), mAlternateFrame(alternateFrame),
      mTextRegion(
          std::make_shared<zopGraphics::cTextRegion>(static_cast<zopGraphics::Alignment>(kAlignLeftMiddle))),
      mCaretTimer(std::make_shared<zopUtilities::cTimer>(0, kCaretBlinkMilliseconds, false,
                                                         "overlayTextBoxCarrotTimer"))
{
    mTextRegion->setTextColor(Color::kWhite);
    // The handler holds a plain this pointer, which is why the destructor has to disconnect it.
    mCaretTimer->getFireEvent().connect(this,
                                        [this](zopUtilities::cTimer&)
                                        {
                                            mCaretVisible = !mCaretVisible;
                                            repaint();
                                        });
}

cOverlayControlTextField::~cOverlayControlTextField()
{
    // The timer is shared and may outlive the field, so it is stopped and the handler removed
    // before the members go away.
    mCaretTimer->stop();
    mCaretTimer->getFireEvent().disconnect(this);
}

std::shared_ptr<cOverlayControlTextField> cOverlayControlTextField::createSearchField()
{
    // The clear button uses mode 1, which shows it whenever there is text, focused or not. The
    // behavior flags are assigned, not added, so select-all-on-focus is the only one set
    // afterwards.
    auto field = std::make_shared<cOverlayControlTextField>(true);
    field->setClearButtonMode(1);
    field->setClearButtonImageSet(cImageButtonImageSet::generateThemedImageSet("UIClearTextIcon", false));
    field->setSearchIconImageSet(cImageButtonImageSet::generateThemedImageSet("UISearchIcon", false));
    field->mBehaviorFlags = kSelectAllOnFocus;
    return field;
}

// Puts the selection and the caret back to the start whenever the showing state changes; the text
// itself stays.
void cOverlayControlTextField::showingChanged()
{
    clearSelection();
    repaint();
    setCaretPosition(0);
}

void cOverlayControlTextField::focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other)
{
    if (focused)
    {
        mCaretTimer->start();
        // The last blink may have left the caret in its hidden phase; this shows it at once on
        // focus.
        mCaretVisible = true;
        // selectAll refreshes the clipboard flags from isFocused(), which still gives the old
        // answer here. The explicit call with the new value further down corrects them, so it has
        // to come after this.
        if (mBehaviorFlags & kSelectAllOnFocus)
            selectAll();
        showPopupList();
    }
    else
    {
        mCaretTimer->stop();
        hidePopupList();
    }
    // The container records the new focus after telling the control.
    updateClipboardState(focused);
    cOverlayControl::focusChanged(focused, other);
}

void cOverlayControlTextField::updateClipboardState()
{
    updateClipboardState(isFocused());
}

// Takes the focus as an argument because focusChanged must use the coming state, not the recorded
// one. The flags depend on focus, selection and text, so the selection methods call this after
// their changes.
void cOverlayControlTextField::updateClipboardState(bool focused)
{
    overlayText::updateClipboardFlags(*this, focused, hasSelection(), !mText.isEmpty());
}

// Does not move the caret or touch the selection: callers compute their indexes before the call
// and set both after it. An unchanged text returns early, with no event and no history entry.
void cOverlayControlTextField::setText(zopCore::cString const& text)
{
    // A copy, because listeners may rewrite it. Making it equal to the current text refuses the
    // change, which the second comparison catches.
    zopCore::cString proposed = text;
    if (proposed == mText)
        return;
    mTextWillChange.fire(proposed, mText);
    if (proposed == mText)
        return;
    mText = proposed;
    // A replayed text comes out of the history already, so recording it would turn an undo into a
    // new edit.
    if (!mReplayingHistory)
        recordHistory();
    mNeedsTextLayout = true;
    mTextEdited = true;
    setNeedsLayout();
    repaint();
    textChangedForPopup();
    // Fired last, when the text and the layout flags are up to date. The caret is still where it
    // was before the edit, since the edit methods move it after setText returns.
    mTextChanged.fire(mText);
}

void cOverlayControlTextField::setText(zopCore::cString const& text, bool showPopupList)
{
    // The flag is up just for this one call, during which setText reaches textChangedForPopup.
    if (!showPopupList)
        mPopupSuppressed = true;
    setText(text);
    mPopupSuppressed = false;
}

void cOverlayControlTextField::recordHistory()
{
    // A secret is never kept: its versions cannot be recovered by undo.
    if (mSecureEntry)
        return;
    mUndoHistory.record(mText.toStdString());
}

// History entries of this field hold text without a caret, so the caret goes to the end after each
// step. The step runs through setText, so listeners are asked and told as for typing.
void cOverlayControlTextField::replayHistory(int32_t delta)
{
    mReplayingHistory = true;
    setText(zopCore::cString(mUndoHistory.step(delta)));
    mReplayingHistory = false;
    moveCaretToEnd(false);
}

bool cOverlayControlTextField::undo()
{
    return overlayText::stepHistory(mUndoHistory, -1, [this](int32_t delta) { replayHistory(delta); });
}

bool cOverlayControlTextField::redo()
{
    return overlayText::stepHistory(mUndoHistory, 1, [this](int32_t delta) { replayHistory(delta); });
}

// Refuses in secure mode, so the masked text cannot leave through the clipboard. cutText relies on
// this result and therefore refuses as well.
bool cOverlayControlTextField::copyText()
{
    if (!hasSelection() || mSecureEntry)
        return false;
    return cClipboard::copyString(getSelectedText());
}

bool cOverlayControlTextField::cutText()
{
    // Deleting only after a successful copy keeps the text when the clipboard cannot take it.
    if (!copyText())
        return false;
    return deleteSelection();
}

bool cOverlayControlTextField::pasteText()
{
    return overlayText::paste([this](zopCore::cString const& text) { insertText(text); });
}

// The anchor has to be set to 0 first, because moveCaretToEnd(true) keeps an existing anchor. For
// "abc" the selection becomes 0 to 3 with the caret at 3.
void cOverlayControlTextField::selectAll()
{
    mSelection.collapse(0);
    updateClipboardState();
    moveCaretToEnd(true);
}

// No new layout is needed: the placeholder is not part of the measured text.
void cOverlayControlTextField::setPlaceholder(zopCore::cString const& placeholder)
{
    if (placeholder == mPlaceholder)
        return;
    mPlaceholder = placeholder;
    repaint();
}

void cOverlayControlTextField::setPrefix(zopCore::cString const& prefix)
{
    if (prefix == mPrefix)
        return;
    mPrefix = prefix;
    // The prefix takes up the first entries of mBoundaries, so a new one shifts the offset of
    // every unit behind it. The caret counts mText only and stays valid.
    mNeedsTextLayout = true;
    setNeedsLayout();
    repaint();
}

void cOverlayControlTextField::setSecureTextEntry(bool secure)
{
    if (secure == mSecureEntry)
        return;
    mSecureEntry = secure;
    if (secure)
    {
        // Drops the readable versions recorded before masking began; recordHistory adds no more
        // while it lasts.
        mUndoHistory.reset(std::string());
    }
    // Dots and letters differ in width, so the old boundaries no longer fit the displayed text.
    mNeedsTextLayout = true;
    setNeedsLayout();
    repaint();
}

std::shared_ptr<zopGraphics::cFont> cOverlayControlTextField::getFont() const
{
    return mTextRegion->getFont();
}

void cOverlayControlTextField::setFont(std::shared_ptr<zopGraphics::cFont> font)
{
    mTextRegion->setFont(std::move(font));
}

void cOverlayControlTextField::setClearButtonMode(int32_t mode)
{
    if (mode == mClearButtonMode)
        return;
    mClearButtonMode = mode;
    repaint();
}

void cOverlayControlTextField::setClearButtonImageSet(std::shared_ptr<cImageButtonImageSet> images)
{
    mClearButtonImages = std::move(images);
    repaint();
}

void cOverlayControlTextField::setSearchIconImageSet(std::shared_ptr<cImageButtonImageSet> images)
{
    mSearchIconImages = std::move(images);
    repaint();
}

// Also switches the clear button to mode 1 and replaces its image set, overriding what was set
// before.
void cOverlayControlTextField::setCompletionProvider(CompletionProvider provider)
{
    mCompletionProvider = std::move(provider);
    setClearButtonMode(1);
    setClearButtonImageSet(cImageButtonImageSet::generateThemedImageSet("UIClearTextIcon", false));
}

void cOverlayControlTextField::setCaretPosition(int32_t position, bool extendSelection)
{
    // Callers may pass positions out of range: moving by -1 from 0 stays at 0.
    position = std::clamp(position, 0, mText.length());
    if (position != mCaretPosition)
    {
        mCaretPosition = position;
        // Restarts with a visible caret so that it can be followed while it moves. mCaretMoved
        // makes the next draw scroll it into view.
        mCaretVisible = true;
        mCaretMoved = true;
        repaint();
    }
    // Extends only a selection that already has an anchor; without one, only the caret moves.
    if (extendSelection && isSelecting())
        setSelectionEnd(mCaretPosition);
}

// Must run before the caret moves, because the anchor is taken from the caret. An existing anchor
// stays, so repeated Shift+Right grows one selection instead of starting a new one.
void cOverlayControlTextField::makeAnchorIfNone()
{
    if (isSelecting())
        return;
    mSelection.collapse(mCaretPosition);
    updateClipboardState();
}

// With extendSelection and no anchor, a caret at 2 moved by 1 gives anchor 2, end 3 and caret 3.
// Without it the selection is dropped and the caret moves from its own place, not from the
// selection's edge. A delta of 0 leaves the selection as it is.
void cOverlayControlTextField::moveCaretBy(int32_t delta, bool extendSelection)
{
    if (delta == 0)
        return;
    if (extendSelection)
    {
        makeAnchorIfNone();
        setCaretPosition(mCaretPosition + delta, false);
        mSelection.mEnd = std::clamp(mSelection.mEnd + delta, 0, mText.length());
    }
    else
    {
        setCaretPosition(mCaretPosition + delta, false);
        mSelection.clear();
    }
    updateClipboardState();
    repaint();
}

void cOverlayControlTextField::moveCaretToStart(bool extendSelection)
{
    if (extendSelection)
    {
        makeAnchorIfNone();
        setCaretPosition(0, false);
        setSelectionEnd(mCaretPosition);
        return;
    }
    setCaretPosition(0, false);
    clearSelection();
    updateClipboardState();
}

void cOverlayControlTextField::moveCaretToEnd(bool extendSelection)
{
    if (extendSelection)
    {
        makeAnchorIfNone();
        setCaretPosition(mText.length(), false);
        setSelectionEnd(mCaretPosition);
        return;
    }
    setCaretPosition(mText.length(), false);
    clearSelection();
    updateClipboardState();
}

// Stops in front of a space: in "ab cd" moving right goes 0, 2, 5 and moving left goes 5, 2, 0.
// Searching from one unit beyond the caret keeps it from finding the same space again. Only the
// plain space character separates words.
void cOverlayControlTextField::moveByWord(bool right, bool extendSelection)
{
    zopCore::cString const space(u' ');
    if (right)
    {
        int32_t const w = mText.indexOf(space, mCaretPosition + 1);
        moveCaretBy(w > mCaretPosition ? w - mCaretPosition : mText.length() - mCaretPosition,
                    extendSelection);
        return;
    }
    // With the caret at 0 there is nothing to search; the target is 0 and moveCaretBy returns
    // without a change.
    int32_t const w = mCaretPosition > 0 ? mText.lastIndexOf(space, mCaretPosition - 1) : -1;
    int32_t const target = (w >= 0 && w < mCaretPosition) ? w : 0;
    moveCaretBy(target - mCaretPosition, extendSelection);
}

zopCore::cString cOverlayControlTextField::getSelectedText() const
{
    return mSelection.selectedUnits(mText);
}

void cOverlayControlTextField::clearSelection()
{
    mSelection.clear();
    updateClipboardState();
    repaint();
}

void cOverlayControlTextField::collapseSelection(int32_t index)
{
    mSelection.collapse(index);
    updateClipboardState();
}

void cOverlayControlTextField::anchorSelectionAtCaret()
{
    collapseSelection(mCaretPosition);
}

// Moves the selection's end alone; the caret is left to the caller.
void cOverlayControlTextField::setSelectionEnd(int32_t index)
{
    mSelection.mEnd = std::clamp(index, 0, mText.length());
    updateClipboardState();
    repaint();
}

bool cOverlayControlTextField::deleteSelection()
{
    if (!hasSelection())
        return false;
    mTextEdited = true;
    // Both ends are read before setText, and the selection is cleared after it, since its indexes
    // refer to the old text. Deleting 1 to 3 from "hello" gives "hlo" with the caret at 1.
    int32_t const lo = mSelection.low();
    int32_t const hi = mSelection.high();
    setText(units(mText, 0, lo) + units(mText, hi, mText.length()));
    setCaretPosition(lo, false);
    clearSelection();
    return true;
}

void cOverlayControlTextField::deleteBackward()
{
    if (hasSelection())
    {
        deleteSelection();
        return;
    }
    if (mCaretPosition < 1)
        return;
    mTextEdited = true;
    // The text changes first, as both halves are cut at the old caret. With "abc" and the caret at
    // 3 the text becomes "ab", and the step back then brings the caret to 2.
    setText(units(mText, 0, mCaretPosition - 1) + units(mText, mCaretPosition, mText.length()));
    moveCaretBy(-1, false);
}

void cOverlayControlTextField::deleteForward()
{
    if (hasSelection())
    {
        deleteSelection();
        return;
    }
    if (mCaretPosition >= mText.length())
        return;
    mTextEdited = true;
    // The caret stays, because the units behind it move up to its position.
    setText(units(mText, 0, mCaretPosition) + units(mText, mCaretPosition + 1, mText.length()));
    clearSelection();
}

void cOverlayControlTextField::insertText(zopCore::cString const& text)
{
    if (hasSelection())
        deleteSelection();
    // Read after deleteSelection, which moves the caret to the start of the gap. Inserting "X"
    // over 1 to 3 of "hello" goes through "hlo" to "hXlo" with the caret at 2. Replacing a
    // selection therefore runs setText twice.
    int32_t const caret = mCaretPosition;
    setText(units(mText, 0, caret) + text + units(mText, caret, mText.length()));
    moveCaretBy(text.length(), false);
}

// Typed events carry characters, Backspace, Enter, Escape and Tab; pressed events carry movement,
// Delete, select all and the popup keys. Other event types are ignored.
int32_t cOverlayControlTextField::keyEvent(cKeyEvent const& event)
{
    if (event.getType() == kKeyTyped)
        return typedKey(event);
    if (event.getType() == kKeyPressed)
        pressedKey(event);
    return 0;
}

int32_t cOverlayControlTextField::typedKey(cKeyEvent const& event)
{
    // Shortcuts are tried first, so a key taken as one is not inserted as a character too.
    if (overlayText::editingShortcut(*this, event))
        return 0;
    switch (event.getKey())
    {
    case kKeyBackspace:
        deleteBackward();
        break;
    case kKeyEnter:
        returnPressed();
        break;
    case kKeyEscape:
        escapePressed();
        break;
    case kKeyTab:
        // Tab never enters the text: without a handler it does nothing.
        if (mTabHandler)
            mTabHandler(event.isShiftDown());
        break;
    default:
        // Codes below 32 are control characters and are dropped.
        if (event.getRawKeyCode() >= 32)
            insertText(zopCore::cString(static_cast<char16_t>(event.getRawKeyCode())));
        break;
    }
    return 0;
}

void cOverlayControlTextField::pressedKey(cKeyEvent const& event)
{
    bool const shift = event.isShiftDown();
    switch (event.getKey())
    {
    case kKeyLeft:
    case kKeyRight:
        if (event.isControlDown())
            moveByWord(event.getKey() == kKeyRight, shift);
        else
            moveCaretBy(event.getKey() == kKeyRight ? 1 : -1, shift);
        break;
    case kKeyHome:
        moveCaretToStart(shift);
        break;
    case kKeyEnd:
        moveCaretToEnd(shift);
        break;
    case kKeyDelete:
        deleteForward();
        break;
    case kKeyControlA:
        selectAll();
        break;
    // A single line has no use for vertical movement, so these keys go to the popup list, and the
    // second argument tells page steps from single ones.
    case kKeyDown:
    case kKeyUp:
        movePopupSelection(event.getKey() == kKeyDown ? 1 : -1, false);
        break;
    case kKeyPageDown:
    case kKeyPageUp:
        movePopupSelection(event.getKey() == kKeyPageDown ? 1 : -1, true);
        break;
    default:
        break;
    }
}

// An open popup list takes the key: it chooses the selected row, or just closes if none is
// selected. The return handler runs only when no list is shown.
void cOverlayControlTextField::returnPressed()
{
    if (isPopupListShown())
    {
        int32_t const row = getSelectedPopupRow();
        if (row >= 0)
            choosePopupRow(row);
        else
            hidePopupList();
    }
    else if (mReturnHandler)
        mReturnHandler();
}

// The first Escape closes an open list; only with no list shown does it reach the handler.
void cOverlayControlTextField::escapePressed()
{
    if (isPopupListShown())
        hidePopupList();
    else if (mEscapeHandler)
        mEscapeHandler();
}

// edgesIncluded decides about the right and bottom edges: a button at x = 80 with width 20
// includes x = 100 only when it is true. A hidden button contains no point.
bool cOverlayControlTextField::inClearButton(zopMath::Point2<int> const& location, bool edgesIncluded) const
{
    if (!isClearButtonVisible())
        return false;
    RectF const c = getClearButtonRect(false);
    auto const x = static_cast<float>(location.x);
    auto const y = static_cast<float>(location.y);
    if (x < c.x || y < c.y)
        return false;
    return edgesIncluded ? (x <= c.x + c.width && y <= c.y + c.height)
                         : (x < c.x + c.width && y < c.y + c.height);
}

void cOverlayControlTextField::hitTest(HitTestEventArg const& arg)
{
    RectF const t = getTextRect();
    auto const x = static_cast<float>(arg.location.x);
    auto const y = static_cast<float>(arg.location.y);
    bool const inText = x >= t.x && y >= t.y && x <= t.x + t.width && y <= t.y + t.height;
    setMouseCursor(isEnabled() && inText ? 8 : 1);
    bool const hovered = inClearButton(arg.location, false);
    // Repaints only when the pointer enters or leaves the button, not on each move within it.
    if (hovered != mClearButtonHovered)
    {
        mClearButtonHovered = hovered;
        repaint();
    }
}

void cOverlayControlTextField::touch(TouchEventArg const& arg)
{
    if (!isEnabled())
        return;
    switch (arg.action)
    {
    case kTouchDoubleTapped:
        selectAll();
        break;
    case kTouchTapped:
        if (inClearButton(arg.location, arg.sourceType != kSourceMouse))
        {
            // Clearing goes through the normal deletion, so listeners and undo see it like any
            // other edit and the caret ends at 0.
            selectAll();
            deleteSelection();
        }
        break;
    case kTouchContact:
        contact(arg);
        break;
    default:
        break;
    }
}

void cOverlayControlTextField::contact(TouchEventArg const& arg)
{
    bool const focused = isFocused();
    // A field that selects everything on focus skips caret placement on the first contact, since
    // focusChanged is about to select the whole text. Once it has focus, a contact places the
    // caret as usual.
    if (!(mBehaviorFlags & kSelectAllOnFocus) || focused)
    {
        setCaretFromPoint({static_cast<float>(arg.location.x), static_cast<float>(arg.location.y)}, false);
        clearSelection();
        // The fresh anchor lets a following drag extend: manipulation passes extendSelection,
        // which setCaretPosition honours only while there is an anchor.
        anchorSelectionAtCaret();
        if (mPopupPane && mPopupDataSource && popupRowCount() >= 2)
            showPopupList();
    }
    if (focused)
        repaint();
    else
        setFocused(true);
}

void cOverlayControlTextField::manipulation(ManipulationEventArg const& arg)
{
    // Without real movement, or while hovering, the selection stays as the contact left it.
    if ((arg.deltaTranslation.x == 0 && arg.deltaTranslation.y == 0) || arg.isHover())
        return;
    setCaretFromPoint({static_cast<float>(arg.location.x), static_cast<float>(arg.location.y)}, true);
}

// Geometry and drawing.

float cOverlayControlTextField::cornerRadius() const
{
    return static_cast<float>(getInt(mAlternateFrame ? kIntAlternateRadius : kIntRadius));
}

int32_t cOverlayControlTextField::textInset() const
{
    return getInt(cornerRadius() > 0 ? kIntRoundedInset : kIntInset);
}

// Layout uses the size of the normal image for all states, so the text does not shift when the
// field is focused or disabled. Null means no room is reserved.
std::shared_ptr<zopImaging::cImage> cOverlayControlTextField::searchIcon() const
{
    return mSearchIconImages ? mSearchIconImages->getImage(cImageButtonImageSet::kNormal) : nullptr;
}

// Mode 1 shows the button whenever there is text, mode 2 only while the field also has focus, and
// other modes never show it.
bool cOverlayControlTextField::isClearButtonVisible() const
{
    if (mText.isEmpty())
        return false;
    return mClearButtonMode == 1 || (mClearButtonMode == 2 && isFocused());
}

cOverlayControlTextField::RectF cOverlayControlTextField::getClearButtonRect(bool enlarged) const
{
    if (!isClearButtonVisible())
        return {};
    auto const width = static_cast<float>(getBounds().width);
    auto const height = static_cast<float>(getBounds().height);
    auto const image =
        mClearButtonImages ? mClearButtonImages->getImage(cImageButtonImageSet::kNormal) : nullptr;
    // Without an image the button is a square 12 less than the smaller side, but at least 20: a
    // field 30 high gets 20, one 40 high gets 28.
    float w = 0, h = 0;
    if (image)
    {
        w = static_cast<float>(image->getSize().x);
        h = static_cast<float>(image->getSize().y);
    }
    else
        w = h = std::max(std::min(width, height) - 12.0f, 20.0f);
    auto const right = static_cast<float>(cornerRadius() >= 1 ? getInt(kIntRoundedInset) : 5);
    auto const frame = static_cast<float>(getInt(kIntFrame));
    float const x = width - right - w;
    // Centres the button between the frames: height 30, frame 1 and button 20 give 14 - 10 + 1 =
    // 5, which leaves 5 above and below.
    auto const y = static_cast<float>(zopCore::roundToInt((height - 2 * frame) * 0.5f - 0.5f * h)) + frame;
    // The enlarged rectangle keeps text 5 away from the button; hit testing uses the plain one.
    if (enlarged)
        return {x - 5, y - 5, w + 10, h + 10};
    return {x, y, w, h};
}

// With square corners, inset 5 and width 200 the text gets 190. A 20 wide button at margin 5
// starts at 175, or 170 enlarged, and leaves 165, so text starting at 5 ends at 170.
float cOverlayControlTextField::getTextAreaWidth() const
{
    float width = isClearButtonVisible() ? getClearButtonRect(true).x - static_cast<float>(getInt(kIntInset))
                                         : static_cast<float>(getBounds().width - 2 * textInset());
    // getTextRect moves the left edge right by the same amount, so the right edge stays in place.
    if (auto const icon = searchIcon())
        width -= static_cast<float>(icon->getSize().x + getInt(kIntSearchGap));
    return width;
}

cOverlayControlTextField::RectF cOverlayControlTextField::getTextRect() const
{
    auto x = static_cast<float>(textInset());
    if (auto const icon = searchIcon())
        x += static_cast<float>(icon->getSize().x + getInt(kIntSearchGap));
    auto const frame = static_cast<float>(getInt(kIntFrame));
    return {x, frame, getTextAreaWidth(), static_cast<float>(getBounds().height) - 2 * frame};
}

// Only the text is masked; the prefix stays readable.
zopCore::cString cOverlayControlTextField::displayedText() const
{
    if (!mSecureEntry)
        return mPrefix + mText;
    return mPrefix + zopCore::cString(std::u16string(static_cast<size_t>(mText.length()), kSecureDot));
}

// Gives the unscrolled x offset in front of a unit, with indexes out of range held to the first or
// last entry. Passing INT32_MAX therefore yields the full text width. Before the first layout the
// result is 0.
float cOverlayControlTextField::boundaryAt(int32_t index) const
{
    if (mBoundaries.empty())
        return 0;
    if (index < 0)
        return mBoundaries.front();
    return static_cast<size_t>(index) < mBoundaries.size() ? mBoundaries[static_cast<size_t>(index)]
                                                           : mBoundaries.back();
}

float cOverlayControlTextField::getCaretOffset() const
{
    // With a prefix of 2 units and the caret at 3, the caret's boundary is entry 5.
    int32_t const k = mPrefix.length() + mCaretPosition;
    if (static_cast<size_t>(k) < mBoundaries.size())
        return mBoundaries[static_cast<size_t>(k)] + mScrollOffset;
    return boundaryAt(k);
}

void cOverlayControlTextField::layoutText(cOverlayControlRenderer& renderer)
{
    if (!(mPrefix + mText).isEmpty())
    {
        mTextRegion->setText(displayedText());
        mBoundaries = renderer.getCharacterBoundaries(*mTextRegion);
    }
    else
    {
        // An empty field still needs a line height for its caret, so a sample letter is measured;
        // the single boundary 0 puts the caret at the left.
        mTextRegion->setText("W");
        mBoundaries.assign(1, 0.0f);
    }
    mLineHeight = renderer.measureText(*mTextRegion).height;
    if (mBoundaries.size() <= static_cast<size_t>(mCaretPosition))
    {
        // Passing the caret its own position clamps it after the text got shorter elsewhere: caret
        // 5 in a text of 3 units becomes 3.
        setCaretPosition(mCaretPosition, false);
        mScrollOffset = 0;
    }
    mNeedsTextLayout = false;
}

// mScrollOffset is 0 or negative and shifts the text left. At offset -40 a caret at boundary 30
// lies at -10, and the offset becomes -30. At offset 0 in an area of 100, a caret at 110 behind a
// unit 8 wide gives -18, which puts the caret at 92.
void cOverlayControlTextField::scrollToCaret(bool allowReset)
{
    float const area = getTextAreaWidth();
    for (;;)
    {
        float const x = getCaretOffset();
        if (x < 0)
            mScrollOffset = std::min(mScrollOffset - x, 0.0f);
        else if (x >= area - 1 && mCaretPosition > 0)
        {
            int32_t const k = mPrefix.length() + mCaretPosition;
            mScrollOffset -= (x - area) + (boundaryAt(k) - boundaryAt(k - 1));
        }
        else if (allowReset && mScrollOffset < 0)
        {
            // After an edit the text may fit again, so scrolling restarts from 0 and the second
            // pass scrolls only as far as needed. Clearing allowReset limits this to one repeat.
            mScrollOffset = 0;
            allowReset = false;
            continue;
        }
        break;
    }
    mCaretMoved = false;
}

// Picks the nearer of the two boundaries around the point. With boundaries 0, 10, 20, 30 and left
// 5, point 17 becomes 19, between 15 and 25, and gives index 1. A point past the last unit's left
// boundary matches nothing in the loop and keeps index n.
void cOverlayControlTextField::setCaretFromPoint(zopMath::Point2<float> const& point, bool extendSelection)
{
    float const px = point.x + 2;
    int32_t const n = mText.length();
    int32_t const q = mPrefix.length();
    // Boundaries are measured unscrolled, so the scroll offset is added to compare them with the
    // point.
    float const left = getTextRect().x + mScrollOffset;
    auto const x = [&](int32_t i) { return boundaryAt(q + i) + left; };
    int32_t index = n;
    if (n == 0 || px <= x(0))
        index = 0;
    else
    {
        for (int32_t i = 1; i < n; ++i)
            if (x(i) >= px)
            {
                index = (x(i) - px <= px - x(i - 1)) ? i : i - 1;
                break;
            }
    }
    setCaretPosition(index, extendSelection);
}

void cOverlayControlTextField::draw(cOverlayControlRenderer& renderer)
{
    // Layout comes before scrolling, because scrollToCaret reads the new boundaries, and both come
    // before painting.
    if (mNeedsTextLayout)
        layoutText(renderer);
    // A mere caret move keeps the scroll position unless the caret would leave the area; an edit
    // also allows the reset to 0.
    if (mCaretMoved || mTextEdited)
        scrollToCaret(!mCaretMoved || mTextEdited);
    mTextEdited = false;
    RectF const t = getTextRect();
    drawBackground(renderer);
    Point const origin = renderer.getTranslation();
    // The clip is given with the renderer's translation added, while the drawing calls use the
    // field's own coordinates.
    renderer.clip(static_cast<int>(t.x + static_cast<float>(origin.x)),
                  static_cast<int>(t.y + static_cast<float>(origin.y)), static_cast<int>(t.width),
                  static_cast<int>(t.height), 0, true);
    if ((mPrefix + mText).isEmpty())
        drawPlaceholder(renderer, t);
    else
        drawText(renderer, {t.x + mScrollOffset, t.y, t.width + std::fabs(mScrollOffset), t.height});
    // The icon, the button and the caret are drawn after the clip ends, so the text rectangle does
    // not cut them.
    renderer.endClip();
    drawSearchIcon(renderer);
    if (isClearButtonVisible())
        drawClearButton(renderer);
    drawCaret(renderer, t);
}

void cOverlayControlTextField::drawBackground(cOverlayControlRenderer& renderer)
{
    int const w = getBounds().width;
    int const h = getBounds().height;
    float const radius = cornerRadius();
    if (radius > 0)
    {
        // Rounded corners leave the field's own corners uncovered, so the whole rectangle is first
        // filled with the corner color.
        renderer.setColor(getColor(kColorCorners));
        renderer.fillRect(0, 0, w, h, 0, false);
    }
    renderer.setColor(getColor(kColorFill));
    renderer.fillRect(0, 0, w, h, radius, false);
    // Disabled wins over focused when the frame color is chosen.
    renderer.setColor(getColor(!isEnabled()  ? kColorDisabledFrame
                               : isFocused() ? kColorFocusedFrame
                                             : kColorFrame));
    renderer.drawRect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h),
                      static_cast<float>(getInt(kIntFrame)), radius, false);
}

// The text is drawn in fixed bounds, which the surface does not align: they
// are the one line's height, centred in the area like the caret.
cOverlayControlTextField::RectF cOverlayControlTextField::lineBox(RectF const& area) const
{
    // Without a measured height the whole area is used. Otherwise a line of 16 in an area of 30
    // starts 7 below its top.
    if (mLineHeight <= 0)
        return area;
    return {area.x, area.y + (area.height - mLineHeight) / 2, area.width, mLineHeight};
}

void cOverlayControlTextField::drawPlaceholder(cOverlayControlRenderer& renderer, RectF const& textRect)
{
    if (isFocused() || mPlaceholder.isEmpty())
        return;
    mTextRegion->setBounds(lineBox(textRect), true);
    mTextRegion->setTextColor(getColor(isEnabled() ? kColorPlaceholder : kColorDisabledText));
    // The region is shared with the real text; layoutText and drawText put their own string in
    // before using it.
    mTextRegion->setText(mPlaceholder);
    renderer.drawTextRegion(*mTextRegion);
}

void cOverlayControlTextField::drawText(cOverlayControlRenderer& renderer, RectF const& area)
{
    // The region is as wide as the whole string, so that the surface never
    // cuts its tail off inside the visible part.
    RectF const line = lineBox(area);
    RectF const region{line.x, line.y, std::max(line.width, boundaryAt(INT32_MAX) + 1), line.height};
    mTextRegion->setBounds(region, true);
    mTextRegion->setText(displayedText());
    // The selection outlasts a loss of focus, but it is shown only while the field is enabled and
    // focused.
    if (hasSelection() && isEnabled() && isFocused())
    {
        drawSelectedText(renderer, region);
        return;
    }
    mTextRegion->setTextColor(getColor(isEnabled() ? kColorText : kColorDisabledText));
    // A scrolled text is not centred, since its offset only makes sense from the left edge.
    bool const centred = (mBehaviorFlags & kCenterWhenIdle) && !isFocused() && mScrollOffset == 0;
    if (centred)
    {
        mTextRegion->setBounds({line.x, line.y, std::max(line.width, boundaryAt(INT32_MAX)), line.height},
                               true);
        mTextRegion->setAlignment(static_cast<zopGraphics::Alignment>(kAlignCenterMiddle));
    }
    renderer.drawTextRegion(*mTextRegion);
    // The region is reused for later drawing, so the left alignment is put back.
    if (centred)
        mTextRegion->setAlignment(static_cast<zopGraphics::Alignment>(kAlignLeftMiddle));
}

void cOverlayControlTextField::drawRegionClipped(cOverlayControlRenderer& renderer, RectF const& clip)
{
    // An empty part is skipped, such as the one before a selection that starts at the very left.
    if (clip.width <= 0)
        return;
    Point const origin = renderer.getTranslation();
    // Rounding the left edge down and the width up keeps partly covered pixels at the sides.
    renderer.clip(static_cast<int>(std::floor(clip.x + static_cast<float>(origin.x))),
                  static_cast<int>(clip.y + static_cast<float>(origin.y)),
                  static_cast<int>(std::ceil(clip.width)), static_cast<int>(clip.height), 0, true);
    renderer.drawTextRegion(*mTextRegion);
    renderer.endClip();
}

// The unselected parts and the selected part are drawn each inside its own
// rectangular clip (nested in the text rectangle's), so no glyph is drawn
// twice; the band lies behind the selected text only.
void cOverlayControlTextField::drawSelectedText(cOverlayControlRenderer& renderer, RectF const& area)
{
    // With boundaries 0, 10, 20, 30, no prefix and selection 1 to 2, the plain parts are 0 to 10
    // and from 20 on, and the band covers 10 to 20. Each part draws the whole string in the same
    // place, so glyphs do not shift as the selection changes.
    int32_t const q = mPrefix.length();
    float const lo = boundaryAt(q + mSelection.low());
    float const hi = boundaryAt(q + mSelection.high());
    mTextRegion->setTextColor(getColor(kColorText));
    drawRegionClipped(renderer, {area.x, area.y, lo, area.height});
    drawRegionClipped(renderer, {area.x + hi, area.y, area.width - hi, area.height});
    RectF const band{area.x + lo, area.y + area.height / 2 - mLineHeight / 2, hi - lo, mLineHeight + 1};
    renderer.setColor(getColor(kColorSelection));
    // Painted before the selected text, which would otherwise be covered.
    renderer.fillRect(band.x, band.y, band.width, band.height, 0, false);
    mTextRegion->setTextColor(getColor(kColorSelectedText));
    drawRegionClipped(renderer, {area.x + lo, area.y, hi - lo, area.height});
}

void cOverlayControlTextField::drawSearchIcon(cOverlayControlRenderer& renderer)
{
    if (!mSearchIconImages)
        return;
    int const state = !isEnabled() ? 2 : isFocused() ? 3 : mText.isEmpty() ? 1 : 0;
    auto const image = mSearchIconImages->getImage(state);
    auto const normal = searchIcon();
    if (!image || !normal)
        return;
    int const w = normal->getSize().x;
    int const h = normal->getSize().y;
    renderer.drawImage(*image, textInset(), static_cast<int>(getBounds().height * 0.5f - h * 0.5f), w, h);
}

void cOverlayControlTextField::drawClearButton(cOverlayControlRenderer& renderer)
{
    RectF const c = getClearButtonRect(false);
    if (mClearButtonImages)
    {
        int const state = !isEnabled() ? 2 : isFocused() ? 3 : 0;
        // If the image for this state is missing, the drawn circle and cross below take its place.
        if (auto const image = mClearButtonImages->getImage(state))
        {
            renderer.drawImage(*image, static_cast<int>(c.x), static_cast<int>(c.y),
                               static_cast<int>(c.width), static_cast<int>(c.height));
            return;
        }
    }
    renderer.setColor(getColor(mClearButtonHovered ? kColorFocusedFrame : kColorClearButton));
    auto const x = static_cast<float>(static_cast<int>(c.x));
    auto const y = static_cast<float>(static_cast<int>(c.y));
    renderer.drawOval(x, y, 20.0f, 20.0f, 1.0f);
    // The cross runs from 4 to 16 inside the circle of 20, leaving 4 free on each side.
    renderer.drawLine(1.0f, c.x + 4, c.y + 4, c.x + 16, c.y + 16);
    renderer.drawLine(1.0f, c.x + 16, c.y + 4, c.x + 4, c.y + 16);
}

// Drawn last and centred on the same line as the text, at the measured line height. The timer
// flips mCaretVisible, so each blink is just a repaint.
void cOverlayControlTextField::drawCaret(cOverlayControlRenderer& renderer, RectF const& textRect)
{
    if (!isFocused() || !mCaretVisible || !isEnabled())
        return;
    float const x = textRect.x + getCaretOffset();
    float const c = textRect.y + textRect.height / 2;
    renderer.setColor(getColor(kColorCaret));
    renderer.drawLine(1.0f, x, c - mLineHeight / 2, x, c + mLineHeight / 2);
}

} // namespace zopUI
