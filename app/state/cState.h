#pragma once

#include "app/state/StateTypes.h"
#include "app/state/c3DState.h"
#include "app/state/cCustomColorState.h"
#include "app/state/cMPRState.h"
#include "app/state/cPinState.h"
#include "app/state/cPlanesState.h"
#include "app/state/cProsectionState.h"
#include "app/state/cViewState.h"
#include "app/state/sStateProduct.h"
#include "core/EventBase.h"
#include "core/cString.h"
#include "core/cTimestamp.h"
#include "core/cVersion.h"
#include "dataset/cDatasetReference.h"
#include "io/cURI.h"

#include "json11.hpp"

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace zopMorphidex
{
class cMorphidexStateModelState;
}

namespace Quoravex
{

class cQuoravexDataset;

// One snapshot of what the user sees: the dataset, the display state of its
// structures, the cameras, the cross-section transform, the planes, the user's
// pins and colours and the active prosection, with a name, a description, a
// thumbnail, a web location and a creation time. Bookmarks, share links and the
// datasets' default states are such records.
//
// Each part is an optional sub-state; an empty pointer means that the part is
// neither written nor applied. The record has no lock; only its status is read
// from other threads (a share-link loader polls it while the record is pending).
class cState : public std::enable_shared_from_this<cState>
{
public:
    using AnatomyState = zopMorphidex::cMorphidexStateModelState;
    using ExtraData = std::map<zopCore::cString, zopCore::cString>;
    using ApplyCallback = std::function<void(StateApplyResult)>;

    // A fresh identifier, version "3.0", created now, status 2 (empty).
    cState();
    // An empty record, then copy.
    cState(cState const& other);
    // A fresh identifier, status 2, then loadJSON; a framework exception of the
    // reader leaves the constructor.
    explicit cState(json11::Json const& json);
    // A shared state that is still to be fetched from the location: status 1 (pending).
    explicit cState(zopIO::cURI const& location);
    cState& operator=(cState const&) = delete;
    virtual ~cState();

    // Takes the other record's values and copies of its sub-states; a part the
    // other lacks is dropped here too, so the two records show the same. The
    // user pins follow only while the pin features are on. Creation time,
    // product, status detail and raw object stay; no event fires.
    virtual void copy(cState const& other);
    // Empties the record (status 2, silently); identifier, creation time,
    // product and raw object stay.
    virtual void reset();

    // Fills the record from the running application and makes it ready;
    // without a current dataset nothing changes.
    virtual void saveState();
    // Every part, after switching to the state's dataset when asked.
    virtual void applyState(ApplyCallback callback, bool switchDataset, bool looseMatch);
    // The parts the options (ApplyStateOptions) select. Only a ready record is
    // applied. A dataset that must load first gets the state once it has become
    // current: the callback hears NotApplied now and the result later; a switch
    // to another dataset meanwhile drops it, and a second call replaces it.
    // The record must be owned by a shared pointer.
    virtual void applyState(ApplyCallback callback, int options, bool looseMatch) const;

    // The JSON form with the optional members the flags select; an unusable
    // record of a newer format gives back the object it was read from.
    json11::Json outputJSON(int flags) const;
    // Empties the record and reads the object by its format version.
    void loadJSON(json11::Json const& json);

    zopCore::cString getIdentifier() const { return mIdentifier; }
    void regenerateIdentifier();
    zopCore::cVersion getVersion() const { return mVersion; }
    void setVersion(zopCore::cVersion const& version) { mVersion = version; }

    zopCore::cString getName() const { return mName; }
    void setName(zopCore::cString const& name);
    zopCore::cString getDescription() const { return mDescription; }
    void setDescription(zopCore::cString const& description);
    zopCore::cTimestamp getCreated() const { return mCreated; }
    void setCreated(zopCore::cTimestamp const& created);
    std::shared_ptr<sStateProduct> getProduct() const { return mProduct; }
    void setProduct(std::shared_ptr<sStateProduct> product) { mProduct = std::move(product); }
    zopIO::cURI getThumbnailURI() const { return mThumbnail; }
    void setThumbnailURI(zopIO::cURI const& thumbnail);
    zopIO::cURI getURI() const { return mURI; }
    void setURI(zopIO::cURI const& uri);
    zopCore::cString getURIPath() const;

    int getStatus() const { return mStatus; }
    void setStatus(int status);
    int getStatusDetail() const { return mStatusDetail; }
    int getUserTag() const { return mUserTag; }
    void setUserTag(int tag) { mUserTag = tag; }

