#pragma once

#include "app/state/cValueUndoable.h"
#include "core/cScopedConnection.h"
#include "math/RigidBodyTransformT.h"
#include "utilities/cUndoableProducer.h"

#include <memory>
#include <vector>

namespace zopVolumeApp
{
class cCrossSectionView;
class cVolumeAppDataset;
} // namespace zopVolumeApp

namespace Quoravex
{

class cCrossSectionArea;
class cQuoravexDataset;

// Records the changes of the current dataset's cross-section transform and view
// width, and of the cross-section views' view scale. What one manipulation of
// a view changes becomes at most one history entry, compared at its end; other
// changes are recorded one by one. The dataset followed is the application's
// current one, through its dataset manager's changes.
class cCrossSectionAreaUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    using Transform = zopMath::RigidBodyTransformT<float>;
    using ViewPtr = std::shared_ptr<zopVolumeApp::cCrossSectionView>;

    cCrossSectionAreaUndoableProducer();
    ~cCrossSectionAreaUndoableProducer() override;

    // Follows the view's manipulations and its scene's view scale; an empty view
    // and one already followed are ignored.
    void addCrossSectionView(ViewPtr const& view);
    // Follows the area's view; an empty area is ignored.
    void addCrossSectionArea(std::shared_ptr<cCrossSectionArea> const& area);

    // Equal within 0.01 for each translation component, and the rotations by the
    // size of the vector part of their difference.
    static bool isSameTransform(Transform const& a, Transform const& b);

    // Records the changes of this dataset from now on; null for none.
    void followDataset(std::shared_ptr<cQuoravexDataset> dataset);

private:
    void beginManipulation(zopVolumeApp::cCrossSectionView const* view);
    void endManipulation(ViewPtr const& view);
    bool isManipulating() const { return mManipulatedView != nullptr; }
    void record(std::shared_ptr<zopUtilities::cUndoable> const& undoable);

    std::vector<ViewPtr> mViews;
    float mStartSliceWidth = 0.0f;
    Transform mStartTransform;
    float mStartViewScale = 0.0f;
    // The view whose manipulation runs; each view ends only its own.
    zopVolumeApp::cCrossSectionView const* mManipulatedView = nullptr;
    std::shared_ptr<cQuoravexDataset> mDataset;
    // To the views' and the followed dataset's events, and to the dataset
    // manager's changes (held weakly); they end before what holds those events
    // is let go.
    std::vector<zopCore::cScopedConnection> mViewConnections;
    std::vector<zopCore::cScopedConnection> mDatasetConnections;
    zopCore::cScopedConnection mDatasetManagerConnection;
};

// A change of the cross-section views' width (QRXProperty::kSliceWidth).
class cSliceWidthUndoable : public cValueUndoable<float>
{
public:
    using cValueUndoable::cValueUndoable;

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 20; }

private:
    void applyValue(float const& width, bool after) override;
};

// The cross-section transform with the view scale of one view.
struct sPlaneView
{
    zopMath::RigidBodyTransformT<float> mTransform;
    float mScale = 0.0f;
};

// A change of the cross-section transform (QRXProperty::kModelTransform) and,
// with a view, of that view's scale.
class cPlaneTransformUndoable : public cValueUndoable<sPlaneView>
{
public:
    using Transform = zopMath::RigidBodyTransformT<float>;

    cPlaneTransformUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, Transform const& after,
                            Transform const& before);
    cPlaneTransformUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, Transform const& after,
                            Transform const& before, std::shared_ptr<zopVolumeApp::cCrossSectionView> view,
                            float afterScale, float beforeScale);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 92; }
    bool hasView() const { return mView != nullptr; }

private:
    void applyValue(sPlaneView const& value, bool after) override;

    std::shared_ptr<zopVolumeApp::cCrossSectionView> mView;
};

} // namespace Quoravex
