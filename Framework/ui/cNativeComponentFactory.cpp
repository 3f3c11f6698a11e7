/*
 * Makes the default, headless peers and holds the one installed factory through which the toolkit
 * asks for them. A caller gets the current factory from get and calls a virtual create method; the
 * peer comes back as a shared pointer to its base type. What sets the defaults apart is mainly the
 * peer class: components that hold others get a container peer, simple controls the plain one, and
 * windows, tables, menus and choosers their own kinds. A platform layer replaces the whole object
 * with set, or overrides single methods and inherits the rest.
 */
#include "ui/cNativeComponentFactory.h"

#include "ui/cHTMLPane.h"
#include "ui/cHTMLPanePeer.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cModalFrame.h"
#include "ui/cNativeColorChooser.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeFileChooser.h"
#include "ui/cNativeGraphicsView2D.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cNativeTablePane.h"
#include "ui/cPopupWindow.h"
#include "ui/cQuestionOptions.h"
#include "ui/cTextField.h"
#include "ui/cWindow.h"

namespace zopUI
{
namespace
{
// Hands out the slot itself by reference, so that set can replace what get reads. The static
// inside the function is made at the first call, so the factory is ready even when another file's
// static initialiser asks for it.
std::shared_ptr<cNativeComponentFactory>& installed()
{
    static std::shared_ptr<cNativeComponentFactory> factory = std::make_shared<cNativeComponentFactory>();
    return factory;
}
} // namespace

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createPanel(cComponent& panel)
{
    // A container peer, not the plain one, because a panel's children need their views kept inside
    // the panel's view. The peer must be owned by a shared pointer for its shared_from_this to
    // work, hence make_shared here and in the other methods.
    return std::make_shared<cNativeContainer>(panel);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createSplitPane(cComponent& splitPane)
{
    // Leaves the divider thickness at the constructor's default of 1.
    return std::make_shared<cNativeSplitPane>(splitPane);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createFrame(cComponent& frame)
{
    return std::make_shared<cNativeWindow>(frame);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createAboutWindow(cComponent& window)
{
    // The same peer class as createFrame makes; the separate method lets a derived factory tell
    // the two apart.
    return std::make_shared<cNativeWindow>(window);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createGraphicsView3D(cComponent& view)
{
    // The plain peer adopts no child views, so this default suits a view without child components.
    return std::make_shared<cNativeComponent>(view);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createGraphicsView2D(cComponent& view)
{
    return std::make_shared<cNativeGraphicsView2D>(view);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createPlatformImageViewer(cComponent& viewer)
{
    return std::make_shared<cNativeComponent>(viewer);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createHTMLPane(cHTMLPane& pane)
{
    return std::make_shared<cHTMLPanePeer>(pane);
}

std::shared_ptr<cNativeMenuComponent>
cNativeComponentFactory::createMenuItem(std::shared_ptr<cMenuItem> const& item)
{
    return std::make_shared<cNativeMenuComponent>(item);
}

std::shared_ptr<cNativeMenuComponent> cNativeComponentFactory::createMenu(std::shared_ptr<cMenu> const& menu)
{
    // A menu and a menu bar hold items, so both get the container kind of peer, while a single
    // item gets cNativeMenuComponent. All three are returned as that base type.
    return std::make_shared<cNativeMenuContainer>(menu);
}

std::shared_ptr<cNativeMenuComponent>
cNativeComponentFactory::createMenuBar(std::shared_ptr<cMenuBar> const& bar)
{
    return std::make_shared<cNativeMenuContainer>(bar);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createModalFrame(cComponent& frame)
{
    return std::make_shared<cNativeModalFrame>(frame);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createDialogButton(cComponent& button)
{
    // Made directly and not through createButton, so a factory that overrides createButton has to
    // override this method too if dialog buttons are to follow.
    return std::make_shared<cNativeComponent>(button);
}

// Controls: headless peers.
std::shared_ptr<cNativeComponent> cNativeComponentFactory::createButton(cComponent& button)
{
    return std::make_shared<cNativeComponent>(button);
}

int cNativeComponentFactory::showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options)
{
    // The handler may be empty, so it is tested first. It runs before this method returns: a
    // caller has to be ready for its completion code to run inside the call. The options are
    // dereferenced untested and must not be null.
    if (auto const callback = options->completionHandler())
        callback(0);
    return 0;
}

// Tables.
std::shared_ptr<cNativeComponent> cNativeComponentFactory::createTableListPane(cComponent& pane)
{
    return std::make_shared<cNativeTablePane>(pane);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createTableTreePane(cComponent& pane)
{
    return std::make_shared<cNativeTablePane>(pane);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createImageButton(cComponent& button)
{
    // Goes through the virtual createButton, as the five other button kinds below do (toggle,
    // check box, radio, circular colour, stop progress). A derived factory that overrides
    // createButton alone therefore changes all six.
    return createButton(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createImageToggleButton(cComponent& button)
{
    return createButton(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createCheckBox(cComponent& checkBox)
{
    return createButton(checkBox);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createRadioButton(cComponent& radioButton)
{
    return createButton(radioButton);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createCircularColorButton(cComponent& button)
{
    return createButton(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createStopProgressButton(cComponent& button)
{
    return createButton(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createLabel(cComponent& label)
{
    return std::make_shared<cNativeComponent>(label);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createSlider(cComponent& slider)
{
    return std::make_shared<cNativeComponent>(slider);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createSeparator(cComponent& separator)
{
    return std::make_shared<cNativeComponent>(separator);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createProgressBar(cComponent& progressBar)
{
    return std::make_shared<cNativeComponent>(progressBar);
}

// Fields, choices, tabs, group boxes, popups and the file and colour panels.
std::shared_ptr<cNativeComponent> cNativeComponentFactory::createComboBox(cComponent& comboBox)
{
    return std::make_shared<cNativeComponent>(comboBox);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createTabbedPane(cComponent& tabbedPane)
{
    // Tabs, group boxes and background panels hold other components, so they get the container
    // peer; the combo box above gets the plain one.
    return std::make_shared<cNativeContainer>(tabbedPane);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createGroupPanel(cComponent& groupPanel)
{
    return std::make_shared<cNativeContainer>(groupPanel);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createBackgroundPanel(cComponent& panel)
{
    return std::make_shared<cNativeContainer>(panel);
}

// The flag for a search field goes unnamed because the headless peer is the same either way.
std::shared_ptr<cNativeComponent> cNativeComponentFactory::createTextField(cTextField& field, bool)
{
    return std::make_shared<cNativeComponent>(field);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createPopupWindow(cPopupWindow& popup)
{
    return std::make_shared<cNativePopupWindow>(popup);
}

std::shared_ptr<cNativeFileChooser>
cNativeComponentFactory::createFileChooser(std::shared_ptr<cFileChooser> const& chooser)
{
    // The peer keeps only a weak pointer to the chooser, so the caller has to keep the chooser
    // alive for results to be written back.
    return std::make_shared<cNativeFileChooser>(chooser);
}

std::shared_ptr<cNativeColorChooser>
cNativeComponentFactory::createColorChooser(std::shared_ptr<cColorChooser> const& chooser)
{
    return std::make_shared<cNativeColorChooser>(chooser);
}

cNativeComponentFactory& cNativeComponentFactory::get()
{
    // The reference does not share ownership: it holds good until set installs another factory, so
    // ask again instead of storing it.
    return *installed();
}

void cNativeComponentFactory::set(std::shared_ptr<cNativeComponentFactory> factory)
{
    // The slot is never left null, which is what lets get dereference it untested. Peers made
    // earlier are not touched; only later create calls reach the new factory.
    installed() = factory ? std::move(factory) : std::make_shared<cNativeComponentFactory>();
}

} // namespace zopUI
