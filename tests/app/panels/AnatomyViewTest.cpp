#include "CurrentDatasetTest.h"
#include "app/panels/cAnatomyView.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "uibase/cImageSet.h"

#include <gtest/gtest.h>

TEST_F(CurrentDatasetTest, AnatomyViewSwitchesItsCardsByTab)
{
    publish();
    auto view = std::make_shared<Quoravex::cAnatomyView>();
    view->initialize();
    auto const& tabs = view->getTabButtons();
    ASSERT_EQ(tabs.size(), 3u);
    auto const on = [&]
    {
        std::vector<bool> states;
        for (auto const& tab : tabs)
            states.push_back(tab->toggleState());
        return states;
    };
    EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(view->getCardLayout()->getVisibleComponent(), 0u);
    tabs[2]->toggle(false);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(view->getCardLayout()->getVisibleComponent(), 2u);
    // A click on the tab that is on leaves it on.
    tabs[2]->toggle(false);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
}

// The view fits a popup beside the work areas: as small as its cards allow, the
// tab strip no taller than its tabs, each tab with its picture; a second
// initialisation (adding the view to its popup) builds nothing twice.
TEST_F(CurrentDatasetTest, AnatomyViewIsAsSmallAsItsCardsAndInitialisesOnce)
{
    publish();
    auto view = std::make_shared<Quoravex::cAnatomyView>();
    view->initialize();
    EXPECT_EQ(view->getMinimumSize().height, 500);
    for (auto const& tab : view->getTabButtons())
        EXPECT_TRUE(tab->imageSet() && tab->imageSet()->getImage(0)) << tab->text().toStdString();
    view->initialize();
    EXPECT_EQ(view->getTabButtons().size(), 3u);
}
