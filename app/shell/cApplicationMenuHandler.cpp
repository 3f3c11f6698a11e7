/*
 * Connects menu items, found by their identifiers, to the actions of the application. Plain
 * commands, the label switch and the colour menu are connected in the constructor; the tool,
 * full-screen and stereo items wait for the property store to announce the manager they work with.
 * Check items are linked both ways: checking one changes the state, and the event of that state
 * sets the check mark. The UI manager is looked up again whenever an item is used, so the
 * callbacks do not keep it alive.
 */
#include "app/shell/cApplicationMenuHandler.h"

#include "app/base/QRXProperty.h"
#include "app/base/cMenuItemDirectory.h"
#include "app/base/cProductIdentity.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/lessons/cLessonView.h"
#include "app/shell/cColorMenu.h"
#include "app/shell/cMenuManager.h"
#include "app/state/cUndoGroup.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cUIManager.h"
#include "core/ProcessServices.h"
#include "io/Resources.h"
#include "io/cFile.h"
#include "ui/cMenuItem.h"
#include "ui/cOptionPane.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

#include <utility>

namespace Quoravex
{

namespace
{

// The tool items and the tool each selects.
constexpr std::pair<char const*, ToolType> kToolItems[] = {{"Move", kToolMove},
                                                           {"Rotate", kToolRotate},
                                                           {"Dissect", kToolDissect},
                                                           {"Highlight", kToolHighlight},
                                                           {"Pins", kToolPins}};

// The undo and redo titles of restoring the factory state.
constexpr int kRestoreUndoTitle = 761;
constexpr int kRestoreRedoTitle = 762;

// The rotation items and the standard view of the 3D dissection view each shows.
constexpr std::pair<char const*, int> kStandardViewItems[] = {
    {"Rotate Anterior", 2},      {"Rotate Posterior", 3}, {"Rotate Left Lateral", 0},
    {"Rotate Right Lateral", 1}, {"Rotate Superior", 4},  {"Rotate Inferior", 5}};

} // namespace

// The menus must not be null, since the look-ups below go straight through the pointer. The
// command items must already be in the menus: an identifier that is not found here is skipped and
// not tried again later.
cApplicationMenuHandler::cApplicationMenuHandler(std::shared_ptr<cMenuItemDirectory> menus, LinkOpener opener,
                                                 Notice notice)
    : mMenus(std::move(menus)), mOpener(std::move(opener)), mNotice(std::move(notice))
{
    onSelected("Restore Factory State", [] { restoreFactoryState(); });
    onSelected("Help", [this] { showHelp(); });
    onSelected("Nolvane Website", [this] { showWebsite(); });
    onSelected("Acknowledgments", [this] { showAcknowledgments(); });
    onSelected("Clear Pins", [this] { clearPins(); });
    onSelected("Exit", [] { zopUI::cUIApplication::getInstance().quit(); });
    onSelected("Check for Updates", [] { zopUI::cUIApplication::getInstance().checkForUpdates(); });
    // "Rotate Superior", for example, is paired with 4, so selecting it calls setStandardView(4).
    // The callback keeps its own copy of the number because it runs long after the loop.
    for (auto const& [identifier, direction] : kStandardViewItems)
        onSelected(identifier,
                   [view = direction]
                   {
                       if (auto const manager = cUIManager::getPublished())
                           manager->setStandardView(view);
                   });
    onSelected("Rotate 180",
               []
               {
                   // The turn is about the y axis, and its amount is a fraction of a full turn:
                   // 0.5 is the 180 degrees of the item's name.
                   if (auto const manager = cUIManager::getPublished())
                       manager->rotateView({0, 1, 0}, 0.5f);
               });
    wireShowLabels();
    wireBackgroundColor();
    QRXPropertyStore::addPropertyListener(QRXProperty::kToolManager, this,
                                          [this](QRXProperty, boost::any const&) { wireTools(); });
    // A notification may come before the main window exists, or more than once. Both functions
    // check for themselves whether there is anything left to connect.
    QRXPropertyStore::addPropertyListener(QRXProperty::kUIManager, this,
                                          [this](QRXProperty, boost::any const&)
                                          {
                                              wireFullscreen();
                                              wireStereo();
                                          });
}

cApplicationMenuHandler::~cApplicationMenuHandler()
{
    // These listeners capture this, so they must leave the property store before the handler's
    // memory goes. The connections held in members end afterwards, when the members are destroyed.
    QRXPropertyStore::removeListeners(this);
}

// Looks the item up and connects nothing itself; callers make the connection and must test the
// result for null.
std::shared_ptr<zopUI::cMenuItem> cApplicationMenuHandler::wire(char const* identifier)
{
    return mMenus->findMenuItem(identifier);
}

void cApplicationMenuHandler::onSelected(char const* identifier, std::function<void()> action)
{
    // The small lambda drops the item that the event passes, so that actions can be written
    // without parameters.
    if (auto const item = wire(identifier))
        mConnections.connect(item, item->selected,
                             [action = std::move(action)](zopUI::cMenuItem const&) { action(); });
}

void cApplicationMenuHandler::wireShowLabels()
{
    auto const item = wire("Show Labels");
    if (!item)
        return;
    mConnections.connect(item, item->checkedChanged,
                         [](bool checked)
                         { QRXPropertyStore::setProperty(QRXProperty::kShowLabels, checked); });
    // The way back: a value set elsewhere in the application moves the check mark.
    QRXPropertyStore::getPropertyEvent(QRXProperty::kShowLabels)
        .connect(this,
                 [this](QRXProperty, boost::any const& value)
                 {
                     // An empty value is passed over, because any_cast to bool would throw on it.
                     if (auto const labels = mMenus->findMenuItem("Show Labels"); labels && !value.empty())
                         labels->setToggled(boost::any_cast<bool>(value));
                 });
    // The events report later changes, so the item takes the stored value once at the start.
    item->setToggled(QRXPropertyStore::getBoolProperty(QRXProperty::kShowLabels));
}

// The colour menu belongs to cMenuManager, not to the general directory. With any other directory
// the result is null and the background colour stays unconnected.
std::shared_ptr<cColorMenu> cApplicationMenuHandler::backgroundColorMenu() const
{
    auto const manager = std::dynamic_pointer_cast<cMenuManager>(mMenus);
    return manager ? manager->getColorMenu() : nullptr;
}

// The colour chosen in the menu is the background colour; a background colour
// set elsewhere checks its item.
void cApplicationMenuHandler::wireBackgroundColor()
{
    auto const colors = backgroundColorMenu();
    if (!colors)
        return;
    mConnections.connect(colors, colors->mColorChangedEvent,
                         [](cColorMenu::Color const& color)
                         { QRXPropertyStore::setProperty(QRXProperty::kBackgroundColor, color); });
    // The callback holds a shared pointer to the colour menu, which therefore lives at least until
    // the destructor removes this listener.
    QRXPropertyStore::addPropertyListener(QRXProperty::kBackgroundColor, this,
                                          [colors](QRXProperty, boost::any const& value)
                                          {
                                              if (!value.empty())
                                                  colors->setColor(boost::any_cast<cColorMenu::Color>(value));
                                          });
}

void cApplicationMenuHandler::wireFullscreen()
{
    auto const manager = cUIManager::getPublished();
    // The main window is needed for its fullScreenChanged event, so a manager without one is left
    // for a later notification.
    if (mFullscreenWired || !manager || !manager->getMainWindow())
        return;
    auto const item = wire("Fullscreen");
    if (!item)
        return;
    // Set after the window and the item have been found: an earlier return leaves it false and the
    // next notification tries again, while a completed wiring is not repeated.
    mFullscreenWired = true;
    mConnections.connect(item, item->checkedChanged,
                         [](bool checked)
                         {
                             if (auto const current = cUIManager::getPublished())
                                 current->setFullScreen(checked);
                         });
    auto const window = manager->getMainWindow();
    // The window's own event brings the check mark into step when full screen is entered or left
    // without the menu.
    mConnections.connect(window, window->fullScreenChanged,
                         [this](bool fullScreen)
                         {
                             if (auto const found = mMenus->findMenuItem("Fullscreen"))
                                 found->setToggled(fullScreen);
                         });
    item->setToggled(manager->isFullScreen());
}

// Checking a tool item selects its tool; the current tool's item is checked.
void cApplicationMenuHandler::wireTools()
{
    auto const tools =
        QRXPropertyStore::getProperty<std::shared_ptr<cToolManager>>(QRXProperty::kToolManager);
    // A second notification for the same tool manager ends here; without this test its items would
    // be connected twice.
    if (!tools || tools == mToolSource.lock())
        return;
    mToolSource = tools;
    for (auto const& [identifier, tool] : kToolItems)
        if (auto const item = wire(identifier))
        {
            // The manager is held weakly so that a menu callback does not prolong its life.
            // Unchecking is ignored: when the tool changes from Move to Rotate, the Move item is
            // unchecked, and that must not select Move again.
            mConnections.connect(item, item->checkedChanged,
                                 [weak = std::weak_ptr<cToolManager>(tools), tool = tool](bool checked)
                                 {
                                     if (auto const manager = weak.lock(); manager && checked)
                                         manager->setTool(tool);
                                 });
        }
    // The member holds a single connection, so that of a newly published manager takes the place
    // of the former one.
    mToolConnection = zopCore::cScopedConnection(tools, tools->mToolChangedEvent,
                                                 [this](ToolType tool) { showTool(tool); });
    // The event tells of later changes, so the tool already selected is shown here.
    showTool(tools->getTool());
}

void cApplicationMenuHandler::showTool(ToolType current)
{
    // With kToolRotate, "Rotate" is checked and the other four are unchecked. A tool that is not
    // in the table leaves the five items unchecked.
    for (auto const& [identifier, tool] : kToolItems)
        if (auto const item = mMenus->findMenuItem(identifier))
            item->setToggled(tool == current);
}

// The stereo item is always offered; its check mark switches the stereo second
// window and follows it.
void cApplicationMenuHandler::wireStereo()
{
    auto const manager = cUIManager::getPublished();
    if (!manager || manager == mStereoSource.lock())
        return;
    auto const item = wire("Enable Stereo");
    if (!item)
        return;
    // Recorded once the item is found, so that a menu still without it is tried again at the next
    // notification for this manager.
    mStereoSource = manager;
    mConnections.connect(item, item->update, [](bool& enabled, zopCore::cString&) { enabled = true; });
    mConnections.connect(item, item->checkedChanged,
                         [](bool checked)
                         {
                             if (auto const current = cUIManager::getPublished())
                                 current->setStereoEnabled(checked);
                         });
    mStereoConnection =
        zopCore::cScopedConnection(manager, manager->mStereoChanged,
                                   [this](bool enabled)
                                   {
                                       if (auto const found = mMenus->findMenuItem("Enable Stereo"))
                                           found->setToggled(enabled);
                                   });
}

bool cApplicationMenuHandler::openInBrowser(zopCore::cString const& address)
{
    return zopCore::openURL(address);
}

void cApplicationMenuHandler::tellInWindow(zopCore::cString const& title, zopCore::cString const& message)
{
    constexpr int kOKOnly = 4;
    auto const manager = cUIManager::getPublished();
    // Without a UI manager the message gets no parent window. The callback is empty because
    // nothing depends on the answer.
    zopUI::cOptionPane::showOptionPane(manager ? manager->getMainWindow() : nullptr, title, message,
                                       zopUI::kMessageWarning, kOKOnly, [](zopUI::UserOption) {});
}

void cApplicationMenuHandler::restoreFactoryState()
{
    // The group has to be a named local: it spans the change of dataset and the loading of its
    // state until the function returns, which makes them one undo step. A temporary would end on
    // this line.
    cUndoGroup const group(kRestoreUndoTitle, kRestoreRedoTitle);
    auto const manager =
        QRXPropertyStore::getProperty<std::shared_ptr<cDatasetManager>>(QRXProperty::kDatasetManager);
    // The test for an empty list has to come before front(), which needs an element.
    if (!manager || manager->getDatasets().empty())
        return;
    auto const first = manager->getDatasets().front();
    manager->setCurrentDataset(first);
    first->loadInitialState(false);
}

// The help is a page of the resources, so that it is there without a network.
void cApplicationMenuHandler::showHelp()
{
    showResourcePage("help/index.html", "The help cannot be shown");
}

void cApplicationMenuHandler::showWebsite()
{
    zopCore::cString const address = getProductIdentity().mMakerWebsite.toString();
    // The answer covers just the start of the browser; a page that fails to load afterwards brings
    // no notice. The message repeats the address so that the user can enter it by hand.
    if (!mOpener(address))
        mNotice("The web site cannot be opened",
                "No web browser could be started for " + address + ". Open the address in a web browser.");
}

void cApplicationMenuHandler::showAcknowledgments()
{
    showResourcePage("Acknowledgments.html", "The acknowledgments cannot be shown");
}

void cApplicationMenuHandler::showResourcePage(zopCore::cString const& name, zopCore::cString const& title)
{
    // A missing page and a closed lesson pane are told apart, since the user's remedy differs. The
    // page is looked for first, so its absence is reported even when the pane is closed too.
    auto const path = zopIO::findResourcePath(name);
    if (!path)
    {
        mNotice(title,
                "Its page is missing from Quoravex's installation, which is incomplete: install Quoravex "
                "again to have it back.");
        return;
    }
    auto const manager = cUIManager::getPublished();
    auto const lesson = manager ? std::dynamic_pointer_cast<cLessonView>(manager->getLessonView()) : nullptr;
    // The same notice covers a missing UI manager, a lesson view of another type and a setPage
    // that answers false. The page is handed over as a URI, not as a plain path.
    if (!lesson || !lesson->setPage(zopIO::cFile(zopIO::cUNCPath(*path)).toURI()))
        mNotice(title, "The lesson pane, where it is shown, is not open.");
}

void cApplicationMenuHandler::clearPins()
{
    auto const pins =
        QRXPropertyStore::getProperty<std::shared_ptr<zopVolumeApp::cPinManager>>(QRXProperty::kPinManager);
    if (!pins)
        return;
    // The two sets of the user's own pins are emptied, in 3D and in the prosection. A set that
    // does not exist is skipped, and other sets are not touched.
    for (auto const type : {zopVolumeApp::kPinSetTypeUser3D, zopVolumeApp::kPinSetTypeUserProsection})
        if (auto const set = pins->getPinSet(type))
            set->removeAllPins();
}

} // namespace Quoravex
