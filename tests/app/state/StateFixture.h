#pragma once

#include "StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "morphidex/cMorphidex.h"

#include <gtest/gtest.h>

#include <memory>

// Pin features on and an empty term database in the property store for the
// test's length, the database also handed to the state classes; both are
// removed afterwards.
class StateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kPinFeatures, true);
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kMorphidex, mMorphidex);
        mServices->mMorphidex = mMorphidex;
    }
    void TearDown() override
    {
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kPinFeatures);
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kMorphidex);
    }

    std::shared_ptr<zopMorphidex::cMorphidex> mMorphidex = std::make_shared<zopMorphidex::cMorphidex>();
    cStateServicesScope mServices;
};
