#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <boost/any.hpp>

#include <memory>

namespace zopUI
{

class cOverlayControlTablePane;

// A custom row of an overlay table: a container that the table pane makes
// through its factory, one per row payload, and then places, draws and feeds
// with input itself. It has no parent container; it reaches its pane (held
// weakly) for the root container, the controller and requests. Subclasses
// build their controls and answer the height their row wants.
class cOverlayControlTableItem : public cOverlayControlContainer
{
public:
    cOverlayControlTableItem() = default;
    ~cOverlayControlTableItem() override = default;

    std::shared_ptr<cOverlayControlContainer> getRootContainer() override;
    // Requests nothing in the item takes go on to the pane, moved by the
    // item's place in it.
    bool handleRequest(std::shared_ptr<void> object, Point const& location) override;
    std::shared_ptr<cOverlayController> getOverlayController() override;
    // Lays out every descendant, whether it asked for it or not.
    void layout(cOverlayControlRenderer& renderer) override { layoutChildren(renderer, true); }

    virtual void setRowEnabled(bool enabled) { mRowEnabled = enabled; }
    virtual float getItemHeight() const = 0;
    // Whether the item also covers the check and drag-handle strips of a row
    // that shows neither.
    virtual bool fillsRow() const { return false; }
    virtual void payloadChanged() {}

    boost::any getPayload() const { return mPayload; }
    // Always tells the item and marks it for layout, also for an equal value.
    void setPayload(boost::any const& payload);
    std::shared_ptr<cOverlayControlTablePane> getTablePane() const { return mTablePane.lock(); }
    void setTablePane(std::shared_ptr<cOverlayControlTablePane> const& pane) { mTablePane = pane; }
    bool getRowEnabled() const { return mRowEnabled; }
    bool isMarked() const { return mMarked; }
    void mark() { mMarked = true; }

private:
    boost::any mPayload;
    bool mMarked = false;
    bool mRowEnabled = true;
    std::weak_ptr<cOverlayControlTablePane> mTablePane;
};

} // namespace zopUI
