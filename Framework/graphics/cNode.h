#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/cString.h"
#include "graphics/NodeType.h"
#include "graphics/cNodeContextObject.h"
#include "math/Vector3.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zopGraphics
{

class cHitTester;
class GeometryHit;
class HitTypeInfo;
class NodeHit;
struct RenderState;

// The base of every node of the retained 3D scene graph. A node owns an ordered
// list of shared children; the same node may appear under several parents (it is
// then drawn and hit-tested once per place). Nodes offer no parent reference and
// are always held by shared references; the one way up is the change chain:
// a node that changes tells the nodes holding it, which tell theirs, so that
// the root of a tree learns of every change below it without walking the tree.
class cNode : public std::enable_shared_from_this<cNode>
{
public:
    using NodePtr = std::shared_ptr<cNode>;
    using NodeArray = zopCore::cArray<NodePtr>;
    using Property = std::pair<zopCore::cString, zopCore::cString>;
    using PropertyList = std::vector<Property>;
    using NodeList = std::vector<NodePtr>;

    // Change kinds of nodesChanging and nodesChanged.
    static constexpr int kNodesAdded = 0;
    static constexpr int kNodesRemoved = 1;

    // Inspection flag bits.
    static constexpr int kInspectionCollapsed = 1;
    static constexpr int kInspectionSubgraph = 2;

    // The walk function of visit: user data, the node, its depth and the path of
    // child indices that leads to it (path[0] is 0, path[1..depth] are the child
    // indices; the path holds exactly depth + 1 entries). Returning false stops
    // the whole walk.
    using NodeVisitor = bool (*)(void* userData, NodePtr const& node, uint32_t depth,
                                 std::vector<uint32_t> const& path);

    zopCore::EventBase<cNode&> enabledChanged;
    zopCore::EventBase<cNode&, int, uint64_t, uint64_t> nodesChanging;
    zopCore::EventBase<cNode&, int, uint64_t, uint64_t> nodesChanged;
    zopCore::EventBase<cNode*> contextObjectsReleased;
    zopCore::EventBase<cNode&, RenderState&> renderBegin;
    zopCore::EventBase<cNode&, RenderState&> renderEnd;
    // Fired on a node when it or a node below it changed what a frame would
    // draw or a hit test would see (children, enabled flag, the values its
    // setters change), with the node that changed. Views listen at their scene's root to ask for a frame.
    zopCore::EventBase<cNode&> subtreeChanged;

    cNode(int type, zopCore::cString name);
    // Copies type, name, the children (shared), enabled and release-when-hidden;
    // everything else starts anew (no listeners, context object, tester, hit identity).
    cNode(cNode const& other);
    // Copies every attribute but the listeners, which the target loses.
    cNode& operator=(cNode const& other);
    virtual ~cNode();

    // The same subset as the copy constructor, into this node; the context
    // object is dropped without being released.
    void copyFrom(cNode const& other);

    // Reports a change of this node to its own and every ancestor's
    // subtreeChanged. Setters call it; code that edits what a node holds in
    // place (a mesh's vertices, an image's rows) calls it itself.
    void notifyChanged();

    virtual void setContextObject(std::shared_ptr<cNodeContextObject> object);
    virtual bool hasContextObjects() const;
    // Releases the context objects of the node and its subtree for the context
    // and empties the node's reference; raises contextObjectsReleased bottom-up.
    virtual void releaseContextObjects(int contextId);
    // Lines "prefix  label:  value" joined by the suffix (the last without it).
    virtual zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const;
    virtual PropertyList getProperties(bool detailed) const;
    // Nodes used outside the child list (textures of mesh nodes and the like).
    virtual NodeList getAttachedNodes() const;
    // Pre-order depth-first search of the descendants (never the node itself);
    // names compare ignoring case.
    virtual NodePtr findNode(zopCore::cString const& name, bool recursive) const;
    virtual NodePtr findNode(int type, bool recursive) const;

    int getType() const { return mType; }
    static zopCore::cString getTypeName(int type);
    zopCore::cString getName() const { return mName; }
    void setName(zopCore::cString const& name) { mName = name; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    int getTriangleRenderLimit() const { return mTriangleRenderLimit; }
    void setTriangleRenderLimit(int limit) { mTriangleRenderLimit = limit; }
    bool isHitTestingEnabled() const { return mHitTestingEnabled; }
    // Changes of what a hit test sees are reported as changes too, so that a
    // pick index over the tree is brought in step.
    void setHitTestingEnabled(bool enabled);
    void setHitInfo(int64_t object, int type, int index);
    int64_t getHitObject() const { return mHitObject; }
    int getHitType() const { return mHitType; }
    int getHitIndex() const { return mHitIndex; }
    std::shared_ptr<cHitTester> const& getHitTester() const { return mHitTester; }
    void setHitTester(std::shared_ptr<cHitTester> tester);
    std::shared_ptr<cNodeContextObject> const& getContextObject() const { return mContextObject; }
    bool getReleaseWhenHidden() const { return mReleaseWhenHidden; }
    void setReleaseWhenHidden(bool release) { mReleaseWhenHidden = release; }
    int getInspectionFlags() const { return mInspectionFlags; }
    void setInspectionFlags(int flags) { mInspectionFlags = flags; }
    int getDescribeChildLimit() const { return mDescribeChildLimit; }
    void setDescribeChildLimit(int limit) { mDescribeChildLimit = limit; }
    // The renderer's note of the passes (bit p for pass p) that the subtree of
    // this group drew into during one frame, so that the frame's later passes
    // enter only the groups that draw into them. A group is noted once per frame
    // and walk; several walks of one frame add their passes.
    static constexpr uint8_t kPassesUnknown = 0xFF;
    void notePasses(uint64_t frame, uint8_t passes)
    {
        mNotedPasses = mPassFrame == frame ? uint8_t(mNotedPasses | passes) : passes;
        mPassFrame = frame;
    }
    // kPassesUnknown when the frame has not walked the group.
    uint8_t getNotedPasses(uint64_t frame) const
    {
        return mPassFrame == frame ? mNotedPasses : kPassesUnknown;
    }

    std::weak_ptr<void> const& getAssociatedObject() const { return mAssociatedObject; }
    void setAssociatedObject(std::weak_ptr<void> object) { mAssociatedObject = std::move(object); }

    NodeArray const& getNodes() const { return mNodes; }
    NodePtr getNode(uint64_t index) const { return mNodes[index]; }
    NodePtr addNode(NodePtr node);
    NodePtr insertNode(NodePtr node, uint64_t index);
    void addNodes(NodeList const& nodes);
    void insertNodes(uint64_t index, NodeList const& nodes);
    void removeNodeAt(uint64_t index);
    void removeNode(cNode const* node);
    void removeAllNodes();
    int64_t indexOfNode(cNode const* node) const;

    // The node and its subtree as indented text, lines ending with CR LF.
    zopCore::cString dumpTree() const;
    // describe with every line wrapped in opening and closing, joined by separator.
    zopCore::cString describeWrapped(zopCore::cString const& separator, zopCore::cString const& opening,
                                     zopCore::cString const& closing) const;
    // Walks the subtree pre-order; true when the visitor stopped the walk.
    bool visit(void* userData, NodeVisitor visitor);

    std::unique_ptr<NodeHit> makeNodeHit(zopMath::Vector3<float> const& location,
                                         std::shared_ptr<HitTypeInfo> info, float distance);
    std::unique_ptr<GeometryHit> makeGeometryHit(zopMath::Vector3<float> const& location,
                                                 zopMath::Vector3<float> const& normal,
                                                 std::shared_ptr<HitTypeInfo> info, float distance);

protected:
    // The base line of describe ("triangleRenderLimit"), empty without a limit.
    zopCore::cString describeBase(char const* prefix, zopCore::cString const& suffix) const;
    // The child list's side of the change chain: every entry of a child list
    // is one entry in the child's list of holders. A node that holds others
    // outside its child list (a collection's meshes) links them as well, and
    // unlinks them before it lets them go or goes itself.
    void linkChild(cNode* child);
    void unlinkChild(cNode* child);

private:
    void propagateChange(cNode& source);
    void linkChildren(NodeArray const& children);
    void unlinkChildren(NodeArray const& children);
    void replaceChildren(NodeArray children);
    void checkNotNull(NodePtr const& node, char const* operation) const;
    bool visitNode(void* userData, NodeVisitor visitor, uint32_t depth, std::vector<uint32_t>& path);
    void dumpTree(int level, zopCore::cString& text) const;

    int mType;
    zopCore::cString mName;
    std::shared_ptr<cNodeContextObject> mContextObject;
    NodeArray mNodes;
    bool mEnabled = true;
    int mTriangleRenderLimit = 0;
    bool mHitTestingEnabled = true;
    int mHitType = -1;
    int64_t mHitObject = -1;
    int mHitIndex = -1;
    std::weak_ptr<void> mAssociatedObject;
    std::shared_ptr<cHitTester> mHitTester;
    bool mReleaseWhenHidden = false;
    int mInspectionFlags = 0;
    int mDescribeChildLimit = -1;
    uint64_t mPassFrame = 0;
    uint8_t mNotedPasses = 0;
    // The nodes whose child lists hold this one, once per entry. Each holder
    // takes its entries out, under this node's lock, before it changes its
    // list or goes.
    mutable std::mutex mHoldersLock;
    std::vector<cNode*> mHolders;
};

} // namespace zopGraphics
