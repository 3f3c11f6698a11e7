/*
 * Checks the GPU meshes built from vertex splines and from round and irregular tubes: their vertex
 * and index counts, their draw calls and when they are rebuilt. Each test builds a spline, wraps
 * it in a node, makes the context mesh and calls update before it reads the Metal buffers. To
 * learn whether an update rewrote the vertices, a test overwrites the first float with a marker
 * and looks for it afterwards. Buffer handles taken before an edit show whether storage was reused
 * or replaced.
 */
#include "core/cExceptionBase.h"
#include "geometry/curves/cHermiteSpline.h"
#include "graphics/SplineNodes.h"
#include "graphics/cContextSplines.h"
#include "graphics/cMetalVertexArraySet.h"
#include "graphics/cNativeContext3DMetal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace zopGraphics;
using V = zopMath::Vector3<float>;

namespace
{

using Hermite = zopMath::cHermiteSpline<V>;

// Lies far outside the coordinates used here and has an exact float form, so it can be compared
// with EXPECT_EQ.
constexpr float kSentinel = -1234.5f;

// Puts the control points one unit apart on the x axis, starting at -1, with radius 0.5: four of
// them stand at x = -1, 0, 1 and 2.
std::shared_ptr<kwrGeometry::cCylindricalSpline> straightTube(int controlPoints)
{
    auto tube = std::make_shared<kwrGeometry::cCylindricalSpline>(kwrGeometry::cGeometricObjectId(), "tube");
    for (int i = 0; i < controlPoints; ++i)
        tube->addControlPoint({V{float(i - 1), 0, 0}, 0.5f, V{0, 1, 0}});
    return tube;
}

// Control points along +z, each with a counter-clockwise square outline.
std::shared_ptr<kwrGeometry::cIrregularCylindricalSpline> squareTube(int controlPoints)
{
    auto tube =
        std::make_shared<kwrGeometry::cIrregularCylindricalSpline>(kwrGeometry::cGeometricObjectId(), "tube");
    for (int i = 0; i < controlPoints; ++i)
    {
        // Each record has room for 4 outline points, which the loop below fills in from corners.
        kwrGeometry::sIrregularCylinderControlPoint record({0, 0, float(i - 1)}, 4, {0, 1, 0}, {0, 1, 0});
        zopMath::Vector2<float> const corners[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (uint32_t k = 0; k < 4; ++k)
            record.getControlPoint(k) = corners[k];
        tube->addControlPoint(record);
    }
    return tube;
}

class ContextSplineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContext = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
        ASSERT_TRUE(mContext && mContext->getDevice());
    }

    void update(cContextMeshBase& mesh) { mesh.update(*mContext, cRenderOption()); }

    // Dereferences the set without a check, so it may be called only after an update that built
    // one. The static cast holds because the fixture's context is a Metal one.
    static cMetalVertexArraySet& setOf(cContextMeshBase& mesh)
    {
        return static_cast<cMetalVertexArraySet&>(*mesh.getVertexArraySet());
    }

    // The first float of the uploaded vertices; overwriting it shows whether an
    // update rewrote the buffer.
    static float firstFloat(cContextMeshBase& mesh)
    {
        float value = 0;
        std::memcpy(&value, setOf(mesh).getVertexBuffer()->contents(), sizeof(float));
        return value;
    }
    // Writes straight into the buffer's memory, past the mesh, which therefore cannot take the
    // mark for an edit.
    static void markBuffer(cContextMeshBase& mesh)
    {
        std::memcpy(setOf(mesh).getVertexBuffer()->contents(), &kSentinel, sizeof(float));
    }

    static V positionAt(cContextMeshBase& mesh, uint32_t vertex)
    {
        V position;
        // Positions come first in each vertex, so vertex n starts at n times the stride, whatever
        // other attributes follow.
        auto const* bytes = static_cast<uint8_t const*>(setOf(mesh).getVertexBuffer()->contents());
        std::memcpy(&position, bytes + size_t(vertex) * setOf(mesh).getStride(), sizeof(V));
        return position;
    }

    // Records only while the mesh draws and keeps the draw calls that were not skipped. The mesh
    // has to be updated beforehand.
    std::vector<std::string> drawCalls(cContextMeshBase& mesh, int renderMode)
    {
        auto const& device = mContext->getDevice();
        cRenderOption option;
        option.setRenderMode(renderMode);
        EXPECT_TRUE(mContext->beginFrameWithTarget({4, 4}, {0, 0, 0, 1}, nullptr));
        device->setRecording(true);
        mesh.draw(*mContext, option);
        device->setRecording(false);
        mContext->finish();
        std::vector<std::string> calls;
        for (std::string const& call : device->takeRecordedCalls())
            if (call.rfind("draw", 0) == 0 && call.find("skipped") == std::string::npos)
                calls.push_back(call);
        return calls;
    }

