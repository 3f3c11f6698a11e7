/*
 * Covers the node tree: child lists and their events, copying, searching, visiting, text dumps,
 * context objects, and the switch and separator groups. Most tests listen to a node's signals and
 * compare the recorded events with an exact list, so the order and the number of events are part
 * of what is checked. The later tests follow change reports from a node up through every list that
 * holds it. The last one does so from two threads.
 */
#include "ExceptionMessage.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cHitTester.h"
#include "graphics/cNode.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cTriangleMeshNode.h"

#include "CountingContextObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using zopGraphics::cNode;
using zopGraphics::cSeparator;
using zopGraphics::cSwitch;

namespace
{

using Change = std::tuple<std::string, int, uint64_t, uint64_t>;

// Records the child-list events of a node in order.
struct ChangeLog
{
    // Each entry holds the event name, the kind (0 for an insertion, 1 for a removal) and the
    // first and last index, both inclusive.
    std::vector<Change> changes;

    // The handlers capture the address of this log, so it has to stay in place, neither copied nor
    // moved, while the node can raise events.
    explicit ChangeLog(cNode& node)
    {
        node.nodesChanging.connect(this, [this](cNode&, int kind, uint64_t first, uint64_t last)
                                   { changes.emplace_back("changing", kind, first, last); });
        node.nodesChanged.connect(this, [this](cNode&, int kind, uint64_t first, uint64_t last)
                                  { changes.emplace_back("changed", kind, first, last); });
    }
};

// Builds a plain cNode that merely carries the type number. Tests that need the behaviour of a
// separator or switch create that class itself.
std::shared_ptr<cNode> makeNode(char const* name = "", int type = zopGraphics::kSeparatorNode)
{
    return std::make_shared<cNode>(type, name);
}

} // namespace

TEST(NodeTreeTest, ChildListChangesRaiseEventPairs)
{
    auto root = makeNode();
    ChangeLog log(*root);
    auto a = makeNode("a");
    auto b = makeNode("b");
    root->addNode(a);
    root->insertNode(b, 1); // at the count: appends
    root->insertNodes(0, {makeNode(), makeNode()});
    EXPECT_EQ(messageOf([&] { root->insertNode(makeNode(), 5); }), "Index outside of array bounds");
    EXPECT_EQ(messageOf([&] { root->addNode(nullptr); }),
              "cNode::addNode - adding null node is not permited.");
    // The list is now two unnamed nodes, a, b. Both refused calls threw before touching it, so the
    // count is still 4.
    EXPECT_EQ(root->getNodes().count(), 4u);
    log.changes.clear();

    root->removeNodeAt(9);              // beyond the count: silent
    root->removeNode(makeNode().get()); // not a child: silent
    root->removeNode(a.get());          // index 2
    root->removeAllNodes();             // 3 left
    root->removeAllNodes();             // none left: silent
    // A batch raises one pair for its whole range and not one per node: the three nodes left go as
    // 0 to 2. Calls that remove nothing raise no event.
    std::vector<Change> const expected = {
        {"changing", 1, 2, 2}, {"changed", 1, 2, 2}, {"changing", 1, 0, 2}, {"changed", 1, 0, 2}};
    EXPECT_EQ(log.changes, expected);
}

TEST(NodeTreeTest, InsertEventsAndDuplicateChildren)
{
    auto root = makeNode();
    ChangeLog log(*root);
    auto child = makeNode();
    root->addNode(child);
    // The same child may be in a list twice. The list is now child, new node, child, and the batch
    // is reported as 1 to 2.
    root->addNodes({makeNode(), child});
    std::vector<Change> const expected = {
        {"changing", 0, 0, 0}, {"changed", 0, 0, 0}, {"changing", 0, 1, 2}, {"changed", 0, 1, 2}};
    EXPECT_EQ(log.changes, expected);
    EXPECT_EQ(root->indexOfNode(child.get()), 0);
    root->removeNode(child.get());
    // removeNode takes out the first occurrence only; the second moves from index 2 to 1.
    EXPECT_EQ(root->indexOfNode(child.get()), 1);
}

