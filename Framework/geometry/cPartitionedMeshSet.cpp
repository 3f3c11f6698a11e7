/*
 * Builds a partition tree over the triangles of several meshes and casts rays at them. build
 * either reads the tree from a stream or splits it: the first two levels on the calling thread,
 * then the subtrees below, on workers when there are four of them. During the split the corners of
 * the larger meshes are kept in one array, which the box and centre overrides read and which is
 * dropped afterwards. prepareRayIndex lays the leaves' triangles out in walk order; a triangle's
 * place there is its rank, and mRankMeshes gives the mesh of each rank.
 */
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

// The pieces the kept corners are set up in, and the ray index's triangles
// placed in, taken by the workers in turn.
constexpr uint32_t kCornerPieces = 64;
constexpr uint32_t kPlacePieces = 64;
// The walk over the leaves opens the tree's top until it has this many
// subtrees for the workers to walk.
constexpr size_t kWalkedSubtrees = 256;

// A mesh's triangle corners as getTriangle gives them, read straight from the
// arrays of a plain cTriangleMesh: the split reads every triangle at every
// level, and a call per triangle costs more than the read.
class cCornerReader
{
public:
    // typeid matches the exact type, so a class derived from cTriangleMesh goes through
    // getTriangle too. mFirst stays null when the type differs or either array is shorter than the
    // triangle count, and that null is what sends get to the call.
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
        // A number past the count also goes to getTriangle, so the raw pointers are read only
        // within the length checked by the constructor.
        if (!mFirst || t >= mCount)
        {
            mMesh.getTriangle(t, a, b, c);
            return;
        }
        // The first corner comes from its own array, not from slot 0 of the simplex.
        a = mFirst[t];
        b = mSimplices[t][1];
        c = mSimplices[t][2];
    }

    cTriangleMeshBase const& getMesh() const { return mMesh; }

private:
    // Held by reference: the mesh must outlive the reader, and the pointers below are good only
    // while its arrays are not reallocated.
    cTriangleMeshBase const& mMesh;
    uint32_t mCount = 0;
    uint32_t const* mFirst = nullptr;
    cTriangleSimplex const* mSimplices = nullptr;
};

using Lanes = float __attribute__((vector_size(16)));

Lanes lanesOf(zopMath::Vector3<float> const& v)
{
    // The fourth lane is padding; zero for each corner, it stays zero in the minimum, the maximum
    // and the sum.
    return Lanes{v.x, v.y, v.z, 0.0f};
}

// A triangle's box and centre: the box starts as A to A and takes B and then C,
// a coordinate replaced only when strictly smaller or larger; the centre is
// (A + B + C) x 0.3333333. By lanes, with the same comparisons and sums, as the
// split computes them at every level.
inline void boxOfCorners(zopMath::Vector3<float> const& pa, zopMath::Vector3<float> const& pb,
                         zopMath::Vector3<float> const& pc, zopMath::Vector3<float>& centre,
                         zopMath::cBoundingBox<float>& bounds)
{
    Lanes const a = lanesOf(pa), b = lanesOf(pb), c = lanesOf(pc);
    // The choice is made lane by lane. A NaN in b or c compares false and leaves the value already
    // held, while a NaN in a stays.
    Lanes minimum = b < a ? b : a, maximum = b > a ? b : a;
    minimum = c < minimum ? c : minimum;
    maximum = c > maximum ? c : maximum;
    // For x values 0, 3 and 6 the sum is 9 and the centre about 3; the factor is a rounded third,
    // so the last bits can differ from a division by 3.
    Lanes const middle = (a + b + c) * 0.3333333f;
    bounds.minimum = {minimum[0], minimum[1], minimum[2]};
    bounds.maximum = {maximum[0], maximum[1], maximum[2]};
    centre = {middle[0], middle[1], middle[2]};
}

} // namespace

