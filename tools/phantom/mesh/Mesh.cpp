/*
 * Turns implicit shapes and sampled tubes into closed triangle meshes, and measures, moves and
 * ray-tests the result. A shape is a function that is negative inside and positive outside, and
 * the extraction, the gradient steps and the skin test all rest on that sign. structureMesh
 * chooses the route: tubes are swept ring by ring, other structures go through closedSurface,
 * which repeats surfaceNets at finer spacings until the mesh is usable. Everything but the skin is
 * then pushed below the body surface by keepUnder. The functions share no state; a mesh is passed
 * from step to step by value or reference.
 */
#include "tools/phantom/mesh/Mesh.h"

#include <algorithm>
#include <cmath>

#include "tools/phantom/core/Parallel.h"

namespace phantom
{

void sMesh::append(sMesh const& other)
{
    // Must be read before the vertices are inserted, because the added triangles count from the
    // other mesh's own zero. With 100 vertices present, triangle {0, 1, 2} becomes {100, 101,
    // 102}.
    uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    for (auto t : other.triangles)
        triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

sBox sMesh::bounds() const
{
    sBox b;
    for (auto const& v : vertices)
        b.add(v);
    return b;
}

// Adds the triple product of each triangle, six times the signed volume of the tetrahedron it
// spans with the coordinate origin. On a closed mesh the parts outside cancel, so the place of the
// origin does not matter. For the unit corner tetrahedron only the slanted face contributes,
// giving 1, a volume of 1/6.
double sMesh::signedVolume6() const
{
    double sum = 0;
    for (auto const& t : triangles)
        sum += dot(vertices[t[0]], cross(vertices[t[1]], vertices[t[2]]));
    return sum;
}

bool sMesh::isClosed() const
{
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    edges.reserve(triangles.size() * 3);
    for (auto const& t : triangles)
        for (int e = 0; e < 3; ++e)
            edges.push_back({t[size_t(e)], t[size_t((e + 1) % 3)]});
    // Sorting the directed edges serves both tests: a repeated edge becomes its own neighbour, and
    // the reversed edge can be found by binary search.
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size(); ++i)
    {
        if (i + 1 < edges.size() && edges[i + 1] == edges[i])
            return false; // an edge used twice in one direction
        if (!std::binary_search(edges.begin(), edges.end(), std::make_pair(edges[i].second, edges[i].first)))
            return false; // an edge without its opposite
    }
    // An empty mesh passes the loop without a failure, so it is ruled out here.
    return !triangles.empty();
}

size_t sMesh::foldedTriangleCount() const
{
    size_t folded = 0;
    for (auto const& t : triangles)
    {
        // The face normal is left unnormalised since only the sign of the dot product counts. A
        // triangle of zero area gives 0 and is not counted as folded.
        sVec3 face = cross(vertices[t[1]] - vertices[t[0]], vertices[t[2]] - vertices[t[0]]);
        if (dot(face, normals[t[0]] + normals[t[1]] + normals[t[2]]) < 0)
            ++folded;
    }
    return folded;
}

void sMesh::translate(sVec3 d)
{
    for (auto& v : vertices)
        v = v + d;
}

namespace
{

// Central differences: six evaluations at distance e on either side of p, divided by the span 2e.
// The result points to where the function grows, which is outward for these shapes.
sVec3 gradient(cShape const& shape, sVec3 p, double e)
{
    return sVec3{shape.eval(p + sVec3{e, 0, 0}) - shape.eval(p - sVec3{e, 0, 0}),
                 shape.eval(p + sVec3{0, e, 0}) - shape.eval(p - sVec3{0, e, 0}),
                 shape.eval(p + sVec3{0, 0, e}) - shape.eval(p - sVec3{0, 0, e})} /
           (2 * e);
}

} // namespace

// Works in four passes over one array of samples: evaluate the grid, repair checkerboard faces,
// put a vertex in each cell with mixed corners, then join the four cells around each grid edge
// that changes sign.
sMesh surfaceNets(cShape const& shape, double h)
{
    // The margin of two spacings keeps the outermost points, which are forced to outside below,
    // clear of the shape itself.
    sBox box = shape.box().grown(2 * h);
    int n[3];
    // Counts points, not cells: a side of 10 at h = 3 needs ceil(3.33) = 4 cells and so 5 points.
    for (int a = 0; a < 3; ++a)
        n[a] = std::max(3, int(std::ceil((box.max[a] - box.min[a]) / h)) + 1);
    auto at = [&](int i, int j, int k)
    { return (size_t(k) * size_t(n[1]) + size_t(j)) * size_t(n[0]) + size_t(i); };
    auto point = [&](int i, int j, int k) { return box.min + sVec3{i * h, j * h, k * h}; };
    std::vector<double> f(size_t(n[0]) * n[1] * n[2]);
    // Blocks of 4 x 4 x 4 points whose corners all lie far from the surface on one side take
    // that side without evaluating every point.
    constexpr int kBlock = 4;
    // This is 7.2 h, a little more than the diagonal of a block, 4 h times the square root of 3,
    // or about 6.93 h. As long as the function changes no faster than distance does, a block whose
    // corners exceed this value cannot contain the surface.
    double far = kBlock * h * 1.8;
    int blocks[3] = {(n[0] + kBlock - 1) / kBlock, (n[1] + kBlock - 1) / kBlock,
                     (n[2] + kBlock - 1) / kBlock};
    parallelFor(blocks[2],
                [&](int bk)
                {
                    for (int bj = 0; bj < blocks[1]; ++bj)
                        for (int bi = 0; bi < blocks[0]; ++bi)
                        {
                            int lo[3] = {bi * kBlock, bj * kBlock, bk * kBlock};
                            int hi[3] = {std::min(lo[0] + kBlock, n[0] - 1),
                                         std::min(lo[1] + kBlock, n[1] - 1),
                                         std::min(lo[2] + kBlock, n[2] - 1)};
                            double sign = 0;
                            bool farAway = true;
                            for (int c = 0; c < 8 && farAway; ++c)
                            {
                                double v = shape.eval(point(c & 1 ? hi[0] : lo[0], c & 2 ? hi[1] : lo[1],
                                                            c & 4 ? hi[2] : lo[2]));
                                // One corner that is near the surface, or whose sign differs from
                                // the corner before it, ends the loop and has the whole block
                                // evaluated point by point.
                                farAway = std::fabs(v) > far && (c == 0 || (v > 0) == (sign > 0));
                                sign = v;
                            }
                            for (int k = lo[2]; k <= hi[2]; ++k)
                                for (int j = lo[1]; j <= hi[1]; ++j)
                                    for (int i = lo[0]; i <= hi[0]; ++i)
                                    {
                                        bool border = i == 0 || j == 0 || k == 0 || i == n[0] - 1 ||
                                                      j == n[1] - 1 || k == n[2] - 1;
                                        // In a far block the last corner's value stands for the
                                        // whole block; its sign is what the later passes need
                                        // there.
                                        double v = farAway ? sign : shape.eval(point(i, j, k));
                                        // Border points get at least h, which makes them outside
                                        // and lets the surface close before the grid ends. An
                                        // exact zero becomes slightly positive, so a sample is
                                        // strictly inside or outside.
                                        f[at(i, j, k)] = border ? std::max(v, h) : (v == 0 ? 1e-9 : v);
                                    }
                        }
                });

    // Resolve checkerboard faces (they would give edges of four triangles) by moving the inside
    // corner nearest to the surface outside; a moved corner puts its faces back on the list.
    auto faceCorners = [&](int axis, int i, int j, int k, size_t idx[4])
    {
        // The face lies across the given axis: axis 0 gives u = y and v = z. Bit 0 of q steps
        // along u and bit 1 along v, so corners 0 and 3 form one diagonal and 1 and 2 the other.
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        int c[3] = {i, j, k};
        // The work list may hold faces that start at -1 or reach past the last point; they are
        // rejected here, before an index is formed from them.
        if (i < 0 || j < 0 || k < 0 || c[u] + 1 >= n[u] || c[v] + 1 >= n[v] || i >= n[0] || j >= n[1] ||
            k >= n[2])
            return false;
        for (int q = 0; q < 4; ++q)
        {
            int d[3] = {i, j, k};
            d[u] += q & 1;
            d[v] += q >> 1;
            idx[q] = at(d[0], d[1], d[2]);
        }
        return true;
    };
    std::vector<std::array<int, 4>> work;
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i)
            {
                bool in = f[at(i, j, k)] < 0;
                // Looking at the forward neighbours is enough to seed the list: in a checkerboard
                // face the first corner differs from the next one along u, so the point the face
                // starts from is mixed.
                bool mixed = (i + 1 < n[0] && (f[at(i + 1, j, k)] < 0) != in) ||
                             (j + 1 < n[1] && (f[at(i, j + 1, k)] < 0) != in) ||
                             (k + 1 < n[2] && (f[at(i, j, k + 1)] < 0) != in);
                if (mixed)
                    for (int axis = 0; axis < 3; ++axis)
                        work.push_back({axis, i, j, k});
            }
    // The loop ends because a change turns an inside point into an outside one and nothing turns
    // it back.
    while (!work.empty())
    {
        auto [axis, i, j, k] = work.back();
        work.pop_back();
        size_t idx[4];
        if (!faceCorners(axis, i, j, k, idx))
            continue;
        bool in[4];
        for (int q = 0; q < 4; ++q)
            in[q] = f[idx[q]] < 0;
        if (!(in[0] == in[3] && in[1] == in[2] && in[0] != in[1]))
            continue;
        // Inside values are negative, so the larger one is nearer to the surface: of -0.2 and -0.9
        // the corner with -0.2 is moved.
        size_t pick =
            in[0] ? (f[idx[0]] > f[idx[3]] ? idx[0] : idx[3]) : (f[idx[1]] > f[idx[2]] ? idx[1] : idx[2]);
        f[pick] = 1e-6;
        int pi = int(pick % size_t(n[0])), pj = int(pick / size_t(n[0]) % size_t(n[1])),
            pk = int(pick / (size_t(n[0]) * size_t(n[1])));
        // A grid point touches four faces across each axis, twelve in total. Stepping back by 0 or
        // 1 along the two other axes gives the points these faces start from.
        for (int a = 0; a < 3; ++a)
            for (int du = -1; du <= 0; ++du)
                for (int dv = -1; dv <= 0; ++dv)
                {
                    int d[3] = {pi, pj, pk};
                    d[(a + 1) % 3] += du;
                    d[(a + 2) % 3] += dv;
                    work.push_back({a, d[0], d[1], d[2]});
                }
    }

