/*
 * Keeps the nodes of a binary tree of bounding boxes in fixed-size blocks, grows the tree by
 * splitting nodes, and saves and reloads it as little-endian binary data. Nodes refer to each
 * other by index, with node 0 as the root and -1 for no link. Splitting starts at the root in
 * splitAll and runs on a work list until splitPartition declines every pending node. The write and
 * read methods must agree field by field, since the format carries no field markers. A loaded tree
 * is built and checked in a local vector, and replaces the current nodes only once it has passed.
 */
#include "geometry/cAABBPartitionedSetBase.h"

#include "core/cExceptionBase.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kwrGeometry
{

namespace
{

constexpr char kPrematureEnd[] = "cAABBPartitionedSetBase::read: End of file reached prematurely.";
constexpr char kInvalidTree[] = "cAABBPartitionedSetBase::read: Invalid partition data.";
constexpr int kStreamBufferSize = 65536;

[[noreturn]] void throwIndexOutside()
{
    throw zopCore::cExceptionBase("Index outside of array bounds");
}

// Reads little-endian values from a stream through a block buffer and keeps
// count of the bytes that can still come, when the stream knows it.
class cStreamReader
{
public:
    explicit cStreamReader(zopIO::cInputStream& stream) : mStream(stream) {}

    // False when the stream ends first.
    bool readBytes(void* target, size_t count)
    {
        auto* out = static_cast<unsigned char*>(target);
        while (count > 0)
        {
            // Refills only once the buffer is used up, so a value that straddles two blocks is
            // copied in two pieces. When the stream ends midway, the bytes already copied stay in
            // the target and are consumed.
            if (mPosition == mEnd && !refill())
                return false;
            size_t n = std::min(count, mEnd - mPosition);
            std::memcpy(out, mBuffer.data() + mPosition, n);
            mPosition += n;
            out += n;
            count -= n;
        }
        return true;
    }
    template <typename T>
    bool read(T& value)
    {
        unsigned char bytes[sizeof(T)];
        if (!readBytes(bytes, sizeof(T)))
            return false;
        // T must be one or four bytes wide. Assembling the word by shifts gives the same result on
        // any host byte order: bytes 1, 2, 0, 0 become 1 + 2 * 256 = 513. The memcpy then
        // reinterprets the bits, which is how floats and signed indices pass through.
        if constexpr (sizeof(T) == 1)
            std::memcpy(&value, bytes, 1);
        else
        {
            uint32_t word = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                            uint32_t{bytes[3]} << 24;
            std::memcpy(&value, &word, sizeof(T));
        }
        return true;
    }
    template <typename T>
    void require(T& value)
    {
        if (!read(value))
            throw zopCore::cExceptionBase(kPrematureEnd);
    }
    // The bytes that may still come: buffered plus what the stream reports, or
    // the largest value when it cannot tell.
    uint64_t remaining()
    {
        int64_t available = mStream.available();
        if (available < 0)
            return std::numeric_limits<uint64_t>::max();
        // Bytes already pulled into the buffer are no longer counted by the stream, so they are
        // added back.
        return static_cast<uint64_t>(available) + (mEnd - mPosition);
    }

private:
    // Overwrites the buffer from its start, so it may run only when nothing unread is left. It
    // reads ahead up to a full block, which can move the stream past the last byte parsed. Zero
    // and negative results both count as the end.
    bool refill()
    {
        mBuffer.resize(kStreamBufferSize);
        int n = mStream.read(mBuffer.data(), kStreamBufferSize);
        mPosition = 0;
        mEnd = n > 0 ? static_cast<size_t>(n) : 0;
        return mEnd > 0;
    }

    zopIO::cInputStream& mStream;
    std::vector<unsigned char> mBuffer;
    size_t mPosition = 0;
    size_t mEnd = 0;
};

// Collects little-endian values and writes them in large blocks.
class cStreamWriter
{
public:
    explicit cStreamWriter(zopIO::cOutputStream& stream) : mStream(stream)
    {
        mBuffer.reserve(kStreamBufferSize);
    }
    // Does not flush: whatever is still buffered is lost unless the owner calls flush() first.
    // Flushing can throw, and an exception leaving a destructor would terminate the program.
    ~cStreamWriter() = default;

    void writeBytes(void const* bytes, size_t count)
    {
        auto const* in = static_cast<unsigned char const*>(bytes);
        // The whole input is appended before the size is tested, so the buffer can exceed
        // kStreamBufferSize for a moment.
        mBuffer.insert(mBuffer.end(), in, in + count);
        if (mBuffer.size() >= kStreamBufferSize)
            flush();
    }
    template <typename T>
    void write(T value)
    {
        if constexpr (sizeof(T) == 1)
            writeBytes(&value, 1);
        else
        {
            uint32_t word;
            std::memcpy(&word, &value, 4);
            unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                      static_cast<unsigned char>(word >> 16),
                                      static_cast<unsigned char>(word >> 24)};
            writeBytes(bytes, 4);
        }
    }
    void flush()
    {
        // The stream may accept only part of a block, so the loop resumes after the bytes taken. A
        // result of zero is an error too, otherwise the loop would never end.
        size_t done = 0;
        while (done < mBuffer.size())
        {
            int n = mStream.write(mBuffer.data() + done, static_cast<int>(mBuffer.size() - done));
            if (n <= 0)
                throw zopCore::cExceptionBase("cAABBPartitionedSetBase::write: Stream refused data.");
            done += static_cast<size_t>(n);
        }
        mBuffer.clear();
    }

private:
    zopIO::cOutputStream& mStream;
    std::vector<unsigned char> mBuffer;
};

void writeBounds(cStreamWriter& out, zopMath::cBoundingBox<float> const& box)
{
    for (int i = 0; i < 3; ++i)
        out.write(box.minimum[i]);
    for (int i = 0; i < 3; ++i)
        out.write(box.maximum[i]);
}

} // namespace

