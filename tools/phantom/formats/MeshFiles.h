#pragma once

#include <string>
#include <vector>

#include "tools/phantom/mesh/Mesh.h"

namespace phantom
{

// Writers of the mesh file formats, from their format descriptions. Floats are written with "%.9g"
// so that a reader gets back exactly the floats the generator used.

// Inventor-style file: a Separator holding Coordinate3, Normal, Color (one per vertex) and an
// IndexedTriangleSet with coordIndex only; text ("#Inventor V3.0 ascii") or binary encoding.
std::string inventorFile(sMesh const& mesh, sRGB colour, bool binary);

// Several meshes as one Inventor text file: one Separator per mesh inside a root Separator.
std::string inventorScene(std::vector<std::pair<sMesh, sRGB>> const& meshes);

// Binary little-endian PLY with x, y, z floats, red, green, blue bytes and triangle faces.
std::string plyFile(sMesh const& mesh, sRGB colour);

// An OBJ file with one group per named part ("g", "usemtl"), vertex colours, normals and faces
// "f v//n", and its material library with "Kd" of each part's colour.
struct sObjPart
{
    std::string name;
    sMesh mesh;
    sRGB colour;
};
std::string objFile(std::string const& objectName, std::string const& library,
                    std::vector<sObjPart> const& parts);
std::string mtlFile(std::vector<sObjPart> const& parts);

} // namespace phantom
