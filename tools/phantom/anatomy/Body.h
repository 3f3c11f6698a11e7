#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/phantom/anatomy/Shapes.h"

namespace phantom
{

// A piece of a swept tube mesh: samples [from, to] of a tube.
struct sTubePiece
{
    Tube tube;
    size_t from, to;
};

struct sStructure
{
    int id = 0;
    int objectId = 0; // 0 for structures without an object (wholes, regions, systems, ...)
    std::string name, shortName, nameEs, shortNameEs;
    int side = 0; // 1 left, 2 right
    sRGB colour;
    int grey = 0;                  // Hounsfield-like value in the grey volume
    int priority = 0;              // the higher wins where shapes overlap
    Shape shape;                   // the structure's own function (meshes)
    Shape labelShape;              // as drawn into label volumes (thin tubes widened)
    std::vector<sTubePiece> tubes; // swept meshes; empty for surface meshes
    double labelDilation = 0;      // grown outward when the structure would own no voxel
};

// The relationship types of the term database, in the order of their files.
struct sRelationshipType
{
    std::string name;     // "part-of"
    std::string childKey; // "parts"
    std::string file;     // "part-of.json"
};

std::vector<sRelationshipType> const& relationshipTypes();

// One parent and its children of one relationship type.
struct sRelationship
{
    int parent;
    std::vector<int> children;
};

class cBody
{
public:
    // The model for labels drawn at the given voxel size (tubes thinner than 0.75 voxel widened).
    explicit cBody(double voxelSize);

    std::vector<sStructure> const& structures() const { return mStructures; }
    std::vector<sStructure>& structures() { return mStructures; }
    sStructure const& byObject(int objectId) const { return mStructures[mObjectIndex.at(objectId)]; }
    sStructure const& byId(int id) const;
    // Relationships of a type in file order: parents in structure-list order (ascending id).
    std::vector<sRelationship> relationships(std::string const& type) const;
    Shape const& bodySurface() const { return mBody; }
    double voxelSize() const { return mVoxel; }

    static constexpr double kMidline = 336; // x0
    // Every structure but the skin stays this deep under the body surface: the skin and the
    // subcutaneous fat cover it everywhere.
    static constexpr double kFatDepth = 15;
    static int structureIdOf(int objectId) { return 1000 + 10 * objectId; }

private:
    void addObjects();
    void addGroups();
    void addRelationships();
    sStructure& add(int objectId, char const* en, char const* es, sRGB colour, int grey, int priority,
                    int side = 0);
    void setShape(int objectId, Shape shape);
    void setTube(int objectId, Tube tube, size_t from = 0, size_t to = size_t(-1));
    void addTubes(int objectId, std::vector<Tube> const& tubes);
    void relate(std::string const& type, int parent, std::vector<int> children);
    // Cuts every structure but the skin to the region under the skin and fat.
    void keepUnderFat();

    double mVoxel;
    Shape mBody;
    std::vector<sStructure> mStructures;
    std::map<int, size_t> mObjectIndex;
    std::map<std::string, std::map<int, std::vector<int>>> mRelations;
};

} // namespace phantom
