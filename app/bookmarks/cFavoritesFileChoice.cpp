// Export and import through the file dialogs: the user picks the file, the
// store writes or reads it, and a failure is reported through the store's errors.
#include "app/bookmarks/cFavoritesExchange.h"

#include "core/ExitStatus.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "io/cFileError.h"
#include "ui/cFileChooser.h"
#include "ui/cWindow.h"
#include "utilities/cExtensionFileFilter.h"

namespace Quoravex
{

namespace
{

constexpr int kHTMLFilesId = 381;
// The dialogs' titles: the texts of the commands that open them.
constexpr int kImportTitle = 532;
constexpr int kExportTitle = 306;
constexpr int kExportHTMLTitle = 731;

std::shared_ptr<zopUtilities::cExtensionFileFilter> archiveFilter()
{
    return std::make_shared<zopUtilities::cExtensionFileFilter>(zopCore::cString("qbm"),
                                                                zopCore::cString("Quoravex Bookmarks"));
}

std::shared_ptr<zopUtilities::cExtensionFileFilter> htmlFilter()
{
    return std::make_shared<zopUtilities::cExtensionFileFilter>(
        zopCore::cString("html,htm"), zopCore::cNativeLocalization::getString(kHTMLFilesId));
}

// The dialogs open over the window given, else over the main window.
// The file name the save dialog proposes: the bookmark's name for a single
// bookmark, else "Bookmarks", with the format's extension.
zopCore::cString suggestedFileName(int format, cFavoritesManager::Items const& items)
{
    zopCore::cString name("Bookmarks");
    if (items.size() == 1)
        if (auto const* state = boost::any_cast<cFavoritesManager::StatePtr>(&items.front());
            state && *state && !(*state)->getName().trim().isEmpty())
            name = cFavoritesFolderTree::sanitizeName((*state)->getName().trim(), true);
    return name + zopCore::cString(format == cFavoritesManager::kExportHTML ? ".html" : ".qbm");
}

bool confirmed(int answer)
{
    return answer == zopCore::kExitStatusOK || answer == zopCore::kExitStatusConfirmed;
}

} // namespace

void cFavoritesExchange::exportFavorites(int format, Items const& items,
                                         std::shared_ptr<zopUI::cWindow> const& window)
{
    if (items.empty())
        return;
    auto const chooser = mFileChooserFactory ? mFileChooserFactory() : zopUI::cFileChooser::make();
    chooser->setTitle(
        zopCore::cNativeLocalization::getString(format == kExportHTML ? kExportHTMLTitle : kExportTitle));
    if (format == kExportHTML)
        chooser->addFilter(htmlFilter());
    else if (format == kExportArchive)
        chooser->addFilter(archiveFilter());
    if (!confirmed(chooser->showSaveAsDialog(mParentWindow(window).get(),
                                             zopIO::cUNCPath(suggestedFileName(format, items)))) ||
        chooser->selectedFiles().empty())
        return;
    // A name typed without the format's extension gets it, so that the file
    // can be found and imported again.
    zopIO::cFile target = chooser->selectedFiles().front();
    if (!chooser->filters().empty() && !chooser->filters().front()->accept(target))
        target = zopIO::cFile(target.getPath().toString() +
                              zopCore::cString(format == kExportHTML ? ".html" : ".qbm"));
    try
    {
        if (format == kExportHTML)
            exportFavoritesToHTML(target, items);
        else if (format == kExportArchive)
            exportFavoritesToZip(target, items);
    }
    catch (zopCore::cExceptionBase const& e)
    {
        // A file the system refused is named in the heading, with its reason below.
        if (dynamic_cast<zopIO::cFileError const*>(&e))
            reportError("The bookmarks could not be exported to \"" + target.getAbsolutePath().toString() +
                            "\".",
                        e.getMessage() + " Nothing was exported.");
        else
            reportError(e.getMessage());
    }
}

void cFavoritesExchange::chooseAndImportFavorites(zopIO::cPath const& targetPath,
                                                  DuplicateQuestion const& question,
                                                  std::shared_ptr<zopUI::cWindow> const& window,
                                                  std::function<void(int)> const& done)
{
    auto const chooser = mFileChooserFactory ? mFileChooserFactory() : zopUI::cFileChooser::make();
    chooser->setTitle(zopCore::cNativeLocalization::getString(kImportTitle));
    chooser->addFilter(archiveFilter());
    if (confirmed(chooser->showOpenDialog(mParentWindow(window).get())) && !chooser->selectedFiles().empty())
        importFavoritesInBackground(targetPath, chooser->selectedFiles().front(), question, window, done);
    else if (done)
        done(0);
}

} // namespace Quoravex
