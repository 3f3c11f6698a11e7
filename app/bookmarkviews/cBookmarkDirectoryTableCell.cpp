#include "app/bookmarkviews/cBookmarkDirectoryTableCell.h"

#include "app/bookmarkviews/BookmarkCellTexts.h"
#include "core/cSystem.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"

namespace Quoravex
{

cBookmarkDirectoryTableCell::cBookmarkDirectoryTableCell()
    : cBookmarkCellBase(kDraggableState, kSelectableState)
{
    addMenuItem(kEditText, [this] { onEditButton(); });
    addMenuItem(kMoveText, [this] { onMoveButton(); });
    addMenuItem(kDeleteText, [this] { deleteFolder(); });
}

zopIO::cPath cBookmarkDirectoryTableCell::getDirectory() const
{
    auto const* path = boost::any_cast<zopIO::cPath>(&dataObject());
    return path ? *path : zopIO::cPath();
}

bool cBookmarkDirectoryTableCell::isEditable() const
{
    auto const favorites = store();
    return favorites && favorites->isEditableDirectory(getDirectory());
}

void cBookmarkDirectoryTableCell::updateUI()
{
    if (dataObject().empty())
        return;
    zopIO::cPath const directory = getDirectory();
    setText(getDirectoryName());
    bool const locked = !isEditable() && directory.getParent().isRoot();
    if (locked != mLockedIcon || !image())
        setImage(zopImaging::loadBundleImage(locked ? kLockedFolderIcon : kFolderIcon));
    mLockedIcon = locked;
    updateLook();
}

void cBookmarkDirectoryTableCell::updateLook()
{
    int const state = getUIState();
    if (state > kDraggableSelectableState)
        return;
    sBookmarkCellLook look = commonLook(state);
    if (state > kEditState)
    {
        // The name field and the rename buttons stay as they were.
        look.mNameFieldShown = mLook.mNameFieldShown;
        look.mEditButtonsShown = mLook.mEditButtonsShown;
    }
    mLook = look;
}

bool cBookmarkDirectoryTableCell::mouseClick()
{
    if (getUIState() != kNormalState || !isCellEnabled())
        return cBookmarkCellBase::mouseClick();
    if (mFolderClickedHandler)
        mFolderClickedHandler(this);
    return true;
}

void cBookmarkDirectoryTableCell::startEditFolder(bool isNew)
{
    mIsNew = isNew;
    setUIState(kEditState);
    setCellFocused(true);
    if (mEditStartedHandler)
        mEditStartedHandler(this, BookmarkEditReason::Edit);
}

void cBookmarkDirectoryTableCell::setNameFieldText(zopCore::cString const& text)
{
    zopCore::cString const sanitized = cFavoritesManager::sanitizeName(text, false);
    if (sanitized != text)
        zopCore::cSystem::playSound(-1);
    mNameField = sanitized;
}

void cBookmarkDirectoryTableCell::finishEdit(BookmarkDirectoryEditAction action)
{
    endEdit();
    // A copy: the owner may replace the handler while it runs.
    if (auto const handler = mEditFinishedHandler)
        handler(this, action);
}

void cBookmarkDirectoryTableCell::onEditAccept()
{
    auto const favorites = store();
    if (!favorites || dataObject().empty())
        return;
    bool const changed = didDirectoryChange();
    if (changed || mIsNew)
    {
        cFavoritesManager::NameCheck const check =
            favorites->validateDirectoryName(getDirectory(), mNameField);
        if (!check.mValid)
        {
            refuseName(check.mMessage);
            return;
        }
    }
    zopCore::cString const name = mNameField;
    endEdit();
    if (changed)
    {
        setDataObject(favorites->renameDirectory(getDirectory(), name, mIsNew));
        updateUI();
    }
    // A copy: the owner may replace the handler while it runs.
    if (auto const handler = mEditFinishedHandler)
        handler(this, changed || mIsNew ? BookmarkDirectoryEditAction::Renamed
                                        : BookmarkDirectoryEditAction::Unchanged);
}

void cBookmarkDirectoryTableCell::onEditCancel()
{
    finishEdit(BookmarkDirectoryEditAction::Unchanged);
}

void cBookmarkDirectoryTableCell::deleteFolder()
{
    if (dataObject().empty())
        return;
    auto const [message, information] = cFavoritesManager::getRemovalQuestion({getDirectory()});
    showAlert(message, information, kDeleteCancelOptions,
              [](cBookmarkCellBase& base, bool accepted)
              {
                  auto& cell = static_cast<cBookmarkDirectoryTableCell&>(base);
                  auto const favorites = store();
                  if (!accepted || !favorites)
                      return;
                  auto const keep = cell.shared_from_this();
                  cell.setUIState(kNormalState);
                  favorites->removeDirectory(cell.getDirectory());
                  if (auto const handler = cell.mEditFinishedHandler)
                      handler(&cell, BookmarkDirectoryEditAction::Deleted);
              });
}

void cBookmarkDirectoryTableCell::onMoveButton()
{
    if (mEditStartedHandler)
        mEditStartedHandler(this, BookmarkEditReason::Move);
}

} // namespace Quoravex
