/*
 * Runs whole scene graphs through the renderer without a GPU and checks the order of the walk, the
 * scope of state and the choice of passes. Probe nodes hook into renderBegin, copy the state they
 * meet and report triangles, while the recording back end logs its calls as text that can be
 * searched for order. Some tests call renderPass or traverseNode directly and find the triangle
 * count in the renderer's state; others call render, which runs a full frame, moves the counts
 * into per-pass statistics and leaves the state's count at zero. Objects captured by the callbacks
 * must outlive the traversal.
 */
#include "graphics/LightNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cContext3D.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTriangleMeshNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace zopGraphics;

namespace
{

// Records what the back end is told, one line per call.
class cRecordingRenderer : public cRenderer
{
public:
    // Fixes the render mode at the start, so the restored mode and the logged option lines have a
    // known value.
    cRecordingRenderer() : cRenderer(0) { setRenderMode(cRenderOption::kPolygonal); }

    void releaseResources() override {}
    void beginFrame() override { mCalls.push_back("beginFrame"); }
    void applyLights(RenderState& state) override
    {
        mCalls.push_back("lights " + std::to_string(state.mLights.count()));
    }
    void applyTransforms(RenderState&) override { mCalls.push_back("transforms"); }
    void applyRenderOptions(cFaceRenderOption const& face, cRenderOption const& option) override
    {
        mCalls.push_back("options " + std::to_string(option.getRenderMode()) + " " +
                         std::to_string(face.getFaceCulling()));
    }
    void applyDepthState(int32_t function, int32_t write) override
    {
        mCalls.push_back("depth " + std::to_string(function) + " " + std::to_string(write));
    }
    void applyMaterial(RenderState&) override {}
    void setBlendingEnabled(bool on) override { mCalls.push_back(on ? "blend on" : "blend off"); }

    std::vector<std::string> mCalls;
};

// A childless node that reports the state it is drawn with and, when it is in
// the current pass, counts its triangles.
std::shared_ptr<cSeparator> probe(cRenderer& renderer, uint32_t triangles,
                                  std::vector<RenderState>* seen = nullptr)
{
    auto node = std::make_shared<cSeparator>();
    // The callback holds the renderer by reference and the list as a plain pointer, so both must
    // live as long as the node is walked.
    node->renderBegin.connect(&renderer,
                              [&renderer, triangles, seen](cNode&, RenderState& state)
                              {
                                  // The state is stored by value: later siblings and the end of
                                  // the group go on changing the original. It is stored even if
                                  // the node is not drawn in this pass.
                                  if (seen)
                                      seen->push_back(state);
                                  if (renderer.isDrawnInCurrentPass(state))
                                      renderer.countTriangles(state, triangles);
                              });
    return node;
}

// A program object that binds nothing.
class cInertProgram : public cContextShaderProgram
{
public:
    using cContextShaderProgram::cContextShaderProgram;
    void release(int) override {}
    bool apply(cContext3D&, RenderState const*, uint32_t) override { return false; }
    void unapply(cContext3D&) override {}
    void setPredecessor(cContextShaderProgram*) override {}
};

// A context without a GPU that hands out program objects and counts them: the
// renderer gets its context objects from the context it draws on.
class cProgramContext : public cGenericContext3D
{
public:
    std::shared_ptr<cContextShaderProgram>
    makeShaderProgram(std::shared_ptr<cShaderProgram> const& node) override
    {
        // Counting the requests shows whether the renderer keeps the object it was given or asks
        // for another.
        ++programs;
        return std::make_shared<cInertProgram>(node);
    }
    std::unique_ptr<cContextVertexArraySet> makeVertexArraySet(int32_t,
                                                               cContextVertexArraySet::Positions const&,
                                                               cContextVertexArraySet::Triangles const&,
                                                               sVertexAttributeArrays const&) override
    {
        // The request is counted and then answered with null, which stands for a context that can
        // make no geometry. Both makers share one counter, so a test need not know which of them a
        // shape uses.
        ++vertexArraySets;
        return nullptr;
    }
    std::unique_ptr<cContextVertexArraySet>
    makeIndexedVertexArraySet(int32_t, cContextVertexArraySet::Positions const&,
                              zopCore::cArray<uint32_t> const&, sVertexAttributeArrays const&) override
    {
        ++vertexArraySets;
        return nullptr;
    }
    int programs = 0;
    int vertexArraySets = 0;
};

// The children keep the order of the list, and that order matters: a state node affects the
// siblings after it, so it has to stand before the probe that should see it.
std::shared_ptr<cSeparator> group(int phase, cNode::NodeList const& children)
{
    auto node = std::make_shared<cSeparator>();
    node->setRenderPhase(phase);
    node->addNodes(children);
    return node;
}

TEST(RendererTraversal, GroupsScopeStateButTheTriangleCountAccumulates)
{
    cRecordingRenderer renderer;
    std::vector<RenderState> seen;
    auto translation = std::make_shared<cTranslation>();
    translation->setTranslation({1, 2, 3});
    auto material = std::make_shared<cMaterial>();
    auto lines = std::make_shared<cRenderOption>();
    lines->setRenderMode(cRenderOption::kLines);
    auto light = std::make_shared<cPointLight>();
    // The state nodes precede the probe inside the group, and a second probe follows the group in
    // the root. The first sees all the changes, the second none.
    auto inner = group(kRenderPhaseAll, {translation, material, lines, light, probe(renderer, 4, &seen)});
    auto root = group(kRenderPhaseAll, {inner, probe(renderer, 6, &seen)});

    renderer.renderPass(root, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].mModelViewMatrix(0, 3), 1.0f);
    EXPECT_EQ(seen[0].mMaterial, material.get());
    EXPECT_EQ(seen[0].mRenderOption.getRenderMode(), cRenderOption::kLines);
    EXPECT_EQ(seen[0].mLights.count(), 1u);
    // The sibling after the group sees none of the group's changes.
    EXPECT_EQ(seen[1].mModelViewMatrix(0, 3), 0.0f);
    EXPECT_EQ(seen[1].mMaterial, &renderer.getDefaultMaterial());
    EXPECT_EQ(seen[1].mRenderOption.getRenderMode(), cRenderOption::kPolygonal);
    EXPECT_EQ(seen[1].mLights.count(), 0u);
    // The count is the exception to the scoping: the inner 4 survives the end of its group and the
    // outer 6 is added to it.
    EXPECT_EQ(renderer.getRenderState().mTriangleCount, 10u);

