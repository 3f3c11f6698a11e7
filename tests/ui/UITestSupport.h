#pragma once

#include "ui/IndexPath.h"
#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/cLayoutManager.h"
#include "ui/cNativeComponent.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace uitest
{

// A leaf control with the headless peer.
class cLeaf : public zopUI::cComponent
{
public:
    cLeaf() : cComponent(false) {}
    std::shared_ptr<zopUI::cNativeComponent> createNativeComponent() override
    {
        return std::make_shared<zopUI::cNativeComponent>(*this);
    }
};

inline std::shared_ptr<cLeaf> makeLeaf(zopUI::Size preferred = {}, zopUI::Size minimum = {},
                                       zopUI::Size maximum = zopUI::kUnlimitedSize)
{
    auto leaf = std::make_shared<cLeaf>();
    leaf->setMinimumSize(minimum);
    leaf->setMaximumSize(maximum);
    leaf->setPreferredSize(preferred);
    return leaf;
}

// A panel laid out by the manager, initialized.
inline std::shared_ptr<zopUI::cPanel> makePanel(std::shared_ptr<zopUI::cLayoutManager> manager)
{
    auto panel = std::make_shared<zopUI::cPanel>();
    panel->initialize();
    if (manager)
        panel->setLayoutManager(std::move(manager));
    return panel;
}

// A path from its indices, top level first.
inline zopUI::IndexPath path(std::initializer_list<size_t> indices)
{
    return zopUI::IndexPath(std::vector<size_t>(indices));
}

inline zopUI::Bounds boundsOf(std::shared_ptr<zopUI::cComponent> const& component)
{
    return component->getBounds();
}

} // namespace uitest

namespace zopMath
{
// Readable failures for the value types.
inline void PrintTo(Rectangle<int> const& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
inline void PrintTo(Dimension2<int> const& d, std::ostream* os)
{
    *os << d.width << " x " << d.height;
}
inline void PrintTo(Point2<int> const& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
} // namespace zopMath
