#pragma once

#include "core/cErrorProducer.h"
#include "json11.hpp"
#include "morphidex/MorphidexTypes.h"

#include <map>

namespace zopMorphidex
{

// The anatomy term database: every structure in file order, the structures that
// can be found by id, and one relationship index per loaded type. It is built
// from the structure file, the relationship files and the terms files, and
// writes the same three formats.
//
// The files may come from outside (a download address), so a damaged
// relationship file is checked whole before anything of it is applied: it
// throws and leaves the database as it was.
class cMorphidex : public zopCore::cErrorProducer
{
public:
    cMorphidex() = default;
    // Shares the structure objects and indexes; the error listeners stay behind.
    cMorphidex(cMorphidex const& other);
    cMorphidex& operator=(cMorphidex const&) = delete;
    ~cMorphidex() override;

    // Empty for a null document; otherwise a database loaded from the document
    // as a structure file (nothing when it is not an array). A reused id is
    // reported as an error and loading goes on.
    static std::shared_ptr<cMorphidex> create(json11::Json const& structures);

    StructurePtr getStructure(StructureId id) const;
    StructureList const& getStructureList() const { return mStructures; }
    // Appends and registers a structure; the id it would raise is left alone.
    void addStructure(StructurePtr const& structure);
    // A new structure with the next free id; empty for an empty name. Throws when
    // every id is taken.
    StructurePtr createStructure(zopCore::cString const& name, zopCore::cString const& shortName, int side);
    void removeStructure(StructurePtr const& structure);
    // The id that createStructure tries first.
    StructureId getNextId() const { return mNextId; }

    // Throws zopCore::cExceptionBase for an unknown type, a missing parent or
    // child, or a second relationship of one type for a parent.
    void loadRelationships(json11::Json const& document);
    void loadTerms(json11::Json const& document);

    json11::Json toJSON() const;
    json11::Json relationshipsToJSON(RelationshipType type) const;
    // Null when no structure has terms in the language (always for English).
    json11::Json termsToJSON(int language) const;

    void buildRelationshipIndex(RelationshipType type);
    std::shared_ptr<cRelationshipIndex> getRelationshipIndex(RelationshipType type, bool create) const;
    std::vector<RelationshipPtr> getRelationshipsWithChild(StructurePtr const& child) const;

private:
    // Relationships hold their children strongly, so relationships that form a
    // cycle (counterparts that name each other, or a damaged file) would keep
    // their structures alive for ever. The databases that share structures
    // share one of these; the last one to go releases every relationship of the
    // structures it ever held.
    class cRelationshipRelease
    {
    public:
        cRelationshipRelease() = default;
        cRelationshipRelease(cRelationshipRelease const&) = delete;
        cRelationshipRelease& operator=(cRelationshipRelease const&) = delete;
        ~cRelationshipRelease();
        void add(StructurePtr const& structure) { mStructures.push_back(structure); }

    private:
        std::vector<std::weak_ptr<cStructure>> mStructures;
    };

    void registerStructure(StructurePtr const& structure);
    void raiseNextId(StructureId id);

    std::shared_ptr<cRelationshipRelease> mRelease = std::make_shared<cRelationshipRelease>();
    StructureList mStructures;
    std::map<StructureId, StructurePtr> mStructureMap;
    // Built lazily by getRelationshipIndex, so mutable.
    mutable std::vector<std::shared_ptr<cRelationshipIndex>> mRelationshipIndexes;
    StructureId mNextId = 0;
};

} // namespace zopMorphidex
