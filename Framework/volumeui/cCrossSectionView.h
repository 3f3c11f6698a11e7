#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/cGraphicsView3D.h"
#include "volumeapp/cCrossSectionScene.h"

#include <cstdint>
#include <memory>

namespace zopUI
{
class cWindow;
}

namespace zopVolumeApp
{

class cVolumeAppDataset;

// The 3D view of one section axis: draws its cross-section scene, hands the
// pointer to it (hover, drag, wheel, pinch), keeps it told of the view's size,
// focus and visibility, shows the cursor of its interaction state and announces
// the start and the end of every manipulation.
class cCrossSectionView : public zopUI::cGraphicsView3D
{
public:
    using Scene = cCrossSectionScene;

    // Modifier bit of the key that turns a scroll into a step of the section.
    static constexpr int32_t kOptionModifier = 1;
    static constexpr char const* kRotateCursorName = "RotateCursor";

    // Without a scene, makes one of the axis that cuts the colour volume of the
    // index with the slice shader (empty: the default one).
    cCrossSectionView(uint32_t axis, uint64_t colorVolumeIndex, std::shared_ptr<Scene> scene,
                      zopCore::cString const& sliceShader);
    ~cCrossSectionView() override;

    zopCore::EventBase<> mManipulationBeganEvent;
    zopCore::EventBase<> mManipulationEndedEvent;

    std::shared_ptr<Scene> const& getCrossSectionScene() const { return mScene; }
    std::shared_ptr<cVolumeAppDataset> getDataset() const;
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);
    virtual void onFocusChanged(bool focused);
    virtual void onShowingChanged(bool showing);
    virtual void updateViewSize();
    virtual void updateCursor();
    CrossSectionActionState getActionState() const { return mActionState; }
    bool isManipulationSuppressed() const { return mManipulationSuppressed; }
    void setFrameEnabled(bool enabled);

    void renderScene() override;
    // Brings the newest slice images in first, as a frame does.
    std::unique_ptr<zopImaging::cImage> renderToImage(ImageSize size,
                                                      Color const* background = nullptr) override;
    // The frame in the axis colour and the scene's text regions.
    void renderOverlays() override;
    void onHitTest(zopUI::HitTestEventArg const& event) override;
    void onDragNotification(zopUI::DragNotificationEventArg& event) override;
    void onManipulation(zopUI::ManipulationEventArg const& event) override;

    // The zoom factor of one scroll step with that vertical delta.
    static float scrollZoomFactor(float deltaY);
    // The cursor id of an action state (the rotate cursor's id may be 0 when it
    // has not been registered: then the arrow). Over a line, and while one is
    // dragged, the cursor of what the drag does there: a handle turns the
    // section (the rotate cursor), the line's body moves it across (the arrows
    // across an upright line or along an upright one).
    static int cursorOf(CrossSectionActionState state, int32_t part = kDragNone, bool upright = true);
    // Whether the pointer is over a line or drags one.
    bool isOverLine() const;

protected:
    // A derived view sets it while it handles a touch itself.
    void setManipulationSuppressed(bool suppressed) { mManipulationSuppressed = suppressed; }

private:
    void onActionStateChanged(CrossSectionActionState state);
    void onDisplayable(bool displayable);
    void setViewSize(float scale);
    void scroll(zopUI::ManipulationEventArg const& event);

    std::shared_ptr<Scene> mScene;
    // The window whose scale the view follows, remembered so that the view
    // leaves that window's event even after the application has gone.
    std::weak_ptr<zopUI::cWindow> mScaleWindow;
    CrossSectionActionState mActionState = kActionFree;
    bool mManipulationSuppressed = false;
};

} // namespace zopVolumeApp
