#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "math/Color3.h"

#include <memory>
#include <utility>
#include <vector>

namespace zopUI
{
class cMenu;
class cMenuItem;
} // namespace zopUI

namespace Quoravex
{

// A menu of named colours as radio items, reporting the chosen colour. A name
// "<Separator>" makes a separator line; a name beginning with "<Default>" is
// shown without that marker. The check mark follows setColor.
class cColorMenu
{
public:
    using Color = zopMath::Color3<float>;
    using Entry = std::pair<Color, zopCore::cString>;

    cColorMenu(std::shared_ptr<zopUI::cMenu> menu, std::vector<Entry> const& colors);
    virtual ~cColorMenu();
    cColorMenu(cColorMenu const&) = delete;
    cColorMenu& operator=(cColorMenu const&) = delete;

    zopCore::EventBase<Color const&> mColorChangedEvent;

    // Checks the first entry of that colour and reports it; the current colour
    // does nothing. A colour no entry carries checks no item and reports
    // nothing.
    void setColor(Color const& color);
    std::vector<std::shared_ptr<zopUI::cMenuItem>> const& getItems() const { return mItems; }

private:
    static bool isSeparator(Entry const& entry);

    std::vector<Entry> mEntries;
    // The index of the current entry in mEntries; none when no entry is current.
    std::ptrdiff_t mCurrent = -1;
    std::shared_ptr<zopUI::cMenu> mMenu;
    std::vector<std::shared_ptr<zopUI::cMenuItem>> mItems;
    bool mSelecting = false;
    std::vector<zopCore::cScopedConnection> mItemConnections; // last: they go first
};

} // namespace Quoravex
