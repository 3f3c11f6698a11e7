/*
 * Supplies the desktop's steps to the start-up sequence: datasets, undo history, menus, toolbar
 * and windows. The worker calls the create methods and loadDatasets in turn; work on windows and
 * menus is passed to the main thread while the worker waits. Objects reach later steps through the
 * property store and the application's services, so the managers must exist before
 * createMainWindow fits them into the frame. finishInitialization then makes the first dataset
 * current and shows the windows, and undo recording begins after a delay.
 */
#include "app/shell/cInitializerDesktop.h"

#include "app/base/QRXProperty.h"
#include "app/base/StartupTimes.h"
#include "app/datasets/BuiltDatasets.h"
#include "app/datasets/LocalizedText.h"
#include "app/datasets/cDatasetStateRecords.h"
#include "app/datasets/cDownloadedDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/popups/cApplicationPopups.h"
#include "app/shell/QuitShortcut.h"
#include "app/shell/cApplicationMenuHandler.h"
#include "app/shell/cMenuManager.h"
#include "app/shell/cQuoravexDesktop.h"
#include "app/shell/cToolbarManager.h"
#include "app/state/cStateRecords.h"
#include "app/state/cUndoManager.h"
#include "app/uimanager/cUIManager.h"
#include "core/StringToInt.h"
#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "core/cThreadBoundary.h"
#include "platform/foundation/SystemLog.h"
#include "platform/toolkit/Desktop.h"
#include "ui/cMenu.h"
#include "ui/cToolbar.h"
#include "ui/cWindow.h"
#include "utilities/cFutureAction.h"

