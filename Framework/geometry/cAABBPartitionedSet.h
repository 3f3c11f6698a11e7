#pragma once

#include "core/cExceptionBase.h"
#include "geometry/HugePages.h"
#include "geometry/Intersections.h"
#include "geometry/cAABBPartitionedSetBase.h"
#include "geometry/cBitSet.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace kwrGeometry
{

// An axis-aligned partitioned set over objects of type T (shared pointers to
// constant objects). Objects are divided whole until each stands alone; an
// object with more primitives than the maximum is then divided between its
// primitives. Each division cuts at the mean centre of the items along the axis
// that gives the smallest pair of child boxes.
template <typename T>
class cAABBPartitionedSet : public cAABBPartitionedSetBase
{
public:
    struct sObjectInfo : sObjectRecord
    {
        T mObject;
    };

    using Vector3 = zopMath::Vector3<float>;
    using Box = zopMath::cBoundingBox<float>;
    using Predicate = bool (*)(void* context, Box const& bounds);

    // A primitive or object of a partition being split: its index, centre and box.
    struct sItem
    {
        uint32_t mIndex = 0;
        Vector3 mCentre;
        Box mBounds;
    };

    explicit cAABBPartitionedSet(zopCore::cArray<T> const& objects)
    {
        mObjects.reserve(objects.count());
        for (T const& object : objects)
        {
            sObjectInfo info;
            info.mObject = object;
            mObjects.append(std::move(info));
        }
    }

    uint32_t getObjectCount() const override { return static_cast<uint32_t>(mObjects.count()); }
    sObjectRecord const& getObjectInfo(uint32_t object) const override { return mObjects[object]; }
    sObjectRecord& getObjectInfo(uint32_t object) override { return mObjects[object]; }
    T const& getObject(uint32_t object) const { return mObjects[object].mObject; }
    uint32_t getPrimitiveCount(uint32_t object) const override
    {
        return getPrimitiveCount(mObjects[object].mObject);
    }

    virtual uint32_t getPrimitiveCount(T const& object) const = 0;
    virtual void getObjectBounds(T const& object, Vector3& centre, Box& bounds) const = 0;
    virtual void getPrimitivesCentre(T const& object, zopCore::cArray<uint32_t> const& primitives,
                                     Vector3& centre) const = 0;
    virtual void getPrimitiveBounds(T const& object, uint32_t primitive, Vector3& centre,
                                    Box& bounds) const = 0;
    // The same for the object of that index; a set may answer from boxes it keeps.
    virtual void getObjectPrimitiveBounds(uint32_t object, uint32_t primitive, Vector3& centre,
                                          Box& bounds) const
    {
        getPrimitiveBounds(mObjects[object].mObject, primitive, centre, bounds);
    }
    // The items of the object's primitives of the list, in its order (items
    // holds as many), and their centre as getPrimitivesCentre gives it from
    // the centre passed as zero; a set may do both in one pass, without a call
    // per primitive.
    virtual void getObjectPrimitiveItems(uint32_t object, zopCore::cArray<uint32_t> const& primitives,
                                         sItem* items, Vector3& centre) const
    {
        getPrimitivesCentre(mObjects[object].mObject, primitives, centre);
        for (uint64_t i = 0; i < primitives.count(); ++i)
        {
            items[i].mIndex = primitives[i];
            getObjectPrimitiveBounds(object, primitives[i], items[i].mCentre, items[i].mBounds);
        }
    }
    virtual bool isObjectVisible(T const& object) const = 0;
    virtual int32_t intersectPrimitives(T const& object, zopCore::cArray<uint32_t> const& primitives,
                                        Vector3 const& origin, Vector3 const& end, float& distance) const = 0;

    // Root partition, object centres and boxes; returns the estimated number of
    // partitions of a build. A maximum of 0 would let a split never end: refused.
    uint64_t initialize(uint32_t maxPrimitivesPerPartition)
    {
        if (maxPrimitivesPerPartition == 0)
            throw zopCore::cExceptionBase("Maximum primitives per partition must be at least 1");
        sPartition& root = appendPartition();
        mMaxPrimitivesPerPartition = maxPrimitivesPerPartition;
        uint64_t primitives = 0;
        mPartitionBound = 1;
        for (uint32_t k = 0; k < getObjectCount(); ++k)
        {
            sObjectInfo& info = mObjects[k];
            getObjectBounds(info.mObject, info.mCentre, info.mBounds);
            uint32_t count = getPrimitiveCount(info.mObject);
            primitives += count;
            mPartitionBound += 2 * uint64_t{std::max(count, 1u)};
            grow(root.mBounds, info.mBounds);
            sPartitionData record;
            record.mObjectIndex = k;
            root.mData.append(std::move(record));
        }
        return 4 * primitives / maxPrimitivesPerPartition;
    }

    // The number of partitions no build can exceed: every leaf holds at least one
    // primitive (or one object without primitives) of its own.
    uint64_t getPartitionBound() const { return mPartitionBound; }

    bool splitPartition(uint32_t index) override
    {
        std::vector<sItem> items;
        return splitPartition(index, items);
    }

    // The same, with the items set up in a work array of the caller's, so that
    // a thread that splits one partition after another reuses its memory.
    bool splitPartition(uint32_t index, std::vector<sItem>& items)
    {
        checkPartitionIndex(index);
        sPartition& p = partitionAt(index);
        uint64_t n = p.mData.count();
        if (n == 0)
            return false;
        Vector3 splitPoint;
        bool single = n == 1;
        uint32_t object = 0;
        bool wholeObject = false;
        if (single)
        {
            sPartitionData& record = p.mData[0];
            object = record.mObjectIndex;
            T const& target = mObjects[object].mObject;
            // The record's own list, which stays in place until the split ends.
            zopCore::cArray<uint32_t> all;
            if (record.mPrimitives.isEmpty())
            {
                uint32_t count = getPrimitiveCount(target);
                wholeObject = true;
                if (count <= mMaxPrimitivesPerPartition)
                {
                    record.mPrimitives.resize(count, true);
                    std::iota(record.mPrimitives.begin(), record.mPrimitives.end(), 0u);
                    return false;
                }
                all.resize(count, true);
                std::iota(all.begin(), all.end(), 0u);
            }
            else if (record.mPrimitives.count() <= mMaxPrimitivesPerPartition)
                return false;
            zopCore::cArray<uint32_t> const& list = wholeObject ? all : record.mPrimitives;
            // Every field of every item is set below: the elements the array
            // already has are not set up again.
            if (items.capacity() < list.count())
            {
                items.reserve(list.count());
                adviseHugePages(items.data(), items.capacity() * sizeof(sItem));
            }
            items.resize(list.count());
            getObjectPrimitiveItems(object, list, items.data(), splitPoint);
        }
        else
        {
            items.resize(n);
            for (uint64_t i = 0; i < n; ++i)
            {
                sObjectInfo const& info = mObjects[p.mData[i].mObjectIndex];
                items[i].mIndex = static_cast<uint32_t>(i);
                items[i].mCentre = info.mCentre;
                items[i].mBounds = info.mBounds;
                splitPoint += info.mCentre;
            }
            splitPoint = splitPoint / static_cast<float>(n);
        }

        createChildren(index);
        sPartition& parent = partitionAt(index);
        auto first = static_cast<uint32_t>(parent.mFirstChild);
        auto second = static_cast<uint32_t>(parent.mSecondChild);
        sPartition& lower = partitionAt(first);
        sPartition& upper = partitionAt(second);
        lower.mParent = static_cast<int32_t>(index);
        upper.mParent = static_cast<int32_t>(index);

        // Both sides' boxes along every axis in one pass; the axis with the
        // smallest pair of boxes wins, the first of equal ones.
        std::array<Box, 3> lows, highs;
        std::array<bool, 3> anyLow{}, anyHigh{};
        sideBoxes(items, splitPoint, lows, highs, anyLow, anyHigh);
        int chosenAxis = -1;
        float bestCost = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            if (!anyLow[axis] || !anyHigh[axis])
                continue;
            float cost = extentSum(lows[axis]) + extentSum(highs[axis]);
            if (chosenAxis < 0 || cost < bestCost)
            {
                chosenAxis = axis;
                bestCost = cost;
                lower.mBounds = lows[axis];
                upper.mBounds = highs[axis];
            }
        }
        bool const accepted = chosenAxis >= 0;
        auto const toUpperSide = [&](size_t i)
        { return accepted ? !(items[i].mCentre[chosenAxis] < splitPoint[chosenAxis]) : i % 2 == 0; };

        zopCore::cArray<uint32_t> lowerList, upperList;
        if (single && accepted)
        {
            // Each side's list takes exactly its primitives, in the items' order.
            uint64_t upperCount = 0;
            for (size_t i = 0; i < items.size(); ++i)
                upperCount += toUpperSide(i) ? 1 : 0;
            lowerList.reserve(items.size() - upperCount);
            upperList.reserve(upperCount);
            adviseHugePages(lowerList.data(), lowerList.capacity() * sizeof(uint32_t));
            adviseHugePages(upperList.data(), upperList.capacity() * sizeof(uint32_t));
            lowerList.growForOverwrite(items.size() - upperCount);
            upperList.growForOverwrite(upperCount);
            uint32_t* lowerNext = lowerList.data();
            uint32_t* upperNext = upperList.data();
            for (size_t i = 0; i < items.size(); ++i)
            {
                bool const toUpper = toUpperSide(i);
                *(toUpper ? upperNext : lowerNext) = items[i].mIndex;
                upperNext += toUpper ? 1 : 0;
                lowerNext += toUpper ? 0 : 1;
            }
        }
        else
        {
            if (single)
            {
                // Every other item to the upper side, the first among them.
                lowerList.reserve(items.size() / 2);
                upperList.reserve(items.size() - items.size() / 2);
            }
            for (size_t i = 0; i < items.size(); ++i)
            {
                bool toUpper = toUpperSide(i);
                sPartition& child = toUpper ? upper : lower;
                if (!accepted)
                    grow(child.mBounds, items[i].mBounds);
                if (single)
                    (toUpper ? upperList : lowerList).append(items[i].mIndex);
                else
                    child.mData.append(parent.mData[items[i].mIndex]);
            }
        }
        if (single)
        {
            sPartitionData lowRecord, highRecord;
            lowRecord.mObjectIndex = highRecord.mObjectIndex = object;
            lowRecord.mPrimitives = std::move(lowerList);
            highRecord.mPrimitives = std::move(upperList);
            lower.mData.append(std::move(lowRecord));
            upper.mData.append(std::move(highRecord));
            // Only leaves' lists are read: the split partition keeps its object
            // alone, as a partition read from a stream does.
            parent.mData[0].mPrimitives.clear();
            if (wholeObject)
                mObjects[object].mHomePartition = index;
        }
        return true;
    }

    // The nearest hit along the ray: object index (or -1), primitive index (or -1)
    // and the distance from the origin (or the largest float).
    int32_t intersect(Vector3 const& origin, Vector3 const& direction, int32_t& primitive, float& distance,
                      uint32_t startPartition) const
    {
        primitive = -1;
        distance = std::numeric_limits<float>::max();
        zopCore::cArray<sPartitionData> candidates;
        collectRayPartitionData(origin, direction, candidates, startPartition);
        Vector3 end = origin + direction;
        int32_t result = -1;
        for (sPartitionData const& record : candidates)
        {
            if (record.mObjectIndex >= getObjectCount())
                throw zopCore::cExceptionBase("Index outside of array bounds");
            T const& object = mObjects[record.mObjectIndex].mObject;
            if (!isObjectVisible(object))
                continue;
            float d = std::numeric_limits<float>::max();
            int32_t p = intersectPrimitives(object, record.mPrimitives, origin, end, d);
            if (d < distance)
            {
                distance = d;
                result = static_cast<int32_t>(record.mObjectIndex);
                primitive = p;
            }
        }
        return result;
    }

    // The same answer as intersect, found by visiting the nearer child first and
    // skipping partitions that start beyond the best hit so far. Of equally near
    // hits the one intersect would collect first wins.
    int32_t intersectNearest(Vector3 const& origin, Vector3 const& direction, int32_t& primitive,
                             float& distance, uint32_t startPartition) const
    {
        primitive = -1;
        distance = std::numeric_limits<float>::max();
        checkPartitionIndex(startPartition);
        float scale = direction.length();
        Vector3 end = origin + direction;
        int32_t result = -1;
        uint64_t bestOrder = std::numeric_limits<uint64_t>::max();
        struct sVisit
        {
            uint32_t mPartition;
            float mEntry;
            uint64_t mOrder;
            uint32_t mDepth;
        };
        // mOrder holds the path from the start (first child 0, second 1) from the
        // top bit down, so comparing it reproduces the depth-first order of
        // collection.
        boost::container::small_vector<sVisit, 64> stack;
        float entry = 0, exit = 0;
        sPartition const& start = getPartition(startPartition);
        if (!clipRayToBox(origin, direction, start.mBounds.minimum, start.mBounds.maximum, entry, exit))
            return -1;
        stack.push_back({startPartition, entry, 0, 0});
        while (!stack.empty())
        {
            sVisit visit = stack.back();
            stack.pop_back();
            // A partition that begins beyond the best hit cannot hold a nearer one;
            // the margin keeps equally near hits that rounding puts a little apart.
            if (result >= 0 && visit.mEntry * scale > distance * 1.001f + 1e-6f)
                continue;
            sPartition const& p = getPartition(visit.mPartition);
            if (p.isLeaf())
            {
                for (sPartitionData const& record : p.mData)
                {
                    if (record.mObjectIndex >= getObjectCount())
                        throw zopCore::cExceptionBase("Index outside of array bounds");
                    T const& object = mObjects[record.mObjectIndex].mObject;
                    if (!isObjectVisible(object))
                        continue;
                    float d = std::numeric_limits<float>::max();
                    int32_t hit = intersectPrimitives(object, record.mPrimitives, origin, end, d);
                    if (d < distance || (d == distance && hit >= 0 && visit.mOrder < bestOrder))
                    {
                        distance = d;
                        result = static_cast<int32_t>(record.mObjectIndex);
                        primitive = hit;
                        bestOrder = visit.mOrder;
                    }
                }
                continue;
            }
            if (p.mData.count() == 1 && !isObjectVisible(mObjects[p.mData[0].mObjectIndex].mObject))
                continue;
            sVisit children[2];
            int reached = 0;
            int32_t const indices[2] = {p.mFirstChild, p.mSecondChild};
            for (int c = 0; c < 2; ++c)
            {
                auto child = static_cast<uint32_t>(indices[c]);
                sPartition const& box = getPartition(child);
                if (clipRayToBox(origin, direction, box.mBounds.minimum, box.mBounds.maximum, entry, exit))
                    children[reached++] = {child, entry, orderOf(visit.mOrder, visit.mDepth, c),
                                           visit.mDepth + 1};
            }
            if (reached == 2 && children[1].mEntry < children[0].mEntry)
                std::swap(children[0], children[1]);
            for (int c = reached - 1; c >= 0; --c)
                stack.push_back(children[c]);
        }
        return result;
    }

    // Copies of the records of the leaves the ray meets, first child first.
    void collectRayPartitionData(Vector3 const& origin, Vector3 const& direction,
                                 zopCore::cArray<sPartitionData>& output, uint32_t partition) const
    {
        walkPartitions(
            partition,
            [&](sPartition const& p)
            {
                float entry = 0, exit = 0;
                return clipRayToBox(origin, direction, p.mBounds.minimum, p.mBounds.maximum, entry, exit);
            },
            [&](sPartition const& leaf)
            {
                for (sPartitionData const& record : leaf.mData)
                    output.append(record);
            });
    }

    // The same for a caller's predicate on partition bounds.
    void collectPartitionData(Predicate predicate, void* context, zopCore::cArray<sPartitionData>& output,
                              uint32_t partition) const
    {
        walkPartitions(
            partition, [&](sPartition const& p) { return predicate(context, p.mBounds); },
            [&](sPartition const& leaf)
            {
                if (leaf.mData.isEmpty())
                    throw zopCore::cExceptionBase("Index outside of array bounds");
                if (!isVisibleRecord(leaf.mData[0]))
                    return;
                for (sPartitionData const& record : leaf.mData)
                    output.append(record);
            });
    }

protected:
    // Visits, first child first, the partitions from partition on that enter
    // accepts: a leaf is handed to leaf; an inner partition whose one record is
    // hidden is not gone into.
    template <typename Enter, typename Leaf>
    void walkPartitions(uint32_t partition, Enter const& enter, Leaf const& leaf) const
    {
        std::vector<uint32_t> pending{partition};
        while (!pending.empty())
        {
            uint32_t current = pending.back();
            pending.pop_back();
            sPartition const& p = getPartition(current);
            if (!enter(p))
                continue;
            if (p.isLeaf())
                leaf(p);
            else if (p.mData.count() != 1 || isVisibleRecord(p.mData[0]))
            {
                pending.push_back(static_cast<uint32_t>(p.mSecondChild));
                pending.push_back(static_cast<uint32_t>(p.mFirstChild));
            }
        }
    }

    // The boxes of the items whose centres lie below the point along each axis
    // (lows) and of the others (highs), and whether any lies on either side:
    // four lanes per box corner and no branch per item, the same minima and
    // maxima as growing the boxes one item at a time. An item's corners go to
    // the side it is not on as lanes that are not numbers, which the growth's
    // comparisons pass over.
    static void sideBoxes(std::vector<sItem> const& items, Vector3 const& point, std::array<Box, 3>& lows,
                          std::array<Box, 3>& highs, std::array<bool, 3>& anyLow,
                          std::array<bool, 3>& anyHigh)
    {
        using Lanes = float __attribute__((vector_size(16)));
        using Mask = int32_t __attribute__((vector_size(16)));
        auto const lanesOf = [](Vector3 const& v) { return Lanes{v.x, v.y, v.z, 0.0f}; };
        // The value where the mask is clear, else a lane that is not a number.
        auto const unless = [](Lanes const& value, Mask const& mask)
        { return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(value) | mask); };
        Lanes const empty = lanesOf(Box().minimum), emptyMax = lanesOf(Box().maximum);
        Lanes lowMin[3] = {empty, empty, empty}, lowMax[3] = {emptyMax, emptyMax, emptyMax};
        Lanes highMin[3] = {empty, empty, empty}, highMax[3] = {emptyMax, emptyMax, emptyMax};
        Lanes const split = lanesOf(point);
        Mask low{}, high{};
        for (sItem const& item : items)
        {
            Lanes const minimum = lanesOf(item.mBounds.minimum), maximum = lanesOf(item.mBounds.maximum);
            Mask const below = lanesOf(item.mCentre) < split;
            low |= below;
            high |= ~below;
            for (int axis = 0; axis < 3; ++axis)
            {
                Mask const toLow = Mask{} + below[axis];
                // Growing by a lane that is not a number keeps the box's lane.
                Lanes const lowMinimum = unless(minimum, ~toLow), lowMaximum = unless(maximum, ~toLow);
                Lanes const highMinimum = unless(minimum, toLow), highMaximum = unless(maximum, toLow);
                lowMin[axis] = lowMinimum < lowMin[axis] ? lowMinimum : lowMin[axis];
                lowMax[axis] = lowMaximum > lowMax[axis] ? lowMaximum : lowMax[axis];
                highMin[axis] = highMinimum < highMin[axis] ? highMinimum : highMin[axis];
                highMax[axis] = highMaximum > highMax[axis] ? highMaximum : highMax[axis];
            }
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            lows[axis] = {{lowMin[axis][0], lowMin[axis][1], lowMin[axis][2]},
                          {lowMax[axis][0], lowMax[axis][1], lowMax[axis][2]}};
            highs[axis] = {{highMin[axis][0], highMin[axis][1], highMin[axis][2]},
                           {highMax[axis][0], highMax[axis][1], highMax[axis][2]}};
            anyLow[axis] = low[axis] != 0;
            anyHigh[axis] = high[axis] != 0;
        }
    }

    static void grow(Box& box, Box const& other)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (other.minimum[i] < box.minimum[i])
                box.minimum[i] = other.minimum[i];
            if (other.maximum[i] > box.maximum[i])
                box.maximum[i] = other.maximum[i];
        }
    }

    static float extentSum(Box const& box)
    {
        return (box.maximum.x - box.minimum.x) + (box.maximum.y - box.minimum.y) +
               (box.maximum.z - box.minimum.z);
    }

    static uint64_t orderOf(uint64_t parent, uint32_t depth, int child)
    {
        // Below depth 63 the path no longer fits; ties there keep the first hit found.
        return depth < 63 ? parent | (static_cast<uint64_t>(child) << (62 - depth)) : parent;
    }

    bool isVisibleRecord(sPartitionData const& record) const
    {
        return isObjectVisible(mObjects[record.mObjectIndex].mObject);
    }

    zopCore::cArray<sObjectInfo> mObjects;
    uint64_t mPartitionBound = 0;
};

} // namespace kwrGeometry
