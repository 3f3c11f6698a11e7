#include "ui/overlay/cOverlayControlDockLayout.h"

#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlDockContainers.h"

#include <algorithm>

namespace zopUI
{

namespace
{

constexpr int kRowMargin = 8;
constexpr int kSeparatorThickness = 2;
constexpr int kSeparatorInset = 10;
constexpr int kMinimumSeparatorRowHeight = 20;

bool isVertical(cOverlayControlDockLayout::ContainerPtr const& container)
{
    return dynamic_cast<cOverlayControlDockVerticalContainer const*>(container.get()) != nullptr;
}

std::vector<cOverlayControlDockLayout::ControlPtr> visibleChildren(cOverlayControlContainer const& container)
{
    std::vector<cOverlayControlDockLayout::ControlPtr> children;
    for (auto const& child : container.getOverlayControls())
        if (child && child->isVisible())
            children.push_back(child);
    return children;
}

cOverlayControlDockLayout::ContainerPtr asContainer(cOverlayControlDockLayout::ControlPtr const& control)
{
    return std::dynamic_pointer_cast<cOverlayControlContainer>(control);
}

int edgePositionOf(cOverlayControlContainer const& container, cOverlayControl const* child)
{
    auto const& children = container.getOverlayControls();
    if (children.front().get() == child)
        return 0;
    return children.back().get() == child ? 2 : 1;
}

} // namespace

void cOverlayControlDockLayout::layout(ContainerPtr const& container, int32_t position, bool uniform)
{
    sizeContainer(container, position, uniform);
    placeChildren(container, position, true, uniform);
}

int32_t cOverlayControlDockLayout::getItemKind(ControlPtr const& control)
{
    if (!control)
        return kNone;
    if (!control->isVisible())
        return kInvisible;
    if (dynamic_cast<cOverlayControlDockSeparator const*>(control.get()))
        return kSeparator;
    if (dynamic_cast<cOverlayControlDockScrollingContainer const*>(control.get()))
        return kScrolling;
    if (dynamic_cast<cOverlayControlDockVerticalContainer const*>(control.get()))
        return kVertical;
    if (dynamic_cast<cOverlayControlContainer const*>(control.get()))
        return kContainer;
    return kPlain;
}

int cOverlayControlDockLayout::getKindSpacing(int32_t kind)
{
    static constexpr int kSpacing[] = {0, 6, 8, 0, 6, 6};
    return kind >= kPlain && kind <= kVertical ? kSpacing[kind] : 0;
}

int cOverlayControlDockLayout::kindSpacing(int32_t a, int32_t b)
{
    auto const either = [a, b](int32_t kind) { return a == kind || b == kind; };
    if (either(kNone) && (either(kPlain) || either(kVertical)))
        return 10;
    if (either(kScrolling))
        return 0;
    if (either(kSeparator))
        return 8;
    return getKindSpacing(a) + getKindSpacing(b);
}

int cOverlayControlDockLayout::getSpacing(ControlPtr const& previous, ControlPtr const& next)
{
    return kindSpacing(getItemKind(previous), getItemKind(next));
}

int cOverlayControlDockLayout::getColumnWidth(ContainerPtr const& container)
{
    int width = 0;
    for (auto const& child : visibleChildren(*container))
    {
        if (dynamic_cast<cOverlayControlButton const*>(child.get()))
            width = std::max(width, child->getBounds().width);
        else if (getItemKind(child) == kVertical)
            width = std::max(width, getColumnWidth(asContainer(child)));
    }
    return width;
}

int cOverlayControlDockLayout::countVisibleChildren(ContainerPtr const& container)
{
    return static_cast<int>(visibleChildren(*container).size());
}

int cOverlayControlDockLayout::computeLength(ContainerPtr const& container, bool edges, bool clamp,
                                             bool uniform)
{
    int const column = getColumnWidth(container);
    if (isVertical(container))
        return column;
    int length = 0;
    ControlPtr previous;
    for (auto const& child : visibleChildren(*container))
    {
        if (edges || previous)
            length += getSpacing(previous, child);
        switch (getItemKind(child))
        {
        case kPlain:
            length += uniform ? column : child->getBounds().width;
            break;
        case kContainer:
            length += child->getBounds().width;
            break;
        case kSeparator:
            length += kSeparatorThickness;
            break;
        case kVertical:
            length += column;
            break;
        case kScrolling:
            length += computeLength(asContainer(child), true, true, true);
            break;
        default:
            break;
        }
        previous = child;
    }
    if (edges)
        length += getSpacing(previous, nullptr);
    if (auto const* scrolling = dynamic_cast<cOverlayControlDockScrollingContainer const*>(container.get());
        clamp && scrolling)
        length = std::min(length, scrolling->getMaxLength());
    return length;
}

int cOverlayControlDockLayout::computeHeight(ContainerPtr const& container)
{
    bool const vertical = isVertical(container);
    int height = 0;
    ControlPtr previous;
    for (auto const& child : visibleChildren(*container))
    {
        if (vertical && previous)
            height += getSpacing(previous, child);
        int const h = child->getBounds().height;
        switch (getItemKind(child))
        {
        case kPlain:
            height = vertical ? height + h : std::max(height, h);
            break;
        case kSeparator:
            if (vertical)
                height += kSeparatorThickness;
            else if (height <= kMinimumSeparatorRowHeight)
                height = kMinimumSeparatorRowHeight;
            break;
        case kContainer:
            height = std::max(height, h);
            break;
        case kScrolling:
        case kVertical:
            height = std::max(height, computeHeight(asContainer(child)));
            break;
        default:
            break;
        }
        previous = child;
    }
    return vertical ? height : height + 2 * kRowMargin;
}

void cOverlayControlDockLayout::sizeContainer(ContainerPtr const& container, int32_t position, bool uniform)
{
    auto const& b = container->getBounds();
    container->setBounds({b.x, b.y, computeLength(container, true, true, uniform), computeHeight(container)});
    for (auto const& child : container->getOverlayControls())
        if (int32_t const kind = getItemKind(child); kind == kScrolling || kind == kVertical)
            sizeContainer(asContainer(child), position, uniform);
}

void cOverlayControlDockLayout::placeChildren(ContainerPtr const& container, int32_t position, bool edges,
                                              bool uniform)
{
    int const H = container->getBounds().height;
    int const W = getColumnWidth(container);
    bool const vertical = isVertical(container);
    int x = 0, y = 0;
    ControlPtr previous;
    for (auto const& child : visibleChildren(*container))
    {
        if (edges || previous)
            (vertical ? y : x) += getSpacing(previous, child);
        int const w = child->getBounds().width, h = child->getBounds().height;
        switch (getItemKind(child))
        {
        case kSeparator:
            if (vertical)
            {
                child->setBounds({kSeparatorInset, y, container->getBounds().width - 2 * kSeparatorInset,
                                  kSeparatorThickness});
                y += kSeparatorThickness;
            }
            else
            {
                child->setBounds({x, kSeparatorInset, kSeparatorThickness, H - 2 * kSeparatorInset});
                x += kSeparatorThickness;
            }
            break;
        case kContainer:
            child->setPosition({x, y + (H - h) / 2});
            x += w;
            break;
        case kScrolling:
        {
            auto scrolling = std::static_pointer_cast<cOverlayControlDockScrollingContainer>(child);
            scrolling->setEdgePosition(edgePositionOf(*container, child.get()));
            scrolling->setBounds({x, 0, w, H});
            placeChildren(scrolling, position, false, true);
            x += scrolling->getBounds().width;
            break;
        }
        case kVertical:
            child->setPosition({x + (W - w) / 2, y + (H - h) / 2});
            placeChildren(asContainer(child), position, false, true);
            x += w;
            break;
        default:
            if (vertical)
            {
                child->setPosition({x + (W - w) / 2, y});
                y += h;
            }
            else if (!uniform)
            {
                child->setPosition({x, y + (H - h) / 2});
                x += w;
            }
            else
            {
                child->setPosition({x + (W - w) / 2, y + (H - h) / 2});
                x += W;
            }
            break;
        }
        previous = child;
    }
}

} // namespace zopUI
