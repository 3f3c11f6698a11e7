/*
 * Builds the fixed vertex and index arrays of the unit shapes; makeUnitMesh picks the builder by
 * key and makes a new mesh on each call. An index array starts with the surface triangles, and
 * several shapes append line indices to it, so code that draws a part of the array depends on the
 * order and counts here. Corners are repeated where meeting faces need different normals.
 */
#include "graphics/UnitMeshes.h"

#include "core/cExceptionBase.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace zopGraphics
{

using zopMath::Vector3;

namespace
{

constexpr float kHalfSqrt2 = 0.7071f;

float radians(int degrees)
{
    return static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
}

void add(zopCore::cArray<uint32_t>& indices, std::initializer_list<uint32_t> values)
{
    for (uint32_t value : values)
        indices.append(value);
}

void addVertex(sUnitMesh& mesh, Vector3<float> const& position, Vector3<float> const& normal)
{
    mesh.positions.append(position);
    mesh.normals.append(normal);
}

// Nine rings of 36 from the equator up, the pole and the centre; triangles, then
// the lines along the rings and the meridians.
sUnitMesh sphere()
{
    // Covers only the half with z >= 0. On a unit sphere a point is also its own normal, so p is
    // passed twice.
    sUnitMesh mesh;
    for (int b = 0; b <= 80; b += 10)
        for (int a = 0; a < 360; a += 10)
        {
            Vector3<float> const p{std::cos(radians(a)) * std::cos(radians(b)),
                                   std::sin(radians(a)) * std::cos(radians(b)), std::sin(radians(b))};
            addVertex(mesh, p, p);
        }
    addVertex(mesh, {0, 0, 1}, {0, 0, 1});
    addVertex(mesh, {0, 0, 0}, {0, 0, 0});
    constexpr uint32_t kPole = 324;
    // Wraps the column so that a ring's last quad joins its start: v(2, 36) is 72, the same as
    // v(2, 0).
    auto const v = [](uint32_t r, uint32_t j) { return 36 * r + j % 36; };
    for (uint32_t r = 0; r <= 8; ++r)
        for (uint32_t j = 0; j < 36; ++j)
            if (r < 8)
                add(mesh.indices,
                    {v(r, j), v(r, j + 1), v(r + 1, j), v(r + 1, j), v(r, j + 1), v(r + 1, j + 1)});
            else
                add(mesh.indices, {v(r, j), v(r, j + 1), kPole});
    // Each step adds one segment along the ring and one up the meridian; these follow the 1836
    // triangle indices.
    for (uint32_t r = 0; r <= 8; ++r)
        for (uint32_t j = 0; j < 36; ++j)
            add(mesh.indices, {v(r, j), v(r, j + 1), v(r, j + 1), r < 8 ? v(r + 1, j + 1) : kPole});
    return mesh;
}

// Points 0 to 29 form the rim and 30 is the centre. After 90 triangle indices come 31 that run
// round the rim and back to 0.
sUnitMesh circle()
{
    sUnitMesh mesh;
    for (int a = 0; a < 360; a += 12)
        mesh.positions.append({std::cos(radians(a)), std::sin(radians(a)), 0});
    mesh.positions.append({0, 0, 0});
    for (uint32_t i = 1; i <= 30; ++i)
        add(mesh.indices, {30, i - 1, i % 30});
    for (uint32_t i = 0; i < 30; ++i)
        mesh.indices.append(i);
    mesh.indices.append(0);
    return mesh;
}

// Vertices 0-36 are the top ring and its centre, 37-73 the bottom ones, 74-109 the lower side ring
// and 110-145 the upper. The index code has these bases written in, so a changed loop shifts them.
sUnitMesh cylinder()
{
    sUnitMesh mesh;
    for (int a = 0; a < 360; a += 10)
        addVertex(mesh, {std::cos(radians(a)), 0.5f, -std::sin(radians(a))}, {0, 1, 0});
    addVertex(mesh, {0, 0.5f, 0}, {0, 1, 0});
    // z has the opposite sign to the top ring's, so the same index order faces down.
    for (int a = 0; a < 360; a += 10)
        addVertex(mesh, {std::cos(radians(a)), -0.5f, std::sin(radians(a))}, {0, -1, 0});
    addVertex(mesh, {0, -0.5f, 0}, {0, -1, 0});
    for (float y : {-0.5f, 0.5f})
        for (int a = 0; a < 360; a += 10)
            addVertex(mesh, {std::cos(radians(a)), y, -std::sin(radians(a))},
                      {std::cos(radians(a)), 0, -std::sin(radians(a))});
    for (uint32_t i = 1; i <= 36; ++i)
        add(mesh.indices, {36, i - 1, i % 36});
    for (uint32_t i = 1; i <= 36; ++i)
    {
        uint32_t const j = i % 36;
        add(mesh.indices, {74 + i - 1, 74 + j, 110 + j, 110 + j, 110 + i - 1, 74 + i - 1});
    }
    for (uint32_t i = 1; i <= 36; ++i)
        add(mesh.indices, {73, 37 + i - 1, 37 + i % 36});
    return mesh;
}

// Vertices 0-35 are the base ring, 36-71 copies of the apex, 72-107 the side ring and 108 the base
// centre. Each side triangle has its own apex copy, whose normal is the normalized sum of those at
// its two ring corners.
sUnitMesh cone()
{
    sUnitMesh mesh;
    auto const sideNormal = [](int a)
    {
        return Vector3<float>{kHalfSqrt2 * std::cos(radians(a)), -kHalfSqrt2,
                              -kHalfSqrt2 * std::sin(radians(a))};
    };
    for (int a = 0; a < 360; a += 10)
        addVertex(mesh, {std::cos(radians(a)), 1, -std::sin(radians(a))}, {0, 1, 0});
    for (int i = 0; i < 36; ++i)
    {
        Vector3<float> normal = sideNormal(((i + 35) % 36) * 10) + sideNormal(i * 10);
        normal.normalize();
        addVertex(mesh, {0, 0, 0}, normal);
    }
    for (int a = 0; a < 360; a += 10)
        addVertex(mesh, {std::cos(radians(a)), 1, -std::sin(radians(a))}, sideNormal(a));
    addVertex(mesh, {0, 1, 0}, {0, 1, 0});
    for (uint32_t i = 1; i <= 36; ++i)
        add(mesh.indices, {108, i - 1, i % 36});
    // Adding 35 before the modulo steps back one place without going below zero in uint32_t: i = 0
    // gives 107, 36, 72.
    for (uint32_t i = 0; i < 36; ++i)
        add(mesh.indices, {72 + (i + 35) % 36, 36 + i, 72 + i});
    add(mesh.indices, {108, 36});
    return mesh;
}

sUnitMesh rectangle(bool textured)
{
    sUnitMesh mesh;
    for (Vector3<float> const& p :
         {Vector3<float>{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}})
        addVertex(mesh, p, {0, 0, 1});
    if (textured)
        for (zopMath::Vector2<float> const& t : {zopMath::Vector2<float>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            mesh.textureCoordinates.append(t);
    add(mesh.indices, {0, 1, 2, 3, 0, 2});
    return mesh;
}

sUnitMesh cube()
{
    sUnitMesh mesh;
    for (int face = 0; face < 6; ++face)
    {
        int const k = face / 2;
        float const s = face % 2 == 0 ? -1.0f : 1.0f;
        for (float e : {-1.0f, 1.0f})
            for (float i : {-1.0f, 1.0f})
            {
                float p[3];
                p[k] = s / 2;
                // The factor s mirrors this axis on the negative faces, so one index pattern winds
                // outwards on all six.
                p[(k + 1) % 3] = i * s / 2;
                p[(k + 2) % 3] = e / 2;
                float n[3] = {0, 0, 0};
                n[k] = s;
                addVertex(mesh, {p[0], p[1], p[2]}, {n[0], n[1], n[2]});
            }
        auto const m = static_cast<uint32_t>(4 * face);
        add(mesh.indices, {m, m + 1, m + 2, m + 2, m + 1, m + 3});
    }
    // Read as one strip, these 16 indices cover the 12 edges in 15 segments, three of them walked
    // twice. The first two faces, vertices 0 to 7, already hold all eight corners.
    add(mesh.indices, {0, 1, 3, 2, 7, 6, 4, 5, 0, 2, 7, 5, 4, 1, 3, 6});
    return mesh;
}

sUnitMesh pyramid()
{
    sUnitMesh mesh;
    Vector3<float> const apex{0, 0, 0};
    Vector3<float> const nw{-0.5f, 0.5f, -1};
    Vector3<float> const sw{-0.5f, -0.5f, -1};
    Vector3<float> const se{0.5f, -0.5f, -1};
    Vector3<float> const ne{0.5f, 0.5f, -1};
    struct Side
    {
        Vector3<float> a, b, normal;
    };
    // With half width 0.5 and height 1, the first side's normal is (-1, 0, 0.5) scaled to unit
    // length: (-0.8944, 0, 0.4472).
    for (Side const& side : {Side{nw, sw, {-0.8944f, 0, 0.4472f}}, Side{sw, se, {0, -0.8944f, 0.4472f}},
                             Side{se, ne, {0.8944f, 0, 0.4472f}}, Side{ne, nw, {0, 0.8944f, 0.4472f}}})
        for (Vector3<float> const& p : {apex, side.a, side.b})
            addVertex(mesh, p, side.normal);
    for (Vector3<float> const& p : {sw, nw, se, ne})
        addVertex(mesh, p, {0, 0, -1});
    for (uint32_t i = 0; i < 12; ++i)
        mesh.indices.append(i);
    add(mesh.indices, {12, 13, 14, 14, 13, 15});
    // Index pairs for the eight edges: four from the apex, then four round the base.
    add(mesh.indices, {0, 1, 0, 2, 0, 7, 0, 8, 1, 2, 2, 7, 7, 8, 8, 1});
    return mesh;
}

} // namespace

sUnitMesh makeUnitMesh(uint32_t key)
{
    switch (key)
    {
    case kUnitSphere:
        return sphere();
    case kUnitCircle:
        return circle();
    case kUnitCylinder:
        return cylinder();
    case kUnitCone:
        return cone();
    case kUnitRectangle:
        return rectangle(false);
    case kUnitTexturedRectangle:
        return rectangle(true);
    case kUnitCube:
        return cube();
    case kUnitPyramid:
        return pyramid();
    default:
        throw zopCore::cExceptionBase("Invalid key.");
    }
}

} // namespace zopGraphics
