#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "ui/cContainer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zopUI
{
class cCardLayoutManager;
class cImageButton;
class cImageToggleButton;
class cSearchField;
class cKeyEvent;
} // namespace zopUI

namespace Quoravex
{

class cDatasetManager;
class cHighlightColorPopup;
class cQuoravexDataset;

// The bar of buttons above the anatomy term list and the term trees: show or
// hide every structure, hide the dataset pins, put moved structures back, the
// highlight colour popup, one button per dataset of the dataset manager and,
// as asked at construction, a search field that takes the dataset buttons'
// place (the Index card) or a collapse button (the tree cards). It finds the
// objects it acts on in the property store (QRXProperty 9, 24, 29, 34, 44, 61).
class cAnatomyOptionPanel : public zopUI::cPanel
{
public:
    using DatasetPtr = std::shared_ptr<cQuoravexDataset>;
    using ToggleButtonPtr = std::shared_ptr<zopUI::cImageToggleButton>;

    cAnatomyOptionPanel(bool search, bool collapse);
    ~cAnatomyOptionPanel() override;

    void initialize() override;

    // Fired when the collapse button is pressed.
    zopCore::EventBase<> mCollapseEvent;

    // Empty without the search option.
    std::shared_ptr<zopUI::cSearchField> const& getSearchField() const { return mSearchField; }
    // 1 shows the search field in place of the dataset buttons, any other
    // value hides it; either way the search text is emptied.
    void setSearchShown(int shown);
    bool isSearchShown() const { return mSearchShown == 1; }
    void updateHighlightColorIcon();

    ToggleButtonPtr getDatasetButton(DatasetPtr const& dataset) const;
    DatasetPtr getButtonDataset(ToggleButtonPtr const& button) const;
    // A dataset's button image and symbol, and its caption, by identifier prefix.
    static std::pair<std::string, std::string> getDatasetIcon(DatasetPtr const& dataset);
    static zopCore::cString getDatasetCaption(DatasetPtr const& dataset);

    std::shared_ptr<zopUI::cImageButton> const& getShowAllButton() const { return mShowAllButton; }
    std::shared_ptr<zopUI::cImageButton> const& getHideAllButton() const { return mHideAllButton; }
    // Empty when the application has no pin features.
    std::shared_ptr<zopUI::cImageButton> const& getHidePinsButton() const { return mHidePinsButton; }
    std::shared_ptr<zopUI::cImageButton> const& getResetButton() const { return mResetButton; }
    std::shared_ptr<zopUI::cImageButton> const& getHighlightColorButton() const
    {
        return mHighlightColorButton;
    }
    std::shared_ptr<cHighlightColorPopup> const& getHighlightColorPopup() const
    {
        return mHighlightColorPopup;
    }
    ToggleButtonPtr const& getSearchButton() const { return mSearchButton; }
    std::shared_ptr<zopUI::cImageButton> const& getCollapseButton() const { return mCollapseButton; }
    std::shared_ptr<zopUI::cCardLayoutManager> const& getCardLayout() const { return mCardLayout; }

private:
    std::shared_ptr<zopUI::cPanel> makeButtonRow();
    std::shared_ptr<zopUI::cPanel> makeDatasetCard();
    void makeSearch(zopUI::cPanel& cards, zopUI::cPanel& east);
    void showAll(bool shown);
    void hidePins();
    void resetObject();
    void openHighlightColorPopup();
    void followDatasetManager(std::shared_ptr<cDatasetManager> const& manager);
    void datasetChanged(DatasetPtr const& now, DatasetPtr const& previous);
    void datasetPressed(ToggleButtonPtr const& button);
    void searchKey(zopUI::cKeyEvent const& event, int& action);
    void showingChanged(bool showing);

    int mSearchShown = 0;
    std::shared_ptr<zopUI::cImageButton> mHideAllButton;
    std::shared_ptr<zopUI::cImageButton> mShowAllButton;
    std::shared_ptr<zopUI::cImageButton> mHidePinsButton;
    std::shared_ptr<zopUI::cImageButton> mResetButton;
    std::shared_ptr<zopUI::cImageButton> mHighlightColorButton;
    std::shared_ptr<cHighlightColorPopup> mHighlightColorPopup;
    std::shared_ptr<zopUI::cCardLayoutManager> mCardLayout;
    std::shared_ptr<zopUI::cPanel> mDatasetRow;
    std::map<std::string, ToggleButtonPtr> mDatasetButtons;
    bool mHasSearch;
    std::shared_ptr<zopUI::cSearchField> mSearchField;
    ToggleButtonPtr mSearchButton;
    bool mHasCollapse;
    std::shared_ptr<zopUI::cImageButton> mCollapseButton;
    bool mUpdating = false;
    std::weak_ptr<cDatasetManager> mDatasetManager;
    // Last, so that they go first: on the panel's own controls (the dataset
    // buttons among them), on the dataset manager and on the current dataset's
    // moved models; the manager and the dataset are held weakly.
    std::vector<zopCore::cScopedConnection> mControlConnections;
    zopCore::cScopedConnection mDatasetManagerConnection;
    zopCore::cScopedConnection mDatasetConnection;
};

} // namespace Quoravex
