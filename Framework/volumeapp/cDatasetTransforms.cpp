/*
 * Keeps the cross section's transform and those of moved models, and tells listeners about
 * changes. A moved model is recorded in three places: its node, the sorted list of moved indices
 * and the map of stored transforms, which setModelTransform and the resets update together.
 * setModelNodes has to hand over the nodes before a model can be moved. With them in place,
 * reapplyModelTransforms brings back what the map kept over an unload.
 */
#include "volumeapp/cDatasetTransforms.h"

#include "math/QuaternionT.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace zopVolumeApp
{

namespace
{

using Transform = zopMath::TransformT<float>;
using Vector = zopMath::Vector3<float>;

constexpr float kCrossSectionTolerance = 0.01f; // in translation steps
constexpr float kNodeTolerance = 0.1f;          // translation and scale of a model node

bool rotationsEqual(zopMath::QuaternionT<float> const& p, zopMath::QuaternionT<float> const& q)
{
    return zopMath::isNegligibleRotationChange(p, q);
}

// Compares axis by axis, not by distance: with tolerance 0.1 an offset of 0.09 on all three axes
// still counts as equal.
bool within(Vector const& a, Vector const& b, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

bool nodeEquals(Transform const& node, Transform const& t)
{
    return within(node.getTranslation(), t.getTranslation(), kNodeTolerance) &&
           within(node.getScaleFactor(), t.getScaleFactor(), kNodeTolerance) &&
           rotationsEqual(node.getRotation(), t.getRotation()) &&
           rotationsEqual(node.getScaleOrientation(), t.getScaleOrientation()) &&
           !zopGraphics::vectorChangesRelative(node.getCenter(), t.getCenter());
}

// Exact, unlike nodeEquals: a node left 0.05 off the identity, which nodeEquals would accept, is
// still put back by a reset.
bool isExactIdentity(Transform const& t)
{
    Transform const& identity = Transform::identity;
    return t.getTranslation() == identity.getTranslation() && t.getRotation() == identity.getRotation() &&
           t.getScaleFactor() == identity.getScaleFactor() &&
           t.getScaleOrientation() == identity.getScaleOrientation() && t.getCenter() == identity.getCenter();
}

// A copy of the node's values, without its listeners.
Transform valuesOf(zopGraphics::cTransform const& node)
{
    Transform copy;
    copy.assign(node);
    return copy;
}

} // namespace

cDatasetTransforms::cDatasetTransforms(zopCore::cMutexBase& lock) : mLock(lock) {}

// The tolerance follows the translation step: a step of 0.5 gives 0.005 per axis, so a move of
// 0.004 is ignored. An ignored change leaves the stored transform as it was, so repeated tiny
// translateCrossSection offsets do not add up.
bool cDatasetTransforms::crossSectionDiffers(RigidTransform const& transform) const
{
    float const tolerance = kCrossSectionTolerance * mTranslationStep;
    return !within(transform.getTranslation(), mCrossSection.getTranslation(), tolerance) ||
           !rotationsEqual(transform.getRotation(), mCrossSection.getRotation());
}

void cDatasetTransforms::setCrossSectionTransform(RigidTransform const& transform)
{
    if (!crossSectionDiffers(transform))
        return;
    std::lock_guard<zopCore::cMutexBase> guard(mLock);
    RigidTransform const previous = mCrossSection;
    mCrossSection.setTranslation(transform.getTranslation());
    mCrossSection.setRotation(transform.getRotation());
    // Fires with the lock still held, so listeners run under it.
    mCrossSectionEvent.fire(mCrossSection, previous);
}

bool cDatasetTransforms::translateCrossSection(int frame, Vector const& offset)
{
    RigidTransform moved = mCrossSection;
    Vector const step = frame == kDatasetFrame ? offset : moved.getRotation().rotateVector(offset);
    moved.setTranslation(moved.getTranslation() + step);

    bool clamped = false;
    if (mColorVolume)
    {
        // The volume transform applies about the volume's centre.
        sColorVolumePlacement const& volume = *mColorVolume;
        // The bounds are in world space, so the position is taken there, clamped per axis and
        // taken back. With an identity transform, bounds of -50 to 50 and a cross section at x =
        // 45, an offset of 10 gives 55, which becomes 50.
        Vector const w =
            volume.mCenter + volume.mTransform.transformPoint(moved.getTranslation() - volume.mCenter);
        Vector inside = w;
        for (int i = 0; i < 3; ++i)
            inside[i] = std::clamp(w[i], volume.mBounds.minimum[i], volume.mBounds.maximum[i]);
        clamped = (w - inside).length() > 0;
        if (clamped)
            moved.setTranslation(volume.mCenter +
                                 volume.mTransform.inverseTransformPoint(inside - volume.mCenter));
    }
    setCrossSectionTransform(moved);
    // Can be true although nothing changed: pushing on at the border yields the stored position
    // again, which setCrossSectionTransform ignores.
    return clamped;
}

void cDatasetTransforms::setColorVolumePlacement(std::optional<sColorVolumePlacement> placement)
{
    mColorVolume = std::move(placement);
}

void cDatasetTransforms::setModelNodes(std::vector<zopGraphics::cTransform*> nodes)
{
    // The nodes are not owned and are used without a null check, so each must stay valid until the
    // list is replaced.
    mModelNodes = std::move(nodes);
}

cDatasetTransforms::RigidTransform cDatasetTransforms::getModelTransform(unsigned index) const
{
    if (hasModel(index))
    {
        zopGraphics::cTransform const& node = *mModelNodes[index];
        return {node.getTranslation(), node.getRotation()};
    }
    auto const stored = mStoredTransforms.find(index);
    return stored == mStoredTransforms.end() ? RigidTransform() : stored->second;
}

void cDatasetTransforms::addTransformedModel(unsigned index)
{
    // Keeps the list sorted and free of duplicates, which the binary searches rely on: 5 added to
    // {2, 7} goes in at position 1, and a second 5 is dropped.
    auto const position = std::lower_bound(mTransformedModels.begin(), mTransformedModels.end(), index);
    if (position == mTransformedModels.end() || *position != index)
        mTransformedModels.insert(static_cast<uint64_t>(position - mTransformedModels.begin()), index);
}

void cDatasetTransforms::removeTransformedModel(unsigned index)
{
    auto const position = std::lower_bound(mTransformedModels.begin(), mTransformedModels.end(), index);
    if (position != mTransformedModels.end() && *position == index)
        mTransformedModels.remove(static_cast<uint64_t>(position - mTransformedModels.begin()));
}

void cDatasetTransforms::setModelTransform(unsigned index, RigidTransform const& transform)
{
    if (!hasModel(index))
        return;
    addTransformedModel(index);

    zopGraphics::cTransform& node = *mModelNodes[index];
    Transform const general(transform);
    if (!nodeEquals(node, general))
    {
        Transform const previous = valuesOf(node);
        node.setTransform(general);
        node.setEnabled(true);
        mModelTransformEvent.fire(index, transform, previous);
        mTransformedModelsEvent.fire(true);
    }

    // Stored even when the node was close enough to be left alone, so the map holds the exact
    // transform last asked for.
    auto const [stored, inserted] = mStoredTransforms.try_emplace(index, transform);
    if (!inserted)
        stored->second = transform;
}

void cDatasetTransforms::transformModel(unsigned index, Transform const& transform)
{
    if (!hasModel(index))
        return;
    Transform const combined = Transform::combine(Transform(getModelTransform(index)), transform);
    setModelTransform(index, RigidTransform(combined.getTranslation(), combined.getRotation()));
}

void cDatasetTransforms::resetModelTransform(unsigned index)
{
    bool const transformed = std::binary_search(mTransformedModels.begin(), mTransformedModels.end(), index);
    if (transformed && hasModel(index))
    {
        zopGraphics::cTransform& node = *mModelNodes[index];
        node.setEnabled(false);
        // Removed before the event fires, so listeners that read the list no longer find this
        // index.
        removeTransformedModel(index);
        if (!isExactIdentity(node))
        {
            Transform const previous = valuesOf(node);
            node.setTransform(Transform::identity);
            mModelTransformEvent.fire(index, RigidTransform(), previous);
        }
    }
    // Also reached for a model that is not loaded, so that its transform does not come back with
    // the next load.
    mStoredTransforms.erase(index);
    mTransformedModelsEvent.fire(!mStoredTransforms.empty());
}

void cDatasetTransforms::resetModelTransforms()
{
    // Listeners must not move or reset models during this loop, as that would change the list
    // being walked; it is cleared after the last model event.
    for (unsigned const index : mTransformedModels)
    {
        if (!hasModel(index))
            continue;
        zopGraphics::cTransform& node = *mModelNodes[index];
        Transform const previous = valuesOf(node);
        node.setTransform(Transform::identity);
        node.setEnabled(false);
        mModelTransformEvent.fire(index, RigidTransform(), previous);
    }
    mTransformedModels.clear();
    mStoredTransforms.clear();
    mTransformedModelsEvent.fire(false);
}

void cDatasetTransforms::reapplyModelTransforms()
{
    // setModelTransform replaces stored entries: walk a copy.
    std::map<unsigned, RigidTransform> const stored = mStoredTransforms;
    // Going through setModelTransform updates node, list and listeners alike. Entries without a
    // loaded node are passed over and stay stored.
    for (auto const& [index, transform] : stored)
        setModelTransform(index, transform);
}

} // namespace zopVolumeApp
