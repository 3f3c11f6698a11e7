/*
 * Keeps user colours by structure id, while the dataset's colour table keeps them by object id.
 * Saving maps objects to structures through the dataset's state model, and applying maps them
 * back. The JSON form is grouped the other way round, by colour, so writing and reading both go
 * through an ordered map from colour to ids. That order also settles conflicts on reading.
 */
#include "app/state/cCustomColorState.h"

#include "app/datasets/cQuoravexDataset.h"
#include "app/state/StateJSON.h"
#include "app/state/cStateServices.h"
#include "math/MathJSON.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidexStateModel.h"

#include <set>
#include <string>
#include <tuple>

namespace Quoravex
{

namespace
{

using Color = zopMath::Color4<unsigned char>;

// Compares red, then green, blue and alpha, so colours that differ only in alpha form separate
// groups.
struct sColorOrder
{
    bool operator()(Color const& a, Color const& b) const
    {
        return std::tie(a.red, a.green, a.blue, a.alpha) < std::tie(b.red, b.green, b.blue, b.alpha);
    }
};

using ColorGroups = std::map<Color, std::set<uint16_t>, sColorOrder>;

} // namespace

cCustomColorState::cCustomColorState(std::map<uint16_t, Color> const& objectColors,
                                     std::map<uint16_t, uint16_t> const& objectToStructure)
{
    for (auto const& [objectId, color] : objectColors)
    {
        auto structure = objectToStructure.find(objectId);
        // Objects come in ascending id and emplace keeps an existing entry: if objects 3 and 7
        // both belong to structure 40, the colour of 3 stays. Objects without a structure are
        // dropped.
        if (structure != objectToStructure.end())
            mColors.emplace(structure->second, color);
    }
}

namespace
{

std::shared_ptr<cQuoravexDataset> currentDatasetWithColors()
{
    auto dataset = cStateServices::get().currentDataset();
    if (dataset && dataset->getColorTable() && dataset->getMorphidexStateModel())
        return dataset;
    return nullptr;
}

} // namespace

void cCustomColorState::saveState()
{
    // Cleared before the dataset is looked up, so saving without a usable dataset gives an empty
    // state, not the colours of an earlier save.
    mColors.clear();
    auto dataset = currentDatasetWithColors();
    if (!dataset)
        return;
    std::map<uint16_t, uint16_t> objectToStructure;
    for (auto const& [objectId, color] : dataset->getColorTable()->getStructureColors())
        objectToStructure[objectId] = dataset->getMorphidexStateModel()->getStructureIdForObjectId(objectId);
    mColors = cCustomColorState(dataset->getColorTable()->getStructureColors(), objectToStructure).mColors;
}

void cCustomColorState::applyState() const
{
    auto dataset = currentDatasetWithColors();
    if (!dataset)
        return;
    zopMorphidex::cColorTable::ObjectColorMap objectColors;
    for (auto const& [structureId, color] : mColors)
        if (auto objectId = dataset->getMorphidexStateModel()->getObjectIdForStructureId(structureId))
            objectColors.emplace(objectId, color);
    dataset->getColorTable()->setStructureColors(objectColors);
}

json11::Json cCustomColorState::toJSON() const
{
    ColorGroups groups;
    for (auto const& [structureId, color] : mColors)
        groups[color].insert(structureId);
    json11::Json::array elements;
    for (auto const& [color, structureIds] : groups)
    {
        json11::Json::array ids(structureIds.begin(), structureIds.end());
        elements.push_back(
            json11::Json::object{{"color", zopUtilities::color4ToJSON(color, true)}, {"structures", ids}});
    }
    return elements;
}

void cCustomColorState::readJSON(json11::Json const& json)
{
    mColors.clear();
    if (!isListWithinBound(json, kMaximumStateListEntries, "userStructureColors"))
        return;
    ColorGroups groups;
    size_t refused = 0;
    for (json11::Json const& element : json.array_items())
    {
        Color color = zopUtilities::jsonToColor4(element["color"]);
        if (groups.count(color))
            continue;
        // This creates the entry even if no id follows, so the colour counts as seen and a later
        // element with it is ignored.
        std::set<uint16_t>& ids = groups[color];
        for (json11::Json const& id : element["structures"].array_items())
        {
            if (!isStructureIdNumber(id))
            {
                // Refused ids are counted, so a long bad list costs one log line instead of one
                // per id.
                ++refused;
                continue;
            }
            ids.insert(static_cast<uint16_t>(id.number_value()));
        }
    }
    if (refused)
        logStateProblem(std::to_string(refused) +
                        " structure colours of ids that are not in 0-65535 refused");
    // The smallest colour wins: an id listed under (255, 0, 0) and (0, 0, 255) gets the second, as
    // its red is lower, whatever the order in the document.
    for (auto const& [color, ids] : groups)
        for (uint16_t id : ids)
            mColors.emplace(id, color);
}

} // namespace Quoravex
