/*
 * Feeds raw state numbers through cPinSet::setPinsState and checks what the set's cPinStateApplier
 * does to three pins with different starting flags. Each case builds its own set, applies one
 * state, then compares the set's size, the number of all-removed events and the flags of the pins.
 * The test keeps its own pointers to the pins, so their flags can be read even after the set has
 * dropped them.
 */
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using zopVolumeApp::cPin;
using zopVolumeApp::cPinSet;
using zopVolumeApp::PinPtr;

// Three pins: A visible with its label hidden, B hidden with its label shown, C
// hidden with its label hidden; the outcome as "pin visible, label visible".
struct ApplierCase
{
    int state;
    // Matters when state 0 hides the pins: if true the set is emptied and the pins keep their
    // flags, if false the pins stay as members and only their visible flag is cleared.
    bool removeOnHide;
    size_t members;
    std::vector<std::pair<bool, bool>> after;
};

class PinStateApplierTest : public testing::TestWithParam<ApplierCase>
{
};

TEST_P(PinStateApplierTest, AppliesTheStateToTheSet)
{
    ApplierCase const& c = GetParam();
    cPinSet set("Pins", zopVolumeApp::kPinSetTypeUser3D,
                std::make_shared<zopVolumeApp::cPinStateApplier>(c.removeOnHide), nullptr);
    std::vector<PinPtr> pins;
    for (int index = 0; index < 3; ++index)
        pins.push_back(std::make_shared<cPin>(zopVolumeApp::kPinSetTypeUser3D, 0, nullptr));
    pins[0]->setVisible(true);
    pins[1]->setTextVisible(true);
    set.addPins(pins);
    int allRemoved = 0;
    set.getListChangedEvent().connect(&allRemoved, [&](zopCore::ListChangeType type, PinPtr const&)
                                      { allRemoved += type == zopCore::kListChangeAllRemoved; });

    set.setPinsState(static_cast<zopVolumeApp::PinState>(c.state));
    EXPECT_EQ(set.getPins().size(), c.members);
    // Emptying the set must be announced once as a whole; the listener ignores other change types,
    // so events for single pins would not satisfy this.
    EXPECT_EQ(allRemoved, c.members == 0 ? 1 : 0);
    std::vector<std::pair<bool, bool>> after;
    for (PinPtr const& pin : pins)
        after.emplace_back(pin->isVisible(), pin->isTextVisible());
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    States, PinStateApplierTest,
    testing::Values(ApplierCase{0, true, 0, {{true, false}, {false, true}, {false, false}}},
                    ApplierCase{0, false, 3, {{false, false}, {false, true}, {false, false}}},
                    ApplierCase{1, false, 3, {{true, false}, {true, true}, {true, false}}},
                    ApplierCase{2, false, 3, {{true, false}, {false, false}, {false, false}}},
                    ApplierCase{3, false, 3, {{true, false}, {false, true}, {false, false}}},
                    ApplierCase{4, false, 3, {{true, true}, {false, true}, {false, true}}},
                    ApplierCase{5, false, 3, {{true, true}, {false, true}, {false, false}}},
                    ApplierCase{6, true, 3, {{true, false}, {false, true}, {false, false}}}));

} // namespace
