/*
 * Builds the term database and the colour table as JSON values, and takes counts and walks
 * straight from the same body. Everything is derived from the arguments; no function keeps state
 * between calls or writes a file. colourTable and resolveColour are two halves of one rule: the
 * first leaves out a colour that part-of inheritance already gives, the second finds it again by
 * the same walk. A change to the walk or to the precedence of the lists therefore has to be made
 * in both.
 */
#include "tools/phantom/terms/Terms.h"

#include <set>

namespace phantom
{

using json11::Json;

namespace
{

// The child list is stored under type.childKey, so its name depends on the relationship type,
// while the parent is stored under "id" for every type.
Json relationshipFile(cBody const& body, sRelationshipType const& type)
{
    Json::array parents;
    for (auto const& r : body.relationships(type.name))
    {
        Json::array children(r.children.begin(), r.children.end());
        parents.push_back(Json::object{{"id", r.parent}, {type.childKey, children}});
    }
    return Json::object{{"relationship", type.name}, {"relationships", parents}};
}

// The id becomes the key as text: entry(160, {232, 224, 200}) gives {"160": {"red": 232, "green":
// 224, "blue": 200, "alpha": 255}}.
Json entry(int id, sRGB c)
{
    return Json::object{{std::to_string(id), colourJson(c)}};
}

} // namespace

Json colourJson(sRGB c)
{
    return Json::object{{"red", int(c.r)}, {"green", int(c.g)}, {"blue", int(c.b)}, {"alpha", 255}};
}

std::map<std::string, Json> termFiles(cBody const& body)
{
    std::map<std::string, Json> files;
    Json::array structures, terms;
    for (auto const& s : body.structures())
    {
        Json::object o{{"name", s.name}, {"id", s.id}};
        if (!s.shortName.empty())
            o["shortName"] = s.shortName;
        // Side 0 writes no key at all; 1 becomes "left" and any other value "right".
        if (s.side)
            o["side"] = s.side == 1 ? "left" : "right";
        structures.push_back(o);
        Json::object t{{"id", s.id}, {"name", s.nameEs}};
        if (!s.shortNameEs.empty())
            t["shortName"] = s.shortNameEs;
        terms.push_back(t);
    }
    files["morphidex.json"] = structures;
    for (auto const& type : relationshipTypes())
        files[type.file] = relationshipFile(body, type);
    files["localized/es/MorphidexTerms.json"] = Json::object{{"language", "es"}, {"terms", terms}};

    // The two trees of the anatomy panel are plain views: each region or system
    // is a top row once, with its own structures below it.
    files["regions.json"] = Json::object{
        {"name", "Regions"},
        {"nameId", 1201},
        {"view", Json::object{{"viewRelationship", "regional"},
                              {"childRelationships", Json::array{"regional", "part-of", "branch"}}}}};
    Json::array systems;
    for (int id : {129, 120, 121, 122, 123, 124, 125, 126, 127, 128})
        systems.push_back(
            Json::object{{"structure", id}, {"relationships", Json::array{"systemic", "part-of", "branch"}}});
    files["systems.json"] = Json::object{{"name", "Systems"}, {"nameId", 1202}, {"view", systems}};
    files["layers.json"] = Json::object{
        {"name", "Layers"},
        {"nameId", 1203},
        {"displayChildren", true},
        {"rootRelationship", "layer"},
        {"view", Json::object{{"viewRelationship", "layer"},
                              {"childRelationships", Json::array{"layer", "part-of", "branch"}}}}};

    // Older structure ids: an older "Heart" and "Aorta" entry and two renamed organs.
    files["v5-structure-to-v6-structure-map.json"] =
        Json::object{{"9171", Json::array{cBody::structureIdOf(96), cBody::structureIdOf(97),
                                          cBody::structureIdOf(98), cBody::structureIdOf(99)}},
                     {"9172", Json::array{cBody::structureIdOf(100), cBody::structureIdOf(101)}},
                     {"9140", Json::array{cBody::structureIdOf(140)}},
                     {"9153", Json::array{cBody::structureIdOf(153), cBody::structureIdOf(154)}}};
    return files;
}

// Repeats the "layers.json" object of termFiles and adds the two filter keys. Nothing links the
// two, so a change to one has to be repeated in the other if they are to differ in the filter
// alone.
Json filteredLayersView()
{
    return Json::object{
        {"name", "Layers"},
        {"nameId", 1203},
        {"displayChildren", true},
        {"rootRelationship", "layer"},
        {"filterRelationship", "part-of"},
        {"requireRelationship", "group"},
        {"view", Json::object{{"viewRelationship", "layer"},
                              {"childRelationships", Json::array{"layer", "part-of", "branch"}}}}};
}

Json colourTable(cBody const& body, std::vector<int> const& objectIds)
{
    // Inherited along part-of: bones from Skeleton, ventricles from Heart (atria override it),
    // the brain's parts from Brain, the intestinal segments and the aortic segments.
    Json::array typeColours{entry(160, {232, 224, 200}), entry(171, {140, 40, 45}),
                            entry(173, {205, 165, 155}), entry(175, {220, 160, 130}),
                            entry(176, {200, 140, 110}), entry(172, {200, 40, 40})};
    Json::array structureColours, objectColours;
    for (int objectId : objectIds)
    {
        auto const& s = body.byObject(objectId);
        bool tubeColour = s.priority == 50 || s.priority == 48; // vessels and nerves
        // These four stay out of the object colour branch below even if their priority is that of
        // a tube, so they can inherit a type colour.
        bool aortic = objectId >= 100 && objectId <= 103;
        sRGB inherited;
        bool inherits = false;
        // What the part-of walk alone would give.
        int current = s.id;
        // The structure's own id is looked up before any parent, so the nearest type colour wins.
        // The guard ends the walk after 32 levels should the relation loop.
        for (int guard = 0; guard < 32 && !inherits; ++guard)
        {
            for (auto const& tc : typeColours)
                if (tc.object_items().begin()->first == std::to_string(current))
                {
                    auto const& c = tc.object_items().begin()->second;
                    inherited = {(unsigned char)c["red"].int_value(), (unsigned char)c["green"].int_value(),
                                 (unsigned char)c["blue"].int_value()};
                    inherits = true;
                }
            int parent = 0;
            // A child listed under several parents follows the first one found. resolveColour
            // chooses in the same way, which is what makes it valid to leave an inherited colour
            // out.
            for (auto const& r : body.relationships("part-of"))
                for (int child : r.children)
                    if (child == current && !parent)
                        parent = r.parent;
            if (!parent)
                break;
            current = parent;
        }
        // If the nearest type colour is that of 160 and the object's own colour is also {232, 224,
        // 200}, no entry is written. With another colour it gets a structure entry, or an object
        // entry if it is a vessel or nerve outside 100 to 103.
        if (objectId == 140)
        {
            // The Liver: an object colour that its structure colour must beat.
            objectColours.push_back(entry(objectId, {60, 200, 60}));
            structureColours.push_back(entry(s.id, s.colour));
        }
        else if (tubeColour && !aortic)
            objectColours.push_back(entry(objectId, s.colour));
        else if (!(inherits && inherited == s.colour))
            structureColours.push_back(entry(s.id, s.colour));
    }
    return Json::object{{"colors", objectColours},
                        {"structureColors", structureColours},
                        {"typeColors", Json::object{{"type", "part-of"}, {"colors", typeColours}}}};
}

// Leaves colour untouched when it returns false. A list absent from the table counts as empty,
// because json11 yields a null value for an absent key and no items for null.
bool resolveColour(cBody const& body, Json const& table, int objectId, sRGB& colour)
{
    auto find = [](Json const& list, int id, sRGB& c)
    {
        for (auto const& e : list.array_items())
        {
            auto it = e.object_items().find(std::to_string(id));
            if (it != e.object_items().end())
            {
                c = {(unsigned char)it->second["red"].int_value(),
                     (unsigned char)it->second["green"].int_value(),
                     (unsigned char)it->second["blue"].int_value()};
                return true;
            }
        }
        return false;
    };
    int structure = cBody::structureIdOf(objectId);
    // The structure list is searched by structure id and the object list by object id. The second
    // search runs only if the first finds nothing, so an object colour cannot overwrite a
    // structure colour.
    if (find(table["structureColors"], structure, colour) || find(table["colors"], objectId, colour))
        return true;
    int current = structure;
    for (int guard = 0; guard < 64; ++guard)
    {
        if (find(table["typeColors"]["colors"], current, colour))
            return true;
        int parent = 0;
        for (auto const& r : body.relationships("part-of"))
            for (int child : r.children)
                if (child == current && !parent)
                    parent = r.parent;
        if (!parent)
            return false;
        current = parent;
    }
    return false;
}

namespace
{

// Appends the descendants depth first, each child directly before its own descendants. A child
// reached through two parents is listed twice. The relation must be free of cycles, as nothing
// here limits the depth.
void walk(cBody const& body, std::string const& type, int id, Json::array& out)
{
    for (auto const& r : body.relationships(type))
        if (r.parent == id)
            for (int child : r.children)
            {
                out.push_back(child);
                walk(body, type, child, out);
            }
}

} // namespace

Json termTruth(cBody const& body)
{
    Json::object types;
    for (auto const& type : relationshipTypes())
    {
        auto relations = body.relationships(type.name);
        std::set<int> children;
        // Pairs counts every parent-child link, while the set holds each child once to find the
        // roots. With 1 above {2, 3} and 2 above {4}, there are 2 parents, 3 pairs and the single
        // root 1.
        int pairs = 0;
        for (auto const& r : relations)
        {
            children.insert(r.children.begin(), r.children.end());
            pairs += int(r.children.size());
        }
        Json::array roots;
        for (auto const& r : relations)
            if (!children.count(r.parent))
                roots.push_back(r.parent);
        types[type.name] =
            Json::object{{"parents", int(relations.size())}, {"pairs", pairs}, {"roots", roots}};
    }
    Json::object walks;
    for (int id : {161, 176, 171, 100})
    {
        Json::array below;
        walk(body, "part-of", id, below);
        walks[std::to_string(id)] = below;
    }
    // The number of structures is computed, but structuresWithObject and viewItems are literals.
    // The 10 systems, for instance, match the ten ids listed in termFiles and have to be changed
    // along with them.
    return Json::object{{"structures", int(body.structures().size())},
                        {"structuresWithObject", 160},
                        {"relationships", types},
                        {"partOfBelow", walks},
                        {"viewItems", Json::object{{"regions", 9}, {"systems", 10}, {"layers", 4}}}};
}

// Keyed by structure id with the object id as value; if two objects shared a structure id, the
// later one in the list would replace the earlier.
Json structureMap(std::vector<int> const& objectIds)
{
    Json::object map;
    for (int o : objectIds)
        map[std::to_string(cBody::structureIdOf(o))] = o;
    return map;
}

} // namespace phantom
