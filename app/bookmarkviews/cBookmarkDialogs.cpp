#include "app/bookmarkviews/cBookmarkDialogs.h"

#include "app/bookmarkviews/cImportProgressDialog.h"
#include "app/bookmarkviews/cSelectBookmarkDialog.h"

namespace Quoravex
{

std::shared_ptr<cImportFolderDialog>
cBookmarkDialogs::makeImportFolderDialog(std::shared_ptr<zopUI::cWindow> const& parent)
{
    return cSelectBookmarkDialog::create(cSelectBookmarkDialog::kAllFolders, parent);
}

std::shared_ptr<zopUI::cOKCancelModalFrame>
cBookmarkDialogs::makeImportProgressDialog(zopCore::cString const& archiveName,
                                           std::shared_ptr<zopCore::cProgress> progress,
                                           std::shared_ptr<zopUI::cWindow> const& parent)
{
    return std::make_shared<cImportProgressDialog>(archiveName, std::move(progress), parent);
}

} // namespace Quoravex
