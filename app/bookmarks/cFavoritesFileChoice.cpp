// Export and import through the file dialogs: the user picks the file, the
// store writes or reads it, and a failure is reported through the store's errors.
#include "app/bookmarks/cFavoritesManager.h"

#include "core/ExitStatus.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "ui/cFileChooser.h"
#include "ui/cWindow.h"
#include "utilities/cExtensionFileFilter.h"

namespace Quoravex
{

namespace
{

constexpr int kHTMLFilesId = 381;
constexpr int kRootTitleId = 669;

std::shared_ptr<zopUtilities::cExtensionFileFilter> archiveFilter()
{
    return std::make_shared<zopUtilities::cExtensionFileFilter>(
        zopCore::cString("qbm"), zopCore::cNativeLocalization::getString(kRootTitleId));
}

bool confirmed(int answer)
{
    return answer == zopCore::kExitStatusOK || answer == zopCore::kExitStatusConfirmed;
}

} // namespace

void cFavoritesManager::exportFavorites(int format, Items const& items,
                                        std::shared_ptr<zopUI::cWindow> const& window)
{
    if (items.empty())
        return;
    auto const chooser = mFileChooserFactory ? mFileChooserFactory() : zopUI::cFileChooser::make();
    if (format == kExportHTML)
        chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>(
            zopCore::cString("html"), zopCore::cNativeLocalization::getString(kHTMLFilesId)));
    else if (format == kExportArchive)
        chooser->addFilter(archiveFilter());
    if (!confirmed(chooser->showSaveAsDialog(window.get(), zopIO::cUNCPath())) ||
        chooser->selectedFiles().empty())
        return;
    zopIO::cFile const target = chooser->selectedFiles().front();
    try
    {
        if (format == kExportHTML)
            exportFavoritesToHTML(target, items);
        else if (format == kExportArchive)
            exportFavoritesToZip(target, items);
    }
    catch (zopCore::cExceptionBase const& e)
    {
        reportError(e.getMessage());
    }
}

void cFavoritesManager::chooseAndImportFavorites(zopIO::cPath const& targetPath,
                                                 DuplicateQuestion const& question,
                                                 std::shared_ptr<zopUI::cWindow> const& window,
                                                 std::function<void(int)> const& done)
{
    auto const chooser = mFileChooserFactory ? mFileChooserFactory() : zopUI::cFileChooser::make();
    chooser->addFilter(archiveFilter());
    int count = 0;
    if (confirmed(chooser->showOpenDialog(window.get())) && !chooser->selectedFiles().empty())
    {
        try
        {
            count = importFavoritesFromFile(targetPath, chooser->selectedFiles().front(), question);
        }
        catch (zopCore::cExceptionBase const& e)
        {
            reportError(e.getMessage());
        }
    }
    if (done)
        done(count);
}

} // namespace Quoravex
