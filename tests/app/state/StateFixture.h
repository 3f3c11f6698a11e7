#pragma once

#include "app/base/QRXProperty.h"
#include "morphidex/cMorphidex.h"

#include <gtest/gtest.h>

#include <memory>

// Pin features on and an empty term database in the property store for the
// test's length; both are removed afterwards.
class StateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kPinFeatures, true);
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kMorphidex,
                                                std::make_shared<zopMorphidex::cMorphidex>());
    }
    void TearDown() override
    {
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kPinFeatures);
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kMorphidex);
    }
};
