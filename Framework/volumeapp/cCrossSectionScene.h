#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color3.h"
#include "math/QuaternionT.h"
#include "math/RigidBodyTransformT.h"
#include "math/TransformT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "volumeapp/cPinScene.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zopGraphics
{
class cCamera;
class cMaterial;
class cRectangle;
class cSeparator;
class cSliceVisualization;
class cTextRegion;
class cTransform;
class cTranslation;
} // namespace zopGraphics

namespace zopImaging
{
class c3DImage;
class cCoordinatedSliceImageGenerator;
class cImage;
} // namespace zopImaging

namespace zopVolumeApp
{

class cCrossSectionPlaneHitValidator;

// Feedback for the view's cursor while the pointer moves or presses.
enum CrossSectionActionState : int32_t
{
    kActionFree = 0,
    kActionEdgeRotationBegins = 1,
    kActionOverEdge = 2,
    kActionFreeBegins = 3,
    kActionOverAxis = 4,
    kActionAxisBegins = 5
};

// What a press on the view drags.
enum CrossSectionDragMode : int32_t
{
    kDragHandle = 0,
    kDragLine = 1,
    kDragEdge = 2,
    kDragFree = 3,
    kDragNone = 4
};

// The scene behind one two-dimensional cross-section view: the colour slice of
// the dataset through the current cross section seen straight along one
// section axis, the label slice under it for picking, the pins of the shown
// sets, two axis lines marking the other two section planes, a frame in the
// axis colour and text regions that the view draws over it.
//
// The section frame is the dataset's cross-section transform followed by the
// dataset's orientation of this axis; the slice lies in its x-y plane. View
// positions are in points from the view's top left corner.
//
// Main thread only, except that the slice generators announce their images
// (as a redraw request) from their own threads.
class cCrossSectionScene : public cPinScene
{
public:
    using Vec2 = zopMath::Vector2<float>;
    using Vec3 = zopMath::Vector3<float>;
    using Quaternion = zopMath::QuaternionT<float>;
    using RigidTransform = zopMath::RigidBodyTransformT<float>;
    using Color = zopMath::Color3<float>;
    // (angle, offset, previous angle, previous offset)
    using ViewChangedEvent = zopCore::EventBase<float, Vec2, float, Vec2>;
    using ActionStateEvent = zopCore::EventBase<CrossSectionActionState>;

    // Background colours ordered by red, then green, then blue.
    struct sColorOrder
    {
        bool operator()(Color const& a, Color const& b) const
        {
            if (a.red != b.red)
                return a.red < b.red;
            if (a.green != b.green)
                return a.green < b.green;
            return a.blue < b.blue;
        }
    };
    // Background colour -> (intensity, transparency) of the axis lines.
    using AxisColorTable = std::map<Color, std::pair<float, float>, sColorOrder>;

    static constexpr float kViewOffsetTolerance = 0.01f;
    static constexpr float kMinimumViewWidth = 20.0f;
    static constexpr float kMaximumViewWidth = 1000.0f;
    static constexpr float kRotationThreshold = 0.0005f;

    cCrossSectionScene(uint32_t axis, uint64_t colorVolumeIndex, zopCore::cString const& name);
    ~cCrossSectionScene() override;

    ViewChangedEvent mViewChangedEvent;
    ActionStateEvent mActionStateEvent;

    // Pin scene.
    std::shared_ptr<cVolumeAppDataset> getDataset() const override { return mDataset; }
    int getAxis() const override { return static_cast<int>(mAxis); }
    std::shared_ptr<zopGraphics::cCamera> getCamera() const override { return mCamera; }
    void updatePinsForPlanes() override;
    void addPinSetToScene(std::shared_ptr<cPinSet> const& pinSet) override;
    void removePinSetFromScene(std::shared_ptr<cPinSet> const& pinSet) override;

    // Binding to a dataset rebuilds the slice generators; the generators stay
    // disabled until setGeneratorsEnabled, or when they were enabled before the
    // dataset was taken away and the viewport already has a width.
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);
    uint64_t getColorVolumeIndex() const { return mColorVolumeIndex; }
    // With a dataset, an index past its colour volumes is refused.
    virtual void setColorVolumeIndex(uint64_t index);
    // Takes finished slice images, then places the camera.
    virtual void prepareForRender();
    virtual void resetView();

    // Ignored off the main thread, for an empty size and without a dataset.
    void setViewportSize(uint32_t width, uint32_t height, float pixelRatio);
    std::pair<uint32_t, uint32_t> getViewportSize() const { return {mViewportWidth, mViewportHeight}; }
    float getPixelRatio() const { return mPixelRatio; }

