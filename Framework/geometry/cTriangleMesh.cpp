/*
 * Fills and edits an indexed triangle mesh held in parallel arrays: vertices, normals, texture
 * coordinates and colours, each addressed through a list of index triples with one entry per
 * triangle. The adding methods pass through appendTriangle, which checks the vertex indices and
 * keeps those lists in step. Deleting a triangle overwrites its first index in mTriangles, so code
 * that needs the real corners goes through getTriangle, which reads that index from
 * mFirstVertexIndices instead. After the arrays are edited directly, update must run to bring the
 * first indices and the normal mode back in line.
 */
#include "geometry/cTriangleMesh.h"

#include "imaging/cImage.h"

#include <cstring>

namespace kwrGeometry
{

namespace
{

// count elements from first on; first 0 with count 0xFFFFFFFF means all. The
// range is checked in 64-bit arithmetic so that it cannot wrap.
template <typename T>
void copyRange(zopCore::cArray<T> const& source, T* destination, uint32_t first, uint32_t count,
               char const* message)
{
    uint64_t size = source.count();
    // The pair 0 and 0xFFFFFFFF is caught before the range check, which it would otherwise fail on
    // a smaller array. With 10 elements, first 8 and count 2 give 10 and pass, while count 3 gives
    // 11 and throws before anything is copied.
    if (first == 0 && count == 0xFFFFFFFFu)
        count = static_cast<uint32_t>(size);
    else if (uint64_t{first} + count > size)
        throw zopCore::cExceptionBase(message);
    // An empty array may have no storage, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (count)
        std::memcpy(static_cast<void*>(destination), source.data() + first, sizeof(T) * count);
}

// The three corner indices of a triangle.
void cornersOf(cTriangleSimplex const& simplex, uint32_t& a, uint32_t& b, uint32_t& c)
{
    a = simplex[0];
    b = simplex[1];
    c = simplex[2];
}

} // namespace

// Only room is reserved, so all counts start at 0. The normal, texture and colour arrays get no
// reservation here.
cTriangleMesh::cTriangleMesh(uint32_t vertexCapacity, uint32_t triangleCapacity)
{
    mVertices.reserve(vertexCapacity);
    mTriangles.reserve(triangleCapacity);
    mFirstVertexIndices.reserve(triangleCapacity);
}

void cTriangleMesh::getTriangle(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const
{
    // Slot 0 of mTriangles may hold kDeleted, so the first corner comes from the separate array. A
    // deleted triangle therefore still reports its three real corners.
    a = mFirstVertexIndices[t];
    cTriangleSimplex const& simplex = mTriangles[t];
    b = simplex[1];
    c = simplex[2];
}

cTriangleSimplex cTriangleMesh::getTriangle(uint32_t t) const
{
    cTriangleSimplex simplex;
    getTriangle(t, simplex[0], simplex[1], simplex[2]);
    return simplex;
}

void cTriangleMesh::getTriangleVertices(uint32_t t, Vector3& p0, Vector3& p1, Vector3& p2) const
{
    cTriangleSimplex s = getTriangle(t);
    p0 = mVertices[s[0]];
    p1 = mVertices[s[1]];
    p2 = mVertices[s[2]];
}

// Both copies of the first index are written, so getTriangle and mTriangles agree afterwards.
// Setting a deleted triangle this way also makes it active again. The topology revision does not
// move here.
void cTriangleMesh::setTriangle(uint32_t t, uint32_t a, uint32_t b, uint32_t c)
{
    mFirstVertexIndices[t] = a;
    mTriangles[t] = {a, b, c};
}

void cTriangleMesh::setTriangle(uint32_t t, cTriangleSimplex const& simplex)
{
    setTriangle(t, simplex[0], simplex[1], simplex[2]);
}

// Moves the vertices themselves, so every other triangle that shares one of them changes shape
// too.
void cTriangleMesh::setTriangleVertices(uint32_t t, Vector3 const& p0, Vector3 const& p1, Vector3 const& p2)
{
    cTriangleSimplex s = getTriangle(t);
    mVertices[s[0]] = p0;
    mVertices[s[1]] = p1;
    mVertices[s[2]] = p2;
}

float cTriangleMesh::computeTriangleNormal(uint32_t t, Vector3& normal, bool normalise) const
{
    Vector3 p0, p1, p2;
    getTriangleVertices(t, p0, p1, p2);
    return computeNormal(p0, p1, p2, normal, normalise);
}

// For corners (0,0,0), (2,0,0) and (0,3,0) the cross product is (0,0,6). Normalising gives (0,0,1)
// and returns 6, twice the triangle's area; without normalising the normal stays (0,0,6) and 1 is
// returned.
float cTriangleMesh::computeNormal(Vector3 const& p0, Vector3 const& p1, Vector3 const& p2, Vector3& normal,
                                   bool normalise)
{
    normal = (p1 - p0).cross(p2 - p0);
    if (!normalise)
        return 1.0f;
    float length = normal.length();
    // Corners on one line give a zero vector; it is left as it is and 0 is returned, by which a
    // caller can tell a degenerate triangle.
    if (length != 0.0f)
        normal = normal / length;
    return length;
}

// The weights are used as given, one per corner. They must add up to 1 for the point to lie in the
// triangle's plane: (0.5, 0.5, 0) gives the middle of the edge from p0 to p1.
zopMath::Vector3<float> cTriangleMesh::getPointAt(uint32_t t, Vector3 const& w) const
{
    Vector3 p0, p1, p2;
    getTriangleVertices(t, p0, p1, p2);
    return p0 * w.x + p1 * w.y + p2 * w.z;
}

zopMath::Vector3<float> cTriangleMesh::getNormalAt(uint32_t t, Vector3 const& w) const
{
    Vector3 n0, n1, n2;
    getTriangleNormals(t, n0, n1, n2);
    Vector3 n = n0 * w.x + n1 * w.y + n2 * w.z;
    float length = n.length();
    // Blended unit normals are shorter than 1 unless they agree, hence the new normalisation.
    // Opposite normals can cancel out, and then the division must be avoided.
    return length != 0.0f ? n / length : Vector3{};
}

// With one normal per vertex the vertex indices serve as normal indices, taken through getTriangle
// so that a deleted triangle works too. Without normals the outputs are left untouched.
void cTriangleMesh::getNormalIndices(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const
{
    if (mNormalMode == kNormalsPerVertex)
        getTriangle(t, a, b, c);
    else if (mNormalMode == kNormalsIndexed)
        cornersOf(mNormalTriangles[t], a, b, c);
}

void cTriangleMesh::getNormalTriangle(uint32_t t, cTriangleSimplex& simplex) const
{
    getNormalIndices(t, simplex[0], simplex[1], simplex[2]);
}

void cTriangleMesh::getTriangleNormals(uint32_t t, Vector3& n0, Vector3& n1, Vector3& n2) const
{
    if (mNormalMode == kNormalsNone)
        return;
    cTriangleSimplex s;
    getNormalTriangle(t, s);
    n0 = mNormals[s[0]];
    n1 = mNormals[s[1]];
    n2 = mNormals[s[2]];
}

// Writes to the indexed list, which must already have an entry for t. In per-vertex mode
// getNormalIndices does not read this list.
void cTriangleMesh::setNormalIndices(uint32_t t, uint32_t a, uint32_t b, uint32_t c)
{
    mNormalTriangles[t] = {a, b, c};
}

void cTriangleMesh::setNormalTriangle(uint32_t t, cTriangleSimplex const& simplex)
{
    mNormalTriangles[t] = simplex;
}

// Normals are shared by index as vertices are, so other triangles that use the same entries change
// with this one. A mesh whose mode is kNormalsNone is left alone.
void cTriangleMesh::setTriangleNormals(uint32_t t, Vector3 const& n0, Vector3 const& n1, Vector3 const& n2)
{
    if (mNormalMode == kNormalsNone)
        return;
    cTriangleSimplex s;
    getNormalTriangle(t, s);
    mNormals[s[0]] = n0;
    mNormals[s[1]] = n1;
    mNormals[s[2]] = n2;
}

// Throws rather than returning false, so it cannot be used to probe for edge support.
bool cTriangleMesh::hasEdges() const
{
    throw cMeshException("Mesh edges not implemented");
}

void cTriangleMesh::getEdge(uint32_t, uint32_t&, uint32_t&) const
{
    throw cMeshException("Mesh edges not implemented");
}

void cTriangleMesh::setEdge(uint32_t, uint32_t, uint32_t)
{
    throw cMeshException("Mesh edges not implemented");
}

// There is no fallback to the vertex indices here: the texture list must hold an entry for t.
void cTriangleMesh::getTextureIndices(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const
{
    cornersOf(mTextureTriangles[t], a, b, c);
}

void cTriangleMesh::getTextureTriangle(uint32_t t, cTriangleSimplex& simplex) const
{
    simplex = mTextureTriangles[t];
}

void cTriangleMesh::setTextureIndices(uint32_t t, uint32_t a, uint32_t b, uint32_t c)
{
    mTextureTriangles[t] = {a, b, c};
}

void cTriangleMesh::setTextureTriangle(uint32_t t, cTriangleSimplex const& simplex)
{
    mTextureTriangles[t] = simplex;
}

void cTriangleMesh::getTriangleTextureCoordinates(uint32_t t, Vector2& uv0, Vector2& uv1, Vector2& uv2) const
{
    cTriangleSimplex s;
    getTextureTriangle(t, s);
    uv0 = mTextureCoordinates[s[0]];
    uv1 = mTextureCoordinates[s[1]];
    uv2 = mTextureCoordinates[s[2]];
}

void cTriangleMesh::getColorIndices(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const
{
    cornersOf(mColorTriangles[t], a, b, c);
}

void cTriangleMesh::getColorTriangle(uint32_t t, cTriangleSimplex& simplex) const
{
    simplex = mColorTriangles[t];
}

void cTriangleMesh::setColorIndices(uint32_t t, uint32_t a, uint32_t b, uint32_t c)
{
    mColorTriangles[t] = {a, b, c};
}

void cTriangleMesh::setColorTriangle(uint32_t t, cTriangleSimplex const& simplex)
{
    mColorTriangles[t] = simplex;
}

uint32_t cTriangleMesh::addVertex(Vector3 const& position)
{
    mVertices.append(position);
    return getVertexCount() - 1;
}

uint32_t cTriangleMesh::addNormal(Vector3 const& normal)
{
    mNormals.append(normal);
    return getNormalCount() - 1;
}

// Returns the vertex index. It is also the normal's index only while both arrays have the same
// length, which per-vertex normals rely on.
uint32_t cTriangleMesh::addVertex(Vector3 const& position, Vector3 const& normal)
{
    mNormals.append(normal);
    return addVertex(position);
}

uint32_t cTriangleMesh::addTextureCoordinate(Vector2 const& uv)
{
    mTextureCoordinates.append(uv);
    return getTextureCoordinateCount() - 1;
}

uint32_t cTriangleMesh::addColor(Vector3 const& color)
{
    mColors.append(color);
    return getColorCount() - 1;
}

uint32_t cTriangleMesh::appendTriangle(uint32_t a, uint32_t b, uint32_t c, bool normalsGiven,
                                       bool textureGiven, bool colorsGiven)
{
    uint32_t vertices = getVertexCount();
    // Checked before the first append, so a bad index leaves all the arrays as they were. On a
    // mesh without vertices every index fails.
    if (a >= vertices || b >= vertices || c >= vertices)
        throw zopCore::cExceptionBase("bad vertex index");
    uint32_t t = getTriangleCount();
    mTriangles.append({a, b, c});
    mFirstVertexIndices.append(a);
    // An attribute in use whose indices the caller does not supply gets the vertex indices as its
    // own. A flag set to true means that the caller appends that entry itself; appending in both
    // places would shift the entries of all later triangles. Per-vertex normals need no entry.
    if (!normalsGiven && hasNormals() && mNormalMode == kNormalsIndexed)
        mNormalTriangles.append({a, b, c});
    if (!textureGiven && hasTextureCoordinates())
        mTextureTriangles.append({a, b, c});
    if (!colorsGiven && hasColors())
        mColorTriangles.append({a, b, c});
    return t;
}

// Expects the new triangles at the end of mTriangles, already checked, and mFirstVertexIndices
// still at its old length. With first 10 and 13 triangles, three places are added and filled from
// triangles 10 to 12.
void cTriangleMesh::appendAddedTriangles(uint64_t first)
{
    uint64_t const count = mTriangles.count();
    uint64_t const firstIndices = mFirstVertexIndices.count();
    mFirstVertexIndices.growForOverwrite(firstIndices + (count - first));
    // Taken after the growth, which may move the storage.
    uint32_t* const indices = mFirstVertexIndices.data() + firstIndices;
    cTriangleSimplex const* const triangles = mTriangles.data();
    for (uint64_t t = first; t < count; ++t)
        indices[t - first] = triangles[t][0];
    bool const normals = hasNormals() && mNormalMode == kNormalsIndexed;
    bool const texture = hasTextureCoordinates();
    bool const colours = hasColors();
    // The flags are part of the loop condition so that a mesh with none of these attributes skips
    // the pass altogether.
    for (uint64_t t = first; t < count && (normals || texture || colours); ++t)
    {
        if (normals)
            mNormalTriangles.append(mTriangles[t]);
        if (texture)
            mTextureTriangles.append(mTriangles[t]);
        if (colours)
            mColorTriangles.append(mTriangles[t]);
    }
}

namespace
{

void checkNormalIndices(uint32_t normals, uint32_t na, uint32_t nb, uint32_t nc)
{
    if (na >= normals || nb >= normals || nc >= normals)
        throw zopCore::cExceptionBase("bad normal index");
}

} // namespace

uint32_t cTriangleMesh::addTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    return appendTriangle(a, b, c, false, false, false);
}

uint32_t cTriangleMesh::addTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t na, uint32_t nb, uint32_t nc)
{
    // Runs before appendTriangle so that a bad normal index throws while the mesh is still
    // unchanged.
    checkNormalIndices(getNormalCount(), na, nb, nc);
    uint32_t t = appendTriangle(a, b, c, true, false, false);
    mNormalTriangles.append({na, nb, nc});
    return t;
}

uint32_t cTriangleMesh::addTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t na, uint32_t nb, uint32_t nc,
                                    uint32_t ca, uint32_t cb, uint32_t cc)
{
    checkNormalIndices(getNormalCount(), na, nb, nc);
    uint32_t t = appendTriangle(a, b, c, true, false, true);
    mNormalTriangles.append({na, nb, nc});
    // Colour indices are stored as given, without a range check, so kNoColor is accepted.
    mColorTriangles.append({ca, cb, cc});
    return t;
}

uint32_t cTriangleMesh::addTexturedTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t ta, uint32_t tb,
                                            uint32_t tc)
{
    uint32_t t = appendTriangle(a, b, c, false, true, false);
    mTextureTriangles.append({ta, tb, tc});
    return t;
}

uint32_t cTriangleMesh::addTexturedTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t ta, uint32_t tb,
                                            uint32_t tc, uint32_t na, uint32_t nb, uint32_t nc)
{
    checkNormalIndices(getNormalCount(), na, nb, nc);
    uint32_t t = appendTriangle(a, b, c, true, true, false);
    mTextureTriangles.append({ta, tb, tc});
    mNormalTriangles.append({na, nb, nc});
    return t;
}

