/*
 * Tests the buttons mainly through the events they fire. A recorder connected to a toggle button
 * writes its events as short lines into one shared log, so a test can compare the exact order even
 * across several buttons. The log is static and outlives a test, so the fixture empties it first,
 * and tests empty it again where earlier steps should not count. The plain button tests use
 * counters instead, or check state and sizes.
 */
#include "core/cExceptionBase.h"
#include "ui/cButton.h"
#include "ui/cImageButton.h"
#include "ui/cStandardControls.h"
#include "ui/cToggleButton.h"
#include "uibase/cImageButtonImageSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;

namespace
{

// Records a toggle button's will-change, selection and action events.
struct sRecorder
{
    // The lambdas keep this, so a connected recorder must stay at its address. The group test
    // holds its recorders by unique_ptr for that reason: a growing vector moves its elements.
    explicit sRecorder(cToggleButton& button, std::string name) : mName(std::move(name))
    {
        // The value comes by reference, and a listener connected earlier may already have changed
        // it; the log shows what is left after that. to_string() writes a bool as 1 or 0.
        button.toggleStateWillChange.connect(this, [this](bool& v)
                                             { mLog->push_back(mName + " will " + std::to_string(v)); });
        button.toggleStateChanged.connect(this, [this](bool v)
                                          { mLog->push_back(mName + " = " + std::to_string(v)); });
        button.actionEvent.connect(this, [this] { mLog->push_back(mName + " action"); });
    }
    std::string mName;
    std::vector<std::string>* mLog = &sharedLog();
    static std::vector<std::string>& sharedLog()
    {
        static std::vector<std::string> log;
        return log;
    }
};

class ToggleButtonTest : public ::testing::Test
{
protected:
    ToggleButtonTest() { log().clear(); }
    static std::vector<std::string>& log() { return sRecorder::sharedLog(); }
};

} // namespace

TEST_F(ToggleButtonTest, ClicksFollowTheClickMode)
{
    struct sCase
    {
        int mode;
        bool selected, force, after;
        std::vector<std::string> events;
    };
    // Mode 3 flips the state both ways. With modes 0, 1 and 2 the state stays as it was in these
    // cases, so the action event comes alone. The last case shows force overriding mode 0: a
    // selected button is deselected, with all three events.
    std::vector<sCase> const cases{
        {3, false, false, true, {"b will 1", "b = 1", "b action"}},
        {3, true, false, false, {"b will 0", "b = 0", "b action"}},
        {0, false, false, false, {"b action"}},
        {1, true, false, true, {"b action"}},
        {2, false, false, false, {"b action"}},
        {0, true, true, false, {"b will 0", "b = 0", "b action"}},
    };
    for (sCase const& c : cases)
    {
        auto button = std::make_shared<cToggleButton>("t", c.selected);
        button->setBehavior(c.mode);
        sRecorder recorder(*button, "b");
        log().clear();
        button->toggle(c.force);
        EXPECT_EQ(button->toggleState(), c.after) << "mode " << c.mode;
        EXPECT_EQ(log(), c.events) << "mode " << c.mode;
    }
}

TEST_F(ToggleButtonTest, VetoedChangeFiresNothingFurther)
{
    auto button = std::make_shared<cToggleButton>("t", false);
    // Connected before the recorder, so it acts first: the click proposes true, this turns it back
    // to the current false, and the recorder logs "b will 0".
    button->toggleStateWillChange.connect(nullptr, [](bool& v) { v = false; });
    sRecorder recorder(*button, "b");
    button->setToggleState(false);
    EXPECT_TRUE(log().empty()) << "the current value again fires nothing";
    button->toggle(false);
    EXPECT_FALSE(button->toggleState());
    EXPECT_EQ(log(), (std::vector<std::string>{"b will 0"})) << "no action event after a veto";
}

TEST_F(ToggleButtonTest, GroupKeepsOneSelected)
{
    auto group = std::make_shared<cToggleButtonGroup>();
    std::vector<std::shared_ptr<cToggleButton>> buttons;
    std::vector<std::unique_ptr<sRecorder>> recorders;
    for (int i = 0; i < 3; ++i)
    {
        buttons.push_back(std::make_shared<cRadioButton>("r", false));
        // The button joins before its recorder connects, so the group hears a change first.
        // Swapping these two steps would alter the order expected below.
        buttons.back()->setGroup(group);
        recorders.push_back(std::make_unique<sRecorder>(*buttons.back(), std::to_string(i)));
        EXPECT_EQ(buttons.back()->behavior(), cToggleButton::kClickSelects);
    }
    // Setting the state from code fires the will-change and the change, but no action event; that
    // one belongs to toggle().
    buttons[1]->setToggleState(true);
    EXPECT_EQ(log(), (std::vector<std::string>{"1 will 1", "1 = 1"}));
    log().clear();
    // The group reacts while button 2 is still announcing its change. So the whole deselection of
    // button 1 is logged between "2 will 1" and "2 = 1", and the action event comes last.
    buttons[2]->toggle(false);
    EXPECT_EQ(log(), (std::vector<std::string>{"2 will 1", "1 will 0", "1 = 0", "2 = 1", "2 action"}))
        << "the group listener, connected first, deselects before later listeners hear the change";
    buttons[2]->toggle(false);
    EXPECT_TRUE(buttons[2]->toggleState()) << "a grouped button is not deselected by a click";

    buttons[2]->setGroup(nullptr);
    // Leaving the group does not change the click mode back.
    EXPECT_EQ(buttons[2]->behavior(), cToggleButton::kClickSelects);
    buttons[0]->setToggleState(true);
    EXPECT_TRUE(buttons[2]->toggleState()) << "a removed button is no longer deselected";
    // Unlike a click, this may leave the group with no button selected.
    group->untoggleAll();
    EXPECT_FALSE(buttons[0]->toggleState());
}

