/*
 * Offers one menu whose two items switch the visibility and highlight of the hovered structure. A
 * property listener keeps the number object that carries the hovered id. The target's signal that
 * the menu is about to show refreshes the titles and the enabled flag, which the items fetch
 * through their update events. Choosing an item reads the id, dataset and state afresh, so nothing
 * worked out at opening is relied on.
 */
#include "app/views/cCrossSectionAreaContextMenuController.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "app/views/ViewActions.h"
#include "core/cNativeLocalization.h"
#include "ui/cGraphicsView.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

namespace Quoravex
{
namespace
{
using Store = QRXPropertyStore;

// The dataset manager's current dataset, as it publishes it.
std::shared_ptr<cQuoravexDataset> currentDataset()
{
    return cStateServices::get().currentDataset();
}

} // namespace

cCrossSectionAreaContextMenuController::cCrossSectionAreaContextMenuController()
    : mMenu(std::make_shared<zopUI::cMenu>("Cross Section Area Context Menu")),
      mVisibilityItem(std::make_shared<zopUI::cMenuItem>(zopCore::cNativeLocalization::getString(kShowTitle),
                                                         zopUI::kMenuItemNormal)),
      mHighlightItem(std::make_shared<zopUI::cMenuItem>(
          zopCore::cNativeLocalization::getString(kHighlightTitle), zopUI::kMenuItemNormal))
{
    mMenu->addMenuComponent(mVisibilityItem);
    mMenu->addMenuComponent(mHighlightItem);
    mItemConnections.emplace_back(mVisibilityItem->selected,
                                  [this](zopUI::cMenuItem const&) { toggleHovered(kObjectVisible); });
    mItemConnections.emplace_back(mHighlightItem->selected,
                                  [this](zopUI::cMenuItem const&) { toggleHovered(kObjectHighlighted); });
    // The text argument is left alone, as onMenuOpening sets the titles.
    for (auto const& item : {mVisibilityItem, mHighlightItem})
        mItemConnections.emplace_back(item->update,
                                      [this](bool& enabled, zopCore::cString&) { enabled = mEnabled; });
    // The number object is kept, not its value, so later changes of the id inside it are seen
    // without another property change. Passing this as the owner lets the destructor remove the
    // listener.
    Store::addPropertyListener(QRXProperty::kHoverStructure, this,
                               [this](QRXProperty, boost::any const&)
                               {
                                   mHoveredNumber = Store::getProperty<std::shared_ptr<zopCore::Number<int>>>(
                                       QRXProperty::kHoverStructure);
                               });
}

cCrossSectionAreaContextMenuController::~cCrossSectionAreaContextMenuController()
{
    // The listener captures this, so it must be gone before the members are destroyed.
    Store::removeListeners(this);
    detach();
}

void cCrossSectionAreaContextMenuController::setTarget(std::shared_ptr<zopUI::cGraphicsView> const& target)
{
    // Runs for a null target too, which makes setTarget(nullptr) the way to take the menu off a
    // view.
    detach();
    mTarget = target;
    if (!target)
        return;
    target->setContextMenu(mMenu);
    mTargetConnection = zopCore::cScopedConnection(target, target->contextMenuShowingWillChange,
                                                   [this](bool& showing)
                                                   {
                                                       // The signal also comes when the menu is about to
                                                       // close, and then nothing needs refreshing.
                                                       if (showing)
                                                           onMenuOpening();
                                                   });
}

void cCrossSectionAreaContextMenuController::detach()
{
    mTargetConnection.reset();
    auto const previous = mTarget.lock();
    mTarget.reset();
    if (!previous)
        return;
    // A menu that has been set on the view in the meantime by other code is left in place.
    if (previous->getContextMenu() == mMenu)
        previous->setContextMenu(nullptr);
}

int cCrossSectionAreaContextMenuController::hoveredId() const
{
    // Zero means no structure, whether the number object is absent or holds 0.
    return mHoveredNumber ? mHoveredNumber->getValue() : 0;
}

void cCrossSectionAreaContextMenuController::onMenuOpening()
{
    mEnabled = !mHoveredNumber || hoveredId() != 0;
    auto const dataset = currentDataset();
    auto const states = dataset ? dataset->getIdentifiableObjectStateModel() : nullptr;
    int const id = hoveredId();
    bool const hovered = id != 0 && states;
    // The test of hovered comes first because it also covers a null state model; without a
    // structure the titles are those of a shown one that is not highlighted.
    bool const shown = !hovered || states->isVisible(zopMorphidex::ObjectId(id));
    bool const highlighted = hovered && states->isHighlighted(zopMorphidex::ObjectId(id));
    // Being hidden outranks the highlight: a structure that is both hidden and highlighted gets
    // kHiddenHighlightTitle, not kUnhighlightTitle.
    int const highlightTitle = !shown        ? kHiddenHighlightTitle
                               : highlighted ? kUnhighlightTitle
                                             : kHighlightTitle;
    mVisibilityItem->setMenuText(zopCore::cNativeLocalization::getString(shown ? kShowTitle : kHideTitle));
    mHighlightItem->setMenuText(zopCore::cNativeLocalization::getString(highlightTitle));
}

void cCrossSectionAreaContextMenuController::toggleHovered(uint8_t flag) const
{
    // Without a current dataset there is nothing to change.
    auto const dataset = currentDataset();
    auto const states = dataset ? dataset->getIdentifiableObjectStateModel() : nullptr;
    auto const id = zopMorphidex::ObjectId(hoveredId());
    if (!states || id == 0)
        return;
    // Any flag other than kObjectVisible is taken as the highlight. The new value is the opposite
    // of the state at this moment.
    if (flag == kObjectVisible)
        states->setVisible(id, !states->isVisible(id));
    else
        states->setHighlighted(id, !states->isHighlighted(id));
}

} // namespace Quoravex
