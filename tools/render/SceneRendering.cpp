/*
 * Draws a scene graph off screen and supplies what that needs: loading scene files, measuring a
 * scene's box and placing a camera. A scene passes from loadSceneFile to cHeadlessRenderer, where
 * makeCamera either takes the given eye or frames the box found by computeSceneBounds. Both render
 * overloads and renderToFramebuffer end in draw, which sets up and finishes one frame; render then
 * copies the colour texture into an image. The box walk carries one matrix through the tree by
 * reference, so the order of nodes matters as much as their nesting.
 */
#include "SceneRendering.h"

#include "core/cExceptionBase.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/NodeType.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cObjMeshIO.h"
#include "graphics/cPlyMeshIO.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cText.h"
#include "graphics/cTriangleMeshNode.h"
#include "io/cPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zopRenderTool
{

using zopGraphics::cNode;
using zopMath::Matrix4;
using zopMath::Vector3;

namespace
{

using Box = zopMath::cBoundingBox<float>;

// The fourth coordinate 1 lets the matrix's translation act on the point. The resulting w is
// dropped without a division, so the matrix must be affine, not a projection.
Vector3<float> transformPoint(Matrix4<float> const& m, Vector3<float> const& p)
{
    zopMath::Vector4<float> const r = m * zopMath::Vector4<float>{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

// The eight corners of the local box, moved into the scene.
void extendByBox(Box& box, Matrix4<float> const& m, Vector3<float> const& lo, Vector3<float> const& hi)
{
    // Each bit of the corner number picks the low or high end of one axis: corner 5 is binary 101
    // and gives hi.x, lo.y, hi.z. All eight are needed because after a rotation any of them may be
    // the outermost. The result can be looser than the shape itself: a sphere of radius 1 turned
    // by 45 degrees about z counts as about 1.41 wide to each side in x and y.
    for (int corner = 0; corner < 8; ++corner)
        box.extend(transformPoint(
            m, {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
}

void extendByMesh(Box& box, Matrix4<float> const& m, zopGraphics::cMeshNodeBase const& node)
{
    // A mesh node may carry a transform of its own, which applies to its vertices before the
    // matrix gathered from the tree. It stays local to this node and is not passed on to siblings.
    Matrix4<float> const own = node.getTransform().isEnabled() ? m * node.getTransform().getMatrix() : m;
    if (node.getType() == zopGraphics::kTriangleMeshNode)
    {
        auto const& mesh = static_cast<zopGraphics::cTriangleMeshNode const&>(node).getTriangleMesh();
        // A node without a mesh, or with a mesh without vertices, adds nothing, so it cannot pull
        // the box towards a meaningless point.
        if (mesh && !mesh->getVertices().isEmpty())
        {
            Box const local = mesh->getBoundingBox(false);
            extendByBox(box, own, local.minimum, local.maximum);
        }
    }
    else if (node.getType() == zopGraphics::kStateInvariantMeshCollectionNode)
        for (auto const& member :
             static_cast<zopGraphics::cStateInvariantMeshCollection const&>(node).getMeshes())
            if (member)
                extendByMesh(box, m, *member);
}

// Each shape is given as a local box in its own coordinates, which has to agree with how the shape
// is placed about its origin. Types not named here leave the box as it is.
void extendByShape(Box& box, Matrix4<float> const& m, cNode const& node)
{
    using namespace zopGraphics;
    switch (node.getType())
    {
    case kSphereNode:
    {
        float const r = static_cast<cSphere const&>(node).getRadius();
        extendByBox(box, m, {-r, -r, -r}, {r, r, r});
        break;
    }
    case kCircleNode:
    {
        float const r = static_cast<cCircle const&>(node).getRadius();
        // Circles and rectangles are flat, so their local box has no depth in z.
        extendByBox(box, m, {-r, -r, 0}, {r, r, 0});
        break;
    }
    case kCylinderNode:
    {
        auto const& c = static_cast<cCylinder const&>(node);
        // The cylinder is centred on its origin along y: radius 1 and height 4 give y from -2 to
        // 2. The cone below starts at the origin instead, so the same height gives 0 to 4.
        extendByBox(box, m, {-c.getRadius(), -c.getHeight() / 2, -c.getRadius()},
                    {c.getRadius(), c.getHeight() / 2, c.getRadius()});
        break;
    }
    case kConeNode:
    {
        auto const& c = static_cast<cCone const&>(node);
        extendByBox(box, m, {-c.getRadius(), 0, -c.getRadius()},
                    {c.getRadius(), c.getHeight(), c.getRadius()});
        break;
    }
    case kRectangleNode:
    {
        auto const h = static_cast<cRectangle const&>(node).getHalfExtents();
        extendByBox(box, m, {-h.x, -h.y, 0}, {h.x, h.y, 0});
        break;
    }
    case kCubeNode:
    {
        auto const h = static_cast<cCube const&>(node).getHalfExtents();
        extendByBox(box, m, h * -1.0f, h);
        break;
    }
    case kPyramidNode:
    {
        auto const& p = static_cast<cPyramid const&>(node);
        // The pyramid extends along z, not y, and lies wholly on the negative side: height 3 gives
        // z from -3 to 0.
        extendByBox(box, m, {-p.getBase().x / 2, -p.getBase().y / 2, -p.getHeight()},
                    {p.getBase().x / 2, p.getBase().y / 2, 0});
        break;
    }
    default:
        break;
    }
}

// A walk with the transform nodes applied the way the renderer applies them:
// a node with children scopes its changes, a childless one passes them on.
void extendByNode(Box& box, Matrix4<float>& m, std::shared_ptr<cNode> const& node)
{
    using namespace zopGraphics;
    // A disabled node is skipped with its whole subtree, and a disabled transform therefore does
    // not move the siblings after it either.
    if (!node || !node->isEnabled())
        return;
    // The copy is taken before the node's own transform is applied, so that restoring it undoes
    // both that transform and whatever the children left in the matrix.
    Matrix4<float> const saved = m;
    switch (node->getType())
    {
    case kTransformNode:
        m.multiply(static_cast<cTransform const&>(*node).getMatrix());
        break;
    case kTranslationNode:
    {
        // Only the translation column is written here, and only the diagonal in the scale case;
        // both rely on a new matrix being the identity.
        Matrix4<float> t;
        Vector3<float> const& v = static_cast<cTranslation const&>(*node).getTranslation();
        t(0, 3) = v.x;
        t(1, 3) = v.y;
        t(2, 3) = v.z;
        m.multiply(t);
        break;
    }
    case kRotationNode:
    {
        Matrix4<float> r;
        r.setRotation(static_cast<cRotation const&>(*node).getRotation());
        m.multiply(r);
        break;
    }
    case kScaleNode:
    {
        Vector3<float> const& s = static_cast<cScale const&>(*node).getScaleFactor();
        Matrix4<float> scale;
        scale(0, 0) = s.x;
        scale(1, 1) = s.y;
        scale(2, 2) = s.z;
        m.multiply(scale);
        break;
    }
    case kTriangleMeshNode:
    case kStateInvariantMeshCollectionNode:
        extendByMesh(box, m, static_cast<cMeshNodeBase const&>(*node));
        break;
    case kVertexCoordinatesNode:
        for (Vector3<float> const& p : static_cast<cVertexCoordinates const&>(*node).getCoordinates())
            box.extend(transformPoint(m, p));
        break;
    default:
        extendByShape(box, m, *node);
        break;
    }
    // The children share one matrix, so a childless translation by (1, 0, 0) also shifts the
    // siblings after it: a following unit sphere spans x from 0 to 2. When the parent is done the
    // matrix is put back and nodes beside the parent are not affected. Without the check for
    // children, a childless transform would undo itself at once.
    for (std::shared_ptr<cNode> const& child : node->getNodes())
        extendByNode(box, m, child);
    if (!node->getNodes().isEmpty())
        m = saved;
}

// A mesh node over the mesh, with smooth normals when the file gave none.
std::shared_ptr<zopGraphics::cTriangleMeshNode>
meshNode(std::shared_ptr<kwrGeometry::cTriangleMesh> const& mesh, std::string const& path)
{
    // Normals from the file are kept. Computed ones are written into the shared mesh itself, so
    // other holders of the mesh see them too.
    if (mesh->getNormals().isEmpty())
        mesh->computeVertexNormals();
    mesh->update();
    return std::make_shared<zopGraphics::cTriangleMeshNode>(mesh, zopCore::cString(path));
}

} // namespace

cHeadlessRenderer::cHeadlessRenderer()
    : mContext(std::dynamic_pointer_cast<zopGraphics::cNativeContext3DMetal>(
          zopGraphics::cNativeContext3DMetal::make()))
{
    // The cast gives null both when no context was made and when it is of another kind, so one
    // test covers these cases and a missing device.
    if (!mContext || !mContext->getDevice())
        throw zopCore::cExceptionBase("No GPU device.");
    mRenderer.reset(zopGraphics::cMetalRenderer::make());
    mRenderer->setContext(mContext);
    mRenderer->setHeadlightEnabled(true);
}

zopGraphics::cCamera cHeadlessRenderer::makeCamera(std::shared_ptr<cNode> const& scene,
                                                   sRenderSettings const& settings) const
{
    zopGraphics::cCamera camera(settings.camera.orthographic ? zopGraphics::cCamera::Orthographic
                                                             : zopGraphics::cCamera::Perspective,
                                zopCore::cString());
    // A given eye settles the camera without walking the scene, so the scene's box has no
    // influence here.
    if (settings.camera.eye)
    {
        camera.setPosition(*settings.camera.eye);
        camera.lookAt(settings.camera.target, settings.camera.up);
        return camera;
    }
    Box box = computeSceneBounds(scene);
    // A missing scene or one without measurable geometry has an empty box; a cube of side 2 about
    // the origin stands in, so that viewAll has something to frame.
    if (box.isEmpty())
        box = Box({-1, -1, -1}, {1, 1, 1});
    // The image size goes in as well, because the distance needed to fit the box depends on the
    // picture's proportions.
    camera.viewAll(box.minimum, box.maximum, settings.camera.up,
                   {static_cast<int>(settings.width), static_cast<int>(settings.height)});
    return camera;
}

std::unique_ptr<zopImaging::cImage> cHeadlessRenderer::render(std::shared_ptr<cNode> const& scene,
                                                              sRenderSettings const& settings)
{
    return render(scene, makeCamera(scene, settings), settings);
}

void cHeadlessRenderer::draw(std::shared_ptr<cNode> const& scene, zopGraphics::cCamera const& camera,
                             sRenderSettings const& settings, std::optional<unsigned> framebuffer)
{
    mRenderer->setViewportSize({settings.width, settings.height});
    mRenderer->setRenderMode(settings.renderMode);
    // The framebuffer is set for every frame, also when there is none; otherwise a read-back after
    // renderToFramebuffer would still carry the earlier target.
    mContext->setOutputFramebuffer(framebuffer);
    if (!mContext->beginFrameWithTarget({settings.width, settings.height}, settings.background, nullptr))
        throw zopCore::cExceptionBase("The frame could not begin.");
    mRenderer->setCamera(camera);
    mRenderer->render(scene);
    // The frame is finished before draw returns, because render reads the colour texture straight
    // afterwards.
    mContext->finish();
}

void cHeadlessRenderer::renderToFramebuffer(std::shared_ptr<cNode> const& scene,
                                            zopGraphics::cCamera const& camera,
                                            sRenderSettings const& settings, unsigned framebuffer)
{
    draw(scene, camera, settings, framebuffer);
}

std::unique_ptr<zopImaging::cImage> cHeadlessRenderer::render(std::shared_ptr<cNode> const& scene,
                                                              zopGraphics::cCamera const& camera,
                                                              sRenderSettings const& settings)
{
    draw(scene, camera, settings, std::nullopt);

    // Widening the first factor makes the whole product 64-bit: 40000 by 30000 pixels need 4.8
    // billion bytes, more than 32 bits hold.
    std::vector<uint8_t> bgra(size_t{settings.width} * settings.height * 4);
    mContext->getColorTexture()->getBytes(
        bgra.data(), settings.width * 4,
        platform::gpu::sRegion::make2D(0, 0, settings.width, settings.height), 0);
    auto image =
        std::make_unique<zopImaging::cImage>(zopImaging::cImage::Size{settings.width, settings.height},
                                             zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    for (uint32_t y = 0; y < settings.height; ++y)
    {
        // The two buffers step differently: the source rows are packed at four bytes a pixel,
        // while the image decides its own row length, which may include padding.
        uint8_t* row = image->getWritableData() + size_t{y} * image->getRowBytes();
        uint8_t const* source = bgra.data() + size_t{y} * settings.width * 4;
        for (uint32_t x = 0; x < settings.width; ++x)
        {
            // The texture holds blue first and the image wants red first, so bytes 0 and 2 change
            // places: (10, 20, 30, 255) becomes (30, 20, 10, 255). Green and alpha keep their
            // positions.
            row[4 * x] = source[4 * x + 2];
            row[4 * x + 1] = source[4 * x + 1];
            row[4 * x + 2] = source[4 * x];
            row[4 * x + 3] = source[4 * x + 3];
        }
    }
    image->setModified(true);
    return image;
}

zopMath::cBoundingBox<float> computeSceneBounds(std::shared_ptr<cNode> const& scene)
{
    Box box;
    Matrix4<float> m;
    // The walk starts from the identity, so the box comes out in the coordinates of the scene's
    // root. A null scene leaves it empty, which callers must test before using its corners.
    extendByNode(box, m, scene);
    return box;
}

std::shared_ptr<cNode> loadSceneFile(std::string const& path)
{
    // Without a dot rfind gives npos, and the minimum turns that into the path's length; substr
    // then yields an empty extension instead of throwing, and the path ends at the error below.
    // "Model.PLY" becomes ".ply" after lowering.
    std::string extension = path.substr(std::min(path.size(), path.rfind('.')));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".iv")
    {
        // The geometry as one mesh drawn after the file's own appearance and
        // transform nodes.
        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        zopGraphics::sMeshReadResult const read =
            zopGraphics::readInventorScene(*mesh, zopCore::cString(path), false);
        auto root = std::dynamic_pointer_cast<zopGraphics::cSeparator>(read.mRoot);
        // The mesh node needs a parent to be appended to. A root that is no separator is wrapped
        // in one, and with no root at all the separator holds just the mesh.
        if (!root)
        {
            root = std::make_shared<zopGraphics::cSeparator>();
            if (read.mRoot)
                root->addNode(read.mRoot);
        }
        // The mesh must come last: the childless transform and appearance nodes before it act only
        // on what follows them.
        root->addNode(meshNode(mesh, path));
        return root;
    }
    if (extension == ".obj")
    {
        auto scene = zopGraphics::cObjMeshIO::readScene(zopIO::cPath(zopCore::cString(path)), nullptr,
                                                        nullptr, nullptr);
        // The reader's null result becomes an exception here, so callers need not test for a
        // missing scene.
        if (!scene)
            throw zopCore::cExceptionBase(zopCore::cString::format("No faces in %s", path));
        return scene;
    }
    if (extension == ".ply")
    {
        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        zopGraphics::cPlyMeshIO::readMesh(*mesh, zopCore::cString(path));
        auto root = std::make_shared<zopGraphics::cSeparator>();
        root->addNode(meshNode(mesh, path));
        return root;
    }
    throw zopCore::cExceptionBase(zopCore::cString::format("Unsupported scene file: %s", path));
}

} // namespace zopRenderTool
