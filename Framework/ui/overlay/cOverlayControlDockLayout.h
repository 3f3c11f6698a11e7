#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

// Sizes an overlay dock to its content and places its children in one row:
// plain controls, separators and nested scrolling and vertical containers
// (a vertical container stacks its own children). Invisible children take no
// room. All work is done by class operations on the container given.
class cOverlayControlDockLayout
{
public:
    using ContainerPtr = std::shared_ptr<cOverlayControlContainer>;
    using ControlPtr = std::shared_ptr<cOverlayControl>;

    // What a child is, for spacing and placing.
    enum ItemKind : int32_t
    {
        kNone = 0,
        kPlain = 1,
        kSeparator = 2,
        kContainer = 3,
        kScrolling = 4,
        kVertical = 5,
        kInvisible = 6
    };

    virtual ~cOverlayControlDockLayout() = default;

    static void layout(ContainerPtr const& container, int32_t position, bool uniform);
    static void sizeContainer(ContainerPtr const& container, int32_t position, bool uniform);
    static void placeChildren(ContainerPtr const& container, int32_t position, bool edges, bool uniform);
    static int computeLength(ContainerPtr const& container, bool edges, bool clamp, bool uniform);
    static int computeHeight(ContainerPtr const& container);
    static int32_t getItemKind(ControlPtr const& control);
    // The widest button among the visible children, looking into vertical containers.
    static int getColumnWidth(ContainerPtr const& container);
    static int getSpacing(ControlPtr const& previous, ControlPtr const& next);
    static int getKindSpacing(int32_t kind);
    static int countVisibleChildren(ContainerPtr const& container);

private:
    static int kindSpacing(int32_t a, int32_t b);
};

} // namespace zopUI
