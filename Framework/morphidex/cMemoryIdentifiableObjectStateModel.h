#pragma once

#include "morphidex/cIdentifiableObjectStateModel.h"

#include <optional>

namespace zopMorphidex
{

// The per-object state model over a plain byte array, for programs and tests
// without a renderer. Ids at or above the size read as 0 and are never
// written, whatever a caller passes.
class cMemoryIdentifiableObjectStateModel : public cIdentifiableObjectStateModel
{
public:
    // States for ids 0 to size-1, all 0.
    explicit cMemoryIdentifiableObjectStateModel(size_t size);

    // How often the states were marked modified (the renderer's copy would be
    // refreshed this often).
    size_t getModificationCount() const { return mModifications; }

    std::unique_ptr<cIdentifiableObjectStateModel> clone() const override;
    uint8_t getState(ObjectId id) const override;
    void setState(ObjectId id, uint8_t state) override;
    size_t countObjectsWithFlags(uint8_t mask) const override;
    std::vector<ObjectId> getObjectsWithFlags(uint8_t mask) const override;
    void clearStates() override;
    void clearHighlighting() override;
    void setAllVisible(bool on) override;
    void beginChanges() override;
    void endChanges() override;

private:
    void setAll(uint8_t mask, bool on);
    void report(cIdentifiableObjectStateModelEvent const& changes);

    std::vector<uint8_t> mStates;
    size_t mModifications = 0;
    int mBatchDepth = 0;
    std::optional<cIdentifiableObjectStateModelEvent> mBatch;
};

} // namespace zopMorphidex