    zopImaging::cDatasetReference getDatasetReference() const { return mDatasetReference; }
    void setDatasetReference(zopImaging::cDatasetReference const& reference);

    std::shared_ptr<AnatomyState> getAnatomyState() const { return mAnatomy; }
    void setAnatomyState(std::shared_ptr<AnatomyState> state) { mAnatomy = std::move(state); }
    std::shared_ptr<c3DState> get3DState() const { return m3D; }
    void set3DState(std::shared_ptr<c3DState> state) { m3D = std::move(state); }
    std::shared_ptr<cMPRState> getMPRState() const { return mMPR; }
    void setMPRState(std::shared_ptr<cMPRState> state) { mMPR = std::move(state); }
    std::shared_ptr<cPlanesState> getPlanesState() const { return mPlanes; }
    void setPlanesState(std::shared_ptr<cPlanesState> state) { mPlanes = std::move(state); }
    std::shared_ptr<cPinState> getUserPinState() const { return mUserPins; }
    void setUserPinState(std::shared_ptr<cPinState> state) { mUserPins = std::move(state); }
    std::shared_ptr<cCustomColorState> getCustomColorState() const { return mColors; }
    void setCustomColorState(std::shared_ptr<cCustomColorState> state) { mColors = std::move(state); }
    std::shared_ptr<cProsectionState> getProsectionState() const { return mProsection; }
    void setProsectionState(std::shared_ptr<cProsectionState> state) { mProsection = std::move(state); }
    std::shared_ptr<cViewState> getViewState() const { return mViews; }
    void setViewState(std::shared_ptr<cViewState> state) { mViews = std::move(state); }

    // The value of a key, empty when absent; an empty value removes the key.
    zopCore::cString getExtraData(zopCore::cString const& key) const;
    void setExtraData(zopCore::cString const& key, zopCore::cString const& value);
    ExtraData const& getExtraDataMap() const { return mExtraData; }
    json11::Json getRawJSON() const { return mRawJSON; }

    // (new name, veto): a listener that sets the veto keeps the old name.
    zopCore::EventBase<zopCore::cString, bool&> mWillChangeNameEvent;
    zopCore::EventBase<zopCore::cString> mNameEvent;
    zopCore::EventBase<zopCore::cString> mDescriptionEvent;
    zopCore::EventBase<zopIO::cURI> mThumbnailEvent;
    zopCore::EventBase<zopIO::cURI> mURIEvent;
    // Bits: 1 name, 2 description, 4 thumbnail, 8 web location, 16 content captured, 128 creation time.
    zopCore::EventBase<int> mChangeEvent;
    zopCore::EventBase<int> mStatusEvent;
    zopCore::EventBase<> mAppliedEvent;

private:
    // Stores a changed value, then fires the member's event and the change event.
    template <typename T>
    void changeMember(T& member, T const& value, zopCore::EventBase<T>& event, int changeMask);
    void readNameAndDescription(json11::Json const& json);
    json11::Json stateJSON(int flags) const;
    void readCurrentFormat(json11::Json const& json, int format);
    void readNewerFormat(json11::Json const& json, zopCore::cVersion const& version);
    void readVersion1(json11::Json const& json);
    void readViews(json11::Json const& state);
    void readThumbnail(json11::Json const& json, zopCore::cString& identifierCandidate);
    void readExtraData(json11::Json const& json);
    void becomeUnusable(int detail);

    zopCore::cString mIdentifier;
    int mUserTag = 0;
    zopCore::cVersion mVersion;
    zopCore::cString mName;
    zopCore::cString mDescription;
    zopCore::cTimestamp mCreated;
    std::shared_ptr<sStateProduct> mProduct;
    zopIO::cURI mThumbnail;
    zopIO::cURI mURI;
    std::atomic<int> mStatus{kStateEmpty};
    int mStatusDetail = kStateDetailNone;
    zopImaging::cDatasetReference mDatasetReference;
    std::shared_ptr<AnatomyState> mAnatomy;
    std::shared_ptr<c3DState> m3D;
    std::shared_ptr<cMPRState> mMPR;
    std::shared_ptr<cPlanesState> mPlanes;
    std::shared_ptr<cPinState> mUserPins;
    std::shared_ptr<cCustomColorState> mColors;
    std::shared_ptr<cProsectionState> mProsection;
    std::shared_ptr<cViewState> mViews;
    ExtraData mExtraData;
    json11::Json mRawJSON;
};

} // namespace Quoravex
