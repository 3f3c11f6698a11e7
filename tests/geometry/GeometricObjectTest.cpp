/*
 * Checks small building blocks in isolation: id ordering, a mesh's change events, a growing bit
 * set, a stack array and file access. The tests share no state, so they can run in any order.
 * Event behaviour is checked by collecting callbacks in a log and comparing the whole sequence,
 * which also catches surplus events.
 */
#include "geometry/FileFunctions.h"
#include "geometry/cBitSet.h"
#include "geometry/cTriangleMesh.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using kwrGeometry::cGeometricObjectId;

TEST(GeometricObjectIdTest, OrderAndNull)
{
    EXPECT_LT(cGeometricObjectId(3, 7), cGeometricObjectId(4, 0));
    EXPECT_LT(cGeometricObjectId(3, 7), cGeometricObjectId(3, 8));
    // The first component decides even at the top of the 16-bit range; a signed comparison would
    // take 0xFFFF for -1 and fail here.
    EXPECT_GT(cGeometricObjectId(0xFFFF, 0), cGeometricObjectId(1, 0xFFFF));
    EXPECT_TRUE(cGeometricObjectId().isNull());
    EXPECT_FALSE(cGeometricObjectId(0, 1).isNull());
}

TEST(GeometricObjectTest, EventsFireOnlyOnRealChanges)
{
    kwrGeometry::cTriangleMesh mesh;
    std::vector<std::string> log;
    mesh.mChangedEvent.connect(&log, [&](kwrGeometry::cGeometricObject& object)
                               { log.push_back("changed " + object.getName().toStdString()); });
    mesh.mVisibilityChangedEvent.connect(&log, [&](kwrGeometry::cGeometricObject&, bool visible)
                                         { log.push_back(visible ? "shown" : "hidden"); });
    // Seven calls leave three log entries: the name is already empty at first, repeated values
    // stay silent, and the new id fires the same event as a new name, which logs "femur" again.
    mesh.setName("");
    mesh.setName("femur");
    mesh.setName("femur");
    mesh.setVisible(false);
    mesh.setVisible(false);
    mesh.setId({2, 1});
    mesh.setId({2, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"changed femur", "hidden", "changed femur"}));

    zopMath::cBoundingBox<float> box = mesh.getBoundingBox(false);
    EXPECT_TRUE(box.isEmpty());
    // An empty box is inverted, so a minimum and maximum update with a first point replaces both
    // ends.
    EXPECT_EQ(box.minimum.x, std::numeric_limits<float>::max());
    EXPECT_EQ(box.maximum.z, -std::numeric_limits<float>::max());
}

TEST(BitSetTest, GrowthAndQueries)
{
    kwrUtilities::cBitSet empty(0);
    EXPECT_EQ(empty.getWordCount(), 0u);
    EXPECT_FALSE(empty.test(5));
    EXPECT_EQ(empty.findFirstSet(), -1);

    // Storage comes in 32-bit words, so 33 bits round up to two words and a capacity of 64.
    kwrUtilities::cBitSet bits(33);
    EXPECT_EQ(bits.getWordCount(), 2u);
    EXPECT_EQ(bits.getCapacity(), 64u);

    kwrUtilities::cBitSet one(32);
    // Setting bit 32 grows the set by a word. The result tells whether the bit changed, and
    // clearing beyond the end returns false without growing.
    EXPECT_TRUE(one.set(32));
    EXPECT_EQ(one.getWordCount(), 2u);
    EXPECT_FALSE(one.set(32));
    EXPECT_TRUE(one.test(32));
    EXPECT_FALSE(one.clear(100));
    EXPECT_EQ(one.getWordCount(), 2u);

    kwrUtilities::cBitSet inverted(32);
    inverted.invert();
    EXPECT_EQ(inverted.findFirstSet(), 0);
    EXPECT_TRUE(inverted.clear(0));
    EXPECT_EQ(inverted.findFirstSet(), 1);

    kwrUtilities::cBitSet copy(inverted);
    copy.resize(8);
    EXPECT_EQ(copy.getWordCount(), 1u);
    EXPECT_EQ(copy.findFirstSet(), 1);
    copy = one;
    EXPECT_TRUE(copy.test(32));
    EXPECT_EQ(copy.findFirstSet(), 32);
}

TEST(StackArrayTest, PushAndPop)
{
    kwrUtilities::cStackArray<zopMath::Vector3<float>> stack;
    stack.push({1, 2, 3});
    stack.push({4, 5, 6});
    EXPECT_EQ(stack.pop(), (zopMath::Vector3<float>{4, 5, 6}));
    EXPECT_EQ(stack.pop(), (zopMath::Vector3<float>{1, 2, 3}));
    EXPECT_EQ(messageOf([&] { stack.pop(); }), "Index outside of array bounds");
}

TEST(FileFunctionsTest, WriteAndReadBack)
{
    TempFolder folder;
    std::string path = folder.path("text.txt");
    {
        // The inner scope destroys the stream before the file is read back. The accented letter
        // takes two bytes in UTF-8, hence 6 bytes for five letters.
        auto out = kwrUtilities::openOutputFile(path.c_str(), false);
        out->write("h\xC3\xA9llo", 6);
    }
    EXPECT_EQ(kwrUtilities::readFileToString(path.c_str()).toStdString(), "h\xC3\xA9llo");
    folder.write("empty.txt", "");
    EXPECT_TRUE(kwrUtilities::readFileToString(folder.path("empty.txt").c_str()).isEmpty());
}
