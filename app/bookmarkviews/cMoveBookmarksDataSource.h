#pragma once

#include "core/cString.h"
#include "io/cPath.h"
#include "ui/cTableDataSource.h"

#include <boost/any.hpp>

#include <vector>

namespace Quoravex
{

// A folder of the bookmark lists as a row text: the root's title, any other
// folder's name indented by five spaces per level below the root.
zopCore::cString folderRowText(zopIO::cPath const& path);

// The folder picker's list when bookmarks and folders are moved: every folder
// of the store that can be edited, of which only those that may take all the
// items can be chosen (not the folder they come from, not a moved folder or a
// folder inside it, not a folder that already holds an item of the same name).
// Main thread.
class cMoveBookmarksDataSource : public zopUI::cTableListDataSource
{
public:
    // Follows the application's bookmark store: the rows are refreshed when it is published.
    cMoveBookmarksDataSource();
    ~cMoveBookmarksDataSource() override;
    cMoveBookmarksDataSource(cMoveBookmarksDataSource const&) = delete;
    cMoveBookmarksDataSource& operator=(cMoveBookmarksDataSource const&) = delete;

    zopIO::cPath const& getCurrentDirectory() const { return mSourceDirectory; }
    // The folder the items come from; the rows are refreshed.
    void setCurrentDirectory(zopIO::cPath const& path);
    void refresh();
    // The items: a zopIO::cPath for a folder, a shared cState for a bookmark.
    std::vector<boost::any> const& getItems() const { return mItems; }
    void setItems(std::vector<boost::any> const& items) { mItems = items; }
    // The folder of the row; empty past the end.
    zopIO::cPath getDirectoryAt(size_t row) const;

    zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
    size_t getNumberOfRows() override { return mFolderRows.size(); }
    bool isRowEnabled(zopUI::IndexPath const& row) override;
    bool isRowSelectable(zopUI::IndexPath const& row) override;

private:
    bool mayTake(zopIO::cPath const& target) const;

    zopIO::cPath mSourceDirectory;
    std::vector<boost::any> mItems;
    std::vector<zopIO::cPath> mFolderRows;
};

} // namespace Quoravex
