/*
 * Holds a structure's names and side, converts them to and from JSON, and manages the
 * relationships that lead to its children. English texts live in mName and mShortName and those of
 * other languages in mTerms, so the getters and setters branch on kLanguageEnglish first.
 * Relationships sit in a map under their own type; the static addChild creates one on first use,
 * and the searches by child run through that map.
 */
#include "morphidex/cStructure.h"

#include "core/cExceptionBase.h"
#include "morphidex/Languages.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cRelationship.h"

namespace zopMorphidex
{

namespace
{

zopCore::cString stringOf(json11::Json const& value)
{
    // A value of another kind, such as a number, becomes the empty text instead of an error.
    return value.is_string() ? zopCore::cString(value.string_text()) : zopCore::cString();
}

StructureId idFrom(json11::Json const& id)
{
    return id.is_number() ? lowSixteenBits(id.int_value()) : 0;
}

int sideFrom(json11::Json const& side)
{
    // Any text other than these two means no side.
    return side.string_text() == "left" ? 1 : side.string_text() == "right" ? 2 : 0;
}

} // namespace

cStructure::cStructure(StructureId id, zopCore::cString name, zopCore::cString shortName, int side)
    : mId(id), mName(std::move(name)), mShortName(std::move(shortName)), mSide(side)
{
}

// What fromJSON reads, given to the members directly: an absent value leaves the default.
cStructure::cStructure(json11::Json const& json)
    : mId(idFrom(json["id"])), mName(stringOf(json["name"])), mShortName(stringOf(json["shortName"])),
      mSide(sideFrom(json["side"]))
{
}

cStructure::~cStructure() = default;

zopCore::cString cStructure::getName(int language) const
{
    if (language == kLanguageEnglish)
        return mName;
    // A language without an entry gives the empty text; there is no fallback to the English name
    // here.
    auto found = mTerms.find(language);
    return found == mTerms.end() ? zopCore::cString() : found->second.first;
}

zopCore::cString cStructure::getShortName(int language) const
{
    if (language == kLanguageEnglish)
        return mShortName;
    auto found = mTerms.find(language);
    return found == mTerms.end() ? zopCore::cString() : found->second.second;
}

void cStructure::setName(zopCore::cString name, int language)
{
    // For other languages operator[] creates a missing entry, so setting just the name leaves an
    // empty short name beside it.
    if (language == kLanguageEnglish)
        mName = std::move(name);
    else
        mTerms[language].first = std::move(name);
}

void cStructure::setShortName(zopCore::cString shortName, int language)
{
    if (language == kLanguageEnglish)
        mShortName = std::move(shortName);
    else
        mTerms[language].second = std::move(shortName);
}

zopCore::cString cStructure::getNameWithSide() const
{
    // Without this test a nameless structure with a side would yield the bare suffix.
    if (mName.isEmpty())
        return {};
    return mName + getSideSuffix(mSide, kLanguageEnglish, " - ");
}

// Updates in place: an absent or null key leaves its member alone, but a present value of the
// wrong kind resets it. A name given as the number 5 empties mName, and an unknown side text sets
// mSide to 0.
void cStructure::fromJSON(json11::Json const& json)
{
    json11::Json const& name = json["name"];
    if (!name.is_null())
        mName = stringOf(name);
    json11::Json const& shortName = json["shortName"];
    if (!shortName.is_null())
        mShortName = stringOf(shortName);
    json11::Json const& id = json["id"];
    if (!id.is_null())
        mId = idFrom(id);
    json11::Json const& side = json["side"];
    if (!side.is_null())
        mSide = sideFrom(side);
}

// Empty names and side 0 are left out, which the JSON constructor reads back as the defaults.
// Applied to an existing structure with fromJSON, a key left out keeps the old value instead.
// Terms and relationships are not written.
json11::Json cStructure::toJSON() const
{
    json11::Json::object object;
    if (!mName.isEmpty())
        object["name"] = mName.toStdString();
    if (!mShortName.isEmpty())
        object["shortName"] = mShortName.toStdString();
    object["id"] = static_cast<int>(mId);
    if (mSide == 1)
        object["side"] = "left";
    else if (mSide == 2)
        object["side"] = "right";
    return object;
}

// Goes through the setters, so English texts land in the English members; when both keys are
// absent no entry is created in mTerms.
void cStructure::readTerms(json11::Json const& json, int language)
{
    json11::Json const& name = json["name"];
    if (!name.is_null())
        setName(stringOf(name), language);
    json11::Json const& shortName = json["shortName"];
    if (!shortName.is_null())
        setShortName(stringOf(shortName), language);
}

json11::Json cStructure::termsToJSON(int language) const
{
    json11::Json::object object;
    auto found = mTerms.find(language);
    // This is also the result for kLanguageEnglish, whose texts are never put in mTerms; toJSON
    // writes those.
    if (found == mTerms.end())
        return object;
    if (!found->second.first.isEmpty())
        object["name"] = found->second.first.toStdString();
    if (!found->second.second.isEmpty())
        object["shortName"] = found->second.second.toStdString();
    return object;
}

int cStructure::compare(cStructure const& a, cStructure const& b)
{
    // The result 1 of compareNatural becomes -1 and any other nonzero result becomes 1, so its
    // value cannot be passed on unchanged.
    switch (a.mName.compareNatural(b.mName))
    {
    case 0:
        // Equal names order by side: left against right gives 1 - 2 = -1, so left comes first, and
        // no side comes before both.
        return a.mSide - b.mSide;
    case 1:
        return -1;
    default:
        return 1;
    }
}

RelationshipPtr cStructure::getRelationship(RelationshipType type) const
{
    auto found = mRelationships.find(type);
    return found == mRelationships.end() ? RelationshipPtr() : found->second;
}

void cStructure::addRelationship(RelationshipPtr const& relationship)
{
    if (!relationship)
        return;
    RelationshipType type = relationship->getType();
    // emplace alone would silently keep the old relationship and drop the new one, so the clash is
    // reported here.
    if (mRelationships.contains(type))
        throw zopCore::cExceptionBase("Relationship with type " + getRelationshipTypeName(type) +
                                      " already exists in structure " + mName +
                                      " (id: " + zopCore::cString(static_cast<int>(mId)) + ")");
    mRelationships.emplace(type, relationship);
}

bool cStructure::removeRelationship(RelationshipType type)
{
    return mRelationships.erase(type) > 0;
}

void cStructure::addChild(RelationshipType type, StructurePtr const& parent, StructurePtr const& child)
{
    // The parent must not be empty, as it is dereferenced at once. An existing relationship
    // ignores a child it already has.
    if (RelationshipPtr relationship = parent->getRelationship(type))
    {
        relationship->addChild(child);
        return;
    }
    auto relationship = std::make_shared<cRelationship>(type, parent);
    relationship->addChild(child);
    parent->addRelationship(relationship);
}

void cStructure::removeChild(RelationshipType type, StructurePtr const& parent, StructurePtr const& child)
{
    // Removing the last child leaves the relationship in place with no children, so
    // getRelationship still finds it.
    if (RelationshipPtr relationship = parent->getRelationship(type))
        relationship->removeChild(child);
}

StructurePtr cStructure::getChild(RelationshipType type, size_t index) const
{
    RelationshipPtr relationship = getRelationship(type);
    // A missing relationship and an index past the end both give an empty pointer.
    if (!relationship || index >= relationship->getChildren().size())
        return {};
    return relationship->getChildren()[index];
}

bool cStructure::hasChild(StructurePtr const& child, RelationshipType type) const
{
    if (!child)
        return false;
    // Type 0 searches all relationships and stops at the first hit. The stored pointers are
    // dereferenced unchecked, so the map must not hold an empty one.
    for (auto const& [relationshipType, relationship] : mRelationships)
        if ((type == 0 || type == relationshipType) && relationship->hasChild(child))
            return true;
    return false;
}

std::vector<RelationshipPtr> cStructure::getRelationshipsWithChild(StructurePtr const& child) const
{
    std::vector<RelationshipPtr> found;
    if (!child)
        return found;
    // The map is ordered by type, so the result is in ascending order of type.
    for (auto const& entry : mRelationships)
        if (entry.second->hasChild(child))
            found.push_back(entry.second);
    return found;
}

} // namespace zopMorphidex
