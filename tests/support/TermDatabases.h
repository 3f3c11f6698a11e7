#pragma once

// Term databases for the panel tests and the benchmark: the phantom's (from its
// resources folder), the generated large one and the small hand-made one, each
// with a state model over a plain array of object states.

#include "../morphidex/MorphidexTestSupport.h"
#include "json11.hpp"
#include "morphidex/cMorphidexView.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace termDatabases
{

using ViewPtr = std::shared_ptr<zopMorphidex::cMorphidexView>;

struct sTermDatabase
{
    std::shared_ptr<zopMorphidex::cMorphidex> mDatabase;
    std::map<std::string, ViewPtr> mViews;
    std::shared_ptr<zopMorphidex::cMemoryIdentifiableObjectStateModel> mObjects =
        std::make_shared<zopMorphidex::cMemoryIdentifiableObjectStateModel>(65536);
    std::shared_ptr<zopMorphidex::cMorphidexStateModel> mModel =
        std::make_shared<zopMorphidex::cMorphidexStateModel>();

    zopMorphidex::StructurePtr get(zopMorphidex::StructureId id) const { return mDatabase->getStructure(id); }
    ViewPtr const& view(std::string const& name) const { return mViews.at(name); }

    void addView(std::string const& name, json11::Json const& document)
    {
        mViews[name] = zopMorphidex::cMorphidexView::create(mDatabase, document);
    }

    // Object id = structure id; the state follows the id: every fifth structure
    // has none, the others are present, visible, highlighted or pinned in turn.
    void showMixedStates()
    {
        static uint8_t const kStates[] = {0, 0x01, 0x03, 0x07, 0x0B};
        std::map<zopMorphidex::StructureId, zopMorphidex::ObjectId> map;
        for (auto const& structure : mDatabase->getStructureList())
            map[structure->getId()] = structure->getId();
        mModel->setMorphidex(mDatabase);
        mModel->setIdentifiableObjectStateModel(mObjects);
        mModel->setObjectIdMap(map);
        mModel->beginChanges();
        for (auto const& entry : map)
            mObjects->setState(entry.second, kStates[entry.first % 5]);
        mModel->endChanges();
    }
};

inline json11::Json readJson(std::string const& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    return json11::Json::parse(text.str(), error);
}

// Two plain views over any database: the items and their relationship types.
inline json11::Json plainView(std::string const& name, std::vector<int> const& structures,
                              json11::Json::array const& types, json11::Json::object extra = {})
{
    json11::Json::array items;
    for (int id : structures)
        items.push_back(json11::Json::object{{"structure", id}, {"relationships", types}});
    extra["name"] = name;
    extra["view"] = items;
    return extra;
}

// The phantom's database with its "regions" and "systems" views.
inline sTermDatabase phantomDatabase(std::string const& resources)
{
    sTermDatabase terms;
    terms.mDatabase = zopMorphidex::cMorphidex::create(readJson(resources + "/morphidex.json"));
    for (auto const& [file, type] : morphidexFixtures::relationshipFiles())
    {
        terms.mDatabase->loadRelationships(readJson(resources + "/" + file));
        terms.mDatabase->buildRelationshipIndex(type);
    }
    terms.addView("regions", readJson(resources + "/regions.json"));
    terms.addView("systems", readJson(resources + "/systems.json"));
    terms.showMixedStates();
    return terms;
}

// The generated database of ids 1 to count with the views "parts" (one item:
// the part-of tree under structure 1) and "systems" (the twelve systems with
// their members and the members' parts).
inline sTermDatabase generatedDatabase(int count)
{
    sTermDatabase terms;
    terms.mDatabase = morphidexFixtures::loadDatabase(morphidexFixtures::generatedDatabase(count));
    terms.addView("parts", plainView("Parts", {1}, {"part-of"}));
    terms.addView("systems",
                  plainView("Systems", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {"systemic", "part-of"}));
    terms.showMixedStates();
    return terms;
}

// The small anatomy with its views ("regions", "systems", "layers": the last
// one runs through a cycle of the layer relationship).
inline sTermDatabase smallDatabase()
{
    sTermDatabase terms;
    auto const files = morphidexFixtures::smallAnatomy();
    terms.mDatabase = morphidexFixtures::loadDatabase(files);
    for (auto const& [file, document] : files.mViews)
        terms.addView(file.substr(0, file.find('.')), document);
    terms.showMixedStates();
    return terms;
}

} // namespace termDatabases
