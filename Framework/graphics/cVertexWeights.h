#pragma once

#include "core/cString.h"
#include "graphics/cNode.h"
#include "imaging/cHashMap.h"

namespace zopGraphics
{

// A weight per vertex index, carried by the scene files; nothing draws it.
class cVertexWeights : public cNode
{
public:
    using Weights = kwrUtilities::cHashMap<unsigned int, float>;

    explicit cVertexWeights(zopCore::cString name) : cNode(kVertexWeightsNode, std::move(name)) {}

    Weights& getWeights() { return mWeights; }
    Weights const& getWeights() const { return mWeights; }

    // One line with the number of weights.
    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

private:
    Weights mWeights{4096};
};

} // namespace zopGraphics
