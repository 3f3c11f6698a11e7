/*
 * Takes a preferences object through start, change and shutdown against a temporary JSON file, and
 * checks what reaches the property store, the label font and the file. The store is static, so
 * settings pass through process-wide state that the fixture fills before each test and clears
 * after it. Within a test the order matters: restore first, then follow, then the changes to be
 * kept. The object has to be destroyed before the file is read back.
 */
#include "../../support/TempFolder.h"
#include "app/base/QRXProperty.h"
#include "app/shell/cViewPreferences.h"
#include "graphics/cFont.h"
#include "math/Color3.h"
#include "utilities/cPreferencesJSON.h"

#include "json11.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using Color = zopMath::Color3<float>;

namespace
{

// The View menu's settings at their defaults, a label font of size 14, and a
// preferences file in a temporary folder.
class ViewPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QRXPropertyStore::setProperty(QRXProperty::kBackgroundColor, Color::kBlack);
        QRXPropertyStore::setProperty(QRXProperty::kShowLabels, true);
        QRXPropertyStore::setProperty(QRXProperty::kShowCrossSectionNumbers, false);
        mFont->setSize(14);
        QRXPropertyStore::setProperty(QRXProperty::kLabelFont, mFont);
    }
    void TearDown() override
    {
        // The static store outlives the fixture, so values left in it would leak into later tests
        // of the same process.
        for (QRXProperty const id : {QRXProperty::kBackgroundColor, QRXProperty::kShowLabels,
                                     QRXProperty::kShowCrossSectionNumbers, QRXProperty::kLabelFont})
            QRXPropertyStore::removeProperty(id);
    }

    // Empty content leaves the file as it is: a test's first call then starts without one, and a
    // later call reads what the previous object saved.
    std::shared_ptr<zopUtilities::cPreferencesJSON> store(std::string const& content = {})
    {
        if (!content.empty())
            mFolder.write("preferences.json", content);
        return std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile(mFolder.path("preferences.json")));
    }
    // A parse error is dropped here. json11 then returns null, whose members read as null too, so
    // an is_null check alone cannot tell an absent key from an unreadable file.
    json11::Json saved()
    {
        std::string error;
        return json11::Json::parse(mFolder.read("preferences.json"), error);
    }

    TempFolder mFolder;
    std::shared_ptr<zopGraphics::cFont> mFont = std::make_shared<zopGraphics::cFont>();
};

TEST_F(ViewPreferencesTest, ChangesAreSavedAndTheNextStartRestoresThem)
{
    {
        Quoravex::cViewPreferences preferences(store());
        preferences.restore();
        preferences.follow();
        QRXPropertyStore::setProperty(QRXProperty::kBackgroundColor, Color(0.2f, 0.5f, 1.0f));
        QRXPropertyStore::setProperty(QRXProperty::kShowLabels, false);
        QRXPropertyStore::setProperty(QRXProperty::kShowCrossSectionNumbers, true);
        // The size changes on the font itself, with no setProperty call, so the 24 expected in the
        // file has to come from the font object.
        mFont->setSize(24);
    } // the store saves what is left when it goes
    json11::Json const file = saved();
    // 0.2f widens to about 0.200000003 rather than 0.2, so the expected array needs the float
    // literal; 0.5 and 1.0 are exact in both types.
    EXPECT_EQ(file["backgroundColor"].dump(), json11::Json(json11::Json::array{0.2f, 0.5, 1.0}).dump());
    EXPECT_EQ(file["labelFontSize"].int_value(), 24);
    EXPECT_EQ(file["showLabels"], json11::Json(false));
    EXPECT_EQ(file["showCrossSectionNumbers"], json11::Json(true));

    // Without this reset the checks below would pass on values still in memory; the same font
    // object goes from 24 back to 14.
    SetUp(); // the next start's defaults
    Quoravex::cViewPreferences preferences(store());
    preferences.restore();
    EXPECT_EQ(QRXPropertyStore::getProperty<Color>(QRXProperty::kBackgroundColor), Color(0.2f, 0.5f, 1.0f));
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowLabels));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));
    EXPECT_EQ(mFont->getSize(), 24);

    auto const later = std::make_shared<zopGraphics::cFont>();
    preferences.follow();
    QRXPropertyStore::setProperty(QRXProperty::kLabelFont, later);
    EXPECT_EQ(later->getSize(), 24) << "a label font published later takes the kept size";
}

TEST_F(ViewPreferencesTest, ValuesNotOfTheirKindLeaveTheDefaults)
{
    // Wrong types are not the only refusals: a colour of two components, a component of 2, and the
    // sizes 15 and 24.5 also leave the defaults.
    for (
        char const* content :
        {R"({"backgroundColor": [1, 0], "labelFontSize": 15, "showLabels": "no", "showCrossSectionNumbers": 1})",
         R"({"backgroundColor": [2, 0, 0], "labelFontSize": 24.5, "showLabels": null})",
         R"({"backgroundColor": "#ff0000", "labelFontSize": "24"})"})
    {
        Quoravex::cViewPreferences(store(content)).restore();
        EXPECT_EQ(QRXPropertyStore::getProperty<Color>(QRXProperty::kBackgroundColor), Color::kBlack)
            << content;
        EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowLabels)) << content;
        EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowCrossSectionNumbers)) << content;
        EXPECT_EQ(mFont->getSize(), 14) << content;
    }
}

TEST_F(ViewPreferencesTest, WhatIsSetBeforeFollowingIsNotKept)
{
    {
        Quoravex::cViewPreferences preferences(store(R"({"showLabels": false})"));
        preferences.restore();
        QRXPropertyStore::setProperty(QRXProperty::kBackgroundColor, Color::kWhite); // a command-line option
        preferences.follow();
        mFont->setSize(18);
    }
    json11::Json const file = saved();
    // White was set between restore() and follow(), so it leaves no key; 18 came after follow()
    // and is written, while the false read at the start stays.
    EXPECT_TRUE(file["backgroundColor"].is_null()) << file.dump();
    EXPECT_EQ(file["labelFontSize"].int_value(), 18);
    EXPECT_EQ(file["showLabels"], json11::Json(false));
}

} // namespace
