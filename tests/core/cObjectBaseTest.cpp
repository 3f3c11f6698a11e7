/*
 * Checks that objects are compared by identity and that a base reference reports the actual
 * object's class, with its namespaces.
 */
#include "core/cObjectBase.h"
#include "core/cString.h"

#include <gtest/gtest.h>

namespace zopCore
{
namespace
{

class cSample : public cObjectBase
{
};

TEST(cObjectBase, ComparesByIdentityAndNamesTheMostDerivedClass)
{
    cSample a;
    cSample b;
    cObjectBase const& base = a;
    EXPECT_TRUE(a.equals(base));
    EXPECT_FALSE(a.equals(b));
    EXPECT_EQ(a.hashCode(), base.hashCode());
    EXPECT_EQ(base.getClassName(), "zopCore::(anonymous namespace)::cSample");
}

} // namespace
} // namespace zopCore