TEST(NodeTreeTest, EnabledChangeFiresOnlyOnChange)
{
    auto node = makeNode();
    int fired = 0;
    // The address given to connect only identifies the listener. A new node is already enabled, so
    // of the three calls below just the first setEnabled(false) is a change.
    node->enabledChanged.connect(&fired, [&](cNode&) { ++fired; });
    node->setEnabled(true);
    node->setEnabled(false);
    node->setEnabled(false);
    EXPECT_EQ(fired, 1);
}

TEST(NodeTreeTest, FindNodeIsPreOrderAndSkipsTheNodeItself)
{
    auto root = makeNode("Material");
    auto early = makeNode("early");
    auto deep = makeNode("material", zopGraphics::kMaterialNode);
    early->addNode(deep);
    root->addNode(early);
    root->addNode(makeNode("MATERIAL", zopGraphics::kMaterialNode));
    // Names match regardless of case. The root's own name would match too but is skipped, and the
    // deep node wins because its branch comes before the later sibling.
    EXPECT_EQ(root->findNode("MATERIAL", true), deep);
    // Without recursion only direct children are looked at, so the sibling is found instead.
    EXPECT_NE(root->findNode("MATERIAL", false), deep);
    EXPECT_EQ(root->findNode(zopGraphics::kMaterialNode, true), deep);
    EXPECT_EQ(early->findNode("early", true), nullptr);
}

TEST(NodeTreeTest, TypeNames)
{
    EXPECT_EQ(cNode::getTypeName(22), "Separator");
    // Numbers without a name are printed as they are, whether they are a gap in the table, past
    // its end or negative.
    EXPECT_EQ(cNode::getTypeName(11), "Type:11");
    EXPECT_EQ(cNode::getTypeName(37), "Type:37");
    EXPECT_EQ(cNode::getTypeName(-1), "Type:-1");
    EXPECT_EQ(cNode::getTypeName(36), "VertexWeights");
}

TEST(NodeTreeTest, CopyConstructionAndAssignment)
{
    std::vector<int> releases;
    auto source = makeNode("source");
    source->addNode(makeNode());
    source->setHitInfo(7, 3, 2);
    source->setTriangleRenderLimit(10);
    source->setContextObject(std::make_shared<CountingContextObject>(releases));
    int listened = 0;
    source->enabledChanged.connect(&listened, [&](cNode&) { ++listened; });

    // Copy construction takes over the children by pointer, without cloning them, but starts with
    // default hit info, no render limit, no context object and no listeners.
    cNode copy(*source);
    EXPECT_EQ(copy.getNode(0), source->getNode(0));
    EXPECT_EQ(copy.getHitObject(), -1);
    EXPECT_EQ(copy.getTriangleRenderLimit(), 0);
    EXPECT_EQ(copy.getContextObject(), nullptr);
    copy.setEnabled(false);
    EXPECT_EQ(listened, 0);

    auto target = makeNode("target");
    int targetListened = 0;
    target->enabledChanged.connect(&targetListened, [&](cNode&) { ++targetListened; });
    *target = *source;
    // Assignment copies more than construction does: hit info and the context object come along,
    // and both nodes then share that object.
    EXPECT_EQ(target->getName(), "source");
    EXPECT_EQ(target->getHitObject(), 7);
    EXPECT_EQ(target->getHitIndex(), 2);
    EXPECT_EQ(target->getContextObject(), source->getContextObject());
    target->setEnabled(false);
    // The target's own listener is silent after the assignment, and the source's listener was not
    // carried over. Whoever needs events from an assigned node has to connect again.
    EXPECT_EQ(targetListened, 0);
    EXPECT_EQ(listened, 0);
}

