/*
 * Builds, refreshes and draws the vertex array sets behind triangle mesh nodes and indexed
 * triangle sets, and picks the context mesh class that suits a node's type. A context object holds
 * its node weakly and locks it on each call, so a call after the node is gone does nothing or
 * answers 0. Update has to come before draw, because it makes the set that draw needs. Release
 * drops that set, and its absence is what makes the next update build everything again.
 */
#include "graphics/cContextMeshBase.h"

#include "core/cExceptionBase.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/MetalPipelineTables.h"
#include "graphics/NodeType.h"
#include "graphics/SplineNodes.h"
#include "graphics/cContext3D.h"
#include "graphics/cContextSplines.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cMeshSimplification.h"
#include "graphics/cTriangleMeshNode.h"

#include <algorithm>

namespace zopGraphics
{

namespace
{

// Vertex data the back end may discard after upload (0), or keeps for updates.
int32_t usageFor(int uploadMode)
{
    // Modes 0 and 1 both give usage 0; any other mode, negative ones included, gives 2, the one
    // value for which cContextTriangleMesh::update refreshes an existing set.
    return uploadMode == 0 || uploadMode == 1 ? 0 : 2;
}

} // namespace

std::shared_ptr<cContextMeshBase> cContextMeshBase::make(std::shared_ptr<cNode> const& node)
{
    // An attached object that is not a cContextMeshBase fails this cast and is replaced below.
    if (auto existing = std::dynamic_pointer_cast<cContextMeshBase>(node->getContextObject()))
        return existing;
    std::shared_ptr<cContextMeshBase> mesh;
    switch (node->getType())
    {
    case kTriangleMeshNode:
        if (auto triangleMesh = std::dynamic_pointer_cast<cTriangleMeshNode>(node))
            mesh = std::make_shared<cContextTriangleMesh>(triangleMesh);
        break;
    case kVertexSplineNode:
        if (auto spline = std::dynamic_pointer_cast<cVertexSpline>(node))
            mesh = std::make_shared<cContextVertexSpline>(spline);
        break;
    case kCylindricalSplineNode:
        if (auto spline = std::dynamic_pointer_cast<cCylindricalSplineNode>(node))
            mesh = std::make_shared<cContextCylindricalSpline>(spline);
        break;
    case kIrregularCylindricalSplineNode:
        if (auto spline = std::dynamic_pointer_cast<cIrregularCylindricalSplineNode>(node))
            mesh = std::make_shared<cContextIrregularCylindricalSpline>(spline);
        break;
    default:
        break;
    }
    // Reached for an unlisted type, and also when a node reports a listed type but is not of the
    // matching class, since the failed cast leaves mesh empty. Throwing before the attach leaves
    // the node's present context object in place.
    if (!mesh)
        throw zopCore::cExceptionBase(
            zopCore::cString::format("cContextMeshBase::make failed for node type %d.", node->getType()));
    // Attaching the mesh lets the next call for this node return the same one. The mesh points
    // back weakly, so the two do not keep each other alive.
    node->setContextObject(mesh);
    return mesh;
}

cContextMeshBase::~cContextMeshBase()
{
    // Derived members are already destroyed here, so a virtual call could not reach a derived
    // release; the qualified name makes that plain.
    cContextMeshBase::release(kAllContexts);
}

void cContextMeshBase::release(int contextId)
{
    // A second release, or one before the first update, ends here. The set is dropped whatever
    // contextId is passed.
    if (!mVertexArraySet)
        return;
    mVertexArraySet->release(contextId);
    mVertexArraySet.reset();
}

uint32_t cContextMeshBase::getVertexLayout() const
{
    return mVertexArraySet ? mVertexArraySet->getVertexLayout() : static_cast<uint32_t>(kLayoutPosition);
}

cContextTriangleMesh::cContextTriangleMesh(std::shared_ptr<cTriangleMeshNode> const& node) : mNode(node)
{
    if (auto const& mesh = node->getTriangleMesh())
    {
        mVertexRevision = mesh->getVertexRevision();
        mTopologyRevision = mesh->getTopologyRevision();
    }
}

void cContextTriangleMesh::update(cContext3D& context, cRenderOption const& renderOption)
{
    // The locked pointer keeps the node, and with it the mesh reference taken below, alive until
    // the update ends.
    auto node = mNode.lock();
    if (!node || !node->getTriangleMesh())
        return;
    int32_t const usage = usageFor(node->getNormalMode());
    kwrGeometry::cTriangleMesh& mesh = *node->getTriangleMesh();
    if (!mVertexArraySet)
    {
        // The mesh keeps its normals and texture coordinates whatever the upload
        // mode: a set released while hidden is built again from them when shown.
        sVertexAttributeArrays const arrays(
            &mesh.getNormals(), &mesh.getNormalTriangles(), &mesh.getTextureCoordinates(),
            &mesh.getTextureTriangles(), &mesh.getTangents(),
            mesh.getColors().count() > 0 ? &mesh.getColors() : nullptr, nullptr);
        mVertexArraySet = context.makeVertexArraySet(usage, mesh.getVertices(), mesh.getTriangles(), arrays);
        // Taking both revisions with the upload keeps the next update from sending the same data
        // again.
        mVertexRevision = mesh.getVertexRevision();
        mTopologyRevision = mesh.getTopologyRevision();
        return;
    }
    // With usage 0 the set stays as first built: later mesh edits show only after a release has
    // dropped it and update has made a new one.
    if (usage != 2)
        return;
    sVertexAttributeArrays const arrays(&mesh.getNormals(), &mesh.getNormalTriangles(),
                                        &mesh.getTextureCoordinates(), &mesh.getTextureTriangles(), nullptr,
                                        nullptr, nullptr);
    // Topology is tested first because its rebuild sends the vertices as well. With revisions 3
    // and 1 stored and the mesh at 5 and 2, the rebuild stores 5 and 2, and the next update finds
    // nothing to do.
    if (mTopologyRevision < mesh.getTopologyRevision())
    {
        mVertexArraySet->buildIndexedVertices(context, mesh.getVertices(), mesh.getTriangles(), arrays);
        mVertexRevision = mesh.getVertexRevision();
        mTopologyRevision = mesh.getTopologyRevision();
    }
    else if (mVertexRevision < mesh.getVertexRevision())
    {
        mVertexArraySet->updateVertices(context, mesh.getVertices(), arrays);
        mVertexRevision = mesh.getVertexRevision();
    }
}

// The coarser copy goes with the full set. Clearing mSimplifiedTried lets it be made again, and
// clearing mSimplifiedSelected is required because getVertexLayout and draw use mSimplifiedSet
// unchecked while that flag is set.
void cContextTriangleMesh::release(int contextId)
{
    cContextMeshBase::release(contextId);
    if (mSimplifiedSet)
        mSimplifiedSet->release(contextId);
    mSimplifiedSet.reset();
    mSimplifiedTried = false;
    mSimplifiedSelected = false;
}

bool cContextTriangleMesh::selectSimplified(cContext3D& context, bool simplified)
{
    // Cleared first, so that each early return below leaves the full geometry selected. The full
    // set must exist already, which means update has to run before this.
    mSimplifiedSelected = false;
    auto node = mNode.lock();
    if (!simplified || !node || !node->getTriangleMesh() || !mVertexArraySet)
        return false;
    kwrGeometry::cTriangleMesh const& mesh = *node->getTriangleMesh();
    // Any difference in either revision outdates the copy. A remembered failure is dropped the
    // same way, so an edited mesh gets another try.
    if (mSimplifiedTried && (mSimplifiedVertexRevision != mesh.getVertexRevision() ||
                             mSimplifiedTopologyRevision != mesh.getTopologyRevision()))
    {
        if (mSimplifiedSet)
            mSimplifiedSet->release(kAllContexts);
        mSimplifiedSet.reset();
        mSimplifiedTried = false;
    }
    if (!mSimplifiedTried)
    {
        // Set before the attempt, so that a mesh simplify gives no result for is not tried again
        // on each call, only after its revisions change or after a release.
        mSimplifiedTried = true;
        mSimplifiedVertexRevision = mesh.getVertexRevision();
        mSimplifiedTopologyRevision = mesh.getTopologyRevision();
        if (std::optional<sSimplifiedMesh> const copy = cMeshSimplification::simplify(mesh))
            mSimplifiedSet = context.makeVertexArraySet(
                0, copy->mPositions, copy->mTriangles,
                sVertexAttributeArrays(&copy->mNormals, nullptr, nullptr,
                                       copy->mColors.isEmpty() ? nullptr : &copy->mColors));
    }
    // The flag is true only with a set behind it; draw and getVertexLayout rely on this.
    mSimplifiedSelected = mSimplifiedSet != nullptr;
    return mSimplifiedSelected;
}

uint32_t cContextTriangleMesh::getVertexLayout() const
{
    return mSimplifiedSelected ? mSimplifiedSet->getVertexLayout() : cContextMeshBase::getVertexLayout();
}

void cContextTriangleMesh::draw(cContext3D& context, cRenderOption const& renderOption)
{
    auto node = mNode.lock();
    if (!node || !node->getTriangleMesh() || !mVertexArraySet)
        return;
    int const mode = renderOption.getRenderMode();
    // The copy stands in for filled triangles only; the other modes go on to the full set.
    if (mSimplifiedSelected && mode == cRenderOption::kPolygonal)
    {
        mSimplifiedSet->draw(context, kPrimitiveTriangles, true,
                             static_cast<uint32_t>(mSimplifiedSet->getIndexCount()), 0);
        return;
    }
    // With 100 triangles and 270 uploaded indices, min(300, 270) draws 270; when the mesh drops to
    // 80 triangles, min(240, 270) draws 240. The product is taken in 64 bits so that a large
    // triangle count cannot wrap before the comparison.
    if (mode != cRenderOption::kPoints)
    {
        // Dropped triangles shorten the uploaded list: never read past it.
        uint64_t const indices = std::min<uint64_t>(3ull * node->getTriangleMesh()->getTriangleCount(),
                                                    mVertexArraySet->getIndexCount());
        mVertexArraySet->draw(context, kPrimitiveTriangles, true, static_cast<uint32_t>(indices), 0);
    }
    // kLinePoints gets here after its triangles were drawn and adds the vertices on top; kPoints
    // draws nothing else.
    if (mode == cRenderOption::kPoints || mode == cRenderOption::kLinePoints)
        mVertexArraySet->draw(context, kPrimitivePoints, false, mVertexArraySet->getVertexCount(), 0);
}

uint64_t cContextTriangleMesh::getPendingUploadBytes() const
{
    if (mVertexArraySet)
        return 0;
    auto node = mNode.lock();
    if (!node || !node->getTriangleMesh())
        return 0;
    kwrGeometry::cTriangleMesh const& mesh = *node->getTriangleMesh();
    // A mesh of 1000 vertices with normals and texture coordinates and 2000 triangles counts 1000
    // * (12 + 12 + 8) + 2000 * 12 = 56000 bytes.
    uint64_t const vertexBytes = 12 + (mesh.getNormals().isEmpty() ? 0 : 12) +
                                 (mesh.getTextureCoordinates().isEmpty() ? 0 : 8) +
                                 (mesh.getColors().isEmpty() ? 0 : 12);
    return mesh.getVertices().count() * vertexBytes + uint64_t(mesh.getTriangleCount()) * 12;
}

// Counts the node's current mesh, not the uploaded set, so the number is the same while the
// coarser copy is selected.
uint32_t cContextTriangleMesh::getPrimitiveCount() const
{
    auto node = mNode.lock();
    return node && node->getTriangleMesh() ? node->getTriangleMesh()->getTriangleCount() : 0;
}

// This class does not derive from cContextMeshBase, so it has to release its set itself.
cContextIndexedTriangleArrays::~cContextIndexedTriangleArrays()
{
    if (mVertexArraySet)
        mVertexArraySet->release(kAllContexts);
}

// The released set goes too: kept without its buffers it would draw nothing
// until the node changed, and the next update builds it again.
void cContextIndexedTriangleArrays::release(int contextId)
{
    if (!mVertexArraySet)
        return;
    mVertexArraySet->release(contextId);
    mVertexArraySet.reset();
}

void cContextIndexedTriangleArrays::update(cContext3D& context, cRenderOption const& renderOption,
                                           cContextVertexArraySet::Positions const& positions,
                                           sVertexAttributeArrays const& arrays)
{
    auto node = mNode.lock();
    if (!node)
        return;
    if (!mVertexArraySet)
    {
        // The caller's arrays carry the values and the node supplies the index lists for normals
        // and texture coordinates; the two are joined only when the set is made.
        sVertexAttributeArrays const withIndices(arrays, &node->getNormalIndex(),
                                                 &node->getTextureCoordIndex(), nullptr);
        mVertexArraySet = context.makeVertexArraySet(0, positions, node->getCoordIndex(), withIndices);
        return;
    }
    // Modes 1 and 2 rewrite the vertices on each call, with no check for a change; other modes
    // keep the first upload. The triangle indices are not sent again here, so a changed index list
    // needs a release first.
    if (node->getUpdateMode() == 1 || node->getUpdateMode() == 2)
        mVertexArraySet->updateVertices(context, positions, arrays);
}

void cContextIndexedTriangleArrays::draw(cContext3D& context, cRenderOption const& renderOption)
{
    auto node = mNode.lock();
    if (!node || !mVertexArraySet)
        return;
    // The same bound as for triangle meshes: the node's current count, limited to the indices
    // uploaded when the set was made.
    uint64_t const indices =
        std::min<uint64_t>(3ull * node->getTriangleCount(), mVertexArraySet->getIndexCount());
    mVertexArraySet->draw(context, kPrimitiveTriangles, true, static_cast<uint32_t>(indices), 0);
}

uint32_t cContextIndexedTriangleArrays::getVertexLayout() const
{
    return mVertexArraySet ? mVertexArraySet->getVertexLayout() : static_cast<uint32_t>(kLayoutPosition);
}

} // namespace zopGraphics
