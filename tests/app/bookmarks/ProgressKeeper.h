#pragma once

#include "app/bookmarkviews/cBookmarkDialogs.h"

#include <memory>

// The windows of an import as the store asks for them: the application's
// folder dialog, and no progress window but its progress kept, for the test to
// follow and cancel.
class cProgressKeeper : public Quoravex::cFavoritesDialogs
{
public:
    std::shared_ptr<Quoravex::cImportFolderDialog>
    makeImportFolderDialog(std::shared_ptr<zopUI::cWindow> const& parent) override
    {
        return Quoravex::cBookmarkDialogs().makeImportFolderDialog(parent);
    }
    std::shared_ptr<zopUI::cOKCancelModalFrame>
    makeImportProgressDialog(zopCore::cString const&, std::shared_ptr<zopCore::cProgress> progress,
                             std::shared_ptr<zopUI::cWindow> const&) override
    {
        mProgress = std::move(progress);
        return nullptr;
    }
    std::shared_ptr<zopCore::cProgress> mProgress;
};
