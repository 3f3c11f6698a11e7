#pragma once

#include "MorphidexFixtures.h"
#include "core/cLocale.h"
#include "morphidex/Languages.h"
#include "morphidex/cMemoryIdentifiableObjectStateModel.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cStructure.h"

#include <map>
#include <memory>
#include <vector>

namespace morphidexFixtures
{

// Makes a locale current for one test and restores the previous one.
class cLocaleScope
{
public:
    explicit cLocaleScope(char const* identifier) : mSaved(zopCore::cLocale::getCurrent())
    {
        zopCore::cLocale::setCurrentLocale(zopCore::cLocale(identifier));
    }
    ~cLocaleScope() { zopCore::cLocale::setCurrentLocale(mSaved); }

private:
    zopCore::cLocale mSaved;
};

// A database loaded from the documents in start-up order.
inline std::shared_ptr<zopMorphidex::cMorphidex> loadDatabase(sTermFiles const& files)
{
    auto database = zopMorphidex::cMorphidex::create(files.mStructures);
    for (std::size_t file = 0; file < files.mRelationships.size(); ++file)
    {
        database->loadRelationships(files.mRelationships[file].second);
        database->buildRelationshipIndex(relationshipFiles()[file].second);
    }
    database->loadTerms(files.mTerms);
    return database;
}

// The ids of the structures, in their order.
inline std::vector<zopMorphidex::StructureId> ids(zopMorphidex::StructureList const& structures)
{
    std::vector<zopMorphidex::StructureId> result;
    for (auto const& structure : structures)
        result.push_back(structure->getId());
    return result;
}

// The small anatomy shown through a structure state model: object id =
// structure id + 100 for most structures, every object hidden (state 1).
// Trunk (3) and the structures above 21 have no object.
struct sDisplayedAnatomy
{
    sDisplayedAnatomy()
    {
        mModel->setMorphidex(mDatabase);
        mModel->setIdentifiableObjectStateModel(mObjects);
        std::map<zopMorphidex::StructureId, zopMorphidex::ObjectId> map;
        for (zopMorphidex::StructureId id : {1, 2, 4, 5, 6, 7, 8, 9, 20, 21})
            map[id] = static_cast<zopMorphidex::ObjectId>(id + 100);
        mModel->setObjectIdMap(map);
        mModel->beginChanges();
        for (auto const& entry : map)
            mObjects->setState(entry.second, 1);
        mModel->endChanges();
    }

    zopMorphidex::StructurePtr get(zopMorphidex::StructureId id) const { return mDatabase->getStructure(id); }

    std::shared_ptr<zopMorphidex::cMorphidex> mDatabase = loadDatabase(smallAnatomy());
    std::shared_ptr<zopMorphidex::cMemoryIdentifiableObjectStateModel> mObjects =
        std::make_shared<zopMorphidex::cMemoryIdentifiableObjectStateModel>(200);
    std::shared_ptr<zopMorphidex::cMorphidexStateModel> mModel =
        std::make_shared<zopMorphidex::cMorphidexStateModel>();
};

} // namespace morphidexFixtures