    std::shared_ptr<zopGraphics::cSeparator> const& getRootNode() const { return mRootNode; }
    std::shared_ptr<zopGraphics::cSeparator> const& getFrameNode() const { return mFrameNode; }
    std::shared_ptr<zopGraphics::cSeparator> const& getPinsNode() const { return mPinsNode; }
    std::shared_ptr<zopGraphics::cSliceVisualization> const& getSliceVisualization() const
    {
        return mSliceVisualization;
    }
    std::shared_ptr<cCrossSectionPlaneHitValidator> const& getHitValidator() const { return mHitValidator; }
    zopImaging::cCoordinatedSliceImageGenerator* getColorGenerator() const { return mColorGenerator.get(); }
    zopImaging::cCoordinatedSliceImageGenerator* getMaskGenerator() const { return mMaskGenerator.get(); }
    bool hasGreyImage() const { return mGreyImage != nullptr; }
    void setCamera(std::shared_ptr<zopGraphics::cCamera> camera);

    void setGeneratorsEnabled(bool enabled);
    bool areGeneratorsEnabled() const;
    bool isReenablingGenerators() const { return mReenableGenerators; }
    void restartGenerators();
    bool isWaitingForBothImages() const { return mWaitForBothImages; }
    void setWaitForBothImages(bool wait) { mWaitForBothImages = wait; }

    // Nothing changes for the same angle and an offset within 0.01 per component.
    void setViewRotationAndOffset(Vec2 const& offset, float angle);
    float getViewRotation() const { return mViewAngle; }
    Vec2 getViewOffset() const { return mViewOffset; }
    float getWorldUnitsPerPoint() const { return mWorldUnitsPerPoint; }
    float getWorldUnitsPerPixel() const { return mWorldUnitsPerPixel; }

    Quaternion getSectionRotation() const;
    zopMath::TransformT<float> getSectionTransform() const;
    Quaternion getAxisOrientation() const;
    Vec3 getAxisNormal() const;
    static zopCore::cString getAxisName(uint32_t axis);

    Vec2 viewToSection(Vec2 const& point) const;
    Vec3 viewToWorld(Vec2 const& point) const;
    // The label under the point; 0 where there is none.
    uint16_t getObjectIdAt(Vec2 const& point) const;
    // The slice of the volume along this axis at the transform's translation;
    // -1 when the transform turns the section obliquely.
    int32_t getSliceNumber(zopImaging::c3DImage const& volume, RigidTransform const& transform,
                           Vec3 const& spacing) const;
    // A square that covers the view's diagonal in device pixels.
    std::pair<uint32_t, uint32_t> getSliceImageSize() const;

    // Empty regions are ignored.
    void addTextRegion(std::shared_ptr<zopGraphics::cTextRegion> region);
    void removeTextRegion(std::shared_ptr<zopGraphics::cTextRegion> const& region);
    void removeAllTextRegions();
    std::vector<std::shared_ptr<zopGraphics::cTextRegion>> const& getTextRegions() const
    {
        return mTextRegions;
    }

    // Axis lines, frame and their colours.
    void setAxisState(uint32_t line, int32_t state);
    AxisColorTable const& getAxisColorTable() const { return mAxisColorTable; }
    void setAxisColorTable(AxisColorTable const& table) { mAxisColorTable = table; }
    void applyBackgroundColor(Color const& color);
    void setAxisColorFactors(float intensity, float transparency);
    std::pair<float, float> getAxisColorFactors() const { return {mAxisIntensity, mAxisTransparency}; }
    // Widths in points; 0 leaves a setting as it is. Takes effect at the next layout.
    void setAxisStyle(uint32_t lineWidth, uint32_t thickLineWidth, uint32_t handleLength, uint32_t frameWidth,
                      uint32_t hitRadius);
    bool isAxesVisible() const;
    void setAxesVisible(bool visible);
    virtual void setFrameHighlighted(bool highlighted);
    void setFrameVisible(bool visible);
    std::shared_ptr<zopGraphics::cMaterial> getAxisMaterial(uint32_t line) const
    {
        return mAxisMaterials.at(line);
    }
    std::shared_ptr<zopGraphics::cMaterial> const& getFrameMaterial() const { return mFrameMaterial; }

    bool isHandlesEnabled() const { return mHandlesEnabled; }
    void setHandlesEnabled(bool enabled) { mHandlesEnabled = enabled; }
    bool isLinesEnabled() const { return mLinesEnabled; }
    void setLinesEnabled(bool enabled) { mLinesEnabled = enabled; }
    bool isEdgeRotationEnabled() const { return mEdgeRotationEnabled; }
    void setEdgeRotationEnabled(bool enabled) { mEdgeRotationEnabled = enabled; }
    bool isFreeActionEnabled() const { return mFreeActionEnabled; }
    void setFreeActionEnabled(bool enabled) { mFreeActionEnabled = enabled; }

    void layout();
    void layoutAxes();
    // The line (0 or 1) and part (0 handle, 1 line body) under the point; false
    // (outputs untouched) when there is none.
    bool hitTestAxes(Vec2 const& point, uint32_t& line, int32_t& part) const;
    virtual bool isOverAxis(Vec2 const& point) const;
    // The drag mode at the point; with begin, a press that starts it.
    int32_t updateActionState(Vec2 const& point, bool begin);
    virtual void resetActionState();
    // What lies under the pointer at the last updateActionState: the line
    // (0, 1; 2 for none) and its part (kDragHandle, kDragLine; kDragNone).
    uint32_t getPointerLine() const { return mPointerLine; }
    int32_t getPointerPart() const { return mPointerPart; }
    // Whether the line runs closer to the view's vertical than to its horizontal.
    bool isLineUpright(uint32_t line) const;
    int32_t getDragMode() const { return mDragMode; }
    void setDragMode(int32_t mode) { mDragMode = mode; }
    uint32_t getDragAxis() const { return mDragAxis; }
    void fireActionState(CrossSectionActionState state) { mActionStateEvent.fire(state); }