    // Leaving the inner group re-applies the restored matrices, lights and options.
    std::vector<std::string> const& calls = renderer.mCalls;
    // The inner group has added a light, so the entry with zero lights marks the return to the
    // outer state. Around it the order is transforms, lights, options, depth. The assertion must
    // come before the neighbours are read, since an end iterator cannot be followed.
    auto const restore = std::find(calls.begin(), calls.end(), "lights 0");
    ASSERT_NE(restore, calls.end());
    EXPECT_EQ(*(restore - 1), "transforms");
    EXPECT_EQ(*(restore + 1), "options 1 0");
    EXPECT_EQ(*(restore + 2), "depth 1 1");
}

TEST(RendererTraversal, ChildlessStateNodesReachLaterSiblings)
{
    cRecordingRenderer renderer;
    std::vector<RenderState> seen;
    auto scale = std::make_shared<cScale>();
    // The factors are assigned through a Vector3 reference to the node, which leaves the rest of
    // the node as it is.
    static_cast<zopMath::Vector3<float>&>(*scale) = {2, 3, 4};
    auto depth = std::make_shared<cRenderOption>();
    depth->setDepthWrite(2);
    depth->setLineWidth(-1.0f);
    // A plain cNode as the root, walked with traverseNode on the renderer's own state, so the test
    // covers siblings under a parent that is not a separator.
    auto root = std::make_shared<cNode>(200, zopCore::cString());
    root->addNodes({scale, depth, probe(renderer, 0, &seen)});
    renderer.traverseNode(root, renderer.getRenderState());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].mModelViewMatrix(1, 1), 3.0f);
    // Depth function 0 keeps the current one; the write code is always taken.
    EXPECT_EQ(seen[0].mRenderOption.getDepthWrite(), 2);
    // The back end is told the codes of the node itself, function 0 included, and not a pair
    // merged with the current state.
    EXPECT_NE(std::find(renderer.mCalls.begin(), renderer.mCalls.end(), "depth 0 2"), renderer.mCalls.end());
}

