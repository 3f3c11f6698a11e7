/*
 * Shows the bookmark folders together with the progress of a download and lets OK through only
 * when a folder is selected and the progress is complete. Each progress step is passed to the main
 * thread, where progressStep() updates the message, the label and OK; a selection change runs
 * selectionChanged(), which updates OK and mSelectedDirectory. setProgress() may be called before
 * or after initializeUI(): before, the progress is kept until the bar exists; after, the bar gets
 * it at once.
 */
#include "app/bookmarkviews/cSelectBookmarkDialog.h"

#include "app/base/QRXProperty.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cMoveBookmarksDataSource.h"
#include "core/cNativeLocalization.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cLabel.h"
#include "ui/cProgressBar.h"
#include "ui/cTableColumn.h"
#include "ui/cTablePane.h"
#include "utilities/cConcreteProgress.h"
#include "utilities/cFutureAction.h"

#include <cmath>

namespace Quoravex
{

namespace
{

constexpr int kDoneText = 830;
constexpr int kInset = 6;
constexpr int kGap = 4;
constexpr int kRowHeight = 36;
zopUI::Size const kTableSize{400, 400};

// The step's text: the percentage done, or "done" once complete.
zopCore::cString stepText(float fraction)
{
    // A fraction of 0.426 gives "43", without a percent sign. Rounding can reach "100" early:
    // 0.996 becomes 99.6 and so "100", while the closing text needs the full 1.0.
    if (fraction >= 1.0f)
        return zopCore::cNativeLocalization::getString(kDoneText);
    return zopCore::cString(std::to_string(static_cast<int>(std::lround(fraction * 100.0f))));
}

} // namespace

cSelectBookmarkDialog::cSelectBookmarkDataSource::cSelectBookmarkDataSource(int kind) : mKind(kind)
{
    refresh(false);
}

void cSelectBookmarkDialog::cSelectBookmarkDataSource::refresh(bool silent)
{
    auto const store = favoritesStore();
    if (!store)
        return;
    // Another kind leaves the list empty, yet dataChanged still fires unless silent.
    if (mKind == kAllFolders)
        mFolderRows = store->allDirectories();
    if (!silent)
        dataChanged.fire();
}

zopIO::cPath cSelectBookmarkDialog::cSelectBookmarkDataSource::getDirectoryAt(size_t row) const
{
    return row < mFolderRows.size() ? mFolderRows[row] : zopIO::cPath();
}

zopCore::cString cSelectBookmarkDialog::cSelectBookmarkDataSource::getText(zopUI::IndexPath const& row,
                                                                           size_t)
{
    size_t const index = static_cast<size_t>(row);
    return index < mFolderRows.size() ? folderRowText(mFolderRows[index]) : zopCore::cString();
}

cSelectBookmarkDialog::cSelectBookmarkDialog(int kind, std::shared_ptr<zopUI::cWindow> const& parent)
    : cImportFolderDialog(zopCore::cString("TITLE HERE"), parent), mKind(kind)
{
    // Gives mProgress a value from the start. Since setProgress() ignores null, it stays set, and
    // the other methods use it without a check.
    setProgress(std::make_shared<zopUtilities::cConcreteProgress>());
}

cSelectBookmarkDialog::~cSelectBookmarkDialog()
{
    *mAlive = false;
}

std::shared_ptr<cSelectBookmarkDialog>
cSelectBookmarkDialog::create(int kind, std::shared_ptr<zopUI::cWindow> const& parent)
{
    auto dialog = std::make_shared<cSelectBookmarkDialog>(kind, cFavoritesManager::questionWindowOr(parent));
    dialog->initialize();
    return dialog;
}

// The progress may step on the downloading thread: the dialog's part runs on the main thread.
void cSelectBookmarkDialog::setProgress(std::shared_ptr<zopCore::cProgress> const& progress)
{
    if (!progress)
        return;
    mProgressConnection.reset();
    mProgress = progress;
    // The text is read once, before a step adds to it. Each step builds on this copy, so "Archive
    // - 40" is followed by "Archive - 41" and not by "Archive - 40 - 41".
    zopCore::cString const message = progress->getMessage();
    // A scheduled step can come up after the dialog has gone. The weak pointer then no longer
    // locks, and once destruction has begun the flag is already false, so progressStep() is
    // skipped.
    std::weak_ptr<bool> const alive = mAlive;
    mProgressConnection =
        zopCore::cScopedConnection(progress, progress->getProgressEvent(),
                                   [this, alive, message](float fraction)
                                   {
                                       zopUtilities::cFutureAction::schedule(
                                           [this, alive, message, fraction]
                                           {
                                               if (auto const live = alive.lock(); live && *live)
                                                   progressStep(fraction, message);
                                           });
                                   });
    // Before initializeUI() there is no bar; that method attaches mProgress itself.
    if (mProgressBar)
        mProgressBar->setProgress(progress);
}

void cSelectBookmarkDialog::progressStep(float fraction, zopCore::cString const& message)
{
    mProgress->setMessage(message + " - " + stepText(fraction));
    if (mProgressLabel)
        mProgressLabel->setText(mProgress->getMessage());
    // The OK condition reads mTable, which initializeUI() creates, so a step that comes earlier
    // leaves OK alone.
    if (isUIInitialized())
        updateOKEnabled();
}

void cSelectBookmarkDialog::initializeUI()
{
    zopUI::cOKCancelModalFrame::initializeUI();
    setClosable(true);
    setCenterOnShow();
    setInsets({kInset, kInset, kInset, kInset});
    auto const content = std::make_shared<zopUI::cPanel>();
    auto const layout = std::make_shared<zopUI::cBorderLayoutManager>(kGap);
    content->setLayoutManager(layout);

    mDataSource = std::make_shared<cSelectBookmarkDataSource>(mKind);
    mTable = std::make_shared<zopUI::cTableListPane>();
    mTable->setListDataSource(mDataSource);
    mTable->setShowItemSeparators(true);
    mTable->setSelectionType(zopUI::SelectionType::Single);
    mTable->addColumn(
        std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::Text, zopCore::cString(), -1.0f));
    mTable->setRowHeight(kRowHeight);
    mTable->setMinimumSize(kTableSize);
    // The selection lives in the table's peer: the table needs it from the start.
    mTable->initialize();
    layout->addComponent(mTable, zopUI::kBorderCenter);

