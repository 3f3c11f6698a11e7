/*
 * Checks index paths as values: building, splitting, ordering, stepping, hashing and copying them.
 * Two special paths run through the tests. The empty path has no indices, while the root path has
 * a single one with the largest size_t value; both vanish when joined with real indices.
 */
#include "ui/IndexPath.h"
#include "core/cExceptionBase.h"

#include "UITestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>
#include <unordered_set>

using uitest::path;
using zopUI::IndexPath;
using zopUI::kEmptyPath;
using zopUI::kRootPath;

TEST(IndexPath, ChildAndConcatenationTreatRootAndEmptyAsNothing)
{
    EXPECT_EQ(IndexPath(kRootPath, 3), path({3}));
    EXPECT_EQ(IndexPath(kEmptyPath, 3), path({3}));
    EXPECT_EQ(IndexPath(path({1, 2}), 3), path({1, 2, 3}));
    EXPECT_EQ(IndexPath(kRootPath, path({4, 5})), path({4, 5}));
    EXPECT_EQ(IndexPath(path({4, 5}), kEmptyPath), path({4, 5}));
    EXPECT_EQ(IndexPath(path({4}), path({5, 6})), path({4, 5, 6}));
    EXPECT_EQ(kRootPath.size(), 1u);
    EXPECT_EQ(kRootPath.back(), std::numeric_limits<size_t>::max());
}

TEST(IndexPath, ParentAndTail)
{
    // The parent of a single index is the root, not the empty path, and the same holds for its
    // tail. The empty path stays empty in both directions, so a loop that climbs by getParent()
    // should stop at the root.
    EXPECT_EQ(path({3}).getParent(), kRootPath);
    EXPECT_EQ(path({1, 2}).getParent(), path({1}));
    EXPECT_TRUE(kEmptyPath.getParent().isEmpty());
    EXPECT_EQ(path({1, 2}).getTail(), path({2}));
    EXPECT_EQ(path({1}).getTail(), kRootPath);
    EXPECT_TRUE(kEmptyPath.getTail().isEmpty());
}

TEST(IndexPath, OrdersShorterPathsFirstThenIndexByIndex)
{
    // Length is compared before any index, so {5} sorts before {0, 0} although 5 is greater than
    // 0.
    struct sCase
    {
        IndexPath a, b;
        bool less;
    } const cases[] = {
        {path({5}), path({0, 0}), true},  {path({0, 1}), path({0, 2}), true}, {path({2}), path({2}), false},
        {kEmptyPath, path({0}), true},    {path({0}), kEmptyPath, false},     {kEmptyPath, kEmptyPath, false},
        {path({0, 0}), path({5}), false},
    };
    for (auto const& c : cases)
    {
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a >= c.b, !c.less);
        EXPECT_EQ(c.b > c.a, c.less);
    }
    std::set<IndexPath> const sorted{path({1, 0}), path({3}), path({0, 7}), path({1})};
    std::vector<IndexPath> const expected{path({1}), path({3}), path({0, 7}), path({1, 0})};
    EXPECT_EQ(std::vector<IndexPath>(sorted.begin(), sorted.end()), expected);
}

TEST(IndexPath, IncrementStepsToTheNextSibling)
{
    IndexPath empty;
    EXPECT_EQ(++empty, kRootPath);
    IndexPath root = kRootPath;
    // The root's index is the largest size_t, and one more wraps to 0, which makes the first
    // top-level path its successor.
    EXPECT_EQ(++root, path({0}));
    IndexPath deep = path({1, 7});
    EXPECT_EQ(++deep, path({1, 8}));
    IndexPath two = path({2});
    EXPECT_EQ(two++, path({2}));
    EXPECT_EQ(two, path({3}));
}

TEST(IndexPath, AccessOutsideThePathThrows)
{
    IndexPath seven = path({7});
    // Access by position throws std::out_of_range, whereas back() and the conversion to size_t on
    // an empty path throw the library's own exception with a message.
    EXPECT_THROW(seven.getIndex(1), std::out_of_range);
    EXPECT_THROW(seven[1], std::out_of_range);
    try
    {
        (void)kEmptyPath.back();
        FAIL();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "IndexPath::back - no indices");
    }
    try
    {
        (void)static_cast<size_t>(kEmptyPath);
        FAIL();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "IndexPath::operator size_t - indices are null");
    }
    // The index operator gives write access to the stored index, as the conversion below shows.
    seven[0] = 9;
    EXPECT_EQ(static_cast<size_t>(seven), 9u);
}

TEST(IndexPath, HashMatchesTheCombiningRuleAndEquality)
{
    EXPECT_EQ(kEmptyPath.hash(), 0u);
    EXPECT_EQ(path({0}).hash(), 0x9E3779B9u);
    // Each index is mixed in as hash ^= index + constant + (hash << 6) + (hash >> 2), starting
    // from 0. For index 1 that leaves the constant plus 1. The 64-bit type matters, because the
    // next shift by 6 would lose high bits in 32.
    uint64_t const first = 0x9E3779B9u + 1;
    EXPECT_EQ(path({1, 2}).hash(), first ^ (2 + 0x9E3779B9u + (first << 6) + (first >> 2)));
    std::unordered_set<IndexPath> set{path({1, 3}), path({1, 3}), path({3, 1})};
    // The repeated path is stored once, while {1, 3} and {3, 1} stay apart because order counts.
    EXPECT_EQ(set.size(), 2u);
}

TEST(IndexPath, CopiesOwnTheirIndices)
{
    IndexPath a = path({1, 2});
    IndexPath b = a;
    b.append(3);
    b[0] = 5;
    EXPECT_EQ(a, path({1, 2}));
    EXPECT_EQ(b, path({5, 2, 3}));
    IndexPath& alias = a;
    // Self-assignment must not release the indices before they are copied.
    a = alias;
    EXPECT_EQ(a, path({1, 2}));
    a.clear();
    EXPECT_TRUE(a.isEmpty());
    // A cleared path has no first index to point to, so begin() is null.
    EXPECT_EQ(a.begin(), nullptr);
}
