#pragma once

#include "core/cConnectionSet.h"
#include "core/cErrorProducer.h"

#include <memory>

namespace zopUI
{
class cMenuItem;
}

namespace Quoravex
{

class cCrossSectionArea;
class cMenuItemDirectory;

// Binds the application menu's cross-section items to one cross-section area:
// its axis's "Save Cross Section Image As …" item, and the "Show Cross Section
// Numbers" check item kept in step with QRXProperty::kShowCrossSectionNumbers.
// It binds the application's menus, or the ones it is handed. A failed save is
// reported through its error event, never thrown.
class cCrossSectionAreaMenuHandler : public zopCore::cErrorProducer
{
public:
    explicit cCrossSectionAreaMenuHandler(std::shared_ptr<cCrossSectionArea> const& area);
    ~cCrossSectionAreaMenuHandler() override;

    cCrossSectionAreaMenuHandler(cCrossSectionAreaMenuHandler const&) = delete;
    cCrossSectionAreaMenuHandler& operator=(cCrossSectionAreaMenuHandler const&) = delete;

    // Asks for a file and saves the view's picture without the section numbers.
    void saveCrossSectionImage();
    // Saves the picture to the path (PNG by extension, else JPEG); false when it failed.
    bool saveCrossSectionImage(zopCore::cString const& path);

    // The identifier of the save item of the axis; empty for an axis without one.
    static char const* saveItemIdentifier(uint32_t axis);
    static constexpr char const* kShowNumbersItem = "Show Cross Section Numbers";

    // Moves the bindings to the items of these menus; null for none.
    void setMenus(std::shared_ptr<cMenuItemDirectory> const& menus);

private:
    void bindMenus();
    void unbindMenus();
    void followNumbersProperty();
    std::shared_ptr<zopUI::cMenuItem> findMenuItem(char const* identifier) const;

    std::weak_ptr<cCrossSectionArea> mArea;
    std::weak_ptr<cMenuItemDirectory> mMenus;
    zopCore::cConnectionSet mItemConnections; // last: they go first
};

} // namespace Quoravex
