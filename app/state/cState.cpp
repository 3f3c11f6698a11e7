/*
 * Holds the values of a state record and tells listeners when they change; the work of applying a
 * record is delegated to cStateApplier. The setters for name, description, creation time and
 * locations ignore an equal value, store a new one and then fire, so a listener that reads the
 * record sees the new value. copy and reset write the members directly and stay silent. Sub-states
 * are cloned on copy, so editing one record does not alter the other.
 */
#include "app/state/cState.h"

#include "app/state/StateJSON.h"
#include "app/state/cStateApplier.h"
#include "core/newUUIDString.h"
#include "morphidex/cMorphidexStateModelState.h"

namespace Quoravex
{

namespace
{

// A new object copied from the source's, or none.
template <typename T>
std::shared_ptr<T> copyOf(std::shared_ptr<T> const& source)
{
    return source ? std::make_shared<T>(*source) : nullptr;
}

} // namespace

cState::cState() : mIdentifier(zopCore::newUUIDString()), mVersion(zopCore::cString("3.0")) {}

// The shared_from_this base starts fresh, so the copy has no owner until a shared pointer takes
// it; applying it with a dataset switch before that would throw std::bad_weak_ptr.
cState::cState(cState const& other) : std::enable_shared_from_this<cState>()
{
    copy(other);
}

cState::cState(json11::Json const& json) : mIdentifier(zopCore::newUUIDString())
{
    loadJSON(json);
}

cState::cState(zopIO::cURI const& location) : mIdentifier(zopCore::newUUIDString()), mURI(location)
{
    mStatus = kStatePending;
}

cState::~cState() = default;

void cState::copy(cState const& other)
{
    mIdentifier = other.mIdentifier;
    mUserTag = other.mUserTag;
    mVersion = other.mVersion;
    mName = other.mName;
    mDescription = other.mDescription;
    mThumbnail = other.mThumbnail;
    mURI = other.mURI;
    mStatus = other.mStatus.load();
    mDatasetReference = other.mDatasetReference;
    mAnatomy = copyOf(other.mAnatomy);
    m3D = copyOf(other.m3D);
    mMPR = copyOf(other.mMPR);
    mPlanes = copyOf(other.mPlanes);
    // While the pin features are off this record keeps the user pins it had.
    if (arePinsEnabled())
        mUserPins = copyOf(other.mUserPins);
    mColors = copyOf(other.mColors);
    mProsection = copyOf(other.mProsection);
    mViews = copyOf(other.mViews);
    if (&other != this)
        mExtraData = other.mExtraData;
}

void cState::reset()
{
    mUserTag = 0;
    // The version becomes empty here, unlike the "3.0" of a default-constructed record.
    mVersion = {};
    mName = {};
    mDescription = {};
    mThumbnail = {};
    mURI = {};
    mStatus = kStateEmpty;
    mStatusDetail = kStateDetailNone;
    mDatasetReference = {};
    mAnatomy.reset();
    m3D.reset();
    mMPR.reset();
    mPlanes.reset();
    mUserPins.reset();
    mColors.reset();
    mProsection.reset();
    mViews.reset();
    mExtraData.clear();
}

void cState::applyState(ApplyCallback callback, bool switchDataset, bool looseMatch)
{
    int const options = ApplyAllButSwitch | (switchDataset ? SwitchDataset : 0);
    // The cast is needed to choose the overload: on a non-const object the bool version fits the
    // object better and the int version fits the options better, so the plain call would be
    // ambiguous.
    static_cast<cState const&>(*this).applyState(std::move(callback), options, looseMatch);
}

void cState::applyState(ApplyCallback callback, int options, bool looseMatch) const
{
    cStateApplier(*this).apply(std::move(callback), options, looseMatch);
}

void cState::regenerateIdentifier()
{
    mIdentifier = zopCore::newUUIDString();
}

void cState::setName(zopCore::cString const& name)
{
    if (name == mName)
        return;
    // The flag goes to the listeners by reference before anything is stored, so a veto leaves the
    // name untouched and no change event follows.
    bool veto = false;
    mWillChangeNameEvent.fire(name, veto);
    if (veto)
        return;
    mName = name;
    mNameEvent.fire(name);
    mChangeEvent.fire(1);
}

// The mask is the member's bit in mChangeEvent; a new description, for example, fires
// mDescriptionEvent and then mChangeEvent with 2.
template <typename T>
void cState::changeMember(T& member, T const& value, zopCore::EventBase<T>& event, int changeMask)
{
    if (value == member)
        return;
    member = value;
    event.fire(value);
    mChangeEvent.fire(changeMask);
}

void cState::setDescription(zopCore::cString const& description)
{
    changeMember(mDescription, description, mDescriptionEvent, 2);
}

void cState::setCreated(zopCore::cTimestamp const& created)
{
    if (created == mCreated)
        return;
    mCreated = created;
    mChangeEvent.fire(128);
}

void cState::setThumbnailURI(zopIO::cURI const& thumbnail)
{
    changeMember(mThumbnail, thumbnail, mThumbnailEvent, 4);
}

void cState::setURI(zopIO::cURI const& uri)
{
    changeMember(mURI, uri, mURIEvent, 8);
}

zopCore::cString cState::getURIPath() const
{
    return mURI.isEmpty() ? zopCore::cString() : mURI.getPath().toString();
}

void cState::setStatus(int status)
{
    // exchange swaps and returns the old status in one atomic step: if two threads set the same
    // new status at once, one of them sees the old value and fires, the other does not.
    if (mStatus.exchange(status) != status)
        mStatusEvent.fire(status);
}

void cState::setDatasetReference(zopImaging::cDatasetReference const& reference)
{
    mDatasetReference.set(reference.getIdentifier(), reference.getVersion());
}

zopCore::cString cState::getExtraData(zopCore::cString const& key) const
{
    auto entry = mExtraData.find(key);
    return entry == mExtraData.end() ? zopCore::cString() : entry->second;
}

void cState::setExtraData(zopCore::cString const& key, zopCore::cString const& value)
{
    // Storing no empty values keeps the map free of entries that getExtraData could not tell from
    // absent keys.
    if (value.isEmpty())
        mExtraData.erase(key);
    else
        mExtraData[key] = value;
}

} // namespace Quoravex
