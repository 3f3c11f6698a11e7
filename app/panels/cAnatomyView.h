#pragma once

#include "core/cScopedConnection.h"
#include "ui/cContainer.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cCardLayoutManager;
class cImageToggleButton;
} // namespace zopUI

namespace Quoravex
{

class cDatasetManager;
class cIndexView;
class cProsectionsView;
class cQRXMorphidexTreeView;

// The anatomy side panel: a column of tabs on the left and one card beside it,
// Index (the term list), Regions and Systems (the term trees of QRXProperty 45
// and 46), and Prosections (the prosections browser), added once the dataset
// manager lists a prosection series. Exactly one tab is on; its card is shown.
class cAnatomyView : public zopUI::cPanel
{
public:
    cAnatomyView();
    ~cAnatomyView() override;

    void initialize() override;
    std::shared_ptr<cIndexView> const& getIndexView() const { return mIndexView; }
    std::shared_ptr<cQRXMorphidexTreeView> const& getRegionsView() const { return mRegionsView; }
    std::shared_ptr<cQRXMorphidexTreeView> const& getSystemsView() const { return mSystemsView; }
    std::vector<std::shared_ptr<zopUI::cImageToggleButton>> const& getTabButtons() const
    {
        return mTabButtons;
    }
    std::shared_ptr<zopUI::cCardLayoutManager> const& getCardLayout() const { return mCardLayout; }
    std::shared_ptr<cProsectionsView> const& getProsectionsView() const { return mProsectionsView; }
    // Adds the Prosections card and tab with the dataset manager's series; only
    // the first call acts.
    void addProsectionsTab();

private:
    void addTab(int captionId, char const* image, zopUI::cPanel& tabColumn);
    void onTabToggled(size_t index, bool on);
    void followDatasetManager(std::shared_ptr<cDatasetManager> const& manager);

    std::vector<std::shared_ptr<zopUI::cImageToggleButton>> mTabButtons;
    std::shared_ptr<cIndexView> mIndexView;
    std::shared_ptr<cQRXMorphidexTreeView> mRegionsView;
    std::shared_ptr<cQRXMorphidexTreeView> mSystemsView;
    std::shared_ptr<cProsectionsView> mProsectionsView;
    std::shared_ptr<zopUI::cPanel> mContent;
    std::shared_ptr<zopUI::cPanel> mTabColumn;
    std::shared_ptr<zopUI::cCardLayoutManager> mCardLayout;
    // The manager whose series list the view waits on.
    std::weak_ptr<cDatasetManager> mDatasetManager;
    // Last, so that they go first: on the tabs, and on the manager's series list.
    std::vector<zopCore::cScopedConnection> mTabConnections;
    zopCore::cScopedConnection mSeriesListConnection;
};

} // namespace Quoravex
