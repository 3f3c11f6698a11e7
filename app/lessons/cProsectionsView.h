#pragma once

#include "app/lessons/cProsectionsTableListDataSource.h"
#include "core/cScopedConnection.h"
#include "ui/cContainer.h"

#include <memory>
#include <vector>

namespace zopCore
{
class cProgress;
}

namespace zopUI
{
class cButton;
class cCardLayoutManager;
class cCustomTableCell;
class cImageButton;
class cImageToggleButton;
class cImageViewer;
class cKeyEvent;
class cLabel;
class cProgressBar;
class cSearchField;
class cTableListPane;
} // namespace zopUI

namespace zopVolumeApp
{
class cProsectionPinsTableListDataSource;
}

namespace Quoravex
{

class cDatasetManager;
class cShareLinkService;

// The Prosections card of the anatomy panel: a browser over the dataset's
// prosection series (title or search field, back and search buttons, the list
// of series, folders and prosections) and a detail page for the prosection
// being loaded or open (thumbnail, name, description, the pins table or the
// loading progress, pin buttons, close and reset-view buttons).
//
// Modes: 0 browse, 1 search, 2 prosection shown, 3 prosection loading. A click
// on a prosection asks the dataset manager (from the services record) to make
// it active; the panel follows the manager's events into modes 3 and 2 and back
// to the browse mode it left when the prosection is closed.
//
// Main thread, but for the prosection's loading progress, which is handed over.
class cProsectionsView : public zopUI::cPanel
{
public:
    enum Mode : int
    {
        kBrowse = 0,
        kSearch = 1,
        kProsectionShown = 2,
        kProsectionLoading = 3,
    };

    cProsectionsView();
    ~cProsectionsView() override;

    void initialize() override;
    void setProsectionSeries(std::vector<SeriesPtr> const& series);
    std::vector<SeriesPtr> getProsectionSeries() const;
    void setMode(int mode);
    int getMode() const { return mMode; }
    // The bookmark button opens the prosection's linked state through it; by
    // default the application's shared-state manager.
    void setShareLinkService(std::shared_ptr<cShareLinkService> service) { mShareLinks = std::move(service); }

    // Parts the tests and the window look at.
    std::shared_ptr<cProsectionsTableListDataSource> const& getDataSource() const { return mDataSource; }
    std::shared_ptr<zopVolumeApp::cProsectionPinsTableListDataSource> const& getPinsDataSource() const
    {
        return mPinsDataSource;
    }
    std::shared_ptr<zopUI::cTableListPane> const& getListTable() const { return mListTable; }
    std::shared_ptr<zopUI::cTableListPane> const& getPinsTable() const { return mPinsTable; }
    std::shared_ptr<zopUI::cSearchField> const& getSearchField() const { return mSearchField; }
    std::shared_ptr<zopUI::cImageToggleButton> const& getSearchToggle() const { return mSearchToggle; }
    std::shared_ptr<zopUI::cImageButton> const& getBackButton() const { return mBackButton; }
    std::shared_ptr<zopUI::cLabel> const& getTitleLabel() const { return mTitleLabel; }
    std::shared_ptr<zopUI::cLabel> const& getNameLabel() const { return mNameLabel; }
    std::shared_ptr<zopUI::cCardLayoutManager> const& getPageLayout() const { return mPageLayout; }
    std::shared_ptr<zopUI::cCardLayoutManager> const& getTitleLayout() const { return mTitleLayout; }
    std::shared_ptr<zopUI::cCardLayoutManager> const& getLowerLayout() const { return mLowerLayout; }
    // Hide pins, show pins, hide labels, show labels, bookmark.
    std::vector<std::shared_ptr<zopUI::cImageButton>> const& getToolButtons() const { return mToolButtons; }
    std::shared_ptr<zopUI::cButton> const& getCloseButton() const { return mCloseButton; }
    std::shared_ptr<zopUI::cButton> const& getResetViewButton() const { return mResetViewButton; }

private:
    std::shared_ptr<zopUI::cPanel> makeBrowserPage();
    std::shared_ptr<zopUI::cPanel> makeTitleBar();
    std::shared_ptr<zopUI::cPanel> makeDetailPage();
    std::shared_ptr<zopUI::cPanel> makePinsPage();
    void showDetails(int mode);
    zopCore::cString cellViewName(zopUI::IndexPath const& row) const;

    void onBack();
    void onSearchKey(zopUI::cKeyEvent const& event, int& action);
    void onSearchToggled(bool selected);
    void onTitleCardChanged(size_t card);
    void onDirectoryChanged(zopIO::cPath const& directory);
    void onCellCreated(zopUI::cCustomTableCell& cell);
    void onCellClicked(zopUI::cCustomTableCell& cell);
    void applyPinStates(std::vector<int> const& states, int undoTitle, int redoTitle);
    void onApplyBookmark();
    void onClose();
    void onResetView();
    void followDatasetManager(std::shared_ptr<cDatasetManager> const& manager);
    void onActiveProsectionChanged(ProsectionPtr const& now, ProsectionPtr const& old);
    void onProgress(std::shared_ptr<zopCore::cProgress> const& progress);
    void onProsectionLoaded(ProsectionPtr const& prosection);

    ProsectionPtr mCurrentProsection;
    int mMode = kBrowse;
    int mPreviousBrowseMode = kBrowse;
    std::shared_ptr<zopVolumeApp::cProsectionPinsTableListDataSource> mPinsDataSource;
    std::shared_ptr<zopUI::cCardLayoutManager> mPageLayout;
    std::shared_ptr<zopUI::cImageButton> mBackButton;
    std::shared_ptr<zopUI::cCardLayoutManager> mTitleLayout;
    std::shared_ptr<zopUI::cLabel> mTitleLabel;
    std::shared_ptr<zopUI::cSearchField> mSearchField;
    std::shared_ptr<zopUI::cImageToggleButton> mSearchToggle;
    std::shared_ptr<zopUI::cTableListPane> mListTable;
    std::shared_ptr<cProsectionsTableListDataSource> mDataSource;
    std::shared_ptr<zopUI::cCardLayoutManager> mLowerLayout;
    std::shared_ptr<zopUI::cLabel> mNameLabel;
    std::shared_ptr<zopUI::cLabel> mDescriptionLabel;
    std::shared_ptr<zopUI::cImageViewer> mThumbnailViewer;
    std::vector<std::shared_ptr<zopUI::cImageButton>> mToolButtons;
    std::shared_ptr<zopUI::cTableListPane> mPinsTable;
    std::shared_ptr<zopUI::cButton> mCloseButton;
    std::shared_ptr<zopUI::cButton> mResetViewButton;
    std::shared_ptr<zopUI::cProgressBar> mProgressBar;
    bool mSyncingToggle = false;
    std::shared_ptr<cShareLinkService> mShareLinks;
    // The manager whose events the panel follows, left in the destructor.
    std::weak_ptr<cDatasetManager> mDatasetManager;
    // Last, so that the listeners go before what they use: on the dataset
    // manager, the current prosection's loading, the search field and the
    // panel's own controls.
    std::vector<zopCore::cScopedConnection> mManagerConnections;
    zopCore::cScopedConnection mProsectionConnection;
    std::vector<zopCore::cScopedConnection> mSearchConnections;
    std::vector<zopCore::cScopedConnection> mControlConnections;
};

} // namespace Quoravex
