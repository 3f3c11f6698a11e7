#pragma once

#include "core/cString.h"
#include "json11.hpp"
#include "morphidex/MorphidexTypes.h"

#include <cstddef>
#include <map>
#include <utility>

namespace zopMorphidex
{

class cRelationshipFilter;

// One named anatomical structure: a 16-bit id (0: never found by id), English
// name and short name, a side (0 none, 1 left, 2 right), names in further
// languages, and the relationships in which it is the parent (one per type).
class cStructure
{
public:
    using RelationshipMap = std::map<RelationshipType, RelationshipPtr>;
    using FilterPtr = std::shared_ptr<cRelationshipFilter>;

    cStructure() = default;
    cStructure(StructureId id, zopCore::cString name, zopCore::cString shortName, int side);
    explicit cStructure(json11::Json const& json);
    virtual ~cStructure();

    StructureId getId() const { return mId; }
    int getSide() const { return mSide; }

    // The name in a language: the English name for index 2, else the stored
    // term or the empty text.
    zopCore::cString getName(int language) const;
    zopCore::cString getShortName(int language) const;
    // Index 2 assigns the English name (its change event fires on a real change);
    // other indexes create or update that language's entry.
    void setName(zopCore::cString const& name, int language);
    void setShortName(zopCore::cString const& shortName, int language);
    // The English name with " - Left" or " - Right"; empty when the name is.
    zopCore::cString getNameWithSide() const;
    // The change event of the English name.
    zopCore::cString::ChangeEvent& getNameChangeEvent() { return mName.getChangeEvent(); }

    // The structure-file object: "name", "shortName", "id", "side".
    void fromJSON(json11::Json const& json);
    json11::Json toJSON() const;
    // One entry of a terms file ("name", "shortName") for a language.
    void readTerms(json11::Json const& json, int language);
    json11::Json termsToJSON(int language) const;

    // Three-way order: natural order of the English names, then side.
    static int compare(cStructure const& a, cStructure const& b);

    RelationshipMap& getRelationships() { return mRelationships; }
    RelationshipMap const& getRelationships() const { return mRelationships; }
    RelationshipPtr getRelationship(RelationshipType type) const;
    // Throws when a relationship of the same type is already held.
    void addRelationship(RelationshipPtr const& relationship);
    bool removeRelationship(RelationshipType type);
    // Adds the child to the parent's relationship of the type, creating it.
    static void addChild(RelationshipType type, StructurePtr const& parent, StructurePtr const& child);
    static void removeChild(RelationshipType type, StructurePtr const& parent, StructurePtr const& child);
    StructurePtr getChild(RelationshipType type, size_t index) const;
    // Whether a relationship (of the type, or any with type 0) has the child.
    bool hasChild(StructurePtr const& child, RelationshipType type = 0) const;
    std::vector<RelationshipPtr> getRelationshipsWithChild(StructurePtr const& child) const;

    // The structures reached through the relationships of the given types, in
    // depth-first pre-order, each at most once per call; the filter may refuse a
    // child under one type and accept it under another.
    StructureList getRelatedStructures(RelationshipTypeList const& types, FilterPtr const& filter,
                                       bool recursive) const;
    size_t countRelatedStructures(RelationshipTypeList const& types, FilterPtr const& filter) const;
    // The n-th structure of the non-recursive walk, or empty; the second form
    // also gives the type through which it was reached (unchanged when empty).
    StructurePtr getRelatedStructureAt(RelationshipTypeList const& types, FilterPtr const& filter,
                                       size_t position) const;
    StructurePtr getRelatedStructureAt(RelationshipTypeList const& types, FilterPtr const& filter,
                                       size_t position, RelationshipType& type) const;

private:
    StructureId mId = 0;
    zopCore::cString mName;
    zopCore::cString mShortName;
    std::map<int, std::pair<zopCore::cString, zopCore::cString>> mTerms;
    int mSide = 0;
    RelationshipMap mRelationships;
};

} // namespace zopMorphidex
