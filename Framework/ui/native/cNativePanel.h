#pragma once

#include "ui/cNativeComponent.h"

namespace zopUI
{

// The peer of a panel: a view that holds its children at the frames the
// panel's layout gives them.
class cNativePanel : public cNativeContainer
{
public:
    using cNativeContainer::cNativeContainer;

protected:
    std::unique_ptr<cNativeView> createView() override;
};

// A view that holds child views at their frames.
std::unique_ptr<cNativeView> makeContainerView();

} // namespace zopUI