namespace Quoravex
{

namespace
{
// The zoomed window state.
constexpr int kZoomed = 2;
} // namespace

void cInitializerDesktop::createMainWindow()
{
    loadCustomCursors();
    // Windows belong to the main thread: they are made there while the worker waits.
    zopCore::cThreadBoundary::callAndWait(
        []
        {
            auto const application = cQuoravexDesktop::getInstance();
            auto const frame = zopUI::cFrame::create(application->getDisplayName());
            application->setMainWindow(frame, true);
            // Only the position the new frame was given is kept, the size is replaced. The same
            // position serves as the second window's fallback below.
            zopUI::Bounds const current = frame->getBounds();
            frame->setBounds({current.x, current.y, kInitialSize, kInitialSize});
            frame->setInsets({6, 6, 6, 6});
            frame->setMinimumSize({kMinimumWidth, kMinimumHeight});
            frame->setBackgroundMode(1);
            frame->setTitleVisible(false);
            // There is no toolbar manager when table gestures are on, and the frame then stays
            // without a toolbar.
            if (auto const toolbars = QRXPropertyStore::getProperty<std::shared_ptr<cToolbarManager>>(
                    QRXProperty::kToolbarManager))
                frame->setToolbar(toolbars->getToolbar());
            // createManagers stores the menus under their base type, so they are read as that type
            // and cast to reach the menu bar.
            if (auto const menus = std::dynamic_pointer_cast<cMenuManager>(
                    QRXPropertyStore::getProperty<std::shared_ptr<cMenuItemDirectory>>(
                        QRXProperty::kMenuManager)))
                frame->setMenuBar(menus->getMenuBar());
            // The stereo display's window, on a secondary screen when there is one.
            std::shared_ptr<zopUI::cFrame> second;
            // Without stereo the second frame stays null and is passed on so; showUI tests for it
            // before each use.
            if (QRXPropertyStore::getBoolProperty(QRXProperty::kStereo))
            {
                second = zopUI::cFrame::create(application->getDisplayName());
                std::vector<zopMath::Rectangle<int>> screens;
                for (auto const& monitor : platform::toolkit::monitors())
                    screens.push_back({int(monitor.mFrame.mX), int(monitor.mFrame.mY),
                                       int(monitor.mFrame.mWidth), int(monitor.mFrame.mHeight)});
                zopMath::Point2<int> const origin = secondWindowOrigin(screens, {current.x, current.y});
                second->setBounds({origin.x, origin.y, kInitialSize, kInitialSize});
            }
            // Comes last, when both frames have their bounds and the main one its bars.
            application->setUIManager(cUIManager::create(frame, second, application->getQuestion()));
        });
}

void cInitializerDesktop::createDatasetManager()
{
    // Datasets read their default state and open in their initial state through
    // the state records: installed before the first dataset is made.
    cDatasetStateRecords::set(std::make_shared<cStateRecords>());
    useShippedDatasets();
    // Must precede createManagers, which binds the undo history to this manager, and loadDatasets,
    // which asks for it.
    cQuoravex::getInstance()->setDatasetManager(std::make_shared<cDownloadedDatasetManager>());
}

int cInitializerDesktop::loadDatasets()
{
    auto const manager = cQuoravex::getInstance()->getDatasetManager();
    // The initializer passes itself as the progress, so loading moves the same bar as the other
    // steps. Without a manager the result is 1, which the main stage reports as a failure.
    return manager ? manager->loadDatasets(std::dynamic_pointer_cast<zopCore::cProgress>(shared_from_this()))
                   : 1;
}

void cInitializerDesktop::createManagers()
{
    // The undo history starts suspended; showUI lets it record. The planes,
    // pins and datasets it follows are made before it.
    auto const application = cQuoravex::getInstance();
    auto const undo = std::make_shared<cUndoManager>(application->getPlaneManager());
    undo->bindDatasetManager(application->getDatasetManager());
    undo->bindPinManager(application->getServices().mPinManager.lock());
    QRXPropertyStore::setProperty(QRXProperty::kUndoManager, undo);
    application->updateServices([&undo](sQuoravexServices& services) { services.mUndoManager = undo; });
    // The menus and the handler of their items are made on the main thread,
    // where the items are used.
    zopCore::cThreadBoundary::callAndWait(
        [undo]
        {
            // Typed as the base class on purpose: the property is read back as a pointer to
            // cMenuItemDirectory in createMainWindow.
            auto const menus = std::shared_ptr<cMenuItemDirectory>(std::make_shared<cMenuManager>());
            QRXPropertyStore::setProperty(QRXProperty::kMenuManager, menus);
            cQuoravex::getInstance()->updateServices([&menus](sQuoravexServices& services)
                                                     { services.mMenuItemDirectory = menus; });
            // The undo history was made on the worker before any menus existed, so it receives
            // them here.
            undo->setMenus(menus);
            // The menu handler is set only if the running application is the desktop one;
            // otherwise the menus exist without it.
            if (auto const desktop =
                    std::dynamic_pointer_cast<cQuoravexDesktop>(zopCore::cApplication::existingApplication()))
                desktop->setMenuHandler(std::make_shared<cApplicationMenuHandler>(menus));
        });
}

void cInitializerDesktop::createToolbarManager()
{
    // With table gestures on, the property is left unset, and createMainWindow finds no toolbar to
    // install.
    if (!QRXPropertyStore::getBoolProperty(QRXProperty::kTableGestures))
        QRXPropertyStore::setProperty(
            QRXProperty::kToolbarManager,
            std::make_shared<cToolbarManager>(std::make_shared<cApplicationPopups>()));
}

// Returning false makes stageCompleted quit with a failure status and no message. That happens
// when the base step fails, when there is no dataset, or when the first one isn't loaded; the
// other datasets are not checked.
bool cInitializerDesktop::finishInitialization()
{
    if (!cInitializer::finishInitialization())
        return false;
    auto const application = cQuoravexUI::getInstance();
    auto const splash = application->getAboutWindow();
    if (getStage() == kMainStage)
    {
        // The -1.0f leaves the bar where it is and changes only the text. The splash is painted at
        // once because the work below keeps the main thread busy.
        advanceProgress(387, -1.0f);
        if (splash)
            splash->paintImmediately();
    }
    auto const manager = application->getDatasetManager();
    if (!manager || manager->getDatasets().empty())
        return false;
    auto const first = manager->getDatasets().front();
    if (first->getLoadState() == kNotLoaded)
        return false;
    advanceProgress(localizedStringReplace(1038, zopCore::cString("<DATASET_NAME>"), first->getName()),
                    -1.0f);
    if (splash)
        splash->paintImmediately();
    // The dataset is made current before the windows appear, and the splash goes only after
    // showUI, so the main window is already up when it leaves.
    manager->setCurrentDataset(first);
    showUI();
    application->hideSplashWindow();
    cStartupTimes::stepEnded("first dataset current and windows shown");
    // The started event, then the offer to open "x-qrx" links when another
    // application opens them and the user did not decline before.
    application->applicationStarted();
    return true;
}

// Both windows are made displayable, then given their bounds or state, and only then made visible,
// so that they appear at their final size. The second window is null without stereo.
void cInitializerDesktop::showUI()
{
    auto const application = cQuoravexUI::getInstance();
    auto const manager = cQuoravexDesktop::getInstance()->getUIManager();
    auto const second = manager ? manager->getSecondWindow() : nullptr;
    application->setMainWindowDisplayable(true);
    if (second)
        second->setDisplayable(true);
    if (auto const window = application->getMainWindow())
    {
        addQuitShortcut(*window, [] { cQuoravex::getInstance()->quit(zopCore::kExitStatusOK); });
        // Bounds from the command line replace the zoomed state; they apply to the main window
        // alone, and the second is zoomed regardless.
        if (auto const bounds = windowBoundsFromOptions(*application))
            window->setBounds(*bounds);
        else
            window->setWindowState(kZoomed);
    }
    if (second)
        second->setWindowState(kZoomed);
    application->setMainWindowVisible(true);
    if (second)
        second->setVisible(true);
    startUndoRecordingLater();
}

void cInitializerDesktop::startUndoRecordingLater()
{
    // What the start-up itself changes (the first dataset, the views settling) is
    // not for the user to undo: the history starts once the window has settled.
    zopUtilities::cFutureAction::schedule(
        []
        {
            // Looked up when the delay has passed rather than captured, so the action does not
            // keep the undo manager alive.
            if (auto const undo =
                    QRXPropertyStore::getProperty<std::shared_ptr<cUndoManager>>(QRXProperty::kUndoManager))
                undo->startRecording();
        },
        kUndoRecordingDelay);
}

zopMath::Point2<int>
cInitializerDesktop::secondWindowOrigin(std::vector<zopMath::Rectangle<int>> const& screens,
                                        zopMath::Point2<int> fallback)
{
    // A screen counts as secondary when its origin is not (0, 0). With screens at (0, 0) and
    // (1920, 0) the result is (1920, 0); with one screen at (0, 0), or none, it is the fallback.
    // The first match wins.
    for (auto const& screen : screens)
        if (screen.x != 0 || screen.y != 0)
            return {screen.x, screen.y};
    return fallback;
}

std::optional<zopMath::Rectangle<int>>
cInitializerDesktop::windowBoundsFromOptions(cQuoravex const& application)
{
    zopMath::Rectangle<int> bounds{};
    auto read = [&](char const* name, auto apply)
    {
        zopCore::cString const option(name);
        if (application.hasOption(option))
            apply(zopCore::stringToInt(application.getOption(option)));
    };
    // The Neg options give positions left of or above the origin: "winXNeg" 100 means x = -100.
    // They are read first, so "winX" wins when both are given.
    read("winXNeg", [&](int value) { bounds.x = -value; });
    read("winYNeg", [&](int value) { bounds.y = -value; });
    read("winX", [&](int value) { bounds.x = value; });
    read("winY", [&](int value) { bounds.y = value; });
    read("winW", [&](int value) { bounds.width = value; });
    read("winH", [&](int value) { bounds.height = value; });
    // A size is required, a position is not: width 800 and height 600 alone give {0, 0, 800, 600},
    // while a width without a height gives nothing and showUI zooms the window.
    if (bounds.width == 0 || bounds.height == 0)
        return std::nullopt;
    return bounds;
}

} // namespace Quoravex
