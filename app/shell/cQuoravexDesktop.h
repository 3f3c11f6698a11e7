#pragma once

#include "app/shell/cQuoravexUI.h"
#include "core/cApplication.h"
#include "core/cScopedConnection.h"

#include <cstdint>
#include <memory>

namespace zopIO
{
class cFile;
}

namespace Quoravex
{

class cApplicationMenuHandler;
class cUIManager;

// The class of the program's one application object: names the application,
// runs the start-up with the desktop stages, applies the update settings, shows
// or hides the main windows and quits on request. Links ("-url") and bookmark
// archives on the command line are handed to their managers.
class cQuoravexDesktop : public cQuoravexUI
{
public:
    cQuoravexDesktop();
    ~cQuoravexDesktop() override;

    // The factory the framework calls on the first request of the singleton.
    static std::shared_ptr<zopCore::cApplication> createApplication();
    // std::bad_cast when the singleton is not a cQuoravexDesktop.
    static std::shared_ptr<cQuoravexDesktop> getInstance();

    // Only one instance runs.
    bool allowsMultipleInstances() const override { return false; }
    // Start-up: 1 when the stages were started, otherwise the failing status.
    zopCore::ExitStatus run() override;
    int initializeQuoravex(std::shared_ptr<cInitializer> const& initializer) override;
    void setMainWindowDisplayable(bool displayable) override;
    void setMainWindowVisible(bool visible) override;
    // Stores the status as the program's exit status and asks the application to
    // quit. After a failure the quit is not refused: the program ends.
    void quit(zopCore::ExitStatus status) override;
    // A message over the main window that waits for nothing.
    void tellUser(zopCore::cString const& title, zopCore::cString const& message) override;
    void processCommandLineArgument(ArgumentIterator& argument, ArgumentIterator end) override;

    std::shared_ptr<cUIManager> getUIManager() const { return mUIManager; }
    // Publishes the UI manager as the application state coordinator, then as itself.
    void setUIManager(std::shared_ptr<cUIManager> const& manager);

    // Kept for the application's life: the behaviour of the menus' items.
    void setMenuHandler(std::shared_ptr<cApplicationMenuHandler> handler)
    {
        mMenuHandler = std::move(handler);
    }

private:
    // Hands a "-url" link to the lesson view; a link of a scheme no lesson has
    // ("javascript:", "data:", "about:", ...) is refused with a message.
    void openLink(zopCore::cString const& link);
    // Asks whether to import the archive into the top bookmark folder, and does.
    void offerBookmarkImport(zopIO::cFile const& archive);
    // Whether the argument names a file to open: neither the program, nor an
    // option, nor an option's value.
    bool namesAFile(ArgumentIterator argument) const;
    // A bookmark archive is offered for import; anything else is answered with
    // a message saying why it is not opened.
    void openFile(zopCore::cString const& argument);

    std::shared_ptr<cUIManager> mUIManager;
    std::shared_ptr<cApplicationMenuHandler> mMenuHandler;
    bool mListensToUpdates = false;
    zopCore::cScopedConnection mQuitConnection; // last: it goes first
};

} // namespace Quoravex
