// Every server of these tests runs in the test process: proxy settings inherited
// from the environment would send their requests elsewhere, so they are cleared
// before any test runs. The proxy tests set their own.

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

class NoProxyEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        for (char const* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        {
            ::unsetenv(name);
        }
    }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new NoProxyEnvironment);

} // namespace
