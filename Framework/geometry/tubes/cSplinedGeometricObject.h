#pragma once

#include "core/cArray.h"
#include "core/cString.h"
#include "geometry/cGeometricObject.h"
#include "geometry/cTriangleMesh.h"
#include "geometry/cTriangleSimplex.h"
#include "geometry/curves/cUniformSplineBase.h"
#include "math/Vector3.h"

#include <cstdint>
#include <memory>

namespace kwrGeometry
{

// How one end of a tube is finished. Other values are kept as given and built
// like Open.
enum class ClosureType : int32_t
{
    Open = 0,
    // A copy of the end ring with the cap normal and a centre vertex, joined by a fan.
    Flat = 1,
    // A rounded end (irregular tubes only).
    Smooth = 2,
};

// The base of the tube-shaped objects whose centre line is a spline: the
// geometric-object side (identifier, name, box) joined with the spline base that
// the subclass's curve template shares (one loop flag, one pair of list events).
//
// It also fixes the layout of a tube mesh, used by both subclasses and by the
// renderer: s ring steps give s + 1 rings of P vertices (n around, or n + 1 with
// a seam vertex repeating the first); ring r occupies r·P .. r·P + P - 1. A Flat
// head cap, then a Flat tail cap, follow: P ring vertices and a centre vertex
// each. Triangles wind counter-clockwise seen from outside.
class cSplinedGeometricObject : public cGeometricObject, public virtual zopMath::cUniformSplineBase
{
public:
    using Vector3 = zopMath::Vector3<float>;

    cSplinedGeometricObject(cGeometricObjectId id, zopCore::cString const& name);
    ~cSplinedGeometricObject() override = default;

    zopMath::Vector3<float> getCenter(bool recompute) const override;
    virtual Vector3 getControlPointPosition(uint32_t index) const = 0;
    virtual void setControlPointPosition(uint32_t index, Vector3 const& position) = 0;
    virtual Vector3 getControlPointUp(uint32_t index) const = 0;
    virtual void setControlPointUp(uint32_t index, Vector3 const& up) = 0;
    // End 0 is the head, any other value the tail: moves the phantom control point
    // there so that the curve leaves its end point in the direction.
    virtual void setEndDirection(int end, Vector3 const& direction) = 0;
    virtual Vector3 getPositionAt(float t) const = 0;
    // The derivative of the position, not normalised.
    virtual Vector3 getTangentAt(float t) const = 0;
    virtual void setHeadClosureType(ClosureType type) { mHeadClosureType = type; }
    virtual void setTailClosureType(ClosureType type) { mTailClosureType = type; }
    virtual std::unique_ptr<cTriangleMesh> createTriangleMesh() const = 0;
    virtual void fillTriangleMesh(cTriangleMesh& mesh) const = 0;

    ClosureType getHeadClosureType() const { return mHeadClosureType; }
    ClosureType getTailClosureType() const { return mTailClosureType; }

    // One unit normal per segment boundary (t = i / m, i = 0..m), carried along
    // the curve with as little twist as the tangent allows.
    zopCore::cArray<Vector3> computeFrameNormals() const;
    Vector3 transportNormal(Vector3 const& normal, float t0, float t1) const;

    // Counts without seam vertices; a tube without ring steps is one vertex.
    static void computeTubeMeshSize(uint32_t& vertexCount, uint32_t& triangleCount, uint32_t ringSteps,
                                    uint32_t verticesPerLoop, ClosureType head, ClosureType tail);
    // Triangles of a tube whose vertices start at firstVertex (no seam vertices),
    // each with the same indices for its vertices and its normals.
    static void addTubeTriangles(cTriangleMesh& mesh, uint32_t firstVertex, uint32_t ringSteps,
                                 uint32_t verticesPerLoop, ClosureType head, ClosureType tail);
    // The same triangles appended to a list, counted from the tube's first vertex.
    static void buildTubeIndices(zopCore::cArray<cTriangleSimplex>& list, uint32_t ringSteps,
                                 uint32_t verticesPerLoop, ClosureType head, ClosureType tail,
                                 bool seamVertices);

protected:
    ClosureType mHeadClosureType = ClosureType::Open;
    ClosureType mTailClosureType = ClosureType::Open;

private:
    Vector3 unitTangentAt(float t) const;
    Vector3 transportStep(Vector3 const& ta, Vector3 const& tb, Vector3 const& normal, float t0,
                          float t1) const;
};

// a normalised; a zero vector stays zero.
inline zopMath::Vector3<float> normalised(zopMath::Vector3<float> a)
{
    a.normalize();
    return a;
}

} // namespace kwrGeometry
