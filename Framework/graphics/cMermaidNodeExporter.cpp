/*
 * Turns a node graph into Mermaid flowchart text in three passes over the same tree. The first
 * writes the boxes and gives each written node an id, and the later passes for arrows and styles
 * look those ids up and skip nodes without one. The passes therefore have to run in this order.
 * They share the growing text and the id map, both of which exportGraph resets before and after
 * use.
 */
#include "graphics/cMermaidNodeExporter.h"

#include <string>

namespace zopGraphics
{

using zopCore::cString;
using zopMath::Color4;

namespace
{

bool isClear(Color4<float> const& color)
{
    // An exact comparison: only the clear value itself turns styling off, not a nearly transparent
    // colour.
    return color == Color4<float>::kClear;
}

cString hexColor(Color4<float> const& color)
{
    // The product is cut, not rounded, and masked to one byte: red 1, green 0.5 and blue 0 give
    // "#FF7F00". Alpha is dropped.
    auto byte = [](float component)
    { return static_cast<unsigned>(static_cast<int>(component * 255)) & 0xFFu; };
    return cString::format("#%02X%02X%02X", byte(color.red), byte(color.green), byte(color.blue));
}

bool isPlainIdentifier(std::u16string const& text)
{
    // An empty text would pass the loop, but it cannot serve as an id.
    if (text.empty())
        return false;
    for (char16_t c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

} // namespace

cString cMermaidNodeExporter::escape(cString const& text)
{
    std::u16string result;
    for (char16_t c : text.utf16())
    {
        switch (c)
        {
        // "#" starts an entity code in Mermaid, so it has to be escaped too. Working in a single
        // pass keeps the added "#" signs from being escaped again: a<b becomes a#lt;b.
        case u'#':
            result += u"#35;";
            break;
        case u'"':
            result += u"#quot;";
            break;
        case u'<':
            result += u"#lt;";
            break;
        case u'>':
            result += u"#gt;";
            break;
        default:
            result += c;
        }
    }
    return cString(result);
}

cString cMermaidNodeExporter::exportGraph(std::shared_ptr<cNode> const& root)
{
    // Starting empty also discards what an earlier export left behind if it ended in an exception.
    mText = cString();
    mNodeIds.clear();
    if (!root)
        return cString();
    mText += "graph LR\n";
    mText += "\n%% Nodes\n";
    writeNodes(root.get(), "N", 0);
    mText += "\n%% Edge connections\n";
    writeEdges(root.get(), nullptr);
    mText += "\n%% Node styling\n";
    writeStyles(root.get());
    // The map is keyed by raw node pointers, which must not outlive the export.
    mNodeIds.clear();
    cString result = mText;
    mText = cString();
    return result;
}

uint64_t cMermaidNodeExporter::followedCount(cNode const& node) const
{
    uint64_t const count = node.getNodes().count();
    // The default limit of 10 follows 11 children, and 0 follows 1. Widening before adding 1
    // avoids overflow at the largest int.
    uint64_t const limit = mChildLimit <= 0 ? 1 : static_cast<uint64_t>(mChildLimit) + 1;
    return std::min(count, limit);
}

cString const* cMermaidNodeExporter::idOf(cNode const* node) const
{
    auto const found = mNodeIds.find(node);
    return found == mNodeIds.end() ? nullptr : &found->second;
}

cString cMermaidNodeExporter::subgraphId(cNode const& node)
{
    cString const text = node.getName();
    std::u16string const& name = text.utf16();
    if (isPlainIdentifier(name))
        return text;
    // Each unsuitable character becomes an underscore: "My Node" gives "subgraph_My_Node".
    std::u16string id = u"subgraph_";
    for (char16_t c : name)
        id += isPlainIdentifier(std::u16string(1, c)) ? c : u'_';
    return cString(id);
}

void cMermaidNodeExporter::writeNodes(cNode const* node, cString const& prefix, uint64_t index)
{
    // A node reached by several parents gets one box, under the id of the first path that reaches
    // it.
    if (!node || idOf(node))
        return;
    // Ids spell out the path: the root is N_0 and its third child N_0_2.
    cString const id = prefix + "_" + cString(std::to_string(index));
    cString const& name = node->getName();
    mText += id + "(\"";
    mText += "**" + escape(name.isEmpty() ? cNode::getTypeName(node->getType()) : name) + "**";
    cString lines;
    for (cNode::Property const& property : node->getProperties(false))
    {
        // The name is already the heading, and so is the type when there is no name. The enabled
        // state shows as colour instead.
        if (property.first == "name" || property.first == "enabled" ||
            (property.first == "nodeType" && name.isEmpty()))
            continue;
        if (!lines.isEmpty())
            lines += "\n";
        lines += "*" + escape(property.first) + "*: " + escape(property.second);
    }
    if (!lines.isEmpty())
        mText += "\n" + lines;
    bool const collapsed = (node->getInspectionFlags() & cNode::kInspectionCollapsed) != 0;
    uint64_t const count = node->getNodes().count();
    // The full number of children is shown, even when the child limit leaves some of them out.
    if (!collapsed && count > 0)
        mText += cString::format("\n**%i Children**", static_cast<int64_t>(count));
    mText += "\")\n";
    // Recorded before the children are visited, so a link back to this node stops at the check
    // above. Children of a collapsed node get no id through it.
    mNodeIds[node] = id;
    if (collapsed)
        return;
    for (uint64_t i = 0; i < followedCount(*node); ++i)
        writeNodes(node->getNodes()[i].get(), id, i);
}

void cMermaidNodeExporter::writeEdges(cNode const* node, cNode const* subgraphOwner)
{
    if (!node)
        return;
    cNode::NodeArray const& children = node->getNodes();
    bool const subgraph = (node->getInspectionFlags() & cNode::kInspectionSubgraph) != 0;
    cString const* id = idOf(node);
    if (subgraph)
    {
        cString const graphId = subgraphId(*node);
        mText += "subgraph " + graphId;
        if (graphId != node->getName())
            mText += " [\"" + escape(node->getName()) + "\"]";
        mText += "\ndirection TB\n";
        // Writing the test as i + 1 keeps it correct for an empty list, where count - 1 would wrap
        // around. Children beyond the limit normally have no id and drop out of the chain.
        for (uint64_t i = 0; i + 1 < children.count(); ++i)
        {
            cString const* from = idOf(children[i].get());
            cString const* to = idOf(children[i + 1].get());
            if (from && to)
                mText += *from + " --> " + *to + "\n";
        }
        mText += "end\n";
        if (id)
            mText += *id + " --> " + graphId + "\n";
    }
    else
    {
        cString list;
        for (uint64_t i = 0; i < followedCount(*node); ++i)
        {
            if (cString const* childId = idOf(children[i].get()))
            {
                if (!list.isEmpty())
                    list += " & ";
                list += *childId;
            }
        }
        if (!list.isEmpty())
        {
            // Children of a subgraph node send their arrows from the subgraph's box, not from
            // their own, so the chain inside stays simple.
            if (subgraphOwner)
                mText += subgraphId(*subgraphOwner) + " --> " + list + "\n";
            else if (id)
                mText += *id + " --> " + list + "\n";
        }
    }
    if (node->getInspectionFlags() & cNode::kInspectionCollapsed)
        return;
    // Ownership reaches one level down only: grandchildren draw arrows from their own boxes unless
    // their parent is a subgraph too.
    cNode const* owner = subgraph ? node : nullptr;
    for (uint64_t i = 0; i < followedCount(*node); ++i)
        writeEdges(children[i].get(), owner);
}

void cMermaidNodeExporter::writeStyles(cNode const* node)
{
    cString const* id = node ? idOf(node) : nullptr;
    // Nodes without a box end the walk here, which also covers what lies under collapsed nodes.
    if (!id)
        return;
    cString color;
    // The two states are independent: with only a disabled colour set, enabled boxes get no style
    // line.
    if (!node->isEnabled() && !isClear(mDisabledColor))
        color = hexColor(mDisabledColor);
    else if (node->isEnabled() && !isClear(mEnabledColor))
        color = hexColor(mEnabledColor);
    if (!color.isEmpty())
        mText += "style " + *id + " color:#FFFFFF, fill:" + color + ", stroke:" + color + "\n";
    for (uint64_t i = 0; i < followedCount(*node); ++i)
        writeStyles(node->getNodes()[i].get());
}

} // namespace zopGraphics
