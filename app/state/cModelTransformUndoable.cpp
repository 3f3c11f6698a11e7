/*
 * Records changes of a structure's model transform and sets the earlier or later one again on undo
 * or redo. The dataset must have the new transform before recordTransformChange is called, since
 * the step reads its after value from there. Reading and writing both go through modelOfStructure,
 * which looks the model up afresh each time.
 */
#include "app/state/cModelTransformUndoable.h"

#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "core/localizationNeeded.h"
#include "morphidex/cMorphidexStateModel.h"

#include <optional>

namespace Quoravex
{

namespace
{

struct sModelOfStructure
{
    // Kept beside the index so that the index is used on the dataset it came from, which also
    // stays alive meanwhile.
    std::shared_ptr<cQuoravexDataset> mDataset;
    unsigned mIndex = 0;
};

// The current dataset and the index of the model that shows the structure.
std::optional<sModelOfStructure> modelOfStructure(uint16_t structureId)
{
    // Both are needed: the state model turns the structure id into an object id, and the dataset
    // turns that into a model index.
    auto dataset = cStateServices::get().currentDataset();
    if (!dataset || !dataset->getMorphidexStateModel())
        return std::nullopt;
    auto objectId = dataset->getMorphidexStateModel()->getObjectIdForStructureId(structureId);
    return sModelOfStructure{dataset, dataset->getModelIndexForStructure(objectId)};
}

// The structure's current model transform; the identity when no model shows it.
zopMath::RigidBodyTransformT<float> currentTransformOf(uint16_t structureId)
{
    auto model = modelOfStructure(structureId);
    return model ? model->mDataset->getModelTransform(model->mIndex) : zopMath::RigidBodyTransformT<float>();
}

} // namespace

void cModelTransformUndoableProducer::recordTransformChange(
    uint16_t structureId, zopMath::RigidBodyTransformT<float> const& previous)
{
    addUndoable(std::make_shared<cModelTransformUndoable>(shared_from_this(), structureId, previous));
}

// The after value is looked up with the parameter, because the base is built before mStructureId
// is set.
cModelTransformUndoable::cModelTransformUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                                 uint16_t structureId,
                                                 zopMath::RigidBodyTransformT<float> const& previous)
    : cValueUndoable(std::move(producer), currentTransformOf(structureId), previous),
      mStructureId(structureId)
{
}

zopCore::cString cModelTransformUndoable::getUndoTitle() const
{
    return zopCore::localizationNeeded("Undo Model Transform Changed");
}

zopCore::cString cModelTransformUndoable::getRedoTitle() const
{
    return zopCore::localizationNeeded("Redo Model Transform Changed");
}

// The flag is unused: undo and redo are the same write with a different transform. With no current
// dataset or state model the step changes nothing.
void cModelTransformUndoable::applyValue(zopMath::RigidBodyTransformT<float> const& transform, bool)
{
    if (auto model = modelOfStructure(mStructureId))
        model->mDataset->setModelTransform(model->mIndex, transform);
}

} // namespace Quoravex
