/*
 * Reads and writes the colour file of a dataset and works out which colour each object shows.
 * fromJSON fills the file's colours; if they include structure or type colours, the object colours
 * stay empty until resolveColors has run with the database and the structure-to-object map. User
 * colours live in a map of their own, which loading and resolving leave alone and toJSON does not
 * write. Their setters change the map first and then fire the event with the former colours, so a
 * listener can compare old and new.
 */
#include "morphidex/cColorTable.h"

#include "core/cExceptionBase.h"
#include "math/MathJSON.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace zopMorphidex
{

namespace
{

using Color = cColorTable::Color;

// The key of a colour entry: a decimal integer, cut to 16 bits. Anything else
// is a damaged file.
uint16_t colorKey(std::string const& key)
{
    // strtol reports overflow only through errno, which it does not clear itself, hence the reset.
    // The INT32 limits matter where long has 64 bits. An empty key converts nothing and throws.
    // Keys in range wrap to 16 bits: "65541" becomes 5 and "-1" becomes 65535.
    char const* text = key.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        throw zopCore::cExceptionBase("Invalid colour entry key \"" + zopCore::cString(key) +
                                      "\": not a decimal number");
    return lowSixteenBits(static_cast<int>(value));
}

// An array of one-member objects {"id": colour}; the first entry of an id wins.
std::map<uint16_t, Color> readEntries(json11::Json const& json)
{
    std::map<uint16_t, Color> colors;
    for (auto const& element : json.array_items())
    {
        if (element.object_items().empty())
            continue;
        auto const& [key, value] = *element.object_items().begin();
        // Only the first member of an element is read. emplace keeps the earlier entry, so after
        // "5" a later "65541" changes nothing, yet its key is still checked and can throw.
        colors.emplace(colorKey(key), zopUtilities::jsonToColor4(value));
    }
    return colors;
}

json11::Json writeEntries(std::map<uint16_t, Color> const& colors)
{
    json11::Json::array entries;
    for (auto const& [id, color] : colors)
        entries.push_back(
            json11::Json::object{{std::to_string(id), zopUtilities::color4ToJSON(color, false)}});
    return entries;
}

} // namespace

cColorTable::cColorTable(json11::Json const& json)
{
    fromJSON(json);
}

cColorTable::~cColorTable() = default;

// The result refers to a stored entry when there is one, so it must not be kept across a change to
// the table.
Color const& cColorTable::getColor(ObjectId id, bool skipUserColors) const
{
    if (!skipUserColors)
    {
        auto user = mUserColors.find(id);
        if (user != mUserColors.end())
            return user->second;
    }
    auto resolved = mObjectColors.find(id);
    return resolved == mObjectColors.end() ? Color::kClear : resolved->second;
}

Color cColorTable::getStructureColor(ObjectId id) const
{
    auto found = mUserColors.find(id);
    return found == mUserColors.end() ? Color::kClear : found->second;
}

void cColorTable::setStructureColor(ObjectId id, Color const& color)
{
    // The old colour has to be taken before the map changes. Setting kClear removes the entry, so
    // getColor falls back to the resolved colour.
    ObjectColorMap previous{{id, getStructureColor(id)}};
    if (color == Color::kClear)
        mUserColors.erase(id);
    else
        mUserColors[id] = color;
    mColorsChangedEvent.fire(previous);
}

void cColorTable::setStructureColors(ObjectColorMap const& colors)
{
    ObjectColorMap previous = mUserColors;
    mUserColors = colors;
    // Objects that had no user colour are reported with kClear; emplace leaves the real old
    // colours alone. With 1 red before and 2 blue now, the event carries 1 red and 2 kClear.
    for (auto const& entry : colors)
        previous.emplace(entry.first, Color::kClear);
    mColorsChangedEvent.fire(previous);
}

void cColorTable::clearStructureColors()
{
    ObjectColorMap previous;
    previous.swap(mUserColors);
    mColorsChangedEvent.fire(previous);
}

bool cColorTable::needsResolution() const
{
    // Type colours need a known relationship type to be inherited along, so with type 0 they do
    // not call for resolution.
    return !mStructureColors.empty() || (!mTypeColors.empty() && mTypeColorRelationship != 0);
}

void cColorTable::resolveColors(cMorphidex const& database, std::map<StructureId, ObjectId> const& objectIds)
{
    if (!needsResolution())
        return;
    std::shared_ptr<cRelationshipIndex> index = database.getRelationshipIndex(mTypeColorRelationship, true);
    for (auto const& [structureId, objectId] : objectIds)
    {
        Color color = Color::kClear;
        if (StructurePtr structure = database.getStructure(structureId))
        {
            auto byStructure = mStructureColors.find(structure->getId());
            auto byObject = mColors.find(objectId);
            if (byStructure != mStructureColors.end())
                color = byStructure->second;
            else if (byObject != mColors.end())
                color = byObject->second;
            else if (index)
            {
                // Up the first parents of the type; a cycle ends the walk.
                auto visited = std::make_unique<StructureIdSet>();
                // The walk starts at the structure itself, so its own type colour comes before any
                // ancestor's. With 30 under 20 under 10 and type colours for 10 and 20, structure
                // 30 gets the colour of 20.
                for (StructurePtr current = structure; current && !visited->test(current->getId());
                     current = index->getRelated(current, 0))
                {
                    visited->set(current->getId());
                    auto inherited = mTypeColors.find(current->getId());
                    if (inherited != mTypeColors.end())
                    {
                        color = inherited->second;
                        break;
                    }
                }
            }
        }
        // emplace keeps a colour already present: when two structures map to one object, the lower
        // structure id decides. Results stay until fromJSON replaces them.
        mObjectColors.emplace(objectId, color);
    }
    // Objects of the file that no structure maps keep their own colour.
    mObjectColors.insert(mColors.begin(), mColors.end());
}

void cColorTable::fromJSON(json11::Json const& json)
{
    // Everything is read aside first, so a damaged file changes nothing.
    ObjectColorMap colors;
    StructureColorMap structureColors;
    StructureColorMap typeColors;
    RelationshipType typeRelationship = 0;
    if (json.is_array())
        colors = readEntries(json);
    else if (json.is_object())
    {
        colors = readEntries(json["colors"]);
        structureColors = readEntries(json["structureColors"]);
        json11::Json const& types = json["typeColors"];
        if (types.is_object())
        {
            // An unregistered type name gives 0, so the types must be registered before the colour
            // file is read.
            typeRelationship = getRelationshipTypeId(types["type"].string_value());
            typeColors = readEntries(types["colors"]);
        }
    }
    mColors = std::move(colors);
    mStructureColors = std::move(structureColors);
    mTypeColors = std::move(typeColors);
    mTypeColorRelationship = typeRelationship;
    // Without anything to resolve, the file's object colours are final.
    mObjectColors = needsResolution() ? ObjectColorMap() : mColors;
}

json11::Json cColorTable::toJSON() const
{
    // A table with object colours alone is written in the array shape; everything else, an empty
    // table included, becomes an object. fromJSON reads both.
    if (!mColors.empty() && mStructureColors.empty() && mTypeColors.empty() && mTypeColorRelationship == 0)
        return writeEntries(mColors);
    json11::Json::object object;
    if (!mColors.empty())
        object["colors"] = writeEntries(mColors);
    if (!mStructureColors.empty())
        object["structureColors"] = writeEntries(mStructureColors);
    if (!mTypeColors.empty() || mTypeColorRelationship != 0)
        object["typeColors"] =
            json11::Json::object{{"type", getRelationshipTypeName(mTypeColorRelationship).toStdString()},
                                 {"colors", writeEntries(mTypeColors)}};
    return object;
}

} // namespace zopMorphidex
