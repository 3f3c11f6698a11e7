/*
 * Runs the part of start-up that needs no window. The constructor stores property defaults,
 * initialize() layers saved settings and command-line options over them, then installs the error
 * callback and makes the first managers, and initializeQuoravex() hands over to an initializer.
 * Managers are published twice: in the process-wide property store and in the mServices record,
 * from which each change sends a fresh constant copy to cStateServices. setDatasetManager() reads
 * the shared-state and pin managers back from that record, so it finds them only after
 * initialize(). The destructor withdraws managers and records while the members they use still
 * exist.
 */
#include "app/shell/cQuoravex.h"

#include "app/base/QRXProperties.h"
#include "app/base/StoredSecret.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cBookmarkDialogs.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cDatasetStateRecords.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/developer/cDevelopment.h"
#include "app/sharing/cClassroomManagerDesktop.h"
#include "app/sharing/cSynchronizedStateClient.h"
#include "app/sharingviews/cApplicationWorkspace.h"
#include "app/sharingviews/cSharedStateManagerDesktop.h"
#include "app/shell/CommandLineOptions.h"
#include "app/shell/cInitializer.h"
#include "app/shell/cModelManager.h"
#include "app/shell/cViewPreferences.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cStateServices.h"
#include "app/state/cXRStateController.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/cQRXPinManager.h"
#include "core/Number.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "core/cNativeLocalization.h"
#include "core/cSystem.h"
#include "crypto/cFileKeyStore.h"
#include "math/Color3.h"
#include "math/Color4.h"
#include "networking/cDownloadManager.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cFutureAction.h"
#include "utilities/cPreferences.h"
#include "utilities/cPreferencesJSON.h"
#include "utilities/logUserDefaults.h"

#include <typeinfo>
#include <utility>

namespace Quoravex
{

namespace
{
// Names the file on disk, its registration and the default file name alike, so the three cannot
// drift apart.
constexpr char kPreferencesFileName[] = "preferences-v6.json";

// boost::any keeps the exact type it is given, and a reader has to ask for that same type. That is
// why publishManagers() turns some managers into pointers to their base class before storing them:
// a stored pointer to the derived class would not be found under the base type.
void set(QRXProperty id, boost::any const& value)
{
    QRXPropertyStore::setProperty(id, value);
}

// The user's preferences live in the application's configuration folder
// ($XDG_CONFIG_HOME/Quoravex), beside its key store. A damaged or oversized file,
// or what is no file, is moved aside by the store, which then starts empty; one
// it cannot read is left alone, and nothing is saved over it. The user is told
// once the application has started; a save that fails or a change the store
// drops is told when it happens.
void registerUserPreferences()
{
    auto const file = zopCrypto::cFileKeyStore::defaultLocation().parent_path() / kPreferencesFileName;
    auto const store = std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(file.string()));
    // The listener holds nothing but the problem text, copied into the scheduled action, because
    // the action runs after the listener has returned.
    store->setProblemListener(
        [](zopCore::cString const& problem)
        {
            // Heard on the thread that saved.
            zopUtilities::cFutureAction::schedule(
                [problem]
                {
                    // The application is looked up when the action runs instead of being captured,
                    // so a message that outlives it is dropped. tellUser() is virtual, so the
                    // desktop class can show a window for it.
                    if (auto const application = std::dynamic_pointer_cast<cQuoravex>(
                            zopCore::cApplication::existingApplication()))
                        application->tellUser(zopCore::cString("Your preferences could not be saved"),
                                              problem);
                });
        });
    // restoreViewPreferences() and applicationStarted() get this store back through
    // getUserPreferences() and cast it to cPreferencesJSON; a store of another class would make
    // both skip their work.
    zopUtilities::cPreferences::registerPreferences(zopUtilities::cPreferences::kUserLocation,
                                                    zopCore::cString(kPreferencesFileName), store);
}
} // namespace

