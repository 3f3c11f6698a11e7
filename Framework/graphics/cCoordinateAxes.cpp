/*
 * Constructs the axes node by passing its kind and name to cNode.
 */
#include "graphics/cCoordinateAxes.h"

namespace zopGraphics
{

cCoordinateAxes::cCoordinateAxes(zopCore::cString name) : cNode(kCoordinateAxesNode, std::move(name)) {}

} // namespace zopGraphics
