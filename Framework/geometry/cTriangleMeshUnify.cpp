/*
 * Rebuilds the index structure of a mesh in three ways: merging separate attribute indices into
 * one, triangulating points by their x and y, and cutting polygons into triangles. The point
 * triangulation inserts vertices one at a time around a temporary vertex, then compactTriangles
 * drops the triangles that use it. Polygons become rings of linked half-edges, which
 * triangulateRing shortens corner by corner or splits in two and handles recursively. All of them
 * write into the mesh's own arrays.
 */
#include "geometry/Predicates.h"
#include "geometry/cTriangleMesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace kwrGeometry
{

namespace
{

// The attribute indices of one triangle corner. Corners that agree in all four
// share one vertex after unification.
struct sCornerKey
{
    uint32_t mVertex;
    // For an attribute without its own index triangles this and the fields below hold the vertex
    // index, so they never separate two corners of the same vertex.
    uint32_t mNormal;
    uint32_t mTexture;
    uint32_t mColor;
    bool operator==(sCornerKey const&) const = default;
};

// Multiplying between fields makes their order count, and the final shift mixes high bits into the
// low ones. Collisions cost time but not correctness, since the map compares whole keys.
struct sCornerKeyHash
{
    size_t operator()(sCornerKey const& k) const
    {
        uint64_t h = k.mVertex;
        h = h * 0x9E3779B97F4A7C15ull ^ k.mNormal;
        h = h * 0x9E3779B97F4A7C15ull ^ k.mTexture;
        h = h * 0x9E3779B97F4A7C15ull ^ k.mColor;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// The source must be another array, as the target is cleared before copying.
template <typename T>
void replaceExact(zopCore::cArray<T>& target, zopCore::cArray<T> const& source)
{
    target.clear();
    target.resize(source.count(), true);
    std::copy(source.begin(), source.end(), target.data());
}

} // namespace

// Gives every distinct combination of corner indices its own vertex. A cube with 8 vertices and 6
// indexed face normals ends with 24, because each vertex meets three faces. Vertices are
// renumbered in order of first use, and those no triangle uses disappear. Indices held elsewhere
// are stale afterwards.
void cTriangleMesh::unifyIndices()
{
    bool normalsIndexed = !mNormals.isEmpty() && !mNormalTriangles.isEmpty();
    bool textureIndexed = !mTextureCoordinates.isEmpty() && !mTextureTriangles.isEmpty();
    bool colorsIndexed = !mColors.isEmpty() && !mColorTriangles.isEmpty();
    if (!normalsIndexed && !textureIndexed && !colorsIndexed)
        return;
    uint32_t triangles = getTriangleCount();
    // Just a starting capacity: the cube above has a largest array of 8 but needs 24 entries.
    uint64_t largest =
        std::max({mVertices.count(), mNormals.count(), mTextureCoordinates.count(), mColors.count()});
    bool withNormals = !mNormals.isEmpty();
    bool withTexture = !mTextureCoordinates.isEmpty();
    bool withColors = !mColors.isEmpty();

    zopCore::cArray<cTriangleSimplex> newTriangles;
    zopCore::cArray<Vector3> newVertices, newNormals, newColors;
    zopCore::cArray<Vector2> newTexture;
    newTriangles.reserve(triangles);
    newVertices.reserve(largest);
    if (withNormals)
        newNormals.reserve(largest);
    if (withTexture)
        newTexture.reserve(largest);
    if (withColors)
        newColors.reserve(largest);
    std::unordered_map<sCornerKey, uint32_t, sCornerKeyHash> corners;
    corners.reserve(static_cast<size_t>(largest));

    for (uint32_t t = 0; t < triangles; ++t)
    {
        cTriangleSimplex result;
        for (int k = 0; k < 3; ++k)
        {
            uint32_t v = mTriangles[t][k];
            // The deletion marker is carried over and must not be used to index the attribute
            // arrays.
            if (v == kDeleted)
            {
                result[k] = kDeleted;
                continue;
            }
            sCornerKey key{v, normalsIndexed ? mNormalTriangles[t][k] : v,
                           textureIndexed ? mTextureTriangles[t][k] : v,
                           colorsIndexed ? mColorTriangles[t][k] : v};
            auto found = corners.find(key);
            if (found != corners.end())
            {
                result[k] = found->second;
                continue;
            }
            // Taken before the appends. All present attributes grow together, so this one index
            // addresses each of them.
            uint32_t index = static_cast<uint32_t>(newVertices.count());
            newVertices.append(mVertices[v]);
            if (withNormals)
                newNormals.append(mNormals[key.mNormal]);
            if (withTexture)
                newTexture.append(mTextureCoordinates[key.mTexture]);
            if (withColors)
                newColors.append(mColors[key.mColor]);
            corners.emplace(key, index);
            result[k] = index;
        }
        newTriangles.append(result);
    }

    // The attributes now follow mTriangles, so their old index triangles no longer apply.
    mNormalTriangles.clear();
    mTextureTriangles.clear();
    mColorTriangles.clear();
    mFirstVertexIndices.clear();
    replaceExact(mVertices, newVertices);
    replaceExact(mNormals, newNormals);
    replaceExact(mTextureCoordinates, newTexture);
    replaceExact(mColors, newColors);
    replaceExact(mTriangles, newTriangles);
    mFirstVertexIndices.resize(triangles, true);
    // Holds the first corner per triangle, in step with mTriangles; compactTriangles moves both
    // together.
    for (uint32_t t = 0; t < triangles; ++t)
        mFirstVertexIndices[t] = newTriangles[t][0];
    mNormalMode = kNormalsPerVertex;
}

// Starts from vertices 0 and 1, then for each further vertex removes the triangles in conflict
// with it and fills the hole with triangles around it. Expects a mesh with vertices but no
// triangles, since existing ones would join the conflict tests. The z coordinates are ignored.
void cTriangleMesh::triangulate()
{
    uint32_t count = getVertexCount();
    // Appended last, so removeLast can take it away at the end. Its position is never read: the
    // tests below treat triangles that contain it separately.
    uint32_t infinite = addVertex({0, 0, 0});
    // Two triangles of opposite winding border edge 0 - 1 from both sides, so a new point can
    // conflict on either.
    addTriangle(0, 1, infinite);
    addTriangle(1, 0, infinite);
    auto planar = [this](uint32_t v)
    {
        Vector3 const& p = mVertices[v];
        return Point2{p.x, p.y};
    };
    for (uint32_t e = 2; e < count; ++e)
    {
        Point2 p = planar(e);
        std::vector<uint32_t> conflicts;
        for (uint32_t t = 0; t < getTriangleCount(); ++t)
        {
            if (!isTriangleActive(t))
                continue;
            cTriangleSimplex s = getTriangle(t);
            bool conflict;
            // A triangle with the infinite vertex stands for the region beyond its finite edge, so
            // the side of that edge on which p lies decides instead of a circle.
            if (s[0] == infinite)
                conflict = isCrossPositiveTolerant(planar(s[1]), planar(s[2]), p, planar(s[1]), false);
            else if (s[1] == infinite)
                conflict = isCrossPositiveTolerant(planar(s[2]), planar(s[0]), p, planar(s[2]), false);
            else if (s[2] == infinite)
                conflict = isCrossPositiveTolerant(planar(s[0]), planar(s[1]), p, planar(s[0]), false);
            else
                conflict = !inCircleTolerant(planar(s[0]), planar(s[1]), planar(s[2]), p, true);
            if (conflict)
                conflicts.push_back(t);
        }
        std::vector<cEdgeSimplex> boundary;
        for (uint32_t t : conflicts)
        {
            // The corners are read after deletion, so this relies on getTriangle still returning
            // them for a deleted triangle.
            deleteTriangle(t);
            cTriangleSimplex s = getTriangle(t);
            for (int k = 0; k < 3; ++k)
            {
                cEdgeSimplex edge{s[k], s[(k + 1) % 3]};
                // An edge met a second time, in either direction, lies inside the hole and cancels
                // out. Two triangles sharing an edge bring six edges, of which four remain as the
                // outline.
                auto same = std::find_if(boundary.begin(), boundary.end(),
                                         [&](cEdgeSimplex const& b) {
                                             return (b.mA == edge.mA && b.mB == edge.mB) ||
                                                    (b.mA == edge.mB && b.mB == edge.mA);
                                         });
                if (same != boundary.end())
                    boundary.erase(same);
                else
                    boundary.push_back(edge);
            }
        }
        // Reuses the deleted slots first: two conflicts with four outline edges refill two slots
        // and add two triangles.
        for (size_t k = 0; k < boundary.size(); ++k)
        {
            if (k < conflicts.size())
                setTriangle(conflicts[k], e, boundary[k].mA, boundary[k].mB);
            else
                addTriangle(e, boundary[k].mA, boundary[k].mB);
        }
    }
    // Must run before the vertex is removed, or triangles would refer to an index that no longer
    // exists.
    compactTriangles(infinite);
    mVertices.removeLast();
}

// Slides the kept triangles forward in their original order. Writing in place works because kept
// never passes t: dropping 1 and 3 out of five moves 2 to 1 and 4 to 2, leaving three.
void cTriangleMesh::compactTriangles(uint32_t infiniteVertex)
{
    bool withNormals = hasNormals(), withTexture = hasTextureCoordinates(), withColors = hasColors();
    uint32_t kept = 0;
    for (uint32_t t = 0; t < getTriangleCount(); ++t)
    {
        cTriangleSimplex s = getTriangle(t);
        if (!isTriangleActive(t) || s[0] == infiniteVertex || s[1] == infiniteVertex ||
            s[2] == infiniteVertex)
            continue;
        mTriangles[kept] = mTriangles[t];
        mFirstVertexIndices[kept] = mFirstVertexIndices[t];
        if (withNormals)
            mNormalTriangles[kept] = mNormalTriangles[t];
        if (withTexture)
            mTextureTriangles[kept] = mTextureTriangles[t];
        if (withColors)
            mColorTriangles[kept] = mColorTriangles[t];
        ++kept;
    }
    mTriangles.resize(kept);
    mFirstVertexIndices.resize(kept);
    if (withNormals)
        mNormalTriangles.resize(kept);
    if (withTexture)
        mTextureTriangles.resize(kept);
    if (withColors)
        mColorTriangles.resize(kept);
}

// The half-edge rings of a polygon being clipped: every edge is a pair of
// half-edges (2i and 2i + 1); half-edges are addressed by index so that adding
// diagonals never invalidates them.
struct cTriangleMesh::sRing
{
    std::vector<sHalfEdge> mEdges;
    // The two coordinate axes the polygon is projected onto, 0 to 2 for x to z.
    int mU = 0;
    int mV = 1;

    uint32_t destination(uint32_t h) const { return mEdges[mEdges[h].mTwin].mOrigin; }
    // The next links are placeholders; the caller must set them before walking a ring through
    // these half-edges.
    uint32_t addPair(uint32_t from, uint32_t to)
    {
        auto first = static_cast<uint32_t>(mEdges.size());
        mEdges.push_back({from, 0, first + 1});
        mEdges.push_back({to, 0, first});
        return first;
    }
    // Ends only if h lies on a closed ring, so links must be complete before calling this or
    // previous.
    uint32_t length(uint32_t h) const
    {
        uint32_t n = 1;
        for (uint32_t e = mEdges[h].mNext; e != h; e = mEdges[e].mNext)
            ++n;
        return n;
    }
    // Half-edges store no backward link, so this walks the whole ring.
    uint32_t previous(uint32_t h) const
    {
        uint32_t e = h;
        while (mEdges[e].mNext != h)
            e = mEdges[e].mNext;
        return e;
    }
};

// The polygon must not be empty. With reversed, the walk starts on the opposite half-edges, which
// gives the triangles the other winding. Returns false if some part could not be cut; triangles
// added until then stay in the mesh.
bool cTriangleMesh::triangulatePolygon(zopCore::cArray<uint32_t> const& polygon, bool reversed)
{
    auto n = static_cast<uint32_t>(polygon.count());
    uint32_t first = polygon[0];
    sRing ring;
    ring.mEdges.reserve(2 * (2 * size_t{n} + 1));
    for (uint32_t i = 0; i < n; ++i)
        ring.addPair(polygon[i], i + 1 < n ? polygon[i + 1] : first);
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t next = (i + 1) % n;
        // Even half-edges run forward and odd ones backward. For four corners that is 0, 2, 4, 6
        // and 1, 7, 5, 3.
        ring.mEdges[2 * i].mNext = 2 * next;
        ring.mEdges[2 * next + 1].mNext = 2 * i + 1;
    }
    Vector3 p0 = getVertex(first);
    Vector3 normal;
    // Adds the cross products of a fan from the first corner. In a concave polygon the parts that
    // lie outside cancel, so the sum still gives the overall facing.
    for (uint32_t i = 1; i + 1 < n; ++i)
        normal += (getVertex(polygon[i]) - p0).cross(getVertex(polygon[i + 1]) - p0);
    int k;
    // Picks the largest component of the normal as the axis to drop, so the polygon is not
    // projected edge-on.
    if (std::fabs(normal.x) <= std::fabs(normal.y))
        k = std::fabs(normal.z) < std::fabs(normal.y) ? 1 : 2;
    else
        k = std::fabs(normal.z) < std::fabs(normal.x) ? 0 : 2;
    // Orders the axes so that the ring being walked is counter-clockwise, as the convexity test
    // needs. A normal of (0.1, -3, 1) drops y and, not being reversed, uses x as U and z as V.
    float s = reversed ? -normal[k] : normal[k];
    ring.mU = s > 0 ? (k + 1) % 3 : (k + 2) % 3;
    ring.mV = s > 0 ? (k + 2) % 3 : (k + 1) % 3;
    return triangulateRing(ring, reversed ? 1 : 0);
}

// Looks at corner A, B, C from half-edge h. If another vertex lies inside, the ring is split
// there; otherwise the corner is cut off. A polygon of five corners cut this way gives three
// triangles.
bool cTriangleMesh::triangulateRing(sRing& ring, uint32_t start)
{
    auto projected = [&](uint32_t vertex)
    {
        Vector3 const& p = mVertices[vertex];
        return Point2{p[ring.mU], p[ring.mV]};
    };
    uint32_t h = start;
    uint32_t searchStart = start;
    while (true)
    {
        uint32_t next = ring.mEdges[h].mNext;
        uint32_t a = ring.mEdges[h].mOrigin, b = ring.mEdges[next].mOrigin, c = ring.destination(next);
        Point2 pa = projected(a), pb = projected(b), pc = projected(c);
        // Zero or less means a straight or inward corner, which cannot be cut. A (0,0), B (1,0), C
        // (1,1) gives 1 and passes.
        if ((pc.y - pb.y) * (pb.x - pa.x) - (pb.y - pa.y) * (pc.x - pb.x) <= 0)
        {
            h = next;
            // Round the whole ring without a convex corner: this part is left.
            if (h == searchStart)
                return false;
            continue;
        }
        uint32_t length = ring.length(h);
        if (length > 3)
        {
            uint32_t chosen = 0;
            uint32_t before = 0;
            float bestWeight = 0;
            bool found = false;
            // Starts past C, so A, B and C themselves are not tested. The half-edge before the
            // chosen one is remembered because its link must be redirected.
            uint32_t previous = ring.mEdges[next].mNext;
            for (uint32_t e = ring.mEdges[previous].mNext; e != h; previous = e, e = ring.mEdges[e].mNext)
            {
                uint32_t d = ring.mEdges[e].mOrigin;
                float weightA = 0, weightB = 0;
                if (isPointInTriangle2D(projected(d), pa, pb, pc, weightA, weightB) && weightB > 0 &&
                    (!found || weightB > bestWeight))
                {
                    found = true;
                    bestWeight = weightB;
                    chosen = e;
                    before = previous;
                }
            }
            if (found)
            {
                // Diagonal B - D splits the ring in two.
                uint32_t bd = ring.addPair(b, ring.mEdges[chosen].mOrigin);
                uint32_t db = bd + 1;
                // One ring runs along B - D and on from D back to B, the other along D - B and on
                // from B to D. The diagonal belongs to both, so their lengths add up to the old
                // length plus two.
                ring.mEdges[h].mNext = bd;
                ring.mEdges[bd].mNext = chosen;
                ring.mEdges[before].mNext = db;
                ring.mEdges[db].mNext = next;
                // Stored first so that the second ring is still triangulated when the first one
                // fails.
                bool first = triangulateRing(ring, bd);
                return triangulateRing(ring, db) && first;
            }
        }
        addTriangle(a, b, c);
        if (length == 3)
            return true;
        // Cut the ear at B: the ring continues A -> C.
        uint32_t previous = ring.previous(h);
        // The new half-edge replaces A - B and B - C, so the ring gets one shorter on every pass.
        uint32_t ac = ring.addPair(a, c);
        ring.mEdges[previous].mNext = ac;
        ring.mEdges[ac].mNext = ring.mEdges[next].mNext;
        h = ac;
        // Cutting B changes the angles at A and C, so corners rejected before may now be convex
        // and the search gets a full new round.
        searchStart = ac;
    }
}

} // namespace kwrGeometry
