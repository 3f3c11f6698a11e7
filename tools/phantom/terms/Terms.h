#pragma once

#include <map>
#include <string>

#include "json11.hpp"
#include "tools/phantom/anatomy/Body.h"

namespace phantom
{

// The term database files (structures, relationships, Spanish terms), the three tree views and
// the map of older structure ids, keyed by file name relative to the resource folder.
std::map<std::string, json11::Json> termFiles(cBody const& body);

// The filtered layers view that hides the ribs below the thoracic cage (a test fixture).
json11::Json filteredLayersView();

// The dataset's colour table: "typeColors" by part-of inheritance, "structureColors" and
// "colors" by object id, built so that resolution gives every object its tissue colour.
json11::Json colourTable(cBody const& body, std::vector<int> const& objectIds);

// Resolves an object's colour from the colour table by the rule of the colour table: structure
// colour, then object colour, then the type colour of the first part-of ancestor that has one.
// Returns false when nothing gives a colour.
bool resolveColour(cBody const& body, json11::Json const& table, int objectId, sRGB& colour);

// {"1010": 1, ...} for the given objects.
json11::Json structureMap(std::vector<int> const& objectIds);

json11::Json colourJson(sRGB c);

} // namespace phantom
