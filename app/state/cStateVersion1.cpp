/*
 * Fills a state from JSON of the 1.0 format, converting the old layout into the current members.
 * The name and the dataset reference are read first, since later steps use the dataset identifier;
 * the rest runs as an ordered list of sections. The status becomes ready in the last section, so a
 * failure in an earlier one leaves the state unusable, with the source JSON kept.
 */
#include "app/datasets/cDatasetManager.h"
#include "app/state/LegacyState.h"
#include "app/state/StateJSON.h"
#include "app/state/cState.h"
#include "app/state/cStateServices.h"
#include "core/cExceptionBase.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModelState.h"

#include <cmath>
#include <functional>

namespace Quoravex
{

namespace
{

zopMath::Point2<int> legacyLocation(json11::Json const& view)
{
    return {jsonInt(view["location"]["x"]), jsonInt(view["location"]["y"])};
}

zopMath::Dimension2<int> legacySize(json11::Json const& view)
{
    return {jsonInt(view["component size"]["width"]), jsonInt(view["component size"]["height"])};
}

// Degrees as an integer; values beyond a turn are reduced to it.
int legacyAngle(json11::Json const& value)
{
    // fmod keeps the sign and the cast drops the fraction: 725.5 gives 5 and -370 gives -10.
    return static_cast<int>(std::fmod(jsonFloat(value), 360.0f));
}

} // namespace

void cState::readVersion1(json11::Json const& json)
{
    mVersion = zopCore::cVersion(zopCore::cString("3.0"));
    readNameAndDescription(json);
    // For a missing key json11 returns a reference to a static null value instead of throwing, so
    // an incomplete state reaches the conversion helpers as nulls.
    json11::Json const& state = json["state"];
    mDatasetReference.set(jsonText(state["dataset"]["identifier"]), jsonVersion(state["dataset"]["version"]));

    std::function<void()> const sections[] = {
        [&]
        {
            auto const services = cStateServices::get();
            auto database = services.mMorphidex.lock();
            if (!database)
                throw zopCore::cExceptionBase("No anatomy database to convert the state's anatomy");
            mAnatomy = std::make_shared<AnatomyState>();
            auto manager = services.mDatasetManager.lock();
            // Without a dataset manager the conversion goes ahead with an empty id map, whereas a
            // missing database fails the section.
            mAnatomy->fromVersion1JSON(state["anatomy"], *database,
                                       manager ? manager->getStructureIdMap()
                                               : AnatomyState::Version1IdMap());
        },
        [&]
        {
            json11::Json const& dissection = state["dissection"];
            json11::Json const& view = dissection["view"];
            m3D = std::make_shared<c3DState>(legacyCamera(
                mDatasetReference.getIdentifier(), legacyAngle(dissection["angle"]), legacyLocation(view),
                legacySize(view), jsonFloat(view["scale"]), jsonFloat(view["opacity"])));
        },
        [&] { mPlanes = std::make_shared<cPlanesState>(); },
        [&]
        {
            json11::Json const& volume = state["volume"];
            json11::Json const& view = volume["view"];
            // Of the old component size just the width is passed on here.
            mMPR = legacyMPR(mDatasetReference.getIdentifier(), jsonInt(volume["offset z"]),
                             legacyLocation(view), legacySize(view).width, jsonFloat(view["scale"]));
        },
        [&] { readViews(state); },
        [&]
        {
            // The old thumbnails folder is moved into the store's own, where an
            // image is named by its file name alone, as the current format reads it.
            zopCore::cString id = jsonText(json["id"]);
            // An id of "a1" gives "a1.png". A rejected id costs only the thumbnail: the state
            // still becomes ready.
            if (isSafeIdentifier(id))
                setThumbnailURI(zopIO::cURI(id + ".png"));
            else if (!id.isEmpty())
                logStateProblem("thumbnail of an old state with an unsafe id left out");
            setStatus(kStateReady);
        },
    };
    for (auto const& section : sections)
    {
        try
        {
            section();
        }
        catch (zopCore::cExceptionBase const& error)
        {
            // The first failure ends the loop, so the sections after it do not run. Exceptions not
            // derived from cExceptionBase pass through to the caller.
            logStateProblem(std::string("format 1.0 section failed: ") + error.what());
            mRawJSON = json;
            becomeUnusable(kStateDetailVersion1Section);
            return;
        }
    }
}

} // namespace Quoravex
