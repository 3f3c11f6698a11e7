#include "app/bookmarkviews/cBookmarkTableCell.h"

#include "app/bookmarkviews/BookmarkCellTexts.h"
#include "app/sharing/cSharedStateManager.h"
#include "app/state/StateTypes.h"
#include "app/state/cStateServices.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"

namespace Quoravex
{

cBookmarkTableCell::cBookmarkTableCell() : cBookmarkCellBase(kDraggableState, kSelectableState)
{
    addMenuItem(kShareText, [this] { onShareButton(); });
    addMenuItem(kRenameText, [this] { onEditButton(); });
    addMenuItem(kMoveText, [this] { onMoveButton(); });
    addMenuItem(kDeleteText, [this] { onDeleteButton(); });
}

cFavoritesManager::StatePtr cBookmarkTableCell::getBookmark() const
{
    auto const* payload = boost::any_cast<Payload>(&dataObject());
    return payload ? payload->first : nullptr;
}

zopIO::cPath cBookmarkTableCell::getPath() const
{
    auto const* payload = boost::any_cast<Payload>(&dataObject());
    return payload ? payload->second : zopIO::cPath();
}

bool cBookmarkTableCell::isEditable() const
{
    auto const favorites = store();
    return favorites && favorites->isEditableDirectory(getPath());
}

bool cBookmarkTableCell::didBookmarkChange() const
{
    auto const bookmark = getBookmark();
    return bookmark && (mNameField != bookmark->getName() || mDescriptionField != bookmark->getDescription());
}

void cBookmarkTableCell::updateUI()
{
    auto const bookmark = getBookmark();
    if (!bookmark)
        return;
    bool const failed = bookmark->getStatus() != kStateReady;
    // An edit in progress keeps its fields: a new bookmark captured without a
    // dataset is not usable, yet it must be named (or dropped) to leave the edit.
    if (failed != (getUIState() == kErrorState) && getUIState() != kEditState)
    {
        setUIState(failed ? kErrorState : kNormalState);
        return;
    }
    setText(bookmark->getName());
    setDescription(bookmark->getDescription());
    // The store keeps the images it read; an update from the view renews its copy.
    auto const favorites = store();
    ImagePtr thumbnail = favorites ? favorites->getThumbnail(bookmark) : nullptr;
    if (!thumbnail)
        thumbnail = zopImaging::loadBundleImage(kDefaultThumbnail);
    setImage(std::move(thumbnail));
    updateLook();
}

void cBookmarkTableCell::updateLook()
{
    int const state = getUIState();
    if (state > kErrorState)
        return;
    sBookmarkCellLook look;
    if (state == kErrorState)
        look.mErrorShown = true;
    else
        look = commonLook(state);
    if (state == kEditState)
    {
        look.mDescriptionFieldShown = true;
        // A new bookmark has no view of its own to replace.
        look.mReplaceShown = mIsNew ? mLook.mReplaceShown : true;
        mDescriptionField = description();
    }
    mLook = look;
}

zopUI::cCustomTableCell::sEditFields cBookmarkTableCell::editFields() const
{
    sEditFields fields = cBookmarkCellBase::editFields();
    if (mLook.mDescriptionFieldShown)
        fields.mDescription = mDescriptionField;
    fields.mReplaceShown = mLook.mReplaceShown;
    if (mLook.mErrorShown)
        fields.mAlert = localizedText(kErrorTitleText) + "\n" + localizedText(kErrorSubtitleText);
    else if (auto const favorites = store())
    {
        // The mark of a missing picture; the pointer over it shows why.
        auto const bookmark = getBookmark();
        fields.mAlertDetail = favorites->missingThumbnailReason(bookmark);
        if (!fields.mAlertDetail.isEmpty())
            fields.mAlert = zopCore::cString(favorites->isThumbnailUnsaved(bookmark) ? kUnsavedPictureText
                                                                                     : kMissingPictureText);
    }
    return fields;
}

void cBookmarkTableCell::editFieldTyped(EditField field, zopCore::cString const& text)
{
    if (field == EditField::kDescription)
        setDescriptionFieldText(text);
    else
        cBookmarkCellBase::editFieldTyped(field, text);
}

bool cBookmarkTableCell::mouseClick()
{
    if (getUIState() != kNormalState || !isCellEnabled())
        return cBookmarkCellBase::mouseClick();
    if (auto const favorites = store())
        favorites->applyFavorite(getBookmark());
    return true;
}

void cBookmarkTableCell::startEditFavorite(bool isNew)
{
    mIsNew = isNew;
    setUIState(kEditState);
    setCellFocused(true);
    if (mEditStartedHandler)
        mEditStartedHandler(this, BookmarkEditReason::Edit);
}

void cBookmarkTableCell::finishEdit(BookmarkEditAction action)
{
    endEdit();
    // A copy: the owner may replace the handler while it runs.
    if (auto const handler = mEditFinishedHandler)
        handler(this, action);
}

void cBookmarkTableCell::onEditAccept()
{
    auto const bookmark = getBookmark();
    auto const favorites = store();
    if (!bookmark || !favorites)
        return;
    bool const changed = didBookmarkChange();
    if (changed || mIsNew)
    {
        cFavoritesManager::NameCheck const check =
            favorites->validateFavoriteName(bookmark, getPath(), mNameField);
        if (!check.mValid)
        {
            refuseName(check.mMessage);
            return;
        }
        bookmark->setName(mNameField);
        bookmark->setDescription(mDescriptionField);
    }
    finishEdit(changed ? BookmarkEditAction::Changed : BookmarkEditAction::Unchanged);
}

void cBookmarkTableCell::onEditCancel()
{
    if (text() == mNameField && description() == mDescriptionField)
    {
        finishEdit(BookmarkEditAction::Unchanged);
        return;
    }
    showAlert(localizedText(kDiscardChangesText), {}, kYesNoOptions,
              [](cBookmarkCellBase& cell, bool accepted)
              {
                  if (accepted)
                      static_cast<cBookmarkTableCell&>(cell).finishEdit(BookmarkEditAction::Unchanged);
              });
}

void cBookmarkTableCell::onReplace()
{
    showAlert(localizedText(kReplaceWithViewText), {}, kYesNoOptions,
              [](cBookmarkCellBase& base, bool accepted)
              {
                  auto& cell = static_cast<cBookmarkTableCell&>(base);
                  auto const favorites = store();
                  if (!accepted || !favorites)
                      return;
                  favorites->updateFavorite(cell.getBookmark());
                  cell.finishEdit(BookmarkEditAction::Updated);
              });
}

void cBookmarkTableCell::onDeleteButton()
{
    auto const bookmark = getBookmark();
    if (!bookmark)
        return;
    auto const [message, information] = cFavoritesManager::getRemovalQuestion({bookmark});
    showAlert(message, information, kDeleteCancelOptions,
              [](cBookmarkCellBase& base, bool accepted)
              {
                  auto& cell = static_cast<cBookmarkTableCell&>(base);
                  auto const favorites = store();
                  if (!accepted || !favorites)
                      return;
                  // The row goes with the store's removal event: keep the cell meanwhile.
                  auto const keep = cell.shared_from_this();
                  favorites->removeFavorite(cell.getBookmark(), cell.getPath());
                  if (auto const handler = cell.mEditFinishedHandler)
                      handler(&cell, BookmarkEditAction::Deleted);
              });
}

void cBookmarkTableCell::onShareButton()
{
    if (mShareHandler)
        mShareHandler(this);
    auto const manager = cStateServices::get().mSharedStateManager.lock();
    if (manager && getBookmark())
        manager->share(getBookmark());
}

void cBookmarkTableCell::onMoveButton()
{
    if (mEditStartedHandler)
        mEditStartedHandler(this, BookmarkEditReason::Move);
}

} // namespace Quoravex
