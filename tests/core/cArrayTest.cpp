/*
 * Tests the growable array: its capacity policy, its order after inserts and removals, its bounds
 * checks, and how it treats elements that cannot be moved as raw bytes. Element types range from
 * integers to strings with listeners and shared pointers, because growth and shifting must keep
 * each element's own state. Results are mostly copied into a standard vector and compared as a
 * whole.
 */
#include "core/cArray.h"
#include "core/EventBase.h"
#include "core/cExceptionBase.h"
#include "core/cString.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using zopCore::cArray;

namespace
{

template <typename T>
std::vector<T> contents(cArray<T> const& array)
{
    return std::vector<T>(array.begin(), array.end());
}

// Runs an operation that must throw "Index outside of array bounds".
void expectOutOfBounds(std::function<void()> const& operation)
{
    try
    {
        operation();
        // Records the failure and lets the test go on, so one run shows each operation that did
        // not throw.
        ADD_FAILURE() << "expected an exception";
    }
    catch (zopCore::cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "Index outside of array bounds");
    }
}

// One resize of an empty array: the count, whether the capacity must match it exactly, and the
// capacity expected afterwards.
struct sCapacityCase
{
    uint64_t mCount;
    bool mExact;
    uint64_t mCapacity;
};

void PrintTo(sCapacityCase const& c, std::ostream* os)
{
    *os << c.mCount << (c.mExact ? " exact" : "");
}

class cArrayCapacity : public testing::TestWithParam<sCapacityCase>
{
};

TEST_P(cArrayCapacity, ResizeFollowsTheGrowthPolicy)
{
    cArray<unsigned char> array;
    array.resize(GetParam().mCount, GetParam().mExact);
    EXPECT_EQ(array.count(), GetParam().mCount);
    EXPECT_EQ(array.capacity(), GetParam().mCapacity);
}

// Without the exact flag, capacity grows to the next power of two up to 0x100000, so 5 gives 8 and
// 1000 gives 1024. Beyond that it grows in steps of 0x100000: 0x280000 gives 0x300000, not
// 0x400000. The exact flag takes the count as it is.
INSTANTIATE_TEST_SUITE_P(
    cArray, cArrayCapacity,
    testing::Values(sCapacityCase{0, false, 0}, sCapacityCase{1, false, 1}, sCapacityCase{3, false, 4},
                    sCapacityCase{3, true, 3}, sCapacityCase{4, false, 4}, sCapacityCase{5, false, 8},
                    sCapacityCase{1000, false, 1024}, sCapacityCase{0xFFFFF, false, 0x100000},
                    sCapacityCase{0xFFFFF, true, 0xFFFFF}, sCapacityCase{0x100000, false, 0x100000},
                    sCapacityCase{0x100001, false, 0x200000}, sCapacityCase{0x100001, true, 0x100001},
                    sCapacityCase{0x280000, false, 0x300000}));