TEST(NodeTreeTest, ContextObjectsAreReleasedBottomUp)
{
    // Each counting object appends the context number it is released for, so the list shows how
    // often and for which context.
    std::vector<int> releases;
    auto root = makeNode("root");
    auto child = makeNode("child");
    root->addNode(child);
    EXPECT_FALSE(root->hasContextObjects());
    child->setContextObject(std::make_shared<CountingContextObject>(releases));
    EXPECT_TRUE(root->hasContextObjects());

    std::vector<std::string> order;
    // One handler on both nodes writes into a single list, which makes the order between parent
    // and child visible.
    for (auto const& node : {root, child})
        node->contextObjectsReleased.connect(&order,
                                             [&](cNode* n) { order.push_back(n->getName().toStdString()); });
    root->releaseContextObjects(4);
    // Children are released before their parent. The root reports as well, although it held no
    // object itself.
    EXPECT_EQ(order, (std::vector<std::string>{"child", "root"}));
    EXPECT_EQ(releases, std::vector<int>{4});
    EXPECT_FALSE(root->hasContextObjects());

    // Replacing an object releases the old one for every context; destruction too.
    auto held = makeNode();
    held->setContextObject(std::make_shared<CountingContextObject>(releases));
    held->setContextObject(std::make_shared<CountingContextObject>(releases));
    held.reset();
    // The first -1 comes from replacing the object, the second from destroying the node with the
    // other one still in place.
    EXPECT_EQ(releases, (std::vector<int>{4, -1, -1}));
}

TEST(NodeTreeTest, DumpTreeFollowsTheDescribeChildLimit)
{
    auto root = std::make_shared<cSeparator>("root");
    root->addNode(std::make_shared<cSeparator>());
    // Lines end in a carriage return and line feed, and each level is indented by one tab.
    EXPECT_EQ(root->dumpTree(), "Separator (root)\r\n1 Child Nodes:\r\n\tSeparator\r\n");

    auto wide = std::make_shared<cSeparator>();
    for (int i = 0; i < 5; ++i)
        wide->addNode(std::make_shared<cSeparator>(std::to_string(i)));
    wide->getNode(1)->setEnabled(false);
    wide->setDescribeChildLimit(2);
    // The heading keeps the full count and names the limit, and only the first two children are
    // listed. The star in front of the tab marks the disabled child.
    EXPECT_EQ(wide->dumpTree(),
              "Separator\r\n5 Child Nodes (Showing 2):\r\n\tSeparator (0)\r\n*\tSeparator (1)\r\n");
    wide->setDescribeChildLimit(0);
    // A limit of 0 drops the heading along with the children.
    EXPECT_EQ(wide->dumpTree(), "Separator\r\n");

    auto limited = std::make_shared<cSeparator>();
    limited->setTriangleRenderLimit(9);
    // A node's own description follows its name line and is closed by an empty line.
    EXPECT_EQ(limited->dumpTree(), "Separator\r\n  triangleRenderLimit:  9ms\r\n\r\n");
}

TEST(NodeTreeTest, DescribeWrappedWrapsEveryLine)
{
    cSwitch sw;
    // A new switch prints -3, the value of kSelectAll.
    EXPECT_EQ(sw.describeWrapped("\n", "<", ">"), "<  which:     -3>");
    cNode plain(zopGraphics::kSeparatorNode, "");
    // With nothing to describe the result is empty, without even the wrapping marks.
    EXPECT_EQ(plain.describeWrapped("\n", "<", ">"), "");
    plain.setTriangleRenderLimit(3);
    // The limit text ends in a line break, so an empty last line follows and is wrapped too.
    EXPECT_EQ(plain.describeWrapped("\n", "<", ">"), "<  triangleRenderLimit:  3ms>\n<>");
}

