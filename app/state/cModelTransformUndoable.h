#pragma once

#include "app/state/cValueUndoable.h"
#include "math/RigidBodyTransformT.h"
#include "utilities/cUndoableProducer.h"

#include <cstdint>
#include <memory>

namespace Quoravex
{

// Records changes of one structure's model transform.
class cModelTransformUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    // The transform before the change; the one after is read from the current dataset.
    void recordTransformChange(uint16_t structureId, zopMath::RigidBodyTransformT<float> const& previous);
};

// A structure's model transform before and after a change. The step keeps the
// structure id, so it finds the model again after the models were reloaded.
class cModelTransformUndoable : public cValueUndoable<zopMath::RigidBodyTransformT<float>>
{
public:
    cModelTransformUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, uint16_t structureId,
                            zopMath::RigidBodyTransformT<float> const& previous);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 130; }

private:
    void applyValue(zopMath::RigidBodyTransformT<float> const& transform, bool after) override;

    uint16_t mStructureId;
};

} // namespace Quoravex
