#pragma once

#include "app/bookmarks/cFavoritesDialogs.h"
#include "core/cProgress.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "io/cPath.h"
#include "io/cUNCPath.h"
#include "ui/cTableDataSource.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cLabel;
class cProgressBar;
class cTableListPane;
class cWindow;
} // namespace zopUI

namespace Quoravex
{

// The dialog of an import from a web address: while the archive downloads it
// shows the download's progress and every bookmark folder; the user picks the
// folder that receives the bookmarks and may press OK once a folder is chosen
// and the download is complete. Main thread; the progress may report from the
// downloading thread.
class cSelectBookmarkDialog : public cImportFolderDialog
{
public:
    // The only kind of list: every folder of the store.
    static constexpr int kAllFolders = 1;

    // The folders of the application's bookmark store, indented by depth.
    class cSelectBookmarkDataSource : public zopUI::cTableListDataSource
    {
    public:
        explicit cSelectBookmarkDataSource(int kind);
        // Takes the store's folders (for the all-folders kind); unless silent
        // the table reloads.
        void refresh(bool silent);
        // The folder of the row; empty past the end.
        zopIO::cPath getDirectoryAt(size_t row) const;

        zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
        size_t getNumberOfRows() override { return mFolderRows.size(); }

    private:
        int const mKind;
        std::vector<zopIO::cPath> mFolderRows;
    };

    cSelectBookmarkDialog(int kind, std::shared_ptr<zopUI::cWindow> const& parent);
    ~cSelectBookmarkDialog() override;
    cSelectBookmarkDialog(cSelectBookmarkDialog const&) = delete;
    cSelectBookmarkDialog& operator=(cSelectBookmarkDialog const&) = delete;

    // A dialog over the application's main window, initialised.
    // The dialog stands over parent, else over the bookmark manager's question window.
    static std::shared_ptr<cSelectBookmarkDialog>
    create(int kind, std::shared_ptr<zopUI::cWindow> const& parent = nullptr);

    // Follows the progress: its message gains the percentage done (or
    // "done") at each step; an empty progress is ignored.
    void setProgress(std::shared_ptr<zopCore::cProgress> const& progress) override;
    std::shared_ptr<zopCore::cProgress> const& getProgress() const { return mProgress; }
    void setFile(zopIO::cUNCPath const& file) override { mFile = file; }
    zopIO::cUNCPath const& getFile() const { return mFile; }
    // The folder of the first selected row; empty when none is selected.
    zopIO::cPath const& getSelectedDirectory() const override { return mSelectedDirectory; }
    std::shared_ptr<zopUI::cTableListPane> const& getTable() const { return mTable; }
    std::shared_ptr<zopUI::cLabel> const& getProgressLabel() const { return mProgressLabel; }

    // Shown, the list is refreshed and the root chosen.
    void setChildrenDisplayable(bool displayable) override;
    void initializeUI() override;

private:
    void progressStep(float fraction, zopCore::cString const& message);
    void selectionChanged();

    int const mKind;
    std::shared_ptr<zopUI::cTableListPane> mTable;
    std::shared_ptr<zopCore::cProgress> mProgress;
    std::shared_ptr<zopUI::cLabel> mProgressLabel;
    std::shared_ptr<zopUI::cProgressBar> mProgressBar;
    zopIO::cUNCPath mFile;
    zopIO::cPath mSelectedDirectory;
    std::shared_ptr<cSelectBookmarkDataSource> mDataSource;
    // Pending steps of the progress hold this and stop once the dialog is gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    // Last, so that they go first: on the progress and the table, held weakly.
    zopCore::cScopedConnection mProgressConnection;
    zopCore::cScopedConnection mTableConnection;
};

} // namespace Quoravex
