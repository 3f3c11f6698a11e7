#pragma once

#include "graphics/cTexture.h"
#include "morphidex/cIdentifiableObjectStateModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace zopVolumeApp
{

// The display states of a dataset's identifiable objects, kept as one byte per
// object in a 256 x 1 grey texture image so that the slice shader looks up the
// state of a voxel's object directly. Object 0 means no object and is skipped by
// the operations over all objects; ids of 256 and more have no state.
class cVolumeAppIdentifiableObjectStateModel : public zopMorphidex::cIdentifiableObjectStateModel
{
public:
    static constexpr unsigned kStateCount = 256;

    // A zeroed state image in a texture sampled nearest and clamped, uploading
    // changed rows.
    cVolumeAppIdentifiableObjectStateModel();
    // A copy of the other model's texture with its own copy of the image; no
    // batch open and no change pending.
    cVolumeAppIdentifiableObjectStateModel(cVolumeAppIdentifiableObjectStateModel const& other);
    ~cVolumeAppIdentifiableObjectStateModel() override;

    std::shared_ptr<zopGraphics::cTexture> const& getNode() const { return mTexture; }

    std::unique_ptr<zopMorphidex::cIdentifiableObjectStateModel> clone() const override;
    uint8_t getState(zopMorphidex::ObjectId id) const override;
    void setState(zopMorphidex::ObjectId id, uint8_t state) override;
    size_t countObjectsWithFlags(uint8_t mask) const override;
    std::vector<zopMorphidex::ObjectId> getObjectsWithFlags(uint8_t mask) const override;
    // Zeroes every byte, object 0 included, without an event or a modified report.
    void clearStates() override;
    void clearHighlighting() override;
    void setAllVisible(bool on) override;
    void beginChanges() override;
    void endChanges() override;

    // Sets or clears the mask's bits (with those they imply) on every object
    // that takes part (state not 0), reporting the changes as one event.
    void setFlagOnAllObjects(uint8_t mask, bool on);

private:
    zopImaging::cImage& image() const { return *mTexture->getImage(); }
    void report(zopMorphidex::cIdentifiableObjectStateModelEvent const& changes);

    std::shared_ptr<zopGraphics::cTexture> mTexture;
    std::optional<zopMorphidex::cIdentifiableObjectStateModelEvent> mPendingChanges;
    int32_t mBatchDepth = 0;
};

} // namespace zopVolumeApp