// Splits the subtrees below the second level on one worker per start
// partition. The workers share their work: each goes depth first through its
// own subtree and hands the second child of a split to the others while any of
// them waits, so a worker whose subtree holds the largest mesh does not finish
// long after the rest.
class cPartitionedMeshSet::cPartitionedMeshSetBuilder : public zopCore::cPartitionedRunnable
{
public:
    // The count is narrowed to eight bits; build passes four start partitions. The set is held by
    // reference and must outlive the run.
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
        // A scratch buffer for this worker alone. Workers split at the same time, so it cannot be
        // a member of the builder they share.
        std::vector<sItem> items;
        mWork.work(
            [this, &items](uint32_t partition, auto const& keep)
            {
                // False means that the partition stays a leaf, so there are no children to keep.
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
    // A stream that does not match gives false, and the build goes on to split from scratch. An
    // exception leaves build, and the unfinished set is freed with its unique_ptr.
    if (stream && set->read(*stream))
    {
        if (withRayIndex)
            set->prepareRayIndex(workers);
        return set;
    }
    // The whole directory up front: workers never see it replaced.
    set->reservePartitions(set->getPartitionBound());
    // Before the first split, so that the overrides below can use the kept corners from the root
    // on.
    set->keepTriangleCorners(workers);
    zopCore::cArray<uint32_t> starts = set->splitFirstLevels();
    // Four starts mean that the root and both its children split. With two, one child is already a
    // final leaf and the loop below takes the other's children; with none, the tree is complete.
    if (useWorkers && starts.count() == 4)
    {
        cPartitionedMeshSetBuilder builder(*set, starts);
        builder.run();
    }
    else
        for (uint32_t start : starts)
            set->splitRecursively(start);
    // Fresh vectors take the place of the old ones, because clear() on a vector would keep the
    // capacity allocated.
    set->mTriangleCorners = UnsetVector<cTriangleRayIndex::sTriangle>();
    set->mCornerStarts = std::vector<size_t>();
    // The ray index's build returns what its workers and the split's freed.
    if (withRayIndex)
        set->prepareRayIndex(workers);
    else if (workers > 1)
        returnFreedMemory();
    return set;
}

void cPartitionedMeshSet::keepTriangleCorners(uint32_t workers)
{
    mCornerStarts.assign(getObjectCount() + size_t(1), 0);
    for (uint32_t k = 0; k < getObjectCount(); ++k)
    {
        uint32_t const count = getPrimitiveCount(mObjects[k].mObject);
        // Running sums: object k owns the slots from mCornerStarts[k] up to, but not including,
        // mCornerStarts[k + 1]. A mesh within the maximum gets an empty range. With a maximum of
        // 100 and meshes of 50, 300 and 200 triangles the starts are 0, 0, 300 and 500.
        mCornerStarts[k + 1] = mCornerStarts[k] + (count > mMaxPrimitivesPerPartition ? count : 0);
    }
    size_t const total = mCornerStarts.back();
    mTriangleCorners.resize(total);
    populate(mTriangleCorners, total, workers);
    // The workers take pieces of the whole array, across meshes.
    runPieces(workers, kCornerPieces,
              [this, total](uint32_t piece)
              {
                  // A piece ends where the next begins, so together they cover the array once
                  // without overlap. With a total of 500, piece 1 runs from 500 / 64 = 7 up to
                  // 1000 / 64 = 15, that is slots 7 to 14.
                  size_t const begin = total * piece / kCornerPieces,
                               end = total * (piece + 1) / kCornerPieces;
                  // Finds the last object whose start is not past begin, which steps over empty
                  // ranges. With starts 0, 0, 300, 500 and begin 0, upper_bound stops at entry 2,
                  // so k is 1, the first object that has kept corners.
                  auto k = static_cast<uint32_t>(
                      std::upper_bound(mCornerStarts.begin(), mCornerStarts.end(), begin) -
                      mCornerStarts.begin() - 1);
                  for (size_t at = begin; at < end; ++k)
                  {
                      size_t const last = std::min(end, mCornerStarts[k + 1]);
                      // An object with an empty range in the middle of the piece; the loop's ++k
                      // moves on to the next.
                      if (at == last)
                          continue;
                      cTriangleMeshBase const& mesh = *mObjects[k].mObject;
                      cCornerReader const corners(mesh);
                      zopCore::cArray<Vector3> const& vertices = mesh.getVertices();
                      for (; at < last; ++at)
                      {
                          uint32_t a, b, c;
                          // The slot less the object's start is the triangle's number in its mesh,
                          // which is why the overrides below can index the kept corners by
                          // triangle.
                          corners.get(static_cast<uint32_t>(at - mCornerStarts[k]), a, b, c);
                          mTriangleCorners[at] = {vertices[a], vertices[b], vertices[c]};
                      }
                  }
              });
}

// Fills one item per listed triangle, in the list's order, and sets centre to the mean of their
// corners. The incoming centre is the starting value of the sum, as in getPrimitivesCentre.
void cPartitionedMeshSet::getObjectPrimitiveItems(uint32_t object, zopCore::cArray<uint32_t> const& triangles,
                                                  sItem* items, Vector3& centre) const
{
    auto const [kept, count] = keptCorners(object);
    // Nothing was kept for this object, so the base class does the work.
    if (count == 0)
        return cAABBPartitionedSet::getObjectPrimitiveItems(object, triangles, items, centre);
    // The sum of getPrimitivesCentre, corner by corner in the list's order.
    Vector3 sum = centre;
    for (uint64_t i = 0; i < triangles.count(); ++i)
    {
        uint32_t const t = triangles[i];
        // centre has not been written yet, so the base class starts from the caller's value and
        // the partial sum is dropped.
        if (t >= count)
            return cAABBPartitionedSet::getObjectPrimitiveItems(object, triangles, items, centre);
        cTriangleRayIndex::sTriangle const& corners = kept[t];
        // Float addition depends on its grouping: adding a triangle's corners together first could
        // round differently from getPrimitivesCentre.
        sum += corners.a;
        sum += corners.b;
        sum += corners.c;
        items[i].mIndex = t;
        boxOfCorners(corners.a, corners.b, corners.c, items[i].mCentre, items[i].mBounds);
    }
    centre = sum / (3.0f * static_cast<float>(triangles.count()));
}

void cPartitionedMeshSet::getObjectPrimitiveBounds(uint32_t object, uint32_t triangle, Vector3& centre,
                                                   Box& bounds) const
{
    // An object without kept corners has a count of 0, so its triangles fall through to the mesh.
    // Both ways end in triangleBox, so the same corners give the same box.
    if (auto const [kept, count] = keptCorners(object); triangle < count)
    {
        cTriangleRayIndex::sTriangle const& corners = kept[triangle];
        triangleBox(corners.a, corners.b, corners.c, centre, bounds);
        return;
    }
    getPrimitiveBounds(mObjects[object].mObject, triangle, centre, bounds);
}

// Gathers pointers to the leaves' records in the order of a serial walk, first child first,
// whatever the number of workers. They point into the partitions themselves, so they hold only
// while the tree is not changed.
std::vector<cPartitionedMeshSet::sPartitionData const*>
cPartitionedMeshSet::leafRecords(uint32_t workers) const
{
    if (getObjectCount() == 0)
        return {};
    // The top of the tree opened a level at a time, in the walk's order, until
    // there are enough subtrees for the workers to share.
    std::vector<uint32_t> tops{0};
    // Each round puts a branch's two children in its place, which keeps the order from left to
    // right. A full tree goes 1, 2, 4 and so on to 256 in eight rounds. A round starts with at
    // most 255 tops, so it ends with at most 510. When a round opens nothing, only leaves are left
    // and the loop ends.
    for (bool opened = true; opened && tops.size() < kWalkedSubtrees;)
    {
        opened = false;
        std::vector<uint32_t> below;
        below.reserve(2 * tops.size());
        for (uint32_t top : tops)
        {
            sPartition const& p = getPartition(top);
            if (p.isLeaf())
                below.push_back(top);
            else
            {
                below.push_back(static_cast<uint32_t>(p.mFirstChild));
                below.push_back(static_cast<uint32_t>(p.mSecondChild));
                opened = true;
            }
        }
        tops = std::move(below);
    }
    // One list for each subtree, so no two workers append to the same vector; joining them in the
    // order of tops restores the serial order.
    std::vector<std::vector<sPartitionData const*>> found(tops.size());
    runPieces(workers, static_cast<uint32_t>(tops.size()),
              [&](uint32_t top)
              {
                  std::vector<uint32_t> pending{tops[top]};
                  while (!pending.empty())
                  {
                      sPartition const& p = getPartition(pending.back());
                      pending.pop_back();
                      if (!p.isLeaf())
                      {
                          // The second child goes on the stack first, so that the first child is
                          // taken off first and its leaves come out earlier.
                          pending.push_back(static_cast<uint32_t>(p.mSecondChild));
                          pending.push_back(static_cast<uint32_t>(p.mFirstChild));
                          continue;
                      }
                      for (sPartitionData const& record : p.mData)
                          found[top].push_back(&record);
                  }
              });
    size_t count = 0;
    for (auto const& records : found)
        count += records.size();
    std::vector<sPartitionData const*> records;
    records.reserve(count);
    for (auto const& own : found)
        records.insert(records.end(), own.begin(), own.end());
    return records;
}

void cPartitionedMeshSet::prepareRayIndex(uint32_t workers) const
{
    // Callers that arrive during the build wait for it, and later ones pass straight through. If
    // the build throws, the flag stays unset and the next call tries again.
    std::call_once(mRayIndexBuilt,
                   [&]
                   {
                       // Every leaf, first child first, whatever is visible now.
                       std::vector<sPartitionData const*> const records = leafRecords(workers);
                       // Each record's triangles from its place on, records in pieces on the workers.
                       std::vector<size_t> firsts(records.size() + 1, 0), written(records.size(), 0);
                       // Records of 3, 2 and 4 triangles start at 0, 3 and 5, with a total of 9.
                       for (size_t r = 0; r < records.size(); ++r)
                           firsts[r + 1] = firsts[r] + records[r]->mPrimitives.count();
                       size_t const total = firsts.back();
                       // Their pages made ready on the workers first.
                       std::vector<cTriangleRayIndex::sTriangle> triangles;
                       std::vector<uint32_t> tags;
                       triangles.reserve(total);
                       tags.reserve(total);
                       mRankMeshes.reserve(total);
                       populate(triangles, total, workers);
                       populate(tags, total, workers);
                       populate(mRankMeshes, total, workers);
                       // These stay within the reserved capacity, so nothing is reallocated and
                       // the pages made ready above are the ones filled.
                       triangles.resize(total);
                       tags.resize(total);
                       mRankMeshes.resize(total);
                       auto const count = static_cast<uint32_t>(records.size());
                       // A record writes only its own range from firsts[r] and its own entry of
                       // written, so the pieces need no lock.
                       runPieces(workers, kPlacePieces,
                                 [&](uint32_t piece)
                                 {
                                     auto const [begin, end] = pieceOf(0, count, piece, kPlacePieces);
                                     for (uint32_t r = begin; r < end; ++r)
                                         written[r] = placeTriangles(*records[r], firsts[r], triangles, tags);
                                 });
                       // Triangles left out leave gaps: the later ones move up, in order.
                       // Each leaf's record is a group of neighbours for the index.
                       size_t placed = 0;
                       std::vector<uint32_t> groups;
                       groups.reserve(records.size());
                       for (size_t r = 0; r < records.size(); ++r)
                       {
                           // A record that placed nothing gets no group, as its start would repeat
                           // that of the next one.
                           if (written[r] > 0)
                               groups.push_back(static_cast<uint32_t>(placed));
                           // placed is never larger than firsts[r], so a copy never overwrites a
                           // triangle that has still to move. If the first of the records of 3, 2
                           // and 4 left one out, the second moves from 3 to 2 and the third from 5
                           // to 4; the groups are then 0, 2 and 4, and 8 triangles remain.
                           if (placed != firsts[r])
                               for (size_t k = 0; k < written[r]; ++k)
                               {
                                   triangles[placed + k] = triangles[firsts[r] + k];
                                   tags[placed + k] = tags[firsts[r] + k];
                                   mRankMeshes[placed + k] = mRankMeshes[firsts[r] + k];
                               }
                           placed += written[r];
                       }
                       triangles.resize(placed);
                       tags.resize(placed);
                       mRankMeshes.resize(placed);
                       // Only once the gaps are closed, because the blocks are cut from the final
                       // ranks.
                       noteRankBlocks(workers);
                       // The packets read their corners from the meshes again, as
                       // placeTriangles did, so that the list can go before they are made.
                       std::vector<cCornerReader> readers;
                       readers.reserve(getObjectCount());
                       for (uint32_t k = 0; k < getObjectCount(); ++k)
                           readers.emplace_back(*mObjects[k].mObject);
                       // Takes a final rank: mRankMeshes names the object and tags the triangle in
                       // it. The corners need no range check, since placeTriangles left out those
                       // outside the vertex array. The lambda refers to locals of this build, so
                       // it is good only until the build ends.
                       auto const cornersOf = [&](uint32_t rank)
                       {
                           cCornerReader const& reader = readers[mRankMeshes[rank]];
                           Vector3 const* points = reader.getMesh().getVertices().data();
                           uint32_t a, b, c;
                           reader.get(tags[rank], a, b, c);
                           return cTriangleRayIndex::sTriangle{points[a], points[b], points[c]};
                       };
                       mRayIndex = cTriangleRayIndex(std::move(triangles), tags, groups, workers, cornersOf);
                   });
}

void cPartitionedMeshSet::noteRankBlocks(uint32_t workers) const
{
    size_t const block = size_t(1) << kRankBlockShift;
    // Rounds up, so a last block that is not full has an entry too; without ranks there are no
    // blocks.
    mBlockMeshes.resize((mRankMeshes.size() + block - 1) / block);
    auto const blocks = static_cast<uint32_t>(mBlockMeshes.size());
    runPieces(workers, kPlacePieces,
              [&](uint32_t piece)
              {
                  auto const [begin, end] = pieceOf(0, blocks, piece, kPlacePieces);
                  for (size_t b = begin; b < end; ++b)
                  {
                      auto const first = mRankMeshes.begin() + static_cast<std::ptrdiff_t>(b * block);
                      auto const last =
                          mRankMeshes.begin() +
                          static_cast<std::ptrdiff_t>(std::min(mRankMeshes.size(), (b + 1) * block));
                      // The rounding leaves no block empty, so there is a first rank to read and
                      // compare the others with.
                      uint32_t const mesh = *first;
                      // The entry is the object index shared by the whole block; one rank of
                      // another mesh is enough to make it kMixedBlock.
                      mBlockMeshes[b] =
                          std::all_of(first, last, [mesh](uint32_t other) { return other == mesh; })
                              ? mesh
                              : kMixedBlock;
                  }
              });
}

// Writes the record's triangles from first on without gaps and returns how many were written. The
// three arrays must already reach to first plus the record's triangle count. The same slot in each
// belongs to one triangle: its corners, its object and its number in the mesh.
size_t cPartitionedMeshSet::placeTriangles(sPartitionData const& record, size_t first,
                                           std::vector<cTriangleRayIndex::sTriangle>& triangles,
                                           std::vector<uint32_t>& tags) const
{
    cTriangleMeshBase const& mesh = *mObjects[record.mObjectIndex].mObject;
    cCornerReader const corners(mesh);
    zopCore::cArray<Vector3> const& vertices = mesh.getVertices();
    uint64_t const count = vertices.count();
    // A raw pointer checks no range, so the test in the loop has to come before the corners are
    // read.
    Vector3 const* points = vertices.data();
    size_t next = first;
    for (uint32_t t : record.mPrimitives)
    {
        uint32_t a, b, c;
        corners.get(t, a, b, c);
        // A triangle whose corners leave the vertex array is never hit.
        if (a >= count || b >= count || c >= count)
            continue;
        triangles[next] = {points[a], points[b], points[c]};
        mRankMeshes[next] = record.mObjectIndex;
        tags[next] = t;
        ++next;
    }
    return next - first;
}

// Splits the root and its children and returns the grandchildren: none, two or four. If all split,
// partition 0 gets children 1 and 2, these get 3, 4 and 5, 6, and the starts are 3 to 6. A child
// that does not split is a final leaf and adds no start.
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
    // Workers split different partitions at the same time but append to one shared tree. Only the
    // append is serialised here; the rest of each split runs in parallel.
    std::lock_guard lock(mMutex);
    cAABBPartitionedSetBase::createChildren(partition);
}

uint32_t cPartitionedMeshSet::getPrimitiveCount(MeshPtr const& mesh) const
{
    return mesh->getTriangleCount();
}

void cPartitionedMeshSet::getObjectBounds(MeshPtr const& mesh, Vector3& centre, Box& bounds) const
{
    // Passing false asks for the mesh's box without recomputing it. The centre is the centroid,
    // which need not be the middle of that box.
    bounds = mesh->getBoundingBox(false);
    centre = mesh->getCentroid();
}

// Adds onto the incoming centre, which must be zero for a true mean. A vertex counts once for each
// listed triangle that uses it, without weighting by area; two triangles give six corners and a
// divisor of 6.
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
    boxOfCorners(pa, pb, pc, centre, bounds);
}

