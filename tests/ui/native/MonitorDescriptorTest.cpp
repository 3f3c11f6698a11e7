/*
 * Checks how monitor descriptors turn point rectangles and scales into pixel frames, and how they
 * are looked up by place, pixel, window or component. The first test feeds in an invented list
 * through the monitor source; the second sets no source and takes the monitors of the running
 * display. Clearing the source after each test keeps the two apart.
 */
#include "platform/toolkit/Window.h"
#include "ui/native/cMonitorDescriptor.h"

#include "UiTest.h"

#include <gtest/gtest.h>

using namespace zopUI;
using platform::toolkit::sMonitor;

namespace
{

// Monitors given by the test: name, frame and work area in points, scale.
class MonitorDescriptorTest : public ::testing::Test
{
protected:
    // Without this, the source set by use() would still answer in the next test with the invented
    // monitors.
    void TearDown() override { cMonitorDescriptor::setMonitorSource(nullptr); }

    static sMonitor monitor(char const* name, platform::toolkit::sRect frame,
                            platform::toolkit::sRect visible, int scale)
    {
        return sMonitor{frame, visible, scale, name, {}};
    }
    void use(std::vector<sMonitor> const& monitors)
    {
        // The lambda keeps its own copy of the list, since the argument is gone by the time the
        // descriptors ask for it.
        cMonitorDescriptor::setMonitorSource([monitors] { return monitors; });
    }
};

} // namespace

// Frames are in pixels on every side; a monitor right of a scaled one starts
// at its point position times its scale, and the work area keeps its top.
TEST_F(MonitorDescriptorTest, FramesAreInPixelsAndPositionsRelativeToTheMain)
{
    // The first entry is the main monitor. The other two touch its right and lower edge in points,
    // so each has one clear place; nothing lies left of it or above it.
    use({monitor("main", {0, 0, 1440, 900}, {0, 30, 1440, 870}, 2),
         monitor("right", {1440, 0, 1920, 1080}, {1440, 0, 1920, 1040}, 2),
         monitor("below", {0, 900, 1024, 768}, {0, 900, 1024, 768}, 1)});

    cMonitorDescriptor const main = cMonitorDescriptor::getMainMonitor();
    EXPECT_EQ(main.getName().toStdString(), "main");
    EXPECT_EQ(main.getFrame(), (Bounds{0, 0, 2880, 1800}));
    EXPECT_EQ(main.getScaleFactor(), 2.0f);
    EXPECT_EQ(main.getFrameInPoints(), (Bounds{0, 0, 1440, 900}));
    // Both offset and size are doubled: the 30-point strip at the top becomes 60 pixels, and the
    // 870 points below it 1740.
    EXPECT_EQ(main.getVisibleFrame(), (Bounds{0, 60, 2880, 1740}));
    EXPECT_EQ(main.getVisibleFrameInPoints(), (Bounds{0, 30, 1440, 870}));

    cMonitorDescriptor const right =
        cMonitorDescriptor::getMonitorAtPosition(cMonitorDescriptor::kRightOfMain);
    EXPECT_EQ(right.getName().toStdString(), "right");
    // 1440 points times the scale of 2.
    EXPECT_EQ(right.getFrame().x, 2880);
    EXPECT_EQ(right.getFrameInPoints(), (Bounds{1440, 0, 1920, 1080}));

    struct sCase
    {
        int mPosition;
        char const* mName;
    };
    // A place with no monitor, and the number 9, which is none of the places used here, both give
    // a descriptor with an empty name. Two monitors are other than the main one; the first of them
    // in the list is returned.
    for (sCase const& test :
         {sCase{cMonitorDescriptor::kMainMonitor, "main"}, sCase{cMonitorDescriptor::kOtherThanMain, "right"},
          sCase{cMonitorDescriptor::kBelowMain, "below"}, sCase{cMonitorDescriptor::kLeftOfMain, ""},
          sCase{cMonitorDescriptor::kAboveMain, ""}, sCase{9, ""}})
        EXPECT_EQ(cMonitorDescriptor::getMonitorAtPosition(test.mPosition).getName().toStdString(),
                  test.mName)
            << "position " << test.mPosition;

    // The right and lower edges are exclusive: main is 2880 pixels wide, so 2879 is its last
    // column and 2880 already belongs to the right monitor.
    EXPECT_EQ(cMonitorDescriptor::getMonitorAt({2879, 1799}).getName().toStdString(), "main");
    EXPECT_EQ(cMonitorDescriptor::getMonitorAt({2880, 0}).getName().toStdString(), "right");
    EXPECT_TRUE(cMonitorDescriptor::getMonitorAt({-1, 0}).isEmpty());
    EXPECT_EQ(cMonitorDescriptor::getMainMonitor(), main) << "the same monitor, taken again";
    EXPECT_FALSE(main == right);

    EXPECT_TRUE(cMonitorDescriptor::getMonitorForWindow(nullptr).isEmpty());
    EXPECT_TRUE(cMonitorDescriptor::getMonitorForComponent(nullptr).getName().isEmpty());
}

// Under the test's X server: one monitor at the origin, and a shown window is on it.
TEST_F(MonitorDescriptorTest, TheDesktopsMonitorHoldsAShownWindow)
{
    ui_test::initToolkit();
    std::vector<cMonitorDescriptor> const monitors = cMonitorDescriptor::getMonitors();
    ASSERT_FALSE(monitors.empty());
    cMonitorDescriptor const main = cMonitorDescriptor::getMainMonitor();
    ASSERT_FALSE(main.isEmpty());
    EXPECT_GT(main.getFrame().width, 0);
    EXPECT_LE(main.getVisibleFrame().height, main.getFrame().height);

    platform::toolkit::Window window;
    window.setContentSize({200, 100});
    // The native window is asked about before show(), when it is on no monitor yet; the same
    // question gets the main monitor once it is drawn.
    EXPECT_TRUE(cMonitorDescriptor::getMonitorForNativeWindow(window.gtkWindow()).isEmpty())
        << "not shown yet";
    window.show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(GTK_WIDGET(window.gtkWindow())));
    EXPECT_EQ(cMonitorDescriptor::getMonitorForNativeWindow(window.gtkWindow()), main);
}