TEST(NodeTreeTest, VisitReportsDepthAndPathAndStops)
{
    auto root = makeNode("r");
    auto a = root->addNode(makeNode("a"));
    a->addNode(makeNode("a0"));
    a->addNode(makeNode("a1"));
    root->addNode(makeNode("b"));

    // Passed to the visitor through its untyped user pointer. It collects one line per node and
    // names the node at which to stop.
    struct Seen
    {
        std::vector<std::string> lines;
        std::string stopAt;
    } seen;
    auto visitor =
        [](void* user, std::shared_ptr<cNode> const& node, uint32_t depth, std::vector<uint32_t> const& path)
    {
        auto& s = *static_cast<Seen*>(user);
        std::string line = node->getName().toStdString() + ":" + std::to_string(depth) + ":";
        for (uint32_t index : path)
            line += std::to_string(index);
        s.lines.push_back(line);
        // Returning true goes on and false ends the walk; visit itself returns true when it was
        // stopped.
        return node->getName().toStdString() != s.stopAt;
    };
    EXPECT_FALSE(root->visit(&seen, visitor));
    // Parents come before their children. The path starts with 0 for the root and then has one
    // index per level, so it is one longer than the depth: a1 has depth 2 and path 0, 0, 1.
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"r:0:0", "a:1:00", "a0:2:000", "a1:2:001", "b:1:01"}));

    seen = {{}, "a0"};
    EXPECT_TRUE(root->visit(&seen, visitor));
    // The stopping node is recorded before the walk ends: r, a, a0.
    EXPECT_EQ(seen.lines.size(), 3u);
}

// Deep trees and wide groups keep exact depths and child indices (no 8-bit wrap,
// no write past a fixed path buffer).
TEST(NodeTreeTest, VisitHandlesDeepAndWideTrees)
{
    // The root gets a chain of 300 nodes as its child 0 and then 300 more children at 1 to 300.
    // Depth and index both reach 300, which would not fit in 8 bits.
    auto root = makeNode();
    auto node = root;
    for (int i = 0; i < 300; ++i)
        node = node->addNode(makeNode());
    for (int i = 0; i < 300; ++i)
        root->addNode(makeNode());

    struct Extremes
    {
        uint32_t maxDepth = 0;
        uint32_t maxIndex = 0;
    } extremes;
    root->visit(
        &extremes,
        [](void* user, std::shared_ptr<cNode> const&, uint32_t depth, std::vector<uint32_t> const& path)
        {
            auto& e = *static_cast<Extremes*>(user);
            e.maxDepth = std::max(e.maxDepth, depth);
            e.maxIndex = std::max(e.maxIndex, path.back());
            // A path of the wrong length stops the walk, and the maxima then stay below the
            // expected 300.
            return path.size() == depth + 1;
        });
    EXPECT_EQ(extremes.maxDepth, 300u);
    EXPECT_EQ(extremes.maxIndex, 300u);
}

TEST(NodeTreeTest, PropertiesOfTheBase)
{
    auto node = makeNode();
    node->setHitTester(std::make_shared<zopGraphics::cHitTester>());
    // The short form has three entries in a fixed order. The hit tester is set but appears only in
    // the full form, as the last entry.
    auto const plain = node->getProperties(false);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].first, "nodeType");
    EXPECT_EQ(plain[1].first, "enabled");
    EXPECT_EQ(plain[2].first, "hitTestingEnabled");
    EXPECT_EQ(node->getProperties(true).back().first, "hitTester");
}

TEST(GroupNodeTest, SwitchSelection)
{
    cSwitch sw("s");
    EXPECT_EQ(sw.getSelectedNode(), nullptr);
    auto children = std::vector<std::shared_ptr<cNode>>{makeNode("0"), makeNode("1"), makeNode("2")};
    sw.addNodes(children);
    // With everything selected, the first child stands for the selection; the empty switch above
    // had none to return.
    EXPECT_EQ(sw.getSelectedNode(), children[0]);
    EXPECT_EQ(messageOf([&] { sw.setWhichChild(3); }), "Invalid selection index.");
    EXPECT_EQ(messageOf([&] { sw.setWhichChild(-2); }), "Invalid selection index.");
    // A refused index leaves the old selection in place. With three children 3 is one too many,
    // and -2 is refused although -1 and kSelectAll are negative too.
    EXPECT_EQ(sw.getWhichChild(), cSwitch::kSelectAll);
    sw.setWhichChild(-1);
    EXPECT_EQ(sw.getSelectedNode(), nullptr);
    sw.setWhichChild(2);
    EXPECT_EQ(sw.getSelectedNode(), children[2]);
    // The first argument is put before the line, while the second does not show up in it.
    EXPECT_EQ(sw.describe("P", "ignored"), "P  which:     2");
    EXPECT_EQ(sw.getProperties(false).back(), cNode::Property("which", "2"));
}

