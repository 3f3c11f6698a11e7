#pragma once

#include "core/cProgress.h"
#include "core/cScopedConnection.h"
#include "ui/cOKCancelModalFrame.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cLabel;
class cProgressBar;
class cThreadedProgress;
class cWindow;
} // namespace zopUI

namespace Quoravex
{

// The window that stands over the application while a bookmark archive is
// read and merged: the archive's name, a bar that follows the import and Cancel, which
// cancels the progress (the import stops at its next step and takes back what
// it merged, then closes the window). While the progress has a message (the import saves, or takes
// itself back) the window shows it, and Cancel is off while the progress
// cannot be cancelled. The progress reports from the reading thread; the
// window follows it on the main thread.
class cImportProgressDialog : public zopUI::cOKCancelModalFrame
{
public:
    cImportProgressDialog(zopCore::cString const& archiveName, std::shared_ptr<zopCore::cProgress> progress,
                          std::shared_ptr<zopUI::cWindow> const& parent);
    ~cImportProgressDialog() override;

    void initializeUI() override;
    void cancelPressed() override;

    std::shared_ptr<zopUI::cLabel> const& getMessageLabel() const { return mMessage; }
    std::shared_ptr<zopUI::cProgressBar> const& getProgressBar() const { return mBar; }

private:
    void followProgress();

    zopCore::cString mArchiveName;
    std::shared_ptr<zopCore::cProgress> mProgress;
    std::shared_ptr<zopUI::cThreadedProgress> mRelay;
    std::shared_ptr<zopUI::cLabel> mMessage;
    std::shared_ptr<zopUI::cProgressBar> mBar;
    std::vector<zopCore::cScopedConnection>
        mRelayConnections; // on the relay, held weakly; last: they go first
};

} // namespace Quoravex