    std::shared_ptr<cNativeContext3DMetal> mContext;
};

TEST_F(ContextSplineTest, SplineNodesGetTheirContextMeshes)
{
    auto const line = std::make_shared<cVertexSpline>(std::make_shared<Hermite>(), "line");
    auto const round = std::make_shared<cCylindricalSplineNode>(straightTube(4), "round");
    auto const irregular = std::make_shared<cIrregularCylindricalSplineNode>(squareTube(4), "irregular");
    EXPECT_TRUE(std::dynamic_pointer_cast<cContextVertexSpline>(cContextMeshBase::make(line)));
    EXPECT_TRUE(std::dynamic_pointer_cast<cContextCylindricalSpline>(cContextMeshBase::make(round)));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<cContextIrregularCylindricalSpline>(cContextMeshBase::make(irregular)));
    EXPECT_EQ(round->getContextObject(), cContextMeshBase::make(round));
    try
    {
        // This node takes the same kind of spline as the round tube, so it is the node's type that
        // decides.
        cContextMeshBase::make(std::make_shared<cSplinedSurfaceNode>(straightTube(4), "surface"));
        ADD_FAILURE() << "a splined surface got a context mesh";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), "cContextMeshBase::make failed for node type 2.");
    }
}

TEST_F(ContextSplineTest, AVertexSplineStoresItsControlPointsBeforeTheStrip)
{
    auto spline = std::make_shared<Hermite>();
    spline->addControlPoint(V{0, 0, 0}, V{1, 0, 0});
    spline->addControlPoint(V{1, 0, 0}, V{1, 0, 0});
    spline->addControlPoint(V{2, 0, 0}, V{1, 0, 0});
    auto node = std::make_shared<cVertexSpline>(spline, "line");
    node->setPointsPerSegment(4);
    node->setNormalMode(2);
    auto mesh = cContextMeshBase::make(node);
    update(*mesh);

    // 3 control points, 2 segments of 4 points and the end point.
    EXPECT_EQ(mesh->getPrimitiveCount(), 12u);
    EXPECT_EQ(mesh->getVertexLayout(), 4u);
    EXPECT_EQ(setOf(*mesh).getIndexCount(), 9u);
    EXPECT_EQ(positionAt(*mesh, 1), (V{1, 0, 0}));
    // The strip starts at vertex 3, after the control points. Tangents equal to the one-unit
    // spacing make the curve run evenly, so four points per segment lie 0.25 apart: strip point 5
    // is vertex 8 at x = 1.25.
    for (uint32_t i = 0; i <= 8; ++i)
        EXPECT_NEAR(positionAt(*mesh, 3 + i).x, 0.25f * float(i), 1e-5f) << i;

    // Metal's primitive type 2 is a line strip, which needs one index per point: 2 * 4 + 1 = 9.
    EXPECT_EQ(drawCalls(*mesh, cRenderOption::kLines),
              (std::vector<std::string>{"drawIndexedPrimitives 2 9 1 0"}));
    // Point mode draws just the control points, which it can do from vertex 0 because they are
    // stored first.
    EXPECT_EQ(drawCalls(*mesh, cRenderOption::kPoints), (std::vector<std::string>{"drawPrimitives 0 0 3"}));

    // Moved points keep the index list; one more point replaces it.
    auto indexBuffer = setOf(*mesh).getIndexBuffer();
    spline->setControlPoint(2, V{2, 1, 0});
    update(*mesh);
    EXPECT_EQ(setOf(*mesh).getIndexBuffer(), indexBuffer);
    EXPECT_EQ(positionAt(*mesh, 2), (V{2, 1, 0}));
    // Vertex 11 is the last of the strip, 3 + 8, and ends on the control point that moved.
    EXPECT_NEAR(positionAt(*mesh, 11).y, 1.0f, 1e-6f);

    spline->addControlPoint(V{3, 1, 0}, V{1, 0, 0});
    update(*mesh);
    // Four control points give 3 segments, so the strip has 3 * 4 + 1 = 13 points and the buffer 4
    // + 13 = 17 vertices.
    EXPECT_EQ(mesh->getPrimitiveCount(), 17u);
    EXPECT_EQ(setOf(*mesh).getIndexCount(), 13u);
    EXPECT_EQ(drawCalls(*mesh, cRenderOption::kLines),
              (std::vector<std::string>{"drawIndexedPrimitives 2 13 1 0"}));
}