// These values are the lowest layer: restored view settings and options are applied later and may
// replace them. Thumbnails, for example, start as true and become false with the option
// "disable-thumbnails". The hovered structure is stored as a shared number object, not as a plain
// int, so that those who follow it hold the same object and see its changes.
cQuoravex::cQuoravex()
{
    set(QRXProperty::kHoverStructure, std::make_shared<zopCore::Number<int>>(0));
    set(QRXProperty::kShowCrossSectionNumbers, false);
    set(QRXProperty::kAxesVisible, true);
    set(QRXProperty::kSliceWidth, zopVolumeApp::cVolumeAppDataset::kFittedViewWidth);
    set(QRXProperty::kPinManagerColor, zopMath::Color4<float>(0.4f, 0.4f, 0.4f, 0.8f));
    set(QRXProperty::kSceneColor, zopMath::Color4<float>(0.1f, 0.1f, 0.1f, 0.8f));
    set(QRXProperty::kShowLabels, true);
    set(QRXProperty::kShowHoverLabelAlways, false);
    set(QRXProperty::kHeadsetBudgetReadout, false);
    set(QRXProperty::kApplyViewState, true);
    set(QRXProperty::kBackgroundColor, zopMath::Color3<float>::kBlack);
    set(QRXProperty::kThumbnails, true);
}

cQuoravex::~cQuoravex()
{
    // Comes first, so that nothing the teardown below does to the properties is saved as the
    // user's choice.
    endViewPreferences();
    // The managers go with the application, not with the process-wide store at
    // exit: their destructors use the store. Listeners go before what they follow.
    for (QRXProperty const id :
         {QRXProperty::kToolbarManager, QRXProperty::kToolManager, QRXProperty::kModelManager,
          QRXProperty::kPinManager, QRXProperty::kUndoManager})
        QRXPropertyStore::removeProperty(id);
    // Skipped when no dataset manager was set. Removing the store's entry does not yet end the
    // manager: mDatasetManager holds it until the members are destroyed, after this body.
    if (mDatasetManager)
    {
        QRXPropertyStore::removeProperty(QRXProperty::kCurrentDataset);
        QRXPropertyStore::removeProperty(QRXProperty::kDatasetManager);
        cDatasetStateRecords::set(nullptr);
    }
    // The records are emptied after the loop above, so a manager destroyed there can still read
    // them.
    cStateServices::set(nullptr);
    cUIServices::set(nullptr);
}

// No application and an application of another class both end in std::bad_cast, so a caller needs
// no null check. Code that may run while the application is going uses existingApplication() and
// tests the result instead.
std::shared_ptr<cQuoravex> cQuoravex::getInstance()
{
    auto application = std::dynamic_pointer_cast<cQuoravex>(zopCore::cApplication::getApplication());
    if (!application)
        throw std::bad_cast();
    return application;
}

// The order decides which value wins: the constructor's defaults, then the saved view settings,
// then the options. The preferences have to be registered before restoreViewPreferences() looks
// for them, and the arguments parsed before applyOptions() asks for an option.
bool cQuoravex::initialize(zopCore::cString const&)
{
    zopUtilities::cPreferences::setDefaultFileName(zopCore::cString(kPreferencesFileName));
    registerUserPreferences();
    parseCommandLine(getArguments(), 1, true);
    storeDefaults();
    restoreViewPreferences();
    processCommandLine(getArguments(), true);
    // What the command line sets holds for this start only.
    if (mViewPreferences)
        mViewPreferences->follow();
    // Installed before the managers are made, so that an error record dispatched during their
    // construction already reaches handleError().
    installErrorCallback();
    publishManagers();
    return true;
}

