#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/cClipboard.h"
#include "ui/cTableDataSource.h"
#include "ui/overlay/OverlayTextEditing.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"

#include <boost/any.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zopGraphics
{
class cFont;
class cTextRegion;
} // namespace zopGraphics
namespace zopImaging
{
class cImage;
}
namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

class cImageButtonImageSet;
class cOverlayControlTableListPane;
class cOverlayControlTheme;

// A single-line editable text of the overlay toolkit: text, caret and
// selection edited from keys, pointer and touch records and the clipboard, with
// an undo history, a blinking caret, an optional clear button and search icon,
// a placeholder, secure entry and an optional completion list popped up under
// it. Indexes count UTF-16 units. While secure entry is on, nothing of the
// text leaves the field through the clipboard and no version of it is kept in
// the undo history.
class cOverlayControlTextField : public cOverlayControl,
                                 public cClipboard,
                                 public cOverlayControlKeyboardTarget
{
public:
    using CompletionProvider = std::function<std::vector<zopCore::cString>(zopCore::cString const&)>;
    using RectF = zopMath::Rectangle<float>;

    class cPopupListDataSource;
    class cPopupListContainer;

    static constexpr int kCaretBlinkMilliseconds = 750;
    static constexpr int kPopupSuppressMilliseconds = 500;
    // Behaviour flags.
    static constexpr int32_t kSelectAllOnFocus = 0x1;
    static constexpr int32_t kCenterWhenIdle = 0x2;
    // Completion flags: a choice replaces the text and selects it; a choice
    // hides the list.
    static constexpr int32_t kCompletionReplacesText = 0x1;
    static constexpr int32_t kCompletionHidesList = 0x2;
    // Popup list options.
    static constexpr int32_t kPopupInsets = 0;
    static constexpr int32_t kPopupMinimumRowHeight = 1;
    static constexpr int32_t kPopupLinesPerRow = 2;

    cOverlayControlTextField(Rect const& bounds, bool alternateFrame);
    explicit cOverlayControlTextField(bool alternateFrame)
        : cOverlayControlTextField(Rect{0, 0, 10, 10}, alternateFrame)
    {
    }
    ~cOverlayControlTextField() override;

    // A field with the clear button, the search icon and select-all on focus.
    static std::shared_ptr<cOverlayControlTextField> createSearchField();

    zopCore::EventBase<zopCore::cString const&> mTextChanged;
    // (proposed text, current text); a listener may change either.
    zopCore::EventBase<zopCore::cString&, zopCore::cString&> mTextWillChange;
    zopCore::EventBase<int32_t, zopCore::cString> mCompletionChosen;

    void draw(cOverlayControlRenderer& renderer) override;
    void showingChanged() override;
    void focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other) override;
    int32_t keyEvent(cKeyEvent const& event) override;
    void manipulationEnded() override {}
    void hitTest(HitTestEventArg const& arg) override;
    void touch(TouchEventArg const& arg) override;
    void manipulation(ManipulationEventArg const& arg) override;
    bool keepsFocusOnTouch() const override { return true; }

    zopCore::cString const& getText() const override { return mText; }
    void setText(zopCore::cString const& text) override;
    // The clipboard operations; each answers whether it did something.
    virtual bool cutText();
    virtual bool copyText();
    virtual bool pasteText();
    void selectAll() override;
    void cut() override { cutText(); }
    void copy() override { copyText(); }
    void paste() override { pasteText(); }
    int32_t getCaretPosition() const override { return mCaretPosition; }
    void setCaretPosition(int32_t position) override { setCaretPosition(position, false); }
    void activate() override { setFocused(true); }

    // With showPopupList false, the change does not open the completion list.
    void setText(zopCore::cString const& text, bool showPopupList);
    zopCore::cString const& getPlaceholder() const { return mPlaceholder; }
    void setPlaceholder(zopCore::cString const& placeholder);
    zopCore::cString const& getPrefix() const { return mPrefix; }
    void setPrefix(zopCore::cString const& prefix);
    bool isSecureTextEntry() const override { return mSecureEntry; }
    // Turning secure entry on also forgets the undo history.
    void setSecureTextEntry(bool secure);
    int32_t getBehaviorFlags() const { return mBehaviorFlags; }
    void setBehaviorFlags(int32_t flags) { mBehaviorFlags = flags; }
    std::shared_ptr<zopGraphics::cFont> getFont() const;
    // Only replaces the font: the geometry follows at the next text change.
    void setFont(std::shared_ptr<zopGraphics::cFont> font);
    // 0 never, 1 while there is text, 2 while focused with text.
    int32_t getClearButtonMode() const { return mClearButtonMode; }
    void setClearButtonMode(int32_t mode);
    std::shared_ptr<cImageButtonImageSet> const& getClearButtonImageSet() const { return mClearButtonImages; }
    void setClearButtonImageSet(std::shared_ptr<cImageButtonImageSet> images);
    std::shared_ptr<cImageButtonImageSet> const& getSearchIconImageSet() const { return mSearchIconImages; }
    void setSearchIconImageSet(std::shared_ptr<cImageButtonImageSet> images);
    CompletionProvider const& getCompletionProvider() const { return mCompletionProvider; }
    // Also shows the clear button while there is text.
    void setCompletionProvider(CompletionProvider provider);
    void setReturnHandler(std::function<void()> handler) { mReturnHandler = std::move(handler); }
    void setEscapeHandler(std::function<void()> handler) { mEscapeHandler = std::move(handler); }
    void setTabHandler(std::function<void(bool)> handler) { mTabHandler = std::move(handler); }

    void setCaretPosition(int32_t position, bool extendSelection);
    void moveCaretBy(int32_t delta, bool extendSelection);
    void moveCaretToStart(bool extendSelection);
    void moveCaretToEnd(bool extendSelection);
    bool hasSelection() const { return mSelection.hasSelection(); }
    bool isSelecting() const { return mSelection.isSelecting(); }
    int32_t getSelectionAnchor() const { return mSelection.mAnchor; }
    int32_t getSelectionEnd() const { return mSelection.mEnd; }
    zopCore::cString getSelectedText() const;
    void clearSelection();
    void collapseSelection(int32_t index);
    void anchorSelectionAtCaret();
    void extendSelectionToCaret() { setSelectionEnd(mCaretPosition); }
    void setSelectionEnd(int32_t index);
    bool deleteSelection();
    void insertText(zopCore::cString const& text);
    bool undo();
    bool redo();
    size_t getUndoHistorySize() const { return mUndoHistory.size(); }

    // The completion list.
    bool isPopupListEnabled() const { return mPopupListEnabled; }
    void setPopupListEnabled(bool enabled) { mPopupListEnabled = enabled; }
    int32_t getCompletionFlags() const { return mCompletionFlags; }
    void setCompletionFlags(int32_t flags) { mCompletionFlags = flags; }
    // Insets (zopMath::Inset<int>), minimum row height and lines per row (int).
    boost::any getPopupListOption(int32_t key) const;
    void setPopupListOption(int32_t key, boost::any const& value) { mPopupOptions[key] = value; }
    void removePopupListOption(int32_t key) { mPopupOptions.erase(key); }
    std::shared_ptr<cOverlayControlTheme> const& getPopupListTheme() const { return mPopupTheme; }
    void setPopupListTheme(std::shared_ptr<cOverlayControlTheme> theme);
    void showPopupList();
    void hidePopupList();
    void refreshPopupList();
    bool hasPopupList() const { return mPopupPane != nullptr; }
    bool isPopupListShown() const;
    int32_t getSelectedPopupRow() const;
    void choosePopupRow(int32_t row);
    void movePopupSelection(int32_t delta, bool byPage);
    void layoutPopupList();
    std::shared_ptr<cOverlayControlTableListPane> const& getPopupPane() const { return mPopupPane; }
    std::shared_ptr<cPopupListContainer> const& getPopupContainer() const { return mPopupContainer; }
    bool isPopupSuppressed() const { return mPopupSuppressed; }

    // Geometry in the field's own coordinates.
    RectF getTextRect() const;
    float getTextAreaWidth() const;
    bool isClearButtonVisible() const;
    RectF getClearButtonRect(bool enlarged) const;
    // The caret's x from the text rectangle's left edge, scrolling included.
    float getCaretOffset() const;
    void layoutText(cOverlayControlRenderer& renderer);
    void scrollToCaret(bool allowReset);
    void setCaretFromPoint(zopMath::Point2<float> const& point, bool extendSelection);
    float getScrollOffset() const { return mScrollOffset; }
    std::vector<float> const& getBoundaries() const { return mBoundaries; }
    zopGraphics::cTextRegion& getTextRegion() const { return *mTextRegion; }

