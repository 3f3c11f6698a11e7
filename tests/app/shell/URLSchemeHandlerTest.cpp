#include "../../support/TempFolder.h"
#include "app/shell/cURLSchemeHandler.h"
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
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
