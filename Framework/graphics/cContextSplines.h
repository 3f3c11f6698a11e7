#pragma once

#include "geometry/cTriangleSimplex.h"
#include "geometry/tubes/cSplinedGeometricObject.h"
#include "graphics/cContextMeshBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{

class cCylindricalSplineNode;
class cIrregularCylindricalSplineNode;
template <typename SplineT>
class cTubeSplineNodeT;
class cVertexSpline;

// The values a spline's geometry depends on, kept from the last build and
// compared exactly (bit for bit) with the current ones: any edit of a control
// point, a tangent, an outline vertex, a closure or a setting is seen, which a
// sum of the values could miss.
class cSplineSignature
{
public:
    void add(float value) { mValues.push_back(value); }
    void add(int value) { mValues.push_back(float(value)); }
    bool operator==(cSplineSignature const& other) const;
    void clear() { mValues.clear(); }

private:
    std::vector<float> mValues;
};

// A vertex spline as a line strip through points evaluated along the spline,
// with the control points stored in front of them so that they can be drawn as
// points.
class cContextVertexSpline : public cContextMeshBase
{
public:
    explicit cContextVertexSpline(std::shared_ptr<cVertexSpline> const& node) : mNode(node) {}

    // Rewrites the positions when the spline changed, and the index list too
    // when the number of points changed.
    void update(cContext3D& context, cRenderOption const& renderOption) override;
    // The control points as points in Points mode or for a single control point,
    // else the line strip.
    void draw(cContext3D& context, cRenderOption const& renderOption) override;
    // The number of points of the last build.
    uint32_t getPrimitiveCount() const override { return uint32_t(mVertexCount); }

private:
    std::weak_ptr<cVertexSpline> mNode;
    int32_t mVertexCount = 0;
    int32_t mControlPointCount = 0;
    cSplineSignature mSignature;
    cSplineSignature mCandidate;
};

// What both tube kinds keep of their last build and how they bring the set up
// to date from newly generated geometry.
class cContextTubeBase : public cContextMeshBase
{
public:
    uint32_t getPrimitiveCount() const override { return uint32_t(mVertexCount); }

protected:
    struct sTubeCounts
    {
        uint32_t vertices = 0;
        uint32_t triangles = 0;
    };
    struct sTubeGeometry
    {
        zopCore::cArray<zopMath::Vector3<float>> positions;
        zopCore::cArray<zopMath::Vector3<float>> normals;
        zopCore::cArray<zopMath::Vector2<float>> textureCoordinates;
    };

    // The counts by the tube counting rule; a tube without triangles still
    // draws one degenerate triangle.
    static sTubeCounts countTube(uint32_t ringSteps, uint32_t ringSize,
                                 kwrGeometry::cSplinedGeometricObject const& spline);
    // The tube's triangles (with seam vertices when textured); never empty.
    static zopCore::cArray<kwrGeometry::cTriangleSimplex>
    buildTriangles(uint32_t ringSteps, uint32_t ringSize, kwrGeometry::cSplinedGeometricObject const& spline,
                   bool textured);
    // A new set, other counts or other texturing: the triangles are rebuilt too.
    bool needsNewTriangles(sTubeCounts const& counts, bool textured) const;
    // Whether counts, texturing and signature are those of the last build.
    bool isCurrent(sTubeCounts const& counts, bool textured, cSplineSignature const& signature) const;
    // Uploads the geometry: a new set, or new vertices and triangles when the
    // counts or the texturing changed, or the vertices rewritten in place.
    void upload(cContext3D& context, int32_t usage, sTubeCounts const& counts, bool textured,
                sTubeGeometry const& geometry,
                zopCore::cArray<kwrGeometry::cTriangleSimplex> const& triangles);
    // Keeps the counts and makes the candidate signature the stored one.
    void store(sTubeCounts const& counts, bool textured);
    // Drops the set and the stored counts: the node has no spline.
    void clear();
    // Rebuilds the tube of the node's spline when what it depends on changed and
    // uploads it with the usage; a tube without vertices clears the mesh.
    template <typename SplineT>
    void updateTube(cContext3D& context, cTubeSplineNodeT<SplineT> const& node, SplineT const& spline,
                    int32_t usage);
    // A triangle list of the stored triangles, or in Points mode a point list
    // of the first points vertices.
    void drawTube(cContext3D& context, cRenderOption const& renderOption, uint32_t points);

    int32_t mVertexCount = 0;
    int32_t mTriangleCount = 0;
    bool mTextured = false;
    cSplineSignature mSignature;
    // The signature of the update in progress.
    cSplineSignature mCandidate;
};

// A tube of circular cross-section from the tube generator of the geometry
// library.
class cContextCylindricalSpline : public cContextTubeBase
{
public:
    explicit cContextCylindricalSpline(std::shared_ptr<cCylindricalSplineNode> const& node) : mNode(node) {}

    void update(cContext3D& context, cRenderOption const& renderOption) override;
    // Points mode draws as many points as the spline has control points.
    void draw(cContext3D& context, cRenderOption const& renderOption) override;

private:
    std::weak_ptr<cCylindricalSplineNode> mNode;
};

// A tube whose cross-section is a closed spline of points.
class cContextIrregularCylindricalSpline : public cContextTubeBase
{
public:
    explicit cContextIrregularCylindricalSpline(std::shared_ptr<cIrregularCylindricalSplineNode> const& node)
        : mNode(node)
    {
    }

    void update(cContext3D& context, cRenderOption const& renderOption) override;
    // Points mode draws segment count times cross-section points.
    void draw(cContext3D& context, cRenderOption const& renderOption) override;

private:
    std::weak_ptr<cIrregularCylindricalSplineNode> mNode;
};

} // namespace zopGraphics