TEST_F(ContextSplineTest, ASingleControlPointIsDrawnAsOnePointInEveryMode)
{
    auto spline = std::make_shared<Hermite>();
    spline->addControlPoint(V{1, 2, 3}, V{1, 0, 0});
    auto node = std::make_shared<cVertexSpline>(spline, "dot");
    auto mesh = cContextMeshBase::make(node);
    update(*mesh);
    EXPECT_EQ(mesh->getPrimitiveCount(), 1u);
    // One point has no segment and so no strip to draw; each mode falls back to the control point
    // itself.
    for (int mode : {cRenderOption::kPolygonal, cRenderOption::kLines, cRenderOption::kPoints})
        EXPECT_EQ(drawCalls(*mesh, mode), (std::vector<std::string>{"drawPrimitives 0 0 1"})) << mode;
}

// Edits that a sum of coordinates cannot see (equal and opposite moves, a
// changed tangent) still rebuild; an unchanged spline rewrites nothing.
TEST_F(ContextSplineTest, OnlyRealEditsRebuildAVertexSpline)
{
    auto spline = std::make_shared<Hermite>();
    spline->addControlPoint(V{0, 0, 0}, V{1, 0, 0});
    spline->addControlPoint(V{1, 0, 0}, V{1, 0, 0});
    auto node = std::make_shared<cVertexSpline>(spline, "line");
    node->setNormalMode(2);
    auto mesh = cContextMeshBase::make(node);
    update(*mesh);

    // Nothing changes between this mark and the next update, so the mark has to survive.
    markBuffer(*mesh);
    update(*mesh);
    EXPECT_EQ(firstFloat(*mesh), kSentinel);

    spline->setControlPoint(0, V{0.5f, -0.5f, 0});
    update(*mesh);
    // The first float is the x of control point 0, so the new value both replaces the mark and
    // proves the edit arrived. The move adds 0.5 - 0.5 = 0 to the coordinate sum.
    EXPECT_EQ(firstFloat(*mesh), 0.5f);

    markBuffer(*mesh);
    spline->setTangent(1, V{0, 3, 0});
    update(*mesh);
    // A tangent edit moves no control point, so the old 0.5 returns only if the whole vertex
    // buffer is written again.
    EXPECT_EQ(firstFloat(*mesh), 0.5f);
}

// One row of the counting table: the spline's size and the two closure types go in, the expected
// buffer sizes come out.
struct sTubeCountCase
{
    int controlPoints;
    int head;
    int tail;
    uint32_t vertices;
    uint32_t indices;
};

TEST_F(ContextSplineTest, TubesFollowTheCountingRule)
{
    // 4 control points give 1 segment: 5 ring steps of 10 vertices; caps add a
    // ring and a centre and 10 triangles each; 3 control points give no
    // segment, one vertex and one degenerate triangle.
    sTubeCountCase const cases[] = {
        {4, 0, 0, 60, 300}, {4, 1, 1, 82, 360}, {4, 1, 0, 71, 330}, {3, 0, 0, 1, 3}};
    for (sTubeCountCase const& c : cases)
    {
        // Packs the case into one number for failure messages: 4 control points with only a head
        // cap read as 410.
        SCOPED_TRACE(c.controlPoints * 100 + c.head * 10 + c.tail);
        auto node = std::make_shared<cCylindricalSplineNode>(straightTube(c.controlPoints), "tube");
        node->setHeadClosureType(c.head);
        node->setTailClosureType(c.tail);
        auto mesh = cContextMeshBase::make(node);
        update(*mesh);
        // Five steps need 6 rings, so 6 * 10 = 60 vertices, and 5 * 10 * 2 triangles take 300
        // indices. Each cap adds 10 + 1 vertices and 30 indices: two caps give 82 and 360.
        EXPECT_EQ(mesh->getPrimitiveCount(), c.vertices);
        EXPECT_EQ(setOf(*mesh).getIndexCount(), c.indices);
        EXPECT_EQ(mesh->getVertexLayout(), 3u); // positions and normals
        EXPECT_EQ(
            drawCalls(*mesh, cRenderOption::kPolygonal),
            (std::vector<std::string>{"drawIndexedPrimitives 3 " + std::to_string(c.indices) + " 1 0"}));
    }
}

