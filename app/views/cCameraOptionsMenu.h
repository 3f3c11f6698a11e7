#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopUI
{
class cMenu;
}

namespace Quoravex
{

class cDatasetManager;

// The camera commands of the camera options menu: six standard views, a turn
// about the vertical axis and the three manipulation modes.
enum CameraOption : int32_t
{
    kCameraStandardView2 = 0,
    kCameraStandardView3 = 1,
    kCameraStandardView0 = 2,
    kCameraStandardView1 = 3,
    kCameraStandardView4 = 4,
    kCameraStandardView5 = 5,
    kCameraTurnAround = 6,
    kCameraManipulationMode0 = 7,
    kCameraManipulationMode1 = 8,
    kCameraManipulationMode2 = 9
};

// The menu of the toolbar's camera button. Each choice is reported as an option
// with the view it is meant for (false: the 3D view, true: the prosection view).
// While a prosection is active the menu carries a second copy of the view
// commands for the prosection view in a submenu. The menu follows the
// application's dataset manager, or the one it is handed.
class cCameraOptionsMenu
{
public:
    cCameraOptionsMenu();
    virtual ~cCameraOptionsMenu();

    cCameraOptionsMenu(cCameraOptionsMenu const&) = delete;
    cCameraOptionsMenu& operator=(cCameraOptionsMenu const&) = delete;

    // (option, for the prosection view)
    zopCore::EventBase<CameraOption, bool> mCameraOptionEvent;

    std::shared_ptr<zopUI::cMenu> const& getMenu() const { return mMenu; }
    // Appends the seven view commands, reported with the flag.
    void createCameraOptionsMenu(std::shared_ptr<zopUI::cMenu> const& menu, bool forProsection);
    void setProsectionMenuVisible(bool show);
    // The manager whose active prosection shows the submenu; null for none.
    void setDatasetManager(std::shared_ptr<cDatasetManager> const& manager);

private:
    void initialize();

    std::shared_ptr<zopUI::cMenu> mMenu;
    std::shared_ptr<zopUI::cMenu> mProsectionMenu;
    uint64_t mSubmenuIndex = 0;
    bool mSubmenuShown = false;
    // Last, so that they go first: on the items (held weakly, as a menu handed in
    // holds them) and on the dataset manager's prosection, held weakly.
    std::vector<zopCore::cScopedConnection> mItemConnections;
    zopCore::cScopedConnection mDatasetManagerConnection;
};

} // namespace Quoravex