TEST(RendererTraversal, SeparatorsTakePartByPhase)
{
    cRecordingRenderer renderer;
    std::map<int, std::vector<int>> visited;
    cNode::NodeList groups;
    // The phases have the values 0, 1 and 3, which are the numbers expected in the lists below.
    for (int phase : {kRenderPhaseOpaque, kRenderPhaseTransparent, kRenderPhaseAll})
    {
        auto node = group(phase, {});
        // The phase is captured by value, because the loop variable is gone when the callback
        // runs.
        node->renderBegin.connect(&renderer, [&visited, &renderer, phase](cNode&, RenderState&)
                                  { visited[renderer.getCurrentPass()].push_back(phase); });
        groups.push_back(node);
    }
    // The root has to take part in all phases; otherwise a pass would stop there and reach none of
    // the groups.
    auto root = group(kRenderPhaseAll, groups);
    for (int pass : {0, 1, 2})
        renderer.renderPass(root, pass);
    // Pass 0 takes the opaque group, pass 1 the transparent one, and pass 2 both. The group for
    // all phases is entered each time.
    EXPECT_EQ(visited[0], (std::vector<int>{0, 3}));
    EXPECT_EQ(visited[1], (std::vector<int>{1, 3}));
    EXPECT_EQ(visited[2], (std::vector<int>{0, 1, 3}));
    // The walk has met a transparent group, and the renderer remembers that a transparency pass is
    // called for.
    EXPECT_TRUE(renderer.needsTransparencyPass());
}

// Counts its releases.
class cCountingContextObject : public cNodeContextObject
{
public:
    // Keeps a reference to the test's counter, which must therefore outlive the object.
    explicit cCountingContextObject(int& releases) : mReleases(releases) {}
    void release(int) override { ++mReleases; }

private:
    int& mReleases;
};

TEST(RendererTraversal, HiddenNodesAreSkippedAndReleaseTheirObjectsWhenAsked)
{
    cRecordingRenderer renderer;
    int releases = 0;
    std::vector<RenderState> seen;
    // Makes a node with one triangle and a context object. It is not hidden yet: the test does
    // that by disabling it or by leaving it unselected in a switch.
    auto hidden = [&](bool release)
    {
        auto node = probe(renderer, 1);
        node->setReleaseWhenHidden(release);
        node->setContextObject(std::make_shared<cCountingContextObject>(releases));
        return node;
    };
    auto disabled = hidden(true);
    disabled->setEnabled(false);
    auto kept = hidden(false);
    kept->setEnabled(false);
    auto unselected = hidden(true);
    auto choice = std::make_shared<cSwitch>();
    choice->addNodes({unselected, probe(renderer, 2, &seen)});
    // Index 1 selects the probe with 2 triangles, so the first child is hidden although it is
    // itself enabled.
    choice->setWhichChild(1);
    auto root = group(kRenderPhaseAll, {disabled, kept, choice, probe(renderer, 4, &seen)});

    renderer.renderPass(root, 0);
    // Two nodes release: the disabled one and the unselected one, both with the flag set. The node
    // without the flag keeps its object for when it is shown again.
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(disabled->getContextObject());
    EXPECT_TRUE(kept->getContextObject());
    EXPECT_EQ(seen.size(), 2u);
    // 2 from the selected child and 4 from the last probe. A hidden node that was walked would
    // have added 1.
    EXPECT_EQ(renderer.getRenderState().mTriangleCount, 6u);
}

