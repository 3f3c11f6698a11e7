/*
 * Pins down how a tabbed pane keeps its selection, pages and layout in step. A selection change
 * passes through selectionChanging, where a listener may alter the proposed index, and then
 * selectionChanged, which reports the outcome; the recorder notes both. Other checks cover
 * insertion, removal and the kind of layout manager accepted.
 */
#include "UITestSupport.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cTabbedPane.h"

#include <gtest/gtest.h>

using namespace zopUI;
using uitest::makeLeaf;

namespace
{
struct sTabRecorder
{
    std::vector<long> changing;
    std::vector<long> changed;

    explicit sTabRecorder(cTabbedPane& pane)
    {
        pane.selectionChanging.connect(this, [this](unsigned long& i, unsigned long)
                                       { changing.push_back(long(i)); });
        pane.selectionChanged.connect(this, [this](unsigned long i) { changed.push_back(long(i)); });
    }
};
} // namespace

TEST(TabbedPane, InsertionKeepsTheSelectedPage)
{
    auto pane = std::make_shared<cTabbedPane>();
    auto a = makeLeaf(), b = makeLeaf(), c = makeLeaf(), d = makeLeaf();
    sTabRecorder rec(*pane);
    pane->addTab(a, "A");
    // The first page added to an empty pane is selected at once, through both signals.
    EXPECT_EQ(rec.changing, std::vector<long>{0});
    EXPECT_EQ(rec.changed, std::vector<long>{0});

    pane->addTab(b, "B");
    pane->setSelectedIndex(1);
    // Page b moves from index 1 to 2 and the selection goes with it: the index changes, the page
    // shown does not.
    pane->insertTab(0, c, "C");
    EXPECT_EQ(pane->selectedIndex(), 2u);
    EXPECT_EQ(pane->getComponents()[2], b);
    pane->addTab(d, "D");
    EXPECT_EQ(pane->selectedIndex(), 2u);
    // The card layout shows the selected page only.
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(c->isVisible());

    // Index 9 lies past the end of the four pages, so nothing is inserted.
    pane->insertTab(9, makeLeaf(), "far");
    EXPECT_EQ(pane->getComponents().size(), 4u);
    EXPECT_EQ(pane->tabText(c), "C");
    EXPECT_EQ(pane->tabText(makeLeaf()), "");
}

TEST(TabbedPane, AListenerCanRedirectOrCancelTheChange)
{
    auto pane = std::make_shared<cTabbedPane>();
    for (int i = 0; i < 3; ++i)
        pane->addTab(makeLeaf(), "t");
    sTabRecorder rec(*pane);
    // A proposal of 1 is replaced by the current index, which cancels the change; other proposals
    // become 2. Index 5, out of range for three pages, thus still reaches the listener and ends as
    // 2.
    pane->selectionChanging.connect(nullptr, [](unsigned long& proposed, unsigned long current)
                                    { proposed = proposed == 1 ? current : 2; });
    pane->setSelectedIndex(1);
    EXPECT_EQ(pane->selectedIndex(), 0u);
    EXPECT_TRUE(rec.changed.empty());
    pane->setSelectedIndex(5);
    EXPECT_EQ(pane->selectedIndex(), 2u);
    EXPECT_EQ(rec.changed, std::vector<long>{2});
}

TEST(TabbedPane, OnlyACardLayoutIsAccepted)
{
    auto pane = std::make_shared<cTabbedPane>();
    pane->addTab(makeLeaf(), "A");
    auto const cards = pane->getLayoutManager();
    ASSERT_TRUE(std::dynamic_pointer_cast<cCardLayoutManager>(cards));
    pane->setLayoutManager(std::make_shared<cBorderLayoutManager>());
    EXPECT_EQ(pane->getLayoutManager(), cards);
}

TEST(TabbedPane, ARemovedPageIsReleasedWithItsTitle)
{
    auto pane = std::make_shared<cTabbedPane>();
    auto page = makeLeaf();
    std::weak_ptr<cComponent> watch = page;
    pane->addTab(makeLeaf(), "A");
    pane->addTab(page, "B");
    pane->setSelectedIndex(1);
    pane->removeComponent(page);
    EXPECT_EQ(pane->tabText(page), "");
    // Drops the test's own reference, so the weak pointer expires only if the pane kept none.
    page.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(pane->selectedIndex(), 1u);
}
