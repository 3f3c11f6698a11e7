#pragma once

#include "../state/StateServicesScope.h"
#include "../state/UIServicesScope.h"
#include "app/base/QRXProperty.h"

#include <gtest/gtest.h>

#include <vector>

// Removes the property ids a popup test sets, so that no value outlives the test,
// and hands the popups the services records for the test's length.
class PopupPropertiesTest : public testing::Test
{
protected:
    cStateServicesScope mServices;
    cUIServicesScope mUIServices;

    void TearDown() override
    {
        for (Quoravex::QRXProperty id :
             {Quoravex::QRXProperty::kHighlightColor, Quoravex::QRXProperty::kColorPalettes,
              Quoravex::QRXProperty::kCurrentColorPalette, Quoravex::QRXProperty::kPinManager,
              Quoravex::QRXProperty::kMorphidex, Quoravex::QRXProperty::kUIManager,
              Quoravex::QRXProperty::kPlaneManager, Quoravex::QRXProperty::kClassroomManager})
            Quoravex::QRXPropertyStore::removeProperty(id);
    }
};
