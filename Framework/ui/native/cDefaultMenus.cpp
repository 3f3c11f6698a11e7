/*
 * Builds the application menu and the Window menu inside the toolkit's main menu, along with the
 * actions behind their items. Building has two stages: buildApplicationMenu puts an empty
 * application menu in place and can run early, while buildItemsAndWindowMenu waits for a main
 * window, then fills that menu and adds the Window menu. The two menu pointers double as markers
 * of what has been done, so repeated calls add nothing. The actions look up the application when
 * chosen, and do nothing if what they need is gone.
 */
#include "ui/native/cDefaultMenus.h"

#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "io/Resources.h"
#include "platform/toolkit/Menus.h"
#include "ui/NativeMenuRules.h"
#include "ui/cApplicationAboutWindow.h"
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

// Ids of localized strings. The text is fetched when a menu or the about panel is made, so menus
// already built keep their wording.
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
    // Null when there is no application or it is not a cUIApplication. Menu actions can run in
    // either case, so they test the result.
    return dynamic_cast<cUIApplication*>(zopCore::cApplication::existingApplication().get());
}

std::shared_ptr<MenuItem> item(int titleId, std::function<void()> action, char32_t key = 0)
{
    auto entry = MenuItem::create(text(titleId));
    entry->setAction(std::move(action));
    // A key of 0 means no shortcut; any other is combined with the toolkit's menu command
    // modifier.
    if (key)
        entry->setKeyEquivalent(key, platform::toolkit::kMenuCommand);
    return entry;
}

// Quitting and update checks wait while a modal window is up.
void enableWithoutModalWindow(MenuItem& entry)
{
    // The state is asked for through a validator instead of being fixed when the menu is built, so
    // it can follow modal windows that come and go.
    entry.setValidator([] { return !platform::toolkit::isModalWindowShown(); });
}

// A texture of the About window's picture; null when it is missing.
GdkTexture* aboutPicture()
{
    auto const path =
        zopIO::findResourcePath(zopCore::cString(cApplicationAboutWindow::kPictureName) + ".png");
    // The caller owns the returned texture and has to release it. A file that cannot be loaded
    // also gives null, since the error is not asked for.
    return path ? gdk_texture_new_from_filename(path->toString().toStdString().c_str(), nullptr) : nullptr;
}

// GTK gives the keyboard focus to the first selectable text of a window it
// shows and selects all of it: the panel's texts are plain, so nothing shows
// selected.
void makeTextsPlain(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget))
        gtk_label_set_selectable(GTK_LABEL(widget), FALSE);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        makeTextsPlain(child);
}

// The desktop's about panel, made of what the About window shows: its picture,
// the application's name, the version line and the notice.
void showAboutPanel()
{
    GtkWidget* const dialog = gtk_about_dialog_new();
    GtkAboutDialog* const about = GTK_ABOUT_DIALOG(dialog);
    gtk_about_dialog_set_program_name(about, text(kApplicationNameText).c_str());
    auto const application = zopCore::cApplication::existingApplication();
    zopCore::cVersion const version = application ? application->applicationVersion() : zopCore::cVersion();
    gtk_about_dialog_set_version(about, cApplicationAboutWindow::versionLine(version).toStdString().c_str());
    if (auto* const ui = uiApplication(); ui && !ui->getAboutNotice().isEmpty())
        gtk_about_dialog_set_copyright(about, ui->getAboutNotice().toStdString().c_str());
    if (GdkTexture* const picture = aboutPicture())
    {
        gtk_about_dialog_set_logo(about, GDK_PAINTABLE(picture));
        g_object_unref(picture);
    }
    auto const main = uiApplication() ? uiApplication()->getMainWindow() : nullptr;
    auto const peer = main ? std::dynamic_pointer_cast<cGtkWindow>(main->getNativeComponent()) : nullptr;
    // Ties the panel to the main window when that has a GTK window behind it. Otherwise the panel
    // is still shown, without a parent.
    if (peer && peer->getToolkitWindow())
        gtk_window_set_transient_for(GTK_WINDOW(dialog), peer->getToolkitWindow()->gtkWindow());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // Closed, it goes: the next About makes a new one.
    gtk_window_set_hide_on_close(GTK_WINDOW(dialog), FALSE);
    // Has to come before the window is presented, as showing it is what moves the focus to a
    // selectable text.
    makeTextsPlain(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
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
        // The list gives out a reference with each item. It can be dropped at once because GTK
        // keeps its own for a toplevel window.
        g_object_unref(window);
        if (!gtk_window_is_active(window) || !gtk_window_get_resizable(window))
            continue;
        // Toggles between maximized and normal, then stops, so one window at most is changed.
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
    // Once made, the menu is left alone, so both the application's start and
    // buildItemsAndWindowMenu may call this.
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
    // Index 0 keeps the application menu ahead of menus that are already in the bar.
    main->insertItem(entry, 0);
}

void cDefaultMenus::buildItemsAndWindowMenu()
{
    auto* const application = uiApplication();
    // Returning early changes nothing, so a call made before the main window exists can simply be
    // repeated later. The check also covers buildWindowMenu, which uses the application and its
    // main window without testing them.
    if (mWindowMenu || !application || !application->getMainWindow())
        return;
    buildApplicationMenu();
    addApplicationMenuItems();
    buildWindowMenu();
}

void cDefaultMenus::addApplicationMenuItems()
{
    // Items already present mean that the menu has been filled, and adding them again would double
    // each entry.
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
        // This separator belongs to the update item: with updates off, the menu is About, one
        // separator and Quit.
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
    // Present by now, because buildApplicationMenu has run first and creates the main menu when
    // there is none.
    auto const mainMenu = Menu::mainMenu();
    mWindowMenu = std::make_shared<Menu>(text(kWindowText));
    mWindowMenu->addItem(item(kMinimizeText, minimizeMainWindow, U'm'));
    mWindowMenu->addItem(item(kZoomText, zoomActiveWindow));
    mWindowMenu->addItem(MenuItem::separator());
    // The menu stays for good, so a strong pointer in the action would keep a closed window alive.
    // With the weak one, the item does nothing once the window is gone.
    std::weak_ptr<cWindow> const window = main;
    // The title is read once, at this point.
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
    // The count is taken before insertion and includes the application menu. A main window without
    // a menu bar asks for location 0, and windowMenuIndex turns the request into the final index.
    mainMenu->insertItem(entry,
                         windowMenuIndex(bar ? bar->windowMenuLocation() : 0, mainMenu->numberOfItems()));
}

} // namespace zopUI
