/*
 * Checks monitors, clipboard, links, theme colours and dark mode against a test display whose size
 * and theme are known. The dark preference is shared by the whole process, so each test that
 * changes it puts the old value back at the end.
 */
#include "platform/toolkit/Desktop.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace platform::toolkit;

TEST(DesktopTest, MonitorsDarkModeAndClipboard)
{
    ui_test::initToolkit();
    auto const screens = monitors();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].mFrame, (sRect{0, 0, 1280, 800})) << "the test server's screen";
    EXPECT_EQ(screens[0].mScaleFactor, 1);

    bool const before = prefersDarkTheme();
    // Sets the opposite of the current value, so a setter without effect would be noticed.
    setPrefersDarkTheme(!before);
    EXPECT_EQ(prefersDarkTheme(), !before);
    setPrefersDarkTheme(before);

    setClipboardText("femur");
    std::optional<std::string> read;
    // A separate flag is needed because read is empty both before the answer comes and when the
    // clipboard holds no text.
    bool done = false;
    readClipboardText(
        [&](std::optional<std::string> const& text)
        {
            read = text;
            done = true;
        });
    ASSERT_TRUE(ui_test::waitUntil([&] { return done; }));
    EXPECT_EQ(read, "femur");
    EXPECT_EQ(clipboardText(1000), "femur") << "the program's own text, at once";
    setClipboardText("tibia");
    EXPECT_EQ(clipboardText(1000), "tibia");
}

TEST(DesktopTest, LinkWithoutHandlerIsRefusedNotRunThroughAShell)
{
    ui_test::initToolkit();
    // No handler exists for this scheme; a shell would have run the command.
    EXPECT_FALSE(openLink("qrx-no-such-scheme:x;touch /tmp/qrx-shell-ran"));
    // In a shell the semicolon would end one command and start touch, which would leave this file
    // behind.
    EXPECT_FALSE(g_file_test("/tmp/qrx-shell-ran", G_FILE_TEST_EXISTS));
}

TEST(DesktopTest, ThemeColorsAndTheDarkVariant)
{
    ui_test::initToolkit();
    auto const accent = themeColor("theme_selected_bg_color");
    ASSERT_TRUE(accent.has_value()) << "the default theme names its selection colour";
    EXPECT_GT(accent->mAlpha, 0.0);
    EXPECT_FALSE(themeColor("no_such_colour_anywhere").has_value());

    bool const before = prefersDarkTheme();
    setPrefersDarkTheme(true);
    EXPECT_TRUE(usesDarkTheme());
    setPrefersDarkTheme(false);
    EXPECT_EQ(usesDarkTheme(), false) << "the test server's theme is the light default";
    setPrefersDarkTheme(before);
}
