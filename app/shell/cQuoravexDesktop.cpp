/*
 * Adds windows, links and files to the start-up of the base class. run() initializes the
 * application and starts a cInitializerDesktop; setUIManager() later publishes the UI manager
 * through which the windows and the lesson view are reached. The second command-line pass sends
 * its arguments to openLink() or openFile(), which end in a lesson page, an offer to import
 * bookmarks or a notice to the user. mUIManager may be null, so each user of it tests it first.
 * The destructor withdraws what the constructor and setUIManager() published.
 */
#include "app/shell/cQuoravexDesktop.h"

#include "app/base/QRXProperty.h"
#include "app/base/cProductIdentity.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/datasets/LocalizedText.h"
#include "app/lessons/cLessonView.h"
#include "app/shell/cInitializerDesktop.h"
#include "app/shell/cShellDatasetApplication.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIManagerStateViews.h"
#include "app/uimanager/cUIServices.h"
#include "io/cFile.h"
#include "io/cURI.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cQuestionOptions.h"
#include "ui/cWindow.h"
#include "utilities/cFutureAction.h"

#include <functional>
#include <typeinfo>

namespace Quoravex
{

cQuoravexDesktop::cQuoravexDesktop()
{
    setApplicationName(getProductIdentity().mProductName);
    setCompanyName(getProductIdentity().mMakerName);
    cDatasetApplication::set(std::make_shared<cShellDatasetApplication>());
    // A bookmark store still writing on its worker is waited for, with the
    // saves asked for meanwhile, so that quitting loses none of them.
    mQuitConnection = zopCore::cScopedConnection(willQuit,
                                                 []
                                                 {
                                                     // The store is looked up when the application quits,
                                                     // because initialize() makes the managers only after
                                                     // this constructor. Quitting before that finds none
                                                     // and has nothing to wait for.
                                                     if (auto const store = favoritesStore())
                                                         store->finishWrites();
                                                 });
}

cQuoravexDesktop::~cQuoravexDesktop()
{
    // The update listener captures this, so it is removed before the lines below touch any
    // property.
    QRXPropertyStore::removeListeners(this);
    endViewPreferences();
    // Entries are withdrawn only if a UI manager was set. The manager itself lives on in
    // mUIManager until the members are destroyed.
    if (mUIManager)
    {
        QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
        QRXPropertyStore::removeProperty(QRXProperty::kStateCoordinator);
        cStateViews::set(nullptr);
    }
    cDatasetApplication::set(nullptr);
}

std::shared_ptr<zopCore::cApplication> cQuoravexDesktop::createApplication()
{
    return std::make_shared<cQuoravexDesktop>();
}

std::shared_ptr<cQuoravexDesktop> cQuoravexDesktop::getInstance()
{
    auto application = std::dynamic_pointer_cast<cQuoravexDesktop>(zopCore::cApplication::getApplication());
    if (!application)
        throw std::bad_cast();
    return application;
}

// A result of 1 says that the launch stage started, not that start-up is complete. Any other
// result, such as 3, becomes the cancel status.
zopCore::ExitStatus cQuoravexDesktop::run()
{
    if (!initialize(zopCore::cString()))
        return zopCore::kExitStatusFailure;
    return initializeQuoravex(std::make_shared<cInitializerDesktop>()) == 1 ? zopCore::kExitStatusOK
                                                                            : zopCore::kExitStatusCancel;
}

// The update settings are made before the base class starts the initializer. An empty "updateURL"
// leaves the feed as it is.
int cQuoravexDesktop::initializeQuoravex(std::shared_ptr<cInitializer> const& initializer)
{
    zopCore::cString const feed = getOption(zopCore::cString("updateURL"));
    if (!feed.isEmpty())
        setUpdateFeed(zopIO::cURI(feed));
    setAutomaticUpdateChecks(QRXPropertyStore::getBoolProperty(QRXProperty::kForceUpdateCheck));
    // The flag keeps a second call from registering the listener twice. The property says
    // "disable" while the setter expects "enabled", hence the negation: true in the property
    // passes false. The value has to be stored as a bool, or the cast throws.
    if (!mListensToUpdates)
    {
        // Updates come through the system's packages: these settings only decide
        // what the update service would offer; nothing is downloaded or installed.
        QRXPropertyStore::addPropertyListener(QRXProperty::kDisableUpdates, this,
                                              [this](QRXProperty, boost::any value)
                                              { setSoftwareUpdateEnabled(!boost::any_cast<bool>(value)); });
        mListensToUpdates = true;
    }
    return cQuoravexUI::initializeQuoravex(initializer);
}

// Null withdraws the manager from the record, the properties and the state views; setting the same
// manager again does nothing.
void cQuoravexDesktop::setUIManager(std::shared_ptr<cUIManager> const& manager)
{
    if (manager == mUIManager)
        return;
    mUIManager = manager;
    // The record first: listeners to the published manager read it from there.
    updateUIServices(
        [&manager](sQuoravexUIServices& services)
        {
            services.mUIManager = manager;
            services.mStateCoordinator = manager;
        });
    // Stored as a pointer to the base class, the type under which readers of this property ask for
    // it. It is set before kUIManager, so a listener to that property already finds the
    // coordinator.
    QRXPropertyStore::setProperty(QRXProperty::kStateCoordinator,
                                  std::static_pointer_cast<cApplicationStateCoordinator>(manager));
    QRXPropertyStore::setProperty(QRXProperty::kUIManager, manager);
    // Skipped when the record holds no tool manager or the new UI manager is null, as there is
    // then no window to attach to.
    if (auto const tools = cUIServices::get().mToolManager.lock(); tools && manager)
        tools->attachToWindow(manager->getMainWindow());
    // Saved states capture and apply the views through the UI manager.
    cStateViews::set(manager ? std::make_shared<cUIManagerStateViews>(manager, getPlaneManager()) : nullptr);
}

void cQuoravexDesktop::setMainWindowDisplayable(bool displayable)
{
    if (auto const window = getMainWindow())
        window->setDisplayable(displayable);
    // The second window is known only to the UI manager, so without a manager or a second window
    // only the main window is changed.
    if (auto const second = mUIManager ? mUIManager->getSecondWindow() : nullptr)
        second->setDisplayable(displayable);
}

void cQuoravexDesktop::setMainWindowVisible(bool visible)
{
    if (auto const window = getMainWindow())
        window->setVisible(visible);
    if (auto const second = mUIManager ? mUIManager->getSecondWindow() : nullptr)
        second->setVisible(visible);
}

// With the OK status a listener may refuse, and the application then keeps running. With any other
// status quitting is first made not cancellable, and a refusal is overridden below.
void cQuoravexDesktop::quit(zopCore::ExitStatus status)
{
    zopCore::cApplication::setExitStatus(status);
    zopUI::cUIApplication::setExitStatus(status);
    if (status != zopCore::kExitStatusOK)
        setQuitCancellable(false);
    if (zopUI::cUIApplication::quit() || status == zopCore::kExitStatusOK)
        return;
    // A listener refused although start-up failed: the program ends all the same,
    // rather than running on without a window.
    platform::foundation::writeSystemLog("Quitting after a failure although a quit listener refused.");
    // Fired directly, so that the willQuit listeners run in spite of the refusal, among them the
    // constructor's wait for bookmark writes.
    willQuit.fire();
}

void cQuoravexDesktop::processCommandLineArgument(ArgumentIterator& argument, ArgumentIterator end)
{
    if (argument->equalsIgnoreCase(zopCore::cString("-url")))
    {
        // The link is every argument after "-url", joined; no other handler sees them.
        zopCore::cString link;
        // The increment comes first, so "-url" itself is left out. The parts are joined without a
        // space: "-url", "ab", "cd" gives "abcd". The iterator ends at the end, which the loop in
        // processCommandLine() tests for.
        while (++argument != end)
            link += *argument;
        openLink(link);
        return;
    }
    // What follows "--" reaches the application as the desktop's open events.
    if (*argument == zopCore::cString("--"))
    {
        // Moving to the end makes the caller's loop stop, so nothing after "--" is handled twice.
        argument = end;
        return;
    }
    // The suffix alone is enough, whatever stands before the argument. The argument is not
    // consumed: the base class gets it next, too.
    if (argument->endsWithIgnoreCase(zopCore::cString(".qbm")) || namesAFile(argument))
        openFile(*argument);
    cQuoravexUI::processCommandLineArgument(argument, end);
}

// Tells a file from an option or an option's value. For the command line "prog", "-locale", "de",
// "notes", the first is the program, the second has a dash and "de" follows one, so all three give
// false; "notes" follows "de" and gives true.
bool cQuoravexDesktop::namesAFile(ArgumentIterator argument) const
{
    if (argument->isEmpty() || argument->startsWith(zopCore::cString("-")))
        return false;
    // An open event's list holds only what is to be opened.
    auto const& own = getArguments();
    // Whether the argument belongs to the command line is decided by its address. std::less orders
    // pointers into different arrays reliably, which the built-in comparison does not promise.
    std::less<ArgumentIterator> const before;
    if (before(argument, own.begin()) || !before(argument, own.end()))
        return true;
    // The test for the first element has to come first, since there is no element before it to
    // read.
    return argument != own.begin() && !(argument - 1)->startsWith(zopCore::cString("-"));
}

// Existence is tested first, so a missing "a.qbm" is reported as missing, an existing "a.txt" as a
// kind that is not opened, and only an existing "a.qbm" leads to the import question.
void cQuoravexDesktop::openFile(zopCore::cString const& argument)
{
    zopIO::cFile const file{zopIO::cUNCPath(argument)};
    zopCore::cString const name = zopCore::cString("\u201C") + argument + zopCore::cString("\u201D");
    if (!file.exists())
        tellUser(name + " cannot be opened", "There is no file or folder of that name.");
    else if (!argument.endsWithIgnoreCase(zopCore::cString(".qbm")))
        tellUser(name + " cannot be opened",
                 "Quoravex opens bookmark archives (.qbm) given on its command line, and links given after "
                 "-url; other files and folders are not opened.");
    else
        offerBookmarkImport(file);
}

// Posted: the start-up's pass over the command line runs before the main window
// shows, and the message belongs over it.
void cQuoravexDesktop::tellUser(zopCore::cString const& title, zopCore::cString const& message)
{
    zopUtilities::cFutureAction::schedule(
        [title, message]
        {
            constexpr int kOKOnly = 4;
            // By the time this runs the application may be gone, and the notice is then dropped.
            // Without a UI manager the question gets a null window.
            auto const application =
                std::dynamic_pointer_cast<cQuoravexDesktop>(zopCore::cApplication::existingApplication());
            if (!application)
                return;
            auto const manager = application->getUIManager();
            auto const window =
                manager ? std::shared_ptr<zopUI::cComponent>(manager->getMainWindow()) : nullptr;
            application->askQuestion(std::make_shared<zopUI::cOptionPaneOptions>(
                window, message, title, kOKOnly, zopUI::kMessageWarning, [](zopUI::UserOption) {}));
        });
}

void cQuoravexDesktop::openLink(zopCore::cString const& link)
{
    // The length is tested before the text is parsed, and the notice for this case does not repeat
    // the link.
    if (link.length() > cLessonView::kMaximumLinkLength)
    {
        auto const [title, message] = cLessonView::overlongLinkNotice();
        tellUser(title, message);
        return;
    }
    // The scheme is tested before the lesson view is looked for, so a refused link is reported
    // even while there is no view.
    if (!cLessonView::isLessonScheme(zopIO::cURI(link)))
    {
        tellUser(
            zopCore::cString("The link \u201C") + link + zopCore::cString("\u201D cannot be opened"),
            "Links given after -url open in the lesson pane only as http, https, file or x-qrx addresses.");
        return;
    }
    // The lesson view tells share links, lesson pages and the application's own
    // addresses apart; before it exists the link is dropped.
    auto const lesson =
        mUIManager ? std::dynamic_pointer_cast<cLessonView>(mUIManager->getLessonView()) : nullptr;
    if (lesson)
        lesson->setPage(zopIO::cURI(link));
}

// askQuestion()'s return value is not used; the import starts from the callback. The archive is
// captured by value so that the callback does not depend on the caller's object.
void cQuoravexDesktop::offerBookmarkImport(zopIO::cFile const& archive)
{
    constexpr int kImportQuestion = 1005;
    constexpr int kQuestionType = 2;
    constexpr int kDefaultAnswer = 4;
    auto const window =
        mUIManager ? std::shared_ptr<zopUI::cComponent>(mUIManager->getMainWindow()) : nullptr;
    auto const question = std::make_shared<zopUI::cOptionPaneOptions>(
        window, zopCore::cString(),
        localizedStringReplace(kImportQuestion, "<FILENAME>", archive.getPath().getPath().getLastComponent()),
        kQuestionType, zopUI::kMessagePlain,
        [archive](zopUI::UserOption answer)
        {
            // The store is looked up again at the answer, as it may no longer exist by then.
            // Without a positive answer nothing is imported.
            auto const store = favoritesStore();
            if (!store || !zopUI::isPositiveOption(answer))
                return;
            store->importFavoritesInBackground(zopIO::cPath(), archive,
                                               cFavoritesManager::askDuplicatesQuestion(), nullptr, {});
        });
    question->setElevatedButton(kDefaultAnswer);
    askQuestion(question);
}

} // namespace Quoravex