    sMesh mesh;
    // Holds the vertex index for each cell, or -1 for a cell the surface does not cross.
    std::vector<int32_t> cellVertex(size_t(n[0] - 1) * (n[1] - 1) * (n[2] - 1), -1);
    auto cellAt = [&](int i, int j, int k)
    { return (size_t(k) * size_t(n[1] - 1) + size_t(j)) * size_t(n[0] - 1) + size_t(i); };
    // The corner number is a bit pattern: bit 0 for x, bit 1 for y, bit 2 for z. The edge table
    // below relies on it, listing the edges along x, then y, then z.
    static int const corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    static int const edge[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int k = 0; k + 1 < n[2]; ++k)
        for (int j = 0; j + 1 < n[1]; ++j)
            for (int i = 0; i + 1 < n[0]; ++i)
            {
                double v[8];
                int inside = 0;
                for (int c = 0; c < 8; ++c)
                {
                    v[c] = f[at(i + corner[c][0], j + corner[c][1], k + corner[c][2])];
                    inside += v[c] < 0;
                }
                if (inside == 0 || inside == 8)
                    continue;
                sVec3 sum;
                int crossings = 0;
                for (auto const& e : edge)
                {
                    double a = v[e[0]], b = v[e[1]];
                    if ((a < 0) == (b < 0))
                        continue;
                    // Where the straight line between the two values reaches zero: a = -1 and b =
                    // 3 give t = 0.25. The signs differ, so the divisor is not zero.
                    double t = a / (a - b);
                    sVec3 pa = point(i + corner[e[0]][0], j + corner[e[0]][1], k + corner[e[0]][2]);
                    sVec3 pb = point(i + corner[e[1]][0], j + corner[e[1]][1], k + corner[e[1]][2]);
                    sum = sum + lerp(pa, pb, t);
                    ++crossings;
                }
                // A cell with both inside and outside corners has at least three crossed edges, so
                // this does not divide by zero.
                sVec3 p = sum / crossings;
                sVec3 lo = point(i, j, k), hi = point(i + 1, j + 1, k + 1);
                sVec3 g;
                for (int step = 0; step < 2; ++step)
                {
                    g = gradient(shape, p, h * 0.05);
                    double g2 = dot(g, g);
                    // One Newton step along the gradient. With a value of 0.2 and a gradient of
                    // length 2 the point moves by 0.1. Where the gradient almost vanishes the
                    // point stays, since the division would throw it far away.
                    if (g2 > 1e-12)
                        p = p - g * (shape.eval(p) / g2);
                }
                // Stay within reach of the cell, so that a stray step cannot fold the surface.
                sVec3 margin{h * 0.5, h * 0.5, h * 0.5};
                p = vmin(vmax(p, lo - margin), hi + margin);
                cellVertex[cellAt(i, j, k)] = int32_t(mesh.vertices.size());
                mesh.vertices.push_back(p);
                // The gradient of the last step: the point moved by a fraction of a cell at most.
                mesh.normals.push_back(normalized(g));
            }

