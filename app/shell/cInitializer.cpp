/*
 * Carries start-up from the launch call to a running application or a quit. The launch stage only
 * schedules the main stage, which runs on a worker thread and builds the services in a fixed
 * order, publishing them through the property store and the application's services for later steps
 * to find. The worker's completion event leads to stageCompleted, which either runs the finishing
 * step or ends the program. Errors take two ways: a step that knows its error dispatches it and
 * returns a failure status, while a thrown exception is reported with the text in mStep.
 */
#include "app/shell/cInitializer.h"

#include "app/base/QRXProperties.h"
#include "app/base/StartupTimes.h"
#include "app/base/cQuoravexError.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/sharing/cClassroomManager.h"
#include "app/shell/PreferencesMigration.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/views/cQRXPinManager.h"
#include "core/cLocale.h"
#include "core/cNativeLocalization.h"
#include "core/cThread.h"
#include "core/cThreadBoundary.h"
#include "graphics/cFont.h"
#include "io/Resources.h"
#include "io/cSystemLocation.h"
#include "io/cURI.h"
#include "morphidex/Languages.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexView.h"
#include "networking/cFileDownloader.h"
#include "networking/cHTTPResponse.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cMouseCursor.h"
#include "ui/cUIApplication.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "utilities/cFutureAction.h"
#include "utilities/cPreferences.h"
#include "utilities/cPreferencesJSON.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Quoravex
{

namespace
{
// The message of a start-up that cannot go on without its term database, which
// comes with the installation.
constexpr char kMissingTermDatabase[] = "The anatomy terms could not be read, so Quoravex will close.";
constexpr char kMissingTermDatabaseDetail[] =
    "They come with Quoravex, whose installation is incomplete or damaged: install Quoravex again. Your "
    "bookmarks and settings are kept.";

// Fetched anew at each use, so the initializer holds no reference to the application.
std::shared_ptr<cQuoravex> application()
{
    return cQuoravex::getInstance();
}

// Damaged text throws, while the two readers below return null for a file they can't get. Callers
// can so skip an absent file without hiding a broken one.
json11::Json parseTermFile(std::string const& text, zopCore::cString const& source)
{
    std::string error;
    json11::Json document = json11::Json::parse(text, error);
    if (!error.empty())
        throw zopCore::cExceptionBase(zopCore::cString("The term file ") + source +
                                      " is damaged: " + zopCore::cString(error));
    return document;
}

json11::Json downloadTermFile(zopIO::cURI const& url)
{
    zopNetworking::cFileDownloader downloader(url);
    downloader.run();
    auto const response = downloader.getResponse();
    auto const data = downloader.getData();
    // Anything but status 200 with a non-empty body counts as absent and gives null; only a body
    // that arrived and doesn't parse throws.
    if (!response || response->getStatusNumber() != 200 || !data || data->getSize() == 0)
        return json11::Json();
    // The length is passed because the downloaded bytes need not end in a zero.
    std::string const text(reinterpret_cast<char const*>(data->getData()),
                           static_cast<size_t>(data->getSize()));
    return parseTermFile(text, url.toString());
}

json11::Json readTermResource(zopCore::cString const& fileName)
{
    auto const path = zopIO::findResourcePath(fileName, zopCore::cLocale::getCurrent());
    if (!path)
        return json11::Json();
    std::ifstream input(path->toString().toStdString(), std::ios::binary);
    if (!input)
        return json11::Json();
    std::ostringstream text;
    text << input.rdbuf();
    return parseTermFile(text.str(), fileName);
}

struct sRelationshipFile
{
    char const* mName;
    // Matters only for downloads under "morphidex-url". When the resources lack a relationship
    // file, loadMorphidex goes on without it whatever this says.
    bool mRequired;
    zopMorphidex::RelationshipType mType;
};

constexpr sRelationshipFile kRelationshipFiles[] = {
    {"part-of.json", true, zopMorphidex::kRelationshipPartOf},
    {"branch.json", true, zopMorphidex::kRelationshipBranch},
    {"regional.json", true, zopMorphidex::kRelationshipRegional},
    {"systemic.json", true, zopMorphidex::kRelationshipSystemic},
    {"tissue.json", true, zopMorphidex::kRelationshipTissue},
    {"group.json", true, zopMorphidex::kRelationshipGroup},
    {"layer.json", false, zopMorphidex::kRelationshipLayer},
};

// A tree file and the property its view is stored under. Trees come from the resources even when
// "morphidex-url" is given, and loadMorphidex fails if one is absent.
struct sTreeFile
{
    char const* mName;
    QRXProperty mId;
};

constexpr sTreeFile kTreeFiles[] = {
    {"regions.json", QRXProperty::kRegionsView},
    {"systems.json", QRXProperty::kSystemsView},
    {"layers.json", QRXProperty::kLayersView},
};
} // namespace

cInitializer::cInitializer()
{
    auto font = std::make_shared<zopGraphics::cFont>();
    font->setSize(14);
    QRXPropertyStore::setProperty(QRXProperty::kLabelFont, font);
}

cInitializer::~cInitializer() = default;

bool cInitializer::start(InitializationStage stage)
{
    if (stage == kLaunchStage)
    {
        // The action holds the initializer weakly, so a pending start does not keep it alive; if
        // it is gone by then, nothing happens. The cast is needed because the weak pointer is to
        // the base cRunnable.
        std::weak_ptr<zopCore::cRunnable> weak = weak_from_this();
        zopUtilities::cFutureAction::schedule(
            [weak]
            {
                if (auto self = std::dynamic_pointer_cast<cInitializer>(weak.lock()))
                    self->start(kMainStage);
            },
            0);
        return true;
    }
    // A disabled stage starts no thread, so neither stageCompleted nor the finishing step follows,
    // and the caller still gets true.
    if (!application()->isStageEnabled(stage))
        return true;
    // Set before the thread starts, because run chooses its work by it on the worker.
    mStage = stage;
    int status = 1;
    mStageEvent.fire(stage, status);
    // The thread shares ownership of this object, so the initializer must itself be held by a
    // shared_ptr; shared_from_this throws otherwise.
    mThread = std::make_shared<zopCore::cThread>(shared_from_this(), true, zopCore::cString("cInitializer"));
    // Connected before the thread starts, so that a stage that ends at once is still reported.
    mThreadConnection =
        zopCore::cScopedConnection(mThread, mThread->getCompletionEvent(),
                                   [this](zopCore::ExitStatus result, zopCore::cExceptionBase const& failure)
                                   { stageCompleted(result, failure); });
    if (auto* ui = dynamic_cast<zopUI::cUIApplication*>(application().get()))
        ui->setInitializationThread(mThread);
    mThread->start();
    return true;
}

void cInitializer::run()
{
    // Stages other than the main one have no work here and succeed at once; stageCompleted then
    // still calls finishInitialization.
    zopCore::ExitStatus const status = mStage == kMainStage ? runMainStage() : kStageSucceeded;
    setExitStatus(status);
}

// The order is binding: later steps look up what earlier ones stored, such as the tool manager
// handed to the pins or the managers a window is built from. Each early return ends in
// stageCompleted, which quits with a failure status.
zopCore::ExitStatus cInitializer::runMainStage()
{
    auto app = application();
    mStep = "start";
    applyPreferenceOverrides();
    cStartupTimes::stepEnded("launch to the preference overrides");
    // Declining returns before the splash window is shown. stageCompleted then calls failStartup
    // with an empty message, so the program quits without an error.
    if (!app->showAgreementIfNecessary())
        return kAgreementDeclined;
    cStartupTimes::stepEnded("agreement");
    app->showSplashWindow();
    if (QRXPropertyStore::getBoolProperty(QRXProperty::kDevelopmentFeatures))
    {
        auto const deployment = getDeploymentPreferences();
        auto const classrooms =
            QRXPropertyStore::getProperty<std::shared_ptr<cClassroomManager>>(QRXProperty::kClassroomManager);
        // The registry is loaded only if the classroom manager exists and the deployment store
        // holds a non-empty access key.
        if (classrooms && deployment && !deployment->getStringAtPath("classrooms/accessKey", {}).isEmpty())
            classrooms->loadClassroomRegistry();
    }
    // The increments in this method and loadMorphidex add up to 0.35 before the datasets: 0.05
    // here, 0.05 in loadMorphidex, 0.05 after it, then 0.1 twice.
    advanceProgress(391, 0.05f);
    // Each mStep text must complete the sentence "Quoravex could not ...", since failStartupOn
    // builds its heading from it: a throw from here on reads "Quoravex could not read the anatomy
    // terms."
    mStep = "read the anatomy terms";
    if (!loadMorphidex())
    {
        // Dispatched here because the returned status carries no text: failStartup gets an empty
        // message and adds no second error.
        dispatchError(std::make_shared<cQuoravexError>(3, zopCore::cString(kMissingTermDatabase),
                                                       zopCore::cString(kMissingTermDatabaseDetail)));
        return kStageFailed;
    }
    cStartupTimes::stepEnded("splash window and term database");
    advanceProgress(386, 0.05f);
    mStep = "prepare its interface";
    migratePreferences();
    auto const tools = std::make_shared<cToolManager>();
    QRXPropertyStore::setProperty(QRXProperty::kToolManager, tools);
    application()->updateUIServices([&tools](sQuoravexUIServices& services)
                                    { services.mToolManager = tools; });
    // The pin manager existed before the tools did, so it is given them now; it is skipped when it
    // is gone or of another type.
    if (auto const pins =
            std::dynamic_pointer_cast<cQRXPinManager>(application()->getServices().mPinManager.lock()))
        pins->setToolManager(tools);
    initializeExtras();
    // Bookmarks are loaded here but marked ready only after createMainWindow, further down.
    if (auto favorites =
            QRXPropertyStore::getProperty<std::shared_ptr<cFavoritesManager>>(QRXProperty::kFavoritesManager))
        favorites->loadFavorites();
    cStartupTimes::stepEnded("preferences migration, tool manager and bookmarks");
    // The theme reads the desktop's colours, which belong to the main thread.
    zopCore::cThreadBoundary::callAndWait([] { zopUI::cOverlayControlMacTheme::useDefaultTheme(); });
    createDatasetManager();
    advanceProgress(389, 0.1f);
    cStartupTimes::stepEnded("overlay theme and dataset manager");
    createManagers();
    createToolbarManager();
    advanceProgress(987, 0.1f);
    cStartupTimes::stepEnded("undo, menu and toolbar managers");
    mStep = "load the datasets";
    int const loaded = loadDatasets();
    // 2 means that loading was stopped, which ends start-up without an error; any other non-zero
    // value is reported first. Both return the same status.
    if (loaded == 2)
        return kStageFailed;
    if (loaded != 0)
    {
        dispatchError(std::make_shared<cQuoravexError>(3, 327, -1));
        return kStageFailed;
    }
    cStartupTimes::stepEnded("datasets loaded");
    advanceProgress(389, 0.0f);
    mStep = "open its window";
    createMainWindow();
    if (auto const favorites =
            QRXPropertyStore::getProperty<std::shared_ptr<cFavoritesManager>>(QRXProperty::kFavoritesManager))
        favorites->setReady();
    cStartupTimes::stepEnded("main window and UI manager");
    // Comes after createMainWindow, because the setting goes to the state coordinator, and without
    // one it is dropped.
    applyBackfaceCulling(readBackfaceCulling());
    advanceProgress(zopCore::cString(), 1.0f);
    return kStageSucceeded;
}

// The base part of the finishing step; an override calls it first and goes on only if it returns
// true. Other stages have nothing to finish.
bool cInitializer::finishInitialization()
{
    if (mStage != kMainStage)
        return true;
    auto app = application();
    app->processCommandLine(app->getArguments(), false);
    // Cleared in both places: the property serves this run, the preference is what
    // migratePreferences reads at the next start. Until here the property keeps the value read by
    // migratePreferences.
    QRXPropertyStore::setProperty(QRXProperty::kFirstTimeUser, false);
    if (auto preferences = zopUtilities::cPreferences::getUserPreferences())
        preferences->setBool("first time user", false);
    return true;
}

void cInitializer::advanceProgress(zopCore::cString const& message, float increment)
{
    // A negative increment changes only the text, as with the -1.0f passed by cInitializerDesktop;
    // an empty message keeps the text and moves only the bar.
    if (increment >= 0.0f)
        setProgress(getProgress() + increment);
    if (!message.isEmpty())
        setMessage(message);
}

void cInitializer::advanceProgress(int messageId, float increment)
{
    advanceProgress(zopCore::cNativeLocalization::getString(messageId), increment);
}

// False when the structures or one of the trees can't be had; relationships and translated terms
// may be absent. A damaged file, or a required one that fails to download, throws instead.
bool cInitializer::loadMorphidex()
{
    advanceProgress(zopCore::cString(), 0.05f);
    json11::Json const structures = loadMorphidexFile("morphidex.json", true);
    auto database = structures.is_null() ? nullptr : zopMorphidex::cMorphidex::create(structures);
    if (!database)
        return false;
    for (sRelationshipFile const& file : kRelationshipFiles)
    {
        json11::Json const relationships = loadMorphidexFile(file.mName, file.mRequired);
        if (!relationships.is_null())
            database->loadRelationships(relationships);
        // Built for every type, even when its file was absent and nothing was loaded for it.
        database->buildRelationshipIndex(file.mType);
    }
    zopCore::cString const locale = zopCore::cLocale::getCurrent().getIdentifier();
    // Translated terms are loaded for any identifier other than exactly "en". The side names are
    // set even when the term file is absent.
    if (locale != zopCore::cString("en"))
    {
        json11::Json const terms = readTermResource("MorphidexTerms.json");
        if (!terms.is_null())
            database->loadTerms(terms);
        zopMorphidex::setSideNames(zopMorphidex::getLanguageIndex(locale),
                                   zopCore::cNativeLocalization::getString(651),
                                   zopCore::cNativeLocalization::getString(652));
    }
    // Published before the trees are read, so a failure below leaves the database in the services;
    // the caller then ends start-up.
    application()->updateServices([&database](sQuoravexServices& services)
                                  { services.mMorphidex = database; });
    QRXPropertyStore::setProperty(QRXProperty::kMorphidex, database);
    for (sTreeFile const& file : kTreeFiles)
    {
        json11::Json const tree = readTermResource(file.mName);
        if (tree.is_null())
            return false;
        std::shared_ptr<zopMorphidex::cMorphidexView> view =
            zopMorphidex::cMorphidexView::create(database, tree);
        if (!view)
            return false;
        QRXPropertyStore::setProperty(file.mId, view);
    }
    return true;
}

json11::Json cInitializer::loadMorphidexFile(zopCore::cString const& fileName, bool required)
{
    auto app = application();
    zopCore::cString const address = app->getOption("morphidex-url");
    if (app->hasOption("morphidex-url"))
    {
        zopIO::cURI const url(zopIO::cURI(address), fileName);
        json11::Json document = downloadTermFile(url);
        // With an address given, an absent "part-of.json" throws, while an absent "layer.json",
        // which is optional, falls through to the resources.
        if (required && document.is_null())
            throw zopCore::cExceptionBase(zopCore::cString("Required morphidex file not found (") +
                                          url.toString() + ")");
        if (!document.is_null())
            return document;
    }
    return readTermResource(fileName);
}

void cInitializer::migratePreferences()
{
    auto const preferences = zopUtilities::cPreferences::getUserPreferences();
    if (!mMigrationSkipped && preferences)
    {
        std::filesystem::path const folder =
            std::filesystem::path(preferences->getFile().localPath()).parent_path();
        // The version 5 file is looked for in the folder of the current user preferences file.
        // Without a user store there is no such folder, and migration is passed over.
        zopIO::cFile const version5((folder / kVersion5PreferencesFile).string());
        migrateVersion5Preferences(version5, preferences);
    }
    // A missing store or a missing entry counts as a first run. This is set even when migration is
    // skipped.
    QRXPropertyStore::setProperty(QRXProperty::kFirstTimeUser,
                                  preferences ? preferences->getBool("first time user", true) : true);
}

void cInitializer::loadCustomCursors()
{
    zopUI::loadCustomCursors();
}

std::shared_ptr<zopUtilities::cPreferences> cInitializer::getDeploymentPreferences()
{
    return zopUtilities::cPreferences::getPreferences(zopUtilities::cPreferences::kConfigurationLocation);
}

std::shared_ptr<zopUtilities::cPreferences> cInitializer::getResourcePreferences()
{
    zopCore::cString const name = zopUtilities::cPreferences::getDefaultFileName();
    if (zopIO::findResourcePath(name))
        return zopUtilities::cPreferences::getPreferences(zopIO::cSystemLocation::kResourceFolder, name);
    zopIO::cFile const fallback(zopCore::cString(kFallbackPreferencesFolder) + name);
    if (fallback.exists())
        return std::make_shared<zopUtilities::cPreferencesJSON>(fallback, true);
    return nullptr;
}

void cInitializer::applyBackfaceCulling(bool enabled)
{
    // The views belong to the main thread.
    zopCore::cThreadBoundary::callAndWait(
        [enabled]
        {
            if (auto const coordinator =
                    QRXPropertyStore::getProperty<std::shared_ptr<cApplicationStateCoordinator>>(
                        QRXProperty::kStateCoordinator))
                coordinator->setBackfaceCulling(enabled);
        });
}

void cInitializer::failStartup(zopCore::cString const& message)
{
    // An empty message means the error was already shown or there is none to show, as after a
    // declined agreement; the quit follows either way.
    if (!message.isEmpty())
        dispatchError(std::make_shared<cQuoravexError>(3, message, zopCore::cString()));
    application()->quit(kStageFailed);
}

void cInitializer::failStartupOn(zopCore::cExceptionBase const& failure)
{
    // What failed is said in the heading; the reader's own words go below it.
    dispatchError(
        std::make_shared<cQuoravexError>(3, zopCore::cString("Quoravex could not ") + mStep + ".",
                                         failure.getMessage() + zopCore::cString(" Quoravex will close.")));
    application()->quit(kStageFailed);
}

// Each store has its own table of flags, and an absent store is passed over. This runs first in
// the main stage, before the properties are consulted.
void cInitializer::applyPreferenceOverrides()
{
    if (auto const deployment = getDeploymentPreferences())
        applyPreferenceFlags(*deployment, kDeploymentFlags);
    if (auto const user = zopUtilities::cPreferences::getUserPreferences())
        applyPreferenceFlags(*user, kUserFlags);
    if (auto const resource = getResourcePreferences())
        applyPreferenceFlags(*resource, kResourceFlags);
}

bool cInitializer::readBackfaceCulling()
{
    auto app = application();
    // The option's presence decides, not its value: with "0" or "true" the result is off, even if
    // the user preference is on.
    if (app->hasOption("enableBackfaceCulling"))
        return app->getOption("enableBackfaceCulling") == zopCore::cString("1");
    auto const preferences = zopUtilities::cPreferences::getUserPreferences();
    return preferences && preferences->getBool("enableBackfaceCulling", false);
}

// Decides how start-up ends. An exception's message comes first, whatever the status; then success
// needs both the status and a true finishing step. From here on getThread returns null, since the
// thread is moved into the scheduled action.
void cInitializer::stageCompleted(zopCore::ExitStatus status, zopCore::cExceptionBase const& failure)
{
    // The thread holds this initializer as its runnable: it is let go once its
    // completion has been delivered, so that neither keeps the other alive.
    zopUtilities::cFutureAction::schedule([thread = std::move(mThread)] {}, 0);
    if (!failure.getMessage().isEmpty())
    {
        failStartupOn(failure);
        return;
    }
    // The order of the two tests matters: the finishing step must not run after a failed stage,
    // because it needs what the stage made.
    if (status == kStageSucceeded && finishInitialization())
        return;
    failStartup(zopCore::cString());
}

} // namespace Quoravex