// Accepts null, which withdraws the manager: the record, the property and the followers are then
// given null, and no new connection is made.
void cQuoravex::setDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    // The connection to the previous manager is cut first, so that its dataset changes no longer
    // lead to the models-loaded event.
    mDatasetManagerConnection.reset();
    mDatasetManager = manager;
    if (manager)
        manager->setSharedStateManager(mServices.mSharedStateManager.lock());
    // Manager and current dataset change in one step. Two separate updates would publish a record
    // in between that pairs the new manager with the old dataset.
    updateServices(
        [&manager](sQuoravexServices& services)
        {
            services.mDatasetManager = manager;
            services.mCurrentDataset = cStateServices::currentDatasetOf(manager);
        });
    // The pin manager is made first: it is handed the managers it follows.
    if (auto const pins = std::dynamic_pointer_cast<cQRXPinManager>(mServices.mPinManager.lock()))
        pins->setDatasetManager(manager);
    set(QRXProperty::kDatasetManager, manager);
    // Nothing happens here while the user interface's record holds no UI manager.
    if (auto const ui = cUIServices::get().mUIManager.lock())
        ui->setDatasetManager(manager);
    // A new model manager is made on each call. It takes no arguments, so it is constructed only
    // after the record and the property name the new dataset manager.
    auto modelManager = std::make_shared<cModelManager>();
    modelManager->setAutoHighlight(hasOption(zopCore::cString("enableAutoHighlight")));
    set(QRXProperty::kModelManager, modelManager);
    if (!manager)
        return;
    mDatasetManagerConnection = zopCore::cScopedConnection(
        manager, manager->mDatasetChangedEvent,
        [this](std::shared_ptr<cQuoravexDataset> current, std::shared_ptr<cQuoravexDataset>)
        {
            // A null current dataset has no models to wait for, so nothing fires. The callback's
            // flag is ignored: the event fires for true and false alike.
            if (current)
                current->onModelsLoaded([this](bool) { mModelsLoadedEvent.fire(); });
        });
}

void cQuoravex::applicationStarted()
{
    // A damaged bookmark store found while loading is told over the shown window.
    if (auto const favorites =
            QRXPropertyStore::getProperty<std::shared_ptr<cFavoritesManager>>(QRXProperty::kFavoritesManager))
        favorites->tellLoadProblem();
    // So is a preferences file that was set aside or left unread: the defaults
    // are in use.
    if (auto const preferences = std::dynamic_pointer_cast<zopUtilities::cPreferencesJSON>(
            zopUtilities::cPreferences::getUserPreferences()))
        if (zopCore::cString const problem = preferences->takeLoadProblem(); !problem.isEmpty())
            tellUser(zopCore::cString("Your preferences could not be read"), problem);
    mStartedEvent.fire();
    // The exchange empties the member while taking the notice out, so a second call of this method
    // does not tell it again.
    if (auto const refused = std::exchange(mRefusedOption, std::nullopt))
        tellUser(refused->first, refused->second);
}

// askQuestion() takes a shared pointer, which a plain reference cannot supply, hence the clone.
// Only the checked flag travels back; anything else changed in the clone is lost to the caller.
zopUI::UserOption cQuoravex::ask(zopUI::cQuestionOptions& options)
{
    std::shared_ptr<zopUI::cQuestionOptions> copy = options.clone();
    zopUI::UserOption const answer = askQuestion(copy);
    options.setChecked(copy->checked());
    return answer;
}

zopUI::UserOption cQuoravex::askQuestion(std::shared_ptr<zopUI::cQuestionOptions> const&)
{
    // The options are not looked at, so ask() copies back the checked flag just as the clone had
    // it.
    return 3;
}

// Progress, migration flag and developer tools are all in place before start(), because start-up
// goes on to a worker thread and a later setting could reach it too late. The desktop's run()
// compares the result with 1.
int cQuoravex::initializeQuoravex(std::shared_ptr<cInitializer> const& initializer)
{
    mInitializer = initializer;
    setProgress(initializer);
    // Preferences that already have content make the initializer skip the migration; an empty or
    // absent store leaves it on.
    auto const preferences = zopUtilities::cPreferences::getUserPreferences();
    initializer->setMigrationSkipped(preferences && preferences->hasContent());
    // The developer tools, published for the menus; development features only
    // with the option "develop".
    auto const development = std::make_shared<cDevelopment>();
    set(QRXProperty::kDevelopment, development);
    development->setDevelopmentEnabled(hasOption(zopCore::cString("develop")));
    return initializer->start(kLaunchStage) ? 1 : 3;
}

// Written as one entry, so the title "Import" with the message "done" becomes "Import: done".
void cQuoravex::tellUser(zopCore::cString const& title, zopCore::cString const& message)
{
    platform::foundation::writeSystemLog((title + ": " + message).toStdString());
}

// A null error still makes an entry, with empty text.
void cQuoravex::handleError(std::shared_ptr<zopCore::cError> const& error)
{
    platform::foundation::writeSystemLog(error ? error->getMessage().toStdString() : std::string());
}

