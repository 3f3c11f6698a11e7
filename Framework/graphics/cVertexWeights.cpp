/*
 * Reports how many vertex weights a node carries, in describe for each call and in getProperties
 * only when details are wanted, without listing the weights themselves.
 */
#include "graphics/cVertexWeights.h"

namespace zopGraphics
{

zopCore::cString cVertexWeights::describe(char const* prefix, zopCore::cString const& suffix) const
{
    return zopCore::cString::format("%s  values: %d%s", prefix, int(mWeights.size()), suffix);
}

cNode::PropertyList cVertexWeights::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    if (detailed)
        properties.emplace_back("values", zopCore::cString(int(mWeights.size())));
    return properties;
}

} // namespace zopGraphics