// A selection left stale by removed children selects nothing instead of
// throwing in the middle of a frame.
TEST(GroupNodeTest, StaleSwitchSelectionSelectsNothing)
{
    cSwitch sw;
    sw.addNodes({makeNode(), makeNode(), makeNode()});
    sw.setWhichChild(2);
    // Removing from the back leaves one child, at index 0, so the selected index 2 now points past
    // the end.
    sw.removeNodeAt(2);
    sw.removeNodeAt(1);
    // The stored number is kept as it was; the range is checked when the selected node is asked
    // for.
    EXPECT_EQ(sw.getWhichChild(), 2);
    EXPECT_EQ(sw.getSelectedNode(), nullptr);
}

TEST(GroupNodeTest, SeparatorLockAndPhases)
{
    cSeparator separator;
    separator.lock();
    separator.unlock();
    // The unlock gives back what lock took, so no lock is left over.
    EXPECT_FALSE(separator.hasLock());
    separator.lockForChange();
    separator.lockForChange(); // recursive
    EXPECT_TRUE(separator.hasLock());
    // Two nested locks need two unlocks.
    separator.unlock();
    separator.unlock();
    EXPECT_EQ(separator.getRenderPhase(), 3);

    using P = zopGraphics::RenderPhase;
    struct Case
    {
        int phase;
        bool opaque;
        bool transparent;
    } const cases[] = {{0, true, false}, {1, false, true}, {3, true, true}, {7, true, true}};
    for (Case const& c : cases)
    {
        EXPECT_EQ(cSeparator::drawsInPass(c.phase, P::kRenderPhaseOpaque), c.opaque) << c.phase;
        EXPECT_EQ(cSeparator::drawsInPass(c.phase, P::kRenderPhaseTransparent), c.transparent) << c.phase;
        EXPECT_TRUE(cSeparator::drawsInPass(c.phase, P::kRenderPhaseOverlay)) << c.phase;
    }
}

namespace
{

// Counts the changes that reach a node from below, with the node that changed.
struct ChangeCounter
{
    // Pointers are kept for comparison only, in the order of arrival; the same node may appear
    // several times.
    std::vector<cNode const*> sources;

    explicit ChangeCounter(cNode& node)
    {
        node.subtreeChanged.connect(this, [this](cNode& source) { sources.push_back(&source); });
    }
};

} // namespace

// Changes travel up every child list that holds the node, and only those: a
// removed child, one whose holder went and copies' children report as placed.
TEST(NodeTreeTest, ChangesReachEveryAncestorThroughTheChildLists)
{
    auto const root = std::make_shared<cSeparator>();
    auto const left = std::make_shared<cSeparator>();
    auto const right = std::make_shared<cSeparator>();
    auto const shared = std::make_shared<cSeparator>();
    // One node sits below both left and right, so there are two ways up from it to the root.
    root->addNodes({left, right});
    left->addNode(shared);
    right->addNode(shared);
    ChangeCounter const atRoot(*root);
    ChangeCounter const atLeft(*left);

    shared->setEnabled(false);
    // The root hears of the change once for each path, while left, with a single entry, hears of
    // it once.
    EXPECT_EQ(atRoot.sources, (std::vector<cNode const*>{shared.get(), shared.get()}));
    EXPECT_EQ(atLeft.sources, (std::vector<cNode const*>{shared.get()}));

    left->removeNode(shared.get());
    EXPECT_EQ(atLeft.sources.size(), 2u) << "the removal is a change of the group";
    shared->setEnabled(true);
    EXPECT_EQ(atLeft.sources.size(), 2u);
    // The path through right is still there, so the root goes on receiving changes after left has
    // let go.
    EXPECT_EQ(atRoot.sources.back(), shared.get());

    {
        // The copy never had addNode called on it, yet it must hear from the shared child: copying
        // a group also enters it as a holder of each child.
        auto const holder = std::make_shared<cSwitch>();
        holder->addNode(shared);
        auto const copy = std::make_shared<cSwitch>(*holder);
        ChangeCounter const atCopy(*copy);
        shared->setEnabled(false);
        EXPECT_EQ(atCopy.sources.size(), 1u);
    }
    // The holder and its copy are gone: their entries went with them.
    size_t const before = atRoot.sources.size();
    shared->setEnabled(true);
    // Exactly one more report: only the path through right is left.
    EXPECT_EQ(atRoot.sources.size(), before + 1);

    auto const selector = std::make_shared<cSwitch>();
    root->addNode(selector);
    selector->addNode(std::make_shared<cSeparator>());
    // Counted after the children are added, because those additions are reported to the root too.
    size_t const beforeSelection = atRoot.sources.size();
    selector->setWhichChild(0);
    selector->setWhichChild(0);
    EXPECT_EQ(atRoot.sources.size(), beforeSelection + 1) << "one change, reported once";
}