void cAABBPartitionedSetBase::growDirectory(uint64_t blockCount)
{
    if (blockCount <= mBlockCapacity)
        return;
    // Only the pointers to the blocks move; the partitions stay where they are. References to
    // partitions therefore survive growth, but a pointer into mBlocks itself does not.
    auto blocks = std::make_unique<std::unique_ptr<sPartition[]>[]>(blockCount);
    for (uint64_t i = 0; i < mBlockCount; ++i)
        blocks[i] = std::move(mBlocks[i]);
    mBlocks = std::move(blocks);
    mBlockCapacity = blockCount;
}

void cAABBPartitionedSetBase::reservePartitions(uint64_t count)
{
    // Rounds up to whole blocks and adds one spare entry: kBlockSize + 1 partitions give 2 + 1 = 3
    // entries. Only the directory is sized here; appendPartition allocates the blocks themselves.
    growDirectory((count + kBlockSize - 1) / kBlockSize + 1);
}

cAABBPartitionedSetBase::sPartition& cAABBPartitionedSetBase::partitionAt(uint32_t index)
{
    // The high bits pick the block and the low bits the slot, which requires kBlockSize to equal 1
    // << kBlockBits. The index is not checked, unlike in getPartition.
    return mBlocks[index >> kBlockBits][index & (kBlockSize - 1)];
}

cAABBPartitionedSetBase::sPartition const& cAABBPartitionedSetBase::getPartition(uint32_t index) const
{
    checkPartitionIndex(index);
    return mBlocks[index >> kBlockBits][index & (kBlockSize - 1)];
}

void cAABBPartitionedSetBase::checkPartitionIndex(uint32_t index) const
{
    if (index >= mPartitionCount.load(std::memory_order_relaxed))
        throwIndexOutside();
}

cAABBPartitionedSetBase::sPartition& cAABBPartitionedSetBase::appendPartition()
{
    // The count is loaded here and stored at the end, which is not one atomic increment, so
    // appends must not overlap.
    uint32_t index = mPartitionCount.load(std::memory_order_relaxed);
    if (index == std::numeric_limits<uint32_t>::max())
        throw zopCore::cExceptionBase("Too many partitions");
    uint64_t block = index >> kBlockBits;
    if (block >= mBlockCount)
    {
        // Doubling keeps repeated appends cheap, and block + 1 covers the empty directory:
        // capacity goes 0, 1, 2, 4.
        if (block >= mBlockCapacity)
            growDirectory(std::max<uint64_t>(2 * mBlockCapacity, block + 1));
        mBlocks[block] = std::make_unique<sPartition[]>(kBlockSize);
        mBlockCount = block + 1;
    }
    // Counted only after its block exists, so a failed allocation leaves the count unchanged.
    mPartitionCount.store(index + 1, std::memory_order_relaxed);
    return partitionAt(index);
}

void cAABBPartitionedSetBase::clearPartitions()
{
    // Frees every block, so all references to partitions become invalid. Home partitions stored in
    // the object records are not touched.
    mBlocks.reset();
    mBlockCapacity = 0;
    mBlockCount = 0;
    mPartitionCount = 0;
}