uint32_t cTriangleMesh::addColoredTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t ca, uint32_t cb,
                                           uint32_t cc)
{
    uint32_t t = appendTriangle(a, b, c, false, false, true);
    mColorTriangles.append({ca, cb, cc});
    return t;
}

// Triangles that exist before the first colour is added get kNoColor in all three corners, so that
// the list has an entry for each of them.
void cTriangleMesh::ensureColorTriangles()
{
    if (hasColors())
        return;
    for (uint32_t t = 0; t < getTriangleCount(); ++t)
        mColorTriangles.append({kNoColor, kNoColor, kNoColor});
}

// Nothing is removed from the arrays, so the indices of other triangles stay valid. The raised
// revision lets a holder of an earlier value notice the change.
void cTriangleMesh::deleteTriangle(uint32_t t)
{
    mTriangles[t][0] = kDeleted;
    markTopologyChanged();
}

// The kept first index goes back into slot 0; the other two corners were never overwritten.
void cTriangleMesh::restoreTriangle(uint32_t t)
{
    uint32_t first = mFirstVertexIndices[t];
    mTriangles[t][0] = first;
    markTopologyChanged();
}

void cTriangleMesh::prepareNormalTriangles()
{
    if (hasNormals())
        return;
    mNormalMode = kNormalsIndexed;
    for (uint32_t t = 0; t < getTriangleCount(); ++t)
        mNormalTriangles.append({});
}

