/*
 * Draws small scenes through the headless renderer and checks them from two sides: the pixels of
 * the picture and the list of calls the device recorded. The fixture holds one renderer and one
 * set of settings; render() gives a picture, while recordFrame() and recordDraws() render a frame
 * with recording on and keep the calls with a given prefix. Picture tests reduce the image to
 * pixel counts and mean colours, so they bear small shading differences, whereas call tests
 * compare exact counts and offsets. The last test needs no scene and fills a renderer's highlight
 * list directly.
 */
#include "BuiltinScenes.h"
#include "SceneRendering.h"
#include "TempFolder.h"
#include "TransformNodeMakers.h"

#include "core/cExceptionBase.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cText.h"
#include "graphics/cTexture.h"
#include "graphics/cTriangleMeshNode.h"

#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace zopGraphics;
using zopRenderTool::sRenderSettings;

namespace
{

// n triangles in a row of quads across x = -1..1, y = -1..1, facing +z.
std::shared_ptr<kwrGeometry::cTriangleMesh> makeStrip(uint32_t triangles)
{
    // Each column line has a bottom vertex 2c and a top vertex 2c + 1, and neighbouring quads
    // share them. An odd count leaves the last quad half filled: 3 triangles give 2 columns and 6
    // vertices. At least one triangle is needed, since the column count divides below.
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    uint32_t const columns = (triangles + 1) / 2;
    for (uint32_t c = 0; c <= columns; ++c)
    {
        float const x = -1.0f + 2.0f * static_cast<float>(c) / static_cast<float>(columns);
        mesh->addVertex({x, -1, 0}, {0, 0, 1});
        mesh->addVertex({x, 1, 0}, {0, 0, 1});
    }
    for (uint32_t t = 0; t < triangles; ++t)
    {
        // Triangles 2c and 2c + 1 fill quad c. Both index orders run counter-clockwise seen from
        // +z, in agreement with the normals; a changed order would turn a triangle's back to the
        // viewer.
        uint32_t const c = t / 2;
        if (t % 2 == 0)
            mesh->addTriangle(2 * c, 2 * c + 2, 2 * c + 1);
        else
            mesh->addTriangle(2 * c + 1, 2 * c + 2, 2 * c + 3);
    }
    mesh->update();
    return mesh;
}

std::shared_ptr<cMaterial> makeMaterial(zopMath::Color3<float> const& color)
{
    auto material = std::make_shared<cMaterial>();
    material->setColor(color);
    return material;
}

// With no lit pixel the means stay 0, so a comparison such as "greater than 100" fails on an empty
// picture instead of passing by chance.
struct sPixelStats
{
    size_t lit = 0;                      // pixels brighter than the background
    double red = 0, green = 0, blue = 0; // means over the lit pixels
};

// Pixel statistics of a column range of an RGBA picture.
sPixelStats statistics(zopImaging::cImage const& image, uint32_t firstColumn, uint32_t endColumn)
{
    // The column range is half open and must end within the picture's width.
    sPixelStats stats;
    for (uint32_t y = 0; y < image.getHeight(); ++y)
        for (uint32_t x = firstColumn; x < endColumn; ++x)
        {
            uint8_t const* p = image.getConstData() + size_t{y} * image.getRowBytes() + 4 * x;
            // A channel sum up to 24 is background: (8, 8, 8) is skipped and (9, 8, 8) counts.
            // Alpha plays no part.
            if (p[0] + p[1] + p[2] <= 24)
                continue;
            ++stats.lit;
            stats.red += p[0];
            stats.green += p[1];
            stats.blue += p[2];
        }
    if (stats.lit)
    {
        stats.red /= static_cast<double>(stats.lit);
        stats.green /= static_cast<double>(stats.lit);
        stats.blue /= static_cast<double>(stats.lit);
    }
    return stats;
}

sPixelStats statistics(zopImaging::cImage const& image)
{
    return statistics(image, 0, image.getWidth());
}

// Shared renderer and view for the drawing tests. The eye sits five units out on +z; tests that
// want the scene framed by its bounds reset it.
class GeometryDrawingTest : public ::testing::Test
{
protected:
    GeometryDrawingTest()
    {
        mSettings.width = 96;
        mSettings.height = 64;
        mSettings.camera.eye = zopMath::Vector3<float>{0, 0, 5};
    }