    // A gesture step: translation in points, rotation in radians, zoom factor.
    void manipulate(Vec2 const& translation, float rotation, float scale, bool keepSection);
    virtual void moveSectionInPlane(Vec2 const& offset);
    virtual void rotateSection(float angle);
    void moveSlice(float delta, bool inWorldUnits);
    void adjustWindow(int32_t levelDelta, int32_t widthDelta);

protected:
    virtual void createSliceImageGenerators();
    virtual void updateColorVolume();
    virtual void updateSliceImages();
    virtual void updateGeneratorOutputs();
    virtual void updateSliceTransform();
    virtual void updateSampleSpacing();
    virtual void onCrossSectionTransformChanged(RigidTransform const& current,
                                                RigidTransform const& previous);
    virtual void onViewWidthChanged(float width, float previous);
    virtual void onWindowChanged(int16_t value, int16_t previous);
    virtual void updateCamera();

private:
    // The view draws again on it; regenerating while new slice images are made.
    void requestRedraw(bool regenerating);
    void disconnectDataset();
    void connectDataset();
    void convertGreyImage();
    void buildAxes();
    void buildFrame();
    void layoutFrame();
    std::shared_ptr<zopImaging::c3DImage> currentColorVolume() const;

    struct sAxisLine
    {
        std::shared_ptr<zopGraphics::cRectangle> mHandle;
        std::array<std::shared_ptr<zopGraphics::cTranslation>, 2> mHandleTranslations;
        std::array<std::shared_ptr<zopGraphics::cTranslation>, 2> mSegmentTranslations;
        std::array<std::shared_ptr<zopGraphics::cRectangle>, 2> mSegments;
    };

    std::shared_ptr<zopGraphics::cCamera> mCamera;
    uint32_t mViewportWidth = 0;
    uint32_t mViewportHeight = 0;
    float mPixelRatio = 1.0f;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    uint32_t mAxis;
    std::shared_ptr<zopGraphics::cSeparator> mFrameNode;
    std::shared_ptr<zopGraphics::cSeparator> mFrameGroup;
    std::shared_ptr<zopGraphics::cMaterial> mFrameMaterial;
    std::shared_ptr<zopGraphics::cSeparator> mPinsNode;
    bool mWaitForBothImages = false;
    uint64_t mColorVolumeIndex;
    std::unique_ptr<zopImaging::cCoordinatedSliceImageGenerator> mColorGenerator;
    std::unique_ptr<zopImaging::cCoordinatedSliceImageGenerator> mMaskGenerator;
    bool mReenableGenerators = false;
    std::shared_ptr<zopGraphics::cSliceVisualization> mSliceVisualization;
    std::shared_ptr<cCrossSectionPlaneHitValidator> mHitValidator;
    std::shared_ptr<zopGraphics::cSeparator> mRootNode;
    std::shared_ptr<zopGraphics::cSeparator> mAxesNode;
    std::shared_ptr<zopGraphics::cTransform> mAxesTransform;
    std::array<std::shared_ptr<zopGraphics::cMaterial>, 2> mAxisMaterials;
    std::array<sAxisLine, 2> mAxisLines;
    AxisColorTable mAxisColorTable;
    float mAxisIntensity = 0.7f;
    float mAxisTransparency = 0.7f;
    uint32_t mFrameWidth = 4;
    uint32_t mLineWidth = 2;
    uint32_t mThickLineWidth = 10;
    uint32_t mHandleLength = 30;
    uint32_t mHitRadius = 1;
    std::array<std::shared_ptr<zopGraphics::cTranslation>, 4> mFrameTranslations;
    std::array<std::shared_ptr<zopGraphics::cRectangle>, 4> mFrameBars;
    std::unique_ptr<zopImaging::cImage> mGreyImage;
    float mWorldUnitsPerPoint = 1.0f;
    float mWorldUnitsPerPixel = 1.0f;
    float mAccumulatedRotation = 0.0f;
    float mViewAngle = 0.0f;
    Vec2 mViewOffset{0, 0};
    Vec2 mDragStart{0, 0};
    bool mHandlesEnabled = true;
    bool mLinesEnabled = true;
    bool mEdgeRotationEnabled = true;
    bool mFreeActionEnabled = true;
    float mEdgeZone = 0.45f;
    uint32_t mDragAxis = 2;
    int32_t mDragMode = kDragNone;
    uint32_t mPointerLine = 2;
    int32_t mPointerPart = kDragNone;
    std::vector<std::shared_ptr<zopGraphics::cTextRegion>> mTextRegions;
};

} // namespace zopVolumeApp
