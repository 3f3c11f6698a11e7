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
    return value.is_string() ? zopCore::cString(value.string_value()) : zopCore::cString();
}

bool isGiven(json11::Json const& object, char const* key)
{
    return !object[key].is_null();
}

} // namespace

cStructure::cStructure(StructureId id, zopCore::cString name, zopCore::cString shortName, int side)
    : mId(id), mName(std::move(name)), mShortName(std::move(shortName)), mSide(side)
{
}

cStructure::cStructure(json11::Json const& json)
{
    fromJSON(json);
}

cStructure::~cStructure() = default;

zopCore::cString cStructure::getName(int language) const
{
    if (language == kLanguageEnglish)
        return mName;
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

void cStructure::setName(zopCore::cString const& name, int language)
{
    if (language == kLanguageEnglish)
        mName = name;
    else
        mTerms[language].first = name;
}

void cStructure::setShortName(zopCore::cString const& shortName, int language)
{
    if (language == kLanguageEnglish)
        mShortName = shortName;
    else
        mTerms[language].second = shortName;
}

zopCore::cString cStructure::getNameWithSide() const
{
    if (mName.isEmpty())
        return {};
    return mName + getSideSuffix(mSide, kLanguageEnglish, " - ");
}

void cStructure::fromJSON(json11::Json const& json)
{
    if (isGiven(json, "name"))
        mName = stringOf(json["name"]);
    if (isGiven(json, "shortName"))
        mShortName = stringOf(json["shortName"]);
    if (isGiven(json, "id"))
        mId = json["id"].is_number() ? lowSixteenBits(json["id"].int_value()) : 0;
    if (isGiven(json, "side"))
    {
        std::string const& side = json["side"].string_value();
        mSide = side == "left" ? 1 : side == "right" ? 2 : 0;
    }
}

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

void cStructure::readTerms(json11::Json const& json, int language)
{
    if (isGiven(json, "name"))
        setName(stringOf(json["name"]), language);
    if (isGiven(json, "shortName"))
        setShortName(stringOf(json["shortName"]), language);
}

json11::Json cStructure::termsToJSON(int language) const
{
    json11::Json::object object;
    auto found = mTerms.find(language);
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
    switch (a.mName.compareNatural(b.mName))
    {
    case 0:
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
    if (RelationshipPtr relationship = parent->getRelationship(type))
        relationship->removeChild(child);
}

StructurePtr cStructure::getChild(RelationshipType type, size_t index) const
{
    RelationshipPtr relationship = getRelationship(type);
    if (!relationship || index >= relationship->getChildren().size())
        return {};
    return relationship->getChildren()[index];
}

bool cStructure::hasChild(StructurePtr const& child, RelationshipType type) const
{
    if (!child)
        return false;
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
    for (auto const& entry : mRelationships)
        if (entry.second->hasChild(child))
            found.push_back(entry.second);
    return found;
}

} // namespace zopMorphidex
