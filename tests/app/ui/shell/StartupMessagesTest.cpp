#include "crypto/cFileKeyStore.h"
#include "platform/foundation/SystemLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"

namespace
{

// What start-up tells: the lines of the system log, from any thread.
class cLogLines
{
public:
    cLogLines()
    {
        mPrevious = platform::foundation::setSystemLogWriter(
            [this](std::string const& line)
            {
                std::lock_guard lock(mMutex);
                mLines.push_back(line);
            });
    }
    ~cLogLines() { platform::foundation::setSystemLogWriter(mPrevious); }
    cLogLines(cLogLines const&) = delete;
    cLogLines& operator=(cLogLines const&) = delete;

    bool contains(std::string const& part) const
    {
        std::lock_guard lock(mMutex);
        for (std::string const& line : mLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    platform::foundation::SystemLogWriter mPrevious;
};

std::string contentOf(std::filesystem::path const& file)
{
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Clicks the button titled so in any shown window, once it can be clicked;
// answers whether it did.
bool clickButton(char const* title)
{
    GListModel* const toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i)
    {
        auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        GtkWidget* const label = ui_test::findLabel(window, title);
        GtkWidget* const button = label ? gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON) : nullptr;
        if (button && gtk_widget_is_sensitive(button))
        {
            g_signal_emit_by_name(button, "clicked");
            return true;
        }
    }
    return false;
}

using StartupMessagesTest = app_test::RunningApplicationTest;

} // namespace

// A damaged preferences file is kept beside a fresh one, and an option nothing
// reads is named: both are told in the log, and the application starts (the
// fresh preferences ask for the agreement again).
TEST_F(StartupMessagesTest, ADamagedPreferencesFileIsKeptAndAnUnknownOptionIsNamed)
{
    std::filesystem::path const preferences =
        zopCrypto::cFileKeyStore::defaultLocation().parent_path() / "preferences-v6.json";
    std::ofstream(preferences) << "{\"EULAHash\": damaged";
    cLogLines const log;
    app_test::repeatUntilDone([] { return clickButton("Agree"); });
    bool freshStoreWritten = false;
    int const code = runProgram(
        {"-winW", "900", "-winH", "650", "-no-such-option"},
        [&](GtkWidget* window)
        {
            whenSettled(
                [&, window]
                {
                    // The store saves off the main thread after a change.
                    freshStoreWritten = ui_test::waitUntil(
                        [&] { return contentOf(preferences).find("EULAHash\": \"") != std::string::npos; });
                    quitWithControlQ(window);
                });
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(contentOf(preferences.string() + ".damaged"), "{\"EULAHash\": damaged") << "nothing is lost";
    EXPECT_TRUE(freshStoreWritten) << "the agreement is stored in the fresh file";
    EXPECT_TRUE(log.contains("is not a JSON object; kept as " + preferences.string() + ".damaged"));
    EXPECT_TRUE(log.contains("The option -no-such-option is not known to the application; it is ignored."));
}

// Without the anatomy term database start-up cannot go on: the user is told
// why in a message box, and the program ends with a failure's exit code.
TEST_F(StartupMessagesTest, AMissingTermDatabaseEndsTheStartUpWithAMessage)
{
    std::filesystem::path const resources = std::getenv("QRX_RESOURCES_DIR");
    TempFolder copy;
    std::filesystem::copy(resources, copy.path("resources"), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.path("resources/morphidex.json"));
    setenv("QRX_RESOURCES_DIR", copy.path("resources").c_str(), 1);
    auto const told = std::make_shared<std::string>();
    app_test::repeatUntilDone(
        [told]
        {
            GtkWidget* const box = ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG);
            if (!box)
                return false;
            gchar* text = nullptr;
            g_object_get(box, "text", &text, nullptr);
            *told = text ? text : "";
            g_free(text);
            gtk_dialog_response(GTK_DIALOG(box), 1000);
            return true;
        });
    int const code = runProgram({}, [](GtkWidget*) {});
    setenv("QRX_RESOURCES_DIR", resources.c_str(), 1);
    EXPECT_FALSE(wasShown()) << "no main window";
    EXPECT_NE(code, 0);
    EXPECT_NE(told->find("term database"), std::string::npos) << *told;
}
