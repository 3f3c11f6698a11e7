/*
 * Moves a prosection between the running application, a record in memory and JSON. saveState fills
 * the record from the dataset manager, the views and the pin manager; toJSON and the JSON
 * constructor carry it through storage; applyState looks up the named series and prosection again
 * and restores pins, camera and activation. Both managers are reached through weak pointers, so a
 * step whose manager is gone is skipped. The user's pins may have to wait for the prosection to
 * load, so applyState hands them to a handler that disconnects after its first event.
 */
#include "app/state/cProsectionState.h"

#include "app/datasets/cDatasetManager.h"
#include "app/state/StateJSON.h"
#include "app/state/cStateServices.h"
#include "app/state/cStateViews.h"
#include "core/cExceptionBase.h"
#include "math/MathJSON.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

#include <string>

namespace Quoravex
{

namespace
{

// A structure id given as decimal text or as a number, 0 for anything else;
// false when it lies outside the 16-bit range.
bool readStructureId(json11::Json const& value, uint16_t& structureId)
{
    structureId = 0;
    std::string const& text = value.string_value();
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // Text that is not purely decimal, such as "12a", "-3" or an empty string, is accepted with id
    // 0, so the pin is kept without a structure.
    if (value.is_string() && !digits)
        return true;
    // std::stoi throws on a value too large for int, so text longer than five digits becomes
    // 65536, one above the 16-bit maximum. "70000" has five digits, is converted as it stands and
    // fails the same range check below.
    json11::Json number = digits ? json11::Json(text.size() > 5 ? 65536 : std::stoi(text)) : value;
    if (!number.is_number())
        return true;
    if (!isStructureIdNumber(number))
        return false;
    structureId = static_cast<uint16_t>(number.number_value());
    return true;
}

} // namespace

cProsectionState::cProsectionState(json11::Json const& json)
    : mIdentifier(jsonText(json["identifier"])), mVersion(jsonVersion(json["version"]))
{
    if (isPresent(json, "camera"))
        mCamera = sStateCamera::fromJSON(json["camera"]);
    readPins(json["pins"]);
    if (arePinsEnabled() && isPresent(json, "userPins"))
    {
        mUserPins = std::make_shared<cPinState>(zopVolumeApp::kPinSetTypeUserProsection, json["userPins"]);
        for (auto const& pin : mUserPins->getPins())
            pin->setTextNormal({0, 1, 0}, {1, 0, 0});
    }
}

cProsectionState::cProsectionState(cProsectionState const& other)
    : mIdentifier(other.mIdentifier), mVersion(other.mVersion), mPins(copyPins(other.mPins)),
      mUserPins(other.mUserPins ? std::make_shared<cPinState>(*other.mUserPins) : nullptr),
      mCamera(other.mCamera)
{
}

void cProsectionState::readPins(json11::Json const& pins)
{
    json11::Json::array const& elements = pins.array_items();
    size_t refused = 0;
    // The limit counts elements read, not pins accepted: a refused entry uses up a place, so a
    // long array can yield fewer than kMaximumPins pins.
    for (size_t i = 0; i < elements.size() && i < cPinState::kMaximumPins; ++i)
    {
        json11::Json const& element = elements[i];
        auto pin = std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeProsection, 0, nullptr);
        if (element["pinId"].is_string())
            pin->setPinId(zopUtilities::cUUID(zopCore::cString(element["pinId"].string_value())));
        else
        {
            uint16_t structureId = 0;
            if (!readStructureId(element["structureId"], structureId))
            {
                ++refused;
                continue;
            }
            pin->setStructureId(structureId);
        }
        pin->setVisible(true);
        // The label flag may be a boolean or text: "True" counts as true and other text as false.
        // A missing flag or one of another type leaves the new pin's default.
        json11::Json const& textVisible = element["textVisible"];
        if (textVisible.is_bool())
            pin->setTextVisible(textVisible.bool_value());
        else if (textVisible.is_string())
            pin->setTextVisible(jsonText(textVisible).equalsIgnoreCase(zopCore::cString("true")));
        mPins.push_back(pin);
    }
    // The sum just decides whether to log, so one message covers the whole array. The sizes are
    // compared before subtracting because size_t would wrap for a shorter array.
    if (refused + (elements.size() > cPinState::kMaximumPins ? elements.size() - cPinState::kMaximumPins : 0))
        logStateProblem("prosection pins over the limit or without a 16-bit structure id skipped");
}

json11::Json cProsectionState::toJSON() const
{
    json11::Json::object object{
        {"identifier", mIdentifier.toStdString()},
        {"version", versionText(mVersion)},
        {"camera", mCamera.toJSON()},
    };
    if (!mPins.empty())
    {
        json11::Json::array pins;
        for (auto const& pin : mPins)
            pins.push_back(json11::Json::object{{"structureId", static_cast<int>(pin->getStructureId())},
                                                {"textVisible", pin->isTextVisible()}});
        object["pins"] = pins;
    }
    if (arePinsEnabled() && mUserPins)
        object["userPins"] = mUserPins->toJSON();
    return object;
}

namespace
{

std::shared_ptr<cDatasetManager> datasetManager()
{
    return cStateServices::get().mDatasetManager.lock();
}

// Null means that the state holds no user prosection pins, so those on display are removed.
// saveState records an empty set as null for the same effect.
void applyUserPins(std::shared_ptr<cPinState> const& userPins)
{
    if (userPins)
    {
        userPins->applyState();
        return;
    }
    auto pins = cStateServices::get().mPinManager.lock();
    if (auto pinSet = pins ? pins->getPinSet(zopVolumeApp::kPinSetTypeUserProsection) : nullptr)
        pinSet->removeAllPins();
}

} // namespace

