/*
 * Pins down which events a combo box fires, in what order, and where the selection ends up when
 * items are added, removed or replaced. Most tests build a box with a known selection first and
 * attach a listener afterwards, so that the set-up leaves no trace in what is compared. Selection
 * moves are announced in two steps: selectionChanging, which a listener can veto, and then
 * selectionChanged.
 */
#include "ui/cComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;

namespace
{
constexpr unsigned long kNone = cComboBox::kNoSelection;

// Records every event of a combo box as text, in firing order.
struct sComboRecorder
{
    std::vector<std::string> log;

    // The connected lambdas capture this, so a recorder must stay at its address while the box can
    // still fire.
    explicit sComboRecorder(cComboBox& box)
    {
        box.itemAdded.connect(this, [this](zopCore::cString const& t, unsigned long i)
                              { log.push_back("added " + t.toStdString() + " " + std::to_string(i)); });
        box.itemRemoved.connect(this, [this](zopCore::cString const& t, unsigned long i)
                                { log.push_back("removed " + t.toStdString() + " " + std::to_string(i)); });
        // The veto flag is left unnamed and untouched, so recording never influences the outcome.
        // The cast to long makes the "no selection" index appear as -1 in the log.
        box.selectionChanging.connect(this, [this](unsigned long i, bool&)
                                      { log.push_back("changing " + std::to_string(long(i))); });
        box.selectionChanged.connect(this, [this](unsigned long i)
                                     { log.push_back("changed " + std::to_string(long(i))); });
    }
};

std::shared_ptr<cComboBox> comboWith(std::vector<zopCore::cString> const& items, unsigned long selected)
{
    auto box = std::make_shared<cComboBox>();
    box->setItems(items);
    // Needed even after setItems, which already selects the first item of a list that is not
    // empty.
    box->setSelectedIndex(selected);
    return box;
}
} // namespace

TEST(ComboBox, AddingToAnEmptyBoxSelectsTheFirstItemOnly)
{
    cComboBox box;
    sComboRecorder rec(box);
    // The first item arrives before the selection moves to it, hence "added a 0" ahead of
    // "changing 0". The second item finds a selection in place and only reports itself.
    box.addItem("a");
    box.addItem("b");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"added a 0", "changing 0", "changed 0", "added b 1"}));
    EXPECT_EQ(box.selectedIndex(), 0u);
}

TEST(ComboBox, SelectingOutOfRangeMeansNothingAndEqualSelectionIsSilent)
{
    auto box = comboWith({"a", "b", "c"}, 1);
    sComboRecorder rec(*box);
    box->setSelectedIndex(1);
    EXPECT_TRUE(rec.log.empty());
    // Index 7 lies past the three items and is treated as a request for no selection. This is a
    // real change from 1, so both events fire.
    box->setSelectedIndex(7);
    EXPECT_EQ(box->selectedIndex(), kNone);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"changing -1", "changed -1"}));
}

TEST(ComboBox, AVetoKeepsTheSelectionAndSuppressesTheChange)
{
    auto box = comboWith({"a", "b"}, 0);
    sComboRecorder rec(*box);
    // Connected after the recorder, which still logs the attempt as "changing 1". The missing
    // "changed 1" shows that the veto took effect.
    box->selectionChanging.connect(nullptr, [](unsigned long, bool& veto) { veto = true; });
    box->setSelectedIndex(1);
    EXPECT_EQ(box->selectedIndex(), 0u);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"changing 1"}));
}

// Removal keeps the selection on the same item where it can, and announces
// every move of the selected index.
TEST(ComboBox, RemovalKeepsTheSelectedItem)
{
    struct sRow
    {
        std::vector<zopCore::cString> items;
        unsigned long selected;
        unsigned long removed;
        unsigned long expected;
        // Tells whether selectionChanged must fire. It can be true although the index stays the
        // same: removing the selected "b" from a, b, c leaves index 1 selected, but that is now
        // "c".
        bool announced;
    };
    std::vector<sRow> const rows = {
        {{"a", "b", "c"}, 2, 2, 1, true},       // the selected last item goes: the new last item
        {{"a"}, 0, 0, kNone, true},             // the only item goes: nothing
        {{"a", "b", "c", "d"}, 2, 0, 1, true},  // an item before it goes: still "c"
        {{"a", "b", "c", "d"}, 0, 2, 0, false}, // an item after it goes: unchanged
        {{"a", "b", "c"}, 1, 1, 1, true},       // the selected middle item goes: its successor
        {{"a", "b"}, 1, 5, 1, false},           // an index past the items: nothing
    };
    for (auto const& row : rows)
    {
        auto box = comboWith(row.items, row.selected);
        // Taken before the removal, because indexes shift afterwards. In the third row "c" sits at
        // 2, and once item 0 is gone it must be found at 1. The name stays empty when the selected
        // item itself is removed, as there is nothing left to follow.
        zopCore::cString const named = row.expected == kNone || row.removed == row.selected
                                           ? zopCore::cString()
                                           : box->items()[row.selected];
        bool announced = false;
        box->selectionChanged.connect(nullptr, [&](unsigned long) { announced = true; });
        box->removeItemAtIndex(row.removed);
        EXPECT_EQ(box->selectedIndex(), row.expected) << "removing " << row.removed;
        EXPECT_EQ(announced, row.announced) << "removing " << row.removed;
        if (!named.isEmpty())
        {
            EXPECT_EQ(box->items()[box->selectedIndex()], named);
        }
    }
}

TEST(ComboBox, SetItemsClearsFromTheLastAndSelectsTheFirstNewItem)
{
    auto box = comboWith({"a", "b"}, 1);
    sComboRecorder rec(*box);
    box->setItems({"x"});
    // Going from the last item down, "b" is removed while selected, so the selection drops to 0.
    // Removing "a" then leaves none, and "x" is selected as the first item of an empty box. Each
    // removal is logged before the selection move it causes.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"removed b 1", "changing 0", "changed 0", "removed a 0",
                                                 "changing -1", "changed -1", "added x 0", "changing 0",
                                                 "changed 0"}));
}
