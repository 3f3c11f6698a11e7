#pragma once

#include "graphics/cHitTester.h"

#include <memory>

namespace zopGraphics
{
class cNode;
class cRenderer;
} // namespace zopGraphics

namespace zopVolumeApp
{

// The hit tester of a graphical pin's head and label: it turns the raw hit on
// either into a PinHit that names the pin's structure, the part that was hit
// (1 head, 2 label text, 3 the edit icon at the end of the label) and, on the
// label, the pixel of the label image. One instance serves every graphical pin.
// The graphical pin is found as the nearest one above the hit node on the path
// from the hit-test root, checked by its class: the hit identity's object (the
// graphical pin's address, a tag only) is never turned back into a pointer.
class cPinHitValidator : public zopGraphics::cHitTester
{
public:
    // The instance the graphical pins share.
    static std::shared_ptr<cPinHitValidator> const& getShared();

    // A raw hit that lies under no graphical pin below the hit-test root, one
    // under a graphical pin without a pin, or a label hit that is no text hit,
    // is dropped (null).
    HitPtr validateHit(HitPtr hit, zopGraphics::cRenderer& renderer,
                       std::shared_ptr<zopGraphics::cNode> const& hitTestRoot) override;
};

} // namespace zopVolumeApp
