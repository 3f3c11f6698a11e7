/*
 * Checks the Mermaid flowchart text that the exporter makes from small separator trees. A box's id
 * spells its path from the root by child index, so N_0_1_0 is the first child of the root's second
 * child, and the tests find boxes, arrows and styles by these ids. Helpers build the nodes and run
 * the export; the shared section headings let the simplest graphs be compared whole, while larger
 * ones are searched for fragments.
 */
#include "graphics/cMermaidNodeExporter.h"
#include "graphics/cSeparator.h"

#include <gtest/gtest.h>

#include <string>

using zopGraphics::cMermaidNodeExporter;
using zopGraphics::cNode;
using zopGraphics::cSeparator;

namespace
{

std::shared_ptr<cNode> separator(char const* name = "")
{
    return std::make_shared<cSeparator>(name);
}

// The exporter is taken by value, so a test's configured exporter is not changed by the run.
std::string exported(std::shared_ptr<cNode> const& root, cMermaidNodeExporter exporter = {})
{
    return exporter.exportGraph(root).toStdString();
}

// The three headings appear in this order even when the edge and style sections are empty.
std::string const kHeader = "graph LR\n\n%% Nodes\n";
std::string const kEdges = "\n%% Edge connections\n";
std::string const kStyles = "\n%% Node styling\n";

} // namespace

TEST(MermaidExportTest, EmptyAndSingleNode)
{
    // A null root gives no text at all, not even the headings.
    EXPECT_EQ(exported(nullptr), "");
    EXPECT_EQ(exported(separator("Scene")),
              kHeader + "N_0(\"**Scene**\n*nodeType*: Separator\n*hitTestingEnabled*: true\")\n" + kEdges +
                  kStyles);
    // Without a name the type becomes the title, and the separate nodeType line is dropped.
    EXPECT_EQ(exported(separator()),
              kHeader + "N_0(\"**Separator**\n*hitTestingEnabled*: true\")\n" + kEdges + kStyles);
}

TEST(MermaidExportTest, ChildLimitSharedNodesAndColours)
{
    auto root = separator("root");
    for (int i = 0; i < 15; ++i)
        root->addNode(separator(std::to_string(i).c_str()));
    std::string const text = exported(root);
    // The label gives the full count of 15, although boxes are drawn just for indices 0 to 10.
    EXPECT_NE(text.find("\n**15 Children**\")"), std::string::npos);
    EXPECT_NE(text.find("N_0_10(\"**10**"), std::string::npos);
    EXPECT_EQ(text.find("N_0_11("), std::string::npos);
    EXPECT_NE(text.find("N_0 --> N_0_0 & N_0_1 & N_0_2"), std::string::npos);

    auto top = separator("top");
    auto a = top->addNode(separator("a"));
    auto b = top->addNode(separator("b"));
    // Reached through both a and b. Its box takes the id of the first path, N_0_0_0, and the arrow
    // from b points there.
    auto shared = separator("shared");
    shared->addNode(separator("leaf"));
    a->addNode(shared);
    b->addNode(shared);
    b->setEnabled(false);
    cMermaidNodeExporter exporter;
    exporter.setEnabledColor({0, 0, 1, 1});
    std::string const graph = exported(top, exporter);
    EXPECT_EQ(graph.find("N_0_1_0("), std::string::npos); // one box, under the first path
    EXPECT_NE(graph.find("N_0_1 --> N_0_0_0\n"), std::string::npos);
    std::string const arrows = "N_0_0_0 --> N_0_0_0_0\n";
    // The arrows below a shared node are written again on the second visit, so the leaf's arrow
    // stands on both sides of b's.
    EXPECT_NE(graph.find(arrows + "N_0_1 --> N_0_0_0\n" + arrows), std::string::npos);
    EXPECT_NE(graph.find("style N_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n"), std::string::npos);
    // Node b is disabled and just the enabled colour was set, so it gets no style line.
    EXPECT_EQ(graph.find("style N_0_1 "), std::string::npos);
}

TEST(MermaidExportTest, CollapsedAndSubgraphNodes)
{
    auto root = separator("root");
    auto collapsed = root->addNode(separator("folded"));
    collapsed->addNode(separator("hidden"));
    // A collapsed node keeps its own box but loses its children, their arrows and the line with
    // the child count.
    collapsed->setInspectionFlags(cNode::kInspectionCollapsed);
    auto group = root->addNode(separator("group"));
    // The children are chained A to B to C inside the subgraph, and the parent has one arrow to
    // the group instead of one to each child.
    group->setInspectionFlags(cNode::kInspectionSubgraph);
    for (char const* name : {"A", "B", "C"})
        group->addNode(separator(name));
    auto lonely = root->addNode(separator("lonely"));
    lonely->setInspectionFlags(cNode::kInspectionSubgraph);

    std::string const text = exported(root);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_NE(text.find("N_0_0(\"**folded**\n*nodeType*: Separator\n*hitTestingEnabled*: true\")\n"),
              std::string::npos);
    EXPECT_EQ(text.find("N_0_0 -->"), std::string::npos);
    EXPECT_NE(
        text.find(
            "subgraph group\ndirection TB\nN_0_1_0 --> N_0_1_1\nN_0_1_1 --> N_0_1_2\nend\nN_0_1 --> group\n"),
        std::string::npos);
    // Without children the subgraph is still written, empty, and linked.
    EXPECT_NE(text.find("subgraph lonely\ndirection TB\nend\nN_0_2 --> lonely\n"), std::string::npos);
}

// Names that Mermaid would read as syntax come out escaped, and a subgraph whose
// name is no valid id gets one of its own with the name as its title.
TEST(MermaidExportTest, NamesAreEscaped)
{
    auto root = separator("say \"hi\" <b> #1");
    auto group = root->addNode(separator("my group (x)"));
    group->setInspectionFlags(cNode::kInspectionSubgraph);
    std::string const text = exported(root);
    // The number sign itself becomes #35; while the # in #quot; stays intact, so it must not be
    // replaced after the other characters.
    EXPECT_NE(text.find("N_0(\"**say #quot;hi#quot; #lt;b#gt; #35;1**"), std::string::npos);
    // Each character that does not fit an id becomes one underscore, so the space and the bracket
    // before x give two.
    EXPECT_NE(text.find("subgraph subgraph_my_group__x_ [\"my group (x)\"]\n"), std::string::npos);
    EXPECT_NE(text.find("N_0_0 --> subgraph_my_group__x_\n"), std::string::npos);
}
