#pragma once

#include "core/cExceptionBase.h"
#include "geometry/cTriangleMeshBase.h"

#include <cstdint>

namespace kwrGeometry
{

// Thrown by the mesh edge operations.
class cMeshException : public zopCore::cExceptionBase
{
public:
    using zopCore::cExceptionBase::cExceptionBase;
};

// The concrete triangle mesh: checked element access, building operations,
// triangles that can be deleted and restored without moving any index, revision
// counters for the renderer, normals, tangents, index unification,
// triangulation and colour-map painting.
//
// A deleted triangle has 0xFFFFFFFF as its first index in mTriangles; its first
// index is kept in mFirstVertexIndices, which is what getTriangle reports.
class cTriangleMesh : public cTriangleMeshBase
{
public:
    static constexpr uint32_t kDeleted = 0xFFFFFFFFu;
    static constexpr uint32_t kNoColor = 0xFFFFFFFFu;

    cTriangleMesh(uint32_t vertexCapacity = 0, uint32_t triangleCapacity = 0);
    ~cTriangleMesh() override = default;

    using cTriangleMeshBase::copyFrom;
    void getTriangle(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const override;
    // Removing one map keeps the texture coordinates while the other map uses them.
    void setColorMap(ImagePtr image) override;
    void setNormalMap(ImagePtr image) override;
    void transform(zopMath::RigidBodyTransformT<float> const& transform) override;
    virtual void copyFrom(cTriangleMesh const& source, eImageCopy imageMode);
    // Rebuilds the first indices and the normal mode after direct array edits.
    virtual void update();
    virtual bool hasEdges() const;
    virtual bool hasNormals() const { return !mNormals.isEmpty(); }
    virtual bool hasTextureCoordinates() const { return !mTextureCoordinates.isEmpty(); }
    virtual Vector3 getVertex(uint32_t i) const { return mVertices[i]; }
    virtual void setVertex(uint32_t i, Vector3 const& position) { mVertices[i] = position; }
    virtual Vector3 getNormal(uint32_t i) const { return mNormals[i]; }
    virtual void setNormal(uint32_t i, Vector3 const& normal) { mNormals[i] = normal; }
    virtual cTriangleSimplex getTriangle(uint32_t t) const;
    virtual void getTriangleVertices(uint32_t t, Vector3& p0, Vector3& p1, Vector3& p2) const;
    virtual void setTriangle(uint32_t t, uint32_t a, uint32_t b, uint32_t c);
    virtual void setTriangle(uint32_t t, cTriangleSimplex const& simplex);
    virtual void setTriangleVertices(uint32_t t, Vector3 const& p0, Vector3 const& p1, Vector3 const& p2);
    // n = (p1 - p0) x (p2 - p0); normalised returns its length, else 1.
    virtual float computeTriangleNormal(uint32_t t, Vector3& normal, bool normalise) const;
    // The same for the corners of a triangle.
    static float computeNormal(Vector3 const& p0, Vector3 const& p1, Vector3 const& p2, Vector3& normal,
                               bool normalise);
    virtual Vector3 getPointAt(uint32_t t, Vector3 const& weights) const;
    virtual Vector3 getNormalAt(uint32_t t, Vector3 const& weights) const;
    virtual void getNormalIndices(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const;
    virtual void getNormalTriangle(uint32_t t, cTriangleSimplex& simplex) const;
    virtual void getTriangleNormals(uint32_t t, Vector3& n0, Vector3& n1, Vector3& n2) const;
    virtual void setNormalIndices(uint32_t t, uint32_t a, uint32_t b, uint32_t c);
    virtual void setNormalTriangle(uint32_t t, cTriangleSimplex const& simplex);
    virtual void setTriangleNormals(uint32_t t, Vector3 const& n0, Vector3 const& n1, Vector3 const& n2);
    virtual void getEdge(uint32_t edge, uint32_t& a, uint32_t& b) const;
    virtual void setEdge(uint32_t edge, uint32_t a, uint32_t b);

    // Colour-map painting.
    virtual void restoreColorMap();
    virtual unsigned char* getWritableColorMapData();
    virtual unsigned char const* getColorMapData() const;
    virtual void readColorMapPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height, void* out) const;
    virtual void readSavedColorMapPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height, void* out);
    virtual void writeColorMapPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                     void const* data);
    virtual void paintTriangle(Vector2 const& p0, Vector2 const& p1, Vector2 const& p2, void const* color,
                               bool fromCurrent);
    virtual void paintTriangle(Vector2 const& p0, Vector2 const& p1, Vector2 const& p2, void const* color,
                               bool fromCurrent, float opacity);
    virtual void notifyColorMapChanged();

