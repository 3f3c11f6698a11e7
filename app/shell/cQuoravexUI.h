#pragma once

#include "app/shell/cQuoravex.h"
#include "app/shell/cSplashWindow.h"
#include "app/shell/cURLSchemeHandler.h"
#include "core/cScopedConnection.h"
#include "core/cThreadPool.h"
#include "ui/cApplicationEvent.h"
#include "ui/cQuestionOptions.h"
#include "ui/cUIApplication.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zopUI
{
class cMenuItem;
}

namespace Quoravex
{

// The application object with a user interface: the splash window with the
// start-up progress, questions in native message boxes (the splash window hidden
// while one is open), application errors shown to the user, links and files
// handed over before the main window exists replayed once, and the offer to open
// the application's "x-qrx" links.
class cQuoravexUI : public cQuoravex, public zopUI::cUIApplication
{
public:
    // Asks through the application's message boxes.
    class cQuoravexQuestion : public zopUI::cQuestion
    {
    public:
        using zopUI::cQuestion::ask;
        zopUI::UserOption ask(zopUI::cQuestionOptions const& options) override;
    };

    cQuoravexUI();
    ~cQuoravexUI() override;

    // The process's application object; std::bad_cast when it is not a cQuoravexUI.
    static std::shared_ptr<cQuoravexUI> getInstance();

    zopCore::cString getName() const override { return getDisplayName(); }
    zopCore::cString getDisplayName() const;
    // The About window's notice, for the desktop's about panel.
    zopCore::cString getAboutNotice() const override;

    void setProgress(std::shared_ptr<zopCore::cProgress> const& progress) override;
    void applicationStarted() override;
    std::shared_ptr<zopUI::cQuestion> getQuestion() override { return mQuestion; }
    void hideSplashWindow() override;
    void showSplashWindow() override;
    zopUI::UserOption askQuestion(std::shared_ptr<zopUI::cQuestionOptions> const& options) override;
    int initializeQuoravex(std::shared_ptr<cInitializer> const& initializer) override;
    bool showAgreementIfNecessary() override;
    void handleError(std::shared_ptr<zopCore::cError> const& error) override;
    void processCommandLineArgument(ArgumentIterator& argument, ArgumentIterator end) override;
    // An application event of the system: an open event is held until the main
    // window exists, then its arguments go through the second command-line pass;
    // the held one stays and the launched event replays it.
    void applicationEvent(zopUI::cApplicationEvent const& event) override;

    std::shared_ptr<cSplashWindow> getAboutWindow() const { return mSplashWindow; }

    // The user preference that says whether the start-up may offer it (true, the
    // default) or the user declined for good (false).
    static constexpr char kAskToSetDefaultPreference[] = "AskToSetDefaultXQRXProtocol";
    // Offers to make this application the opener of "x-qrx" links; without force
    // only when the user did not decline before and another application opens
    // them now. The completion runs after the answer.
    void checkDefaultProtocolHandlers(bool force, std::function<void()> completion);

protected:
    // The splash window of the start-up (made before the toolkit runs; it makes
    // its window on the first show).
    virtual std::shared_ptr<cSplashWindow> makeSplashWindow();
    // Replaces the splash window (an application without a desktop gives its own).
    void setSplashWindow(std::shared_ptr<cSplashWindow> window) { mSplashWindow = std::move(window); }
    // Shows the message box (on the main thread, waiting unless it has an answer
    // function).
    virtual zopUI::UserOption showOptionPane(std::shared_ptr<zopUI::cOptionPaneOptions> const& options);
    virtual cURLSchemeHandler& getURLSchemeHandler() { return mURLSchemeHandler; }

private:
    void wireSetDefaultApp();
    // Asks on a worker which application opens the links now.
    void startOpenerQuery();
    // That answer, once (waiting for it); without one, asked now.
    std::string currentOpener();
    // The offer to open the links, and what is told instead where no desktop entry
    // can start the program (the reason, naming its path, in words).
    std::shared_ptr<zopUI::cOptionPaneOptions> linkOffer();
    std::shared_ptr<zopUI::cOptionPaneOptions> linkObstacleNotice(std::string const& reason);
    void answerShaderFailure(int message);
    void endAfterFailure(zopCore::cExceptionBase const& failure);
    void answered(zopUI::cQuestionOptions& callerOptions, zopUI::cQuestionOptions const& pane,
                  bool splashWasVisible, zopUI::UserOption answer);

    std::shared_ptr<cSplashWindow> mSplashWindow;
    std::optional<zopUI::cApplicationEvent> mHeldEvent;
    std::shared_ptr<cQuoravexQuestion> mQuestion;
    cURLSchemeHandler mURLSchemeHandler;
    zopCore::cThreadPool::Ticket mOpenerQuery;           // the start's query of the links' opener
    std::shared_ptr<std::string> mOpener;                // its answer
    zopCore::cScopedConnection mSetDefaultAppConnection; // on the menu item's selected
};

} // namespace Quoravex
