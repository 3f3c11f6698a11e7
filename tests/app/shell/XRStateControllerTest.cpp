/*
 * Checks that the controller notifies its listeners of a mode or panel only when the stored value
 * really changes. Two lambdas append each notification to a local vector, so comparing with the
 * expected list shows both the order and the absence of extra events.
 */
#include "app/state/cXRStateController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using Quoravex::cXRStateController;

TEST(XRStateControllerTest, EventsFireOnlyOnChanges)
{
    cXRStateController controller;
    std::vector<bool> modes;
    std::vector<std::pair<int, bool>> panels;
    controller.mXRModeEvent.addListener([&](bool mode) { modes.push_back(mode); });
    controller.mPanelEvent.addListener([&](cXRStateController::PanelType panel, bool visible)
                                       { panels.emplace_back(panel, visible); });

    EXPECT_TRUE(controller.isXRMode());
    controller.setXRMode(true);
    controller.setXRMode(false);
    EXPECT_EQ(modes, (std::vector<bool>{false}));

    // This panel starts hidden, unlike kPanel1: hiding it adds nothing to the list, and showing it
    // adds {7, true}.
    auto const other = static_cast<cXRStateController::PanelType>(7);
    EXPECT_TRUE(controller.isPanelVisible(cXRStateController::kPanel1));
    controller.setPanelVisible(cXRStateController::kPanel1, false);
    controller.setPanelVisible(cXRStateController::kPanel1, false);
    controller.setPanelVisible(other, false);
    EXPECT_FALSE(controller.isPanelVisible(other));
    controller.setPanelVisible(other, true);
    EXPECT_TRUE(controller.isPanelVisible(other));
    EXPECT_EQ(panels, (std::vector<std::pair<int, bool>>{{1, false}, {7, true}}));
}

} // namespace
