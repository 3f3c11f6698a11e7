#pragma once

#include "core/cString.h"
#include "graphics/cNode.h"
#include "math/Color4.h"

#include <map>
#include <memory>

namespace zopGraphics
{

// Writes a scene graph as the text of a Mermaid flowchart ("graph LR"): a box
// per node with its name or type and properties, arrows for parent-child links,
// boxes coloured by the enabled state. Inspection flag bit 0 hides a node's
// children; bit 1 draws them as a chain inside a subgraph. Names and property
// texts are escaped so that quotes, brackets and the like cannot break the
// diagram. One exporter runs one export at a time.
class cMermaidNodeExporter
{
public:
    cMermaidNodeExporter() = default;
    virtual ~cMermaidNodeExporter() = default;

    // At most child limit + 1 children of each node are followed (only child 0
    // for a limit of 0 or below).
    int getChildLimit() const { return mChildLimit; }
    void setChildLimit(int limit) { mChildLimit = limit; }
    // kClear: boxes in that state get no style line.
    zopMath::Color4<float> getEnabledColor() const { return mEnabledColor; }
    void setEnabledColor(zopMath::Color4<float> color) { mEnabledColor = color; }
    zopMath::Color4<float> getDisabledColor() const { return mDisabledColor; }
    void setDisabledColor(zopMath::Color4<float> color) { mDisabledColor = color; }

    zopCore::cString exportGraph(std::shared_ptr<cNode> const& root);

    // The text with the characters that Mermaid reads inside a quoted label or
    // as an id written as entity codes ("#quot;" and the like).
    static zopCore::cString escape(zopCore::cString const& text);

private:
    void writeNodes(cNode const* node, zopCore::cString const& prefix, uint64_t index);
    void writeEdges(cNode const* node, cNode const* subgraphOwner);
    void writeStyles(cNode const* node);
    // The number of children followed under the child limit.
    uint64_t followedCount(cNode const& node) const;
    zopCore::cString const* idOf(cNode const* node) const;
    // The subgraph's Mermaid id: its name, escaped.
    static zopCore::cString subgraphId(cNode const& node);

    int mChildLimit = 10;
    zopMath::Color4<float> mEnabledColor = zopMath::Color4<float>::kClear;
    zopMath::Color4<float> mDisabledColor = zopMath::Color4<float>::kClear;
    std::map<cNode const*, zopCore::cString> mNodeIds;
    zopCore::cString mText;
};

} // namespace zopGraphics
