/*
 * Keeps one byte of flags per object id in a texture's image and tells listeners when those bytes
 * change. The image is the only store: reads, single writes and bulk writes all go to it directly.
 * Writes take effect at once even inside a batch; between beginChanges and the matching endChanges
 * only the events are held back and gathered into one.
 */
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <cstring>

namespace zopVolumeApp
{

using zopMorphidex::cIdentifiableObjectStateModelEvent;
using zopMorphidex::ObjectId;

cVolumeAppIdentifiableObjectStateModel::cVolumeAppIdentifiableObjectStateModel()
{
    auto stateImage = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size(kStateCount, 1), zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    mTexture = std::make_shared<zopGraphics::cTexture>(stateImage, zopCore::cString());
    // Neighbouring texels hold flags of unrelated objects, so a blend of two, say 1 and 4, would
    // be a state that neither has.
    mTexture->setMinifyFilter(zopGraphics::cTexture::kNearest);
    mTexture->setMagnifyFilter(zopGraphics::cTexture::kNearest);
    mTexture->setWrapS(zopGraphics::cTexture::kClampToEdge);
    mTexture->setWrapT(zopGraphics::cTexture::kClampToEdge);
    mTexture->setUpdateMode(zopGraphics::cTexture::kUpdateRows);
    stateImage->setModified(true);
}

cVolumeAppIdentifiableObjectStateModel::cVolumeAppIdentifiableObjectStateModel(
    cVolumeAppIdentifiableObjectStateModel const& other)
    : mTexture(std::make_shared<zopGraphics::cTexture>(*other.mTexture))
{
}

cVolumeAppIdentifiableObjectStateModel::~cVolumeAppIdentifiableObjectStateModel() = default;

std::unique_ptr<zopMorphidex::cIdentifiableObjectStateModel>
cVolumeAppIdentifiableObjectStateModel::clone() const
{
    return std::make_unique<cVolumeAppIdentifiableObjectStateModel>(*this);
}

uint8_t cVolumeAppIdentifiableObjectStateModel::getState(ObjectId id) const
{
    return id < kStateCount ? image().getConstData()[id] : 0;
}

void cVolumeAppIdentifiableObjectStateModel::setState(ObjectId id, uint8_t state)
{
    if (id >= kStateCount)
        return;
    // Completed before the comparison, so a request that differs from the stored byte only by
    // implied flags counts as no change and fires nothing.
    addImpliedFlags(state, true);
    uint8_t old = getState(id);
    if (state == old)
        return;
    image().setPixel(id, 0, &state);
    image().setModified(false);
    if (mPendingChanges)
        mPendingChanges->addChange(id, state, old);
    else
        mStateChangedEvent.fire(cIdentifiableObjectStateModelEvent(id, state, old));
}

size_t cVolumeAppIdentifiableObjectStateModel::countObjectsWithFlags(uint8_t mask) const
{
    return getObjectsWithFlags(mask).size();
}

std::vector<ObjectId> cVolumeAppIdentifiableObjectStateModel::getObjectsWithFlags(uint8_t mask) const
{
    // An object matches when it has at least one of the mask's bits: mask 6 finds states 2, 4 and
    // 7 but not 1. The ids come out in ascending order.
    unsigned char const* states = image().getConstData();
    std::vector<ObjectId> ids;
    for (unsigned id = 1; id < kStateCount; ++id)
        if (states[id] & mask)
            ids.push_back(static_cast<ObjectId>(id));
    return ids;
}

void cVolumeAppIdentifiableObjectStateModel::clearStates()
{
    std::memset(image().getData(), 0, kStateCount);
}

void cVolumeAppIdentifiableObjectStateModel::clearHighlighting()
{
    setFlagOnAllObjects(zopMorphidex::kStateHighlighted, false);
}

void cVolumeAppIdentifiableObjectStateModel::setAllVisible(bool on)
{
    setFlagOnAllObjects(zopMorphidex::kStateVisible, on);
}

void cVolumeAppIdentifiableObjectStateModel::setFlagOnAllObjects(uint8_t mask, bool on)
{
    addImpliedFlags(mask, on);
    unsigned char* states = image().getData();
    cIdentifiableObjectStateModelEvent changes;
    for (unsigned id = 1; id < kStateCount; ++id)
    {
        uint8_t old = states[id];
        uint8_t state = on ? static_cast<uint8_t>(old | mask) : static_cast<uint8_t>(old & ~mask);
        // State 0 stays 0 even when flags are set. With mask 4 on, 1 becomes 5, while 5 and 0 are
        // skipped. An object whose last bit is cleared here is therefore passed over by later
        // calls until setState gives it a state again.
        if (old == 0 || state == old)
            continue;
        changes.addChange(static_cast<ObjectId>(id), state, old);
        states[id] = state;
    }
    image().setModified(true);
    report(changes);
}

void cVolumeAppIdentifiableObjectStateModel::report(cIdentifiableObjectStateModelEvent const& changes)
{
    if (changes.isEmpty())
        return;
    if (mPendingChanges)
        mPendingChanges->merge(changes);
    else
        mStateChangedEvent.fire(changes);
}

void cVolumeAppIdentifiableObjectStateModel::beginChanges()
{
    if (mBatchDepth++ == 0)
        mPendingChanges.emplace();
}

void cVolumeAppIdentifiableObjectStateModel::endChanges()
{
    // Only the outermost end fires; an end without a begin is ignored.
    if (mBatchDepth == 0 || --mBatchDepth > 0)
        return;
    // The batch is taken out and closed before firing, so a listener that changes a state fires
    // its own event or can open a new batch.
    cIdentifiableObjectStateModelEvent pending = std::move(*mPendingChanges);
    mPendingChanges.reset();
    if (!pending.isEmpty())
        mStateChangedEvent.fire(pending);
}

} // namespace zopVolumeApp