TEST_F(ContextSplineTest, ARoundTubeRebuildsOnEditsSettingsAndTexture)
{
    auto spline = straightTube(4);
    auto node = std::make_shared<cCylindricalSplineNode>(spline, "tube");
    node->setNormalMode(2);
    auto mesh = cContextMeshBase::make(node);
    update(*mesh);
    // Point mode draws one point for each of the 4 control points and not the tube's 60 vertices.
    EXPECT_EQ(drawCalls(*mesh, cRenderOption::kPoints), (std::vector<std::string>{"drawPrimitives 0 0 4"}));

    markBuffer(*mesh);
    update(*mesh);
    EXPECT_EQ(firstFloat(*mesh), kSentinel);

    // A wider radius keeps the counts: the vertices are rewritten in place.
    auto vertexBuffer = setOf(*mesh).getVertexBuffer();
    // The control point is copied, changed and handed back through setControlPoint, so that the
    // spline takes part in the edit.
    kwrGeometry::sCylinderControlPoint wider = spline->getControlPoint(1);
    wider.radius = 1.0f;
    spline->setControlPoint(1, wider);
    update(*mesh);
    EXPECT_NE(firstFloat(*mesh), kSentinel);
    EXPECT_EQ(setOf(*mesh).getVertexBuffer(), vertexBuffer);

    node->setVerticesPerLoop(6);
    update(*mesh);
    // With 6 vertices per loop the 6 rings hold 36 vertices, and 5 * 6 * 2 * 3 = 180 indices join
    // them.
    EXPECT_EQ(mesh->getPrimitiveCount(), 36u);
    EXPECT_EQ(setOf(*mesh).getIndexCount(), 180u);

    // A texture given later brings texture coordinates.
    node->setColorTexture(std::make_shared<cTexture>("skin"));
    update(*mesh);
    // The layout changes from 3 to 1, so the vertices have to be rebuilt although the spline
    // itself is the same.
    EXPECT_EQ(mesh->getVertexLayout(), 1u);

    node->setSpline(nullptr);
    update(*mesh);
    // Without a spline the mesh drops its vertex array set, so setOf must not be used from here
    // on.
    EXPECT_FALSE(mesh->getVertexArraySet());
    EXPECT_EQ(mesh->getPrimitiveCount(), 0u);
}

TEST_F(ContextSplineTest, AnIrregularTubeRebuildsOnlyWhenItChanges)
{
    auto spline = squareTube(4);
    auto node = std::make_shared<cIrregularCylindricalSplineNode>(spline, "tube");
    node->setNormalMode(2);
    node->setVerticesPerLoop(2);
    node->setColorTexture(std::make_shared<cTexture>("skin"));
    auto mesh = cContextMeshBase::make(node);
    update(*mesh);
    // Rings of 4 outline points times 2 vertices over 5 ring steps.
    EXPECT_EQ(mesh->getPrimitiveCount(), 48u);
    // A ring has 4 * 2 = 8 vertices, so 5 steps of 8 quads with 2 triangles each make 80
    // triangles.
    EXPECT_EQ(setOf(*mesh).getIndexCount(), 3u * 80u);
    EXPECT_EQ(mesh->getVertexLayout(), 1u);
    EXPECT_EQ(drawCalls(*mesh, cRenderOption::kPoints), (std::vector<std::string>{"drawPrimitives 0 0 4"}));

    // Textured and unchanged: nothing is rebuilt.
    markBuffer(*mesh);
    update(*mesh);
    EXPECT_EQ(firstFloat(*mesh), kSentinel);

    // An outline vertex edited in place is seen.
    spline->setOutlineVertex(1, 0, {2, 1});
    update(*mesh);
    // The edit touches control point 1, not the first vertex, but a rebuild rewrites the whole
    // buffer and so removes the mark.
    EXPECT_NE(firstFloat(*mesh), kSentinel);

    // Released while hidden, built again when shown.
    node->releaseContextObjects(0);
    EXPECT_FALSE(node->getContextObject());
    // The node has let go of the mesh, but the local pointer still owns it, and update can build
    // it again without another call to make.
    mesh->update(*mContext, cRenderOption());
    EXPECT_TRUE(mesh->getVertexArraySet());
    EXPECT_EQ(setOf(*mesh).getIndexCount(), 3u * 80u);
}

} // namespace
