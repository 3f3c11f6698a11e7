#pragma once

#include "MorphidexFixtures.h"
#include "core/cLocale.h"
#include "morphidex/Languages.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"

#include <memory>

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

} // namespace morphidexFixtures
