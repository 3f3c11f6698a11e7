/*
 * Pins the ids of built-in mouse cursor kinds and the rules for registering further names.
 */
#include "ui/cMouseCursorType.h"

#include <gtest/gtest.h>

using namespace zopUI;

TEST(MouseCursorType, NamesFindTheirKindsExactly)
{
    // Case counts: "IBeam" gives 0, the id of no kind.
    std::pair<char const*, int> const cases[] = {
        {"arrow", 1}, {"hand", 2}, {"houseglass", 7}, {"ibeam", 8}, {"hidden", 10}, {"IBeam", 0}, {"", 0}};
    for (auto const& [name, id] : cases)
        EXPECT_EQ(cMouseCursorType::fromName(name), id) << name;
    EXPECT_EQ(cMouseCursorType::getType(0), nullptr);
    EXPECT_EQ(cMouseCursorType::getType(-3), nullptr);
    EXPECT_EQ(cMouseCursorType::getType(9)->getName(), "crosshair");
}

TEST(MouseCursorType, RegisteredKindsNumberOnAndKeepTheirFirstAlias)
{
    int const rotate = cMouseCursorType::registerCursor("RotateCursor", 3);
    // Only a lower bound, because names registered earlier in the same process have already taken
    // ids.
    EXPECT_GE(rotate, 11);
    EXPECT_EQ(cMouseCursorType::registerCursor("Dissect", 0), rotate + 1);
    // A known name returns its old id and the new alias is dropped: 3 stays, not 9.
    EXPECT_EQ(cMouseCursorType::registerCursor("RotateCursor", 9), rotate);
    EXPECT_EQ(cMouseCursorType::getType(rotate)->getAlias(), 3);
    EXPECT_EQ(cMouseCursorType::registerCursor("hand", 4), 2);
    EXPECT_EQ(cMouseCursorType::getType(2)->getAlias(), 0);
    EXPECT_EQ(cMouseCursorType::fromName("Dissect"), rotate + 1);
}