TEST(RendererFrame, PassesRunForTheirContentAndCountTheirTriangles)
{
    cRecordingRenderer renderer;
    auto overlay = std::make_shared<cRenderOption>();
    overlay->setDepthFunction(cRenderOption::kDepthAlways);
    auto invisible = std::make_shared<cMaterial>();
    // Full transparency makes the material's content invisible, so the 99 triangles behind it must
    // appear in no statistic.
    invisible->setTransparency(1.0f);
    auto root =
        group(kRenderPhaseAll, {probe(renderer, 10), group(kRenderPhaseTransparent, {probe(renderer, 20)}),
                                // Always-on-top content of a transparency group goes to the overlay.
                                group(kRenderPhaseTransparent, {overlay, probe(renderer, 30)}),
                                group(kRenderPhaseAll, {invisible, probe(renderer, 99)})});
    int passes = 0;
    // In this scene without shader programs the event comes once per pass, so it serves as a pass
    // counter.
    renderer.mProgramAppliedEvent.connect(&renderer, [&](cRenderer*, RenderState&) { ++passes; });
    renderer.render(root);
    EXPECT_EQ(passes, 3);
    // Slot 2 holds the opaque pass, 3 the transparency pass, 4 the overlay and 0 their sum: 10 +
    // 20 + 30 = 60.
    EXPECT_EQ(renderer.getTriangleStatistic(2), 10);
    EXPECT_EQ(renderer.getTriangleStatistic(3), 20);
    EXPECT_EQ(renderer.getTriangleStatistic(4), 30);
    EXPECT_EQ(renderer.getTriangleStatistic(0), 60);
    EXPECT_EQ(renderer.mCalls.front(), "beginFrame");
    EXPECT_EQ(renderer.getRenderState().mTriangleCount, 0u);

    passes = 0;
    // With opaque content alone one pass runs, and the slots of the passes left out read 0 instead
    // of the 20 and 30 of the frame before.
    renderer.render(group(kRenderPhaseAll, {probe(renderer, 10)}));
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(renderer.getTriangleStatistic(3), 0);
    EXPECT_EQ(renderer.getTriangleStatistic(4), 0);
    EXPECT_EQ(renderer.getStatistic(3), 0.0f);
}

// The opaque walk notes which groups hold content for the later passes; those
// passes enter only them, and draw what they drew before. A group after a
// transparency group in the same parent draws again in the transparency pass.
TEST(RendererFrame, LaterPassesEnterOnlyTheGroupsThatDrawInThem)
{
    cRecordingRenderer renderer;
    auto overlay = std::make_shared<cRenderOption>();
    overlay->setDepthFunction(cRenderOption::kDepthAlways);
    auto const opaque = group(kRenderPhaseAll, {probe(renderer, 10)});
    auto const onTop = group(kRenderPhaseAll, {overlay, probe(renderer, 30)});
    auto const transparent = group(kRenderPhaseTransparent, {probe(renderer, 20)});
    auto const after = group(kRenderPhaseAll, {probe(renderer, 40)});
    auto const root = group(kRenderPhaseAll, {opaque, onTop, transparent, after});
    std::map<cNode const*, int> walks;
    for (auto const& node : {opaque, onTop, transparent, after})
        node->renderBegin.connect(&walks, [&walks](cNode& walked, RenderState&) { ++walks[&walked]; });

    // The second frame must repeat the numbers of the first, so what one frame noted about the
    // groups may not leak into the next.
    for (int frame = 0; frame < 2; ++frame)
    {
        walks.clear();
        renderer.render(root);
        // The opaque pass draws 10 + 40; the 30 on top wait for the overlay. The transparency pass
        // draws 20 and the following group's 40 again, which makes 60.
        EXPECT_EQ(renderer.getTriangleStatistic(2), 50);
        EXPECT_EQ(renderer.getTriangleStatistic(3), 60);
        EXPECT_EQ(renderer.getTriangleStatistic(4), 30);
        // The opaque group is walked in the opaque pass alone. The group on top is walked there
        // and in the overlay, the transparent one in its own pass, and the last one in the opaque
        // and transparency passes.
        EXPECT_EQ(walks[opaque.get()], 1);
        EXPECT_EQ(walks[onTop.get()], 2);
        EXPECT_EQ(walks[transparent.get()], 1);
        EXPECT_EQ(walks[after.get()], 2);
    }
    // Outside a frame a pass walks everything.
    walks.clear();
    // A direct call has no opaque walk before it to rely on, so the opaque group is entered even
    // though this is the transparency pass.
    renderer.renderPass(root, 1);
    EXPECT_EQ(walks[opaque.get()], 1);
}

