/*
 * Checks the about window without showing it: the layout numbers it computes from a given size,
 * the year in its notice, and the single forwarding object it wraps around any progress it is
 * given.
 */
#include "app/lessons/cAboutWindow.h"
#include "core/cProgress.h"
#include "ui/cThreadedProgress.h"

#include <gtest/gtest.h>

using Quoravex::cAboutWindow;

namespace
{

TEST(AboutWindow, LayoutMetricsFollowTheLogoSize)
{
    cAboutWindow window;
    cAboutWindow::LayoutTable table;
    window.initializeComponentLayout(table, 400, 340);
    cAboutWindow::LayoutTable const expected{{0, 24},  {1, 298},  {2, 30},   {3, 260}, {4, 32},
                                             {5, 20},  {6, 25},   {7, 169},  {8, 80},  {9, 20},
                                             {10, 18}, {11, 360}, {12, 304}, {13, 7}};
    // The whole table is compared, so an extra or missing entry fails as well as a wrong number.
    EXPECT_EQ(table, expected);
}

TEST(AboutWindow, TheNoticeCarriesTheYear)
{
    zopCore::cString const notice = cAboutWindow::noticeText(2031);
    EXPECT_TRUE(notice.contains("2031")) << notice.toStdString();
    EXPECT_FALSE(notice.contains("<YEAR>"));
}

TEST(AboutWindow, OneForwardingProgressCarriesWhateverProgressIsGiven)
{
    auto const window = cAboutWindow::create();
    auto const first = std::make_shared<zopCore::cProgress>();
    window->setProgress(first);
    auto const forwarding = window->forwardingProgress();
    ASSERT_TRUE(forwarding);
    EXPECT_EQ(forwarding->threadProgress(), first);
    EXPECT_EQ(window->progress(), forwarding);

    auto const second = std::make_shared<zopCore::cProgress>();
    window->setProgress(second);
    // Handing the window its own forwarding object must change nothing; taken as a target, it
    // would forward to itself.
    window->setProgress(forwarding);
    EXPECT_EQ(window->forwardingProgress(), forwarding);
    EXPECT_EQ(forwarding->threadProgress(), second);

    window->setProgress(nullptr);
    EXPECT_FALSE(window->forwardingProgress());
    EXPECT_FALSE(window->progress());
    window->setProgress(first);
    // Null drops the forwarding object and the next progress gets a new one. The test still holds
    // the old one, so its address cannot be reused and the comparison is reliable.
    EXPECT_NE(window->forwardingProgress(), forwarding);
}

} // namespace