bool cPartitionedMeshSet::isObjectVisible(MeshPtr const& mesh) const
{
    return mesh->isVisible();
}

// Returns the number of the nearest triangle hit, or -1. distance is both limit and result: only a
// strictly nearer hit counts, and a miss leaves it unchanged. end serves only to give the
// direction, so the reach is the distance passed in.
int32_t cPartitionedMeshSet::intersectPrimitives(MeshPtr const& mesh,
                                                 zopCore::cArray<uint32_t> const& triangles,
                                                 Vector3 const& origin, Vector3 const& end,
                                                 float& distance) const
{
    Vector3 direction = end - origin;
    float length = direction.length();
    // If origin and end coincide, the direction is zero instead of the NaN that 0 / 0 would give.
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
            // Lowered at once, so that later triangles must beat the best so far. From a limit of
            // 10, hits at 7, 9, 7 and 4 set it to 7 and then 4; the second 7 is a tie and the
            // earlier triangle stays.
            distance = hit;
            result = static_cast<int32_t>(t);
        }
    }
    return result;
}

int32_t cPartitionedMeshSet::intersect(Vector3 const& origin, Vector3 const& direction, int32_t& triangle,
                                       float& distance) const
{
    // The filter answers true to whatever it is asked, so it holds nothing back from the ray.
    return intersect(origin, direction, triangle, distance, [](uint32_t) { return true; });
}

} // namespace kwrGeometry