    auto quad = [&](int32_t a, int32_t b, int32_t c, int32_t d)
    {
        // The indices cannot be -1: the four cells around a sign-changing edge each contain that
        // edge, so each has mixed corners and received a vertex.
        uint32_t A = uint32_t(a), B = uint32_t(b), C = uint32_t(c), D = uint32_t(d);
        if (length(mesh.vertices[A] - mesh.vertices[C]) <= length(mesh.vertices[B] - mesh.vertices[D]))
        {
            mesh.triangles.push_back({A, B, C});
            mesh.triangles.push_back({A, C, D});
        }
        else
        {
            mesh.triangles.push_back({A, B, D});
            mesh.triangles.push_back({B, C, D});
        }
    };
    // Starting at 1 keeps the reads of the cells at index - 1 within the array.
    for (int k = 1; k + 1 < n[2]; ++k)
        for (int j = 1; j + 1 < n[1]; ++j)
            for (int i = 1; i + 1 < n[0]; ++i)
            {
                bool in = f[at(i, j, k)] < 0;
                // Edge along x to (i + 1, j, k): cells around it in the y-z plane.
                if (in != (f[at(i + 1, j, k)] < 0))
                {
                    // Listed in this order, the four cells turn counter-clockwise seen from +x.
                    // That faces outward when the inside point is at i; when it is at i + 1 the
                    // order is reversed. The y and z cases below follow the same pattern.
                    int32_t q[4] = {cellVertex[cellAt(i, j - 1, k - 1)], cellVertex[cellAt(i, j, k - 1)],
                                    cellVertex[cellAt(i, j, k)], cellVertex[cellAt(i, j - 1, k)]};
                    in ? quad(q[0], q[1], q[2], q[3]) : quad(q[3], q[2], q[1], q[0]);
                }
                if (in != (f[at(i, j + 1, k)] < 0))
                {
                    int32_t q[4] = {cellVertex[cellAt(i - 1, j, k - 1)], cellVertex[cellAt(i - 1, j, k)],
                                    cellVertex[cellAt(i, j, k)], cellVertex[cellAt(i, j, k - 1)]};
                    in ? quad(q[0], q[1], q[2], q[3]) : quad(q[3], q[2], q[1], q[0]);
                }
                if (in != (f[at(i, j, k + 1)] < 0))
                {
                    int32_t q[4] = {cellVertex[cellAt(i - 1, j - 1, k)], cellVertex[cellAt(i, j - 1, k)],
                                    cellVertex[cellAt(i, j, k)], cellVertex[cellAt(i - 1, j, k)]};
                    in ? quad(q[0], q[1], q[2], q[3]) : quad(q[3], q[2], q[1], q[0]);
                }
            }
    return mesh;
}

