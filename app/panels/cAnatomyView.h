#pragma once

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

class cIndexView;
class cQRXMorphidexTreeView;

// The anatomy side panel: a column of tabs on the left and one card beside it,
// Index (the term list), Regions and Systems (the term trees of QRXProperty 45
// and 46). Exactly one tab is on; its card is shown.
class cAnatomyView : public zopUI::cPanel
{
public:
    cAnatomyView();
    ~cAnatomyView() override;

    void initialize() override;
    std::shared_ptr<cIndexView> const& getIndexView() const { return mIndexView; }
    std::vector<std::shared_ptr<zopUI::cImageToggleButton>> const& getTabButtons() const
    {
        return mTabButtons;
    }
    std::shared_ptr<zopUI::cCardLayoutManager> const& getCardLayout() const { return mCardLayout; }

private:
    void addTab(int captionId, zopUI::cPanel& tabColumn);
    void onTabToggled(size_t index, bool on);

    std::vector<std::shared_ptr<zopUI::cImageToggleButton>> mTabButtons;
    std::shared_ptr<cIndexView> mIndexView;
    std::shared_ptr<cQRXMorphidexTreeView> mRegionsView;
    std::shared_ptr<cQRXMorphidexTreeView> mSystemsView;
    std::shared_ptr<zopUI::cCardLayoutManager> mCardLayout;
};

} // namespace Quoravex