// The first pass ignores the argument list and works from the parsed option map; only the second
// pass walks the list, starting at its first element.
void cQuoravex::processCommandLine(zopCore::cArray<zopCore::cString> const& arguments, bool firstPass)
{
    if (firstPass)
    {
        // The program named the options that nothing reads before it started.
        applyOptions();
        return;
    }
    ArgumentIterator argument = arguments.begin();
    ArgumentIterator const end = arguments.end();
    while (argument != end)
    {
        processCommandLineArgument(argument, end);
        // A handler leaves the iterator on the last argument it used, or at the end. The end is
        // tested before the increment, which would otherwise step past it. For the list "prog",
        // "-url", "x", the handler called on "-url" returns with the iterator at the end, and the
        // loop stops.
        if (argument == end || ++argument == end)
            break;
    }
}

zopCore::cString cQuoravex::getProductName() const
{
    return zopCore::cNativeLocalization::getString(418);
}

zopCore::cString cQuoravex::protectText(zopCore::cString const& text) const
{
    return protectStoredSecret(text);
}

zopCore::cString cQuoravex::recoverText(zopCore::cString const& text) const
{
    return recoverStoredSecret(text);
}

// An option that is absent leaves the present value alone, with one exception: the locale is set
// in either case, to the named one or to the system's.
void cQuoravex::applyOptions()
{
    auto option = [this](char const* name) { return hasOption(zopCore::cString(name)); };
    if (option("debug"))
        set(QRXProperty::kDebugOptions, true);
    if (option("lesson-index"))
        set(QRXProperty::kLessonIndexAddress, getOption(zopCore::cString("lesson-index")));
    if (option("verbose"))
        zopCore::cErrorProducer::setShowAllErrors(true);
    zopCore::cLocale::setCurrentLocale(option("locale")
                                           ? zopCore::cLocale(getOption(zopCore::cString("locale")))
                                           : zopCore::cLocale::getSystemLocale());
    // Verbose transfers keep authorisation headers and cookies out of the log.
    if (option("verbose-network"))
        zopNetworking::cDownloadManager::setVerbose(true);
    if (option("ignore-proxy"))
        zopNetworking::cDownloadManager::setProxyDisabled(true);
    if (option("background-color"))
        applyBackgroundColor(getOption(zopCore::cString("background-color")));
    if (option("disable-thumbnails"))
        set(QRXProperty::kThumbnails, false);
    if (option("xr-lite-support"))
        set(QRXProperty::kHeadsetBudgetReadout, true);
    // Holds start-up here until a debugger is attached. The error callback and the managers do not
    // exist yet, so their construction can be stepped through; without a debugger initialize()
    // does not return.
    if (option("wait-for-debugger"))
        while (!zopCore::cSystem::isDebuggerAttached())
            zopCore::cSystem::sleep(1000);
    // Secret keys are masked in this dump; the ad hoc classroom's password is
    // kept protected, and a protected secret is a secret all the same.
    if (option("output-defaults"))
    {
        // Marking has to come before the dump, which masks only the keys it knows as secret by
        // then.
        zopUtilities::markSecretPreference(zopCore::cString(cClassroomManagerDesktop::kAdhocPasswordKey));
        zopUtilities::logUserDefaults();
    }
}

// The text is converted before set() is reached, so a refusal leaves the property untouched. This
// runs inside initialize(), long before a window shows, so the notice is kept in mRefusedOption
// until applicationStarted() takes it.
void cQuoravex::applyBackgroundColor(zopCore::cString const& text)
{
    try
    {
        set(QRXProperty::kBackgroundColor, backgroundColorFromText(text));
    }
    catch (zopCore::cExceptionBase const& refused)
    {
        // A mistyped colour is no reason not to start: the background keeps its
        // default and the user is told why once the window is up.
        platform::foundation::writeSystemLog(refused.getMessage().toStdString());
        mRefusedOption.emplace(
            zopCore::cString("The background colour was not changed"),
            zopCore::cString("\u201C") + text +
                zopCore::cString("\u201D is not a colour. The option -background-color takes "
                                 "# and six hexadecimal digits, for example #336699; the "
                                 "usual background is used."));
    }
}