    virtual void getTextureIndices(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const;
    virtual void getTextureTriangle(uint32_t t, cTriangleSimplex& simplex) const;
    virtual void setTextureIndices(uint32_t t, uint32_t a, uint32_t b, uint32_t c);
    virtual void setTextureTriangle(uint32_t t, cTriangleSimplex const& simplex);
    virtual void getTriangleTextureCoordinates(uint32_t t, Vector2& uv0, Vector2& uv1, Vector2& uv2) const;
    virtual Vector2 getTextureCoordinate(uint32_t i) const { return mTextureCoordinates[i]; }
    virtual void setTextureCoordinate(uint32_t i, Vector2 const& uv) { mTextureCoordinates[i] = uv; }
    virtual void setColorMapImage(zopImaging::cImage const& image);
    virtual bool hasColors() const { return !mColors.isEmpty(); }
    virtual void ensureColorTriangles();
    virtual Vector3 getColor(uint32_t i) const { return mColors[i]; }
    virtual void setColor(uint32_t i, Vector3 const& color) { mColors[i] = color; }
    virtual uint32_t addColor(Vector3 const& color);
    virtual void getColorIndices(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const;
    virtual void getColorTriangle(uint32_t t, cTriangleSimplex& simplex) const;
    virtual void setColorIndices(uint32_t t, uint32_t a, uint32_t b, uint32_t c);
    virtual void setColorTriangle(uint32_t t, cTriangleSimplex const& simplex);

    virtual uint32_t addVertex(Vector3 const& position);
    virtual uint32_t addNormal(Vector3 const& normal);
    virtual uint32_t addVertex(Vector3 const& position, Vector3 const& normal);
    virtual uint32_t addTextureCoordinate(Vector2 const& uv);
    virtual uint32_t addTriangle(uint32_t a, uint32_t b, uint32_t c);
    virtual uint32_t addTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t na, uint32_t nb, uint32_t nc);
    virtual uint32_t addTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t na, uint32_t nb, uint32_t nc,
                                 uint32_t ca, uint32_t cb, uint32_t cc);
    // Appends count triangles as addTriangle(a, b, c) would append each:
    // fill(triangles) writes their vertex indices into the new room. An index
    // at or beyond the vertex count fails with "bad vertex index", and an
    // exception out of fill goes on; either way no triangle is appended.
    template <typename Fill>
    void addTriangles(uint32_t count, Fill const& fill);
    // The texture-index forms carry their own name: their argument lists have the
    // shapes of the normal and colour forms.
    virtual uint32_t addTexturedTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t ta, uint32_t tb,
                                         uint32_t tc);
    virtual uint32_t addTexturedTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t ta, uint32_t tb,
                                         uint32_t tc, uint32_t na, uint32_t nb, uint32_t nc);
    virtual uint32_t addColoredTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t ca, uint32_t cb,
                                        uint32_t cc);

    // Makes one vertex index address every attribute.
    virtual void unifyIndices();
    // Empties every array except the tangents; their storage stays.
    virtual void clear();
    virtual void computeVertexNormals();
    virtual void computeCreaseNormals(float creaseCosine);
    virtual void computeFaceNormals();
    virtual void recomputeNormals();
    // Appends a Delaunay triangulation of the vertices by their x and y.
    virtual void triangulate();
    virtual uint32_t appendTriangle(uint32_t a, uint32_t b, uint32_t c, bool normalsGiven, bool textureGiven,
                                    bool colorsGiven);
    // Gives the triangles from first on what appendTriangle gives a triangle of
    // vertex indices only: their first indices and the attributes' copies.
    void appendAddedTriangles(uint64_t first);

    void deleteTriangle(uint32_t t);
    void restoreTriangle(uint32_t t);
    bool isTriangleActive(uint32_t t) const { return mTriangles[t][0] != kDeleted; }
    void markVerticesChanged() { ++mVertexRevision; }
    uint32_t getVertexRevision() const { return mVertexRevision; }
    void markTopologyChanged() { ++mTopologyRevision; }
    uint32_t getTopologyRevision() const { return mTopologyRevision; }
    void prepareNormalTriangles();
    void prepareTextureTriangles(bool clearCoordinates);
    // Copies count elements from first on (first 0 with count 0xFFFFFFFF: all).
    void copyVertices(Vector3* destination, uint32_t first, uint32_t count) const;
    void copyNormals(Vector3* destination, uint32_t first, uint32_t count) const;
    void copyTextureCoordinates(Vector2* destination, uint32_t first, uint32_t count) const;
    void computeTangents();
    // Ear clipping of a planar polygon given by vertex indices. Returns false when
    // part of it could not be triangulated (no convex corner left).
    bool triangulatePolygon(zopCore::cArray<uint32_t> const& polygon, bool reversed);
    zopCore::cArray<uint32_t> const& getFirstVertexIndices() const { return mFirstVertexIndices; }

private:
    struct sHalfEdge
    {
        uint32_t mOrigin = 0;
        uint32_t mNext = 0;
        uint32_t mTwin = 0;
    };
    struct sRing;

    Vector3 unitFaceNormal(uint32_t t) const;
    void normaliseNormals();
    zopCore::cArray<Vector3> perVertexNormals() const;
    void compactTriangles(uint32_t infiniteVertex);
    bool triangulateRing(sRing& ring, uint32_t start);
    void paintPixel(int64_t column, int64_t row, unsigned char const* color, bool fromCurrent, float opacity);

    zopCore::cArray<uint32_t> mFirstVertexIndices;
    uint32_t mVertexRevision = 0;
    uint32_t mTopologyRevision = 0;
};

template <typename Fill>
void cTriangleMesh::addTriangles(uint32_t count, Fill const& fill)
{
    uint64_t const first = mTriangles.count();
    mTriangles.growForOverwrite(first + count);
    cTriangleSimplex* const added = mTriangles.data() + first;
    try
    {
        fill(added);
        uint32_t const vertices = getVertexCount();
        for (uint32_t t = 0; t < count; ++t)
            if (added[t][0] >= vertices || added[t][1] >= vertices || added[t][2] >= vertices)
                throw zopCore::cExceptionBase("bad vertex index");
    }
    catch (...)
    {
        mTriangles.resize(first);
        throw;
    }
    appendAddedTriangles(first);
}

} // namespace kwrGeometry
