#pragma once

#include "core/Number.h"
#include "core/cScopedConnection.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cGraphicsView;
class cMenu;
class cMenuItem;
} // namespace zopUI

namespace Quoravex
{

// A context menu for a cross-section view with two items acting on the
// structure under the pointer (QRXProperty 1) in the current dataset: hide or
// show it, and highlight it or remove its highlight. The items are disabled
// while no structure is hovered, and their titles follow the structure's state
// each time the menu opens.
class cCrossSectionAreaContextMenuController
{
public:
    static constexpr int kShowTitle = 298;
    static constexpr int kHideTitle = 277;
    static constexpr int kHighlightTitle = 279;
    static constexpr int kUnhighlightTitle = 280;
    static constexpr int kHiddenHighlightTitle = 281;

    cCrossSectionAreaContextMenuController();
    virtual ~cCrossSectionAreaContextMenuController();
    cCrossSectionAreaContextMenuController(cCrossSectionAreaContextMenuController const&) = delete;
    cCrossSectionAreaContextMenuController& operator=(cCrossSectionAreaContextMenuController const&) = delete;

    // Makes the menu the view's context menu; the previous view loses it.
    void setTarget(std::shared_ptr<zopUI::cGraphicsView> const& target);

    std::shared_ptr<zopUI::cMenu> const& getMenu() const { return mMenu; }
    std::shared_ptr<zopUI::cMenuItem> const& getVisibilityItem() const { return mVisibilityItem; }
    std::shared_ptr<zopUI::cMenuItem> const& getHighlightItem() const { return mHighlightItem; }

private:
    void detach();
    void onMenuOpening();
    int hoveredId() const;
    void toggleHovered(uint8_t flag) const;

    std::weak_ptr<zopUI::cGraphicsView> mTarget;
    std::shared_ptr<zopCore::Number<int>> mHoveredNumber;
    std::shared_ptr<zopUI::cMenu> mMenu;
    std::shared_ptr<zopUI::cMenuItem> mVisibilityItem;
    std::shared_ptr<zopUI::cMenuItem> mHighlightItem;
    bool mEnabled = true;
    // Last, so that they go first: on the two items, and on the target, held weakly.
    std::vector<zopCore::cScopedConnection> mItemConnections;
    zopCore::cScopedConnection mTargetConnection;
};

} // namespace Quoravex
