#include "ui/native/cDefaultMenus.h"

#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "platform/toolkit/Menus.h"
#include "ui/NativeMenuRules.h"
#include "ui/cMenu.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkWindow.h"

#include <gtk/gtk.h>

#include <string>

namespace zopUI
{

namespace
{
using platform::toolkit::Menu;
using platform::toolkit::MenuItem;

constexpr int kApplicationNameText = 418;
constexpr int kAboutText = 420;
constexpr int kCheckForUpdatesText = 369;
constexpr int kQuitText = 422;
constexpr int kWindowText = 370;
constexpr int kMinimizeText = 371;
constexpr int kZoomText = 372;

std::string text(int id)
{
    return zopCore::cNativeLocalization::getString(id).toStdString();
}

cUIApplication* uiApplication()
{
    return dynamic_cast<cUIApplication*>(zopCore::cApplication::existingApplication().get());
}

std::shared_ptr<MenuItem> item(int titleId, std::function<void()> action, char32_t key = 0)
{
    auto entry = MenuItem::create(text(titleId));
    entry->setAction(std::move(action));
    if (key)
        entry->setKeyEquivalent(key, platform::toolkit::kMenuCommand);
    return entry;
}

// Quitting and update checks wait while a modal window is up.
void enableWithoutModalWindow(MenuItem& entry)
{
    entry.setValidator([] { return !platform::toolkit::isModalWindowShown(); });
}

// The desktop's standard about panel: the application's name and version.
void showAboutPanel()
{
    auto const application = zopCore::cApplication::existingApplication();
    std::string const version = application ? application->applicationVersion().toString().toStdString() : "";
    auto const main = uiApplication() ? uiApplication()->getMainWindow() : nullptr;
    auto const peer = main ? std::dynamic_pointer_cast<cGtkWindow>(main->getNativeComponent()) : nullptr;
    GtkWindow* const parent =
        peer && peer->getToolkitWindow() ? peer->getToolkitWindow()->gtkWindow() : nullptr;
    gtk_show_about_dialog(parent, "program-name", text(kApplicationNameText).c_str(), "version",
                          version.c_str(), "modal", TRUE, nullptr);
}

void quit()
{
    if (auto* const application = uiApplication())
        application->quit();
}

void minimizeMainWindow()
{
    auto* const application = uiApplication();
    if (auto const main = application ? application->getMainWindow() : nullptr)
        main->setWindowState(kWindowMinimized);
}

// Zooms the window that takes the keys, when it can change its size.
void zoomActiveWindow()
{
    GListModel* const windows = gtk_window_get_toplevels();
    for (guint i = 0, n = g_list_model_get_n_items(windows); i < n; ++i)
    {
        auto* const window = static_cast<GtkWindow*>(g_list_model_get_item(windows, i));
        g_object_unref(window);
        if (!gtk_window_is_active(window) || !gtk_window_get_resizable(window))
            continue;
        gtk_window_is_maximized(window) ? gtk_window_unmaximize(window) : gtk_window_maximize(window);
        return;
    }
}
} // namespace

cDefaultMenus::cDefaultMenus(std::function<void()> checkForUpdates)
    : mCheckForUpdates(std::move(checkForUpdates))
{
}

cDefaultMenus::~cDefaultMenus() = default;

void cDefaultMenus::buildApplicationMenu()
{
    if (mApplicationMenu)
        return;
    auto main = Menu::mainMenu();
    if (!main)
    {
        main = std::make_shared<Menu>();
        Menu::setMainMenu(main);
    }
    mApplicationMenu = std::make_shared<Menu>(text(kApplicationNameText));
    auto entry = MenuItem::create(text(kApplicationNameText));
    entry->setSubmenu(mApplicationMenu);
    main->insertItem(entry, 0);
}

void cDefaultMenus::buildItemsAndWindowMenu()
{
    auto* const application = uiApplication();
    if (mWindowMenu || !application || !application->getMainWindow())
        return;
    buildApplicationMenu();
    addApplicationMenuItems();
    buildWindowMenu();
}

void cDefaultMenus::addApplicationMenuItems()
{
    if (mApplicationMenu->numberOfItems() > 0)
        return;
    mApplicationMenu->addItem(item(kAboutText, showAboutPanel));
    mApplicationMenu->addItem(MenuItem::separator());
    auto* const application = uiApplication();
    if (application && application->isSoftwareUpdateEnabled())
    {
        auto check = item(kCheckForUpdatesText,
                          [this]
                          {
                              if (mCheckForUpdates)
                                  mCheckForUpdates();
                          });
        enableWithoutModalWindow(*check);
        mApplicationMenu->addItem(check);
        mApplicationMenu->addItem(MenuItem::separator());
    }
    auto quitItem = item(kQuitText, quit, U'q');
    enableWithoutModalWindow(*quitItem);
    mApplicationMenu->addItem(quitItem);
}

void cDefaultMenus::buildWindowMenu()
{
    auto const main = uiApplication()->getMainWindow();
    auto const bar = main->getMenuBar();
    auto const mainMenu = Menu::mainMenu();
    mWindowMenu = std::make_shared<Menu>(text(kWindowText));
    mWindowMenu->addItem(item(kMinimizeText, minimizeMainWindow, U'm'));
    mWindowMenu->addItem(item(kZoomText, zoomActiveWindow));
    mWindowMenu->addItem(MenuItem::separator());
    std::weak_ptr<cWindow> const window = main;
    auto front = MenuItem::create(main->getTitle().toStdString());
    front->setAction(
        [window]
        {
            if (auto const shown = window.lock())
                shown->toFront();
        });
    mWindowMenu->addItem(front);

    auto entry = MenuItem::create(text(kWindowText));
    entry->setSubmenu(mWindowMenu);
    mainMenu->insertItem(entry,
                         windowMenuIndex(bar ? bar->windowMenuLocation() : 0, mainMenu->numberOfItems()));
}

} // namespace zopUI
