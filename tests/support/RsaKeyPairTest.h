#pragma once

#include "RsaTestKeys.h"

#include <gtest/gtest.h>

namespace test_keys
{

// Two key pairs shared by the tests of one suite: `sKeys` signs, `sOther` is
// the stranger whose key must not verify those signatures. Made once per suite
// because generating RSA keys is slow.
class RsaKeyPairTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sKeys = new RsaKeyPair();
        sOther = new RsaKeyPair();
    }
    static void TearDownTestSuite()
    {
        delete sKeys;
        delete sOther;
    }
    static inline RsaKeyPair* sKeys = nullptr;
    static inline RsaKeyPair* sOther = nullptr;
};

} // namespace test_keys