void cAABBPartitionedSetBase::createChildren(uint32_t partition)
{
    checkPartitionIndex(partition);
    // The children take the next two indices: with 5 partitions present they become 5 and 6. This
    // holds only if nothing else appends in between. Just the parent's links are set here; the
    // children's mParent and bounds are left to the caller, and read rejects a tree whose children
    // do not name their parent.
    uint32_t first = mPartitionCount.load(std::memory_order_relaxed);
    appendPartition();
    appendPartition();
    sPartition& parent = partitionAt(partition);
    parent.mFirstChild = static_cast<int32_t>(first);
    parent.mSecondChild = static_cast<int32_t>(first + 1);
}

void cAABBPartitionedSetBase::splitRecursively(uint32_t partition)
{
    // An explicit stack: the depth of the tree has no bound.
    std::vector<uint32_t> pending{partition};
    while (!pending.empty())
    {
        uint32_t current = pending.back();
        pending.pop_back();
        if (!splitPartition(current))
            continue;
        // Fetched after the split, which has to have set both child links whenever it returns
        // true; a leftover -1 would turn into index 4294967295.
        sPartition const& split = partitionAt(current);
        // The second child goes in first so that the first child is popped next, giving a
        // depth-first walk in which the first subtree is finished before the second begins.
        pending.push_back(static_cast<uint32_t>(split.mSecondChild));
        pending.push_back(static_cast<uint32_t>(split.mFirstChild));
    }
}

void cAABBPartitionedSetBase::splitAll()
{
    // Without objects there is nothing to split; otherwise partition 0 must already exist.
    if (getObjectCount() > 0)
        splitRecursively(0);
}

void cAABBPartitionedSetBase::write(char const* tag, zopIO::cOutputStream& stream) const
{
    if (auto* buffered = dynamic_cast<zopIO::cBufferableOutputStream*>(&stream);
        buffered && buffered->getBufferSize() <= 65535)
        buffered->setBufferSize(kStreamBufferSize);
    cStreamWriter out(stream);
    // The terminating zero is stored as well, letting read tell a tag from a longer one that
    // begins the same. Tags must not exceed 99 characters, or read will not recognise them.
    out.writeBytes(tag, std::strlen(tag) + 1);
    out.write(uint8_t{1});
    uint32_t objects = getObjectCount();
    out.write(objects);
    out.write(mMaxPrimitivesPerPartition);
    for (uint32_t k = 0; k < objects; ++k)
    {
        sObjectRecord const& record = getObjectInfo(k);
        out.write(record.mCentre.x);
        out.write(record.mCentre.y);
        out.write(record.mCentre.z);
        out.write(record.mHomePartition);
    }
    uint32_t count = getPartitionCount();
    out.write(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        sPartition const& p = getPartition(i);
        writeBounds(out, p.mBounds);
        out.write(p.mParent);
        out.write(p.mFirstChild);
        out.write(p.mSecondChild);
        if (p.isLeaf())
        {
            // A leaf must hold a record at index 0, the only one saved, together with its
            // primitive list. A leaf with 5 primitives takes 36 bytes for bounds and links, 8 for
            // object and count, and 20 for the list: 64 in all.
            sPartitionData const& record = p.mData[0];
            out.write(record.mObjectIndex);
            out.write(static_cast<uint32_t>(record.mPrimitives.count()));
            for (uint32_t primitive : record.mPrimitives)
                out.write(primitive);
        }
        else
        {
            // Inner partitions save just the object indices of their records, so any primitive
            // lists there do not survive a reload.
            out.write(static_cast<uint32_t>(p.mData.count()));
            for (sPartitionData const& record : p.mData)
                out.write(record.mObjectIndex);
        }
    }
    out.flush();
}

