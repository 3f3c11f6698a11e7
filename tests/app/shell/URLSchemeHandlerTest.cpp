#include "../../support/TempFolder.h"
#include "app/shell/cURLSchemeHandler.h"
#include "io/ToolLauncher.h"
#include "platform/foundation/SystemLog.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

// Sets an environment variable for the lifetime of the object.
class cVariable
{
public:
    cVariable(char const* name, std::string const& value) : mName(name)
    {
        if (char const* const previous = std::getenv(name))
            mPrevious = previous;
        setenv(name, value.c_str(), 1);
    }
    ~cVariable()
    {
        if (mPrevious)
            setenv(mName, mPrevious->c_str(), 1);
        else
            unsetenv(mName);
    }
    cVariable(cVariable const&) = delete;
    cVariable& operator=(cVariable const&) = delete;

private:
    char const* mName;
    std::optional<std::string> mPrevious;
};

std::string contentOf(std::filesystem::path const& file)
{
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The value of the entry's key, as the file holds it.
std::string valueOf(std::string const& entry, std::string const& key)
{
    size_t const start = entry.find("\n" + key + "=");
    if (start == std::string::npos)
        return {};
    size_t const begin = start + key.size() + 2;
    return entry.substr(begin, entry.find('\n', begin) - begin);
}

// The arguments of an Exec value as the desktop entry format defines them: the
// value's string escapes undone, then arguments split at spaces, a quoted one
// with its escapes undone, and %% read as %. None for a line that breaks the
// format's rules (a reserved character outside quotes, an unknown escape, an
// unclosed quote or one that does not end its argument).
std::optional<std::vector<std::string>> execArguments(std::string const& value)
{
    std::string line;
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] != '\\')
        {
            line += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        std::string_view const escapes = "s\\ntr", meanings = " \\\n\t\r";
        size_t const which = escapes.find(value[i]);
        if (which == std::string_view::npos)
            return std::nullopt;
        line += meanings[which];
    }
    std::vector<std::string> arguments;
    size_t i = 0;
    while (i < line.size())
    {
        if (line[i] == ' ')
        {
            ++i;
            continue;
        }
        std::string argument;
        bool const quoted = line[i] == '"';
        i += quoted ? 1 : 0;
        while (i < line.size() && (quoted ? line[i] != '"' : line[i] != ' '))
        {
            char c = line[i++];
            if (quoted && c == '\\')
            {
                if (i == line.size() || std::string_view("\"`$\\").find(line[i]) == std::string_view::npos)
                    return std::nullopt;
                c = line[i++];
            }
            else if (!quoted && std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos)
                return std::nullopt;
            else if (c == '%' && i < line.size() && line[i] == '%')
                ++i;
            argument += c;
        }
        if (quoted && (i++ == line.size() || (i < line.size() && line[i] != ' ')))
            return std::nullopt;
        arguments.push_back(argument);
    }
    return arguments;
}

// A desktop whose xdg-mime, the only program on the search path, notes its
// arguments and names another application as the opener of every scheme.
class URLSchemeHandlerTest : public ::testing::Test
{
protected:
    URLSchemeHandlerTest()
    {
        mFolder.write("bin/xdg-mime",
                      "#!/bin/sh\necho \"$*\" >>\"" + mFolder.path("calls") +
                          "\"\n[ \"$1\" = query ] && echo org.example.Other.desktop\nexit 0\n");
        std::filesystem::permissions(mFolder.path("bin/xdg-mime"), std::filesystem::perms::owner_all);
    }

    TempFolder mFolder;
    cVariable mPath{"PATH", mFolder.path("bin")};
    cVariable mData{"XDG_DATA_HOME", mFolder.path("data")};
    cVariable mDataFolders{"XDG_DATA_DIRS", mFolder.path("system")};
    Quoravex::cURLSchemeHandler mHandler;
};

} // namespace

// The opener is asked of xdg-mime; a build's program writes its desktop entry
// for the user, then makes it the scheme's default.
TEST_F(URLSchemeHandlerTest, TheOpenerIsAskedAndSetThroughXdgMime)
{
    EXPECT_EQ(mHandler.getDefaultHandler("x-qrx"), "org.example.Other.desktop");
    ASSERT_TRUE(mHandler.setDefaultHandler("x-qrx", "URL:QRX Protocol"));
    EXPECT_EQ(contentOf(mFolder.path("calls")),
              "query default x-scheme-handler/x-qrx\n"
              "default org.quoravex.Quoravex.desktop x-scheme-handler/x-qrx\n");
    std::string const entry = contentOf(mFolder.path("data/applications/org.quoravex.Quoravex.desktop"));
    EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/x-qrx;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nComment=URL:QRX Protocol\n"), std::string::npos) << entry;
}

