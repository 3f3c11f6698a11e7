#include "ui/cCustomMouseCursor.h"

#include "io/Resources.h"

#include <map>

namespace zopUI
{

namespace
{
std::map<int, std::shared_ptr<cCustomMouseCursor>>& registry()
{
    static std::map<int, std::shared_ptr<cCustomMouseCursor>> cursors;
    return cursors;
}
} // namespace

void cCustomMouseCursor::addCustomMouseCursor(int kind, zopCore::cString const& imageName,
                                              zopMath::Point2<int> hotSpot)
{
    if (registry().contains(kind) || imageName.isEmpty())
        return;
    auto path = zopIO::findResourcePath(imageName);
    if (!path)
        path = zopIO::findResourcePath(imageName + ".png");
    if (path)
        registry()[kind] = std::make_shared<cCustomMouseCursor>(path->text(), hotSpot);
}

void cCustomMouseCursor::removeCustomMouseCursor(int kind)
{
    registry().erase(kind);
}

std::shared_ptr<cCustomMouseCursor> cCustomMouseCursor::find(int kind)
{
    auto const found = registry().find(kind);
    return found == registry().end() ? nullptr : found->second;
}

} // namespace zopUI
