/*
 * Tests view frustum culling of single boxes, of a partitioned mesh set in one call, and of the
 * same set spread over several calls. A frustum is built from a camera's transform and projection;
 * a box then classifies as 0 outside, 1 cut or touched from outside, or 2 wholly inside. The scene
 * tests compare the culler with a plain loop over the mesh boxes, and the incremental cull with
 * the one-shot cull.
 */
#include "graphics/cViewFrustumMeshCuller.h"

#include "../geometry/GeneratedScene.h"
#include "ExceptionMessage.h"
#include "graphics/cCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using zopGraphics::cCamera;
using zopGraphics::cViewFrustumMeshCuller;
using zopGraphics::sViewFrustum;
using Box = zopMath::cBoundingBox<float>;
using Vec3 = zopMath::Vector3<float>;

namespace
{

// Makes lists comparable whatever order the culler visits the meshes in. Duplicates stay, so a
// mesh reported twice still fails a comparison.
std::vector<uint32_t> sorted(zopCore::cArray<uint32_t> const& indices)
{
    std::vector<uint32_t> values(indices.begin(), indices.end());
    std::sort(values.begin(), values.end());
    return values;
}

sViewFrustum frustumOf(cCamera const& camera)
{
    return cViewFrustumMeshCuller::buildFrustum(camera.getTransform(), camera.getProjectionMatrix());
}

void setDepthRange(cCamera& camera, float nearDistance, float farDistance)
{
    camera.setFarDistance(farDistance);
    camera.setNearDistance(nearDistance);
}

} // namespace

TEST(ViewFrustumMeshCullerTest, ClassifiesBoxesAgainstTheCameraVolume)
{
    cCamera perspective(cCamera::Perspective, "");
    setDepthRange(perspective, 1, 10);
    cCamera orthographic(cCamera::Orthographic, "");
    setDepthRange(orthographic, 1, 10);
    cCamera moved(cCamera::Perspective, "");
    setDepthRange(moved, 1, 20);
    // The box at the origin is then 9.5 to 10.5 away, inside the range of 1 to 20, while the box
    // around x = 20 is behind the eye.
    moved.setPosition({10, 0, 0});
    moved.lookAt({0, 0, 0});

    // An unmoved camera looks along -z from the origin, so a range of 1 to 10 covers z from -1 to
    // -10. The box from -1.5 to -0.5 therefore straddles the near plane.
    struct sCase
    {
        char const* mName;
        cCamera const* mCamera;
        Box mBox;
        int mExpected;
    } const cases[] = {
        {"inside", &perspective, {{-0.5f, -0.5f, -5.5f}, {0.5f, 0.5f, -4.5f}}, 2},
        {"straddles the near plane", &perspective, {{-0.1f, -0.1f, -1.5f}, {0.1f, 0.1f, -0.5f}}, 1},
        {"behind the eye", &perspective, {{-0.1f, -0.1f, 1}, {0.1f, 0.1f, 2}}, 0},
        {"beyond the far plane", &perspective, {{-0.1f, -0.1f, -12}, {0.1f, 0.1f, -11}}, 0},
        {"left of the view", &perspective, {{-6, -0.5f, -5.5f}, {-4, 0.5f, -4.5f}}, 0},
        {"cut by the right side", &perspective, {{1.5f, -0.5f, -5.5f}, {3, 0.5f, -4.5f}}, 1},
        {"orthographic, near and off axis", &orthographic, {{0.7f, -0.1f, -1.5f}, {0.9f, 0.1f, -1.2f}}, 2},
        {"orthographic, beside the view box", &orthographic, {{1.5f, -0.1f, -5}, {2, 0.1f, -4}}, 0},
        {"moved camera, looked at", &moved, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, 2},
        {"moved camera, behind it", &moved, {{19.5f, -0.5f, -0.5f}, {20.5f, 0.5f, 0.5f}}, 0},
    };
    for (sCase const& c : cases)
        EXPECT_EQ(cViewFrustumMeshCuller::classifyBox(frustumOf(*c.mCamera), c.mBox), c.mExpected) << c.mName;
}

TEST(ViewFrustumMeshCullerTest, TouchingIsNotRejectedAndSingularProjectionsSeeNothing)
{
    sViewFrustum frustum; // zero side normals never reject
    // A point is on the inner side when normal · point is at least the second member: -z >= 1 for
    // the near plane, z >= -10 for the far one.
    frustum.mNear = {{0, 0, -1}, 1};
    frustum.mFar = {{0, 0, 1}, -10};
    // The far end of this box, z = -1, lies exactly on the near plane, which gives 1. Ending at
    // -0.99 it falls short and gives 0.
    EXPECT_EQ(cViewFrustumMeshCuller::classifyBox(frustum, {{-1, -1, -1}, {1, 1, 0}}), 1);
    EXPECT_EQ(cViewFrustumMeshCuller::classifyBox(frustum, {{-1, -1, -0.99f}, {1, 1, 0}}), 0);
    EXPECT_EQ(cViewFrustumMeshCuller::classifyBox(frustum, {{-1, -1, -10}, {1, 1, -1}}), 2);

    zopMath::Matrix4<float> const singular(std::array<float, 16>{});
    sViewFrustum const none = cViewFrustumMeshCuller::buildFrustum({}, singular);
    EXPECT_EQ(cViewFrustumMeshCuller::classifyBox(none, {{-1, -1, -5}, {1, 1, -2}}), 0);
}

class ViewFrustumMeshCullerScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 64 spheres of 12 triangles on a 4 x 4 x 4 grid, each alone in its leaf.
        for (uint32_t k = 0; k < 64; ++k)
        {
            auto mesh = generatedScene::makeSphere({float(k % 4), float(k / 4 % 4), float(k / 16)}, 0.4f, 2,
                                                   3, k + 1);
            mMeshes.append(mesh);
            mEditable.push_back(mesh);
        }
        mSet = cPartitionedMeshSet::build(mMeshes, 12, nullptr, false);
        // From z = 6 this range covers z from 5 down to 1. The grid layer at z = 0 is beyond it,
        // so some meshes are outside.
        setDepthRange(mCamera, 1, 5);
        mCamera.setPosition({1.5f, 1.5f, 6});
    }

    using cPartitionedMeshSet = kwrGeometry::cPartitionedMeshSet;

    // The visible meshes whose own boxes are not outside.
    std::vector<uint32_t> expected() const
    {
        // Tests each mesh by itself without the partitions, as a reference for the culler.
        // Visibility is read at the call, so call this after changing a mesh. Object k of the set
        // must be the k-th mesh appended.
        sViewFrustum const frustum = frustumOf(mCamera);
        std::vector<uint32_t> indices;
        for (uint32_t k = 0; k < mSet->getObjectCount(); ++k)
            if (mEditable[k]->isVisible() &&
                cViewFrustumMeshCuller::classifyBox(frustum, mSet->getObjectInfo(k).mBounds) != 0)
                indices.push_back(k);
        return indices;
    }

    zopCore::cArray<kwrGeometry::MeshPtr> mMeshes;
    std::vector<std::shared_ptr<kwrGeometry::cTriangleMesh>> mEditable;
    std::shared_ptr<cPartitionedMeshSet> mSet;
    cCamera mCamera{cCamera::Perspective, ""};
};

TEST_F(ViewFrustumMeshCullerScene, CullReportsEachVisibleMeshOnce)
{
    cViewFrustumMeshCuller culler(mSet);
    std::vector<uint32_t> const all = expected();
    ASSERT_GT(all.size(), 0u);
    ASSERT_LT(all.size(), 64u);
    // Hidden after the set and the culler are built, so the flag has to be read while culling.
    mEditable[all.front()]->setVisible(false);

    zopCore::cArray<uint32_t> result;
    // No mesh has index 999; finding it still in front shows that cull() appends and does not
    // clear.
    result.append(999);
    culler.cull(mCamera.getTransform(), mCamera.getProjectionMatrix(), result);
    EXPECT_EQ(result[0], 999u);
    result.remove(0);
    EXPECT_EQ(sorted(result), expected());
}

TEST_F(ViewFrustumMeshCullerScene, FourIncrementalCullsEqualOneCull)
{
    ASSERT_GE(mSet->getPartitionCount(), 7u);
    cViewFrustumMeshCuller culler(mSet);
    auto const view = mCamera.getTransform();
    auto const projection = mCamera.getProjectionMatrix();

    zopCore::cArray<uint32_t> whole;
    culler.cull(view, projection, whole);
    zopCore::cArray<uint32_t> quarters;
    // The four subtrees together must give what cull() gives, and this order is the one the
    // incremental result has to follow.
    for (uint32_t partition = 3; partition < 7; ++partition)
        culler.cullFrom(cViewFrustumMeshCuller::buildFrustum(view, projection), quarters, partition);

    // The second round shows that a finished pass starts over at the next call.
    for (int round = 0; round < 2; ++round)
    {
        zopCore::cArray<uint32_t> result;
        result.append(999);
        for (int call = 0; call < 3; ++call)
        {
            // Until the pass is complete the caller's list is left alone, still holding just the
            // 999.
            EXPECT_FALSE(culler.cullIncrementally(view, projection, result));
            ASSERT_EQ(result.count(), 1u);
        }
        // The fourth call replaces the contents of the list, so the 999 is gone, unlike with
        // cull().
        EXPECT_TRUE(culler.cullIncrementally(view, projection, result));
        EXPECT_EQ(std::vector<uint32_t>(result.begin(), result.end()),
                  std::vector<uint32_t>(quarters.begin(), quarters.end()));
        EXPECT_EQ(sorted(result), sorted(whole));
    }
}

TEST(ViewFrustumMeshCullerTest, MissingPartitionsAreReported)
{
    zopCore::cArray<kwrGeometry::MeshPtr> one;
    one.append(generatedScene::makeSphere({0, 0, -5}, 1, 2, 3, 1));
    auto set = std::shared_ptr<kwrGeometry::cPartitionedMeshSet>(
        kwrGeometry::cPartitionedMeshSet::build(one, 12, nullptr, false));
    cViewFrustumMeshCuller culler(set);
    cCamera camera(cCamera::Perspective, "");
    setDepthRange(camera, 1, 10);

    zopCore::cArray<uint32_t> result;
    culler.cull(camera.getTransform(), camera.getProjectionMatrix(), result);
    EXPECT_EQ(sorted(result), std::vector<uint32_t>{0});
    // One sphere is enough for cull(), but the incremental cull starts from partitions that this
    // small set does not have, so it throws.
    EXPECT_EQ(
        messageOf([&]
                  { culler.cullIncrementally(camera.getTransform(), camera.getProjectionMatrix(), result); }),
        "Index outside of array bounds");
    // The entry left by cull() is still there after the throw.
    EXPECT_EQ(result.count(), 1u);
}
