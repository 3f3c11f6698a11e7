#pragma once

#include "app/base/sQuoravexServices.h"
#include "app/uimanager/sQuoravexUIServices.h"
#include "core/EventBase.h"
#include "core/ExitStatus.h"
#include "core/cArray.h"
#include "core/cError.h"
#include "core/cProgress.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "ui/cQuestionOptions.h"
#include "utilities/cUtilityApplication.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Quoravex
{

class cDatasetManager;
class cInitializer;
class cPlaneManager;
class cViewPreferences;

// The start-up stage passed to cInitializer::start.
enum InitializationStage : int
{
    kLaunchStage = 0, // on the main thread: hands over to the main stage
    kMainStage = 2,   // on the worker thread "cInitializer"
};

// The application object: stores the property defaults, reads the command line,
// creates and publishes the first managers, installs the error callback and hands
// start-up to a cInitializer. The process has one, reached through getInstance();
// its class is always the desktop application, which adds the windows.
class cQuoravex : public zopUtilities::cUtilityApplication
{
public:
    using ArgumentIterator = zopCore::cString const*;

    cQuoravex();
    ~cQuoravex() override;

    // The process's application object; std::bad_cast when it is not a cQuoravex.
    static std::shared_ptr<cQuoravex> getInstance();

    zopCore::EventBase<> mStartedEvent;
    zopCore::EventBase<> mModelsLoadedEvent;

    virtual std::shared_ptr<zopCore::cProgress> getProgress() const { return mProgress; }
    virtual void setProgress(std::shared_ptr<zopCore::cProgress> const& progress) { mProgress = progress; }
    // Preferences file name, option map, defaults, first command-line pass, error
    // callback and the first managers. Always true; the text is not used.
    virtual bool initialize(zopCore::cString const& unused);
    // Tells the user of a bookmark store or preferences file that could not be
    // read, fires the started event, then tells the user of a command-line option
    // that was refused.
    virtual void applicationStarted();
    virtual std::shared_ptr<zopUI::cQuestion> getQuestion() { return nullptr; }
    virtual void hideSplashWindow() {}
    virtual void showSplashWindow() {}
    // Asks with a copy of the options and copies the suppression box back.
    zopUI::UserOption ask(zopUI::cQuestionOptions& options);
    // Without a user interface nobody is asked: 3.
    virtual zopUI::UserOption askQuestion(std::shared_ptr<zopUI::cQuestionOptions> const& options);
    virtual void quit(zopCore::ExitStatus status) {}
    // Keeps the initializer, hands its progress over and starts the launch stage:
    // 1 when started, 3 otherwise.
    virtual int initializeQuoravex(std::shared_ptr<cInitializer> const& initializer);
    virtual bool isStageEnabled(InitializationStage stage) const { return true; }
    // False when the user declined the agreement.
    virtual bool showAgreementIfNecessary() = 0;
    virtual void setMainWindowDisplayable(bool displayable) = 0;
    virtual void setMainWindowVisible(bool visible) = 0;
    // Tells the user something that needs no answer; without a user interface
    // the system log has it.
    virtual void tellUser(zopCore::cString const& title, zopCore::cString const& message);
    // Called for every error record dispatched in the process, on the dispatching
    // thread: writes its message to the system log.
    virtual void handleError(std::shared_ptr<zopCore::cError> const& error);
    // The first pass applies the options; the second hands every argument to
    // processCommandLineArgument.
    virtual void processCommandLine(zopCore::cArray<zopCore::cString> const& arguments, bool firstPass);
    // May move the iterator forward over the arguments it consumes.
    virtual void processCommandLineArgument(ArgumentIterator& argument, ArgumentIterator end) {}

    std::shared_ptr<cInitializer> getInitializer() const { return mInitializer; }
    std::shared_ptr<cDatasetManager> getDatasetManager() const { return mDatasetManager; }
    std::shared_ptr<cPlaneManager> getPlaneManager() const { return mPlaneManager; }
    // The shared objects handed to the classes that work on them, filled as
    // start-up makes them.
    sQuoravexServices const& getServices() const { return mServices; }
    // Changes the record and hands a copy of it to the state classes, which so
    // read a whole record on whichever thread they run.
    void updateServices(std::function<void(sQuoravexServices&)> const& change);
    // Changes the user interface's record and hands it to its views and popups.
    void updateUIServices(std::function<void(sQuoravexUIServices&)> const& change);
    // Keeps and publishes the dataset manager; the models-loaded event then follows
    // each new current dataset.
    virtual void setDatasetManager(std::shared_ptr<cDatasetManager> const& manager);

    int getSplashAfterQuestion() const { return mSplashAfterQuestion; }
    void setSplashAfterQuestion(int mode) { mSplashAfterQuestion = mode; }

    // The product name users read (string-table text 418).
    zopCore::cString getProductName() const;

    // A secret kept in the preferences: Base64 of an enciphered container under
    // the installation's stored-secret key; the empty text on any failure.
    zopCore::cString protectText(zopCore::cString const& text) const;
    zopCore::cString recoverText(zopCore::cString const& text) const;

protected:
    // Stops keeping the View menu's settings: called as the application goes,
    // before its windows and views, whose teardown may change the properties.
    void endViewPreferences();

private:
    void applyOptions();
    // Sets the background colour from the option's text; a text that is no colour
    // leaves the default and is told when the application has started.
    void applyBackgroundColor(zopCore::cString const& text);
    void publishManagers();
    void installErrorCallback();
    void restoreViewPreferences();

    std::shared_ptr<zopCore::cProgress> mProgress;
    std::shared_ptr<cDatasetManager> mDatasetManager;
    std::shared_ptr<cPlaneManager> mPlaneManager;
    sQuoravexServices mServices;
    int mSplashAfterQuestion = 0;
    std::shared_ptr<cInitializer> mInitializer;
    std::unique_ptr<cViewPreferences> mViewPreferences;
    // The title and text that tell why an option was refused; told once started.
    std::optional<std::pair<zopCore::cString, zopCore::cString>> mRefusedOption;
    // Last, so that they go first: on the dataset manager's changes and on the
    // process's errors.
    zopCore::cScopedConnection mDatasetManagerConnection;
    zopCore::cScopedConnection mErrorConnection;
};

} // namespace Quoravex
