/*
 * Builds the camera menu and turns each choice into an event that carries the option and whether
 * it is meant for the prosection. The same builder fills the main menu and a submenu for the
 * prosection. That submenu is built once and then put in or taken out as the dataset manager
 * reports a prosection or its absence.
 */
#include "app/views/cCameraOptionsMenu.h"

#include "app/datasets/cDatasetManager.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"

#include <array>
#include <utility>

namespace Quoravex
{
namespace
{
constexpr int kProsectionMenuTitle = 945;
constexpr int kTurnAroundTitle = 468;
// Pairs of option and title id, in the order in which the menu shows them.
constexpr std::array<std::pair<CameraOption, int>, 6> kStandardViews{{{kCameraStandardView2, 653},
                                                                      {kCameraStandardView3, 654},
                                                                      {kCameraStandardView0, 739},
                                                                      {kCameraStandardView1, 740},
                                                                      {kCameraStandardView4, 649},
                                                                      {kCameraStandardView5, 650}}};
constexpr std::array<std::pair<CameraOption, int>, 3> kManipulationModes{
    {{kCameraManipulationMode0, 867}, {kCameraManipulationMode1, 868}, {kCameraManipulationMode2, 869}}};

zopCore::cString localized(int id)
{
    return zopCore::cNativeLocalization::getLocalizedString(id);
}
} // namespace

cCameraOptionsMenu::cCameraOptionsMenu()
{
    // The menus must exist before the manager is connected, since its event handler changes them.
    initialize();
    setDatasetManager(cStateServices::get().mDatasetManager.lock());
}

cCameraOptionsMenu::~cCameraOptionsMenu() = default;

void cCameraOptionsMenu::createCameraOptionsMenu(std::shared_ptr<zopUI::cMenu> const& menu,
                                                 bool forProsection)
{
    auto const add = [this, &menu, forProsection](CameraOption option, zopCore::cString const& title)
    {
        auto const item = std::make_shared<zopUI::cMenuItem>(title, zopUI::kMenuItemNormal);
        // The handler captures the option and the target menu by value, because both are gone from
        // the stack when the item is selected.
        mItemConnections.emplace_back(item, item->selected,
                                      [this, option, forProsection](zopUI::cMenuItem const&)
                                      { mCameraOptionEvent.fire(option, forProsection); });
        menu->addMenuComponent(item);
    };
    for (auto const& [option, title] : kStandardViews)
        add(option, localized(title));
    add(kCameraTurnAround, localized(kTurnAroundTitle) + zopCore::cString(" 180°"));
}

void cCameraOptionsMenu::initialize()
{
    mMenu = std::make_shared<zopUI::cMenu>();
    createCameraOptionsMenu(mMenu, false);
    // Taken before the separator and the modes are added, so it marks the place right after the
    // standard views and the turn-around item: 6 + 1 gives index 7.
    mSubmenuIndex = mMenu->menuComponents().size();
    mProsectionMenu = std::make_shared<zopUI::cMenu>(localized(kProsectionMenuTitle));
    createCameraOptionsMenu(mProsectionMenu, true);
    mMenu->addSeparator();
    auto const group = std::make_shared<zopUI::cMenuItemGroup>();
    for (auto const& [option, title] : kManipulationModes)
    {
        auto const item = std::make_shared<zopUI::cMenuItem>(localized(title), zopUI::kMenuItemRadio);
        item->setGroup(group);
        // The first mode is checked before the handler is connected, so this starting choice fires
        // no camera event.
        if (option == kCameraManipulationMode0)
            item->setToggled(true);
        mItemConnections.emplace_back(item, item->checkedChanged,
                                      [this, option = option](bool checked)
                                      {
                                          // In a radio group the item that loses its check reports
                                          // a change too; only the newly checked one may fire.
                                          if (!checked)
                                              return;
                                          // The modes have no second set in the submenu, so one
                                          // choice is sent for both targets.
                                          mCameraOptionEvent.fire(option, false);
                                          mCameraOptionEvent.fire(option, true);
                                      });
        mMenu->addMenuComponent(item);
    }
}

void cCameraOptionsMenu::setDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    // The old connection goes first, so a null manager simply leaves the menu following none.
    mDatasetManagerConnection.reset();
    if (!manager)
        return;
    mDatasetManagerConnection = zopCore::cScopedConnection(
        manager, manager->mProsectionChangedEvent,
        [this](ProsectionPtr const& prosection) { setProsectionMenuVisible(prosection != nullptr); });
}

void cCameraOptionsMenu::setProsectionMenuVisible(bool show)
{
    // Repeated reports of the same state must stop here: a second prosection in a row would insert
    // the submenu again, and a second removal would take an unrelated item at that index.
    if (show == mSubmenuShown)
        return;
    mSubmenuShown = show;
    if (show)
    {
        // An item without a title goes in at index 7 and the submenu at 8, which moves the
        // separator and the modes down by two.
        mMenu->addMenuComponent(std::make_shared<zopUI::cMenuItem>(zopUI::kMenuItemNormal), mSubmenuIndex);
        mMenu->addMenuComponent(mProsectionMenu, mSubmenuIndex + 1);
        return;
    }
    mMenu->removeMenuComponent(mProsectionMenu);
    // The untitled item is not stored, so it is removed by its index. This holds only while
    // nothing else is inserted or removed before that place.
    mMenu->removeMenuComponent(mSubmenuIndex);
}

} // namespace Quoravex
