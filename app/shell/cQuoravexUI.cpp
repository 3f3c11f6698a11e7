#include "app/shell/cQuoravexUI.h"

#include "app/base/QRXProperty.h"
#include "app/base/cMenuItemDirectory.h"
#include "app/base/cQuoravexError.h"
#include "app/lessons/cAboutWindow.h"
#include "app/lessons/cEULADialog.h"
#include "app/shell/cStartupSplash.h"
#include "app/views/cCrossSectionView.h"
#include "core/cDate.h"
#include "core/cNativeLocalization.h"
#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "core/cThreadCompletion.h"
#include "core/cThreadPool.h"
#include "platform/foundation/SystemLog.h"
#include "platform/toolkit/Desktop.h"
#include "platform/web/WebView.h"
#include "ui/cMenuItem.h"
#include "ui/cOptionPane.h"
#include "ui/cWindow.h"
#include "ui/native/cNativeHTMLPane.h"
#include "utilities/cPreferences.h"

#include <typeinfo>

namespace Quoravex
{

namespace
{
constexpr char kScheme[] = "x-qrx";
// The question after a shader failure has one button, and so has the box of a
// failure that ends the application.
constexpr int kShaderFailureButtons = 4;
constexpr int kFailureButtons = 4;

} // namespace

zopUI::UserOption cQuoravexUI::cQuoravexQuestion::ask(zopUI::cQuestionOptions const& options)
{
    std::shared_ptr<zopUI::cQuestionOptions> copy = options.clone();
    return cQuoravex::getInstance()->ask(*copy);
}

cQuoravexUI::cQuoravexUI() : mQuestion(std::make_shared<cQuoravexQuestion>())
{
    QRXPropertyStore::addPropertyListener(QRXProperty::kMenuManager, this,
                                          [this](QRXProperty, boost::any const&) { wireSetDefaultApp(); });
    cCrossSectionView::setShaderFailureResponse([this](int message) { answerShaderFailure(message); });
    zopCore::setThreadCompletionErrorPresenter([this](zopCore::cExceptionBase const& failure)
                                               { endAfterFailure(failure); });
}

cQuoravexUI::~cQuoravexUI()
{
    zopCore::setThreadCompletionErrorPresenter({});
    // The query uses the link handler, a member.
    if (mOpenerQuery)
        mOpenerQuery->wait();
    cCrossSectionView::setShaderFailureResponse({});
    QRXPropertyStore::removeListeners(this);
}

// "Set Default App" of the published menus asks whatever the preference says and
// whichever application opens the links now.
void cQuoravexUI::wireSetDefaultApp()
{
    mSetDefaultAppConnection.reset();
    auto const menus =
        QRXPropertyStore::getProperty<std::shared_ptr<cMenuItemDirectory>>(QRXProperty::kMenuManager);
    auto const item = menus ? menus->findMenuItem(zopCore::cString("Set Default App")) : nullptr;
    if (!item)
        return;
    mSetDefaultAppConnection = zopCore::cScopedConnection(
        item, item->selected, [this](zopUI::cMenuItem const&) { checkDefaultProtocolHandlers(true, {}); });
}

// The slice shader failed: the user is told (a relaunch with the other shader
// follows when one was requested), then the application ends normally.
void cQuoravexUI::answerShaderFailure(int message)
{
    zopUI::cQuestionOptions question(zopCore::cString(), zopCore::cNativeLocalization::getString(message),
                                     kShaderFailureButtons, zopUI::kMessageError);
    ask(question);
    // Through the application object's quit, which the desktop application ends its run with.
    static_cast<cQuoravex&>(*this).quit(zopCore::kExitStatusOK);
}

// Work handed to the main loop failed, so the application is in a state nothing
// planned for: the user is told what failed (unless error dialogs are off) and the
// application ends with a failure's status. The failure is in the system log.
void cQuoravexUI::endAfterFailure(zopCore::cExceptionBase const& failure)
{
    if (isErrorDialogsEnabled())
    {
        zopCore::cString const heading =
            getDisplayName() + zopCore::cString(" must close because of an unexpected failure.");
        zopCore::cString const detail = failure.getMessage() + zopCore::cSystem::getLineSeparator() +
                                        zopCore::cSystem::getLineSeparator() + zopCore::cString("Start ") +
                                        getDisplayName() + zopCore::cString(" again to go on.");
        hideSplashWindow();
        showOptionPane(std::make_shared<zopUI::cOptionPaneOptions>(nullptr, detail, heading, kFailureButtons,
                                                                   zopUI::kMessageError));
    }
    static_cast<cQuoravex&>(*this).quit(zopCore::kExitStatusFailure);
}

std::shared_ptr<cQuoravexUI> cQuoravexUI::getInstance()
{
    auto application = std::dynamic_pointer_cast<cQuoravexUI>(zopCore::cApplication::getApplication());
    if (!application)
        throw std::bad_cast();
    return application;
}

zopCore::cString cQuoravexUI::getDisplayName() const
{
    return zopCore::cNativeLocalization::getString(418);
}

zopCore::cString cQuoravexUI::getAboutNotice() const
{
    return cAboutWindow::noticeText(zopCore::cDate().getYear());
}

void cQuoravexUI::setProgress(std::shared_ptr<zopCore::cProgress> const& progress)
{
    if (mSplashWindow)
        mSplashWindow->setProgress(progress);
    cQuoravex::setProgress(progress);
}

void cQuoravexUI::applicationStarted()
{
    cQuoravex::applicationStarted();
    checkDefaultProtocolHandlers(false, {});
}

void cQuoravexUI::hideSplashWindow()
{
    if (mSplashWindow)
        mSplashWindow->hide();
}

void cQuoravexUI::showSplashWindow()
{
    if (mSplashWindow)
        mSplashWindow->show();
}

zopUI::UserOption cQuoravexUI::askQuestion(std::shared_ptr<zopUI::cQuestionOptions> const& options)
{
    // A question without a text under its heading shows none: the program's
    // name there would read as part of the question.
    auto pane = std::make_shared<zopUI::cOptionPaneOptions>(*options);
    if (!pane->parentComponent() && getMainWindow())
        pane->setParentComponent(getMainWindow());
    bool const splashWasVisible = mSplashWindow && mSplashWindow->isVisible();
    if (splashWasVisible)
        mSplashWindow->hide();
    if (!pane->completionHandler())
    {
        zopUI::UserOption const answer = showOptionPane(pane);
        answered(*options, *pane, splashWasVisible, answer);
        return answer;
    }
    zopUI::cOptionPaneOptions::Callback callerFunction;
    if (auto* const callerPane = dynamic_cast<zopUI::cOptionPaneOptions*>(options.get()))
        callerFunction = callerPane->completionHandler();
    std::weak_ptr<zopUI::cOptionPaneOptions> weakPane = pane;
    pane->setCompletionHandler(
        [this, options, weakPane, splashWasVisible, callerFunction](zopUI::UserOption answer)
        {
            if (auto const shown = weakPane.lock())
                answered(*options, *shown, splashWasVisible, answer);
            if (callerFunction)
                callerFunction(answer);
        });
    showOptionPane(pane);
    return 0;
}

int cQuoravexUI::initializeQuoravex(std::shared_ptr<cInitializer> const& initializer)
{
    // The web engine's start closes the EGL displays it finds; started before
    // the views make their GPU devices, it leaves theirs alone.
    platform::web::WebView::prepareEngine();
    // The web views' processes would share the two processors of a small
    // machine with the first frame: the lesson pane makes its web view after it.
    zopUI::cNativeHTMLPane::holdWebViews();
    startOpenerQuery();
    mSplashWindow = makeSplashWindow();
    return cQuoravex::initializeQuoravex(initializer);
}

bool cQuoravexUI::showAgreementIfNecessary()
{
    // Made, shown and let go on the main thread; the start-up worker waits for the
    // answer. A broken installation (the agreement missing or unreadable) is told
    // to the user, and the start-up ends.
    bool accepted = false;
    zopCore::cThreadBoundary::callAndWait(
        [this, &accepted]
        {
            auto const dialog = cEULADialog::create();
            zopCore::cScopedConnection const errors(
                dialog->getErrorEvent(),
                // Shown with its own level and detail: a refused copy is no fatal error.
                [this](std::shared_ptr<zopCore::cError> const& error)
                { handleError(std::make_shared<cQuoravexError>(*error)); });
            accepted = dialog->displayIfNecessary();
        });
    return accepted;
}

void cQuoravexUI::handleError(std::shared_ptr<zopCore::cError> const& error)
{
    cQuoravex::handleError(error);
    if (!std::dynamic_pointer_cast<cQuoravexError>(error))
        return;
    auto pane = std::make_shared<zopUI::cOptionPaneOptions>();
    pane->setMessage(error->getDetail());
    pane->setMessageTypeWithErrorType(error->getLevel());
    pane->setTitle(error->getMessage());
    hideSplashWindow();
    showOptionPane(pane);
}

void cQuoravexUI::processCommandLineArgument(ArgumentIterator& argument, ArgumentIterator end)
{
    if (*argument == zopCore::cString("--display-monitor-names"))
    {
        zopCore::cString text;
        bool first = true;
        for (auto const& monitor : platform::toolkit::monitors())
        {
            if (!first)
                text += zopCore::cSystem::getLineSeparator();
            first = false;
            text +=
                zopCore::cString("Name: ") +
                zopCore::cString(monitor.mConnector.empty() ? std::string("nullptr") : monitor.mConnector);
        }
        showOptionPane(std::make_shared<zopUI::cOptionPaneOptions>(nullptr, getDisplayName(), text, 4,
                                                                   zopUI::kMessageInformation));
    }
    cQuoravex::processCommandLineArgument(argument, end);
}

void cQuoravexUI::applicationEvent(zopUI::cApplicationEvent const& event)
{
    bool const opens =
        event.getType() == zopUI::kApplicationOpenURL || event.getType() == zopUI::kApplicationOpenFile;
    if (!getMainWindow())
    {
        if (opens)
            mHeldEvent = event;
        return;
    }
    std::vector<zopCore::cString> arguments;
    if (opens)
        arguments = event.getArguments();
    else if (mHeldEvent)
        arguments = mHeldEvent->getArguments();
    if (arguments.empty())
        return;
    zopCore::cArray<zopCore::cString> list;
    for (auto const& argument : arguments)
        list.append(argument);
    processCommandLine(list, false);
}

void cQuoravexUI::startOpenerQuery()
{
    // Asking the desktop starts a program and waits for it: a worker asks while the
    // start-up loads the datasets, so that the main thread does not wait for it
    // before the first frame.
    auto answer = std::make_shared<std::string>();
    mOpener = answer;
    mOpenerQuery = zopCore::cThreadPool::shared().submit(
        [this, answer] { *answer = getURLSchemeHandler().getDefaultHandler(kScheme); }, "cQuoravexUI opener");
}

std::string cQuoravexUI::currentOpener()
{
    auto const query = std::exchange(mOpenerQuery, nullptr);
    auto const answer = std::exchange(mOpener, nullptr);
    if (!query)
        return getURLSchemeHandler().getDefaultHandler(kScheme);
    query->wait();
    return query->getState() == zopCore::cThreadPool::cTicket::kFinished && !query->getFailure()
               ? *answer
               : getURLSchemeHandler().getDefaultHandler(kScheme);
}

void cQuoravexUI::checkDefaultProtocolHandlers(bool force, std::function<void()> completion)
{
    auto const preferences = zopUtilities::cPreferences::getUserPreferences();
    bool const ask = !preferences || preferences->getBool(kAskToSetDefaultPreference, true);
    // The start-up's check takes the answer asked for at the start; the menu's asks anew.
    std::string const current = force ? getURLSchemeHandler().getDefaultHandler(kScheme) : currentOpener();
    if (!force)
    {
        bool const sameApplication = cURLSchemeHandler::getApplicationId(current) ==
                                     cURLSchemeHandler::getApplicationId(cURLSchemeHandler::kDesktopEntry);
        if (!ask || sameApplication)
            return;
    }
    // A program that no desktop entry can start where it lies is told so instead.
    std::string const obstacle = getURLSchemeHandler().whyLinksCannotBeOpenedHere();
    auto const pane = obstacle.empty() ? linkOffer() : linkObstacleNotice(obstacle);
    pane->setChecked(!ask);
    std::weak_ptr<zopUI::cOptionPaneOptions> weakPane = pane;
    pane->setCompletionHandler(
        [this, weakPane, completion, offered = obstacle.empty()](zopUI::UserOption answer)
        {
            if (offered && zopUI::isPositiveOption(answer) &&
                !getURLSchemeHandler().setDefaultHandler(kScheme, "URL:QRX Protocol"))
                platform::foundation::writeSystemLog("Quoravex could not be made the opener of x-qrx links.");
            auto const shown = weakPane.lock();
            if (auto const store = zopUtilities::cPreferences::getUserPreferences(); store && shown)
                store->setBool(kAskToSetDefaultPreference, !shown->checked());
            if (completion)
                completion();
        });
    askQuestion(pane);
}

std::shared_ptr<zopUI::cOptionPaneOptions> cQuoravexUI::linkOffer()
{
    auto pane = std::make_shared<zopUI::cOptionPaneOptions>(
        nullptr, getDisplayName(), zopCore::cNativeLocalization::getString(982), 2, zopUI::kMessageQuestion);
    pane->setElevatedButton(4);
    pane->setCheckBoxMessage(zopCore::cNativeLocalization::getString(981));
    return pane;
}

std::shared_ptr<zopUI::cOptionPaneOptions> cQuoravexUI::linkObstacleNotice(std::string const& reason)
{
    constexpr int kOKOnly = 4;
    zopCore::cString const message =
        zopCore::cString(reason) +
        zopCore::cString(
            " Nothing was changed on the desktop. Quoravex opens its links once it is started from "
            "a folder whose path the desktop can name.");
    auto pane = std::make_shared<zopUI::cOptionPaneOptions>(
        nullptr, message, zopCore::cString("Quoravex links cannot be opened from where Quoravex lies"),
        kOKOnly, zopUI::kMessageInformation);
    pane->setCheckBoxMessage(zopCore::cString("Do not show this again"));
    return pane;
}

std::shared_ptr<cSplashWindow> cQuoravexUI::makeSplashWindow()
{
    return std::make_shared<cStartupSplash>();
}

zopUI::UserOption cQuoravexUI::showOptionPane(std::shared_ptr<zopUI::cOptionPaneOptions> const& options)
{
    return zopUI::cOptionPane::showOptionPaneInMainThread(options);
}

void cQuoravexUI::answered(zopUI::cQuestionOptions& callerOptions, zopUI::cQuestionOptions const& pane,
                           bool splashWasVisible, zopUI::UserOption answer)
{
    callerOptions.setChecked(pane.checked());
    int const mode = getSplashAfterQuestion();
    if (splashWasVisible && (mode == 0 || (mode == 1 && zopUI::isPositiveOption(answer))))
        showSplashWindow();
    setSplashAfterQuestion(0);
}

} // namespace Quoravex
