#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/phantom/anatomy/Body.h"

namespace phantom
{

// A triangle mesh with one normal per vertex, triangles wound counter-clockwise seen from outside.
struct sMesh
{
    std::vector<sVec3> vertices;
    std::vector<sVec3> normals;
    std::vector<std::array<uint32_t, 3>> triangles;

    void append(sMesh const& other);
    sBox bounds() const;
    // Six times the enclosed volume (positive for an outward mesh).
    double signedVolume6() const;
    // Every edge is used by exactly two triangles, once in each direction.
    bool isClosed() const;
    // Triangles facing against the normals of their vertices: where a grid too coarse for a thin
    // part folds the surface over itself.
    size_t foldedTriangleCount() const;
    void translate(sVec3 d);
};

// The surface f = 0 of a shape by naive surface nets on a grid of spacing h: one vertex per cell
// that the surface crosses, moved onto the surface by two Newton steps; quads split along the
// shorter diagonal. Checkerboard faces of the grid are resolved first, so the result is closed.
// The shape's box must hold the whole shape: the outermost grid points are taken as outside.
sMesh surfaceNets(cShape const& shape, double h);

// The surface of a shape, the grid refined until a small shape gives triangles and a thin one
// no longer folds (at most one triangle in fifty facing against its normals).
sMesh closedSurface(cShape const& shape, double h);

// Moves every vertex that lies less than `depth` under the body surface onto that depth, along the
// body function's gradient.
void keepUnder(sMesh& mesh, cShape const& bodySurface, double depth);

// A tube between two of its samples swept with rings of 12 vertices about every h millimetres
// (parallel-transport frames) and closed by flat caps.
sMesh sweepTube(cTube const& tube, size_t from, size_t to, double h);

// The mesh of a structure: its tubes swept, or its surface extracted (refined until not empty).
// Every structure but the skin is kept under the skin and fat.
sMesh structureMesh(sStructure const& s, cShape const& bodySurface, double h);

// The first triangle a ray hits: distance along the (unit) direction, or negative when none.
double intersectRay(sMesh const& mesh, sVec3 origin, sVec3 direction);

} // namespace phantom
