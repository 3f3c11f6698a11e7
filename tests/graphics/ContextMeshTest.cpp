/*
 * Checks how scene nodes become GPU meshes on a Metal context: creation by node type, upload,
 * drawing, release and rebuilding. A mesh is made from its node, update uploads the geometry, and
 * draw then issues calls that the device records as text. The fixture gives each test a fresh
 * context and a square of two triangles, which tests edit before or between updates to see what is
 * uploaded again.
 */
#include "graphics/AppearanceNodes.h"
#include "graphics/cContextMeshBase.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cMetalVertexArraySet.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace zopGraphics;
using zopMath::Vector3;

namespace
{

class ContextMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // make returns the general context type; the cast gives access to the device and to
        // beginFrameWithTarget.
        mContext = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
        mDevice = mContext->getDevice();
        ASSERT_TRUE(mDevice);
        // Two triangles over four corners, with one normal per corner.
        mMesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        for (Vector3<float> const& p : {Vector3<float>{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
        {
            mMesh->getVertices().append(p);
            mMesh->getNormals().append({0, 0, 1});
        }
        mMesh->getTriangles().append({0, 1, 2});
        mMesh->getTriangles().append({0, 2, 3});
        mNode = std::make_shared<cTriangleMeshNode>(mMesh, "mesh");
    }

    // Draws the mesh in one 4 by 4 frame and returns the recorded draw calls, leaving out those
    // marked as skipped. Recording covers only mesh.draw, so starting and finishing the frame add
    // nothing. It does not call update, so the mesh draws what an earlier update uploaded.
    std::vector<std::string> drawCalls(cContextMeshBase& mesh, int renderMode)
    {
        cRenderOption option;
        option.setRenderMode(renderMode);
        EXPECT_TRUE(mContext->beginFrameWithTarget({4, 4}, {0, 0, 0, 1}, nullptr));
        mDevice->setRecording(true);
        mesh.draw(*mContext, option);
        mDevice->setRecording(false);
        mContext->finish();
        std::vector<std::string> calls;
        for (std::string const& call : mDevice->takeRecordedCalls())
            if (call.rfind("draw", 0) == 0 && call.find("skipped") == std::string::npos)
                calls.push_back(call);
        return calls;
    }

    std::shared_ptr<cNativeContext3DMetal> mContext;
    std::shared_ptr<platform::gpu::cDevice> mDevice;
    std::shared_ptr<kwrGeometry::cTriangleMesh> mMesh;
    std::shared_ptr<cTriangleMeshNode> mNode;
};

TEST_F(ContextMeshTest, MeshesAreMadeByNodeType)
{
    auto mesh = cContextMeshBase::make(mNode);
    EXPECT_EQ(mNode->getContextObject(), mesh);
    // The node holds on to its context object, so a second make returns the same mesh.
    EXPECT_EQ(cContextMeshBase::make(mNode), mesh);
    EXPECT_EQ(mesh->getVertexLayout(), 4u);
    EXPECT_EQ(mesh->getPrimitiveCount(), 2u);
    try
    {
        cContextMeshBase::make(std::make_shared<cSeparator>());
        ADD_FAILURE() << "a separator got a context mesh";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), "cContextMeshBase::make failed for node type 22.");
    }
}

TEST_F(ContextMeshTest, DrawsFollowTheRenderMode)
{
    auto mesh = cContextMeshBase::make(mNode);
    mesh->update(*mContext, cRenderOption());
    EXPECT_EQ(mesh->getVertexLayout(), 3u);
    // The first number is Metal's primitive type, 3 for triangles and 0 for points. Two triangles
    // need 6 indices, while point mode draws the 4 vertices without indices.
    EXPECT_EQ(drawCalls(*mesh, cRenderOption::kPolygonal),
              (std::vector<std::string>{"drawIndexedPrimitives 3 6 1 0"}));
    EXPECT_EQ(drawCalls(*mesh, cRenderOption::kPoints), (std::vector<std::string>{"drawPrimitives 0 0 4"}));
    EXPECT_EQ(drawCalls(*mesh, cRenderOption::kLinePoints),
              (std::vector<std::string>{"drawIndexedPrimitives 3 6 1 0", "drawPrimitives 0 0 4"}));
}

