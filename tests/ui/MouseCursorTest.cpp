/*
 * Checks how JSON definitions become mouse cursors and, when loadCursors is told to register them,
 * cursor kinds that stand for a desktop cursor or carry a picture. Kinds and pictures are kept
 * behind static functions, so the tests look up an id by name and then ask for what belongs to it.
 */
#include "ui/cCustomMouseCursor.h"
#include "ui/cMouseCursor.h"
#include "ui/cMouseCursorType.h"

#include <gtest/gtest.h>

#include <string>

using namespace zopUI;

namespace
{

json11::Json parse(std::string const& text)
{
    // json11 demands the error string, which is dropped here: text that does not parse simply
    // gives a null Json.
    std::string error;
    return json11::Json::parse(text, error);
}

} // namespace

TEST(MouseCursor, HotPointsReadFromArraysAndObjects)
{
    // Fractions are cut off (3.9 gives 3), and a missing or non-numeric coordinate counts as 0. A
    // null or absent hot point gives (-1, -1), which keeps it apart from a real (0, 0).
    std::pair<char const*, zopMath::Point2<int>> const cases[] = {
        {R"({"hotPoint": [3, 4]})", {3, 4}},     {R"({"hotPoint": {"x": 3, "y": 4}})", {3, 4}},
        {R"({"hotPoint": [3.9, 4.2]})", {3, 4}}, {R"({"hotPoint": [5]})", {5, 0}},
        {R"({"hotPoint": {"y": "a"}})", {0, 0}}, {R"({"hotPoint": "top"})", {0, 0}},
        {R"({"hotPoint": null})", {-1, -1}},     {R"({})", {-1, -1}},
    };
    for (auto const& [text, expected] : cases)
        EXPECT_EQ(cMouseCursor(parse(text)).hotPoint(), expected) << text;
}

TEST(MouseCursor, OnlyArraysDefineCursors)
{
    EXPECT_TRUE(loadCursors(parse(R"({"name": "x"})"), false).empty());
    EXPECT_TRUE(loadCursors(json11::Json(), false).empty());
    auto const cursors =
        loadCursors(parse(R"([{"name": "A", "image": "i", "cursorName": "hand"}, {}])"), false);
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0].name(), "A");
    EXPECT_EQ(cursors[0].imageName(), "i");
    EXPECT_EQ(cursors[0].cursorName(), "hand");
    EXPECT_EQ(cursors[1].name(), "");
    // With false passed above nothing is registered, so "A" still has the id 0 of an unknown name.
    EXPECT_EQ(cMouseCursorType::fromName("A"), 0);
}

TEST(MouseCursor, RegistrationPrefersDesktopCursorsThenPictures)
{
    loadCursors(parse(R"([
        {"name": "TestStandsForHand", "image": "cursors/DissectPlus", "cursorName": "hand", "hotPoint": [1, 1]},
        {"name": "TestPicture", "image": "cursors/DissectPlus", "cursorName": "no such cursor", "hotPoint": [1, 2]},
        {"name": "TestPicture", "image": "cursors/DissectMinus", "hotPoint": [5, 5]},
        {"name": "TestNoHotPoint", "image": "cursors/DissectPlus"},
        {"name": "TestMissingPicture", "image": "cursors/NoSuchPicture", "hotPoint": [0, 0]}
    ])"),
                true);

    int const hand = cMouseCursorType::fromName("TestStandsForHand");
    ASSERT_NE(hand, 0);
    EXPECT_EQ(cMouseCursorType::getType(hand)->getAlias(), kCursorHand);
    EXPECT_EQ(cCustomMouseCursor::find(hand), nullptr);

    auto const picture = cCustomMouseCursor::find(cMouseCursorType::fromName("TestPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->getPath().toStdString().ends_with("cursors/DissectPlus.png"));
    // The first definition of a repeated name wins: (1, 2) stays and the later (5, 5) is ignored.
    EXPECT_EQ(picture->getHotSpot(), (zopMath::Point2<int>{1, 2}));

    for (char const* name : {"TestNoHotPoint", "TestMissingPicture"})
    {
        // Both names still get a kind; only the picture is absent.
        int const kind = cMouseCursorType::fromName(name);
        EXPECT_NE(kind, 0) << name;
        EXPECT_EQ(cCustomMouseCursor::find(kind), nullptr) << name;
    }
    cCustomMouseCursor::removeCustomMouseCursor(cMouseCursorType::fromName("TestPicture"));
    cCustomMouseCursor::removeCustomMouseCursor(-5);
    EXPECT_EQ(cCustomMouseCursor::find(cMouseCursorType::fromName("TestPicture")), nullptr);
}
