#include "geometry/cPartitionedMeshSet.h"

#include "core/cSharedWork.h"
#include "geometry/ParallelParts.h"
#include "geometry/cTriangleMesh.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kwrGeometry
{

namespace
{

// A mesh's triangle corners as getTriangle gives them, read straight from the
// arrays of a plain cTriangleMesh: the split reads every triangle at every
// level, and a call per triangle costs more than the read.
class cCornerReader
{
public:
    explicit cCornerReader(cTriangleMeshBase const& mesh) : mMesh(mesh)
    {
        if (typeid(mesh) != typeid(cTriangleMesh))
            return;
        auto const& plain = static_cast<cTriangleMesh const&>(mesh);
        mCount = mesh.getTriangleCount();
        if (plain.getFirstVertexIndices().count() < mCount || plain.getTriangles().count() < mCount)
            return;
        mFirst = plain.getFirstVertexIndices().data();
        mSimplices = plain.getTriangles().data();
    }

    void get(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const
    {
        if (!mFirst || t >= mCount)
        {
            mMesh.getTriangle(t, a, b, c);
            return;
        }
        a = mFirst[t];
        b = mSimplices[t][1];
        c = mSimplices[t][2];
    }

private:
    cTriangleMeshBase const& mMesh;
    uint32_t mCount = 0;
    uint32_t const* mFirst = nullptr;
    cTriangleSimplex const* mSimplices = nullptr;
};

} // namespace

// Splits the subtrees below the second level on one worker per start
// partition. The workers share their work: each goes depth first through its
// own subtree and hands the second child of a split to the others while any of
// them waits, so a worker whose subtree holds the largest mesh does not finish
// long after the rest.
class cPartitionedMeshSet::cPartitionedMeshSetBuilder : public zopCore::cPartitionedRunnable
{
public:
    cPartitionedMeshSetBuilder(cPartitionedMeshSet& set, zopCore::cArray<uint32_t> const& startPartitions)
        : cPartitionedRunnable(static_cast<uint8_t>(startPartitions.count()), "PartitionedMeshSetBuilder"),
          mStartPartitions(startPartitions), mSet(set)
    {
    }

protected:
    void prepare() override
    {
        mWork.reset(std::vector<uint32_t>(mStartPartitions.begin(), mStartPartitions.end()));
    }
    void runPartition(int) override
    {
        std::vector<sItem> items;
        mWork.work(
            [this, &items](uint32_t partition, auto const& keep)
            {
                if (!mSet.splitPartition(partition, items))
                    return;
                sPartition const& split = mSet.getPartition(partition);
                keep(static_cast<uint32_t>(split.mFirstChild), false);
                keep(static_cast<uint32_t>(split.mSecondChild), true);
            });
    }
    void finish() override {}

private:
    zopCore::cArray<uint32_t> mStartPartitions;
    cPartitionedMeshSet& mSet;
    zopCore::cSharedWork<uint32_t> mWork;
};

cPartitionedMeshSet::cPartitionedMeshSet(zopCore::cArray<MeshPtr> const& meshes) : cAABBPartitionedSet(meshes)
{
}

std::unique_ptr<cPartitionedMeshSet> cPartitionedMeshSet::build(zopCore::cArray<MeshPtr> const& meshes,
                                                                uint32_t maxTrianglesPerPartition,
                                                                zopIO::cInputStream* stream, bool useWorkers,
                                                                bool withRayIndex)
{
    auto set = std::make_unique<cPartitionedMeshSet>(meshes);
    set->initialize(maxTrianglesPerPartition);
    uint32_t const workers = useWorkers ? 4 : 1;
    if (stream && set->read(*stream))
    {
        if (withRayIndex)
            set->prepareRayIndex(workers);
        return set;
    }
    // The whole directory up front: workers never see it replaced.
    set->reservePartitions(set->getPartitionBound());
    set->keepTriangleBoxes(workers);
    zopCore::cArray<uint32_t> starts = set->splitFirstLevels();
    if (useWorkers && starts.count() == 4)
    {
        cPartitionedMeshSetBuilder builder(*set, starts);
        builder.run();
    }
    else
        for (uint32_t start : starts)
            set->splitRecursively(start);
    set->mTriangleBoxes = {};
    // The ray index's build returns what its workers and the split's freed.
    if (withRayIndex)
        set->prepareRayIndex(workers);
    else if (workers > 1)
        returnFreedMemory();
    return set;
}

void cPartitionedMeshSet::keepTriangleBoxes(uint32_t workers)
{
    mTriangleBoxes.resize(getObjectCount());
    for (uint32_t k = 0; k < getObjectCount(); ++k)
        if (uint32_t const count = getPrimitiveCount(mObjects[k].mObject); count > mMaxPrimitivesPerPartition)
            mTriangleBoxes[k].resize(count);
    // Each worker takes a piece of every mesh.
    runParts(workers,
             [this, workers](uint32_t part)
             {
                 for (uint32_t k = 0; k < getObjectCount(); ++k)
                 {
                     UnsetVector<sTriangleBox>& boxes = mTriangleBoxes[k];
                     if (boxes.empty())
                         continue;
                     cTriangleMeshBase const& mesh = *mObjects[k].mObject;
                     cCornerReader const corners(mesh);
                     zopCore::cArray<Vector3> const& vertices = mesh.getVertices();
                     auto const [begin, end] = pieceOf(0, static_cast<uint32_t>(boxes.size()), part, workers);
                     for (uint32_t t = begin; t < end; ++t)
                     {
                         uint32_t a, b, c;
                         corners.get(t, a, b, c);
                         triangleBox(vertices[a], vertices[b], vertices[c], boxes[t].mCentre,
                                     boxes[t].mBounds);
                     }
                 }
             });
}

void cPartitionedMeshSet::getObjectPrimitiveItems(uint32_t object, zopCore::cArray<uint32_t> const& triangles,
                                                  sItem* items) const
{
    if (object >= mTriangleBoxes.size() || mTriangleBoxes[object].empty())
        return cAABBPartitionedSet::getObjectPrimitiveItems(object, triangles, items);
    sTriangleBox const* boxes = mTriangleBoxes[object].data();
    size_t const count = mTriangleBoxes[object].size();
    for (uint64_t i = 0; i < triangles.count(); ++i)
    {
        uint32_t const t = triangles[i];
        items[i].mIndex = t;
        if (t < count)
        {
            items[i].mCentre = boxes[t].mCentre;
            items[i].mBounds = boxes[t].mBounds;
        }
        else
            getPrimitiveBounds(mObjects[object].mObject, t, items[i].mCentre, items[i].mBounds);
    }
}

void cPartitionedMeshSet::getObjectPrimitiveBounds(uint32_t object, uint32_t triangle, Vector3& centre,
                                                   Box& bounds) const
{
    if (object < mTriangleBoxes.size() && triangle < mTriangleBoxes[object].size())
    {
        sTriangleBox const& box = mTriangleBoxes[object][triangle];
        centre = box.mCentre;
        bounds = box.mBounds;
        return;
    }
    getPrimitiveBounds(mObjects[object].mObject, triangle, centre, bounds);
}

void cPartitionedMeshSet::prepareRayIndex(uint32_t workers) const
{
    std::call_once(mRayIndexBuilt,
                   [&]
                   {
                       // Every leaf, first child first, whatever is visible now.
                       std::vector<sPartitionData const*> records;
                       size_t total = 0;
                       std::vector<uint32_t> pending;
                       if (getObjectCount() > 0)
                           pending.push_back(0);
                       while (!pending.empty())
                       {
                           sPartition const& p = getPartition(pending.back());
                           pending.pop_back();
                           if (!p.isLeaf())
                           {
                               pending.push_back(static_cast<uint32_t>(p.mSecondChild));
                               pending.push_back(static_cast<uint32_t>(p.mFirstChild));
                               continue;
                           }
                           for (sPartitionData const& record : p.mData)
                           {
                               records.push_back(&record);
                               total += record.mPrimitives.count();
                           }
                       }
                       // Each record's triangles from its place on, records in pieces on the workers.
                       std::vector<size_t> firsts(records.size() + 1, 0), written(records.size(), 0);
                       for (size_t r = 0; r < records.size(); ++r)
                           firsts[r + 1] = firsts[r] + records[r]->mPrimitives.count();
                       std::vector<uint32_t> tags(total);
                       mRankMeshes.resize(total);
                       auto const count = static_cast<uint32_t>(records.size());
                       runParts(workers,
                                [&](uint32_t part)
                                {
                                    auto const [begin, end] = pieceOf(0, count, part, workers);
                                    for (uint32_t r = begin; r < end; ++r)
                                        written[r] = placeTriangles(*records[r], firsts[r], tags);
                                });
                       // Triangles left out leave gaps: the later ones move up, in order.
                       size_t placed = 0;
                       for (size_t r = 0; r < records.size(); ++r)
                       {
                           if (placed != firsts[r])
                               for (size_t k = 0; k < written[r]; ++k)
                               {
                                   tags[placed + k] = tags[firsts[r] + k];
                                   mRankMeshes[placed + k] = mRankMeshes[firsts[r] + k];
                               }
                           placed += written[r];
                       }
                       tags.resize(placed);
                       mRankMeshes.resize(placed);
                       noteRankBlocks();
                       // The corners are read from the meshes as the index asks for them:
                       // no copy of the triangles is held while it is built.
                       std::vector<cCornerReader> readers;
                       readers.reserve(mObjects.count());
                       for (uint32_t object = 0; object < mObjects.count(); ++object)
                           readers.emplace_back(*mObjects[object].mObject);
                       mRayIndex = cTriangleRayIndex(
                           [&](uint32_t rank)
                           {
                               uint32_t const object = mRankMeshes[rank];
                               uint32_t a, b, c;
                               readers[object].get(tags[rank], a, b, c);
                               Vector3 const* points = mObjects[object].mObject->getVertices().data();
                               return cTriangleRayIndex::sTriangle{points[a], points[b], points[c]};
                           },
                           tags, workers);
                   });
}

void cPartitionedMeshSet::noteRankBlocks() const
{
    size_t const block = size_t(1) << kRankBlockShift;
    mBlockMeshes.assign((mRankMeshes.size() + block - 1) / block, kMixedBlock);
    for (size_t b = 0; b < mBlockMeshes.size(); ++b)
    {
        auto const first = mRankMeshes.begin() + static_cast<std::ptrdiff_t>(b * block);
        auto const last =
            mRankMeshes.begin() + static_cast<std::ptrdiff_t>(std::min(mRankMeshes.size(), (b + 1) * block));
        uint32_t const mesh = *first;
        if (std::all_of(first, last, [mesh](uint32_t other) { return other == mesh; }))
            mBlockMeshes[b] = mesh;
    }
}

size_t cPartitionedMeshSet::placeTriangles(sPartitionData const& record, size_t first,
                                           std::vector<uint32_t>& tags) const
{
    cTriangleMeshBase const& mesh = *mObjects[record.mObjectIndex].mObject;
    cCornerReader const corners(mesh);
    uint64_t const count = mesh.getVertices().count();
    size_t next = first;
    for (uint32_t t : record.mPrimitives)
    {
        uint32_t a, b, c;
        corners.get(t, a, b, c);
        // A triangle whose corners leave the vertex array is never hit.
        if (a >= count || b >= count || c >= count)
            continue;
        mRankMeshes[next] = record.mObjectIndex;
        tags[next] = t;
        ++next;
    }
    return next - first;
}

zopCore::cArray<uint32_t> cPartitionedMeshSet::splitFirstLevels()
{
    zopCore::cArray<uint32_t> starts;
    if (getObjectCount() == 0 || !splitPartition(0))
        return starts;
    for (int32_t child : {getPartition(0).mFirstChild, getPartition(0).mSecondChild})
    {
        auto index = static_cast<uint32_t>(child);
        if (!splitPartition(index))
            continue;
        starts.append(static_cast<uint32_t>(getPartition(index).mFirstChild));
        starts.append(static_cast<uint32_t>(getPartition(index).mSecondChild));
    }
    return starts;
}

void cPartitionedMeshSet::createChildren(uint32_t partition)
{
    std::lock_guard lock(mMutex);
    cAABBPartitionedSetBase::createChildren(partition);
}

uint32_t cPartitionedMeshSet::getPrimitiveCount(MeshPtr const& mesh) const
{
    return mesh->getTriangleCount();
}

void cPartitionedMeshSet::getObjectBounds(MeshPtr const& mesh, Vector3& centre, Box& bounds) const
{
    bounds = mesh->getBoundingBox(false);
    centre = mesh->getCentroid();
}

void cPartitionedMeshSet::getPrimitivesCentre(MeshPtr const& mesh, zopCore::cArray<uint32_t> const& triangles,
                                              Vector3& centre) const
{
    zopCore::cArray<Vector3> const& vertices = mesh->getVertices();
    cCornerReader const corners(*mesh);
    for (uint32_t t : triangles)
    {
        uint32_t a, b, c;
        corners.get(t, a, b, c);
        centre += vertices[a];
        centre += vertices[b];
        centre += vertices[c];
    }
    centre = centre / (3.0f * static_cast<float>(triangles.count()));
}

void cPartitionedMeshSet::getPrimitiveBounds(MeshPtr const& mesh, uint32_t triangle, Vector3& centre,
                                             Box& bounds) const
{
    zopCore::cArray<Vector3> const& vertices = mesh->getVertices();
    uint32_t a, b, c;
    mesh->getTriangle(triangle, a, b, c);
    triangleBox(vertices[a], vertices[b], vertices[c], centre, bounds);
}

void cPartitionedMeshSet::triangleBox(Vector3 const& pa, Vector3 const& pb, Vector3 const& pc,
                                      Vector3& centre, Box& bounds)
{
    bounds = {pa, pa};
    for (Vector3 const* p : {&pb, &pc})
        for (int i = 0; i < 3; ++i)
        {
            if ((*p)[i] < bounds.minimum[i])
                bounds.minimum[i] = (*p)[i];
            if ((*p)[i] > bounds.maximum[i])
                bounds.maximum[i] = (*p)[i];
        }
    centre = (pa + pb + pc) * 0.3333333f;
}

bool cPartitionedMeshSet::isObjectVisible(MeshPtr const& mesh) const
{
    return mesh->isVisible();
}

int32_t cPartitionedMeshSet::intersectPrimitives(MeshPtr const& mesh,
                                                 zopCore::cArray<uint32_t> const& triangles,
                                                 Vector3 const& origin, Vector3 const& end,
                                                 float& distance) const
{
    Vector3 direction = end - origin;
    float length = direction.length();
    direction = length != 0.0f ? direction / length : Vector3{};
    zopCore::cArray<Vector3> const& vertices = mesh->getVertices();
    int32_t result = -1;
    for (uint32_t t : triangles)
    {
        uint32_t a, b, c;
        mesh->getTriangle(t, a, b, c);
        float hit = 0, u = 0, v = 0;
        if (castRayAtTriangle(origin, direction, vertices[a], vertices[b], vertices[c], true, hit, u, v) &&
            hit < distance)
        {
            distance = hit;
            result = static_cast<int32_t>(t);
        }
    }
    return result;
}

int32_t cPartitionedMeshSet::intersect(Vector3 const& origin, Vector3 const& direction, int32_t& triangle,
                                       float& distance) const
{
    return intersect(origin, direction, triangle, distance, [](uint32_t) { return true; });
}

} // namespace kwrGeometry