TEST_F(ContextMeshTest, AReleasedMeshComesBackWithItsNormals)
{
    mNode->setNormalMode(1);
    auto mesh = cContextMeshBase::make(mNode);
    mesh->update(*mContext, cRenderOption());
    // The local shared pointer keeps the mesh alive through the release. The next update rebuilds
    // it from the source mesh, whose four normals must therefore still be there.
    mNode->releaseContextObjects(0);
    mesh->update(*mContext, cRenderOption());
    ASSERT_TRUE(mesh->getVertexArraySet());
    EXPECT_EQ(mesh->getVertexLayout(), 3u);
    EXPECT_EQ(mMesh->getNormals().count(), 4u);
}

TEST_F(ContextMeshTest, KeptMeshesFollowTheirRevisions)
{
    mNode->setNormalMode(2);
    auto mesh = cContextMeshBase::make(mNode);
    mesh->update(*mContext, cRenderOption());
    auto* set = static_cast<cMetalVertexArraySet*>(mesh->getVertexArraySet());
    auto buffer = set->getVertexBuffer();

    mMesh->getVertices()[0] = {0, 0, 5};
    mMesh->markVerticesChanged();
    mesh->update(*mContext, cRenderOption());
    // An edit that keeps the vertex count is written into the existing buffer, so the handle taken
    // earlier still shows the new data.
    EXPECT_EQ(set->getVertexBuffer(), buffer);
    float z = 0;
    // x, y and z are 4-byte floats at the start of vertex 0, which puts z at byte 8.
    std::memcpy(&z, static_cast<uint8_t const*>(buffer->contents()) + 8, 4);
    EXPECT_EQ(z, 5.0f);

    mMesh->getTriangles().append({1, 2, 3});
    mMesh->markTopologyChanged();
    mesh->update(*mContext, cRenderOption());
    // Three triangles now give 3 * 3 = 9 indices. The same set pointer is read again, so the set
    // object has to survive the update.
    EXPECT_EQ(set->getIndexCount(), 9u);
}

TEST_F(ContextMeshTest, CountMismatchesComeOutOfUpdate)
{
    mMesh->getNormals().append({0, 0, 1});
    // make accepts the uneven counts; the check happens in update, which throws and leaves no
    // vertex array set behind.
    auto mesh = cContextMeshBase::make(mNode);
    try
    {
        mesh->update(*mContext, cRenderOption());
        ADD_FAILURE() << "five normals for four vertices were taken";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), "Count of normals must equal vertex count.");
    }
    EXPECT_FALSE(mesh->getVertexArraySet());
}

TEST_F(ContextMeshTest, IndexedTriangleSetsDrawNoMoreThanWasUploaded)
{
    auto node = std::make_shared<cIndexedTriangleSet>();
    node->getCoordIndex().append({0, 1, 2});
    // The index 0xFFFFFFFF refers to no vertex, so this triangle is left out: 3 of the 6 indices
    // are uploaded, and the draw must ask for 3 as well.
    node->getCoordIndex().append({0xFFFFFFFFu, 2, 3});
    cContextIndexedTriangleArrays arrays(node);
    // The list passes optional vertex attributes; a null entry means that the attribute is absent,
    // so only normals join the positions.
    arrays.update(*mContext, cRenderOption(), mMesh->getVertices(),
                  {&mMesh->getNormals(), nullptr, nullptr, nullptr});
    EXPECT_EQ(arrays.getVertexLayout(), 3u);
    ASSERT_TRUE(mContext->beginFrameWithTarget({4, 4}, {0, 0, 0, 1}, nullptr));
    mDevice->setRecording(true);
    arrays.draw(*mContext, cRenderOption());
    mDevice->setRecording(false);
    mContext->finish();
    auto calls = mDevice->takeRecordedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "drawIndexedPrimitives 3 3 1 0"), calls.end());

    // Released while hidden, built again when shown.
    arrays.release(0);
    EXPECT_FALSE(arrays.getVertexArraySet());
    arrays.update(*mContext, cRenderOption(), mMesh->getVertices(),
                  {&mMesh->getNormals(), nullptr, nullptr, nullptr});
    ASSERT_TRUE(arrays.getVertexArraySet());
    // The rebuild applies the same filtering as the first upload.
    EXPECT_EQ(arrays.getVertexArraySet()->getIndexCount(), 3u);
}

} // namespace