    auto const progressPanel = std::make_shared<zopUI::cPanel>();
    auto const progressLayout = std::make_shared<zopUI::cBorderLayoutManager>(kGap);
    progressPanel->setLayoutManager(progressLayout);
    mProgressLabel = std::make_shared<zopUI::cLabel>(mProgress->getMessage());
    mProgressBar = std::make_shared<zopUI::cProgressBar>();
    mProgressBar->setProgress(mProgress);
    progressLayout->addComponent(mProgressLabel, zopUI::kBorderTop);
    progressLayout->addComponent(mProgressBar, zopUI::kBorderCenter);
    layout->addComponent(progressPanel, zopUI::kBorderBottom);
    getContentLayout()->addComponent(content, zopUI::kBorderCenter);

    // Asked again through updateOKEnabled() after each progress step and selection change, so it
    // does not matter whether the download or the choice of folder comes first. A finished
    // download with no row selected keeps OK off.
    setOKEnabledCondition(
        [this](auto const&) {
            return !mTable->selectedIndices().empty() && !mProgress->isIndeterminate() &&
                   mProgress->isComplete();
        });
    mTableConnection = zopCore::cScopedConnection(mTable, mTable->selectionChanged,
                                                  [this](zopUI::SelectionSource) { selectionChanged(); });
}

void cSelectBookmarkDialog::selectionChanged()
{
    // The condition reads the table's selection and not mSelectedDirectory, so OK can be updated
    // before the folder is stored.
    updateOKEnabled();
    auto const& selected = mTable->selectedIndices();
    mSelectedDirectory = selected.empty()
                             ? zopIO::cPath()
                             : mDataSource->getDirectoryAt(static_cast<size_t>(*selected.begin()));
}

void cSelectBookmarkDialog::setChildrenDisplayable(bool displayable)
{
    zopUI::cOKCancelModalFrame::setChildrenDisplayable(displayable);
    // Hiding returns before the reset below, so the chosen folder can still be read afterwards.
    // mTable is null until initializeUI() has run.
    if (!displayable || !mTable)
        return;
    mSelectedDirectory = zopIO::cPath();
    mDataSource->refresh(false);
    // The rows are refreshed first so that row 0 belongs to the new list. An empty list has no row
    // to select, and mSelectedDirectory stays empty.
    if (mDataSource->getNumberOfRows() > 0)
        mTable->setSelectedIndices({zopUI::IndexPath(size_t{0})});
    mTable->requestFocus();
}

} // namespace Quoravex
