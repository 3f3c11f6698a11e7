/*
 * Ends the drag of a model by putting it back at once, gliding it back on a timer or leaving it
 * where it was dropped. setDraggedModel names the model, restoreMeshTransform picks the way, and
 * the animator's progress event drives step until the final reset. mRestoringModel records which
 * model the animation belongs to, and step compares it with mDraggedModel. This state is shared
 * under mLock, which is held during nested calls of setDraggedModel, so the mutex has to be
 * recursive.
 */
#include "volumeapp/cModelDragRestore.h"

#include "graphics/cTriangleMeshNode.h"
#include "utilities/cTimerAnimator.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zopVolumeApp
{

namespace
{

using Quaternion = zopMath::QuaternionT<float>;

// The rotation a fraction t of the way from the identity towards q along the
// shorter arc.
Quaternion fromIdentity(Quaternion q, float t)
{
    // q and -q are the same rotation; the one with w not below zero lies on the shorter arc.
    if (q.w < 0)
        q = Quaternion(-q.x, -q.y, -q.z, -q.w);
    float const dot = std::clamp(q.w, -1.0f, 1.0f);
    float a = 1 - t;
    float b = t;
    // Near the identity the sine goes to zero, so the linear weights stay. For a quarter turn and
    // t = 0.5 both weights are about 0.541 and w becomes 0.924, a turn of 45 degrees.
    if (1 - std::fabs(dot) > 1e-12f)
    {
        float const angle = std::acos(dot);
        float const sine = std::sin(angle);
        a = std::sin((1 - t) * angle) / sine;
        b = std::sin(t * angle) / sine;
    }
    return Quaternion(b * q.x, b * q.y, b * q.z, a + b * q.w);
}

} // namespace

cModelDragRestore::cModelDragRestore() = default;
cModelDragRestore::~cModelDragRestore() = default;

void cModelDragRestore::setDataset(std::shared_ptr<cVolumeAppDataset> dataset)
{
    std::lock_guard<zopCore::cMutex> guard(mLock);
    if (dataset == mDataset)
        return;
    mDataset = std::move(dataset);
    // The indices name models of the previous dataset: a drag or an animation
    // under way ends here, touching no model of the new one.
    if (mAnimator)
        mAnimator->stop();
    mRestoringModel = -1;
    if (mDraggedModel != -1)
        setDraggedModel(-1);
}

void cModelDragRestore::setDraggedModel(int32_t index)
{
    std::lock_guard<zopCore::cMutex> guard(mLock);
    mDraggedModel = index;
    mDraggedModelEvent.fire(index);
}

bool cModelDragRestore::restoreMeshTransform(float threshold, bool immediate)
{
    std::lock_guard<zopCore::cMutex> guard(mLock);
    if (mDraggedModel < 0 || !mDataset || static_cast<size_t>(mDraggedModel) >= mDataset->getModels().size())
        return false;
    auto const& model = mDataset->getModels()[static_cast<size_t>(mDraggedModel)];
    auto node = std::dynamic_pointer_cast<zopGraphics::cTriangleMeshNode>(model->getNode());
    if (!node)
        return false;
    zopMath::TransformT<float> const transform(node->getTransform());
    zopMath::Vector3<float> const centre = node->getTriangleMesh()->getCenter(false);
    // The distance is measured at the mesh centre, so a turn about that centre counts as no move.
    zopMath::Vector3<float> const moved = transform.transformPoint(centre);

    if (immediate)
    {
        if (mAnimator)
            mAnimator->stop();
        mDataset->resetModelTransform(static_cast<unsigned>(mDraggedModel));
    }
    else if (threshold > (moved - centre).length())
    {
        mRestoringModel = mDraggedModel;
        mStartTransform = transform;
        if (!mAnimator)
        {
            mAnimator =
                std::make_unique<zopUtilities::cTimerAnimator>(30, zopCore::cString("dragRestoreTimer"));
            mAnimator->setDuration(1000);
            mAnimator->setEasing(3);
            mAnimator->setHoldAtEnd(true);
            mAnimator->getProgressEvent().addListener([this](float progress) { step(progress); });
        }
        mAnimator->start();
        return true;
    }
    // Reached by the immediate reset and by a model dropped at or beyond the threshold, which
    // keeps its transform. Both end the drag; the result is true for the reset alone.
    mRestoringModel = -1;
    setDraggedModel(-1);
    mModelRestoredEvent.fire();
    return immediate;
}

void cModelDragRestore::step(float progress)
{
    std::lock_guard<zopCore::cMutex> guard(mLock);
    if (mDraggedModel != mRestoringModel)
    {
        // Another drag started meanwhile: end the animation without touching a model.
        mAnimator->setProgress(1.0f);
        return;
    }
    if (mRestoringModel < 0 || !mDataset)
        return;
    auto const index = static_cast<unsigned>(mRestoringModel);
    if (progress == 1.0f)
    {
        mDataset->resetModelTransform(index);
        setDraggedModel(-1);
        mRestoringModel = -1;
        mModelRestoredEvent.fire();
        return;
    }
    // t is the part of the drag still left: at progress 0.25 a shift of 8 is drawn as 6. The clamp
    // keeps t in range if progress leaves 0 to 1.
    float const t = std::clamp(1 - progress, 0.0f, 1.0f);
    zopMath::RigidBodyTransformT<float> const back(mStartTransform.getTranslation() * t,
                                                   fromIdentity(mStartTransform.getRotation(), t));
    mDataset->setModelTransform(index, back);
}

} // namespace zopVolumeApp
