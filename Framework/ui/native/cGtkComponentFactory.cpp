/*
 * Answers each request for a native peer by allocating a new one and handing it out as a shared
 * pointer; the method called fixes the peer's class, and the component is not inspected to choose
 * it. Split panes, modal frames, toolbars, 2D views, popups and the file and colour choosers get
 * GTK-specific classes, and the other peers come from the cNative classes. The factory adds no
 * state and keeps no reference to what it made, so a peer lives as long as its holders keep it.
 * Option panes are the exception: they yield a number and no peer.
 */
#include "ui/native/cGtkComponentFactory.h"

#include "ui/cComboBox.h"
#include "ui/cGroupPanel.h"
#include "ui/cHTMLPane.h"
#include "ui/cSplitPane.h"
#include "ui/cTabbedPane.h"
#include "ui/cTablePane.h"
#include "ui/native/cGtkColorChooser.h"
#include "ui/native/cGtkFileChooser.h"
#include "ui/native/cGtkGraphicsView2D.h"
#include "ui/native/cGtkModalFrame.h"
#include "ui/native/cGtkPopupWindow.h"
#include "ui/native/cGtkSplitPane.h"
#include "ui/native/cGtkToolbar.h"
#include "ui/native/cNativeAboutWindow.h"
#include "ui/native/cNativeBackgroundPanel.h"
#include "ui/native/cNativeButton.h"
#include "ui/native/cNativeColorSwatch.h"
#include "ui/native/cNativeComboBox.h"
#include "ui/native/cNativeFrame.h"
#include "ui/native/cNativeGraphicsView3D.h"
#include "ui/native/cNativeGroupPanel.h"
#include "ui/native/cNativeHTMLPane.h"
#include "ui/native/cNativeLabel.h"
#include "ui/native/cNativeMenu.h"
#include "ui/native/cNativeMenuItem.h"
#include "ui/native/cNativeOptionPane.h"
#include "ui/native/cNativePanel.h"
#include "ui/native/cNativePlatformImageViewer.h"
#include "ui/native/cNativeProgressBar.h"
#include "ui/native/cNativeSeparator.h"
#include "ui/native/cNativeSlider.h"
#include "ui/native/cNativeStopButton.h"
#include "ui/native/cNativeTabbedPane.h"
#include "ui/native/cNativeTableListPane.h"
#include "ui/native/cNativeTableTreePane.h"
#include "ui/native/cNativeTextField.h"