private:
    void updateClipboardState();
    void updateClipboardState(bool focused);
    void recordHistory();
    // Applies the entry the step moves the history to.
    void replayHistory(int32_t delta);
    void deleteBackward();
    void deleteForward();
    void moveByWord(bool right, bool extendSelection);
    void makeAnchorIfNone();
    int32_t typedKey(cKeyEvent const& event);
    void pressedKey(cKeyEvent const& event);
    void returnPressed();
    void escapePressed();
    void contact(TouchEventArg const& arg);
    void makePopupList();
    int32_t popupRowCount() const;
    void textChangedForPopup();
    float cornerRadius() const;
    int32_t textInset() const;
    // The string shown: the prefix, then the text or one dot per unit.
    zopCore::cString displayedText() const;
    // The boundary at an index of the displayed string; past the list's end,
    // its last entry (the full width), 0 for an empty list.
    float boundaryAt(int32_t index) const;
    bool inClearButton(zopMath::Point2<int> const& location, bool edgesIncluded) const;
    std::shared_ptr<zopImaging::cImage> searchIcon() const;
    void drawBackground(cOverlayControlRenderer& renderer);
    RectF lineBox(RectF const& area) const;
    void drawPlaceholder(cOverlayControlRenderer& renderer, RectF const& textRect);
    void drawText(cOverlayControlRenderer& renderer, RectF const& area);
    void drawSelectedText(cOverlayControlRenderer& renderer, RectF const& area);
    void drawRegionClipped(cOverlayControlRenderer& renderer, RectF const& clip);
    void drawSearchIcon(cOverlayControlRenderer& renderer);
    void drawClearButton(cOverlayControlRenderer& renderer);
    void drawCaret(cOverlayControlRenderer& renderer, RectF const& textRect);

    bool mAlternateFrame;
    zopCore::cString mText;
    zopCore::cString mPlaceholder;
    zopCore::cString mPrefix;
    bool mSecureEntry = false;
    int32_t mBehaviorFlags = 0;
    CompletionProvider mCompletionProvider;
    int32_t mClearButtonMode = 0;
    std::shared_ptr<cImageButtonImageSet> mClearButtonImages;
    std::function<void()> mReturnHandler;
    std::function<void()> mEscapeHandler;
    std::function<void(bool)> mTabHandler;
    std::shared_ptr<cImageButtonImageSet> mSearchIconImages;
    overlayText::cUndoHistory<std::string> mUndoHistory{std::string()};
    bool mReplayingHistory = false;
    std::shared_ptr<zopGraphics::cTextRegion> mTextRegion;
    std::vector<float> mBoundaries;
    float mLineHeight = 0;
    bool mNeedsTextLayout = true;
    bool mTextEdited = false;
    float mScrollOffset = 0;
    int32_t mCaretPosition = 0;
    std::shared_ptr<zopUtilities::cTimer> mCaretTimer;
    bool mCaretVisible = true;
    bool mCaretMoved = false;
    overlayText::sTextSelection mSelection;
    bool mClearButtonHovered = false;
    std::shared_ptr<cOverlayControlTableListPane> mPopupPane;
    std::shared_ptr<cPopupListContainer> mPopupContainer;
    std::shared_ptr<cPopupListDataSource> mPopupDataSource;
    bool mPopupListEnabled = true;
    int32_t mCompletionFlags = kCompletionReplacesText | kCompletionHidesList;
    std::map<int32_t, boost::any> mPopupOptions;
    std::shared_ptr<cOverlayControlTheme> mPopupTheme;
    bool mPopupSuppressed = false;
};

// The completions of the field's current text, in the order its completion
// function gave them.
class cOverlayControlTextField::cPopupListDataSource : public cTableListDataSource
{
public:
    explicit cPopupListDataSource(cOverlayControlTextField& owner);

    zopCore::cString getText(IndexPath const& row, size_t column) override;
    size_t getNumberOfRows() override { return mItems.size(); }
    // Asks the owner's completion function again (none: an empty list) and
    // reloads the list.
    void refreshCompletions(zopCore::cString const& text);

private:
    cOverlayControlTextField* mOwner;
    std::vector<zopCore::cString> mItems;
    bool mRefreshing = false;
};

// The panel around the completion list; it never takes the focus, so that a
// tap into the field keeps it open.
class cOverlayControlTextField::cPopupListContainer : public cOverlayControlColoredBackgroundContainer
{
public:
    cPopupListContainer() = default;

    bool isFocusable() const override { return false; }
};

} // namespace zopUI
