#pragma once

#include "app/shell/cQuoravex.h"
#include "core/EventBase.h"
#include "core/ExitStatus.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/cRunnable.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "json11.hpp"

#include <memory>

namespace zopCore
{
class cThread;
}

namespace zopUtilities
{
class cPreferences;
}

namespace Quoravex
{

// The folder searched for the preferences file when the resources lack one.
inline constexpr char kFallbackPreferencesFolder[] = "/etc/quoravex/";

// Runs the application's start-up: a launch stage on the main thread, then the
// main stage on the worker thread "cInitializer" (preference overrides, agreement,
// term database, migration, managers, datasets, main window), reporting its
// progress through its own cProgress, which the splash window shows. When the
// worker ends, the finishing step runs on the main thread; a failure at any point
// is shown to the user and ends the program with a failure status.
class cInitializer : public zopCore::cErrorProducer, public zopCore::cRunnable, public zopCore::cProgress
{
public:
    // Main-stage results.
    static constexpr zopCore::ExitStatus kStageSucceeded = zopCore::kExitStatusOK;
    static constexpr zopCore::ExitStatus kStageFailed = zopCore::kExitStatusFailure;
    static constexpr zopCore::ExitStatus kAgreementDeclined = zopCore::kExitStatusCancel;

    cInitializer();
    ~cInitializer() override;

    // Fired by start with (stage, 1).
    zopCore::EventBase<InitializationStage, int&> mStageEvent;

    // Stage 0 schedules stage 2 on the main thread; stage 2 starts the worker.
    // Always true.
    virtual bool start(InitializationStage stage);
    // The worker's work: the main stage's result while the stage is 2, else 1.
    void run() override;
    virtual void createMainWindow() = 0;
    virtual void createDatasetManager() = 0;
    virtual void createManagers() {}
    virtual void createToolbarManager() {}
    // On the main thread after a successful main stage; false ends the program.
    virtual bool finishInitialization();
    virtual void initializeExtras() {}

    // Adds the increment (when 0 or more) and sets the message (when not empty).
    void advanceProgress(zopCore::cString const& message, float increment);
    void advanceProgress(int messageId, float increment);
    bool loadMorphidex();
    // A term file from "morphidex-url" when given, else from the resources; null
    // when a resource is missing. Throws when a required download fails.
    json11::Json loadMorphidexFile(zopCore::cString const& fileName, bool required);
    void migratePreferences();
    void loadCustomCursors();

    InitializationStage getStage() const { return mStage; }
    void setMigrationSkipped(bool skipped) { mMigrationSkipped = skipped; }
    bool isMigrationSkipped() const { return mMigrationSkipped; }
    std::shared_ptr<zopCore::cThread> getThread() const { return mThread; }

    // The installation's configuration store, and the store of the preferences
    // file in the resource folder (else the fallback folder; null when neither has one).
    static std::shared_ptr<zopUtilities::cPreferences> getDeploymentPreferences();
    static std::shared_ptr<zopUtilities::cPreferences> getResourcePreferences();
    // The culling setting: the command-line option "enableBackfaceCulling" when given
    // (on only for "1"), else the user preference (off by default).
    static bool readBackfaceCulling();

protected:
    // The main stage in order; its result (1, 2 or 3).
    zopCore::ExitStatus runMainStage();
    // Loads the datasets with this progress: 0 loaded, 2 stopped, other values failed.
    virtual int loadDatasets() { return 0; }
    // Hands the culling setting to the application state coordinator.
    virtual void applyBackfaceCulling(bool enabled);
    // Ends start-up after a failure: the error shown when there is one, then quit
    // with a failure status.
    virtual void failStartup(zopCore::cString const& message);
    // Ends start-up after the main stage threw: "Quoravex could not STEP." over
    // the exception's message and "Quoravex will close.", then quit with a
    // failure status.
    void failStartupOn(zopCore::cExceptionBase const& failure);

private:
    void applyPreferenceOverrides();
    void stageCompleted(zopCore::ExitStatus status, zopCore::cExceptionBase const& exception);

    InitializationStage mStage = kMainStage;
    // What the main stage is doing, in the user's words ("load the datasets"):
    // set on the stage's thread, read once the thread's completion arrived.
    char const* mStep = "start";
    std::shared_ptr<zopCore::cThread> mThread;
    bool mMigrationSkipped = false;
    // On the stage thread's completion, held weakly; last, so that it goes first.
    zopCore::cScopedConnection mThreadConnection;
};

} // namespace Quoravex
