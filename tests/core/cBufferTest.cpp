/*
 * Checks the buffer's size, content and ownership rules. Contents are compared as vectors built by
 * one helper. The cases go from resizing an owning buffer, through deep copies, to a buffer laid
 * over foreign memory, which becomes an owner once it is copied or resized.
 */
#include "core/cBuffer.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Buffer = zopCore::cBuffer<unsigned char, int>;

namespace
{

// The vector has getSize() elements, so comparing it checks the length along with the content.
std::vector<unsigned char> bytes(Buffer const& buffer)
{
    return std::vector<unsigned char>(buffer.getData(), buffer.getData() + buffer.getSize());
}

TEST(cBuffer, StartsEmptyAndResizesKeepingItsBytes)
{
    Buffer buffer;
    EXPECT_EQ(buffer.getSize(), 0);
    EXPECT_TRUE(buffer.ownsMemory());
    unsigned char const data[] = {1, 2, 3};
    buffer = Buffer(data, 3);
    // Growing from 3 to 5 keeps 1, 2, 3 and fills the two new bytes with zero.
    buffer.resize(5);
    EXPECT_EQ(bytes(buffer), (std::vector<unsigned char>{1, 2, 3, 0, 0}));
    buffer.resize(2);
    EXPECT_EQ(bytes(buffer), (std::vector<unsigned char>{1, 2}));
    // A negative size throws and leaves the buffer as it was, which the next check confirms.
    EXPECT_THROW(buffer.resize(-1), zopCore::cExceptionBase);
    EXPECT_EQ(bytes(buffer), (std::vector<unsigned char>{1, 2}));
}

TEST(cBuffer, CopiesAreDeep)
{
    unsigned char const data[] = {7, 8};
    auto shared = std::make_shared<Buffer>(data, 2);
    Buffer copy(*shared);
    shared->getData()[0] = 9;
    EXPECT_EQ(bytes(copy), (std::vector<unsigned char>{7, 8}));
}

// A referencing buffer neither hands out nor keeps a pointer to memory that its
// owner may free: copies and resizes own a copy of the bytes.
TEST(cBuffer, CopyingOrResizingAReferencingBufferGivesAnOwningCopy)
{
    auto external = std::make_unique<unsigned char[]>(3);
    external[0] = 4;
    external[1] = 5;
    external[2] = 6;
    Buffer view = Buffer::referencing(external.get(), 3);
    EXPECT_FALSE(view.ownsMemory());
    EXPECT_EQ(view.getData(), external.get());

    Buffer copy(view);
    Buffer assigned;
    assigned = view;
    view.resize(4);
    EXPECT_TRUE(view.ownsMemory());
    // Frees the memory under the view, so the reads below have to come from bytes copied earlier.
    external.reset();

    EXPECT_TRUE(copy.ownsMemory());
    EXPECT_EQ(bytes(copy), (std::vector<unsigned char>{4, 5, 6}));
    EXPECT_EQ(bytes(assigned), (std::vector<unsigned char>{4, 5, 6}));
    EXPECT_EQ(bytes(view), (std::vector<unsigned char>{4, 5, 6, 0}));
}

} // namespace
