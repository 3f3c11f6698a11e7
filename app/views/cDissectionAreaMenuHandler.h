#pragma once

#include "core/cErrorProducer.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cMenuItem;
}

namespace Quoravex
{

class cDissectionArea;
class cMenuItemDirectory;

// Binds the application menu's "Save Dissection Image As" item to the
// dissection area: the item is enabled while the 3D view is on screen, and
// saves what the view shows as PNG (transparent background) or JPEG. The item
// is the application menus' one, or that of the menus it is handed. A failed
// save is reported through the error event, never thrown.
class cDissectionAreaMenuHandler : public zopCore::cErrorProducer
{
public:
    static constexpr char const* kSaveItem = "Save Dissection Image As";

    explicit cDissectionAreaMenuHandler(std::shared_ptr<cDissectionArea> const& area);
    ~cDissectionAreaMenuHandler() override;
    cDissectionAreaMenuHandler(cDissectionAreaMenuHandler const&) = delete;
    cDissectionAreaMenuHandler& operator=(cDissectionAreaMenuHandler const&) = delete;

    // Asks for a file and saves the picture there.
    void saveDissectionImage();
    // Saves the picture to the path (PNG by extension, else JPEG); false when it failed.
    bool saveDissectionImage(zopCore::cString const& path);
    // Moves the binding to the save item of these menus; null for none.
    void setMenus(std::shared_ptr<cMenuItemDirectory> const& menus);

private:
    std::weak_ptr<cDissectionArea> mArea;
    std::vector<zopCore::cScopedConnection> mItemConnections; // on the save item
};

} // namespace Quoravex
