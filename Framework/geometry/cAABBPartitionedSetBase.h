#pragma once

#include "core/cArray.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"
#include "math/Vector3.h"
#include "math/cBoundingBox.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace kwrGeometry
{

// The partition tree of an axis-aligned partitioned set and its stream form.
// Partition 0 is the root; children are appended after their parent, so a
// child's index is always larger than its parent's.
//
// Partitions live in fixed blocks that never move once allocated: workers that
// build subtrees at the same time keep references to their partitions while
// other workers append children (appending itself is serialised by the derived
// set's createChildren).
class cAABBPartitionedSetBase
{
public:
    struct sPartitionData
    {
        uint32_t mObjectIndex = 0;
        // Ascending primitive indices; empty stands for the whole object.
        zopCore::cArray<uint32_t> mPrimitives;
    };

    struct sPartition
    {
        zopMath::cBoundingBox<float> mBounds;
        zopCore::cArray<sPartitionData> mData;
        int32_t mParent = -1;
        int32_t mFirstChild = -1;
        int32_t mSecondChild = -1;

        bool isLeaf() const { return mFirstChild == -1; }
    };

    struct sObjectRecord
    {
        zopMath::Vector3<float> mCentre;
        zopMath::cBoundingBox<float> mBounds;
        uint32_t mHomePartition = 0;
    };

    cAABBPartitionedSetBase() = default;
    cAABBPartitionedSetBase(cAABBPartitionedSetBase const&) = delete;
    cAABBPartitionedSetBase& operator=(cAABBPartitionedSetBase const&) = delete;
    virtual ~cAABBPartitionedSetBase() = default;

    virtual bool splitPartition(uint32_t partition) = 0;
    // Appends two empty children and links them from the partition; the caller
    // sets their parent.
    virtual void createChildren(uint32_t partition);
    virtual uint32_t getObjectCount() const = 0;
    virtual sObjectRecord const& getObjectInfo(uint32_t object) const = 0;
    virtual sObjectRecord& getObjectInfo(uint32_t object) = 0;
    virtual uint32_t getPrimitiveCount(uint32_t object) const = 0;

    uint32_t getPartitionCount() const { return mPartitionCount; }
    // Throws "Index outside of array bounds" for an index at or past the count.
    sPartition const& getPartition(uint32_t index) const;
    uint32_t getMaxPrimitivesPerPartition() const { return mMaxPrimitivesPerPartition; }

    // Splits the partition and then its descendants until every leaf is final.
    void splitRecursively(uint32_t partition);
    void splitAll();

    // Reads a tree written for the same objects. False when tag, version, object
    // count, maximum or centres do not match (the tree is then untouched). A
    // stream that ends early or whose indices do not form a valid tree for these
    // objects throws, and also leaves the tree untouched.
    bool read(char const* tag, zopIO::cInputStream& stream);
    void write(char const* tag, zopIO::cOutputStream& stream) const;

protected:
    sPartition& partitionAt(uint32_t index);
    sPartition& appendPartition();
    // Makes room for count partitions, so that appending up to that count never
    // grows the block directory.
    void reservePartitions(uint64_t count);
    void clearPartitions();
    void checkPartitionIndex(uint32_t index) const;

    uint32_t mMaxPrimitivesPerPartition = 0;

private:
    static constexpr uint32_t kBlockBits = 12;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;

    void growDirectory(uint64_t blockCount);

    // A directory of blocks that is replaced only while one thread owns the set.
    std::unique_ptr<std::unique_ptr<sPartition[]>[]> mBlocks;
    uint64_t mBlockCapacity = 0;
    uint64_t mBlockCount = 0;
    std::atomic<uint32_t> mPartitionCount = 0;
};

} // namespace kwrGeometry