    std::unique_ptr<zopImaging::cImage> render(std::shared_ptr<cNode> const& scene)
    {
        return mRenderer.render(scene, mSettings);
    }
    // The calls of one frame that start with the prefix.
    std::vector<std::string> recordFrame(std::shared_ptr<cNode> const& scene, std::string const& prefix)
    {
        auto const& device = mRenderer.getContext()->getDevice();
        // Recording is on for this one render only, and taking the calls afterwards leaves out
        // whatever the test rendered before.
        device->setRecording(true);
        render(scene);
        device->setRecording(false);
        std::vector<std::string> calls = device->takeRecordedCalls();
        // rfind at position 0 can match only at the start of the call, so this is a prefix test.
        // An empty prefix matches everything and keeps the whole frame.
        std::erase_if(calls, [&](std::string const& call) { return call.rfind(prefix, 0) != 0; });
        return calls;
    }
    std::vector<std::string> recordDraws(std::shared_ptr<cNode> const& scene)
    {
        // The prefix covers both drawPrimitives and drawIndexedPrimitives.
        return recordFrame(scene, "draw");
    }

    zopRenderTool::cHeadlessRenderer mRenderer;
    sRenderSettings mSettings;
};

TEST_F(GeometryDrawingTest, AnOpaqueLitMeshShowsItsColourShadedTowardsTheRim)
{
    mSettings.camera.eye.reset(); // framed from the front
    auto const image = render(zopRenderTool::makeBuiltinScene("mesh"));
    sPixelStats const all = statistics(*image);
    // A sphere framed in a 3:2 picture covers a good part of it, not all.
    EXPECT_GT(all.lit, image->getWidth() * image->getHeight() / 8);
    // Of the 6144 pixels, more than 768 and fewer than 5529 must be lit, which rules out both an
    // empty picture and one filled by the sphere.
    EXPECT_LT(all.lit, image->getWidth() * image->getHeight() * 9 / 10);
    EXPECT_GT(all.red, 2.5 * all.green);
    EXPECT_NEAR(all.green, all.blue, 4.0);
    // Facing the head light in the middle, turned away at the rim.
    uint32_t const middle = image->getWidth() / 2;
    // Four columns around the middle, 46 to 49 at this width. They include rim pixels at the top
    // and bottom, yet must still be redder on average than the whole sphere.
    sPixelStats const centre = statistics(*image, middle - 2, middle + 2);
    EXPECT_GT(centre.red, all.red);
    uint8_t const* centrePixel =
        image->getData() + size_t{image->getHeight() / 2} * image->getRowBytes() + 4 * middle;
    // A single pixel facing the light shows nearly the full colour: 229.5, give or take 20.
    EXPECT_NEAR(centrePixel[0], 0.9 * 255, 20);
    EXPECT_EQ(image->getData()[0], 0); // a corner stays background
}

TEST_F(GeometryDrawingTest, SceneFilesLoadByTheirExtensionAndAreFramedByTheirBox)
{
    TempFolder folder;
    // Both files describe the same quad of 4 by 2 units, so one set of expectations serves both
    // loaders. The OBJ indices count from 1, the Inventor ones from 0.
    folder.write("wide.obj",
                 "v -2 -1 0\nv 2 -1 0\nv 2 1 0\nv -2 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n");
    folder.write("wide.iv", "#Inventor V3.0 ascii\r\nSeparator {\r\n"
                            "  Coordinate3 { point [ -2 -1 0, 2 -1 0, 2 1 0, -2 1 0 ] }\r\n"
                            "  IndexedTriangleSet { coordIndex [ 0, 1, 2, 0, 2, 3 ] }\r\n}\r\n");
    mSettings.camera.eye.reset();
    for (char const* name : {"wide.obj", "wide.iv"})
    {
        SCOPED_TRACE(name);
        auto const scene = zopRenderTool::loadSceneFile(folder.path(name));
        auto const box = zopRenderTool::computeSceneBounds(scene);
        EXPECT_EQ(box.minimum, (zopMath::Vector3<float>{-2, -1, 0}));
        EXPECT_EQ(box.maximum, (zopMath::Vector3<float>{2, 1, 0}));
        // The 2:1 quad framed in a 3:2 picture fills much of it.
        sPixelStats const all = statistics(*render(scene));
        EXPECT_GT(all.lit, mSettings.width * mSettings.height / 4);
        EXPECT_LT(all.lit, mSettings.width * mSettings.height);
    }
    folder.write("notes.txt", "no scene");
    // The file exists, so the exception comes from its extension and not from a failed open.
    EXPECT_THROW(zopRenderTool::loadSceneFile(folder.path("notes.txt")), zopCore::cExceptionBase);
    EXPECT_THROW(zopRenderTool::makeBuiltinScene("none"), zopCore::cExceptionBase);
}

TEST_F(GeometryDrawingTest, AMeshReleasedWhileHiddenLooksTheSameWhenShownAgain)
{
    auto mesh = std::make_shared<cTriangleMeshNode>(zopRenderTool::makeSphereMesh(800), "ball");
    mesh->setReleaseWhenHidden(true);
    auto root = std::make_shared<cSeparator>();
    root->addNodes({makeMaterial({0.2f, 0.4f, 0.9f}), mesh});
    auto const before = render(root);
    mesh->setEnabled(false);
    // This frame with the mesh disabled is what makes it drop its context objects; the check has
    // to come after it. The next render then has to create them anew.
    render(root);
    EXPECT_FALSE(mesh->hasContextObjects());
    mesh->setEnabled(true);
    auto const after = render(root);
    // Equal sizes are asserted first because std::equal below reads as many bytes from the second
    // picture as the first one has.
    ASSERT_EQ(before->getDataSize(), after->getDataSize());
    EXPECT_TRUE(std::equal(before->getData(), before->getData() + before->getDataSize(), after->getData()));
}

TEST_F(GeometryDrawingTest, EachShapeIssuesTheDrawsOfItsRenderMode)
{
    // Spells a recorded call as primitive type, index count, one instance and byte offset. Indices
    // take four bytes, so a first index of 36 gives offset 144. The types are Metal's: 0 point, 1
    // line, 2 line strip, 3 triangle.
    auto const indexed = [](int type, int count, int first)
    {
        return "drawIndexedPrimitives " + std::to_string(type) + " " + std::to_string(count) + " 1 " +
               std::to_string(4 * first);
    };
    // Non-indexed draws record the first vertex before the count, the reverse of the argument
    // order above.
    auto const direct = [](int type, int first, int count)
    {
        return "drawPrimitives " + std::to_string(type) + " " + std::to_string(first) + " " +
               std::to_string(count);
    };
    auto sphere = std::make_shared<cSphere>();
    sphere->setRadius(2);
    // A shape with the calls expected in each mode. The line lists also serve the mode of lines
    // with points.
    struct Case
    {
        std::shared_ptr<cNode> shape;
        std::vector<std::string> polygonal, lines, points;
    };
    // The sphere draws its mesh twice, once per half, but only a single point in point mode. Line
    // indices mostly follow the triangles in the same buffer: the circle has 30 triangles, so its
    // outline starts at index 90 and takes 31 indices to close. The cylinder draws its triangles
    // whatever the mode.
    std::vector<Case> const cases{
        {sphere,
         {indexed(3, 1836, 0), indexed(3, 1836, 0)},
         {indexed(1, 1296, 1836), indexed(1, 1296, 1836)},
         {direct(0, 325, 1)}},
        {std::make_shared<cCircle>(), {indexed(3, 90, 0)}, {indexed(2, 31, 90)}, {direct(0, 30, 1)}},
        {std::make_shared<cCylinder>(), {indexed(3, 432, 0)}, {indexed(3, 432, 0)}, {indexed(3, 432, 0)}},
        {std::make_shared<cCone>(), {indexed(3, 216, 0)}, {indexed(1, 2, 216)}, {indexed(0, 2, 216)}},
        {std::make_shared<cRectangle>(), {indexed(3, 6, 0)}, {indexed(2, 5, 0)}, {indexed(0, 4, 0)}},
        {std::make_shared<cCube>(), {indexed(3, 36, 0)}, {indexed(2, 16, 36)}, {indexed(3, 36, 0)}},
        {std::make_shared<cPyramid>(), {indexed(3, 18, 0)}, {indexed(1, 16, 18)}, {direct(0, 0, 12)}},
    };
    for (Case const& c : cases)
        for (int mode : {cRenderOption::kPolygonal, cRenderOption::kLines, cRenderOption::kPoints,
                         cRenderOption::kLinePoints})
        {
            SCOPED_TRACE(cNode::getTypeName(c.shape->getType()).toStdString() + " in mode " +
                         std::to_string(mode));
            auto option = std::make_shared<cRenderOption>();
            option->setRenderMode(mode);
            auto root = std::make_shared<cSeparator>();
            // The option precedes the shape because a separator's children act on those after
            // them.
            root->addNodes({option, c.shape});
            std::vector<std::string> const& expected =
                mode == cRenderOption::kPolygonal ? c.polygonal
                                                  : (mode == cRenderOption::kPoints ? c.points : c.lines);
            EXPECT_EQ(recordDraws(root), expected);
        }
}

TEST_F(GeometryDrawingTest, DecorationsDrawWithTheUnitMeshes)
{
    // A transform's axes: three cylinders once enabled.
    auto transform = std::make_shared<cTransform>();
    auto root = std::make_shared<cSeparator>();
    root->addNode(transform);
    EXPECT_TRUE(recordDraws(root).empty());
    transform->getAxes().setEnabled(true);
    // The same 432 indices as a cylinder shape, once for each axis.
    EXPECT_EQ(recordDraws(root), std::vector<std::string>(3, "drawIndexedPrimitives 3 432 1 0"));

    // A mesh's bounding box: the cube's edge path before the mesh.
    auto mesh = std::make_shared<cTriangleMeshNode>(makeStrip(2), "boxed");
    mesh->setShowBoundingBox(true);
    // The box is the cube's line strip of 16 indices, which begins after its 36 triangle indices,
    // at byte 144. The second call is the strip's own two triangles.
    EXPECT_EQ(recordDraws(mesh), (std::vector<std::string>{"drawIndexedPrimitives 2 16 1 144",
                                                           "drawIndexedPrimitives 3 6 1 0"}));

    // A camera's viewing pyramid.
    auto visualization = std::make_shared<cCameraVisualization>();
    // Without a camera there is nothing to show, so no draw may be issued. Once one is set, the 18
    // triangle indices of the pyramid shape appear.
    EXPECT_TRUE(recordDraws(visualization).empty());
    visualization->setCamera(std::make_shared<cCamera>(cCamera::Perspective, "seen"));
    EXPECT_EQ(recordDraws(visualization), (std::vector<std::string>{"drawIndexedPrimitives 3 18 1 0"}));
}

TEST_F(GeometryDrawingTest, BothHalvesOfASphereShowTheirOutsideUnderFaceCulling)
{
    // Seen from +x, the sphere's pole axis (z) runs across the picture: the
    // upper half on one side, the mirrored lower half on the other.
    mSettings.camera.eye = zopMath::Vector3<float>{5, 0, 0};
    // Both directions are tried because a mirrored half reverses its winding: if that were not
    // made up for, one half would show its outside and the other its inside.
    for (int culling : {cFaceRenderOption::kCullCW, cFaceRenderOption::kCullCCW})
    {
        SCOPED_TRACE(culling);
        auto faces = std::make_shared<cFaceRenderOption>();
        faces->setFaceCulling(culling);
        auto root = std::make_shared<cSeparator>();
        auto sphere = std::make_shared<cSphere>();
        sphere->setRadius(1.5f);
        root->addNodes({faces, makeMaterial({0.9f, 0.9f, 0.9f}), sphere});
        auto const image = render(root);
        uint32_t const half = image->getWidth() / 2;
        sPixelStats const left = statistics(*image, 0, half);
        sPixelStats const right = statistics(*image, half, image->getWidth());
        // A minimum count, so that two empty halves cannot pass the comparison below.
        EXPECT_GT(left.lit, 500u);
        EXPECT_NEAR(static_cast<double>(left.lit), static_cast<double>(right.lit),
                    0.05 * static_cast<double>(left.lit));
        // Both halves show the same side: under culling CW their outsides, lit
        // by the head light; under CCW their insides.
        EXPECT_NEAR(left.red, right.red, 10.0);
        // The grey material makes red a measure of brightness. Outsides face the head light and
        // must exceed 150; insides face away from it and must stay under 100.
        if (culling == cFaceRenderOption::kCullCW)
            EXPECT_GT(std::min(left.red, right.red), 150.0);
        else
            EXPECT_LT(std::max(left.red, right.red), 100.0);
    }
}

TEST_F(GeometryDrawingTest, TextShowsOnItsFrontAndBehindOnlyWhenAsked)
{
    auto text = std::make_shared<cText>("label");
    text->getTextRegion().setBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    text->setText("Quoravex");
    // The comma operator runs getTexture() first and drops its result, so the pixel size is read
    // after the texture has been asked for.
    zopMath::Vector2<uint32_t> const pixels = (text->getTexture(), text->getTexturePixelSize());
    ASSERT_GT(pixels.x, 0u);
    // Divides by the texture's width, which the assert above has shown to be above zero. Using the
    // width for both components keeps the letters' proportions.
    text->setSize({3.0f / static_cast<float>(pixels.x), 3.0f / static_cast<float>(pixels.x)});
    auto root = std::make_shared<cSeparator>();
    root->addNode(text);

    auto const picture = render(root);
    sPixelStats const front = statistics(*picture);
    EXPECT_GT(front.lit, 400u);
    EXPECT_GT(front.blue, 100.0); // the background box behind the letters
    size_t white = 0;             // the letters
    // The box is pure blue, so red and green both above 150 mark a letter pixel. Each match adds 1
    // to the count.
    for (size_t i = 0; i < picture->getDataSize(); i += 4)
        white += picture->getConstData()[i] > 150 && picture->getConstData()[i + 1] > 150;
    EXPECT_GT(white, 20u);
    EXPECT_LT(white, front.lit / 2);

    // The eye moves behind the text. First nothing may show, then, with the backface options on,
    // about as many pixels as from the front.
    mSettings.camera.eye = zopMath::Vector3<float>{0, 0, -5};
    EXPECT_EQ(statistics(*render(root)).lit, 0u);
    text->setBackfaceVisible(true);
    text->setBackfaceText(true);
    sPixelStats const behind = statistics(*render(root));
    EXPECT_NEAR(static_cast<double>(behind.lit), static_cast<double>(front.lit),
                0.1 * static_cast<double>(front.lit));
}

TEST_F(GeometryDrawingTest, TheTriangleBudgetSkipsMeshesThatWouldExceedIt)
{
    auto root = std::make_shared<cSeparator>();
    root->setTriangleRenderLimit(500);
    for (uint32_t triangles : {300u, 300u, 100u})
        root->addNode(std::make_shared<cTriangleMeshNode>(makeStrip(triangles), zopCore::cString()));
    // The first mesh uses 300 of the 500 triangles, the second would bring 600 and is skipped, and
    // the third still fits with 400 in total. A skipped mesh therefore does not end the drawing,
    // and the limit still counts as reached.
    EXPECT_EQ(recordDraws(root), (std::vector<std::string>{"drawIndexedPrimitives 3 900 1 0",
                                                           "drawIndexedPrimitives 3 300 1 0"}));
    EXPECT_TRUE(mRenderer.getRenderer().isTriangleLimitReached());
    EXPECT_EQ(mRenderer.getRenderer().getTriangleStatistic(0), 400);
}

// New meshes, in a collection or not, upload within a frame's budget (the
// frame's first always goes); the rest wait for later frames, each of which
// draws everything uploaded so far.
TEST_F(GeometryDrawingTest, TheUploadBudgetSpreadsNewMeshesOverFrames)
{
    auto const root = std::make_shared<cSeparator>();
    auto const collection = std::make_shared<cStateInvariantMeshCollection>();
    root->addNode(std::make_shared<cTriangleMeshNode>(makeStrip(300), zopCore::cString()));
    root->addNode(collection);
    collection->addMesh(std::make_shared<cTriangleMeshNode>(makeStrip(200), zopCore::cString()));
    collection->addMesh(std::make_shared<cTriangleMeshNode>(makeStrip(100), zopCore::cString()));
    cMetalRenderer& renderer = mRenderer.getRenderer();
    renderer.setUploadBudget(1);
    // One mesh is added per frame: 300, then 300 + 200, then 100 more, at which point nothing is
    // pending. The fourth frame checks that the total stays put once all are uploaded.
    for (auto const& [triangles, pending] : {std::pair{300, true}, {500, true}, {600, false}, {600, false}})
    {
        render(root);
        EXPECT_EQ(renderer.getTriangleStatistic(0), triangles);
        EXPECT_EQ(renderer.hasPendingUploads(), pending);
    }
    renderer.setUploadBudget(0);
}

TEST_F(GeometryDrawingTest, CollectionMembersOverrideTheMaterialByTheirMasks)
{
    mSettings.camera.eye.reset();
    auto const scene = zopRenderTool::makeBuiltinScene("collection");
    // The material goes to the back end before a member only when it changes:
    // the first member's overrides, the saved values for the second, nothing
    // for the third, the highlight override for the fourth.
    auto const& device = mRenderer.getContext()->getDevice();
    device->setRecording(true);
    auto const image = render(scene);
    device->setRecording(false);
    std::vector<size_t> materialsBeforeDraw;
    size_t materials = 0;
    // Counts the material uploads since the previous triangle draw and starts again at zero after
    // each, so entry i belongs to member i.
    for (std::string const& call : device->takeRecordedCalls())
        if (call.rfind("setFragmentBuffer 0 ", 0) == 0)
            ++materials;
        else if (call.rfind("drawIndexedPrimitives 3", 0) == 0)
        {
            materialsBeforeDraw.push_back(materials);
            materials = 0;
        }
    ASSERT_EQ(materialsBeforeDraw.size(), 4u);
    // Only a lower bound for the first member, since the group's own material may also be sent
    // before it.
    EXPECT_GE(materialsBeforeDraw[0], 1u);
    EXPECT_EQ(materialsBeforeDraw[1], 1u);
    EXPECT_EQ(materialsBeforeDraw[2], 0u);
    EXPECT_EQ(materialsBeforeDraw[3], 1u);

    // The first sphere is red, the others keep the group's green: the four
    // share the lit columns equally.
    uint32_t first = image->getWidth();
    uint32_t end = 0;
    for (uint32_t x = 0; x < image->getWidth(); ++x)
        if (statistics(*image, x, x + 1).lit > 0)
        {
            first = std::min(first, x);
            end = x + 1;
        }
    ASSERT_LT(first, end);
    // Rounds down, so up to three columns at the right end are left out: 90 lit columns give
    // quarters of 22 and leave 2.
    uint32_t const quarter = (end - first) / 4;
    for (uint32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        sPixelStats const s = statistics(*image, first + i * quarter, first + (i + 1) * quarter);
        EXPECT_GT(s.lit, 50u);
        // A factor of two between the channels tells the two colours apart at any shading.
        if (i == 0)
            EXPECT_GT(s.red, 2 * s.green);
        else
            EXPECT_GT(s.green, 2 * s.red);
    }
}

TEST_F(GeometryDrawingTest, AMeshsOwnMaterialsAreItsOnlyAndTheGroupsMaterialHoldsAfterIt)
{
    // Three unit squares side by side in one group under a red material: a mesh
    // with its own blue material, a collection whose member overrides green, and
    // a plain mesh that must be red again.
    auto own = std::make_shared<cTriangleMeshNode>(makeStrip(2), "own");
    own->getMaterial().setColor({0.1f, 0.1f, 0.9f});
    own->getMaterial().setEnabled(true);
    auto member = std::make_shared<cTriangleMeshNode>(makeStrip(2), "member");
    member->getMaterial().setColor({0.1f, 0.9f, 0.1f});
    // The mask names the properties that the member overrides. Without these bits its green would
    // not replace the red of the group.
    member->getMaterial().setPropertyMask(cMaterial::kMaskAmbient | cMaterial::kMaskDiffuse);
    auto collection = std::make_shared<cStateInvariantMeshCollection>("collection");
    collection->getMeshes().append(member);
    auto root = std::make_shared<cSeparator>();
    // The translations add up, putting the squares at x = -4, 0 and 4 in coordinates halved by the
    // scale, thus one to each third of the picture.
    root->addNodes({makeMaterial({0.9f, 0.1f, 0.1f}), scale({0.5f, 0.5f, 0.5f}), translation({-4, 0, 0}), own,
                    translation({4, 0, 0}), collection, translation({4, 0, 0}),
                    std::make_shared<cTriangleMeshNode>(makeStrip(2), "plain")});

    auto const image = render(root);
    uint32_t const third = image->getWidth() / 3;
    sPixelStats const left = statistics(*image, 0, third);
    sPixelStats const middle = statistics(*image, third, 2 * third);
    sPixelStats const right = statistics(*image, 2 * third, image->getWidth());
    for (sPixelStats const& s : {left, middle, right})
        EXPECT_GT(s.lit, 50u);
    EXPECT_GT(left.blue, 2 * left.red);
    EXPECT_GT(middle.green, 2 * middle.red);
    // The plain mesh comes last on purpose: blue or green here would mean that a material had
    // leaked from one of the meshes before it.
    EXPECT_GT(right.red, 2 * right.blue);
    EXPECT_GT(right.red, 2 * right.green);
}

TEST_F(GeometryDrawingTest, HighlightedEdgesAreDrawnOverTheMeshInTheOverlayColour)
{
    auto const strip = makeStrip(2);
    auto root = std::make_shared<cSeparator>();
    root->addNodes({makeMaterial({0.1f, 0.1f, 0.8f}), std::make_shared<cTriangleMeshNode>(strip, "square")});
    cRenderer& renderer = mRenderer.getRenderer();
    // Highlights are tied to a mesh by the address of its vertex data, so the strip must stay
    // alive and must not gain vertices while this pointer is in use.
    void const* const owner = strip->getVertices().data();
    // Two vertex indices with the third absent name an edge. The two edges 0-1 and 1-3 make up the
    // four line indices expected below, drawn after the mesh.
    renderer.setHighlightedElements(owner, 0, 1, cRenderer::kAbsent, false);
    renderer.setHighlightedElements(owner, 1, 3, cRenderer::kAbsent, true);
    EXPECT_EQ(recordDraws(root),
              (std::vector<std::string>{"drawIndexedPrimitives 3 6 1 0", "drawIndexedPrimitives 1 4 1 0"}));

    auto const image = render(root);
    size_t orange = 0;
    for (size_t i = 0; i < image->getDataSize(); i += 4)
    {
        uint8_t const* p = image->getData() + i;
        // Matches the overlay colour, about (255, 143, 61), within 15 per channel. The blue of the
        // mesh cannot meet it.
        orange += std::abs(p[0] - 255) < 16 && std::abs(p[1] - 143) < 16 && std::abs(p[2] - 61) < 16;
    }
    EXPECT_GT(orange, 20u);
    renderer.clearHighlightedElements();
    EXPECT_EQ(recordDraws(root), (std::vector<std::string>{"drawIndexedPrimitives 3 6 1 0"}));
}

TEST_F(GeometryDrawingTest, GeometrySkippedByThePassLeavesNoTextureToItsSiblings)
{
    // A texture with a see-through pixel sends the mesh after it to the
    // transparency pass; the mesh after that has none of its own.
    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{2, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    std::fill_n(image->getWritableData(), image->getDataSize(), uint8_t{255});
    // Byte 3 is the alpha of the first pixel. The transparency is updated after this write so that
    // it takes the pixel into account.
    image->getWritableData()[3] = 0;
    image->updateTransparency();
    auto root = std::make_shared<cSeparator>();
    root->addNodes({std::make_shared<cTexture>(image, "see-through"),
                    std::make_shared<cTriangleMeshNode>(makeStrip(2), "textured"),
                    std::make_shared<cTriangleMeshNode>(makeStrip(4), "plain")});
    // The empty prefix keeps the complete frame, because the order of texture and draw calls is
    // what matters here.
    std::vector<std::string> const calls = recordFrame(root, "");
    std::vector<std::string> relevant;
    for (std::string const& call : calls)
        if (call == "setFragmentTexture 0" || call.rfind("drawIndexedPrimitives", 0) == 0)
            relevant.push_back(call);
    // The plain mesh in the opaque pass without a texture, then the textured one.
    EXPECT_EQ(relevant, (std::vector<std::string>{"drawIndexedPrimitives 3 12 1 0", "setFragmentTexture 0",
                                                  "drawIndexedPrimitives 3 6 1 0"}));
}

TEST_F(GeometryDrawingTest, IndexedTriangleSetsConsumeTheCoordinatesBeforeThem)
{
    auto coordinates = std::make_shared<cVertexCoordinates>();
    for (zopMath::Vector3<float> const& p : {zopMath::Vector3<float>{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}})
        coordinates->getCoordinates().append(p);
    auto first = std::make_shared<cIndexedTriangleSet>();
    first->getCoordIndex().append({0, 1, 2});
    auto second = std::make_shared<cIndexedTriangleSet>();
    second->getCoordIndex().append({0, 1, 2});
    auto root = std::make_shared<cSeparator>();
    root->addNodes({coordinates, first, second});
    // The first set uses up the three coordinates; the second finds none and draws nothing, so a
    // single call of three indices remains.
    EXPECT_EQ(recordDraws(root), (std::vector<std::string>{"drawIndexedPrimitives 3 3 1 0"}));
}

} // namespace

namespace
{

TEST(HighlightList, AnElementPastItsCapacityIsRefusedWithALogLine)
{
    std::vector<std::string> lines;
    // The writer captures the local vector by reference, so the previous writer has to be put back
    // before the test returns.
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    std::unique_ptr<cMetalRenderer> renderer(cMetalRenderer::make());
    // Only the address of this variable serves, as the owner of the highlights; no mesh is needed.
    int const owner = 0;
    // Each pass adds a different single vertex, so no entry can stand for two. The list takes 999
    // of them, and the thousandth is the one refusal that leaves a log line.
    for (uint32_t i = 0; i < 1000; ++i)
        renderer->setHighlightedElements(&owner, i, cRenderer::kAbsent, cRenderer::kAbsent, true);
    platform::foundation::setSystemLogWriter(previous);
    void const* seen = nullptr;
    uint64_t count = 0;
    renderer->getHighlightedElements(seen, count);
    EXPECT_EQ(count, 999u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Highlight list full"), std::string::npos);
}

} // namespace
