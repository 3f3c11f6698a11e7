#pragma once

#include "app/sharing/cSynchronizedWorkspace.h"

#include <memory>

namespace Quoravex
{

// The running application as a classroom session shares it: the dataset
// manager's current dataset with its colour table, the section planes (plane
// manager, property 33), the user's 3D pins (pin manager, property 44), the
// dissection view's camera, scene (skin opacity, remote users' pointers) and
// frames (UI manager, property 40), the cross-section scales (cStateViews), the
// view settings (properties 5, 12, 15, 22, the current view template, the XR
// state controller) and the lesson view. It follows their changes from
// construction to destruction.
std::shared_ptr<cSynchronizedWorkspace> makeApplicationWorkspace();

} // namespace Quoravex