// A build's program where no desktop entry can start it (its path holds a "%",
// or is no UTF-8 text) writes no entry and changes no opener; why is told in
// words that name the path. Elsewhere its links can be opened.
TEST_F(URLSchemeHandlerTest, WhereNoEntryCanStartTheProgramNoneIsWritten)
{
    class cHandlerAt : public Quoravex::cURLSchemeHandler
    {
    public:
        explicit cHandlerAt(std::string program) : mProgram(std::move(program)) {}

    protected:
        std::string programPath() override { return mProgram; }

    private:
        std::string mProgram;
    };
    for (std::string const program : {"/srv/100%/quoravex", "/srv/%u/quoravex", "/srv/caf\xE9/quoravex"})
    {
        cHandlerAt handler(program);
        std::string const why = handler.whyLinksCannotBeOpenedHere();
        EXPECT_NE(why.find("No desktop entry can start Quoravex at \u201C" + program + "\u201D"),
                  std::string::npos)
            << why;
        EXPECT_FALSE(handler.setDefaultHandler("x-qrx", "URL:QRX Protocol")) << program;
        EXPECT_FALSE(std::filesystem::exists(mFolder.path("data/applications/org.quoravex.Quoravex.desktop")))
            << program;
        EXPECT_FALSE(std::filesystem::exists(mFolder.path("calls"))) << "xdg-mime was run for " << program;
    }
    EXPECT_EQ(cHandlerAt("/srv/caf\u00E9/quoravex").whyLinksCannotBeOpenedHere(), "");
}

// Without xdg-mime no application opens the links, the registration fails, and
// the log says why.
TEST_F(URLSchemeHandlerTest, WithoutXdgMimeNothingIsRegisteredAndTheLogSaysWhy)
{
    std::filesystem::remove(mFolder.path("bin/xdg-mime"));
    std::vector<std::string> log;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { log.push_back(line); });
    EXPECT_EQ(mHandler.getDefaultHandler("x-qrx"), "");
    EXPECT_FALSE(mHandler.setDefaultHandler("x-qrx", "URL:QRX Protocol"));
    platform::foundation::setSystemLogWriter(previous);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("xdg-mime is not installed"), std::string::npos) << log.back();
}

// An xdg-mime that fails to set the default (it ends with a status other than
// 0) is a failed registration, not a made one.
TEST_F(URLSchemeHandlerTest, AFailingXdgMimeIsAFailedRegistration)
{
    mFolder.write("bin/xdg-mime",
                  "#!/bin/sh\n[ \"$1\" = query ] && echo org.example.Other.desktop && exit 0\nexit 4\n");
    std::filesystem::permissions(mFolder.path("bin/xdg-mime"), std::filesystem::perms::owner_all);
    EXPECT_EQ(mHandler.getDefaultHandler("x-qrx"), "org.example.Other.desktop");
    EXPECT_FALSE(mHandler.setDefaultHandler("x-qrx", "URL:QRX Protocol"));
}

// The Exec line of the written entry runs the program it was written for with
// the link after "--": read back by the desktop entry format's rules, every
// path gives the same arguments; a path without reserved characters stands
// bare, as xdg-open outside a desktop environment needs it.
TEST(URLSchemeHandlerEntryTest, TheExecLineReadsBackAsTheProgramAndTheLink)
{
    struct sCase
    {
        std::string mProgram;
        char const* mLine; // the whole Exec value, where it is fixed
    };
    for (sCase const& c : std::vector<sCase>{
             {"/opt/quoravex/bin/quoravex", "/opt/quoravex/bin/quoravex -- %u"},
             {"/home/a user/quoravex", "\"/home/a user/quoravex\" -- %u"},
             {"/srv/it's/quoravex", nullptr},
             {"/srv/\"q\"/quoravex", "\"/srv/\\\\\"q\\\\\"/quoravex\" -- %u"},
             {"/srv/$HOME/`id`/quoravex", nullptr},
             {"/srv/back\\slash/quoravex", "\"/srv/back\\\\\\\\slash/quoravex\" -- %u"},
             {"/srv/100%/quoravex", "/srv/100%%/quoravex -- %u"},
             {"/srv/~me/#1 (new);a|b&c<d>*?/quoravex", nullptr},
             {"/srv/tab\there/line\nbreak/quoravex", "\"/srv/tab\\there/line\\nbreak/quoravex\" -- %u"},
         })
    {
        std::string const entry =
            Quoravex::cURLSchemeHandler::desktopEntryText(c.mProgram, "x-qrx", "URL:QRX Protocol");
        std::string const exec = valueOf(entry, "Exec");
        if (c.mLine)
        {
            EXPECT_EQ(exec, c.mLine) << c.mProgram;
        }
        EXPECT_EQ(execArguments(exec), (std::vector<std::string>{c.mProgram, "--", "%u"}))
            << c.mProgram << " as " << exec;
    }
}

