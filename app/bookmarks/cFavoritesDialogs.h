#pragma once

#include "core/cProgress.h"
#include "core/cString.h"
#include "io/cPath.h"
#include "io/cUNCPath.h"
#include "ui/cOKCancelModalFrame.h"

#include <memory>

namespace zopUI
{
class cWindow;
}

namespace Quoravex
{

// The dialog of an import from a web address as the bookmark store drives it:
// it follows the download, holds the downloaded file and gives the folder the
// user picked for the bookmarks.
class cImportFolderDialog : public zopUI::cOKCancelModalFrame
{
public:
    using zopUI::cOKCancelModalFrame::cOKCancelModalFrame;

    virtual void setProgress(std::shared_ptr<zopCore::cProgress> const& progress) = 0;
    virtual void setFile(zopIO::cUNCPath const& file) = 0;
    // The folder the user picked; empty when none is.
    virtual zopIO::cPath const& getSelectedDirectory() const = 0;
};

// The windows the bookmark store shows, made by the UI layer (the store only
// drives them). The application hands its maker to the store at start-up.
class cFavoritesDialogs
{
public:
    virtual ~cFavoritesDialogs() = default;

    // The web import's folder dialog over the parent, initialised.
    virtual std::shared_ptr<cImportFolderDialog>
    makeImportFolderDialog(std::shared_ptr<zopUI::cWindow> const& parent) = 0;
    // The window that follows the reading of the named archive; its Cancel
    // cancels the progress.
    virtual std::shared_ptr<zopUI::cOKCancelModalFrame>
    makeImportProgressDialog(zopCore::cString const& archiveName,
                             std::shared_ptr<zopCore::cProgress> progress,
                             std::shared_ptr<zopUI::cWindow> const& parent) = 0;
};

} // namespace Quoravex