// Returns false when the header or the objects do not match this set or end early, and throws once
// the partition data itself is short or inconsistent. Either way of rejecting the input leaves the
// current tree and home partitions as they were, but the stream is not rewound.
bool cAABBPartitionedSetBase::read(char const* tag, zopIO::cInputStream& stream)
{
    if (auto* buffered = dynamic_cast<zopIO::cBufferableInputStream*>(&stream);
        buffered && buffered->getBufferSize() <= 65535)
        buffered->setBufferSize(kStreamBufferSize);
    cStreamReader in(stream);
    size_t tagLength = std::min<size_t>(std::strlen(tag), 99);
    char text[100] = {};
    if (!in.readBytes(text, tagLength + 1))
        return false;
    text[99] = 0;
    if (std::strcmp(text, tag) != 0)
        return false;
    uint8_t version = 0;
    uint32_t objects = 0, maximum = 0;
    if (!in.read(version) || version != 1 || !in.read(objects) || !in.read(maximum))
        return false;
    // The saved tree refers to objects by index, so it fits only a set with the same object count
    // and the same split limit.
    if (objects != getObjectCount() || maximum != mMaxPrimitivesPerPartition)
        return false;
    std::vector<uint32_t> homes(objects);
    for (uint32_t k = 0; k < objects; ++k)
    {
        float centre[3];
        for (float& c : centre)
            if (!in.read(c))
                return false;
        if (!in.read(homes[k]))
            return false;
        zopMath::Vector3<float> const& expected = getObjectInfo(k).mCentre;
        // The negated comparison also rejects NaN, which a plain "greater than" test would let
        // through. A centre of 1.00005 against 1.0 passes, 1.001 does not.
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(centre[i] - expected[i]) <= 1e-4f))
                return false;
    }
    // Throws if this set has no partition yet, even though the header matched.
    checkPartitionIndex(0);

    // The tree is read aside and checked before it replaces the current one.
    uint32_t count = 0;
    in.require(count);
    // The smallest partition takes 40 bytes: 24 for bounds, 12 for links and 4 for a record count
    // of zero. A count of 1000 thus needs at least 40000 bytes, which stops a corrupt count from
    // causing a huge allocation. The 64-bit product cannot overflow.
    if (count == 0 || uint64_t{count} * 40 > in.remaining())
        throw zopCore::cExceptionBase(count == 0 ? kInvalidTree : kPrematureEnd);
    std::vector<sPartition> tree(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        sPartition& p = tree[i];
        float bounds[6];
        for (float& b : bounds)
            in.require(b);
        p.mBounds = {{bounds[0], bounds[1], bounds[2]}, {bounds[3], bounds[4], bounds[5]}};
        in.require(p.mParent);
        in.require(p.mFirstChild);
        in.require(p.mSecondChild);
        bool leaf = p.mFirstChild == -1;
        // Parents must come before their children and children after their parent, which rules out
        // cycles. With 3 partitions, a root with children 1 and 2 passes, while 2 and 3 fails
        // because 3 is not below the count. The comparisons with i and the first child come first,
        // so the casts to unsigned never see a negative value.
        bool parentValid =
            i == 0 ? p.mParent == -1 : (p.mParent >= 0 && static_cast<uint32_t>(p.mParent) < i);
        bool childrenValid =
            leaf ? p.mSecondChild == -1
                 : (p.mFirstChild > static_cast<int64_t>(i) && p.mSecondChild > p.mFirstChild &&
                    static_cast<uint32_t>(p.mSecondChild) < count);
        if (!parentValid || !childrenValid)
            throw zopCore::cExceptionBase(kInvalidTree);
        if (leaf)
        {
            sPartitionData record;
            uint32_t primitives = 0;
            in.require(record.mObjectIndex);
            in.require(primitives);
            if (record.mObjectIndex >= objects)
                throw zopCore::cExceptionBase(kInvalidTree);
            // Checked before the resize, so the list is never sized beyond what the stream can
            // still supply.
            if (uint64_t{primitives} * 4 > in.remaining())
                throw zopCore::cExceptionBase(kPrematureEnd);
            uint32_t limit = getPrimitiveCount(record.mObjectIndex);
            record.mPrimitives.resize(primitives, true);
            uint32_t* list = record.mPrimitives.data();
            for (uint32_t j = 0; j < primitives; ++j)
            {
                in.require(list[j]);
                if (list[j] >= limit)
                    throw zopCore::cExceptionBase(kInvalidTree);
            }
            p.mData.append(std::move(record));
        }
        else
        {
            uint32_t records = 0;
            in.require(records);
            if (uint64_t{records} * 4 > in.remaining())
                throw zopCore::cExceptionBase(kPrematureEnd);
            p.mData.resize(records, true);
            for (sPartitionData& record : p.mData)
            {
                in.require(record.mObjectIndex);
                if (record.mObjectIndex >= objects)
                    throw zopCore::cExceptionBase(kInvalidTree);
            }
        }
    }
    // Every partition but the root is the child of exactly the parent it names.
    for (uint32_t i = 0; i < count; ++i)
        if (!tree[i].isLeaf())
            for (int32_t child : {tree[i].mFirstChild, tree[i].mSecondChild})
                if (tree[static_cast<uint32_t>(child)].mParent != static_cast<int32_t>(i))
                    throw zopCore::cExceptionBase(kInvalidTree);
    for (uint32_t home : homes)
        if (home >= count)
            throw zopCore::cExceptionBase(kInvalidTree);

    // No input is read or rejected beyond this point, so the old tree can go. Appending in order
    // preserves the indices on which links and home partitions rely.
    clearPartitions();
    reservePartitions(count);
    for (sPartition& p : tree)
        appendPartition() = std::move(p);
    for (uint32_t k = 0; k < objects; ++k)
        getObjectInfo(k).mHomePartition = homes[k];
    return true;
}

} // namespace kwrGeometry
