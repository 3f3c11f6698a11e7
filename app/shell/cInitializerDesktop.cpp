#include "app/shell/cInitializerDesktop.h"

#include "app/shell/QRXProperty.h"
#include "app/shell/QuitShortcut.h"
#include "app/shell/ShellLog.h"
#include "app/shell/cQuoravexUI.h"
#include "core/StringToInt.h"
#include "core/cNativeLocalization.h"
#include "core/cThreadBoundary.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cWindow.h"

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
            auto const application = cQuoravexUI::getInstance();
            auto const frame = zopUI::cFrame::create(application->getDisplayName());
            application->setMainWindow(frame, true);
            zopUI::Bounds const current = frame->getBounds();
            frame->setBounds({current.x, current.y, kInitialSize, kInitialSize});
            frame->setInsets({6, 6, 6, 6});
            frame->setMinimumSize({kMinimumWidth, kMinimumHeight});
            frame->setBackgroundMode(1);
            frame->setTitleVisible(false);
        });
    if (QRXPropertyStore::getBoolProperty(QRXProperty::kStereo))
        logAbsent("stereo display window");
    logAbsent("UI manager");
}

void cInitializerDesktop::createDatasetManager()
{
    logAbsent("dataset manager");
}

void cInitializerDesktop::createManagers()
{
    logAbsent("undo manager");
    logAbsent("menu manager");
    logAbsent("application menu handler");
}

void cInitializerDesktop::createToolbarManager()
{
    if (!QRXPropertyStore::getBoolProperty(QRXProperty::kTableGestures))
        logAbsent("toolbar manager");
}

bool cInitializerDesktop::finishInitialization()
{
    if (!cInitializer::finishInitialization())
        return false;
    auto const application = cQuoravexUI::getInstance();
    auto const splash = application->getAboutWindow();
    if (getStage() == kMainStage)
    {
        advanceProgress(387, -1.0f);
        if (splash)
            splash->paintImmediately();
    }
    showUI();
    application->hideSplashWindow();
    // The started event; the offer to open "x-qrx" links stays with its menu item,
    // so a first start is not interrupted by a question.
    application->cQuoravex::applicationStarted();
    return true;
}

void cInitializerDesktop::showUI()
{
    auto const application = cQuoravexUI::getInstance();
    application->setMainWindowDisplayable(true);
    if (auto const window = application->getMainWindow())
    {
        addQuitShortcut(*window, [] { cQuoravex::getInstance()->quit(zopCore::kExitStatusOK); });
        if (auto const bounds = windowBoundsFromOptions(*application))
            window->setBounds(*bounds);
        else
            window->setWindowState(kZoomed);
    }
    application->setMainWindowVisible(true);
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
    read("winXNeg", [&](int value) { bounds.x = -value; });
    read("winYNeg", [&](int value) { bounds.y = -value; });
    read("winX", [&](int value) { bounds.x = value; });
    read("winY", [&](int value) { bounds.y = value; });
    read("winW", [&](int value) { bounds.width = value; });
    read("winH", [&](int value) { bounds.height = value; });
    if (bounds.width == 0 || bounds.height == 0)
        return std::nullopt;
    return bounds;
}

} // namespace Quoravex