// Both from and to are sample indices and are included. Rings sit on existing samples, without
// interpolation, so their spacing is at least h except before the last one: samples 1 apart with h
// = 2.5 give a ring at every third sample.
sMesh sweepTube(cTube const& tube, size_t from, size_t to, double h)
{
    auto const& s = tube.samples();
    std::vector<size_t> rings{from};
    double run = 0;
    for (size_t i = from + 1; i < to; ++i)
    {
        run += length(s[i].p - s[i - 1].p);
        if (run >= h)
        {
            rings.push_back(i);
            run = 0;
        }
    }
    if (rings.back() != to)
        rings.push_back(to);
    constexpr int kRing = 12;
    constexpr double kPi = 3.14159265358979323846;
    sMesh mesh;
    sVec3 normal;
    std::vector<sVec3> tangents;
    for (size_t r = 0; r < rings.size(); ++r)
    {
        size_t i = rings[r];
        // Taken from the samples on both sides, even those outside from..to, so two pieces that
        // meet at a sample get the same direction there. At the ends of the tube it is one-sided.
        sVec3 t = normalized(s[std::min(i + 1, s.size() - 1)].p - s[i > 0 ? i - 1 : 0].p);
        // The first ring takes any direction across the tangent, built from an axis that is not
        // nearly parallel to it. Later rings project the previous normal onto their own plane,
        // which keeps the rings from twisting against each other.
        if (r == 0)
        {
            sVec3 any = std::fabs(t.x) < 0.9 ? sVec3{1, 0, 0} : sVec3{0, 1, 0};
            normal = normalized(cross(cross(t, any), t));
        }
        else
            normal = normalized(normal - t * dot(normal, t));
        sVec3 binormal = cross(t, normal);
        tangents.push_back(t);
        for (int k = 0; k < kRing; ++k)
        {
            double a = 2 * kPi * k / kRing;
            sVec3 radial = normal * std::cos(a) + binormal * std::sin(a);
            mesh.vertices.push_back(s[i].p + radial * s[i].r);
            mesh.normals.push_back(radial);
        }
    }
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t k = 0; k < kRing; ++k)
        {
            // The modulo joins the twelfth vertex back to the first: in ring 1, k = 11 gives a0 =
            // 23 and a1 = 12, with 35 and 24 as their partners in the next ring.
            uint32_t a0 = r * kRing + k, a1 = r * kRing + (k + 1) % kRing;
            uint32_t b0 = a0 + kRing, b1 = a1 + kRing;
            mesh.triangles.push_back({a0, a1, b1});
            mesh.triangles.push_back({a0, b1, b0});
        }
    uint32_t last = uint32_t(rings.size() - 1) * kRing;
    // Each cap is a fan around one extra centre vertex and reuses the rim vertices, so no edge is
    // left open. The start fan is wound the other way round because it faces against the tangent.
    uint32_t start = uint32_t(mesh.vertices.size());
    mesh.vertices.push_back(s[rings.front()].p);
    mesh.normals.push_back(-tangents.front());
    uint32_t end = start + 1;
    mesh.vertices.push_back(s[rings.back()].p);
    mesh.normals.push_back(tangents.back());
    for (uint32_t k = 0; k < kRing; ++k)
    {
        mesh.triangles.push_back({start, (k + 1) % kRing, k});
        mesh.triangles.push_back({end, last + k, last + (k + 1) % kRing});
    }
    return mesh;
}