// With coordinates present the index list is kept, and clearCoordinates empties only the
// coordinates, which must then be filled again before the indices are used.
void cTriangleMesh::prepareTextureTriangles(bool clearCoordinates)
{
    if (!hasTextureCoordinates())
    {
        for (uint32_t t = 0; t < getTriangleCount(); ++t)
            mTextureTriangles.append({});
    }
    else if (clearCoordinates)
        mTextureCoordinates.resize(0);
}

void cTriangleMesh::copyVertices(Vector3* destination, uint32_t first, uint32_t count) const
{
    copyRange(mVertices, destination, first, count, "bad vertex index");
}

void cTriangleMesh::copyNormals(Vector3* destination, uint32_t first, uint32_t count) const
{
    copyRange(mNormals, destination, first, count, "bad normal index");
}

void cTriangleMesh::copyTextureCoordinates(Vector2* destination, uint32_t first, uint32_t count) const
{
    copyRange(mTextureCoordinates, destination, first, count, "bad texture index");
}

void cTriangleMesh::setColorMap(ImagePtr image)
{
    if (image == mColorMap)
        return;
    if (image && !hasTextureCoordinates())
        prepareTextureTriangles(false);
    // The normal map keeps using the coordinates when it is set.
    if (!image && !mNormalMap && hasTextureCoordinates())
        mTextureCoordinates.clear();
    // Assigned last, since the tests above compare the new image with the old state.
    mColorMap = std::move(image);
}

