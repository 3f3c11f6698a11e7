#include "geometry/cPartitionedMeshSet.h"

#include <mutex>

namespace kwrGeometry
{

// Splits the subtrees below the second level, one worker per start partition.
class cPartitionedMeshSet::cPartitionedMeshSetBuilder : public zopCore::cPartitionedRunnable
{
public:
    cPartitionedMeshSetBuilder(cPartitionedMeshSet& set, zopCore::cArray<uint32_t> const& startPartitions)
        : cPartitionedRunnable(static_cast<uint8_t>(startPartitions.count()), "PartitionedMeshSetBuilder"),
          mStartPartitions(startPartitions), mSet(set)
    {
    }

protected:
    void prepare() override {}
    void runPartition(int index) override
    {
        mSet.splitRecursively(mStartPartitions[static_cast<uint64_t>(index)]);
    }
    void finish() override {}

private:
    zopCore::cArray<uint32_t> mStartPartitions;
    cPartitionedMeshSet& mSet;
};

cPartitionedMeshSet::cPartitionedMeshSet(zopCore::cArray<MeshPtr> const& meshes) : cAABBPartitionedSet(meshes)
{
}

std::unique_ptr<cPartitionedMeshSet> cPartitionedMeshSet::build(zopCore::cArray<MeshPtr> const& meshes,
                                                                uint32_t maxTrianglesPerPartition,
                                                                zopIO::cInputStream* stream, bool useWorkers)
{
    auto set = std::make_unique<cPartitionedMeshSet>(meshes);
    set->initialize(maxTrianglesPerPartition);
    if (stream && set->read(*stream))
        return set;
    // The whole directory up front: workers never see it replaced.
    set->reservePartitions(set->getPartitionBound());
    zopCore::cArray<uint32_t> starts = set->splitFirstLevels();
    if (useWorkers && starts.count() == 4)
    {
        cPartitionedMeshSetBuilder builder(*set, starts);
        builder.run();
    }
    else
        for (uint32_t start : starts)
            set->splitRecursively(start);
    return set;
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
    for (uint32_t t : triangles)
    {
        uint32_t a, b, c;
        mesh->getTriangle(t, a, b, c);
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
    Vector3 const& pa = vertices[a];
    Vector3 const& pb = vertices[b];
    Vector3 const& pc = vertices[c];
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
    return intersectNearest(origin, direction, triangle, distance, 0);
}

} // namespace kwrGeometry
