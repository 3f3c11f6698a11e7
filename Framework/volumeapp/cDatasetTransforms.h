#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/cMutexBase.h"
#include "graphics/TransformNodes.h"
#include "math/RigidBodyTransformT.h"
#include "math/TransformT.h"
#include "math/Vector3.h"
#include "math/cBoundingBox.h"

#include <map>
#include <optional>
#include <vector>

namespace zopVolumeApp
{

// Where colour volume 0 sits: its world bounding box, its centre and the
// volume transform that applies about that centre.
struct sColorVolumePlacement
{
    zopMath::cBoundingBox<float> mBounds;
    zopMath::Vector3<float> mCenter;
    zopMath::TransformT<float> mTransform;
};

// The rigid transforms a dataset keeps: the cross-section transform that places
// the three section planes, and the per-model transforms that move single
// structure models out of the body. A model's transform lives in its mesh
// node's transform node; the stored transforms outlive unloading the models so
// that they can be applied again after the next load.
class cDatasetTransforms
{
public:
    using RigidTransform = zopMath::RigidBodyTransformT<float>;
    // (current transform, transform before the change)
    using CrossSectionEvent = zopCore::EventBase<RigidTransform const&, RigidTransform const&>;
    // (model index, new transform, the node's transform before the change)
    using ModelTransformEvent =
        zopCore::EventBase<unsigned, RigidTransform const&, zopMath::TransformT<float> const&>;
    // whether any model transform is stored
    using TransformedModelsEvent = zopCore::EventBase<bool>;

    static constexpr int kDatasetFrame = 1;

    // The cross-section transform is written under `lock` (shared with the dataset).
    explicit cDatasetTransforms(zopCore::cMutexBase& lock);

    RigidTransform& getCrossSectionTransform() { return mCrossSection; }
    RigidTransform const& getCrossSectionTransform() const { return mCrossSection; }
    // Ignores changes within 0.01 translation steps and negligible rotations.
    void setCrossSectionTransform(RigidTransform const& transform);
    // Moves the cross section by offset (frame 1: dataset axes, otherwise its own
    // axes) and keeps it inside colour volume 0; true when it had to be clamped.
    // Without a colour volume the move is not clamped.
    bool translateCrossSection(int frame, zopMath::Vector3<float> const& offset);
    float getTranslationStep() const { return mTranslationStep; }
    void setTranslationStep(float step) { mTranslationStep = step; }
    void setColorVolumePlacement(std::optional<sColorVolumePlacement> placement);

    // The transform nodes of the loaded models, by position in the models vector
    // (empty while no models are loaded).
    void setModelNodes(std::vector<zopGraphics::cTransform*> nodes);
    RigidTransform getModelTransform(unsigned index) const;
    void setModelTransform(unsigned index, RigidTransform const& transform);
    // The model's current transform composed with `transform` (applied first).
    void transformModel(unsigned index, zopMath::TransformT<float> const& transform);
    void resetModelTransform(unsigned index);
    void resetModelTransforms();
    // Sets every stored transform again, in ascending index (after a model load).
    void reapplyModelTransforms();
    // Positions in the models vector, ascending, each once.
    zopCore::cArray<unsigned> const& getTransformedModelIds() const { return mTransformedModels; }

    CrossSectionEvent& getCrossSectionEvent() { return mCrossSectionEvent; }
    ModelTransformEvent& getModelTransformEvent() { return mModelTransformEvent; }
    TransformedModelsEvent& getTransformedModelsEvent() { return mTransformedModelsEvent; }

private:
    bool crossSectionDiffers(RigidTransform const& transform) const;
    bool hasModel(unsigned index) const { return index < mModelNodes.size(); }
    void addTransformedModel(unsigned index);
    void removeTransformedModel(unsigned index);

    zopCore::cMutexBase& mLock;
    RigidTransform mCrossSection;
    float mTranslationStep = 1.0f;
    std::optional<sColorVolumePlacement> mColorVolume;
    std::vector<zopGraphics::cTransform*> mModelNodes;
    zopCore::cArray<unsigned> mTransformedModels;
    std::map<unsigned, RigidTransform> mStoredTransforms;
    CrossSectionEvent mCrossSectionEvent;
    ModelTransformEvent mModelTransformEvent;
    TransformedModelsEvent mTransformedModelsEvent;
};

} // namespace zopVolumeApp
