/*
 * Fills, copies, moves and measures the vertex and index arrays that a triangle mesh is stored in.
 * The box is cached in mBoundingBox and the centre is derived from it, while the centroid is
 * summed afresh from the vertices on each call. copyFrom duplicates the arrays element by element
 * and lets its mode decide what happens to the three images.
 */
#include "geometry/cTriangleMeshBase.h"

#include "imaging/cImage.h"

namespace kwrGeometry
{

namespace
{

// The source must be a different array: the first resize would drop its elements before the loop
// reads them.
template <typename T>
void copyExact(zopCore::cArray<T>& target, zopCore::cArray<T> const& source)
{
    target.resize(0);
    target.resize(source.count(), true);
    T const* from = source.data();
    T* to = target.data();
    for (uint64_t i = 0; i < source.count(); ++i)
        to[i] = from[i];
}

void copyImage(cTriangleMeshBase::ImagePtr& target, cTriangleMeshBase::ImagePtr const& source)
{
    // A null source leaves the target image in place, whereas sharing in copyFrom would overwrite
    // the pointer with null.
    if (!source)
        return;
    if (!target)
        target = std::make_shared<zopImaging::cImage>(source->getSize(), source->getColorSpace(),
                                                      source->getComponentType());
    target->copyPixels(*source, 255);
}

} // namespace

cTriangleMeshBase::cTriangleMeshBase() : cGeometricObject({}, zopCore::cString()) {}

zopMath::cBoundingBox<float> cTriangleMeshBase::getBoundingBox(bool recompute) const
{
    // Moving vertices does not refresh the cached box, so pass true after changing them.
    if (recompute || mBoundingBox.isEmpty())
    {
        mBoundingBox = {};
        for (Vector3 const& v : mVertices)
            for (int i = 0; i < 3; ++i)
            {
                if (mBoundingBox.minimum[i] > v[i])
                    mBoundingBox.minimum[i] = v[i];
                if (mBoundingBox.maximum[i] < v[i])
                    mBoundingBox.maximum[i] = v[i];
            }
    }
    return mBoundingBox;
}

zopMath::Vector3<float> cTriangleMeshBase::getCenter(bool recompute) const
{
    zopMath::cBoundingBox<float> box = getBoundingBox(recompute);
    return (box.minimum + box.maximum) * 0.5f;
}

// Self-copy returns early because copyExact empties its target first. kKeepImages matches neither
// image branch.
void cTriangleMeshBase::copyFrom(cTriangleMeshBase const& source, eImageCopy imageMode)
{
    if (&source == this)
        return;
    copyExact(mVertices, source.mVertices);
    copyExact(mTriangles, source.mTriangles);
    copyExact(mNormals, source.mNormals);
    copyExact(mNormalTriangles, source.mNormalTriangles);
    copyExact(mTextureCoordinates, source.mTextureCoordinates);
    copyExact(mTextureTriangles, source.mTextureTriangles);
    copyExact(mColors, source.mColors);
    copyExact(mColorTriangles, source.mColorTriangles);
    copyExact(mTangents, source.mTangents);
    if (imageMode == kShareImages)
    {
        // Both meshes now hold the same image objects, so pixels painted through one show on the
        // other.
        mColorMap = source.mColorMap;
        mSavedColorMap = source.mSavedColorMap;
        mNormalMap = source.mNormalMap;
    }
    else if (imageMode == kCopyImages)
    {
        copyImage(mColorMap, source.mColorMap);
        copyImage(mSavedColorMap, source.mSavedColorMap);
        copyImage(mNormalMap, source.mNormalMap);
    }
    mNormalMode = source.mNormalMode;
}

// Vertices at x = 0, 0 and 4 give 1.33 here, but 2 from getCenter.
zopMath::Vector3<float> cTriangleMeshBase::getCentroid() const
{
    Vector3 sum;
    for (Vector3 const& v : mVertices)
        sum += v;
    return sum / static_cast<float>(mVertices.count());
}

void cTriangleMeshBase::transform(zopMath::RigidBodyTransformT<float> const& transform)
{
    for (Vector3& v : mVertices)
        v = transform.transformPoint(v);
    for (Vector3& n : mNormals)
        n = transform.transformVector(n);
}

void cTriangleMeshBase::reserve(uint32_t vertexCount, uint32_t triangleCount, uint32_t normalCount)
{
    mVertices.reserve(vertexCount);
    mTriangles.reserve(triangleCount);
    mNormals.reserve(normalCount);
    // Normal index triangles run parallel to the vertex triangles, hence the triangle count.
    if (normalCount)
        mNormalTriangles.reserve(triangleCount);
}

} // namespace kwrGeometry
