#include "core/cExceptionBase.h"
#include "ui/cPopupWindow.h"
#include "ui/cToolbar.h"
#include "ui/cToolbarButton.h"
#include "ui/cToolbarSegmentedButton.h"
#include "ui/cWindow.h"
#include "uibase/cImageButtonImageSet.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;

namespace
{

using SegmentPtr = std::shared_ptr<cToolbarButtonSegment>;

SegmentPtr makeSegment(char const* toolTip)
{
    return std::make_shared<cToolbarButtonSegment>(std::make_shared<cImageButtonImageSet>(), toolTip);
}

// A segmented button with three segments whose events are recorded as text:
// "A+" selected, "A-" deselected, "?A-" the announcement of a deselection.
class SegmentedButtonTest : public ::testing::Test
{
protected:
    SegmentedButtonTest()
    {
        for (char const* name : {"A", "B", "C"})
            mButton->addButton(makeSegment(name));
        mButton->selectionWillChange.connect(this,
                                             [this](SegmentPtr const& segment, bool selected, bool& cancel)
                                             {
                                                 mEvents.push_back("?" + name(segment) +
                                                                   (selected ? "+" : "-"));
                                                 cancel = mVeto;
                                             });
        mButton->selectionChanged.connect(this, [this](SegmentPtr const& segment, bool selected)
                                          { mEvents.push_back(name(segment) + (selected ? "+" : "-")); });
    }
    static std::string name(SegmentPtr const& segment) { return segment->toolTip().toStdString(); }
    SegmentPtr segment(size_t index) const { return mButton->buttons()[index]; }
    std::vector<std::string> selected() const
    {
        std::vector<std::string> names;
        for (auto const& entry : mButton->selectedButtons())
            names.push_back(name(entry));
        return names;
    }

    std::shared_ptr<cToolbarSegmentedButton> mButton = std::make_shared<cToolbarSegmentedButton>("Tools");
    std::vector<std::string> mEvents;
    bool mVeto = false;
};

} // namespace

TEST(Toolbar, ItemsAreAddedOnceAndRemovedInPlace)
{
    auto const toolbar = std::make_shared<cToolbar>();
    std::vector<std::pair<std::string, unsigned long>> events;
    toolbar->itemAdded.connect(nullptr, [&](auto const& item, unsigned long index)
                               { events.emplace_back("+" + item->title().toStdString(), index); });
    toolbar->itemRemoved.connect(nullptr, [&](auto const& item, unsigned long index)
                                 { events.emplace_back("-" + item->title().toStdString(), index); });
    auto const a = std::make_shared<cToolbarButton>("a", kToolbarPushButton);
    auto const b = std::make_shared<cToolbarButton>("b", kToolbarPushButton);
    auto const c = std::make_shared<cToolbarButton>("c", kToolbarPushButton);
    toolbar->addToolbarItem(a);
    toolbar->addToolbarItem(c, 7);
    toolbar->addToolbarItem(b, 1);
    toolbar->addToolbarItem(nullptr);
    EXPECT_EQ(messageOf([&] { toolbar->addToolbarItem(a); }), "ToolbarItem added twice to Toolbar");
    EXPECT_EQ(toolbar->toolbarItems(), (std::vector<cToolbar::ItemPtr>{a, b, c}));
    EXPECT_EQ(b->toolbar(), toolbar);

    toolbar->removeToolbarItem(b);
    toolbar->removeToolbarItem(b);
    EXPECT_EQ(toolbar->toolbarItems(), (std::vector<cToolbar::ItemPtr>{a, c}));
    EXPECT_EQ(toolbar->indexOfToolbarItem(b), 2u);
    using Event = std::pair<std::string, unsigned long>;
    EXPECT_EQ(events, (std::vector<Event>{{"+a", 0}, {"+c", 1}, {"+b", 1}, {"-b", 1}}));
}

TEST_F(SegmentedButtonTest, SelectOneReplacesTheSelection)
{
    mButton->setSelected(segment(0), true);
    mButton->setSelected(segment(1), true);
    mButton->setSelected(segment(1), true);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"?A+", "A+", "?B+", "A-", "B+"}));
    EXPECT_EQ(selected(), (std::vector<std::string>{"B"}));
}

