#pragma once

#include "core/EventBase.h"
#include "core/cMutex.h"
#include "math/TransformT.h"

#include <cstdint>
#include <memory>

namespace zopUtilities
{
class cTimerAnimator;
}

namespace zopVolumeApp
{

class cVolumeAppDataset;

// The bookkeeping of the 3D scene's model drag: which model is dragged, and
// when the drag ends, whether the model springs back to its place in a
// one-second eased animation (moved less than a threshold), stays where it was
// put, or is put back at once. The model transforms themselves are the
// dataset's. The animation runs on the main loop's timers.
class cModelDragRestore
{
public:
    cModelDragRestore();
    ~cModelDragRestore();
    cModelDragRestore(cModelDragRestore const&) = delete;
    cModelDragRestore& operator=(cModelDragRestore const&) = delete;

    // Fired with the new dragged-model index.
    zopCore::EventBase<int> mDraggedModelEvent;
    // Fired when a drag ends or a model is back in place.
    zopCore::EventBase<> mModelRestoredEvent;

    // Another dataset ends a drag or an animation under way (the dragged model
    // becomes -1 with its event) without touching any model.
    void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);

    int32_t getDraggedModel() const { return mDraggedModel; }
    void setDraggedModel(int32_t index);
    int32_t getRestoringModel() const { return mRestoringModel; }

    // Ends a drag: immediate puts the model back at once (true); a model moved
    // less than the threshold is animated back (true); otherwise it stays
    // (false). Without a dragged model, or when the index is not in the current
    // model list (after the models were unloaded or the dataset changed),
    // nothing happens and the answer is false.
    bool restoreMeshTransform(float threshold, bool immediate);

private:
    void step(float progress);

    zopCore::cMutex mLock;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    int32_t mDraggedModel = -1;
    int32_t mRestoringModel = -1;
    std::unique_ptr<zopUtilities::cTimerAnimator> mAnimator;
    zopMath::TransformT<float> mStartTransform;
};

} // namespace zopVolumeApp