TEST_F(ToggleButtonTest, DuplicateAddChangesNothingBeforeItThrows)
{
    cToggleButtonGroup group;
    auto button = std::make_shared<cToggleButton>("t", false);
    group.addToggleButton(button);
    // Changed after the first add, so that a second add which touched the behavior before throwing
    // would be noticed.
    button->setBehavior(3);
    EXPECT_THROW(group.addToggleButton(button), zopCore::cExceptionBase);
    EXPECT_EQ(button->behavior(), 3);
    EXPECT_EQ(group.members().size(), 1u);
}

TEST_F(ToggleButtonTest, GroupAndMembersDoNotKeepEachOtherAlive)
{
    // Weak pointers watch both objects without owning them; if the group and the button held each
    // other, neither would expire at the end of the block.
    std::weak_ptr<cToggleButton> weakButton;
    std::weak_ptr<cToggleButtonGroup> weakGroup;
    {
        auto group = std::make_shared<cToggleButtonGroup>();
        auto button = std::make_shared<cCheckBox>("c", false);
        button->setGroup(group);
        weakButton = button;
        weakGroup = group;
    }
    EXPECT_TRUE(weakButton.expired()) << "the group's listener must not hold its button";
    EXPECT_TRUE(weakGroup.expired());

    // A group that dies while a member added directly still carries its listener.
    auto survivor = std::make_shared<cToggleButton>("t", false);
    auto other = std::make_shared<cToggleButton>("u", true);
    {
        cToggleButtonGroup group;
        group.addToggleButton(survivor);
        group.addToggleButton(other);
    }
    // In a living group this would deselect the other button, which began selected.
    survivor->setToggleState(true);
    EXPECT_TRUE(other->toggleState()) << "the destroyed group's listener is gone";
}

TEST(ButtonTest, SettersFireOnChangeOnly)
{
    auto button = std::make_shared<cButton>("OK");
    int titles = 0, colours = 0;
    button->textChanged.connect(nullptr, [&](zopCore::cString const&) { ++titles; });
    button->textColorChanged.connect(nullptr, [&](zopMath::Color4<float> const&) { ++colours; });
    // The same text fires nothing, while "ok" differs in case alone and counts as a change. The
    // colours follow the same pattern: the clear colour is already set, and only the
    // half-transparent one fires.
    button->setText("OK");
    button->setText("ok");
    button->setTextColor(zopMath::Color4<float>::kClear);
    button->setTextColor({0, 0, 0, 0.5f});
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(colours, 1);

    auto swatch = std::make_shared<cCircularColorButton>(zopMath::Color3<float>(1, 0, 0));
    int swatchEvents = 0;
    swatch->buttonColorChanged.connect(nullptr, [&](zopMath::Color3<float> const&) { ++swatchEvents; });
    swatch->colorImageNameChanged.connect(nullptr, [&](zopCore::cString const&) { ++swatchEvents; });
    swatch->setButtonColor(swatch->buttonColor());
    swatch->setColorImageName(swatch->colorImageName());
    EXPECT_EQ(swatchEvents, 2) << "the swatch fires even when unchanged";
    EXPECT_FALSE(swatch->toggleState());
}

TEST(ButtonTest, ImageButtonsAndTheirSets)
{
    auto button = std::make_shared<cImageButton>("i");
    EXPECT_TRUE(button->drawBackground());
    EXPECT_EQ(button->textLocation(), kTextLeftOfImage);
    int sets = 0;
    button->imageSetChanged.connect(nullptr, [&](cImageButton::ImageSetPtr const&) { ++sets; });
    auto set = std::make_shared<cImageButtonImageSet>();
    button->setImageSet(set);
    // The same pointer again is no change, but a copy with equal contents is: sets are compared by
    // identity, so three calls give two events.
    button->setImageSet(set);
    button->setImageSet(std::make_shared<cImageButtonImageSet>(*set));
    EXPECT_EQ(sets, 2);
    EXPECT_TRUE(button->imageButtonImageSet());

    auto toggle = std::make_shared<cImageToggleButton>("t", true);
    EXPECT_TRUE(toggle->toggleState());
    EXPECT_EQ(toggle->text(), zopCore::cString("t"));
    EXPECT_FALSE(toggle->imageToggleButtonImageSet());
    toggle->toggle(false);
    EXPECT_FALSE(toggle->toggleState());
}

TEST(ButtonTest, StandardButtons)
{
    for (auto [type, title] : {std::pair{kStandardButtonOK, "OK"},
                               {kStandardButtonCancel, "Cancel"},
                               {kStandardButtonBrowse, "Browse"},
                               {kStandardButtonApply, "Apply"}})
    {
        auto button = cStandardControls::createStandardButton(type);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), zopCore::cString(title));
        // Equal minimum and maximum sizes fix the button at 82 x 32 in a layout.
        EXPECT_EQ(button->getMinimumSize(), (Size{82, 32}));
        EXPECT_EQ(button->getMaximumSize(), (Size{82, 32}));
    }
    // The cast gives null for another type, so the assertion below covers both the creation and
    // the kind of button.
    auto light =
        std::dynamic_pointer_cast<cStopProgressButton>(createStandardButton(kStandardButtonStopLight));
    auto dark = std::dynamic_pointer_cast<cStopProgressButton>(createStandardButton(kStandardButtonStopDark));
    ASSERT_TRUE(light && dark);
    EXPECT_TRUE(light->isInverted());
    EXPECT_FALSE(dark->isInverted());
    // A value that names no standard button gives null and does not throw.
    EXPECT_FALSE(createStandardButton(StandardButtonType(7)));
}
