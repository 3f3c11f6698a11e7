/*
 * Converts a state record to JSON and back. Reading starts in loadJSON, which clears the record
 * and picks a reader by version; readCurrentFormat does most of the work and newer documents pass
 * through it too. Ids, list sizes, texts and file names are checked on the way in, and what fails
 * is left out while the rest is still read. Writing starts in outputJSON, which wraps the parts
 * gathered by stateJSON.
 */
#include "app/state/StateJSON.h"
#include "app/state/cState.h"
#include "morphidex/cMorphidexStateModelState.h"

#include <string>

namespace Quoravex
{

namespace
{

// The "anatomy" object with only the structure ids of the 16-bit range, so that
// an id from outside never lands on another structure.
json11::Json anatomyWithValidIds(json11::Json const& anatomy)
{
    // The result is built from nothing, so keys other than the five lists and "transforms" are
    // dropped.
    json11::Json::object checked;
    size_t refused = 0;
    for (char const* key : {"visible", "highlighted", "hidden", "pinned", "identifiedPins"})
    {
        json11::Json::array ids;
        // A list over the bound is dropped whole and leaves an empty array; its entries do not
        // count as refused.
        if (isListWithinBound(anatomy[key], kMaximumStateListEntries, key))
            for (json11::Json const& id : anatomy[key].array_items())
            {
                if (isStructureIdNumber(id))
                    ids.push_back(id);
                else
                    ++refused;
            }
        checked[key] = ids;
    }
    json11::Json::object transforms;
    for (auto const& [key, value] : anatomy["transforms"].object_items())
    {
        // At most five digits keeps std::stoi from overflowing or throwing: "70000" gets through
        // here and is refused by the range test below, while "-1" and "123456" already fail here.
        bool decimal =
            !key.empty() && key.size() <= 5 && key.find_first_not_of("0123456789") == std::string::npos;
        if (decimal && std::stoi(key) < 65536)
            transforms[key] = value;
        else
            ++refused;
    }
    checked["transforms"] = transforms;
    if (refused)
        logStateProblem(std::to_string(refused) + " anatomy entries of ids that are not in 0-65535 refused");
    return checked;
}

} // namespace

json11::Json cState::outputJSON(int flags) const
{
    // A document in a newer format goes out exactly as it came in, whatever the flags, so saving
    // it loses nothing this reader does not know.
    if (mStatus == kStateUnusable)
        return mRawJSON;
    // Identifier and version are written whatever the flags; the optional fields below are left
    // out when empty.
    json11::Json::object object{
        {"identifier", mIdentifier.toStdString()},
        {"version", versionText(mVersion)},
    };
    if ((flags & OutputName) && !mName.isEmpty())
        object["name"] = mName.toStdString();
    if ((flags & OutputDescription) && !mDescription.isEmpty())
        object["description"] = mDescription.toStdString();
    if ((flags & OutputThumbnail) && !mThumbnail.isEmpty())
        object["thumbnail"] = mThumbnail.text();
    if ((flags & OutputURL) && !mURI.isEmpty())
        object["url"] = mURI.text();
    if ((flags & OutputCreated) && mCreated.isValid())
        object["created"] = mCreated.toString().toStdString();
    if ((flags & OutputCreated) && mProduct)
        object["product"] = mProduct->toJSON();
    object["state"] = stateJSON(flags);
    if ((flags & OutputExtraData) && !mExtraData.empty())
    {
        json11::Json::object extraData;
        for (auto const& [key, value] : mExtraData)
            extraData[key.toStdString()] = value.toStdString();
        object["extraData"] = extraData;
    }
    return object;
}

// The flags govern only the anatomy, the structure colours and the prosection. The other parts are
// written whenever the record has them, the user pins also needing pins to be enabled.
json11::Json cState::stateJSON(int flags) const
{
    json11::Json::object state;
    if (!mDatasetReference.isEmpty())
        state["dataset"] =
            json11::Json::object{{"identifier", mDatasetReference.getIdentifier().toStdString()},
                                 {"version", versionText(mDatasetReference.getVersion())}};
    if ((flags & OutputAnatomy) && mAnatomy)
        state["anatomy"] = mAnatomy->toJSON();
    if (m3D)
        state["3D"] = m3D->toJSON();
    if (mMPR)
        state["mpr"] = mMPR->toJSON();
    if (mPlanes)
        state["planes"] = mPlanes->toJSON();
    if (mViews)
        state["views"] = mViews->toJSON();
    if (arePinsEnabled() && mUserPins)
        state["userPins"] = mUserPins->toJSON();
    if ((flags & OutputStructureColors) && mColors)
        state["userStructureColors"] = mColors->toJSON();
    if ((flags & OutputProsection) && mProsection)
        state["prosection"] = mProsection->toJSON();
    return state;
}

void cState::loadJSON(json11::Json const& json)
{
    reset();
    // The version is looked for at the top level first and then inside "state".
    json11::Json const& versionValue =
        isPresent(json, "version") ? json["version"] : json["state"]["version"];
    zopCore::cVersion version(jsonText(versionValue));
    // A version that equals none of the three, such as "4.0", is handled as a newer format.
    if (version == zopCore::cVersion(zopCore::cString("1.0")))
        readVersion1(json);
    else if (version == zopCore::cVersion(zopCore::cString("2.0")))
        readCurrentFormat(json, 2);
    else if (version == zopCore::cVersion(zopCore::cString("3.0")))
        readCurrentFormat(json, 3);
    else
        readNewerFormat(json, version);
}

void cState::readCurrentFormat(json11::Json const& json, int format)
{
    // The record takes version 3.0 even when read from format 2, because its contents are
    // converted below. Saved and read again, it is then not converted twice.
    mVersion = zopCore::cVersion(zopCore::cString("3.0"));
    zopCore::cString candidate = jsonText(json["identifier"]).toUpperCase();
    // An unusable identifier is cleared rather than failing the load, which lets readThumbnail
    // offer one from the file name.
    if (!candidate.isEmpty() && !isSafeIdentifier(candidate))
    {
        logStateProblem("identifier with characters other than letters, digits and \"-\" replaced");
        candidate = {};
    }
    readNameAndDescription(json);
    if (isPresent(json, "url"))
        setURI(zopIO::cURI(jsonText(json["url"])));
    if (isPresent(json, "created"))
    {
        zopCore::cTimestamp created;
        created.fromString(jsonText(json["created"]));
        setCreated(created);
    }
    if (isPresent(json, "product"))
        mProduct = std::make_shared<sStateProduct>(sStateProduct::fromJSON(json["product"]));

    json11::Json const& state = json["state"];
    if (isPresent(state, "dataset"))
        mDatasetReference.set(jsonText(state["dataset"]["identifier"]),
                              jsonVersion(state["dataset"]["version"]));
    // Anatomy, 3D and planes are made even when the document lacks them, unlike the optional
    // parts.
    mAnatomy = std::make_shared<AnatomyState>();
    mAnatomy->fromJSON(anatomyWithValidIds(state["anatomy"]));
    m3D = std::make_shared<c3DState>(state["3D"]);
    // A part the document leaves out stays out, so that a record read, saved
    // and read again is the same record; applying an absent cross-section or
    // user-pin part does what applying an empty one does.
    if (isPresent(state, "mpr"))
        mMPR = std::make_shared<cMPRState>(state["mpr"]);
    mPlanes = std::make_shared<cPlanesState>(state["planes"]);
    // Format 2 has these two scales the other way round from the current format.
    if (format == 2)
        mPlanes->swapSagittalAndTransverseScales();
    readViews(state);
    if (arePinsEnabled() && isPresent(state, "userPins"))
        mUserPins = std::make_shared<cPinState>(zopVolumeApp::kPinSetTypeUser3D, state["userPins"]);
    if (isPresent(state, "userStructureColors"))
        mColors = std::make_shared<cCustomColorState>(state["userStructureColors"]);
    if (isPresent(state, "prosection"))
        mProsection = std::make_shared<cProsectionState>(state["prosection"]);
    // Must follow the identifier check, since it fills the candidate only if that is still empty.
    // If it stays empty, mIdentifier is left as it was.
    readThumbnail(json, candidate);
    if (!candidate.isEmpty())
        mIdentifier = candidate;
    readExtraData(json);
    // Set last, because applyState accepts a record only once it is ready.
    setStatus(kStateReady);
}

// The layout of one view is written as text under "views"; it is read from
// there as well as from "view", so that it survives a save and load.
void cState::readViews(json11::Json const& state)
{
    json11::Json const& view = state["view"];
    json11::Json const& views = state["views"];
    // Text under "view" wins over "views". If neither has an accepted type and size, mViews stays
    // unset.
    if (view.is_string())
        mViews = std::make_shared<cViewState>(view);
    else if (views.is_string() || (views.is_array() && isListWithinBound(views, kMaximumViewPanes, "views")))
        mViews = std::make_shared<cViewState>(views);
}

void cState::readNameAndDescription(json11::Json const& json)
{
    // Text over the bound is left out, not shortened.
    if (isPresent(json, "name") && isTextWithinBound(json["name"], "name"))
        setName(jsonText(json["name"]));
    if (isPresent(json, "description") && isTextWithinBound(json["description"], "description"))
        setDescription(jsonText(json["description"]));
}

void cState::readThumbnail(json11::Json const& json, zopCore::cString& identifierCandidate)
{
    if (!isPresent(json, "thumbnail"))
        return;
    zopCore::cString text = jsonText(json["thumbnail"]);
    // The prefix has 11 characters and is removed before the comparison, so "thumbnails/a.png"
    // becomes "a.png" without a log entry, while other folders are logged.
    if (text.startsWith(zopCore::cString("thumbnails/")))
        text = text.substring(11);
    zopCore::cString name = thumbnailBaseName(text);
    if (name != text)
        logStateProblem("thumbnail location reduced to its file name");
    setThumbnailURI(zopIO::cURI(name));
    int dot = name.indexOf(u'.');
    if (identifierCandidate.isEmpty() && dot >= 0)
    {
        zopCore::cString fromThumbnail = name.substring(0, dot - 1).toUpperCase();
        // A name taken from the thumbnail has to pass the same test as one from the document.
        if (isSafeIdentifier(fromThumbnail))
            identifierCandidate = fromThumbnail;
    }
}

void cState::readExtraData(json11::Json const& json)
{
    // Values are kept as text, so they are written back as JSON strings.
    for (auto const& [key, value] : json["extraData"].object_items())
        mExtraData[zopCore::cString(key)] = jsonText(value);
}

void cState::readNewerFormat(json11::Json const& json, zopCore::cVersion const& version)
{
    // Kept for outputJSON, which returns it unchanged.
    mRawJSON = json;
    readCurrentFormat(json, 3);
    // The version and the status are set after readCurrentFormat, which would otherwise overwrite
    // them with 3.0 and ready. The parts it read stay available, but applyState refuses the
    // record.
    mVersion = version;
    becomeUnusable(kStateDetailNewerFormat);
}

void cState::becomeUnusable(int detail)
{
    // The detail is in place before the status changes.
    mStatusDetail = detail;
    setStatus(kStateUnusable);
}

} // namespace Quoravex
