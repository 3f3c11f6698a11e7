/*
 * Builds in-memory model files for the loader tests and finds the reference data they compare
 * against: the folder named by an environment variable, and JSON files read from it.
 */
#pragma once

#include "json11.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Small model files written by the tests: a tetrahedron as OBJ text (one group
// per offset) and as binary little-endian PLY.
namespace prosectionFixtures
{

inline std::string objTetrahedra(std::vector<float> const& xOffsets)
{
    std::string text;
    int base = 0;
    for (size_t g = 0; g < xOffsets.size(); ++g)
    {
        float x = xOffsets[g];
        text += "g part" + std::to_string(g) + "\n";
        text += "v " + std::to_string(x) + " 0 0\nv " + std::to_string(x + 1) + " 0 0\nv " +
                std::to_string(x) + " 1 0\nv " + std::to_string(x) + " 0 1\n";
        // OBJ indices count from 1 across the whole file, so base moves on by four per group: the
        // second group's first face reads "f 5 7 6". The faces wind counter-clockwise seen from
        // outside.
        auto face = [&](int a, int b, int c)
        {
            text += "f " + std::to_string(base + a) + " " + std::to_string(base + b) + " " +
                    std::to_string(base + c) + "\n";
        };
        face(1, 3, 2);
        face(1, 2, 4);
        face(1, 4, 3);
        face(2, 3, 4);
        base += 4;
    }
    return text;
}

inline std::string plyTetrahedron(float x)
{
    std::string text = "ply\nformat binary_little_endian 1.0\nelement vertex 4\nproperty float x\n"
                       "property float y\nproperty float z\nelement face 4\n"
                       "property list uchar int vertex_indices\nend_header\n";
    float const vertices[4][3] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x, 0, 1}};
    for (auto const& v : vertices)
        text.append(reinterpret_cast<char const*>(v), sizeof(v));
    int32_t const faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (auto const& f : faces)
    {
        // A face takes 13 bytes: the count 3 and three 4-byte indices, counted from 0 here. The
        // header promises little-endian data, so copying raw bytes relies on a little-endian host.
        text.push_back(3);
        text.append(reinterpret_cast<char const*>(f), sizeof(f));
    }
    return text;
}

// Gives an empty path when the variable is unset; callers assert on that before building paths.
inline std::filesystem::path phantomFolder()
{
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// A parse failure is not reported: the result is then a null value, whose lookups yield null,
// empty or zero.
inline json11::Json readJSON(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string error;
    return json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
}

} // namespace prosectionFixtures
