/*
 * Builds pin sets in a manager, binds a tree source to it and reads the rows back as text. Paths
 * run from set to pin to property, with the empty path for the root. The second half counts reload
 * signals to show that changes in bound and later added sets reach the source.
 */
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeui/cPinsTreeDataSource.h"

#include <gtest/gtest.h>

#include <string>

using namespace zopVolumeApp;
using zopUI::IndexPath;

namespace
{

std::shared_ptr<cPinSet> pinSet(PinSetType type)
{
    return std::make_shared<cPinSet>("Pins", type, nullptr, nullptr);
}

std::string text(cPinsTreeDataSource& source, std::vector<size_t> const& row, size_t column)
{
    return source.getText(IndexPath(row), column).toStdString();
}

} // namespace

TEST(PinsTreeDataSource, ListsSetsPinsAndTheirProperties)
{
    cPinsTreeDataSource empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.getNumberOfChildren(zopUI::kRootPath), 0u);

    auto manager = std::make_shared<cPinManager>();
    auto user = pinSet(kPinSetTypeUser3D);
    manager->addPinSet(user, kPinSetTypeUser3D);
    // Added second but listed first: row 0 below is Dataset, so rows do not follow the order of
    // adding.
    manager->addPinSet(pinSet(kPinSetTypeDataset), kPinSetTypeDataset);
    auto pin = std::make_shared<cPin>(kPinSetTypeUser3D, 0, nullptr);
    pin->setPosition({1.0f, 2.5f, -3.0f});
    pin->setColor({1.0f, 0.5f, 0.0f});
    pin->setLabelMode(2);
    user->addPin(pin);

    // Sets held before binding are watched too.
    cPinsTreeDataSource source(manager);
    EXPECT_EQ(text(source, {}, 0), "Pins");
    ASSERT_EQ(source.getNumberOfChildren(zopUI::kRootPath), 2u);
    EXPECT_EQ(text(source, {0}, 0), "Dataset");
    EXPECT_EQ(text(source, {1}, 0), "User3D");
    ASSERT_EQ(source.getNumberOfChildren(IndexPath(size_t{1})), 1u);
    EXPECT_EQ(source.getNumberOfChildren(IndexPath(std::vector<size_t>{1, 0})), 13u);
    EXPECT_EQ(text(source, {1, 0}, 0), pin->getPinId().toString().toStdString());

    struct sRow
    {
        size_t mRow;
        char const* mName;
        char const* mValue;
    };
    for (sRow const& row : {sRow{0, "Pin Type", "User3D"}, sRow{1, "Structure Id", "0"},
                            sRow{2, "Structure", "NULL"}, sRow{4, "Location", "(1.000, 2.500, -3.000)"},
                            sRow{6, "Color", "(1, 0.5, 0)"}, sRow{11, "isStructureText", "indeterminate"}})
    {
        EXPECT_EQ(text(source, {1, 0, row.mRow}, 0), row.mName);
        EXPECT_EQ(text(source, {1, 0, row.mRow}, 1), row.mValue) << row.mName;
    }
    // The pin has 13 properties, rows 0 to 12, so 13 is the first one past the end. A missing row
    // reads as empty text, and so does a missing set.
    EXPECT_EQ(text(source, {1, 0, 13}, 1), "");
    EXPECT_EQ(text(source, {5}, 0), "");

    int reloads = 0;
    source.dataReplaced.connect(&reloads, [&] { ++reloads; });
    user->addPin(std::make_shared<cPin>(kPinSetTypeUser3D, 0, nullptr));
    // One added pin may cause several reloads, so just a lower bound is checked.
    EXPECT_GE(reloads, 1);
    // A set added later is watched as well; a source destroyed first leaves no listener.
    auto added = pinSet(kPinSetTypeProsection);
    manager->addPinSet(added, kPinSetTypeProsection);
    reloads = 0;
    added->addPin(std::make_shared<cPin>(kPinSetTypeProsection, 0, nullptr));
    EXPECT_GE(reloads, 1);
    {
        // Destroyed at the end of this block while the manager and its sets live on. The addPin
        // after it would reach a dead source if a listener had stayed.
        cPinsTreeDataSource shortLived(manager);
    }
    user->addPin(std::make_shared<cPin>(kPinSetTypeUser3D, 0, nullptr));
}