// Loads the saved settings but does not start saving changes; initialize() calls follow() for that
// after the options are applied. Without a JSON store the member stays empty, and initialize()
// then skips follow().
void cQuoravex::restoreViewPreferences()
{
    mViewPreferences.reset();
    auto const store = std::dynamic_pointer_cast<zopUtilities::cPreferencesJSON>(
        zopUtilities::cPreferences::getUserPreferences());
    if (!store)
        return;
    mViewPreferences = std::make_unique<cViewPreferences>(store);
    mViewPreferences->restore();
}

// May be called more than once, since resetting an empty pointer does nothing. The desktop's
// destructor calls it first, and this class's destructor calls it again.
void cQuoravex::endViewPreferences()
{
    mViewPreferences.reset();
}

// A reader that holds an earlier copy keeps it unchanged and meets the new values when it next
// asks cStateServices. mServices itself has no lock, so changes have to be made by one thread at a
// time.
void cQuoravex::updateServices(std::function<void(sQuoravexServices&)> const& change)
{
    change(mServices);
    cStateServices::set(std::make_shared<sQuoravexServices const>(mServices));
}

// The shared-state and pin managers are locked when read from the record, so the record does not
// keep them alive; their entries in the property store do, once the local pointers here are gone.
void cQuoravex::publishManagers()
{
    mPlaneManager = std::make_shared<cPlaneManager>();
    updateServices([this](sQuoravexServices& services) { services.mPlaneManager = mPlaneManager; });
    set(QRXProperty::kPlaneManager, mPlaneManager);
    auto const sharing = std::shared_ptr<cSharedStateManager>(std::make_shared<cSharedStateManagerDesktop>());
    set(QRXProperty::kSharedStateManager, sharing);
    updateServices([&sharing](sQuoravexServices& services) { services.mSharedStateManager = sharing; });
    auto const favorites = std::make_shared<cFavoritesManager>();
    // Bookmarks and shared states carry a picture of the views they were made from.
    favorites->setThumbnailCapture(&cUIManager::createStateThumbnail);
    // The window is looked up when a question is asked, because no UI manager has been published
    // at this point of start-up. Null is returned while there is none.
    favorites->setQuestionWindow(
        []
        {
            auto const ui = cUIManager::getPublished();
            return ui ? ui->getMainWindow() : nullptr;
        });
    favorites->setDialogs(std::make_shared<cBookmarkDialogs>());
    set(QRXProperty::kFavoritesManager, favorites);
    auto const classrooms = std::shared_ptr<cClassroomManager>(std::make_shared<cClassroomManagerDesktop>());
    set(QRXProperty::kClassroomManager, classrooms);
    updateServices(
        [&favorites, &classrooms](sQuoravexServices& services)
        {
            services.mFavoritesManager = favorites;
            services.mClassroomManager = classrooms;
        });
    // Stored under the base class; setDatasetManager() casts it back to cQRXPinManager to hand it
    // the dataset manager.
    auto const pins = std::shared_ptr<zopVolumeApp::cPinManager>(std::make_shared<cQRXPinManager>());
    updateServices([&pins](sQuoravexServices& services) { services.mPinManager = pins; });
    set(QRXProperty::kPinManager, pins);
    auto const client = std::make_shared<cSynchronizedStateClient>(
        cSynchronizedStateClient::kApplicationSyncMask,
        std::vector<uint8_t>{cSynchronizedStateClient::kApplicationStateType}, &makeApplicationWorkspace);
    set(QRXProperty::kSynchronizedStateClient, client);
    classrooms->setStateClient(client);
    auto const headset = std::make_shared<cXRStateController>();
    set(QRXProperty::kXRStateController, headset);
    updateServices([&headset](sQuoravexServices& services) { services.mXRStateController = headset; });
}

// Unlike updateServices(), this keeps no record in the application: cUIServices holds it and
// applies the change.
void cQuoravex::updateUIServices(std::function<void(sQuoravexUIServices&)> const& change)
{
    cUIServices::update(change);
}

// A repeated call keeps the existing connection, so an error is handled once. Capturing this is
// sound because the connection is the last member and ends before the others are destroyed.
void cQuoravex::installErrorCallback()
{
    if (mErrorConnection.isConnected())
        return;
    mErrorConnection =
        zopCore::cScopedConnection(zopCore::cErrorProducer::getGlobalErrorEvent(),
                                   [this](std::shared_ptr<zopCore::cError> error) { handleError(error); });
}

} // namespace Quoravex