void cTriangleMesh::setNormalMap(ImagePtr image)
{
    if (image == mNormalMap)
        return;
    if (image && !mNormalMap)
        prepareTextureTriangles(false);
    if (!image && !mColorMap && hasTextureCoordinates())
        mTextureCoordinates.clear();
    mNormalMap = std::move(image);
}

// Makes a new image object from the argument rather than writing into the current one, so others
// that share the earlier map keep it unchanged.
void cTriangleMesh::setColorMapImage(zopImaging::cImage const& image)
{
    if (!hasTextureCoordinates())
        prepareTextureTriangles(false);
    mColorMap = std::make_shared<zopImaging::cImage>(image);
}

void cTriangleMesh::update()
{
    uint32_t count = getTriangleCount();
    // Only a differing count triggers the rebuild. Edits that keep the count should go through
    // setTriangle, which writes both arrays.
    if (mFirstVertexIndices.count() != count)
    {
        mFirstVertexIndices.resize(count);
        cTriangleSimplex const* triangles = mTriangles.data();
        uint32_t* first = mFirstVertexIndices.data();
        for (uint32_t t = 0; t < count; ++t)
            first[t] = triangles[t][0];
    }
    // Normals without an index list are taken as one per vertex. Without normals the mode stays as
    // it was.
    if (hasNormals())
        mNormalMode = mNormalTriangles.isEmpty() ? kNormalsPerVertex : kNormalsIndexed;
}

void cTriangleMesh::transform(zopMath::RigidBodyTransformT<float> const& transform)
{
    cTriangleMeshBase::transform(transform);
    update();
}

void cTriangleMesh::copyFrom(cTriangleMesh const& source, eImageCopy imageMode)
{
    if (&source == this)
        return;
    cTriangleMeshBase::copyFrom(source, imageMode);
    // These members belong to this class, so the base copy cannot carry them. The revisions are
    // taken over, not raised: afterwards both meshes report the same numbers.
    mFirstVertexIndices = source.mFirstVertexIndices;
    mVertexRevision = source.mVertexRevision;
    mTopologyRevision = source.mTopologyRevision;
}

// The image maps, the normal mode and both revision counters are not reset here.
void cTriangleMesh::clear()
{
    mVertices.resize(0);
    mNormals.resize(0);
    mTextureCoordinates.resize(0);
    mColors.resize(0);
    mTriangles.resize(0);
    mNormalTriangles.resize(0);
    mTextureTriangles.resize(0);
    mColorTriangles.resize(0);
    mFirstVertexIndices.resize(0);
}

} // namespace kwrGeometry