sMesh structureMesh(sStructure const& s, cShape const& bodySurface, double h)
{
    sMesh mesh;
    // Each piece is closed by itself and pieces are not merged, so where two overlap the signed
    // volume counts the shared part twice.
    if (!s.tubes.empty())
    {
        for (auto const& piece : s.tubes)
            mesh.append(sweepTube(*piece.tube, piece.from, piece.to, h));
        keepUnder(mesh, bodySurface, cBody::kFatDepth);
        return mesh;
    }
    // Object 1 is the skin, the very surface that the other structures are kept under, so it skips
    // keepUnder.
    if (s.objectId == 1)
        return closedSurface(bodySurface, h);
    mesh = closedSurface(*s.shape, h);
    keepUnder(mesh, bodySurface, cBody::kFatDepth);
    return mesh;
}

sMesh closedSurface(cShape const& shape, double h)
{
    sMesh mesh;
    // Tries h, h/2, h/4 and h/8 until a triangle appears; the mesh can still be empty after that,
    // and writeModels checks for it.
    for (int refine = 0; refine < 4 && mesh.triangles.empty(); ++refine)
        mesh = surfaceNets(shape, h = refine ? h / 2 : h);
    // Halves the spacing reached so far, at most twice more. With 1000 triangles, 20 folded ones
    // are accepted and 21 start another round.
    for (int refine = 0; refine < 2 && mesh.foldedTriangleCount() * 50 > mesh.triangles.size(); ++refine)
        mesh = surfaceNets(shape, h /= 2);
    return mesh;
}

