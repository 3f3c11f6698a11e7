/*
 * Builds reproducible triangle meshes: one function makes a latitude-longitude sphere whose
 * vertices are pushed in or out by up to a tenth of the radius, and the other lays such spheres on
 * a cubic lattice with a different seed for each.
 */
#pragma once

#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

// Generated scenes for the partitioned-set tests and benchmarks: a grid of
// bumpy spheres, each a mesh of 2 * rings * segments triangles.
namespace generatedScene
{

// Both rings and segments must be at least 1, since they are divisors. The first and last vertex
// of a row share an angle but draw separate bumps, so they generally differ in distance from the
// centre.
inline std::shared_ptr<kwrGeometry::cTriangleMesh>
makeSphere(zopMath::Vector3<float> centre, float radius, uint32_t rings, uint32_t segments, uint32_t seed)
{
    auto mesh =
        std::make_shared<kwrGeometry::cTriangleMesh>((rings + 1) * (segments + 1), 2 * rings * segments);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> bump(0.9f, 1.1f);
    float const pi = 3.14159265f;
    for (uint32_t r = 0; r <= rings; ++r)
    {
        float theta = pi * static_cast<float>(r) / static_cast<float>(rings);
        for (uint32_t s = 0; s <= segments; ++s)
        {
            float phi = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            float length = radius * bump(random);
            mesh->addVertex(centre + zopMath::Vector3<float>{std::sin(theta) * std::cos(phi),
                                                             std::sin(theta) * std::sin(phi),
                                                             std::cos(theta)} *
                                         length);
        }
    }
    for (uint32_t r = 0; r < rings; ++r)
        for (uint32_t s = 0; s < segments; ++s)
        {
            // Rows lie segments + 1 vertices apart: with segments = 3, r = 1 and s = 2 the corners
            // are a = 6, b = 7, c = 10, d = 11. Both triangles wind counter-clockwise seen from
            // outside.
            uint32_t a = r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
            mesh->addTriangle(a, c, b);
            mesh->addTriangle(b, c, d);
        }
    return mesh;
}

// side^3 spheres of 2 * rings * segments triangles each, one unit apart.
inline zopCore::cArray<kwrGeometry::MeshPtr> makeScene(uint32_t side, uint32_t rings, uint32_t segments)
{
    zopCore::cArray<kwrGeometry::MeshPtr> meshes;
    // Bumps raise the radius to about 0.44 at most, under half the spacing, so neighbouring
    // spheres never touch.
    uint32_t seed = 1;
    for (uint32_t x = 0; x < side; ++x)
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t z = 0; z < side; ++z)
                meshes.append(makeSphere({float(x), float(y), float(z)}, 0.4f, rings, segments, seed++));
    return meshes;
}

} // namespace generatedScene
