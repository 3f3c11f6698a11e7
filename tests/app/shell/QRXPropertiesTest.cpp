/*
 * Checks the values that storeDefaults puts into the property store, the key a flag has in a
 * preferences file, and how such files change the stored flags. The store is reached through
 * static calls and can still hold what an earlier test left, so the tests that read it call
 * storeDefaults first. The last test writes JSON files into a temporary folder, opens them as
 * preferences and applies them group by group, reading the store after each step.
 */
#include "app/base/QRXProperties.h"
#include "../../support/TempFolder.h"
#include "math/Color3.h"
#include "math/Color4.h"
#include "uibase/cColorPalette.h"
#include "utilities/cPreferencesJSON.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

namespace
{

// Lies above the limit of 12'000'000'000 bytes, so unloading on switch starts as false and a
// file's true is seen to change it.
constexpr uint64_t kLargeMachine = 16'000'000'000ull;

TEST(QRXPropertiesTest, DefaultsHoldTheirValuesAndTableLayoutEndsTrueAfterTwoChanges)
{
    std::vector<bool> tableLayout;
    // Connected before storeDefaults to hear its changes, and disconnected right after because it
    // holds a reference to the local vector.
    uint8_t listener = QRXPropertyStore::getPropertyEvent(QRXProperty::kTableLayout)
                           .addListener([&](QRXProperty, boost::any value)
                                        { tableLayout.push_back(boost::any_cast<bool>(value)); });
    Quoravex::storeDefaults(kLargeMachine);
    QRXPropertyStore::getPropertyEvent(QRXProperty::kTableLayout).disconnect(listener);

    // The number and order of the changes count: a store going straight to true would end the same
    // but record {true}.
    EXPECT_EQ(tableLayout, (std::vector<bool>{false, true}));
    // Reading a flag that was never stored gives false, so its absence is checked apart from its
    // value.
    EXPECT_FALSE(QRXPropertyStore::hasProperty(QRXProperty::kForceUpdateCheck));
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kForceUpdateCheck));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowHideCheck));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kPinFeatures));
    EXPECT_EQ(QRXPropertyStore::getProperty<int>(QRXProperty::kSelectedCrossSectionArea), 0);
    EXPECT_EQ(QRXPropertyStore::getProperty<zopMath::Color4<unsigned char>>(QRXProperty::kHighlightColor),
              zopMath::Color4<unsigned char>::kClear);

    auto const colors =
        QRXPropertyStore::getProperty<std::vector<std::pair<zopMath::Color3<float>, zopCore::cString>>>(
            QRXProperty::kBackgroundColors);
    ASSERT_EQ(colors.size(), 6u);
    EXPECT_EQ(colors[0].first, zopMath::Color3<float>::kBlack);
    EXPECT_EQ(colors[3].first, zopMath::Color3<float>(1.0f, 1.0f, 1.0f));

    auto const palettes = QRXPropertyStore::getProperty<std::vector<std::shared_ptr<zopUI::cColorPalette>>>(
        QRXProperty::kColorPalettes);
    ASSERT_EQ(palettes.size(), 1u);
    // Compares pointers, not contents: an equal copy of the listed palette would fail.
    EXPECT_EQ(palettes[0], QRXPropertyStore::getProperty<std::shared_ptr<zopUI::cColorPalette>>(
                               QRXProperty::kCurrentColorPalette));
    EXPECT_EQ(palettes[0]->name(), zopCore::cString("Default Colors"));
    auto const entries = palettes[0]->colors();
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries.front(), zopUI::cColorPalette::Color::fromBytes(0, 192, 199, 255));
    EXPECT_EQ(entries.back(), zopUI::cColorPalette::Color::fromBytes(155, 236, 84, 255));
}

TEST(QRXPropertiesTest, DatasetsAreUnloadedOnSwitchBelowTwelveBillionBytes)
{
    struct sCase
    {
        uint64_t mBytes;
        bool mUnloads;
    };
    // The limit itself keeps datasets loaded, one byte less does not. The last row expects false
    // after two true ones, so storeDefaults has to overwrite an earlier value.
    for (sCase const& c : {sCase{12'000'000'000ull, false}, sCase{11'999'999'999ull, true}, sCase{0, true},
                           sCase{kLargeMachine, false}})
    {
        Quoravex::storeDefaults(c.mBytes);
        EXPECT_EQ(QRXPropertyStore::getBoolProperty(QRXProperty::kUnloadDatasetOnSwitch), c.mUnloads)
            << c.mBytes;
    }
}

TEST(QRXPropertiesTest, FlagKeysExistOnlyForTheFlagIds)
{
    struct sCase
    {
        QRXProperty mId;
        char const* mKey;
    };
    // The last four rows are ids without a flag key, one of them cast from a bare number.
    for (sCase const& c : {sCase{QRXProperty::kExportImages, "ExportImages"},
                           sCase{QRXProperty::kShowHideCheck, "DisableHideCheck"},
                           sCase{QRXProperty::kPronunciations, "pronunciations"},
                           sCase{QRXProperty::kUnloadDatasetOnSwitch, "unloadDatasetOnSwitch"},
                           sCase{QRXProperty::kPinFeatures, ""}, sCase{QRXProperty::kLessonIndexAddress, ""},
                           sCase{QRXProperty::kFirstTimeUser, ""}, sCase{static_cast<QRXProperty>(99), ""}})
        EXPECT_EQ(Quoravex::getPreferenceFlagKey(c.mId), zopCore::cString(c.mKey)) << static_cast<int>(c.mId);
}

class PreferenceFlagsTest : public ::testing::Test
{
protected:
    std::shared_ptr<zopUtilities::cPreferencesJSON> store(std::string const& name, std::string const& json)
    {
        mFolder.write(name, json);
        return std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(mFolder.path(name).c_str()),
                                                                true);
    }
    TempFolder mFolder;
};

TEST_F(PreferenceFlagsTest, EachGroupReadsItsOwnKeysAndLaterGroupsWin)
{
    Quoravex::storeDefaults(kLargeMachine);
    // loadAllDatasetsOnStartup is here although the deployment group must not read it: the
    // property has to stay false below.
    auto const deployment = store("deployment.json", R"({"DisableHideCheck": true, "DisableUpdates": true,
                                                       "loadAllDatasetsOnStartup": true})");
    auto const user = store("user.json", R"({"DisableHideCheck": false, "ExportImages": false,
                                           "loadAllDatasetsOnStartup": true, "unloadDatasetOnSwitch": true})");
    auto const resource = store("resource.json", R"({"loadAllDatasetsOnStartup": false})");

    Quoravex::applyPreferenceFlags(*deployment, Quoravex::kDeploymentFlags);
    // The key disables and the property shows, so true in the file becomes false in the store.
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowHideCheck));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kDisableUpdates));
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kLoadAllDatasetsOnStartup));

    Quoravex::applyPreferenceFlags(*user, Quoravex::kUserFlags);
    // If the user group read DisableHideCheck, the false in its file would turn this to true.
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowHideCheck));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kExportImages));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kLoadAllDatasetsOnStartup));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kUnloadDatasetOnSwitch));

    // The resource file's one key replaces the user's true with false; unloadDatasetOnSwitch is
    // absent from it and keeps its stored value.
    Quoravex::applyPreferenceFlags(*resource, Quoravex::kResourceFlags);
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kLoadAllDatasetsOnStartup));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kUnloadDatasetOnSwitch));

    Quoravex::applyPreferenceFlags(*deployment, 5);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kExportImages));
}

} // namespace
