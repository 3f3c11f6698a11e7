/*
 * Drives the bookmarks popup: title bar, content area and bottom bar are built once by initialize,
 * and their look then follows from the current mode and the open folder. User actions arrive
 * through signal handlers, many of which call setMode; updateForMode then takes the mode's row
 * from lookOf and applies it to the buttons, cards, table and auto-close. Changes to bookmarks go
 * to the store from favoritesStore, which may be null, so it is checked before use. Adding takes
 * two steps: the store makes a pending entry, and the pane's finish event later commits or cancels
 * it.
 */
#include "app/bookmarkviews/cFavoritesPopup.h"

#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/BookmarkCellTexts.h"
#include "app/bookmarkviews/cBookmarkTableCell.h"
#include "app/bookmarkviews/cFavoritesTableListPane.h"
#include "app/bookmarkviews/cMoveBookmarksDataSource.h"
#include "app/sharing/cSharedStateManager.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cButton.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cOptionPane.h"
#include "ui/cQuestionOptions.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cTableColumn.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <limits>

namespace Quoravex
{

namespace
{

using Mode = FavoritesPopupMode;

// Localised texts of the popup.
enum TextId : int
{
    // Some ids serve two places: kAddBookmarkId is a tool tip and a menu item, kExportId a button
    // and a menu item, kCancelId the label of both cancel buttons. Giving one of them another text
    // changes both places.
    kBackId = 615,
    kBackToolTipId = 827,
    kAddFavoriteId = 277,
    kNewFolderId = 307,
    kSearchId = 297,
    kHomeId = 618,
    kMoreId = 829,
    kRootTitleId = 669,
    kAddBookmarkId = 828,
    kNewFolderItemId = 1039,
    kOrganizeId = 831,
    kShareCurrentId = 832,
    kOpenSharedId = 826,
    kImportId = 532,
    kExportId = 306,
    kDeleteId = 304,
    kMoveId = 469,
    kDoneId = 830,
    kCancelId = 302,
    kExportHTMLId = 731,
};

constexpr int kGap = 4;
constexpr int kTitleWidth = 394;
// Used as both the minimum and the maximum size, which fixes the size of the popup.
zopUI::Size const kPopupSize{580, 540};
// The removal question is shown in the critical style.
constexpr int kCriticalStyle = 3;

zopCore::cString text(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

// A title-bar button shows its picture only (the desktop's icon of the
// symbol); its tool tip says what it does.
std::shared_ptr<zopUI::cImageButton> titleButton(int titleId, int toolTipId, char const* image,
                                                 char const* symbol, bool enabled)
{
    auto button = std::make_shared<zopUI::cImageButton>(text(titleId));
    button->setImageSet(zopUI::cImageButtonImageSet::generateThemedImageSet(image, symbol, -1, -1, true));
    button->setTextLocation(zopUI::kImageOnly);
    button->setDrawBackground(false);
    // An id of 0 means no tool tip, as for the more button.
    if (toolTipId > 0)
        button->setToolTip(text(toolTipId));
    button->setMinimumSize({40, 40});
    button->setEnabled(enabled);
    return button;
}

std::shared_ptr<zopUI::cButton> barButton(int titleId, bool enabled)
{
    auto button = std::make_shared<zopUI::cButton>(text(titleId));
    button->setEnabled(enabled);
    return button;
}

// A panel holding the components in a row, each at its preferred width.
std::shared_ptr<zopUI::cPanel> row(std::vector<std::shared_ptr<zopUI::cComponent>> const& components)
{
    auto panel = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cRowLayoutManager>(kGap);
    panel->setLayoutManager(layout);
    for (auto const& component : components)
        layout->addComponent(component, 0.0f);
    return panel;
}

// A panel showing one of the components at a time.
std::shared_ptr<zopUI::cPanel> cards(std::shared_ptr<zopUI::cCardLayoutManager>& layout,
                                     std::vector<std::shared_ptr<zopUI::cComponent>> const& components)
{
    auto panel = std::make_shared<zopUI::cPanel>();
    // The layout is handed back through the reference because the caller switches cards with it
    // later. A component's place in the list is its card number, the one the mode table uses: with
    // {mTitleLabel, mSearchField} the label is 0 and the search field is 1. Reordering a list
    // means changing the table too.
    layout = std::make_shared<zopUI::cCardLayoutManager>();
    panel->setLayoutManager(layout);
    for (auto const& component : components)
        panel->addComponent(component);
    return panel;
}

std::shared_ptr<zopUI::cMenuItem> menuItem(std::shared_ptr<zopUI::cMenu> const& menu, int titleId)
{
    auto item = std::make_shared<zopUI::cMenuItem>(text(titleId), zopUI::kMenuItemNormal);
    menu->addMenuComponent(item);
    return item;
}

std::shared_ptr<cSharedStateManager> sharing()
{
    // The services hold the manager weakly, so the result is null once it is gone. Callers test it
    // first, and the returned pointer keeps the manager alive during their call.
    return cStateServices::get().mSharedStateManager.lock();
}

// What the controls show in a mode: the rows of the mode table.
struct sModeLook
{
    bool mNavigation;    // back and home (when not at the root), add buttons (when editable)
    int mTitleCard;      // -1 unchanged
    bool mSearchEnabled; // search field and toggle
    // One flag for two effects: the more button is enabled, and the popup may close by itself.
    // Modes with an unfinished operation have it off.
    bool mMoreAndTransient;
    // 0 shows the favorites pane, 1 the list of destination folders for a move.
    size_t mContentCard;
    // Applies to the table of the favorites pane; the destination list has its own fixed single
    // selection.
    zopUI::SelectionType mSelection;
    // Whether rows can be dragged on entering the mode. The pane's selection handler changes this
    // afterwards, as rows are selected or deselected.
    bool mReordering;
    int mBottomCard; // -1 hidden
    // Emptying the search field also resets the pane's filter, through the field's textChanged
    // handler.
    bool mClearSearch;
};

// The rows are filled by position, so their values must stay in the order of the fields of
// sModeLook; several neighbours are bools, and a swap would compile without a warning.
sModeLook lookOf(Mode mode)
{
    using zopUI::SelectionType;
    switch (mode)
    {
    // The title card stays as it is and the search text is kept, so a row edited among search
    // results remains in the filtered list during the edit.
    case Mode::RowEditing:
        return {false, -1, false, false, 0, SelectionType::None, false, -1, false};
    case Mode::Organize:
        return {false, 0, false, false, 0, SelectionType::Multiple, true, 0, true};
    // Navigation is off but search is not: switching the search toggle on leaves this mode for
    // Search.
    case Mode::ExportSelection:
        return {false, 0, true, false, 0, SelectionType::Multiple, false, 2, true};
    // Content card 1 replaces the favorites pane by the destination list, and bottom card 1 offers
    // only the cancel button, since selecting a folder carries out the move.
    case Mode::MoveDestination:
        return {false, 0, true, false, 1, SelectionType::Multiple, false, 1, true};
    case Mode::Search:
        return {false, 1, true, true, 0, SelectionType::None, false, -1, false};
    // Shares its row with default, so a value not listed here looks like Browse.
    case Mode::Browse:
    default:
        return {true, 0, true, true, 0, SelectionType::None, false, -1, true};
    }
}

} // namespace

std::shared_ptr<cFavoritesPopup> cFavoritesPopup::create()
{
    // Setup runs after construction because shared_from_this, which deleteSelected relies on,
    // works only once a shared_ptr owns the object. Popups should therefore be made through this
    // function.
    auto popup = std::make_shared<cFavoritesPopup>();
    popup->initialize();
    return popup;
}

cFavoritesPopup::cFavoritesPopup() : zopUI::cPopupWindow(nullptr, true, false, true) {}

cFavoritesPopup::~cFavoritesPopup() = default;

void cFavoritesPopup::initialize()
{
    zopUI::cContainer::initialize();
    // Taking a parent initialises a component again: the interface is built once.
    if (mFavoritesPane)
        return;
    setInsets({kGap, kGap, kGap, kGap});
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(kGap);
    layout->setStretchComponents(false);
    setLayoutManager(layout);
    setMinimumSize(kPopupSize);
    setMaximumSize(kPopupSize);
    // The make functions come first: they create the buttons, layouts and panes whose signals the
    // connect functions use. makeContent also sets mFavoritesPane, which the check above takes as
    // the sign that everything is built.
    layout->addComponent(makeTitleBar(), zopUI::kBorderTop);
    layout->addComponent(makeContent(), zopUI::kBorderCenter);
    layout->addComponent(makeBottomBar(), zopUI::kBorderBottom);
    connectTitleBar();
    connectBottomBar();
    connectPane();
    // Both signals lead to the same handler, so it may run twice for one change and has to
    // tolerate that.
    mConnections.emplace_back(displayableChanged, [this](bool shown) { shownOrHidden(shown); });
    mConnections.emplace_back(visibleChanged, [this](bool shown) { shownOrHidden(shown); });
    initializeMoreOptionsMenu();
}

std::shared_ptr<zopUI::cPanel> cFavoritesPopup::makeTitleBar()
{
    // Back and home start disabled and the add buttons enabled. These states last until the first
    // updateForMode, which initialize does not call itself.
    mBackButton = titleButton(kBackId, kBackToolTipId, "BackMediumTemplate", "chevron.left", false);
    mAddFavoriteButton = titleButton(kAddFavoriteId, kAddBookmarkId, "AddFavoriteTemplate",
                                     "custom.bookmark.badge.plus", true);
    mAddDirectoryButton =
        titleButton(kNewFolderId, kNewFolderId, "AddBookmarkFolderTemplate", "folder.badge.plus", true);
    mTitleLabel = std::make_shared<zopUI::cLabel>(text(kRootTitleId));
    mTitleLabel->setTextAlignment(static_cast<zopGraphics::Alignment>(zopGraphics::kAlignHorizontalCenter |
                                                                      zopGraphics::kAlignVerticalCenter));
    // Only the width is limited, so a long folder name cannot push the buttons aside; the height
    // is left open.
    mTitleLabel->setMaximumSize({kTitleWidth, std::numeric_limits<int>::max()});
    mSearchField = std::make_shared<zopUI::cTextField>();
    mSearchButton = std::make_shared<zopUI::cImageToggleButton>(text(kSearchId), false);
    mSearchButton->setImageSet(zopUI::cImageToggleButtonImageSet::generateThemedImageSet(
        "SearchTemplate", "magnifyingglass", -1, -1, true));
    mSearchButton->setTextLocation(zopUI::kImageOnly);
    mSearchButton->setDrawBackground(false);
    mSearchButton->setToolTip(text(kSearchId));
    mSearchButton->setMinimumSize({40, 40});
    mHomeButton = titleButton(kHomeId, kHomeId, "HomeMediumTemplate", "house", false);
    mMoreButton = titleButton(kMoreId, 0, "MoreTemplate", "ellipsis", true);

    auto bar = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(kGap);
    layout->setStretchComponents(false);
    bar->setLayoutManager(layout);
    layout->addComponent(row({mBackButton, mAddFavoriteButton, mAddDirectoryButton}), zopUI::kBorderLeft);
    layout->addComponent(cards(mTitleCardLayout, {mTitleLabel, mSearchField}), zopUI::kBorderCenter);
    layout->addComponent(row({mSearchButton, mHomeButton, mMoreButton}), zopUI::kBorderRight);
    return bar;
}

std::shared_ptr<zopUI::cPanel> cFavoritesPopup::makeContent()
{
    mFavoritesPane = std::make_shared<cFavoritesTableListPane>();
    mFavoritesPane->initialize();
    mMoveDataSource = std::make_shared<cMoveBookmarksDataSource>();
    mMoveTablePane = std::make_shared<zopUI::cTableListPane>();
    mMoveTablePane->setListDataSource(mMoveDataSource);
    mMoveTablePane->setShowItemSeparators(true);
    // One selected row is the whole answer: the selectionChanged handler takes it as the
    // destination and starts the move at once.
    mMoveTablePane->setSelectionType(zopUI::SelectionType::Single);
    mMoveTablePane->addColumn(
        std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::Text, zopCore::cString(), -1.0f));
    mMoveTablePane->setRowHeight(36);
    mMoveTablePane->initialize();
    return cards(mContentCardLayout, {mFavoritesPane, mMoveTablePane});
}

std::shared_ptr<zopUI::cPanel> cFavoritesPopup::makeBottomBar()
{
    // Buttons that act on selected rows start disabled and are enabled by the pane's selection
    // event. Done and the cancel buttons need no selection and stay enabled.
    mDeleteButton = barButton(kDeleteId, false);
    mMoveButton = barButton(kMoveId, false);
    mDoneButton = barButton(kDoneId, true);
    mCancelMoveButton = barButton(kCancelId, true);
    mExportButton = barButton(kExportId, false);
    mExportHTMLButton = barButton(kExportHTMLId, false);
    mCancelExportButton = barButton(kCancelId, true);
    auto organize = row({mDeleteButton, mMoveButton, mDoneButton});
    auto move = row({mCancelMoveButton});
    auto exporting = row({mExportButton, mExportHTMLButton, mCancelExportButton});
    // The order gives the mBottomCard numbers of the mode table: 0 organize, 1 move, 2 export.
    mBottomPanel = cards(mBottomCardLayout, {organize, move, exporting});
    mBottomPanel->setVisible(false);
    return mBottomPanel;
}

void cFavoritesPopup::connectTitleBar()
{
    // updateForMode disables this button at the root, so a parent is asked for only below it.
    mConnections.emplace_back(
        mBackButton->actionEvent,
        [this] { mFavoritesPane->setCurrentDirectory(mFavoritesPane->getCurrentDirectory().getParent()); });
    mConnections.emplace_back(mHomeButton->actionEvent,
                              [this] { mFavoritesPane->setCurrentDirectory(zopIO::cPath("/")); });
    mConnections.emplace_back(mAddFavoriteButton->actionEvent, [this] { addFavorite(); });
    mConnections.emplace_back(mAddDirectoryButton->actionEvent, [this] { addDirectory(); });
    mConnections.emplace_back(mMoreButton->actionEvent, [this] { showMoreMenu(); });
    mConnections.emplace_back(mSearchButton->toggleStateChanged,
                              [this](bool on)
                              {
                                  // The toggle also changes when the title card does, and that
                                  // must not start another mode change. Example: a move begun in
                                  // Search shows title card 0 and releases the toggle; without the
                                  // flag this handler would call setMode(Browse) in the middle of
                                  // the switch to MoveDestination.
                                  if (!mUpdatingSearchButton)
                                      setMode(on ? Mode::Search : Mode::Browse);
                              });
    mConnections.emplace_back(mTitleCardLayout->visibleComponentChanged,
                              [this](size_t card)
                              {
                                  mUpdatingSearchButton = true;
                                  // Keeps the button in step with the card whoever changed it:
                                  // card 1, the search field, means pressed.
                                  mSearchButton->setToggleState(card == 1);
                                  mUpdatingSearchButton = false;
                              });
    mConnections.emplace_back(mSearchField->textChanged,
                              [this](zopCore::cString const& filter) { mFavoritesPane->setFilter(filter); });
    mConnections.emplace_back(mSearchField->keyListeners,
                              [this](zopUI::cKeyEvent const& event, int& result)
                              {
                                  // Other keys return with result untouched. Escape goes back to
                                  // Browse, which empties the field, shows the title again and so
                                  // releases the toggle.
                                  if (event.getKey() != zopUI::kKeyEscape)
                                      return;
                                  setMode(Mode::Browse);
                                  result = 0;
                              });
}

void cFavoritesPopup::connectBottomBar()
{
    mConnections.emplace_back(mDeleteButton->actionEvent, [this] { deleteSelected(); });
    mConnections.emplace_back(mMoveButton->actionEvent,
                              [this] { beginMove(mFavoritesPane->getSelectedItems()); });
    mConnections.emplace_back(mDoneButton->actionEvent, [this] { setMode(Mode::Browse); });
    mConnections.emplace_back(mCancelMoveButton->actionEvent, [this] { restorePreviousMode(); });
    mConnections.emplace_back(mExportButton->actionEvent,
                              [this] { exportSelection(cFavoritesManager::kExportArchive, false); });
    mConnections.emplace_back(mExportHTMLButton->actionEvent,
                              [this] { exportSelection(cFavoritesManager::kExportHTML, true); });
    mConnections.emplace_back(mCancelExportButton->actionEvent, [this] { restorePreviousMode(); });
    mConnections.emplace_back(mMoveTablePane->selectionChanged,
                              [this](zopUI::SelectionSource)
                              {
                                  auto const& selected = mMoveTablePane->selectedIndices();
                                  auto const store = favoritesStore();
                                  // The signal also comes when the selection is cleared; with no
                                  // row there is no destination, and begin() could not be
                                  // dereferenced.
                                  if (selected.empty() || !store)
                                      return;
                                  // Kept as a copy taken before the mode changes, so the move does
                                  // not depend on what the switch does to the list.
                                  zopIO::cPath const destination =
                                      mMoveDataSource->getDirectoryAt(static_cast<size_t>(*selected.begin()));
                                  setMode(Mode::Browse);
                                  store->moveItems(mFavoritesPane->getCurrentDirectory(),
                                                   mMoveDataSource->getItems(), destination);
                              });
}

void cFavoritesPopup::connectPane()
{
    mConnections.emplace_back(mFavoritesPane->mBookmarkClickedEvent,
                              [this](cFavoritesManager::StatePtr) { setVisible(false); });
    mConnections.emplace_back(
        mFavoritesPane->mSelectionChangedEvent,
        [this](zopUI::IndexPathSet const& rows)
        {
            // These four buttons follow the selection alone; updateForMode never touches them.
            bool const any = !rows.empty();
            for (auto const& button : {mDeleteButton, mMoveButton, mExportButton, mExportHTMLButton})
                button->setEnabled(any);
            // In Organize, rows can be dragged only while none is selected. updateForMode turns
            // dragging on when the mode starts, and this line turns it off with the first selected
            // row and on again when the last one is deselected.
            mFavoritesPane->getTableListPane()->setDragDropEnabled(mMode == Mode::Organize && !any);
        });
    mConnections.emplace_back(mFavoritesPane->mPendingAddFinishedEvent,
                              [this](zopUI::cCustomTableCell*, bool accepted)
                              {
                                  // Ends the RowEditing mode that addFavorite or addDirectory
                                  // began. The pending entry is then either committed or
                                  // cancelled, so none is left behind while the store exists.
                                  setMode(Mode::Browse);
                                  auto const store = favoritesStore();
                                  if (store && accepted)
                                      store->commitPending();
                                  else if (store)
                                      store->cancelPending();
                              });
    mConnections.emplace_back(mFavoritesPane->mEditStartedEvent,
                              [this](zopUI::cCustomTableCell* cell, BookmarkEditReason reason)
                              { rowEditStarted(cell, reason); });
    mConnections.emplace_back(mFavoritesPane->mEditFinishedEvent,
                              [this](zopUI::cCustomTableCell*, BookmarkEditAction action)
                              {
                                  // After a deletion the popup goes to Browse; any other end of an
                                  // edit returns to the mode the edit began in, for instance
                                  // Search with its text still there.
                                  if (action == BookmarkEditAction::Deleted)
                                      setMode(Mode::Browse);
                                  else
                                      restorePreviousMode();
                              });
    // The row shares the bookmark itself.
    mConnections.emplace_back(mFavoritesPane->mShareRequestedEvent,
                              [this](zopUI::cCustomTableCell*) { setVisible(false); });
    mConnections.emplace_back(mFavoritesPane->mDirectoryChangedEvent,
                              [this](zopIO::cPath path) { directoryChanged(path); });
}

// An edit of the row's texts, or a move of the row's item.
void cFavoritesPopup::rowEditStarted(zopUI::cCustomTableCell* cell, BookmarkEditReason reason)
{
    // The cell is not needed for an edit of texts, so this case comes before the null check.
    if (reason == BookmarkEditReason::Edit)
    {
        setMode(Mode::RowEditing);
        return;
    }
    if (reason != BookmarkEditReason::Move || !cell)
        return;
    // The row's type is told by its data: a folder row holds a path, a bookmark row the pair of
    // bookmark and folder. The pointer form of any_cast gives null on another type instead of
    // throwing, so a row with other data starts no move. The match is exact: changing Payload in
    // the cell changes what is found here.
    if (auto const* folder = boost::any_cast<zopIO::cPath>(&cell->dataObject()))
        beginMove({*folder});
    else if (auto const* bookmark = boost::any_cast<cBookmarkTableCell::Payload>(&cell->dataObject()))
        beginMove({bookmark->first});
}

void cFavoritesPopup::showMoreMenu()
{
    cBookmarkCellBase::popUpMenu(*mMoreOptionsMenu, mMoreButton->getNativeHandle(), mMoreButton->getBounds());
}

void cFavoritesPopup::initializeMoreOptionsMenu()
{
    mMoreOptionsMenu = std::make_shared<zopUI::cMenu>(text(kMoreId));
    mAddFavoriteMenuItem = menuItem(mMoreOptionsMenu, kAddBookmarkId);
    mAddDirectoryMenuItem = menuItem(mMoreOptionsMenu, kNewFolderItemId);
    mOrganizeMenuItem = menuItem(mMoreOptionsMenu, kOrganizeId);
    mMoreOptionsMenu->addSeparator();
    mShareCurrentMenuItem = menuItem(mMoreOptionsMenu, kShareCurrentId);
    mOpenSharedMenuItem = menuItem(mMoreOptionsMenu, kOpenSharedId);
    mMoreOptionsMenu->addSeparator();
    mImportMenuItem = menuItem(mMoreOptionsMenu, kImportId);
    mExportMenuItem = menuItem(mMoreOptionsMenu, kExportId);

    mConnections.emplace_back(mAddFavoriteMenuItem->selected,
                              [this](zopUI::cMenuItem const&) { addFavorite(); });
    mConnections.emplace_back(mAddDirectoryMenuItem->selected,
                              [this](zopUI::cMenuItem const&) { addDirectory(); });
    mConnections.emplace_back(mOrganizeMenuItem->selected,
                              [this](zopUI::cMenuItem const&) { setMode(Mode::Organize); });
    mConnections.emplace_back(mExportMenuItem->selected,
                              [this](zopUI::cMenuItem const&) { setMode(Mode::ExportSelection); });
    mConnections.emplace_back(mShareCurrentMenuItem->selected,
                              [this](zopUI::cMenuItem const&)
                              {
                                  // The popup is hidden first, and stays hidden even when there is
                                  // no sharing manager.
                                  setVisible(false);
                                  if (auto const manager = sharing())
                                      manager->shareCurrentState();
                              });
    mConnections.emplace_back(mOpenSharedMenuItem->selected,
                              [this](zopUI::cMenuItem const&)
                              {
                                  setVisible(false);
                                  if (auto const manager = sharing())
                                      manager->askUserForShareURL({}, true);
                              });
    mConnections.emplace_back(mImportMenuItem->selected,
                              [this](zopUI::cMenuItem const&)
                              {
                                  // The import goes into the folder open at the moment of the
                                  // click, and the popup is not hidden here.
                                  if (auto const store = favoritesStore())
                                      store->chooseAndImportFavorites(
                                          mFavoritesPane->getCurrentDirectory(),
                                          cFavoritesManager::askDuplicatesQuestion(parentWindowOfQuestions()),
                                          parentWindowOfQuestions(), {});
                              });
    // These five items depend on the folder and share one rule: not in Search, a store exists, and
    // the current folder is editable. The state is worked out at each update signal, so it needs
    // no refresh when the mode or folder changes. The two sharing items are left out and remain
    // usable in Search.
    for (auto const& item :
         {mAddFavoriteMenuItem, mAddDirectoryMenuItem, mOrganizeMenuItem, mImportMenuItem, mExportMenuItem})
        mConnections.emplace_back(item->update,
                                  [this](bool& enabled, zopCore::cString&)
                                  {
                                      auto const store = favoritesStore();
                                      enabled =
                                          mMode != Mode::Search && store &&
                                          store->isEditableDirectory(mFavoritesPane->getCurrentDirectory());
                                  });
}

void cFavoritesPopup::setMode(FavoritesPopupMode mode)
{
    FavoritesPopupMode const left = mMode;
    // RowEditing is never recorded as the mode to return to. Example: Search, RowEditing, Search
    // sets mPreviousMode to Search on the first step and leaves it on the second. Without the
    // check, restoring could lead back into an edit that has ended.
    if (mMode != Mode::RowEditing)
        mPreviousMode = mMode;
    mMode = mode;
    updateForMode(left);
}

// Applies the look of mMode, which must already be set; previous is the mode just left and matters
// only for the search focus. It may be called again in the same mode, as directoryChanged does to
// refresh the buttons for a new folder.
void cFavoritesPopup::updateForMode(FavoritesPopupMode previous)
{
    zopIO::cPath const folder = mFavoritesPane->getCurrentDirectory();
    auto const store = favoritesStore();
    // Without a store nothing counts as editable, so both add buttons go off.
    bool const editable = store && store->isEditableDirectory(folder);
    sModeLook const look = lookOf(mMode);
    mBackButton->setEnabled(look.mNavigation && !folder.isRoot());
    mAddFavoriteButton->setEnabled(look.mNavigation && editable);
    mAddDirectoryButton->setEnabled(look.mNavigation && editable);
    // -1 keeps the current card; the check must come before the cast, which would turn -1 into a
    // huge index.
    if (look.mTitleCard >= 0)
        mTitleCardLayout->setVisibleComponent(static_cast<size_t>(look.mTitleCard));
    mSearchField->setEnabled(look.mSearchEnabled);
    mSearchButton->setEnabled(look.mSearchEnabled);
    mHomeButton->setEnabled(look.mNavigation && !folder.isRoot());
    mMoreButton->setEnabled(look.mMoreAndTransient);
    mContentCardLayout->setVisibleComponent(look.mContentCard);
    auto const& table = mFavoritesPane->getTableListPane();
    table->setSelectionType(look.mSelection);
    table->setDragDropEnabled(look.mReordering);
    mBottomPanel->setVisible(look.mBottomCard >= 0);
    if (look.mBottomCard >= 0)
        mBottomCardLayout->setVisibleComponent(static_cast<size_t>(look.mBottomCard));
    setAutoClose(look.mMoreAndTransient);
    if (look.mClearSearch)
        mSearchField->setText(zopCore::cString());
    // By now the field is enabled and its card is showing. Coming back from a row edit does not
    // ask for the focus again.
    if (mMode == Mode::Search && previous != Mode::RowEditing)
        mSearchField->requestFocus();
    // Only Organize locks the pane's navigation.
    mFavoritesPane->setNavigationLocked(mMode == Mode::Organize);
}

void cFavoritesPopup::directoryChanged(zopIO::cPath const& path)
{
    mTitleLabel->setText(path.isRoot() ? text(kRootTitleId) : path.getLastComponent());
    // Opening a folder ends a search. The fields are set as setMode(Browse) would set them, and
    // the Browse look empties the search field.
    if (mMode == Mode::Search)
    {
        mMode = Mode::Browse;
        mPreviousMode = Mode::Search;
        updateForMode(Mode::Search);
        return;
    }
    // The mode stays; only what depends on the folder changes, such as back and home at the root.
    // The argument has no effect here, as it is read only in Search mode.
    updateForMode(mPreviousMode);
}

void cFavoritesPopup::shownOrHidden(bool shown)
{
    if (mMode != Mode::Search)
        return;
    // Hiding with an empty field drops back to Browse, while a typed search survives and gets the
    // focus when the popup is shown again. A second call for the same hiding finds Browse and
    // returns at once.
    bool const empty = mSearchField->text().isEmpty();
    if (shown && !empty)
        mSearchField->requestFocus();
    else if (!shown && empty)
        setMode(Mode::Browse);
}

void cFavoritesPopup::addFavorite()
{
    auto const store = favoritesStore();
    if (!store)
        return;
    // The mode changes before the row exists, so the table and buttons are already set for editing
    // when the pane is told of the new row.
    setMode(Mode::RowEditing);
    auto const [state, row] = store->addPendingFavorite(mFavoritesPane->getCurrentDirectory());
    mFavoritesPane->pendingFavoriteAdded(state, static_cast<unsigned long>(row));
}

void cFavoritesPopup::addDirectory()
{
    auto const store = favoritesStore();
    if (!store)
        return;
    setMode(Mode::RowEditing);
    // The row is kept signed because a negative value means refusal. It has to be tested before
    // the cast below, which would turn -1 into the largest unsigned long.
    long const row = store->addPendingDirectory(mFavoritesPane->getCurrentDirectory());
    // Refused (the folder is as deep as folders go; the store told why).
    if (row < 0)
        return restorePreviousMode();
    mFavoritesPane->pendingDirectoryAdded(static_cast<unsigned long>(row));
}

void cFavoritesPopup::beginMove(Items const& items)
{
    // The list gets its folder and items before the mode shows it. The items stay in the data
    // source until a destination is selected, and are read from there for the move.
    mMoveDataSource->setCurrentDirectory(mFavoritesPane->getCurrentDirectory());
    mMoveDataSource->setItems(items);
    setMode(Mode::MoveDestination);
}

std::shared_ptr<zopUI::cWindow> cFavoritesPopup::parentWindowOfQuestions() const
{
    // Gives null when there is no parent or the parent is not a window.
    return std::dynamic_pointer_cast<zopUI::cWindow>(getParent());
}

void cFavoritesPopup::deleteSelected()
{
    auto const store = favoritesStore();
    if (!store)
        return;
    // Copied before the question and captured by the answer handler, so exactly the items named in
    // the question are removed, whatever is selected by then.
    Items const items = mFavoritesPane->getSelectedItems();
    auto const [message, title] = cFavoritesManager::getRemovalQuestion(items);
    // The handler holds the popup weakly: an open question does not keep it alive, and an answer
    // that comes after its end does nothing.
    std::weak_ptr<cFavoritesPopup> const weak = std::static_pointer_cast<cFavoritesPopup>(shared_from_this());
    zopUI::cOptionPane::showOptionPane(
        parentWindowOfQuestions(), title, message, kCriticalStyle, kDeleteCancelOptions,
        [weak, items, store](zopUI::UserOption answer)
        {
            auto const popup = weak.lock();
            if (!popup || !zopUI::isPositiveOption(answer))
                return;
            popup->setMode(Mode::Browse);
            store->removeItems(items, popup->mFavoritesPane->getCurrentDirectory());
        });
}

void cFavoritesPopup::exportSelection(int format, bool restore)
{
    // Must be read before the mode changes, because Browse sets the table's selection type to
    // None. The archive export then goes to Browse, the HTML export back to the previous mode.
    Items const items = mFavoritesPane->getSelectedItems();
    if (restore)
        restorePreviousMode();
    else
        setMode(Mode::Browse);
    // The popover gives way to the file dialog: hidden now, it opens again at
    // the next click on its button.
    setVisible(false);
    if (auto const store = favoritesStore())
        store->exportFavorites(format, items, nullptr);
}

} // namespace Quoravex
