#pragma once

#include "graphics/cContextVertexArraySet.h"
#include "graphics/cNodeContextObject.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

class cContext3D;
class cIndexedTriangleSet;
class cNode;
class cRenderOption;
class cTriangleMeshNode;

// The per-context geometry of a mesh-like node: it owns the node's vertex array
// set, brings it up to date with the node and draws it.
class cContextMeshBase : public cNodeContextObject
{
public:
    // The node's context mesh, made and attached on first use (triangle mesh,
    // vertex spline and tube spline nodes). Throws "cContextMeshBase::make failed for node type %d." for node
    // types without one.
    static std::shared_ptr<cContextMeshBase> make(std::shared_ptr<cNode> const& node);

    ~cContextMeshBase() override;
    // Releases and drops the vertex array set; the next update makes a new one.
    void release(int contextId) override;
    virtual void update(cContext3D& context, cRenderOption const& renderOption) = 0;
    virtual void draw(cContext3D& context, cRenderOption const& renderOption) = 0;
    virtual uint32_t getPrimitiveCount() const = 0;
    // About the bytes the next update uploads to make the geometry (0 when it
    // has been made): what a frame's upload budget counts.
    virtual uint64_t getPendingUploadBytes() const { return 0; }

    // Whether the following layout queries and draws take the coarser copy of
    // the geometry drawn while the view moves (made on its first use); geometry
    // without one draws whole. Answers whether the copy is taken.
    virtual bool selectSimplified(cContext3D& context, bool simplified) { return false; }

    cContextVertexArraySet* getVertexArraySet() const { return mVertexArraySet.get(); }
    // The layout code of the set drawn, 4 (positions only) without a set.
    virtual uint32_t getVertexLayout() const;

protected:
    std::unique_ptr<cContextVertexArraySet> mVertexArraySet;
};

// A triangle mesh node's geometry, refreshed from the mesh's vertex and
// topology revisions when the node's upload mode keeps the vertex data.
class cContextTriangleMesh : public cContextMeshBase
{
public:
    explicit cContextTriangleMesh(std::shared_ptr<cTriangleMeshNode> const& node);

    void update(cContext3D& context, cRenderOption const& renderOption) override;
    // Triangles unless in Points mode, and the vertices as points in Points and
    // LinePoints modes.
    void draw(cContext3D& context, cRenderOption const& renderOption) override;
    uint32_t getPrimitiveCount() const override;
    // The vertices with the attributes the mesh has and the triangles' indices.
    uint64_t getPendingUploadBytes() const override;
    void release(int contextId) override;
    // The copy of cMeshSimplification, made again after the mesh changed.
    bool selectSimplified(cContext3D& context, bool simplified) override;
    uint32_t getVertexLayout() const override;

private:
    std::weak_ptr<cTriangleMeshNode> mNode;
    uint32_t mVertexRevision = 0;
    uint32_t mTopologyRevision = 0;
    std::unique_ptr<cContextVertexArraySet> mSimplifiedSet;
    // The mesh revisions the copy was made of (or found not to simplify at).
    bool mSimplifiedTried = false;
    uint32_t mSimplifiedVertexRevision = 0;
    uint32_t mSimplifiedTopologyRevision = 0;
    bool mSimplifiedSelected = false;
};

// An indexed triangle set's geometry, from the positions and attribute arrays
// current where the set is drawn.
class cContextIndexedTriangleArrays : public cNodeContextObject
{
public:
    explicit cContextIndexedTriangleArrays(std::shared_ptr<cIndexedTriangleSet> const& node) : mNode(node) {}
    ~cContextIndexedTriangleArrays() override;

    // Releases and drops the set; the next update builds it again.
    void release(int contextId) override;
    void update(cContext3D& context, cRenderOption const& renderOption,
                cContextVertexArraySet::Positions const& positions, sVertexAttributeArrays const& arrays);
    // A triangle list of the set's triangles, never more than were uploaded.
    void draw(cContext3D& context, cRenderOption const& renderOption);
    uint32_t getVertexLayout() const;
    cContextVertexArraySet* getVertexArraySet() const { return mVertexArraySet.get(); }

private:
    std::weak_ptr<cIndexedTriangleSet> mNode;
    std::unique_ptr<cContextVertexArraySet> mVertexArraySet;
};

} // namespace zopGraphics
