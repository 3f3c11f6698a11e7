#pragma once

#include "math/Point2.h"
#include "math/Rectangle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopUI
{

class cOverlayControl;
class cOverlayControlLayoutManager;

// Anchor bits of a layout: horizontal 1 left, 2 centre, else right; vertical 8
// top, 16 centre, else bottom.
enum OverlayAnchor : int32_t
{
    kAnchorLeft = 1,
    kAnchorCenterX = 2,
    kAnchorRight = 4,
    kAnchorTop = 8,
    kAnchorCenterY = 16,
    kAnchorBottom = 32
};

// How one control follows the manager's area: anchored to an edge or the
// middle, with a margin, stretched or sized relative to the area. It applies
// itself again whenever the control's bounds change.
class cOverlayControlLayout
{
public:
    cOverlayControlLayout(cOverlayControlLayoutManager& manager, std::shared_ptr<cOverlayControl> control,
                          int32_t anchors, zopMath::Point2<int> const& margin, bool stretchWidth,
                          bool stretchHeight);
    cOverlayControlLayout(cOverlayControlLayoutManager& manager, std::shared_ptr<cOverlayControl> control);
    virtual ~cOverlayControlLayout();
    cOverlayControlLayout(cOverlayControlLayout const&) = delete;
    cOverlayControlLayout& operator=(cOverlayControlLayout const&) = delete;

    void apply();
    std::shared_ptr<cOverlayControl> const& getControl() const { return mControl; }
    void setControl(std::shared_ptr<cOverlayControl> control);
    int32_t getAnchors() const { return mAnchors; }
    void setAnchors(int32_t anchors) { mAnchors = anchors; }
    zopMath::Point2<int> const& getMargin() const { return mMargin; }
    void setMargin(zopMath::Point2<int> const& margin);
    bool getStretchWidth() const { return mStretchWidth; }
    void setStretchWidth(bool stretch) { mStretchWidth = stretch; }
    bool getStretchHeight() const { return mStretchHeight; }
    void setStretchHeight(bool stretch) { mStretchHeight = stretch; }
    float getRelativeWidth() const { return mRelativeWidth; }
    void setRelativeWidth(float fraction) { mRelativeWidth = fraction; }
    float getRelativeHeight() const { return mRelativeHeight; }
    void setRelativeHeight(float fraction) { mRelativeHeight = fraction; }

private:
    void connect();
    void disconnect();

    std::shared_ptr<cOverlayControl> mControl;
    cOverlayControlLayoutManager* mManager;
    int32_t mAnchors;
    zopMath::Point2<int> mMargin;
    zopMath::Point2<int> mOrigin;
    bool mStretchWidth;
    bool mStretchHeight;
    float mRelativeWidth = 0;
    float mRelativeHeight = 0;
};

// Keeps top-level controls anchored in an area, normally the controller's view.
class cOverlayControlLayoutManager
{
public:
    cOverlayControlLayoutManager() = default;
    explicit cOverlayControlLayoutManager(zopMath::Rectangle<int> const& area) : mArea(area) {}
    virtual ~cOverlayControlLayoutManager() = default;

    zopMath::Rectangle<int> const& getArea() const { return mArea; }
    void setArea(zopMath::Rectangle<int> const& area);
    void applyLayouts();
    void addLayout(std::shared_ptr<cOverlayControl> const& control, int32_t anchors,
                   zopMath::Point2<int> const& margin, bool stretchWidth, bool stretchHeight);
    // A right-and-bottom layout, not yet applied, for the caller to adjust.
    std::shared_ptr<cOverlayControlLayout> addLayout(std::shared_ptr<cOverlayControl> const& control);
    void removeLayouts(std::shared_ptr<cOverlayControl> const& control);

private:
    zopMath::Rectangle<int> mArea;
    std::vector<std::shared_ptr<cOverlayControlLayout>> mLayouts;
};

} // namespace zopUI
