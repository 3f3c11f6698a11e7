/*
 * Runs systemProxyFor against a table of environments and compares the proxy and the exclusion
 * list it returns. The environment belongs to the whole process, so a scoped object sets it up for
 * one case and undoes it before the next.
 */
#include "platform/system/Proxy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

using platform::system::systemProxyFor;

namespace
{

char const* const kVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                  "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

// Sets exactly the given proxy variables for one case and restores the
// environment afterwards.
class ProxyEnvironment
{
public:
    explicit ProxyEnvironment(std::map<std::string, std::string> const& values)
    {
        for (char const* name : kVariables)
        {
            // Copies the value before unsetenv, as the pointer from getenv need not outlive the
            // change. A variable that was unset gets no entry and so stays unset after the
            // destructor.
            if (char const* old = std::getenv(name))
            {
                mSaved[name] = old;
            }
            ::unsetenv(name);
        }
        for (auto const& [name, value] : values)
        {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ProxyEnvironment()
    {
        for (char const* name : kVariables)
        {
            ::unsetenv(name);
        }
        for (auto const& [name, value] : mSaved)
        {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }

private:
    std::map<std::string, std::string> mSaved;
};

struct ProxyCase
{
    std::map<std::string, std::string> mEnvironment;
    std::string mScheme;
    std::string mProxy;
    std::string mNoProxy;
};

} // namespace

TEST(ProxyTest, SettingsComeFromTheEnvironmentLikeLibcurlReadsThem)
{
    // Each row holds the environment, the scheme, the expected proxy and the expected exclusions.
    // Upper-case HTTP_PROXY must not count for http, because CGI servers fill that name from a
    // request header, while HTTPS_PROXY does count. A scheme's own variable wins over all_proxy.
    ProxyCase const cases[] = {
        {{}, "http", "", ""},
        {{{"http_proxy", "http://p:1"}}, "http", "http://p:1", ""},
        {{{"http_proxy", "http://p:1"}}, "HTTP", "http://p:1", ""},
        {{{"HTTP_PROXY", "http://evil:1"}}, "http", "", ""},
        {{{"HTTPS_PROXY", "http://s:2"}}, "https", "http://s:2", ""},
        {{{"https_proxy", "http://s:2"}, {"http_proxy", "http://p:1"}}, "https", "http://s:2", ""},
        {{{"ALL_PROXY", "socks5://a:3"}, {"no_proxy", "localhost,.lan"}},
         "https",
         "socks5://a:3",
         "localhost,.lan"},
        {{{"http_proxy", "http://p:1"}, {"all_proxy", "socks5://a:3"}}, "http", "http://p:1", ""},
        {{{"NO_PROXY", "*"}}, "http", "", "*"},
    };
    for (ProxyCase const& c : cases)
    {
        ProxyEnvironment environment(c.mEnvironment);
        auto const settings = systemProxyFor(c.mScheme);
        EXPECT_EQ(settings.mProxy, c.mProxy) << c.mScheme;
        EXPECT_EQ(settings.mNoProxy, c.mNoProxy) << c.mScheme;
    }
}