namespace zopUI
{

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createPanel(cComponent& panel)
{
    return std::make_shared<cNativePanel>(panel);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createSplitPane(cComponent& splitPane)
{
    // The parameter is only known to be a cComponent and nothing here checks it, so the caller
    // must pass a real cSplitPane. With another component the static_cast is undefined behaviour,
    // not a null result.
    return std::make_shared<cGtkSplitPane>(static_cast<cSplitPane&>(splitPane));
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createTableListPane(cComponent& pane)
{
    // List and tree panes arrive as the same base type, so the create method called must match the
    // pane's class; the cast reports no mismatch.
    return std::make_shared<cNativeTableListPane>(static_cast<cTableListPane&>(pane));
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createTableTreePane(cComponent& pane)
{
    return std::make_shared<cNativeTableTreePane>(static_cast<cTableTreePane&>(pane));
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createHTMLPane(cHTMLPane& pane)
{
    return std::make_shared<cNativeHTMLPane>(pane);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createFrame(cComponent& frame)
{
    return std::make_shared<cNativeFrame>(frame);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createAboutWindow(cComponent& window)
{
    return std::make_shared<cNativeAboutWindow>(window);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createModalFrame(cComponent& frame)
{
    // This peer brings runModalLoop, which nests a GLib main loop until the frame stops being
    // displayable. Frames that need to block their caller must come through here and not through
    // createFrame.
    return std::make_shared<cGtkModalFrame>(frame);
}

int cGtkComponentFactory::showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options)
{
    // A static call does the work, and its integer goes back to the caller unchanged.
    return cNativeOptionPane::showOptionPane(options);
}

// The three menu methods pass on the shared pointer itself, where the component methods pass a
// plain reference, so a menu peer is able to share ownership of its menu or item.
std::shared_ptr<cNativeMenuComponent>
cGtkComponentFactory::createMenuItem(std::shared_ptr<cMenuItem> const& item)
{
    return std::make_shared<cNativeMenuItem>(item);
}

std::shared_ptr<cNativeMenuComponent> cGtkComponentFactory::createMenu(std::shared_ptr<cMenu> const& menu)
{
    return std::make_shared<cNativeMenu>(menu);
}

std::shared_ptr<cNativeMenuComponent>
cGtkComponentFactory::createMenuBar(std::shared_ptr<cMenuBar> const& bar)
{
    return std::make_shared<cNativeMenuBar>(bar);
}

std::shared_ptr<cNativeToolbar> cGtkComponentFactory::createToolbar(std::shared_ptr<cToolbar> const& toolbar)
{
    return std::make_shared<cGtkToolbar>(toolbar);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createGraphicsView3D(cComponent& view)
{
    return std::make_shared<cNativeGraphicsView3D>(view);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createGraphicsView2D(cComponent& view)
{
    // The peer has to be owned by a shared pointer before its view is created: createView takes
    // weak_from_this, and with no owner that pointer is expired, so neither redraws nor input
    // would get through.
    return std::make_shared<cGtkGraphicsView2D>(view);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createPlatformImageViewer(cComponent& viewer)
{
    return std::make_shared<cNativePlatformImageViewer>(viewer);
}

// Controls. A plain toggle button shows as a push button whose clicks fire
// the action event without changing the selection.
std::shared_ptr<cNativeComponent> cGtkComponentFactory::createButton(cComponent& button)
{
    return std::make_shared<cNativeButton>(button);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createDialogButton(cComponent& button)
{
    return std::make_shared<cNativeDialogButton>(button);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createStopProgressButton(cComponent& button)
{
    return std::make_shared<cNativeStopButton>(button);
}

// Image toggles, check boxes and radio buttons all get a cNativeToggleButton built from the
// component alone. Any difference between the three must therefore come from the component, and a
// change to that class reaches all of them.
std::shared_ptr<cNativeComponent> cGtkComponentFactory::createImageToggleButton(cComponent& button)
{
    return std::make_shared<cNativeToggleButton>(button);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createCheckBox(cComponent& checkBox)
{
    return std::make_shared<cNativeToggleButton>(checkBox);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createRadioButton(cComponent& radioButton)
{
    return std::make_shared<cNativeToggleButton>(radioButton);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createCircularColorButton(cComponent& button)
{
    return std::make_shared<cNativeColorSwatch>(button);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createLabel(cComponent& label)
{
    return std::make_shared<cNativeLabel>(label);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createSlider(cComponent& slider)
{
    return std::make_shared<cNativeSlider>(slider);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createProgressBar(cComponent& progressBar)
{
    return std::make_shared<cNativeProgressBar>(progressBar);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createSeparator(cComponent& separator)
{
    return std::make_shared<cNativeSeparator>(separator);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createBackgroundPanel(cComponent& panel)
{
    return std::make_shared<cNativeBackgroundPanel>(panel);
}

// Fields, choices, tabs, group boxes and the file and colour panels.
std::shared_ptr<cNativeComponent> cGtkComponentFactory::createComboBox(cComponent& comboBox)
{
    // Requires a real cComboBox, as the cast is unchecked.
    return std::make_shared<cNativeComboBox>(static_cast<cComboBox&>(comboBox));
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createTextField(cTextField& field, bool search)
{
    // The flag selects the class: true gives a cNativeSearchField, false a cNativeTextField whose
    // second argument is also false. Both come back as the base pointer, so the caller cannot tell
    // them apart by the return type.
    if (search)
        return std::make_shared<cNativeSearchField>(field);
    return std::make_shared<cNativeTextField>(field, false);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createGroupPanel(cComponent& groupPanel)
{
    // Unchecked as well: the component must be a cGroupPanel.
    return std::make_shared<cNativeGroupPanel>(static_cast<cGroupPanel&>(groupPanel));
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createTabbedPane(cComponent& tabbedPane)
{
    // The component must be a cTabbedPane for the same reason.
    return std::make_shared<cNativeTabbedPane>(static_cast<cTabbedPane&>(tabbedPane));
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createPopupWindow(cPopupWindow& popup)
{
    return std::make_shared<cGtkPopupWindow>(popup);
}

std::shared_ptr<cNativeFileChooser>
cGtkComponentFactory::createFileChooser(std::shared_ptr<cFileChooser> const& chooser)
{
    // The panel that hosts an accessory component is a member of this peer, so the peer must
    // outlive a file panel that shows one.
    return std::make_shared<cGtkFileChooser>(chooser);
}

std::shared_ptr<cNativeColorChooser>
cGtkComponentFactory::createColorChooser(std::shared_ptr<cColorChooser> const& chooser)
{
    // The colour panel is a member of the peer, so the caller has to hold the returned pointer for
    // as long as the panel should stay open.
    return std::make_shared<cGtkColorChooser>(chooser);
}

} // namespace zopUI
