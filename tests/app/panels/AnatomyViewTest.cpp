#include "CurrentDatasetTest.h"
#include "app/panels/cAnatomyView.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"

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
