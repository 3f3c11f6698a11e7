#pragma once

#include "ui/cLayoutManager.h"

#include <map>

namespace zopUI
{

// Places each child where its caller says: at explicit bounds, or at a location
// whose negative coordinates count from the right or bottom edge (the child
// keeping its size). Children without a placement fill the content area.
class cCustomLayoutManager : public cLayoutManager
{
public:
    void addComponent(ComponentPtr const& component, Bounds const& bounds,
                      size_t index = static_cast<size_t>(-1));
    void addComponent(ComponentPtr const& component, Location const& location,
                      size_t index = static_cast<size_t>(-1));
    void setComponentBounds(ComponentPtr const& component, Bounds const& bounds);
    void setComponentLocation(ComponentPtr const& component, Location const& location);
    Bounds getComponentBounds(ComponentPtr const& component) const;
    Location getComponentLocation(ComponentPtr const& component) const;

    void clearPlacements() override { mPlacements.clear(); }
    void removePlacement(ComponentPtr const& component) override { mPlacements.erase(component); }
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;

private:
    enum Kind : int32_t
    {
        kBounds = 0,
        kLocation = 1
    };
    struct sPlacement
    {
        int kind = kBounds;
        Bounds bounds;
        Location location;
    };

    sPlacement const* findPlacement(ComponentPtr const& component) const;
    // The extent the children need, from their maximum or minimum sizes.
    Size neededSize(bool fromMaximum) const;

    std::map<ComponentPtr, sPlacement> mPlacements;
};

} // namespace zopUI
