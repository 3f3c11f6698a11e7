#include "volumeapp/cPinHitValidator.h"

#include "graphics/NodeType.h"
#include "graphics/cNode.h"
#include "graphics/cText.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/cGraphicalPin.h"

#include <optional>

namespace zopVolumeApp
{

namespace
{

using NodePtr = std::shared_ptr<zopGraphics::cNode>;
using GraphicalPinPtr = std::shared_ptr<cGraphicalPin>;

// Depth-first from the node: empty when the target is not below it, else the
// nearest graphical pin on the way down (null when there is none).
std::optional<GraphicalPinPtr> searchOwner(NodePtr const& node, zopGraphics::cNode const* target,
                                           GraphicalPinPtr owner)
{
    if (GraphicalPinPtr pin = std::dynamic_pointer_cast<cGraphicalPin>(node))
        owner = std::move(pin);
    if (node.get() == target)
        return owner;
    zopGraphics::cNode::NodeArray const& children = node->getNodes();
    for (uint64_t i = 0; i < children.count(); ++i)
        if (NodePtr const& child = children[i])
            if (std::optional<GraphicalPinPtr> found = searchOwner(child, target, owner))
                return found;
    return std::nullopt;
}

// The graphical pin nearest above the node on the first path from the root
// that reaches it; null when the node lies under no graphical pin there.
GraphicalPinPtr findGraphicalPin(NodePtr const& root, zopGraphics::cNode const* node)
{
    if (!root || !node)
        return nullptr;
    return searchOwner(root, node, nullptr).value_or(nullptr);
}

// The pixel of the label image under the text hit; image rows run from the
// top, texture coordinates from the bottom of the quad.
zopMath::Point2<int> labelPixel(zopGraphics::cText const& label, zopGraphics::TextHit const& hit)
{
    zopMath::Vector2<uint32_t> const pixels = label.getTexturePixelSize();
    zopMath::Vector2<float> const& coordinate = hit.getTextureCoordinate();
    return {static_cast<int>(coordinate.x * static_cast<float>(pixels.x)),
            static_cast<int>((1.0f - coordinate.y) * static_cast<float>(pixels.y))};
}

} // namespace

std::shared_ptr<cPinHitValidator> const& cPinHitValidator::getShared()
{
    static std::shared_ptr<cPinHitValidator> const shared = std::make_shared<cPinHitValidator>();
    return shared;
}

cPinHitValidator::HitPtr cPinHitValidator::validateHit(HitPtr hit, zopGraphics::cRenderer&,
                                                       NodePtr const& hitTestRoot)
{
    if (!hit || !hit->getNode())
        return nullptr;
    GraphicalPinPtr const graphicalPin = findGraphicalPin(hitTestRoot, hit->getNode().get());
    if (!graphicalPin || !graphicalPin->getPin())
        return nullptr;

    int index = kPinHitHead;
    zopMath::Point2<int> labelPoint{-1, -1};
    if (hit->getNode()->getType() == zopGraphics::kTextNode)
    {
        auto const* textHit = dynamic_cast<zopGraphics::TextHit const*>(hit.get());
        auto const* label = dynamic_cast<zopGraphics::cText const*>(hit->getNode().get());
        if (!textHit || !label)
            return nullptr;
        index = textHit->isIconHit() ? kPinHitEditIcon : kPinHitLabel;
        labelPoint = labelPixel(*label, *textHit);
    }
    auto pinHit = std::make_unique<PinHit>(*hit);
    pinHit->setObject(graphicalPin->getPin()->getStructureId(), hit->getType(), index);
    pinHit->setPin(graphicalPin->getPin());
    pinHit->setLabelPoint(labelPoint);
    return pinHit;
}

} // namespace zopVolumeApp
