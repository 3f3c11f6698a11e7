/*
 * Keeps a scene tree in which a node may have several parents: children are held by shared
 * pointers, and each child keeps raw pointers back to its holders. These back links carry change
 * notices upwards, from the changed node through its holders to the roots. Edits of the child list
 * follow one order: check the owner, claim the joining nodes, announce the change, alter the list
 * and links, report it, then notify upwards. The child list and the back links must therefore
 * change together. Searches, dumps and visits go the other way, depth first from parent to child.
 */
#include "graphics/cNode.h"

#include "core/cExceptionBase.h"
#include "graphics/HitRecords.h"
#include "graphics/SceneThread.h"
#include "graphics/cHitTester.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <typeinfo>

namespace zopGraphics
{

using zopCore::cString;

namespace
{

// The position is the node's type number, so the order matters and the null entry at 11 must stay
// to keep Material at 12.
char const* const kTypeNames[] = {"Camera",
                                  "CameraVisualization",
                                  "CatmullRomSurface",
                                  "Circle",
                                  "Cone",
                                  "CoordinateAxes",
                                  "Cube",
                                  "Cylinder",
                                  "CylindricalSpline",
                                  "DirectionalLight",
                                  "FaceRenderOption",
                                  nullptr,
                                  "Material",
                                  "IndexedTriangleSet",
                                  "IrregularCylindricalSpline",
                                  "Normals",
                                  "PointLight",
                                  "Pyramid",
                                  "Rectangle",
                                  "RenderOption",
                                  "Rotation",
                                  "Scale",
                                  "Separator",
                                  "ShaderProgram",
                                  "Sphere",
                                  "SpotLight",
                                  "StateInvariantMeshCollection",
                                  "Switch",
                                  "Text",
                                  "Texture",
                                  "TextureCoordinates",
                                  "Transform",
                                  "Translation",
                                  "TriangleMesh",
                                  "VertexColors",
                                  "VertexCoordinates",
                                  "VertexWeights"};

constexpr int kTypeNameCount = sizeof(kTypeNames) / sizeof(kTypeNames[0]);

} // namespace

cNode::cNode(int type, cString name) : mType(type), mName(std::move(name)) {}

// The copy is shallow: it shares the children and becomes one more holder of each. Listeners, the
// context object and the hit settings are not taken over.
cNode::cNode(cNode const& other)
    : std::enable_shared_from_this<cNode>(), mType(other.mType), mName(other.mName), mNodes(other.mNodes),
      mEnabled(other.mEnabled), mReleaseWhenHidden(other.mReleaseWhenHidden)
{
    // Without these links, a change in a shared child would reach the original parent but not the
    // copy.
    linkChildren(mNodes);
}

// Shares the other node's children, context object and hit tester by pointer, and drops this
// node's listeners for the events cleared below. It sends no change notice itself.
cNode& cNode::operator=(cNode const& other)
{
    enabledChanged.clear();
    nodesChanging.clear();
    nodesChanged.clear();
    contextObjectsReleased.clear();
    renderBegin.clear();
    renderEnd.clear();
    mType = other.mType;
    mName = other.mName;
    mContextObject = other.mContextObject;
    if (this != &other)
        replaceChildren(other.mNodes);
    mEnabled = other.mEnabled;
    mTriangleRenderLimit = other.mTriangleRenderLimit;
    mHitTestingEnabled = other.mHitTestingEnabled;
    mHitType = other.mHitType;
    mHitObject = other.mHitObject;
    mHitIndex = other.mHitIndex;
    mAssociatedObject = other.mAssociatedObject;
    mHitTester = other.mHitTester;
    mReleaseWhenHidden = other.mReleaseWhenHidden;
    mInspectionFlags = other.mInspectionFlags;
    mDescribeChildLimit = other.mDescribeChildLimit;
    return *this;
}

cNode::~cNode()
{
    forgetClaimedNode(*this);
    // Children can outlive this node, so their raw pointers to it have to go. Taking each child's
    // lock here also makes the destructor wait while propagateChange is reading that child's
    // holders.
    unlinkChildren(mNodes);
    if (mContextObject)
        mContextObject->release(cNodeContextObject::kAllContexts);
    mNodes.clear();
}

// Lighter than assignment: this node keeps its listeners and hit settings, and ends up without a
// context object instead of sharing the other's. Holders are not notified, so that is left to the
// caller.
void cNode::copyFrom(cNode const& other)
{
    if (this == &other)
        return;
    mType = other.mType;
    mName = other.mName;
    replaceChildren(other.mNodes);
    mEnabled = other.mEnabled;
    mReleaseWhenHidden = other.mReleaseWhenHidden;
    mContextObject.reset();
}

void cNode::notifyChanged()
{
    propagateChange(*this);
}

// The source is passed on unchanged, so a listener at the root learns which node changed. There is
// one call per link, not per holder: a parent that holds the same child twice is told twice, and a
// root reached by two paths hears of it twice.
void cNode::propagateChange(cNode& source)
{
    subtreeChanged.fire(source);
    // The holders are told with no lock held, so that their listeners may
    // change the tree; each is held while it is told (one that is going is not).
    boost::container::small_vector<NodePtr, 2> holders;
    {
        std::lock_guard const lock(mHoldersLock);
        // Locking the weak pointer fails for a holder whose last shared pointer is gone, which
        // leaves out nodes under destruction and nodes not owned by a shared pointer.
        for (cNode* holder : mHolders)
            if (NodePtr held = holder->weak_from_this().lock())
                holders.push_back(std::move(held));
    }
    for (NodePtr const& holder : holders)
        holder->propagateChange(source);
}

// Adds one entry for each place in the child list, without looking for duplicates, so every link
// needs exactly one matching unlink. Null is accepted because a child list may contain null
// entries.
void cNode::linkChild(cNode* child)
{
    if (!child)
        return;
    std::lock_guard const lock(child->mHoldersLock);
    child->mHolders.push_back(this);
}

void cNode::unlinkChild(cNode* child)
{
    if (!child)
        return;
    std::lock_guard const lock(child->mHoldersLock);
    // Searched from the back: a child held many times by one parent has all its
    // entries for it at the end, so taking a parent's children apart stays linear.
    auto const entry = std::find(child->mHolders.rbegin(), child->mHolders.rend(), this);
    // A reverse iterator's base lies one element past the one it refers to, so it is advanced once
    // before conversion. With holders A, B, A and this being A, the last A is erased and the first
    // stays.
    if (entry != child->mHolders.rend())
        child->mHolders.erase(std::next(entry).base());
}

void cNode::linkChildren(NodeArray const& children)
{
    for (NodePtr const& child : children)
        linkChild(child.get());
}

void cNode::unlinkChildren(NodeArray const& children)
{
    for (NodePtr const& child : children)
        unlinkChild(child.get());
}

// Unlinking must come first, while the old list still keeps its children alive, since the
// assignment may free them. No events are sent here; callers that need them fire them around this
// call.
void cNode::replaceChildren(NodeArray children)
{
    unlinkChildren(mNodes);
    mNodes = std::move(children);
    linkChildren(mNodes);
}

void cNode::setContextObject(std::shared_ptr<cNodeContextObject> object)
{
    // Setting the same object again must not release it, as it stays in use.
    if (mContextObject && mContextObject != object)
        mContextObject->release(cNodeContextObject::kAllContexts);
    mContextObject = std::move(object);
}

bool cNode::hasContextObjects() const
{
    if (mContextObject)
        return true;
    for (NodePtr const& child : mNodes)
        if (child && child->hasContextObjects())
            return true;
    return false;
}

// The event fires after the children are done, so listeners are called from the leaves up. A child
// reachable by two paths is visited twice: the second visit finds no context object but still
// fires the event.
void cNode::releaseContextObjects(int contextId)
{
    if (mContextObject)
        mContextObject->release(contextId);
    mContextObject.reset();
    for (NodePtr const& child : mNodes)
        if (child)
            child->releaseContextObjects(contextId);
    contextObjectsReleased.fire(this);
}

// A limit of 0 counts as nothing to describe. A limit of 5 with a tab as prefix gives the tab, two
// spaces and "triangleRenderLimit:  5ms", followed by the suffix.
cString cNode::describeBase(char const* prefix, cString const& suffix) const
{
    if (mTriangleRenderLimit == 0)
        return cString();
    return cString::format("%s  triangleRenderLimit:  %ims%s", prefix, mTriangleRenderLimit, suffix);
}

cString cNode::describe(char const* prefix, cString const& suffix) const
{
    return describeBase(prefix, suffix);
}

cNode::PropertyList cNode::getProperties(bool detailed) const
{
    PropertyList properties;
    properties.emplace_back("nodeType", getTypeName(mType));
    if (!mName.isEmpty())
        properties.emplace_back("name", mName);
    properties.emplace_back("enabled", mEnabled ? "true" : "false");
    properties.emplace_back("hitTestingEnabled", mHitTestingEnabled ? "true" : "false");
    if (detailed && mHitTester)
    {
        // The type is asked of a reference to the object, so typeid reports the tester's actual
        // derived class and not the declared pointer type.
        cHitTester const& tester = *mHitTester;
        std::string name = typeid(tester).name();
        // Some compilers put "class " before the name; those six characters are cut off.
        if (name.rfind("class ", 0) == 0)
            name.erase(0, 6);
        properties.emplace_back("hitTester", cString(name));
    }
    return properties;
}

cNode::NodeList cNode::getAttachedNodes() const
{
    return {};
}

// Searches depth first and does not test this node itself. A child is compared before its own
// descendants, but a match deep below the first child still wins over a match on the second child.
// Names compare without regard to case, and null means nothing was found.
cNode::NodePtr cNode::findNode(cString const& name, bool recursive) const
{
    for (NodePtr const& child : mNodes)
    {
        if (!child)
            continue;
        if (child->mName.equalsIgnoreCase(name))
            return child;
        if (recursive)
            if (NodePtr found = child->findNode(name, true))
                return found;
    }
    return nullptr;
}

// Uses the same search order as the search by name, with an exact match of the type number.
cNode::NodePtr cNode::findNode(int type, bool recursive) const
{
    for (NodePtr const& child : mNodes)
    {
        if (!child)
            continue;
        if (child->mType == type)
            return child;
        if (recursive)
            if (NodePtr found = child->findNode(type, true))
                return found;
    }
    return nullptr;
}

cString cNode::getTypeName(int type)
{
    // Both the range and the null gap are checked, so 11 gives "Type:11" and 37, one past the
    // table, gives "Type:37".
    if (type >= 0 && type < kTypeNameCount && kTypeNames[type])
        return kTypeNames[type];
    return cString::format("Type:%d", type);
}

void cNode::setEnabled(bool enabled)
{
    // The owner check stands before the comparison, so it also runs for calls that change nothing.
    checkNodeOwner(*this, "cNode::setEnabled");
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    // Listeners of this event already see the new value, and they run before the holders are told.
    enabledChanged.fire(*this);
    notifyChanged();
}

void cNode::setHitTestingEnabled(bool enabled)
{
    if (mHitTestingEnabled == enabled)
        return;
    mHitTestingEnabled = enabled;
    notifyChanged();
}

// The three values are compared and stored together, so changing them all costs one notice and
// changing none costs nothing.
void cNode::setHitInfo(int64_t object, int type, int index)
{
    if (mHitObject == object && mHitType == type && mHitIndex == index)
        return;
    mHitObject = object;
    mHitType = type;
    mHitIndex = index;
    notifyChanged();
}

void cNode::setHitTester(std::shared_ptr<cHitTester> tester)
{
    if (mHitTester == tester)
        return;
    mHitTester = std::move(tester);
    notifyChanged();
}

// Called before the tree is touched, so a null node throws and leaves the child list as it was.
void cNode::checkNotNull(NodePtr const& node, char const* operation) const
{
    if (!node)
        throw zopCore::cExceptionBase(
            cString::format("cNode::%s - adding null node is not permited.", operation));
}

cNode::NodePtr cNode::addNode(NodePtr node)
{
    checkNotNull(node, "addNode");
    checkNodeOwner(*this, "cNode::addNode");
    claimJoiningNode(*this, *node);
    // The count before the append is the index the new node will get. Event ranges include both
    // ends, so a single node is reported with first and last equal.
    uint64_t const index = mNodes.count();
    nodesChanging.fire(*this, kNodesAdded, index, index);
    mNodes.append(node);
    // The link is made before the listeners run, so a change they make to the new child already
    // reaches this parent.
    linkChild(node.get());
    nodesChanged.fire(*this, kNodesAdded, index, index);
    notifyChanged();
    return node;
}

cNode::NodePtr cNode::insertNode(NodePtr node, uint64_t index)
{
    checkNotNull(node, "insertNode");
    checkNodeOwner(*this, "cNode::insertNode");
    claimJoiningNode(*this, *node);
    nodesChanging.fire(*this, kNodesAdded, index, index);
    mNodes.insert(index, node);
    linkChild(node.get());
    nodesChanged.fire(*this, kNodesAdded, index, index);
    notifyChanged();
    return node;
}

void cNode::addNodes(NodeList const& nodes)
{
    insertNodes(mNodes.count(), nodes);
}

void cNode::insertNodes(uint64_t index, NodeList const& nodes)
{
    // An empty list has no last index, and the subtraction below would go wrong without this
    // return.
    if (nodes.empty())
        return;
    // Every node is checked before the first is claimed, so a null in the middle of the list has
    // no effect on the nodes before it.
    for (NodePtr const& node : nodes)
        checkNotNull(node, "insertNode");
    checkNodeOwner(*this, "cNode::insertNodes");
    for (NodePtr const& node : nodes)
        claimJoiningNode(*this, *node);
    // The last index is inclusive: two nodes inserted at 3 are reported as 3 to 4.
    uint64_t const last = index + nodes.size() - 1;
    nodesChanging.fire(*this, kNodesAdded, index, last);
    if (index > mNodes.count())
        zopCore::throwIndexOutsideOfArrayBounds();
    mNodes.reserve(mNodes.count() + nodes.size());
    for (uint64_t i = 0; i < nodes.size(); ++i)
    {
        // Moving the position along with i keeps the given order: inserting B and C at 1 into A, D
        // gives A, B, C, D.
        mNodes.insert(index + i, nodes[i]);
        linkChild(nodes[i].get());
    }
    nodesChanged.fire(*this, kNodesAdded, index, last);
    notifyChanged();
}

void cNode::removeNodeAt(uint64_t index)
{
    checkNodeOwner(*this, "cNode::removeNodeAt");
    // An index past the end is ignored without an event.
    if (index >= mNodes.count())
        return;
    nodesChanging.fire(*this, kNodesRemoved, index, index);
    // The list may hold the last reference, so this one keeps the child alive for the unlinking
    // and until the listeners have been told.
    NodePtr const removed = mNodes[index];
    mNodes.remove(index);
    unlinkChild(removed.get());
    nodesChanged.fire(*this, kNodesRemoved, index, index);
    notifyChanged();
}

// Removes the first match only, so a node held twice stays a child through its second entry. A
// node that is not a child is ignored.
void cNode::removeNode(cNode const* node)
{
    int64_t const index = indexOfNode(node);
    if (index >= 0)
        removeNodeAt(static_cast<uint64_t>(index));
}

void cNode::removeAllNodes()
{
    checkNodeOwner(*this, "cNode::removeAllNodes");
    // The count is kept because the closing event needs the old range after the list is emptied.
    // Returning at 0 keeps count - 1 from wrapping round.
    uint64_t const count = mNodes.count();
    if (count == 0)
        return;
    nodesChanging.fire(*this, kNodesRemoved, 0, count - 1);
    replaceChildren(NodeArray());
    nodesChanged.fire(*this, kNodesRemoved, 0, count - 1);
    notifyChanged();
}

int64_t cNode::indexOfNode(cNode const* node) const
{
    for (uint64_t i = 0; i < mNodes.count(); ++i)
        if (mNodes[i].get() == node)
            return static_cast<int64_t>(i);
    return -1;
}

cString cNode::dumpTree() const
{
    cString text;
    dumpTree(0, text);
    return text;
}

// Each level adds one tab, and the star of a disabled node goes in front of the indentation. The
// node's own details come before its children.
void cNode::dumpTree(int level, cString& text) const
{
    cString const indent = cString::repeat("\t", level);
    cString line = mName.isEmpty() ? cString::format("%s%s\r\n", indent, getTypeName(mType))
                                   : cString::format("%s%s (%s)\r\n", indent, getTypeName(mType), mName);
    if (!mEnabled)
        line = "*" + line;
    text += line;
    cString const details = describe(indent.getUTF8(), "\r\n");
    if (!details.isEmpty())
        text += details + "\r\n";
    uint64_t const count = mNodes.count();
    // A negative limit shows all children, and 0 leaves out even the heading. With 5 children and
    // a limit of 2, the heading reads "5 Child Nodes (Showing 2):".
    uint64_t const shown = mDescribeChildLimit < 0
                               ? count
                               : std::min<uint64_t>(count, static_cast<uint64_t>(mDescribeChildLimit));
    if (shown == 0)
        return;
    text += cString::format("%s%i Child Nodes", indent, static_cast<int64_t>(count));
    if (shown != count)
        text += cString::format(" (Showing %i)", static_cast<int64_t>(shown));
    text += ":\r\n";
    for (uint64_t i = 0; i < shown; ++i)
    {
        if (mNodes[i])
            mNodes[i]->dumpTree(level + 1, text);
        else
            text += cString::format("%s\t--NULL NODE--\r\n", indent);
    }
}

// The suffix ends one piece, adds the separator and opens the next, so the outer opening and
// closing complete the first and last pieces. An empty description stays empty and gets no
// wrapping.
cString cNode::describeWrapped(cString const& separator, cString const& opening, cString const& closing) const
{
    cString const result = describe("", closing + separator + opening);
    if (result.isEmpty())
        return cString();
    return opening + result + closing;
}

// Answers true when the visitor stopped the walk by returning false. The path starts with 0 for
// this node, so its third child is visited with the path 0, 2 at depth 1.
bool cNode::visit(void* userData, NodeVisitor visitor)
{
    std::vector<uint32_t> path{0};
    return visitNode(userData, visitor, 0, path);
}

bool cNode::visitNode(void* userData, NodeVisitor visitor, uint32_t depth, std::vector<uint32_t>& path)
{
    // The visitor gets a shared pointer, so the node must itself be owned by one. Parents are
    // visited before their children.
    if (!visitor(userData, shared_from_this(), depth, path))
        return true;
    for (uint64_t i = 0; i < mNodes.count(); ++i)
    {
        // The copy keeps the child alive if the visitor removes it from the list during the walk.
        // Null entries are skipped but still count in the path's indices.
        NodePtr const child = mNodes[i];
        if (!child)
            continue;
        path.push_back(static_cast<uint32_t>(i));
        bool const stopped = child->visitNode(userData, visitor, depth + 1, path);
        // The path is shared by the whole walk, so the index is taken off again before the next
        // sibling or an early return.
        path.pop_back();
        if (stopped)
            return true;
    }
    return false;
}

// Passes a shared pointer to this node into the hit record, which requires the node to be owned by
// one already. The caller owns the returned record.
std::unique_ptr<NodeHit> cNode::makeNodeHit(zopMath::Vector3<float> const& location,
                                            std::shared_ptr<HitTypeInfo> info, float distance)
{
    auto hit = std::make_unique<NodeHit>(shared_from_this(), location, distance);
    hit->setHitTypeInfo(std::move(info));
    return hit;
}

std::unique_ptr<GeometryHit> cNode::makeGeometryHit(zopMath::Vector3<float> const& location,
                                                    zopMath::Vector3<float> const& normal,
                                                    std::shared_ptr<HitTypeInfo> info, float distance)
{
    auto hit = std::make_unique<GeometryHit>(shared_from_this(), location, normal, distance);
    hit->setHitTypeInfo(std::move(info));
    return hit;
}

} // namespace zopGraphics