TEST(cArray, GrowsOnAppendAndKeepsCapacityWhenShrinking)
{
    cArray<unsigned int> array;
    std::vector<uint64_t> capacities;
    for (unsigned int i = 0; i < 9; ++i)
    {
        array.append(i);
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint64_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    array.resize(2);
    EXPECT_EQ(contents(array), (std::vector<unsigned int>{0, 1}));
    EXPECT_EQ(array.capacity(), 16u);
    // The two slots held 2 and 3 before the shrink; growing again must give fresh zeros, not the
    // old values.
    array.resize(4);
    EXPECT_EQ(contents(array), (std::vector<unsigned int>{0, 1, 0, 0}));

    // Reserving takes the number as given, without rounding up to 128, and a smaller request later
    // never shrinks the storage.
    array.reserve(100);
    EXPECT_EQ(array.capacity(), 100u);
    EXPECT_EQ(array.count(), 4u);
    array.reserve(10);
    EXPECT_EQ(array.capacity(), 100u);

    // Unlike a resize to a smaller count, clearing also gives up the storage.
    array.clear();
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
}

TEST(cArray, InsertRemoveAndSwapKeepTheOrder)
{
    cArray<unsigned short> array;
    array.insert(0, 2);
    array.insert(0, 0);
    array.insert(1, 1);
    // An index equal to the count is allowed and appends: three elements are present here.
    array.insert(3, 4);
    array.insert(3, 3);
    EXPECT_EQ(contents(array), (std::vector<unsigned short>{0, 1, 2, 3, 4}));

    array.remove(1);
    EXPECT_EQ(contents(array), (std::vector<unsigned short>{0, 2, 3, 4}));
    array.removeRange(1, 2);
    EXPECT_EQ(contents(array), (std::vector<unsigned short>{0, 4}));
    array.removeRange(2, 0);
    // An empty range is accepted even when its start lies past the end.
    array.removeRange(7, 0);
    array.swap(0, 1);
    EXPECT_EQ(contents(array), (std::vector<unsigned short>{4, 0}));
    array.removeLast();
    EXPECT_EQ(contents(array), (std::vector<unsigned short>{4}));
    array[0] = 9;
    EXPECT_EQ(std::as_const(array)[0], 9);
}

TEST(cArray, EveryOutOfRangeOperationThrowsTheBoundsMessage)
{
    cArray<int> array;
    expectOutOfBounds([&] { array[0]; });
    expectOutOfBounds([&] { array.removeLast(); });
    expectOutOfBounds([&] { array.remove(0); });
    for (int i = 0; i < 4; ++i)
        array.append(i);
    cArray<int> const& constant = array;
    expectOutOfBounds([&] { array[4]; });
    expectOutOfBounds([&] { constant[4]; });
    // With four elements index 4 would still be a valid insert position, so 5 is the first bad
    // one.
    expectOutOfBounds([&] { array.insert(5, 0); });
    expectOutOfBounds([&] { array.remove(4); });
    expectOutOfBounds([&] { array.removeRange(2, 3); });
    expectOutOfBounds([&] { array.removeRange(4, 1); });
    // A count whose end would wrap around the unsigned range.
    expectOutOfBounds([&] { array.removeRange(1, UINT64_MAX); });
    expectOutOfBounds([&] { array.swap(0, 4); });
    expectOutOfBounds([&] { array.swap(4, 0); });
    // The failed calls must leave the elements untouched, which means the bounds are checked
    // before anything is moved.
    EXPECT_EQ(contents(array), (std::vector<int>{0, 1, 2, 3}));
}

// The argument refers to an element inside the array's own storage. When an append has to grow,
// the value must be taken before the old storage is given up, or the new element would be read
// from freed memory.
TEST(cArray, AppendingAnOwnElementSurvivesGrowth)
{
    cArray<std::string> array;
    array.append(std::string(40, 'x'));
    for (int i = 0; i < 20; ++i)
        array.append(array[0]);
    EXPECT_EQ(array.count(), 21u);
    EXPECT_EQ(array[20], std::string(40, 'x'));
}

// An element that points into itself and carries a listener, as strings and
// functions do: moving it by its bytes would leave both pointing at the old place.
struct sSelfReferencing
{
    explicit sSelfReferencing(int value) : mValue(value), mSelf(&mValue) {}
    // Points mSelf at the new object's own value and takes the listener along. Declaring this
    // constructor also leaves the type without assignment operators, so the array has to relocate
    // elements by constructing them.
    sSelfReferencing(sSelfReferencing&& other) noexcept
        : mValue(other.mValue), mSelf(&mValue), mListener(std::move(other.mListener))
    {
    }
    // Leaves the listener out, so an element that was copied instead of moved during relocation
    // shows up by its missing listener.
    sSelfReferencing(sSelfReferencing const& other) : mValue(other.mValue), mSelf(&mValue) {}
    // Reads through the pointer, so a wrongly relocated element gives a stale value.
    int read() const { return *mSelf; }

    int mValue;
    int* mSelf;
    std::function<int()> mListener;
};

TEST(cArray, RelocationMovesElementsAsWholes)
{
    cArray<sSelfReferencing> array;
    for (int i = 0; i < 5; ++i)
    {
        array.append(sSelfReferencing(i));
        array[i].mListener = [i] { return i * 10; };
    }
    // The order runs from -1 0 1 2 3 4 to -1 0 1 -2 2 3 4; removing index 5 takes out 3, and the
    // swap puts 0 before -1.
    array.insert(0, sSelfReferencing(-1));
    array.insert(3, sSelfReferencing(-2));
    array.remove(5);
    array.swap(0, 1);
    std::vector<int> values;
    std::vector<int> listened;
    for (auto const& element : array)
    {
        values.push_back(element.read());
        // Elements without a listener are recorded as -1, which no listener here returns.
        listened.push_back(element.mListener ? element.mListener() : -1);
    }
    EXPECT_EQ(values, (std::vector<int>{0, -1, 1, -2, 2, 4}));
    EXPECT_EQ(listened, (std::vector<int>{0, -1, 10, -1, 20, 40}));

    // Copies hold the values, not the listeners.
    cArray<sSelfReferencing> copy(array);
    EXPECT_EQ(copy.count(), 6u);
    EXPECT_EQ(copy[5].read(), 4);
    EXPECT_FALSE(copy[5].mListener);
}

TEST(cArray, StringsKeepTheirTextsThroughGrowthAndShifts)
{
    cArray<zopCore::cString> array;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i)
    {
        // Short texts live inside the string object, long ones on the heap.
        std::string text = i % 2 ? std::string(30, static_cast<char>('a' + i % 26)) : std::to_string(i);
        // Inserting at half the index hits the middle of the array, so each insert shifts a mix of
        // short and long strings. The same steps run on a standard vector as the reference.
        array.insert(static_cast<uint64_t>(i / 2), zopCore::cString(text));
        expected.insert(expected.begin() + i / 2, text);
    }
    array.removeRange(3, 5);
    // The array takes a start and a count, the vector a start and an end: 3 and 5 match positions
    // 3 up to, but not including, 8.
    expected.erase(expected.begin() + 3, expected.begin() + 8);
    array.swap(0, 20);
    std::swap(expected[0], expected[20]);
    ASSERT_EQ(array.count(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(array[i].toStdString(), expected[i]) << i;
}

TEST(cArray, StringsKeepTheirListenersAndFireNoChangeEventsWhenTheArrayMovesThem)
{
    cArray<zopCore::cString> array;
    array.append("first");
    int changes = 0;
    array[0].getChangeEvent().addListener([&](zopCore::cString const&) { ++changes; });
    for (int i = 0; i < 20; ++i)
        array.insert(0, zopCore::cString("x"));
    // Twenty inserts at the front push the watched string to index 20, and removing ten brings it
    // to 10. Being moved is not a change of its text, so the count stays 0 until the assignment
    // below.
    array.removeRange(0, 10);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(array[10], "first");
    array[10] = "changed";
    EXPECT_EQ(changes, 1);
}

TEST(cArray, CopiesAndMovesAreIndependent)
{
    cArray<std::shared_ptr<int>> array;
    array.append(std::make_shared<int>(1));
    array.append(std::make_shared<int>(2));
    cArray<std::shared_ptr<int>> copy;
    copy = array;
    // Copying the array copies the pointers, so both arrays share each integer, but removing from
    // one leaves the other's count alone.
    EXPECT_EQ(array[0].use_count(), 2);
    copy.removeLast();
    EXPECT_EQ(array.count(), 2u);

    cArray<std::shared_ptr<int>> moved(std::move(array));
    EXPECT_EQ(moved.count(), 2u);
    EXPECT_EQ(array.count(), 0u);
    // Move assignment replaces the two elements held before with the single one left in copy.
    moved = std::move(copy);
    EXPECT_EQ(moved.count(), 1u);
    EXPECT_EQ(*moved[0], 1);
}

TEST(cArray, CompareASCOrdersStringsAscending)
{
    using Base = zopCore::cArrayBase<zopCore::cString>;
    // Only the sign counts: negative if the first text sorts earlier, zero if they are equal. A
    // text that is the start of a longer one sorts before it.
    EXPECT_LT(Base::compareASC("apple", "banana"), 0);
    EXPECT_GT(Base::compareASC("b", "a"), 0);
    EXPECT_LT(Base::compareASC("ab", "abc"), 0);
    EXPECT_EQ(Base::compareASC("", ""), 0);
}

} // namespace
