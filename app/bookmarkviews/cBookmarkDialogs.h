#pragma once

#include "app/bookmarks/cFavoritesDialogs.h"

namespace Quoravex
{

// The bookmark store's windows: the web import's folder dialog
// (cSelectBookmarkDialog) and the archive reading's progress
// (cImportProgressDialog).
class cBookmarkDialogs : public cFavoritesDialogs
{
public:
    std::shared_ptr<cImportFolderDialog>
    makeImportFolderDialog(std::shared_ptr<zopUI::cWindow> const& parent) override;
    std::shared_ptr<zopUI::cOKCancelModalFrame>
    makeImportProgressDialog(zopCore::cString const& archiveName,
                             std::shared_ptr<zopCore::cProgress> progress,
                             std::shared_ptr<zopUI::cWindow> const& parent) override;
};

} // namespace Quoravex
