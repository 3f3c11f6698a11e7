#pragma once

#include "app/bookmarkviews/cBookmarkCellBase.h"
#include "core/cScopedConnection.h"
#include "io/cPath.h"
#include "ui/cPopupWindow.h"

#include <boost/any.hpp>

#include <memory>
#include <vector>

namespace zopUI
{
class cButton;
class cCustomTableCell;
class cCardLayoutManager;
class cImageButton;
class cImageToggleButton;
class cLabel;
class cMenu;
class cMenuItem;
class cPanel;
class cTableListPane;
class cTextField;
} // namespace zopUI

namespace Quoravex
{

class cFavoritesTableListPane;
class cMoveBookmarksDataSource;

// What the bookmarks popup is doing; every control follows it.
enum class FavoritesPopupMode : int
{
    Browse = 0,          // a click on a bookmark applies it
    RowEditing = 1,      // a row's name is edited: everything else waits
    Organize = 2,        // rows are selected for deleting and moving, or reordered
    ExportSelection = 3, // rows are selected for exporting
    MoveDestination = 4, // the folder picker replaces the list
    Search = 5,          // the search field replaces the title and filters the list
};

// The bookmark browser that drops down from the toolbar: a title bar with
// navigation, adding, search and a menu of more options; the bookmarks of the
// current folder (or, while a move is set up, the folder picker); a bottom bar
// with the buttons of the mode. It holds no bookmarks: every change goes to the
// application's bookmark store. Made once and kept, so that the folder, the
// mode and a search survive closing and reopening. Main thread.
class cFavoritesPopup : public zopUI::cPopupWindow
{
public:
    using Items = std::vector<boost::any>;

    // A popup whose interface is built.
    static std::shared_ptr<cFavoritesPopup> create();
    cFavoritesPopup();
    ~cFavoritesPopup() override;
    cFavoritesPopup(cFavoritesPopup const&) = delete;
    cFavoritesPopup& operator=(cFavoritesPopup const&) = delete;

    void initialize() override;

    FavoritesPopupMode getMode() const { return mMode; }
    FavoritesPopupMode getPreviousMode() const { return mPreviousMode; }
    // Changes the mode; the mode left is kept as the previous one unless it was
    // a row edit, so that the mode from before the edit can be restored.
    void setMode(FavoritesPopupMode mode);
    void addFavorite();
    void addDirectory();
    // Shows the folder picker for the items (folder paths and bookmarks).
    void beginMove(Items const& items);
    // Asks, then removes the selected rows.
    void deleteSelected();

    std::shared_ptr<cFavoritesTableListPane> const& getFavoritesPane() const { return mFavoritesPane; }
    std::shared_ptr<zopUI::cTableListPane> const& getMoveTablePane() const { return mMoveTablePane; }
    std::shared_ptr<cMoveBookmarksDataSource> const& getMoveDataSource() const { return mMoveDataSource; }
    std::shared_ptr<zopUI::cMenu> const& getMoreOptionsMenu() const { return mMoreOptionsMenu; }

    std::shared_ptr<zopUI::cImageButton> mBackButton;
    std::shared_ptr<zopUI::cImageButton> mAddFavoriteButton;
    std::shared_ptr<zopUI::cImageButton> mAddDirectoryButton;
    std::shared_ptr<zopUI::cCardLayoutManager> mTitleCardLayout;
    std::shared_ptr<zopUI::cLabel> mTitleLabel;
    std::shared_ptr<zopUI::cTextField> mSearchField;
    std::shared_ptr<zopUI::cImageToggleButton> mSearchButton;
    std::shared_ptr<zopUI::cImageButton> mHomeButton;
    std::shared_ptr<zopUI::cImageButton> mMoreButton;
    std::shared_ptr<zopUI::cMenuItem> mAddFavoriteMenuItem;
    std::shared_ptr<zopUI::cMenuItem> mAddDirectoryMenuItem;
    std::shared_ptr<zopUI::cMenuItem> mOrganizeMenuItem;
    std::shared_ptr<zopUI::cMenuItem> mShareCurrentMenuItem;
    std::shared_ptr<zopUI::cMenuItem> mOpenSharedMenuItem;
    std::shared_ptr<zopUI::cMenuItem> mImportMenuItem;
    std::shared_ptr<zopUI::cMenuItem> mExportMenuItem;
    std::shared_ptr<zopUI::cPanel> mBottomPanel;
    std::shared_ptr<zopUI::cCardLayoutManager> mBottomCardLayout;
    std::shared_ptr<zopUI::cButton> mDeleteButton;
    std::shared_ptr<zopUI::cButton> mMoveButton;
    std::shared_ptr<zopUI::cButton> mDoneButton;
    std::shared_ptr<zopUI::cButton> mCancelMoveButton;
    std::shared_ptr<zopUI::cButton> mExportButton;
    std::shared_ptr<zopUI::cButton> mExportHTMLButton;
    std::shared_ptr<zopUI::cButton> mCancelExportButton;
    std::shared_ptr<zopUI::cCardLayoutManager> mContentCardLayout;

private:
    void initializeMoreOptionsMenu();
    void showMoreMenu();
    void rowEditStarted(zopUI::cCustomTableCell* cell, BookmarkEditReason reason);
    std::shared_ptr<zopUI::cPanel> makeTitleBar();
    std::shared_ptr<zopUI::cPanel> makeContent();
    std::shared_ptr<zopUI::cPanel> makeBottomBar();
    void connectTitleBar();
    void connectBottomBar();
    void connectPane();
    void updateForMode(FavoritesPopupMode previous);
    void restorePreviousMode() { setMode(mPreviousMode); }
    void directoryChanged(zopIO::cPath const& path);
    void shownOrHidden(bool shown);
    void exportSelection(int format, bool restore);
    std::shared_ptr<zopUI::cWindow> parentWindowOfQuestions() const;

    FavoritesPopupMode mMode = FavoritesPopupMode::Browse;
    FavoritesPopupMode mPreviousMode = FavoritesPopupMode::Browse;
    bool mUpdatingSearchButton = false;
    std::shared_ptr<zopUI::cMenu> mMoreOptionsMenu;
    std::shared_ptr<cFavoritesTableListPane> mFavoritesPane;
    std::shared_ptr<zopUI::cTableListPane> mMoveTablePane;
    std::shared_ptr<cMoveBookmarksDataSource> mMoveDataSource;
    // On the popup's own showing and on its controls; last, so that they go first.
    std::vector<zopCore::cScopedConnection> mConnections;
};

} // namespace Quoravex