// GLib's reader of desktop entries, which GIO's openers (gio, the desktops'
// file managers, browsers) use, takes the written entry of a program at every
// path for which the handler says an entry can start it, and refuses it at every
// other: a path with a "%" (looked up before "%%" is read as "%") and one that
// is no UTF-8 text.
TEST(URLSchemeHandlerEntryTest, GLibReadsTheEntryExactlyWhereOneCanStartTheProgram)
{
    TempFolder folder;
    int index = 0;
    for (std::string const name :
         {"plain", "a user's $HOME", "\"q\" `id` back\\slash", "tab\there line\nbreak",
          "~me #1 (new);a|b&c<d>*?", "caf\u00E9", "100%", "%u", "50%%", "caf\xE9"})
    {
        std::string const program = folder.path(std::to_string(++index) + "/" + name + "/quoravex");
        folder.write(program.substr(folder.path().size()), "#!/bin/sh\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        std::string const entry = folder.path(std::to_string(index) + ".desktop");
        std::ofstream(entry) << Quoravex::cURLSchemeHandler::desktopEntryText(program, "x-qrx",
                                                                              "URL:QRX Protocol");
        GDesktopAppInfo* const info = g_desktop_app_info_new_from_filename(entry.c_str());
        bool const read = info && g_app_info_get_commandline(G_APP_INFO(info));
        if (info)
            g_object_unref(info);
        EXPECT_EQ(read, Quoravex::cURLSchemeHandler::whyNoEntryCanStart(program).empty()) << program;
    }
}

namespace
{

// The desktop's openers on a fresh user's folders: the real xdg-mime, xdg-open
// (outside any desktop environment, so that it takes its generic path) and
// gio, with no session bus to reach.
class URLSchemeHandlerOpenersTest : public ::testing::Test
{
protected:
    static constexpr char kLink[] = "x-qrx://https/share.example.invalid/share/abc";

    // Writes the entry for a program at the path (a script that notes its
    // arguments) and makes it the opener of x-qrx links.
    void install(std::string const& program)
    {
        mFolder.write(program.substr(mFolder.path().size()),
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$QRX_OPENED.part\" && mv \"$QRX_OPENED.part\" "
                      "\"$QRX_OPENED\"\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        mFolder.write("data/applications/org.quoravex.Quoravex.desktop",
                      Quoravex::cURLSchemeHandler::desktopEntryText(program, "x-qrx", "URL:QRX Protocol"));
        ASSERT_TRUE(zopIO::launchTool(
            "/usr/bin/xdg-mime", {"default", "org.quoravex.Quoravex.desktop", "x-scheme-handler/x-qrx"}));
        std::filesystem::remove(mFolder.path("opened"));
    }

    // What the program was given, once it ran (at most 10 s after the opener).
    std::string opened() const
    {
        for (int i = 0; i < 200 && !std::filesystem::exists(mFolder.path("opened")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return mFolder.read("opened");
    }

    TempFolder mFolder;
    cVariable mHome{"HOME", mFolder.path("home")};
    cVariable mConfiguration{"XDG_CONFIG_HOME", mFolder.path("config")};
    cVariable mData{"XDG_DATA_HOME", mFolder.path("data")};
    cVariable mDataFolders{"XDG_DATA_DIRS", mFolder.path("system")};
    cVariable mOpened{"QRX_OPENED", mFolder.path("opened")};
    // xdg-open opens links only with a display named; it and gio find no bus.
    cVariable mDisplay{"DISPLAY", ":999"};
    cVariable mBus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + mFolder.path("no-bus")};
    cVariable mNoBrowser{"BROWSER", "false"};
    cVariable mDesktop{"XDG_CURRENT_DESKTOP", ""};
    cVariable mSession{"DESKTOP_SESSION", ""};
    cVariable mGnome{"GNOME_DESKTOP_SESSION_ID", ""};
    cVariable mKde{"KDE_FULL_SESSION", ""};
};

} // namespace

// The written entry is the one both openers run: xdg-open outside a desktop
// environment runs the program at a plain path, gio runs it also at a path that
// needs quotes. (xdg-open's generic path keeps quotes and splits the program's
// path at spaces whatever the quoting: it runs no path that needs them. gio
// looks for the program before it undoes %%: it runs no path with a %.)
TEST_F(URLSchemeHandlerOpenersTest, XdgOpenAndGioRunTheWrittenEntry)
{
    std::string const expected = "--\n" + std::string(kLink) + "\n";
    install(mFolder.path("plain/quoravex"));
    ASSERT_EQ(zopIO::launchTool("/usr/bin/xdg-mime", {"query", "default", "x-scheme-handler/x-qrx"}),
              zopCore::cString("org.quoravex.Quoravex.desktop\n"));
    EXPECT_TRUE(zopIO::launchTool("/usr/bin/xdg-open", {kLink})) << "xdg-open failed";
    EXPECT_EQ(opened(), expected) << "xdg-open";
    for (std::string const folder : {"plain", "a user's $HOME", "\"quoted\" `x` back\\slash"})
    {
        install(mFolder.path(folder + "/quoravex"));
        EXPECT_TRUE(zopIO::launchTool("/usr/bin/gio", {"open", kLink})) << folder;
        EXPECT_EQ(opened(), expected) << "gio, " << folder;
    }
}