// The renderer asks the context it draws on for its GPU objects; a context
// that makes none gets a frame that draws nothing, not a failure.
TEST(RendererFrame, GeometryIsMadeThroughTheContextItIsDrawnOn)
{
    cRecordingRenderer renderer;
    auto const context = std::make_shared<cProgramContext>();
    // The context has to be set before rendering, since the requests for vertex arrays go to it.
    renderer.setContext(context);
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    mesh->addVertex({0, 0, 0}, {0, 0, 1});
    mesh->addVertex({1, 0, 0}, {0, 0, 1});
    mesh->addVertex({0, 1, 0}, {0, 0, 1});
    mesh->addTriangle(0, 1, 2);
    mesh->update();
    auto const root = group(kRenderPhaseAll, {std::make_shared<cTriangleMeshNode>(mesh, zopCore::cString()),
                                              std::make_shared<cSphere>()});
    EXPECT_NO_THROW(renderer.render(root));
    // One request for the mesh and one for the sphere. Both were answered with null, and the frame
    // still has to finish.
    EXPECT_EQ(context->vertexArraySets, 2);
}

TEST(RendererFrame, TheHeadLightIsTheFirstLightInEyeSpace)
{
    cRecordingRenderer renderer;
    cCamera camera(cCamera::Perspective, zopCore::cString());
    camera.setPosition({0, 0, 10});
    renderer.setCamera(camera);
    EXPECT_EQ(renderer.getRenderState().mLights.count(), 0u);
    // The camera stands at z = 10 without a rotation, so the world moves by -10 in eye space.
    EXPECT_EQ(renderer.getRenderState().mModelViewMatrix(2, 3), -10.0f);

    renderer.setHeadlightEnabled(true);
    // The camera is set again after the head light was enabled, and the state then holds exactly
    // that light.
    renderer.setCamera(camera);
    // This is a reference to the live state, so the checks further down also see what reset() and
    // setFrameMatrices do.
    RenderState const& state = renderer.getRenderState();
    ASSERT_EQ(state.mLights.count(), 1u);
    EXPECT_EQ(state.mLights[0], renderer.getHeadlight().get());
    // With w = 0 this is a direction along +Z in eye space, towards the viewer, and the camera's
    // position does not enter into it.
    EXPECT_EQ(state.mLightPositions[0], (zopMath::Vector4<float>{0, 0, 1, 0}));

    // Separate matrices: the projections and model-view as given, the view beside them.
    zopMath::Matrix4<float> projection;
    projection(0, 0) = 2.0f;
    zopMath::Matrix4<float> modelView;
    modelView(0, 3) = 5.0f;
    renderer.getRenderState().reset();
    // Only the third matrix holds a 2 and only the fourth a 5, so each value shows which state
    // matrix its argument reached. The first two are defaults, hence 1 in the camera projection
    // and 0 in the view.
    renderer.setFrameMatrices(zopMath::Matrix4<float>(), zopMath::Matrix4<float>(), projection, modelView);
    EXPECT_EQ(state.mProjectionMatrix(0, 0), 2.0f);
    EXPECT_EQ(state.mCameraProjectionMatrix(0, 0), 1.0f);
    EXPECT_EQ(state.mModelViewMatrix(0, 3), 5.0f);
    EXPECT_EQ(state.mViewMatrix(0, 3), 0.0f);
    // The head light is there once, not added to the one from setCamera.
    EXPECT_EQ(state.mLights.count(), 1u);
}

TEST(RendererTraversal, AProgramNodeIsCurrentForItsGroupOnly)
{
    cRecordingRenderer renderer;
    auto const context = std::make_shared<cProgramContext>();
    renderer.setContext(context);
    std::vector<RenderState> seen;
    auto program = std::make_shared<cShaderProgram>();
    // The program sits one group below the root, so leaving that group has to undo it while the
    // pass is still running.
    auto root = group(kRenderPhaseAll, {group(kRenderPhaseAll, {program, probe(renderer, 0, &seen)})});
    int changing = 0;
    renderer.mProgramChangingEvent.connect(&renderer, [&](cRenderer*, RenderState&) { ++changing; });
    renderer.renderPass(root, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].mShaderProgram, program.get());
    // The object made by the context ends up on the program node.
    EXPECT_TRUE(std::dynamic_pointer_cast<cInertProgram>(program->getContextObject()));
    EXPECT_EQ(context->programs, 1);
    EXPECT_EQ(renderer.getRenderState().mShaderProgram, nullptr);
    // One change when the program becomes current, and one when the end of the group brings back
    // no program.
    EXPECT_EQ(changing, 2);
}

} // namespace