// What changes a picture reports itself: the setters of state nodes, a mesh's
// own transform and material, and the members a collection was given.
TEST(NodeTreeTest, SettersAndCollectionMembersReportTheirChanges)
{
    auto const root = std::make_shared<cSeparator>();
    auto const translation = std::make_shared<zopGraphics::cTranslation>();
    auto const material = std::make_shared<zopGraphics::cMaterial>();
    auto const transform = std::make_shared<zopGraphics::cTransform>();
    auto const collection = std::make_shared<zopGraphics::cStateInvariantMeshCollection>();
    // The mesh belongs to the collection and is not added to the root itself, so its reports have
    // to pass through the collection.
    auto const member = std::make_shared<zopGraphics::cTriangleMeshNode>(
        std::make_shared<kwrGeometry::cTriangleMesh>(), zopCore::cString());
    collection->addMesh(member);
    root->addNodes({translation, material, transform, collection});
    ChangeCounter const atRoot(*root);

    translation->setTranslation({1, 0, 0});
    translation->setTranslation({1, 0, 0}); // no change
    material->setDiffuseColor({1, 0, 0});
    transform->setTranslation({0, 2, 0});
    member->getTransform().setTranslation({0, 0, 3});
    member->getMaterial().setTransparency(0.5f);
    member->setEnabled(false);
    // The mesh reports the changes of what it owns as its own.
    EXPECT_EQ(atRoot.sources, (std::vector<cNode const*>{translation.get(), material.get(), transform.get(),
                                                         member.get(), member.get(), member.get()}));

    auto const replacement = std::make_shared<zopGraphics::cTriangleMeshNode>(
        std::make_shared<kwrGeometry::cTriangleMesh>(), zopCore::cString());
    collection->replaceMesh(0, replacement);
    // Taken after the replacement, so a report of the replacement itself does not disturb the
    // count.
    size_t const before = atRoot.sources.size();
    member->setEnabled(true);
    EXPECT_EQ(atRoot.sources.size(), before) << "a replaced member no longer reports";
    replacement->setEnabled(false);
    // The new member is connected as part of replaceMesh, with no further call needed.
    EXPECT_EQ(atRoot.sources.size(), before + 1);
}

// A tree a worker builds may hold a node that the main thread changes at the
// same time: the node's list of holders is guarded.
TEST(NodeTreeTest, ConcurrentHoldingAndChangingOfOneNode)
{
    auto const shared = std::make_shared<zopGraphics::cMaterial>();
    std::atomic<bool> done{false};
    // Each round makes a new holder, enters it in the shared node's list of holders and takes it
    // out again, while the main thread walks that list to report changes.
    std::thread worker(
        [&]
        {
            for (int round = 0; round < 2000; ++round)
            {
                auto const holder = std::make_shared<cSeparator>();
                holder->addNode(shared);
                holder->removeNode(shared.get());
            }
            // Atomic because the main thread polls it in its loop.
            done = true;
        });
    int changes = 0;
    // The value alternates between 1 and 0, so successive calls differ and keep sending reports
    // through the list of holders.
    while (!done)
        shared->setTransparency(float(++changes % 2));
    // The worker uses locals of this test by reference, so it has to end before they go out of
    // scope.
    worker.join();
    EXPECT_GT(changes, 0);
}
