/*
 * Turns the pin manager's sets into rows addressed by index paths: the first index picks a set in
 * map order, the second a pin, the third a property. No row is cached; each query reads the
 * manager again, so the meaning of a path can shift when sets or pins change, and dataReplaced is
 * fired for such changes. Event connections are keyed by this object and must be removed before
 * the manager is replaced or the object dies.
 */
#include "volumeui/cPinsTreeDataSource.h"

#include "morphidex/Languages.h"
#include "morphidex/cStructure.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

#include <cstdio>
#include <sstream>

namespace zopVolumeApp
{

using zopUI::IndexPath;

namespace
{

// Must equal the number of entries in mRowNames and of the cases in valueOf, since getText uses
// one index for both.
constexpr size_t kPropertyRows = 13;

char const* pinSetTypeName(int type)
{
    switch (type)
    {
    case kPinSetTypeDataset:
        return "Dataset";
    case kPinSetTypeProsection:
        return "Prosection";
    case kPinSetTypeUser3D:
        return "User3D";
    case kPinSetTypeUserProsection:
        return "UserProsection";
    default:
        return "None";
    }
}

// Rounds to three decimals: 1, 0.5 and -2 give "(1.000, 0.500, -2.000)". A text too long for the
// buffer is cut by snprintf, which still ends it with a null.
std::string vectorText(zopMath::Vector3<float> const& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    return text;
}

char const* boolText(bool value)
{
    return value ? "true" : "false";
}

std::string valueOf(cPin const& pin, size_t property)
{
    switch (property)
    {
    case 0:
        return pinSetTypeName(pin.getPinSetType());
    case 1:
        return std::to_string(pin.getStructureId());
    case 2:
        // A pin may have no structure, so the pointer is tested before the name is read; a
        // structure 42 named Heart reads "Heart (42)".
        return pin.getStructure()
                   ? pin.getStructure()->getName(zopMorphidex::kLanguageEnglish).toStdString() + " (" +
                         std::to_string(pin.getStructure()->getId()) + ")"
                   : "NULL";
    case 3:
        return pin.getLabel().toStdString();
    case 4:
        return vectorText(pin.getPosition());
    case 5:
        return vectorText(pin.getDirection());
    case 6:
    {
        std::ostringstream text;
        text << "(" << pin.getColor().red << ", " << pin.getColor().green << ", " << pin.getColor().blue
             << ")";
        return text.str();
    }
    case 7:
        return vectorText(pin.getTextNormal());
    case 8:
        return "Up: " + vectorText(pin.getTextSideFallback()) + "  X: " + vectorText(pin.getTextDirection());
    case 9:
        return boolText(pin.isVisible());
    case 10:
        return boolText(pin.isTextVisible());
    case 11:
        return pin.getLabelMode() == 0 ? "false" : pin.getLabelMode() == 1 ? "true" : "indeterminate";
    // Only index 12 gets here, as getText turns away anything from kPropertyRows on.
    default:
        return boolText(pin.isStructureAvailable());
    }
}

} // namespace

cPinsTreeDataSource::cPinsTreeDataSource(std::shared_ptr<cPinManager> const& manager)
    : mRowNames{"Pin Type",      "Structure Id",    "Structure",           "Text",         "Location",
                "Direction",     "Color",           "Text Normal",         "Normal Space", "isVisible",
                "isTextVisible", "isStructureText", "isStructureAvailable"}
{
    setPinManager(manager);
}

cPinsTreeDataSource::~cPinsTreeDataSource()
{
    // The handlers capture this, so none may outlast the object.
    unbind();
}

void cPinsTreeDataSource::unbind()
{
    if (!mPinManager)
        return;
    // Reaches only the sets still in the map; those removed earlier were disconnected by the
    // removal handler.
    for (auto const& [type, pinSet] : mPinManager->getPinSetMap())
        pinSet->getListChangedEvent().disconnect(this);
    mPinManager->getPinSetAddedEvent().disconnect(this);
    mPinManager->getPinSetRemovedEvent().disconnect(this);
}

void cPinsTreeDataSource::watch(std::shared_ptr<cPinSet> const& pinSet)
{
    pinSet->getListChangedEvent().connect(this,
                                          [this](zopCore::ListChangeType, PinPtr) { dataReplaced.fire(); });
}

void cPinsTreeDataSource::setPinManager(std::shared_ptr<cPinManager> const& manager)
{
    // Has to come before the assignment, because unbind works on the old manager. It also keeps a
    // repeated call with the same manager from connecting twice.
    unbind();
    mPinManager = manager;
    if (manager)
    {
        manager->getPinSetAddedEvent().connect(this,
                                               [this](std::shared_ptr<cPinSet> pinSet, PinSetType)
                                               {
                                                   watch(pinSet);
                                                   dataReplaced.fire();
                                               });
        manager->getPinSetRemovedEvent().connect(this,
                                                 [this](std::shared_ptr<cPinSet> pinSet, PinSetType)
                                                 {
                                                     pinSet->getListChangedEvent().disconnect(this);
                                                     dataReplaced.fire();
                                                 });
        for (auto const& [type, pinSet] : manager->getPinSetMap())
            watch(pinSet);
    }
    dataReplaced.fire();
}

std::vector<std::shared_ptr<zopUI::cTableColumn>> cPinsTreeDataSource::getColumns()
{
    return {std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::Text, "", -1.0f),
            std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::Text, "Value", 300.0f)};
}