TEST_F(SegmentedButtonTest, SelectAnyKeepsTheOrderOfSelection)
{
    mButton->setSelectionType(kSelectAny);
    mButton->setSelected(segment(2), true);
    mButton->setSelected(segment(0), true);
    EXPECT_EQ(selected(), (std::vector<std::string>{"C", "A"}));
    mEvents.clear();
    mButton->setSelected(segment(2), false);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"?C-", "C-"}));
    mButton->setSelected(segment(2), true);
    mEvents.clear();
    // Deselecting everything is not announced.
    mButton->setSelected(nullptr, false);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"A-", "C-"}));
    EXPECT_EQ(mButton->selectedCount(), 0u);
}

TEST_F(SegmentedButtonTest, AVetoKeepsTheSelection)
{
    mButton->setSelected(segment(0), true);
    mVeto = true;
    mEvents.clear();
    mButton->setSelected(segment(1), true);
    mButton->setSelected(segment(0), false);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"?B+", "?A-"}));
    EXPECT_EQ(selected(), (std::vector<std::string>{"A"}));
}

TEST_F(SegmentedButtonTest, SegmentsNeedImagesAndAreAddedOnce)
{
    EXPECT_EQ(messageOf([&] { mButton->addButton(segment(0)); }),
              "Button added twice to ToolbarSegmentedButton");
    auto const bare = std::make_shared<cToolbarButtonSegment>(nullptr, "D");
    EXPECT_EQ(messageOf([&] { mButton->addButton(bare); }), "Toolbar Segmented Buttons must have images");
    mButton->setSelected(segment(2), true);
    auto const removed = segment(2);
    mButton->removeButton(removed);
    EXPECT_EQ(mButton->buttons().size(), 2u);
    EXPECT_FALSE(mButton->isSelected(removed));
    EXPECT_EQ(mButton->selectedCount(), 1u);
    mButton->clearButtons();
    EXPECT_TRUE(mButton->buttons().empty());
}

TEST(ToolbarButton, ClicksToggleAsTheBehaviourAllows)
{
    struct sRow
    {
        int mBehavior;
        bool mVetoToCurrent;
        std::vector<bool> mStates; // after each of two clicks
        int mActions;
    };
    sRow const rows[] = {
        {1, false, {true, true}, 2}, {3, false, {true, false}, 2}, {3, true, {false, false}, 0}};
    for (sRow const& row : rows)
    {
        auto const button = std::make_shared<cToolbarButton>("t", kToolbarToggleButton);
        button->setBehavior(row.mBehavior);
        int actions = 0;
        button->action.connect(nullptr, [&] { ++actions; });
        button->checkedWillChange.connect(nullptr,
                                          [&](bool& value)
                                          {
                                              if (row.mVetoToCurrent)
                                                  value = button->toggleState();
                                          });
        std::vector<bool> states;
        for (int click = 0; click < 2; ++click)
        {
            button->toggle(false);
            states.push_back(button->toggleState());
        }
        EXPECT_EQ(states, row.mStates) << row.mBehavior;
        EXPECT_EQ(actions, row.mActions) << row.mBehavior;
    }
}

TEST(ToolbarButton, ImageSetEventsFollowTheBorderedFlagToo)
{
    auto const button = std::make_shared<cToolbarButton>("t", kToolbarPushButton);
    auto const images = std::make_shared<cImageButtonImageSet>();
    int fired = 0;
    button->imageSetChanged.connect(nullptr, [&](auto const&) { ++fired; });
    button->setImageSet(images, true);
    button->setImageSet(images, true);
    button->setImageSet(images, false);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(button->drawBackground());
}

TEST(ToolbarButton, APopupButtonShowsItsPopupForTheToolbarsWindow)
{
    auto const frame = cFrame::create("Main");
    auto const toolbar = std::make_shared<cToolbar>();
    frame->setToolbar(toolbar);
    auto const button = std::make_shared<cToolbarPopupWindowButton>("Options");
    toolbar->addToolbarItem(button);
    button->toggle(false);

    auto const popup = cPopupWindow::make(true, true, false);
    button->setPopupWindow(popup);
    button->toggle(false);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->parentWindow(), frame);
    EXPECT_EQ(popup->attachComponent(), frame);
    EXPECT_EQ(popup->preferredAlignment(), kPopupBelow);
    popup->setVisible(false);
    frame->setToolbar(nullptr);
}
