#pragma once

// Term-database documents made in code, for the tests and the benchmark: a small
// hand-made anatomy and a generator of large databases.

#include "json11.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace morphidexFixtures
{

// The documents of one term database, by file name.
struct sTermFiles
{
    json11::Json mStructures;
    // The seven relationship files, in start-up order.
    std::vector<std::pair<std::string, json11::Json>> mRelationships;
    // "MorphidexTerms.json" of a second language.
    json11::Json mTerms;
    // The tree views "regions.json", "systems.json", "layers.json".
    std::vector<std::pair<std::string, json11::Json>> mViews;
};

// The relationship files and their types, in start-up order.
inline std::vector<std::pair<std::string, int>> const& relationshipFiles()
{
    static std::vector<std::pair<std::string, int>> const kFiles = {
        {"part-of.json", 1}, {"branch.json", 3}, {"regional.json", 4}, {"systemic.json", 5},
        {"tissue.json", 6},  {"group.json", 7},  {"layer.json", 8}};
    return kFiles;
}

inline json11::Json structure(int id, std::string const& name, std::string const& side = {})
{
    json11::Json::object object{{"id", id}, {"name", name}, {"shortName", name.substr(0, 3)}};
    if (!side.empty())
        object["side"] = side;
    return object;
}

inline json11::Json relationships(std::string const& type, std::string const& childKey,
                                  std::vector<std::pair<int, std::vector<int>>> const& parents)
{
    json11::Json::array list;
    for (auto const& [id, children] : parents)
        list.push_back(json11::Json::object{{"id", id}, {childKey, children}});
    return json11::Json::object{{"relationship", type}, {"relationships", list}};
}

// A small anatomy:
// - part-of: Body(1) > Head(2), Trunk(3); Head > Skull(4), Brain(5); Trunk > Heart(6), Lungs(7);
//   Lungs > Left lung(8, left), Right lung(9, right); Cardiovascular system(20) and Respiratory
//   system(22) are part of nothing;
// - systemic: 20 > Heart, Aorta(21); 22 > Lungs;
// - branch: Aorta > Left subclavian artery(23, left), Right coronary artery(40000, right);
//   40000 > Posterior descending artery(65535): ids above 15000;
// - group: Vital organs(30) > Heart, Brain, Lungs; Paired organs(31) > Lungs, Left lung, Right lung
//   (Lungs has two parents of one type);
// - layer: Superficial layer(50) > Deep layer(51) > Superficial layer: a cycle;
// - regional: Thorax(60) > Heart, Lungs; tissue: Muscle tissue(70) > Heart;
// - Japanese terms for some structures.
inline sTermFiles smallAnatomy()
{
    sTermFiles files;
    files.mStructures = json11::Json::array{
        structure(1, "Body"),
        structure(2, "Head"),
        structure(3, "Trunk"),
        structure(4, "Skull"),
        structure(5, "Brain"),
        structure(6, "Heart"),
        structure(7, "Lungs"),
        structure(8, "Lung", "left"),
        structure(9, "Lung", "right"),
        structure(20, "Cardiovascular system"),
        structure(21, "Aorta"),
        structure(22, "Respiratory system"),
        structure(23, "Subclavian artery", "left"),
        structure(30, "Vital organs"),
        structure(31, "Paired organs"),
        structure(40000, "Right coronary artery", "right"),
        structure(50, "Superficial layer"),
        structure(51, "Deep layer"),
        structure(60, "Thorax"),
        structure(65535, "Posterior descending artery"),
        structure(70, "Muscle tissue"),
    };
    files.mRelationships = {
        {"part-of.json",
         relationships("part-of", "parts", {{1, {2, 3}}, {2, {4, 5}}, {3, {6, 7}}, {7, {8, 9}}})},
        {"branch.json", relationships("branch", "branches", {{21, {23, 40000}}, {40000, {65535}}})},
        {"regional.json", relationships("regional", "regions", {{60, {6, 7}}})},
        {"systemic.json", relationships("systemic", "systems", {{20, {6, 21}}, {22, {7}}})},
        {"tissue.json", relationships("tissue", "tissues", {{70, {6}}})},
        {"group.json", relationships("group", "members", {{30, {6, 5, 7}}, {31, {7, 8, 9}}})},
        {"layer.json", relationships("layer", "members", {{50, {51}}, {51, {50}}})},
    };
    files.mTerms = json11::Json::object{
        {"language", "ja"},
        {"terms", json11::Json::array{
                      json11::Json::object{{"id", 1}, {"name", "体"}},
                      json11::Json::object{{"id", 6}, {"name", "心臓"}, {"shortName", "心"}},
                      json11::Json::object{{"id", 8}, {"name", "肺"}},
                      json11::Json::object{{"id", 999}, {"name", "存在しない"}},
                  }}};
    files.mViews = {
        {"regions.json",
         json11::Json::object{
             {"name", "Regions"},
             {"nameId", 658},
             {"rootRelationship", "part-of"},
             {"view", json11::Json::array{json11::Json::object{
                          {"structure", 1}, {"relationships", json11::Json::array{"part-of"}}}}}}},
        {"systems.json",
         json11::Json::object{
             {"name", "Systems"},
             {"nameId", 657},
             {"filterRelationship", "part-of"},
             {"requireRelationship", "regional"},
             {"view",
              json11::Json::object{{"viewRelationship", "systemic"},
                                   {"excludeChildren", json11::Json::array{"part-of"}},
                                   {"childRelationships", json11::Json::array{"systemic", "part-of"}}}}}},
        {"layers.json", json11::Json::object{{"name", "Layers"},
                                             {"displayChildren", false},
                                             {"view", json11::Json::object{{"viewRelationship", "layer"},
                                                                           {"childRelationships",
                                                                            json11::Json::array{"layer"}}}}}},
    };
    return files;
}

// A large database of ids 1 to count: a part-of tree of fan-out 8 under
// structure 1, twelve systems (ids 2 to 13) that each list every twelfth
// structure, and the other five files spread over the ids with overlapping
// child ranges (several parents per child); Japanese terms for every structure.
inline sTermFiles generatedDatabase(int count)
{
    sTermFiles files;
    json11::Json::array structures;
    json11::Json::array terms;
    static char const* const kSides[] = {"", "left", "right"};
    for (int id = 1; id <= count; ++id)
    {
        structures.push_back(structure(id, "Structure " + std::to_string(id), kSides[id % 3]));
        terms.push_back(json11::Json::object{
            {"id", id}, {"name", "構造 " + std::to_string(id)}, {"shortName", "構 " + std::to_string(id)}});
    }
    files.mStructures = structures;
    files.mTerms = json11::Json::object{{"language", "ja"}, {"terms", terms}};

    auto childrenEvery = [count](int step, int first, int number)
    {
        std::vector<std::pair<int, std::vector<int>>> parents;
        for (int parent = step; parent + first <= count; parent += step)
        {
            std::vector<int> children;
            for (int child = parent + first; child < parent + first + number && child <= count; ++child)
                children.push_back(child);
            parents.emplace_back(parent, children);
        }
        return parents;
    };
    std::vector<std::pair<int, std::vector<int>>> parts;
    for (int parent = 1; 8 * (parent - 1) + 2 <= count; ++parent)
    {
        std::vector<int> children;
        for (int child = 8 * (parent - 1) + 2; child <= 8 * parent + 1 && child <= count; ++child)
            children.push_back(child);
        parts.emplace_back(parent, children);
    }
    std::vector<std::pair<int, std::vector<int>>> systems;
    for (int system = 2; system <= 13 && system <= count; ++system)
    {
        std::vector<int> members;
        for (int member = 14 + system; member <= count; member += 12)
            members.push_back(member);
        systems.emplace_back(system, members);
    }
    files.mRelationships = {
        {"part-of.json", relationships("part-of", "parts", parts)},
        {"branch.json", relationships("branch", "branches", childrenEvery(5, 1, 3))},
        {"regional.json", relationships("regional", "regions", childrenEvery(97, 1, 150))},
        {"systemic.json", relationships("systemic", "systems", systems)},
        {"tissue.json", relationships("tissue", "tissues", childrenEvery(211, 1, 20))},
        {"group.json", relationships("group", "members", childrenEvery(53, 5, 60))},
        {"layer.json", relationships("layer", "members", childrenEvery(101, 1, 3))},
    };
    return files;
}

} // namespace morphidexFixtures
