/*
 * Serialises triangle meshes to Inventor, PLY and OBJ/MTL, returning each file as a string and
 * leaving the writing to the caller. Text output goes through string concatenation with f9 for
 * numbers, and binary output is collected in a cBytes buffer. Both Inventor encodings emit the
 * same four nodes in the same order, so a change to one belongs in the other too. Counts are
 * written ahead of the data they describe and come from the same vectors as that data.
 */
#include "tools/phantom/formats/MeshFiles.h"

#include "tools/phantom/core/Output.h"

namespace phantom
{

namespace
{

// Narrows to float first, so the text forms carry the same precision as the f32 values in the
// binary forms.
std::string f9(double v)
{
    return floatText(float(v));
}

std::string vectorList(char const* indent, char const* name, std::vector<sVec3> const& values)
{
    std::string out = std::string(indent) + name + " [\r\n";
    for (auto const& v : values)
        out += std::string(indent) + "\t" + f9(v.x) + " " + f9(v.y) + " " + f9(v.z) + ",\r\n";
    return out + indent + "]\r\n";
}

// The single mesh colour is repeated once per vertex, scaled from bytes to 0..1, so 255 becomes 1.
// The indent is passed in so that inventorScene can nest the same block one level deeper.
std::string textSeparator(sMesh const& mesh, sRGB colour, std::string const& indent)
{
    std::string in = indent + "\t", in2 = indent + "\t\t";
    std::vector<sVec3> colours(mesh.vertices.size(),
                               sVec3{colour.r / 255.0, colour.g / 255.0, colour.b / 255.0});
    std::string out = indent + "Separator {\r\n";
    out += in + "Coordinate3 {\r\n" + vectorList(in2.c_str(), "point", mesh.vertices) + in + "}\r\n";
    out += in + "Normal {\r\n" + vectorList(in2.c_str(), "vector", mesh.normals) + in + "}\r\n";
    out += in + "Color {\r\n" + vectorList(in2.c_str(), "vector", colours) + in + "}\r\n";
    out += in + "IndexedTriangleSet {\r\n" + in2 + "coordIndex [\r\n";
    for (auto const& t : mesh.triangles)
        out += in2 + "\t" + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " + std::to_string(t[2]) +
               ",\r\n";
    out += in2 + "]\r\n" + in + "}\r\n";
    return out + indent + "}\r\n";
}

// Writes the length, the characters and then zeros up to a multiple of four. "Separator" has 9
// characters and gets 3 zeros; the outer % 4 turns a padding of 4 into 0 for lengths that already
// fit. The stored length excludes the padding.
void binaryString(cBytes& out, std::string const& s)
{
    out.u32(uint32_t(s.size()));
    out.text(s);
    out.zeros((4 - s.size() % 4) % 4);
}

void binaryVectors(cBytes& out, char const* type, char const* name, std::vector<sVec3> const& values)
{
    binaryString(out, type);
    out.u32(0); // not a group
    out.u32(1); // one field
    binaryString(out, name);
    // Counts vectors, not floats: 10 vertices write 10 here, followed by 30 floats.
    out.u32(uint32_t(values.size()));
    for (auto const& v : values)
    {
        out.f32(float(v.x));
        out.f32(float(v.y));
        out.f32(float(v.z));
    }
    out.u32(0);
}

} // namespace

std::string inventorFile(sMesh const& mesh, sRGB colour, bool binary)
{
    if (!binary)
        return "#Inventor V3.0 ascii\r\n" + textSeparator(mesh, colour, "");
    std::vector<sVec3> colours(mesh.vertices.size(),
                               sVec3{colour.r / 255.0, colour.g / 255.0, colour.b / 255.0});
    cBytes out;
    out.text("#Inventor V3.0 binary\n");
    binaryString(out, "Separator");
    out.u32(2); // a group
    out.u32(0);
    // Must equal the number of nodes written below: Coordinate3, Normal, Color and
    // IndexedTriangleSet.
    out.u32(4); // children
    binaryVectors(out, "Coordinate3", "point", mesh.vertices);
    binaryVectors(out, "Normal", "vector", mesh.normals);
    binaryVectors(out, "Color", "vector", colours);
    binaryString(out, "IndexedTriangleSet");
    out.u32(0);
    out.u32(1); // one index list
    binaryString(out, "coordIndex");
    // Counts indices rather than triangles, so 2 triangles write 6. No separator values stand
    // between triangles.
    out.u32(uint32_t(mesh.triangles.size() * 3));
    for (auto const& t : mesh.triangles)
        for (auto i : t)
            out.u32(i);
    out.u32(0);
    return out.data();
}

std::string inventorScene(std::vector<std::pair<sMesh, sRGB>> const& meshes)
{
    std::string out = "#Inventor V3.0 ascii\r\nSeparator {\r\n";
    for (auto const& [mesh, colour] : meshes)
        out += textSeparator(mesh, colour, "\t");
    return out + "}\r\n";
}

// The text header fixes the record layout that follows: 15 bytes per vertex (three floats, three
// colour bytes) and 13 per face (a count byte of 3, three 32-bit indices). Changing a property
// line means changing the matching loop.
std::string plyFile(sMesh const& mesh, sRGB colour)
{
    cBytes out;
    out.text("ply\nformat binary_little_endian 1.0\ncomment generated phantom\n");
    out.text("element vertex " + std::to_string(mesh.vertices.size()) + "\n");
    out.text("property float x\nproperty float y\nproperty float z\n");
    out.text("property uchar red\nproperty uchar green\nproperty uchar blue\n");
    out.text("element face " + std::to_string(mesh.triangles.size()) + "\n");
    out.text("property list uchar int vertex_indices\nend_header\n");
    for (auto const& v : mesh.vertices)
    {
        out.f32(float(v.x));
        out.f32(float(v.y));
        out.f32(float(v.z));
        out.u8(colour.r);
        out.u8(colour.g);
        out.u8(colour.b);
    }
    for (auto const& t : mesh.triangles)
    {
        out.u8(3);
        for (auto i : t)
            out.u32(i);
    }
    return out.data();
}

// Writes the vertices of all parts, then all normals, then the faces, since OBJ numbers vertices
// and normals across the whole file. Each mesh needs one normal per vertex, because a face uses
// the same number for both.
std::string objFile(std::string const& objectName, std::string const& library,
                    std::vector<sObjPart> const& parts)
{
    std::string out = "# generated phantom\nmtllib " + library + "\no " + objectName + "\n";
    for (auto const& part : parts)
        for (auto const& v : part.mesh.vertices)
            out += "v " + f9(v.x) + " " + f9(v.y) + " " + f9(v.z) + " " + f9(part.colour.r / 255.0) + " " +
                   f9(part.colour.g / 255.0) + " " + f9(part.colour.b / 255.0) + "\n";
    for (auto const& part : parts)
        for (auto const& n : part.mesh.normals)
            out += "vn " + f9(n.x) + " " + f9(n.y) + " " + f9(n.z) + "\n";
    // OBJ indices start at 1. If the first part has 8 vertices, base is 9 for the second, whose
    // local index 0 becomes "9//9".
    size_t base = 1;
    for (auto const& part : parts)
    {
        out += "g " + part.name + "\nusemtl " + part.name + "\n";
        for (auto const& t : part.mesh.triangles)
        {
            out += "f";
            for (auto i : t)
                out += " " + std::to_string(base + i) + "//" + std::to_string(base + i);
            out += "\n";
        }
        base += part.mesh.vertices.size();
    }
    return out;
}

// Material names are the part names that objFile puts after "usemtl", so both functions need the
// same parts.
std::string mtlFile(std::vector<sObjPart> const& parts)
{
    std::string out = "# generated phantom\n";
    for (auto const& part : parts)
        out += "newmtl " + part.name + "\nKd " + f9(part.colour.r / 255.0) + " " + f9(part.colour.g / 255.0) +
               " " + f9(part.colour.b / 255.0) + "\nd 1\n\n";
    return out;
}

} // namespace phantom