void cProsectionState::saveState()
{
    // Clearing first makes the early return below leave an empty record, not the values of an
    // earlier capture.
    clear();
    auto manager = datasetManager();
    auto prosection = manager ? manager->getActiveProsection() : nullptr;
    auto series = manager ? manager->getActiveProsectionSeries() : nullptr;
    if (!prosection || !series)
        return;
    // applyState splits this text at the last dot, so a series name may contain dots but a
    // prosection identifier must not.
    mIdentifier = series->getName() + "." + prosection->getIdentifier();
    mVersion = series->getVersion();
    if (auto views = cStateViews::get())
        mCamera = views->getProsectionCamera();
    if (auto const& pinSet = prosection->getPinSet())
        pinSet->forEachVisiblePin([this](auto const& pin)
                                  { mPins.push_back(std::make_shared<zopVolumeApp::cPin>(*pin)); });
    auto pins = cStateServices::get().mPinManager.lock();
    auto userSet = pins ? pins->getPinSet(zopVolumeApp::kPinSetTypeUserProsection) : nullptr;
    if (userSet && !userSet->getPins().empty())
    {
        mUserPins = std::make_shared<cPinState>(zopVolumeApp::kPinSetTypeUserProsection);
        mUserPins->saveState();
    }
}

void cProsectionState::applyState() const
{
    auto manager = datasetManager();
    if (!manager)
        return;
    int dot = mIdentifier.lastIndexOf(zopCore::cString("."));
    zopCore::cString seriesName = dot > 0 ? mIdentifier.substring(0, dot - 1) : zopCore::cString();
    zopCore::cString prosectionId = dot >= 0 ? mIdentifier.substring(dot + 1) : mIdentifier;
    auto series = manager->findProsectionSeries(seriesName);
    // Name and version must match exactly; a near match from the lookup is not used.
    if (!series || series->getName() != seriesName || !(series->getVersion() == mVersion))
        return;
    std::shared_ptr<zopVolumeApp::cProsection> prosection;
    for (auto const& candidate : series->getProsections())
        if (candidate->getIdentifier() == prosectionId)
            prosection = candidate;
    if (!prosection)
        return;
    if (auto const& pinSet = prosection->getPinSet())
    {
        auto pins = pinSet->getPins();
        // Hiding the whole set first leaves just the stored pins shown, whatever was visible
        // before.
        for (auto const& pin : pins)
            pin->setVisible(false);
        for (auto const& stored : mPins)
        {
            // The pin id is tried first, the structure id is the fallback, and the first hit is
            // kept. Structure id 0 is excluded because it means no structure and would match an
            // unrelated pin that has none either.
            std::shared_ptr<zopVolumeApp::cPin> match;
            for (auto const& pin : pins)
                if (!match && pin->getPinId() == stored->getPinId())
                    match = pin;
            for (auto const& pin : pins)
                if (!match && stored->getStructureId() != 0 &&
                    pin->getStructureId() == stored->getStructureId())
                    match = pin;
            if (match)
            {
                match->setVisible(true);
                match->setTextVisible(stored->isTextVisible());
            }
        }
    }
    applyCamera();
    // The prosection is already active, so there is no load to wait for and the user pins are
    // applied at once.
    if (manager->getActiveProsection() == prosection)
    {
        applyUserPins(mUserPins);
        return;
    }
    // The user pins wait for this prosection's load; a load of another one drops them.
    std::shared_ptr<cPinState> userPins = mUserPins;
    // The handler is stored in the manager's own event; a shared pointer inside it would form a
    // cycle and keep the manager alive.
    std::weak_ptr<cDatasetManager> weakManager = manager;
    // The record's address is the connection key, so a second applyState replaces a handler still
    // waiting from the first.
    manager->mProsectionChangedEvent.disconnect(this);
    manager->mProsectionChangedEvent.connect(this,
                                             [this, userPins, prosection, weakManager](auto const& loaded)
                                             {
                                                 if (loaded == prosection && userPins)
                                                     userPins->applyState();
                                                 if (auto owner = weakManager.lock())
                                                     owner->mProsectionChangedEvent.disconnect(this);
                                             });
    try
    {
        // The handler is connected before this call so that a load reported during the call is not
        // missed.
        manager->setActiveProsection(series, prosection, false, cDatasetManager::kState);
    }
    catch (zopCore::cExceptionBase const& error)
    {
        // Left connected, the handler could still apply the pins on some later load. The exception
        // ends here, so cStateApplier goes on to its remaining steps and its callback.
        manager->mProsectionChangedEvent.disconnect(this);
        logStateProblem(std::string("prosection of the state not activated: ") + error.what());
    }
}

void cProsectionState::applyCamera() const
{
    if (auto views = cStateViews::get())
        views->setProsectionCamera(mCamera);
}

void cProsectionState::closeProsection()
{
    if (auto manager = datasetManager())
        manager->setActiveProsection(nullptr, nullptr, true, cDatasetManager::kUser);
    if (auto views = cStateViews::get())
        views->resetProsectionView();
}

void cProsectionState::clear()
{
    mIdentifier = {};
    mVersion = {};
    mPins.clear();
    mUserPins.reset();
    mCamera = {};
}

} // namespace Quoravex
