/*
 * Builds a column of tab buttons beside a stack of cards and keeps the two in step by position:
 * tab n shows card n. initialize() adds the three fixed cards and then their tabs in the same
 * order. The fourth pair comes from addProsectionsTab(), either at once or when the dataset
 * manager reports its first series. Toggle events drive the switching: the tab that goes on turns
 * the others off and selects its card.
 */
#include "app/panels/cAnatomyView.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/lessons/cProsectionsView.h"
#include "app/panels/cIndexView.h"
#include "app/panels/cQRXMorphidexTreeView.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cColumnLayoutManager.h"
#include "ui/cImageButton.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <limits>
#include <utility>

namespace Quoravex
{

cAnatomyView::cAnatomyView() = default;

namespace
{
using Properties = zopCore::cPropertyStore<QRXProperty>;
constexpr int kProsectionsCaption = 945;
} // namespace

cAnatomyView::~cAnatomyView()
{
    Properties::removeListeners(this);
}

void cAnatomyView::initialize()
{
    cPanel::initialize();
    // Adding the view to its popup initialises it again.
    if (mIndexView)
        return;
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(4);
    setLayoutManager(layout);

    mContent = std::make_shared<zopUI::cPanel>();
    auto const& content = mContent;
    mCardLayout = std::make_shared<zopUI::cCardLayoutManager>();
    content->setLayoutManager(mCardLayout);
    content->setMinimumSize({500, 500});
    mIndexView = std::make_shared<cIndexView>();
    mRegionsView = std::make_shared<cQRXMorphidexTreeView>(QRXProperty::kRegionsView, false);
    mSystemsView = std::make_shared<cQRXMorphidexTreeView>(QRXProperty::kSystemsView, false);
    // The order of these three calls fixes the card numbers 0, 1 and 2, and the list of tabs below
    // must follow it. Swapping two entries in only one place would make a tab open the wrong card.
    content->addComponent(mIndexView);
    content->addComponent(mRegionsView);
    content->addComponent(mSystemsView);

    auto tabs = std::make_shared<zopUI::cPanel>();
    auto tabsLayout = std::make_shared<zopUI::cColumnLayoutManager>(0);
    tabsLayout->setSizingMode(zopUI::kColumnPreferred);
    tabs->setLayoutManager(tabsLayout);
    mTabColumn = std::make_shared<zopUI::cPanel>();
    auto const& tabColumn = mTabColumn;
    tabColumn->setLayoutManager(std::make_shared<zopUI::cColumnLayoutManager>(10));
    for (auto [caption, image] :
         {std::pair{272, "panels/IndexTemplate"}, std::pair{658, "panels/RegionsTemplate"},
          std::pair{657, "panels/SystemsTemplate"}})
        addTab(caption, image, *tabColumn);
    // mContent and mTabColumn must exist by now, because a series already listed adds its card and
    // tab within this call.
    followDatasetManager(cStateServices::get().mDatasetManager.lock());

    layout->addComponent(content, 0);
    tabsLayout->addComponent(std::make_shared<zopUI::cPanel>(), 0);
    tabsLayout->addComponent(tabColumn, 0);
    tabsLayout->addComponent(std::make_shared<zopUI::cPanel>(), 0);
    layout->addComponent(tabs, 4);
}

void cAnatomyView::followDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    mSeriesListConnection.reset();
    mDatasetManager = manager;
    if (!manager)
        return;
    // With a series already there no connection is needed. Otherwise the view waits, and a change
    // that leaves the list empty adds nothing.
    if (!manager->getProsectionSeriesList().empty())
    {
        addProsectionsTab();
        return;
    }
    mSeriesListConnection =
        zopCore::cScopedConnection(manager, manager->mProsectionSeriesListChangedEvent,
                                   [this]
                                   {
                                       auto const listing = mDatasetManager.lock();
                                       if (listing && !listing->getProsectionSeriesList().empty())
                                           addProsectionsTab();
                                   });
}

void cAnatomyView::addProsectionsTab()
{
    auto const manager = mDatasetManager.lock();
    // The list can change many times; once the view exists, further events stop here, so there is
    // never a second tab.
    if (mProsectionsView || !manager)
        return;
    mProsectionsView = std::make_shared<cProsectionsView>();
    // Card and tab are added together, so both take the next free number, 3 after the fixed ones.
    mContent->addComponent(mProsectionsView);
    addTab(kProsectionsCaption, "panels/ProsectionsTemplate", *mTabColumn);
    mProsectionsView->setProsectionSeries(manager->getProsectionSeriesList());
}

void cAnatomyView::addTab(int captionId, char const* image, zopUI::cPanel& tabColumn)
{
    // Only the first tab finds mTabButtons empty and starts on, matching card 0.
    auto tab = std::make_shared<zopUI::cImageToggleButton>(zopCore::cNativeLocalization::getString(captionId),
                                                           mTabButtons.empty());
    tab->setImageSet(zopUI::cImageToggleButtonImageSet::generateThemedImageSet(image, true));
    tab->setDrawBackground(false);
    tab->setTextLocation(zopUI::kTextBelowImage);
    // A click turns an off tab on; the tab that is on stays on.
    tab->setBehavior(zopUI::cToggleButton::kClickSelects);
    tab->setMinimumSize({0, 90});
    tab->setMaximumSize({std::numeric_limits<int>::max(), 90});
    // Taken before the push_back below, so it is the position this tab is about to get, and the
    // number of its card.
    size_t const index = mTabButtons.size();
    mTabConnections.emplace_back(tab->toggleStateChanged,
                                 [this, index](bool on) { onTabToggled(index, on); });
    std::static_pointer_cast<zopUI::cColumnLayoutManager>(tabColumn.getLayoutManager())->addComponent(tab, 0);
    mTabButtons.push_back(tab);
}

void cAnatomyView::onTabToggled(size_t index, bool on)
{
    // Turning the other tabs off below comes back here with on false. Returning at once keeps
    // those changes from selecting a card or switching off the tab just chosen.
    if (!on)
        return;
    for (size_t other = 0; other < mTabButtons.size(); ++other)
        if (other != index)
            mTabButtons[other]->setToggleState(false);
    mCardLayout->setVisibleComponent(index);
}

} // namespace Quoravex
