#include "app/state/cUndoManager.h"
#include "core/cDate.h"
#include "platform/foundation/SystemLog.h"

#include <mutex>
#include <string>
#include <vector>

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"

namespace
{

using namespace std::chrono_literals;
using scenario::menuBar;

// The lines the program writes to the system log and GTK's warnings, from any
// thread, while a test runs.
class cSessionLog
{
public:
    cSessionLog()
    {
        sCurrent = this;
        mPrevious =
            platform::foundation::setSystemLogWriter([](std::string const& line) { sCurrent->add(line); });
        g_log_set_writer_func(&cSessionLog::write, nullptr, nullptr);
    }
    ~cSessionLog() { platform::foundation::setSystemLogWriter(mPrevious); }

    std::vector<std::string> linesWith(std::string const& text)
    {
        std::lock_guard lock(mMutex);
        std::vector<std::string> found;
        for (std::string const& line : mLines)
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

private:
    void add(std::string const& line)
    {
        std::lock_guard lock(mMutex);
        mLines.push_back(line);
    }
    static GLogWriterOutput write(GLogLevelFlags level, GLogField const* fields, gsize count, gpointer data)
    {
        if (sCurrent && (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)))
            for (gsize i = 0; i < count; ++i)
                if (std::string(fields[i].key) == "MESSAGE" && fields[i].length < 0)
                    sCurrent->add(std::string("warning: ") + static_cast<char const*>(fields[i].value));
        return g_log_writer_default(level, fields, count, data);
    }

    static inline cSessionLog* sCurrent = nullptr;
    platform::foundation::SystemLogWriter mPrevious;
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

// Opens the menu with a click and answers the texts of its items once they show.
bool openMenu(std::string const& menu, std::string const& item)
{
    ui_test::XInput input;
    ui_test::clickLabel(input, menuBar(), menu);
    return ui_test::waitUntil([&] { return ui_test::findLabel(menuBar(), item) != nullptr; }, 20s);
}

using MenusAndLogScenarioTest = app_test::RunningApplicationTest;

// A session's start and quit log no false notes (parts said to be missing,
// texts said to need localisation) and GTK warns of no title bar set on a shown
// window; in between the Edit menu's Undo names the restored factory state, its
// Redo, once nothing is left to redo, shows its plain title again, and the About panel shows the picture,
// name, version line and notice of the About window, with nothing selected.
TEST_F(MenusAndLogScenarioTest, RedoTitleAboutPanelAndAQuietLog)
{
    cSessionLog log;
    std::string redoTitle, redoneTitle;
    bool plainRedoShown = false;
    bool oldRedoShown = true;
    bool aboutShown = false, pictureShown = false, versionShown = false, noticeShown = false;
    bool textSelected = true;
    int const code = runScenarioThenQuit(
        {"-winW", "1100", "-winH", "750"},
        [&](GtkWidget* window)
        {
            auto const undo =
                scenario::published<Quoravex::cUndoManager>(Quoravex::QRXProperty::kUndoManager);
            ASSERT_TRUE(scenario::chooseMenuItem("View", "Restore Factory State"));
            ASSERT_TRUE(ui_test::waitUntil([&] { return undo->isUndoAvailable(); }, 20s));
            ASSERT_TRUE(scenario::chooseMenuItem("Edit", "Undo Restore Factory State"))
                << "the Edit menu offers to undo \"" << undo->getUndoTitle().toStdString() << "\"";
            ASSERT_TRUE(ui_test::waitUntil([&] { return undo->isRedoAvailable(); }, 20s));
            redoTitle = undo->getRedoTitle().toStdString();
            ASSERT_TRUE(scenario::chooseMenuItem("Edit", redoTitle));
            ASSERT_TRUE(ui_test::waitUntil([&] { return !undo->isRedoAvailable(); }, 20s));

            // Nothing is left to redo: the menu shows the plain, disabled Redo.
            plainRedoShown = openMenu("Edit", "Redo");
            oldRedoShown = ui_test::findLabel(menuBar(), redoTitle) != nullptr;
            if (GtkWidget* const redo = ui_test::findLabel(menuBar(), "Redo"))
                scenario::shoot(GTK_WIDGET(gtk_widget_get_native(redo)), "edit_menu_nothing_to_redo");
            ui_test::XInput input;
            input.key(XK_Escape);

            ASSERT_TRUE(scenario::chooseMenuItem("Quoravex", "About Quoravex"));
            GtkWidget* about = nullptr;
            aboutShown = ui_test::waitUntil(
                [&] {
                    return (about = ui_test::shownToplevel(GTK_TYPE_ABOUT_DIALOG)) &&
                           ui_test::waitUntilDrawn(about);
                },
                20s);
            ASSERT_TRUE(aboutShown);
            pictureShown = ui_test::findWidget(about,
                                               [](GtkWidget* widget)
                                               {
                                                   return GTK_IS_IMAGE(widget) &&
                                                          gtk_widget_get_mapped(widget) &&
                                                          gtk_image_get_paintable(GTK_IMAGE(widget));
                                               }) != nullptr;
            versionShown = ui_test::findLabel(about, "Version 0.1") != nullptr;
            std::string const notice = "Copyright © " + std::to_string(zopCore::cDate().getYear()) +
                                       " Nolvane. All rights reserved.";
            noticeShown = ui_test::findLabel(about, notice) != nullptr;
            textSelected = ui_test::findWidget(about,
                                               [](GtkWidget* widget)
                                               {
                                                   int start = 0, end = 0;
                                                   return GTK_IS_LABEL(widget) &&
                                                          gtk_label_get_selection_bounds(GTK_LABEL(widget),
                                                                                         &start, &end);
                                               }) != nullptr;
            scenario::shoot(about, "about_panel");
            input.key(XK_Escape);
            ui_test::waitUntil([] { return !ui_test::shownToplevel(GTK_TYPE_ABOUT_DIALOG); }, 10s);
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(plainRedoShown);
    EXPECT_FALSE(oldRedoShown) << "\"" << redoTitle << "\" is still shown";
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(pictureShown);
    EXPECT_TRUE(versionShown) << "the version line of the splash window";
    EXPECT_TRUE(noticeShown);
    EXPECT_FALSE(textSelected);
    EXPECT_EQ(log.linesWith("is not part of this build"), std::vector<std::string>());
    EXPECT_EQ(log.linesWith("Localization needed"), std::vector<std::string>());
    EXPECT_EQ(log.linesWith("gtk_window_set_titlebar"), std::vector<std::string>());
}

} // namespace
