/*
 * Builds the completion list under the field, keeps its rows and size in step with the text, and
 * applies the row the user picks. showPopupList creates the pane, its data source and the
 * surrounding panel when first needed; from then on a text change reloads the items, measures the
 * list again and reopens it. mPopupSuppressed holds that reopening back while a choice is being
 * applied and for a while after the list is hidden. A pointer selection ends in choosePopupRow,
 * whereas movePopupSelection opens the list or moves the highlight without changing the text.
 */
#include "math/Inset.h"
#include "ui/overlay/cOverlayControlTableListPane.h"
#include "ui/overlay/cOverlayControlTextField.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "utilities/cFutureAction.h"

#include <algorithm>
#include <cmath>

// The completion list of the overlay text field.

namespace zopUI
{
namespace
{

constexpr int32_t kDefaultMinimumRowHeight = 24;
constexpr int32_t kPopupBehavior = kPopupDismissOnOutsideTap | kPopupPassThrough;
constexpr int kMaximumPopupHeight = 300;

// The stored value must have exactly the type T, because boost::any_cast throws on a mismatch. A
// row height stored as a long is accepted by setPopupListOption and fails only here, when the list
// is built.
template <typename T>
T optionOr(std::map<int32_t, boost::any> const& options, int32_t key, T fallback)
{
    auto const found = options.find(key);
    return found == options.end() ? fallback : boost::any_cast<T>(found->second);
}

} // namespace

cOverlayControlTextField::cPopupListDataSource::cPopupListDataSource(cOverlayControlTextField& owner)
    : mOwner(&owner)
{
    // Fetching now means the rows are already present when makePopupList hands the source to the
    // pane.
    refreshCompletions(owner.getText());
}

zopCore::cString cOverlayControlTextField::cPopupListDataSource::getText(IndexPath const& row, size_t)
{
    // An empty path is mapped to one past the last item, so it gets the same empty string as a row
    // out of range.
    size_t const index = row.isEmpty() ? mItems.size() : row.getIndex(0);
    return index < mItems.size() ? mItems[index] : zopCore::cString();
}

void cOverlayControlTextField::cPopupListDataSource::refreshCompletions(zopCore::cString const& text)
{
    // The completion function and the listeners of dataReplaced run inside this call; if one of
    // them leads back here, the nested call is dropped instead of replacing mItems halfway.
    if (mRefreshing)
        return;
    mRefreshing = true;
    mItems =
        mOwner->mCompletionProvider ? mOwner->mCompletionProvider(text) : std::vector<zopCore::cString>();
    dataReplaced.fire();
    if (auto const& pane = mOwner->mPopupPane)
    {
        // A selected index belongs to the previous items and would mark an unrelated completion in
        // the new ones.
        pane->clearSelection();
        pane->scrollToRow(0);
    }
    mRefreshing = false;
}

boost::any cOverlayControlTextField::getPopupListOption(int32_t key) const
{
    auto const found = mPopupOptions.find(key);
    return found == mPopupOptions.end() ? boost::any() : found->second;
}

void cOverlayControlTextField::setPopupListTheme(std::shared_ptr<cOverlayControlTheme> theme)
{
    mPopupTheme = std::move(theme);
    if (mPopupContainer)
        mPopupContainer->setTheme(mPopupTheme);
}

bool cOverlayControlTextField::isPopupListShown() const
{
    auto const parent = getParentContainer();
    // Without the test of mPopupPane, a list not yet made would count as shown whenever the parent
    // has no popup, since two null pointers compare equal.
    return parent && mPopupPane && parent->getCurrentPopup() == mPopupContainer;
}

int32_t cOverlayControlTextField::popupRowCount() const
{
    return mPopupDataSource ? static_cast<int32_t>(mPopupDataSource->getNumberOfRows()) : 0;
}

int32_t cOverlayControlTextField::getSelectedPopupRow() const
{
    if (!mPopupPane || mPopupPane->getSelectedIndexPaths().empty())
        return -1;
    IndexPath const& path = *mPopupPane->getSelectedIndexPaths().begin();
    return path.isEmpty() ? -1 : static_cast<int32_t>(path.getIndex(0));
}

void cOverlayControlTextField::makePopupList()
{
    mPopupPane = std::make_shared<cOverlayControlTableListPane>();
    mPopupPane->setScrollBarEnabled(true);
    mPopupPane->setSelectionMode(1);
    mPopupPane->setBorder(false);
    mPopupPane->setMinimumRowHeight(
        optionOr(mPopupOptions, kPopupMinimumRowHeight, kDefaultMinimumRowHeight));
    mPopupPane->setLinesPerRow(optionOr(mPopupOptions, kPopupLinesPerRow, 1));
    mPopupPane->setColor(5, Color::kClear);
    mPopupPane->mSelectionChanged.connect(this,
                                          [this](int32_t reason)
                                          {
                                              // Selection changes for other reasons, such as
                                              // moving the highlight, must not choose a row. The
                                              // row test covers a pointer change that leaves
                                              // nothing selected.
                                              if (reason == cOverlayControlTablePane::kReasonPointer &&
                                                  getSelectedPopupRow() >= 0)
                                                  choosePopupRow(getSelectedPopupRow());
                                          });
    mPopupDataSource = std::make_shared<cPopupListDataSource>(*this);
    mPopupPane->setListDataSource(mPopupDataSource);
    auto theme = std::make_shared<cOverlayControlCustomTheme>();
    theme->setColor(5, getColor(54));
    theme->setColor(10, getColor(11));
    theme->setInt(13, getInt(17));
    mPopupContainer = std::make_shared<cPopupListContainer>();
    if (mPopupTheme)
    {
        mPopupTheme->addMissing(*theme);
        mPopupContainer->setTheme(mPopupTheme);
    }
    else
        mPopupContainer->setTheme(theme);
    mPopupContainer->mBoundsChanged.connect(
        this,
        [this](Rect const& bounds, Rect const&)
        {
            // The pane is inset by the same amount on all four sides: with 3, a panel of 200 by
            // 100 holds a pane of 194 by 94 at (3, 3).
            int const a = mPopupContainer->getInt(0);
            mPopupPane->setBounds({a, a, bounds.width - 2 * a, bounds.height - 2 * a});
        });
    mPopupContainer->addOverlayControl(mPopupPane);
}

void cOverlayControlTextField::showPopupList()
{
    auto const parent = getParentContainer();
    if (!mCompletionProvider || !mPopupListEnabled || isPopupListShown() || !parent)
        return;
    if (!mPopupPane)
        makePopupList();
    // The pane outlives a hiding, so the previous connection is dropped first; otherwise each
    // showing would add another call of layoutPopupList.
    mPopupPane->mLaidOut.disconnect(this);
    mPopupPane->mLaidOut.connect(this, [this] { layoutPopupList(); });
    mPopupPane->clearSelection();
    mPopupPane->scrollToRow(0);
    parent->showPopup(std::static_pointer_cast<cOverlayControl>(mPopupContainer), kPopupBehavior);
    layoutPopupList();
}

void cOverlayControlTextField::hidePopupList()
{
    if (!isPopupListShown())
        return;
    // Raised before the popup is taken down, so that a text change during the hiding cannot open
    // it again.
    mPopupSuppressed = true;
    getParentContainer()->hidePopup(mPopupContainer);
    // The field may be destroyed before the delay ends; a weak pointer neither prolongs its life
    // nor leaves the action with a dangling one.
    std::weak_ptr<cOverlayControl> const weak = weak_from_this();
    zopUtilities::cFutureAction::schedule(
        kPopupSuppressMilliseconds,
        [weak]
        {
            if (auto field = weak.lock())
                static_cast<cOverlayControlTextField&>(*field).mPopupSuppressed = false;
        });
}

void cOverlayControlTextField::refreshPopupList()
{
    textChangedForPopup();
}

void cOverlayControlTextField::textChangedForPopup()
{
    // Until showPopupList has made the pane there is nothing to reload, so a text change alone
    // does not create the list.
    if (!mPopupPane)
        return;
    mPopupDataSource->refreshCompletions(mText);
    layoutPopupList();
    // Suppression holds back only the opening; items and size have been brought up to date above.
    if (!mPopupSuppressed)
        showPopupList();
}

void cOverlayControlTextField::layoutPopupList()
{
    auto const root = getRootContainer();
    if (!root || !mPopupContainer)
        return;
    Rect const b = getBoundsIn(root);
    Rect const f = getBounds();
    auto const c = static_cast<int>(std::ceil(mPopupPane->getContentHeight(false) + 1.1f));
    // The height is the content's, capped first at 300 and then at the room below the field in the
    // root, less 2. The minimum of four rows comes last and wins over both caps. With content
    // rounded to 400, a root 600 high and the field's bottom at 450, the steps give 300, then 148,
    // which stands for rows of 24 because four need 96.
    int h = c <= 0 ? c : std::min(c, kMaximumPopupHeight);
    h = std::min(h, root->getBounds().height - (b.y + b.height) - 2);
    h = std::max(h, 4 * mPopupPane->getMinimumRowHeight());
    auto const insets = optionOr(mPopupOptions, kPopupInsets, zopMath::Inset<int>{});
    mPopupContainer->setBounds({f.x + insets.left, f.y + f.height + insets.top + 2,
                                b.width - (insets.left + insets.right), h - (insets.top + insets.bottom)});
}

void cOverlayControlTextField::choosePopupRow(int32_t row)
{
    if (!mPopupDataSource || row < 0 || row >= popupRowCount())
        return;
    // Taken as a copy before the text is set, since setting it can reload the items and the row
    // would then name another completion.
    zopCore::cString const text = mPopupDataSource->getText(IndexPath(static_cast<size_t>(row)), 0);
    mPopupSuppressed = true;
    bool const hidden = (mCompletionFlags & kCompletionHidesList) && isPopupListShown();
    if (hidden)
        hidePopupList();
    if (mCompletionFlags & kCompletionReplacesText)
    {
        setText(text);
        selectAll();
    }
    mCompletionChosen.fire(row, text);
    // A hidden list stays closed for the hiding's half second.
    mPopupSuppressed = hidden;
}

void cOverlayControlTextField::movePopupSelection(int32_t delta, bool byPage)
{
    if (!mPopupPane)
        return;
    if (!isPopupListShown())
    {
        // The first call only opens the list; a further one is needed to select a row.
        showPopupList();
        return;
    }
    // With nothing selected, moving down starts at the first row and moving up at the last: of 5
    // rows, a negative delta selects row 4.
    if (!mPopupPane->getSelectedIndexPaths().empty())
        mPopupPane->moveSelection(delta, byPage);
    else if (int32_t const count = popupRowCount(); count > 0)
        mPopupPane->selectIndexPath(IndexPath(static_cast<size_t>(delta > 0 ? 0 : count - 1)));
}

} // namespace zopUI