void keepUnder(sMesh& mesh, cShape const& bodySurface, double depth)
{
    for (auto& v : mesh.vertices)
        for (int step = 0; step < 4; ++step)
        {
            // The surface function is negative inside, so at depth 5 a vertex with value -3 has an
            // excess of 2 and must move inward, while one with -6 is deep enough. Positions change
            // here but the normals stay as they were.
            double excess = bodySurface.eval(v) + depth;
            if (excess <= 0)
                break;
            sVec3 g = gradient(bodySurface, v, 0.25);
            double g2 = dot(g, g);
            if (g2 < 1e-12)
                break;
            // A little beyond the depth, so that the float coordinates of the file stay under it.
            v = v - g * ((excess + 0.01) / g2);
        }
}

double intersectRay(sMesh const& mesh, sVec3 origin, sVec3 direction)
{
    // Slab test against the mesh's bounds first.
    sBox bounds = mesh.bounds();
    double t0 = 0, t1 = 1e30;
    for (int a = 0; a < 3; ++a)
    {
        // A ray parallel to this pair of faces either misses the box or is not limited by them;
        // dividing by its direction would be meaningless.
        if (std::fabs(direction[a]) < 1e-12)
        {
            if (origin[a] < bounds.min[a] || origin[a] > bounds.max[a])
                return -1;
            continue;
        }
        // Entry and exit distance for one axis: from -10 along +1 through bounds -1 to 1 they are
        // 9 and 11. The ray meets the box if the latest entry is not after the earliest exit.
        double u = (bounds.min[a] - origin[a]) / direction[a], v = (bounds.max[a] - origin[a]) / direction[a];
        t0 = std::max(t0, std::min(u, v));
        t1 = std::min(t1, std::max(u, v));
    }
    if (t0 > t1)
        return -1;
    double best = -1;
    for (auto const& t : mesh.triangles)
    {
        sVec3 a = mesh.vertices[t[0]], b = mesh.vertices[t[1]], c = mesh.vertices[t[2]];
        sVec3 e1 = b - a, e2 = c - a;
        sVec3 p = cross(direction, e2);
        double det = dot(e1, p);
        // The ray runs parallel to the triangle's plane. Only the size of the determinant is
        // tested, so triangles seen from behind count as hits too.
        if (std::fabs(det) < 1e-12)
            continue;
        double inv = 1 / det;
        sVec3 s = origin - a;
        // u, and v below, are barycentric coordinates; the hit lies in the triangle when both are
        // at least 0 and their sum is at most 1.
        double u = dot(s, p) * inv;
        if (u < 0 || u > 1)
            continue;
        sVec3 q = cross(s, e1);
        double v = dot(direction, q) * inv;
        if (v < 0 || u + v > 1)
            continue;
        double d = dot(e2, q) * inv;
        // Hits behind the origin have a negative distance and are ignored; of the others the
        // nearest is kept.
        if (d > 0 && (best < 0 || d < best))
            best = d;
    }
    return best;
}

} // namespace phantom