bool cPinsTreeDataSource::isEmpty()
{
    return !mPinManager || mPinManager->getPinSetMap().empty();
}

std::shared_ptr<cPinSet> cPinsTreeDataSource::pinSetAt(size_t index) const
{
    if (!mPinManager || index >= mPinManager->getPinSetMap().size())
        return nullptr;
    // The bounds test above keeps std::next from passing the map's end.
    return std::next(mPinManager->getPinSetMap().begin(), static_cast<long>(index))->second;
}

size_t cPinsTreeDataSource::getNumberOfChildren(IndexPath const& row)
{
    if (row.isEmpty() || row == zopUI::kRootPath)
        return mPinManager ? mPinManager->getPinSetMap().size() : 0;
    auto const pinSet = pinSetAt(row[0]);
    if (!pinSet)
        return 0;
    if (row.size() == 1)
        return pinSet->getPins().size();
    // A path {1, 4} answers 13 when the second set has at least five pins; property rows and
    // deeper paths answer 0.
    return row.size() == 2 && row[1] < pinSet->getPins().size() ? kPropertyRows : 0;
}

zopCore::cString cPinsTreeDataSource::getText(IndexPath const& row, size_t column)
{
    if (row.isEmpty() || row == zopUI::kRootPath)
        return column == 0 ? zopCore::cString("Pins") : zopCore::cString();
    auto const pinSet = pinSetAt(row[0]);
    if (!pinSet || column > 1)
        return {};
    if (row.size() == 1)
        return column == 0
                   ? zopCore::cString(pinSetTypeName(
                         std::next(mPinManager->getPinSetMap().begin(), static_cast<long>(row[0]))->first))
                   : zopCore::cString();
    // From here the path has at least two indices, so row[1] exists; row[2] is read only after the
    // two-index case has returned.
    auto const pins = pinSet->getPins();
    if (row[1] >= pins.size() || row.size() > 3)
        return {};
    if (row.size() == 2)
        return column == 0 ? pins[row[1]]->getPinId().toString() : zopCore::cString();
    if (row[2] >= kPropertyRows)
        return {};
    // With {1, 4, 3}, column 0 gives "Text" and column 1 the label of the second set's fifth pin.
    return column == 0 ? mRowNames[row[2]] : zopCore::cString(valueOf(*pins[row[1]], row[2]).c_str());
}

} // namespace zopVolumeApp
