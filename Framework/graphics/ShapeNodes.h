#pragma once

#include "core/cArray.h"
#include "graphics/cNode.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <memory>

namespace zopGraphics
{

class cCamera;

// The simple solids and figures the renderer tessellates itself. Each holds a
// few dimensions; the renderer scales a unit mesh by them, so the setters fire
// no event and nothing is rebuilt when they change.

// The shapes of one dimension, a radius.
class cRoundShape : public cNode
{
public:
    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    float getRadius() const { return mRadius; }
    void setRadius(float radius)
    {
        mRadius = radius;
        notifyChanged();
    }

protected:
    cRoundShape(int type, zopCore::cString name) : cNode(type, std::move(name)) {}

private:
    float mRadius = 0.5f;
};

// The shapes of a radius and a height.
class cRoundSolid : public cNode
{
public:
    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    float getRadius() const { return mRadius; }
    void setRadius(float radius)
    {
        mRadius = radius;
        notifyChanged();
    }
    float getHeight() const { return mHeight; }
    void setHeight(float height)
    {
        mHeight = height;
        notifyChanged();
    }

protected:
    cRoundSolid(int type, zopCore::cString name) : cNode(type, std::move(name)) {}

private:
    float mRadius = 0.5f;
    float mHeight = 1.0f;
};

class cSphere : public cRoundShape
{
public:
    explicit cSphere(zopCore::cString name = zopCore::cString());
};

// A filled disc in the xy plane.
class cCircle : public cRoundShape
{
public:
    explicit cCircle(zopCore::cString name = zopCore::cString());
};

// A capped cylinder about the y axis, centred on the origin.
class cCylinder : public cRoundSolid
{
public:
    explicit cCylinder(zopCore::cString name = zopCore::cString());
};

// A cone with its apex at the origin and its base at y = height.
class cCone : public cRoundSolid
{
public:
    cCone();
};

// A rectangle in the xy plane, centred on the origin.
class cRectangle : public cNode
{
public:
    explicit cRectangle(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Vector2<float> const& getHalfExtents() const { return mHalfExtents; }
    void setHalfExtents(zopMath::Vector2<float> const& halfExtents)
    {
        mHalfExtents = halfExtents;
        notifyChanged();
    }

private:
    zopMath::Vector2<float> mHalfExtents{0.5f, 0.5f};
};

// A box centred on the origin.
class cCube : public cNode
{
public:
    explicit cCube(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Vector3<float> const& getHalfExtents() const { return mHalfExtents; }
    void setHalfExtents(zopMath::Vector3<float> const& halfExtents)
    {
        mHalfExtents = halfExtents;
        notifyChanged();
    }

private:
    zopMath::Vector3<float> mHalfExtents{0.5f, 0.5f, 0.5f};
};

// A pyramid with its apex at the origin and its rectangular base at z = -height.
class cPyramid : public cNode
{
public:
    explicit cPyramid(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    float getHeight() const { return mHeight; }
    void setHeight(float height)
    {
        mHeight = height;
        notifyChanged();
    }
    zopMath::Vector2<float> const& getBase() const { return mBase; }
    void setBase(zopMath::Vector2<float> const& base)
    {
        mBase = base;
        notifyChanged();
    }

private:
    float mHeight = 1.0f;
    zopMath::Vector2<float> mBase{1.0f, 1.0f};
};

// A camera's viewing pyramid, drawn from the camera's position to the given
// distance along its view direction.
class cCameraVisualization : public cNode
{
public:
    cCameraVisualization();
    ~cCameraVisualization() override;

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    std::shared_ptr<cCamera> const& getCamera() const { return mCamera; }
    void setCamera(std::shared_ptr<cCamera> camera)
    {
        mCamera = std::move(camera);
        notifyChanged();
    }
    float getHeight() const { return mHeight; }
    void setHeight(float height)
    {
        mHeight = height;
        notifyChanged();
    }
    // The far end's width and height: 2 tan(view angle / 2) height for both
    // with a camera (its perspective angle whatever its projection), else (1, 1).
    zopMath::Vector2<float> getBaseSize() const;

private:
    std::shared_ptr<cCamera> mCamera;
    float mHeight = 1.0f;
};

// The positions and tangents of the geometry after this node in its group.
class cVertexCoordinates : public cNode
{
public:
    using Coordinates = zopCore::cArray<zopMath::Vector3<float>>;
    using Tangents = zopCore::cArray<zopMath::Vector4<float>>;

    explicit cVertexCoordinates(zopCore::cString name = zopCore::cString());
    ~cVertexCoordinates() override;

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    Coordinates& getCoordinates() { return mCoordinates; }
    Coordinates const& getCoordinates() const { return mCoordinates; }
    Tangents& getTangents() { return mTangents; }
    Tangents const& getTangents() const { return mTangents; }

private:
    Coordinates mCoordinates;
    Tangents mTangents;
};

// The RGB colours of the vertices of the geometry after this node.
class cVertexColors : public cNode
{
public:
    using Colors = zopCore::cArray<zopMath::Vector3<float>>;

    explicit cVertexColors(zopCore::cString name = zopCore::cString());

    Colors& getColors() { return mColors; }
    Colors const& getColors() const { return mColors; }

private:
    Colors mColors;
};

} // namespace zopGraphics
