/*
 * Finds what a ray or a sphere query hits among a dataset's mesh sets and turns it into a hit
 * record. Both queries begin with sources(), which builds the list of sets afresh, so no result is
 * kept from one call to the next. The ray query lets its casts compete in one shared record of the
 * nearest triangle and makes the hit at the end. The sphere query gathers partitions by their
 * boxes, then either answers at the first acceptable one or goes on to measure single triangles.
 */
#include "volumeapp/cDatasetHitTester.h"

#include "core/cExceptionBase.h"
#include "geometry/Distances.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/HitRecords.h"
#include "graphics/cTriangleMeshNode.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace zopVolumeApp
{

namespace
{

using Vec3 = zopMath::Vector3<float>;
using Transform = zopMath::TransformT<float>;
using MeshNodePtr = std::shared_ptr<zopGraphics::cTriangleMeshNode>;
using PartitionData = kwrGeometry::cAABBPartitionedSetBase::sPartitionData;
using Box = zopMath::cBoundingBox<float>;

constexpr float kFar = std::numeric_limits<float>::max();

// The best candidate of one query.
struct sBest
{
    size_t mSource = 0;
    int32_t mObject = -1;
    // Stays -1 until a cast succeeds; ownRayTest reads that as no hit.
    int32_t mTriangle = -1;
    float mDistance = kFar;
    // Set when the hit was found in a moved model's own frame; its normal then still has to be
    // turned into the tested node's frame.
    bool mMoved = false;
    // The hit triangle's corners, when the ray index gave them.
    std::optional<kwrGeometry::cTriangleRayIndex::sTriangle> mCorners;
};

bool isMoved(cDatasetHitTester::sSource const& source, uint32_t object)
{
    return std::find(source.mMoved.begin(), source.mMoved.end(), object) != source.mMoved.end();
}

// Gives the zero vector for a zero-length input instead of dividing by zero. Its dot product with
// a direction is 0, so a cone test on it passes only with a negative threshold.
Vec3 normalised(Vec3 v)
{
    float length = v.length();
    return length > 0 ? v / length : Vec3{};
}

kwrGeometry::cTriangleMeshBase const& meshOf(kwrGeometry::cPartitionedMeshSet const& set, uint32_t object)
{
    if (object >= set.getObjectCount())
        throw zopCore::cExceptionBase(zopCore::cString("Index outside of array bounds"));
    return *set.getObject(object);
}

// The nearest triangle along the ray among the visible objects that accept lets through.
template <typename Accept>
void castRay(cDatasetHitTester::sSource const& source, size_t sourceIndex, Vec3 const& origin,
             Vec3 const& direction, uint32_t start, bool moved, Accept const& accept, sBest& best)
{
    kwrGeometry::cPartitionedMeshSet const& set = *source.mSet;
    // The index serves searches of the whole set, from partition 0. A search starting deeper, at a
    // moved model's home partition, takes the partition path below even when the index is ready. A
    // moved model whose home is partition 0 goes through the index, with accept letting just that
    // model through.
    if (start == 0 && source.mRayIndexReady)
    {
        // The whole set: through its ray index.
        int32_t triangle = -1;
        float distance = kFar;
        kwrGeometry::cTriangleRayIndex::sTriangle corners;
        int32_t const object = set.intersect(
            origin, direction, triangle, distance, [&](uint32_t mesh) { return accept(mesh); }, &corners);
        // The strict comparison keeps the earlier hit when two are equally far. The corners are in
        // the frame the ray was given in, before any model transform.
        if (object >= 0 && distance < best.mDistance)
            best = {sourceIndex, object, triangle, distance, moved, corners};
        return;
    }
    zopCore::cArray<PartitionData> candidates;
    set.collectRayPartitionData(origin, direction, candidates, start);
    Vec3 const end = origin + direction;
    for (PartitionData const& record : candidates)
    {
        auto const& mesh = set.getObject(record.mObjectIndex);
        if (!meshOf(set, record.mObjectIndex).isVisible() || !accept(record.mObjectIndex))
            continue;
        float distance = kFar;
        int32_t triangle = set.intersectPrimitives(mesh, record.mPrimitives, origin, end, distance);
        if (triangle >= 0 && distance < best.mDistance)
            best = {sourceIndex, static_cast<int32_t>(record.mObjectIndex), triangle, distance, moved, {}};
    }
}

// The partitions a sphere query reaches, optionally only inside its view cone.
struct sSphereFilter
{
    Vec3 mCenter;
    float mRadiusSquared;
    Vec3 mEye;
    Vec3 mDirection;
    // Lower limit for the dot product of mDirection and the unit vector from mEye to a point. With
    // a unit mDirection it is the cosine of the cone's half angle, so 0.5 admits points within 60
    // degrees of the axis.
    float mThreshold;
    bool mCone;

    static bool accepts(void* context, Box const& box)
    {
        auto const& filter = *static_cast<sSphereFilter const*>(context);
        Vec3 closest;
        float distance = kwrGeometry::closestPointInBox(filter.mCenter, box.minimum, box.maximum, closest);
        // Compares squares, as the query brings its radius squared: for a squared radius of 16 a
        // box 3 away passes and one exactly 4 away is dropped.
        if (distance * distance >= filter.mRadiusSquared)
            return false;
        return !filter.mCone || normalised(closest - filter.mEye).dot(filter.mDirection) > filter.mThreshold;
    }

    zopCore::cArray<PartitionData> collect(kwrGeometry::cPartitionedMeshSet const& set, uint32_t start)
    {
        zopCore::cArray<PartitionData> records;
        set.collectPartitionData(&sSphereFilter::accepts, this, records, start);
        return records;
    }
};

// An empty primitive list stands for the whole mesh, so it must not be read as nothing to visit.
template <typename Visit>
void forEachTriangle(kwrGeometry::cTriangleMeshBase const& mesh, PartitionData const& record,
                     Visit const& visit)
{
    if (record.mPrimitives.isEmpty())
        for (uint32_t t = 0; t < mesh.getTriangleCount(); ++t)
            visit(t);
    else
        for (uint32_t t : record.mPrimitives)
            visit(t);
}

} // namespace

cDatasetHitTester::cDatasetHitTester(int32_t mode, std::shared_ptr<cVolumeAppDataset> dataset)
    : mMode(mode), mDataset(std::move(dataset))
{
}

std::vector<cDatasetHitTester::sSource> cDatasetHitTester::sources() const
{
    std::vector<sSource> list;
    if (!mDataset)
        return list;
    if (mMode == kModels && mDataset->getPartitionedMeshSet())
    {
        std::shared_ptr<cVolumeAppDataset> dataset = mDataset;
        sSource source;
        source.mSet = dataset->getPartitionedMeshSet();
        // The lambda holds its own reference to the dataset, so the lookup outlasts a call of
        // setDataset. It gives null for an index past the models and for a node that is not a
        // triangle mesh node.
        source.mMeshNode = [dataset](uint32_t index) -> MeshNodePtr
        {
            auto const& models = dataset->getModels();
            return index < models.size()
                       ? std::dynamic_pointer_cast<zopGraphics::cTriangleMeshNode>(models[index]->getNode())
                       : nullptr;
        };
        for (unsigned index : dataset->getTransformedModelIds())
            source.mMoved.push_back(index);
        source.mRayIndexReady = dataset->isModelRayIndexReady();
        list.push_back(std::move(source));
    }
    else if (mMode == kProsection && mDataset->getActiveProsection())
    {
        std::shared_ptr<cProsection> prosection = mDataset->getActiveProsection();
        for (cProsection::sMeshSet const& set : prosection->getPartitionedMeshSets())
        {
            // The prosection keeps the mesh nodes of its sets in one list, so a set's object
            // numbers are shifted by its first node: with first 12, object 3 is node 15, which is
            // also the index a hit reports.
            size_t first = set.mFirstMeshNode;
            list.push_back({set.mSet,
                            [prosection, first](uint32_t index) -> MeshNodePtr
                            {
                                auto const& nodes = prosection->getMeshNodes();
                                return first + index < nodes.size() ? nodes[first + index] : nullptr;
                            },
                            {},
                            static_cast<uint32_t>(first)});
        }
    }
    return list;
}

cDatasetHitTester::HitPtr cDatasetHitTester::ownRayTest(std::shared_ptr<zopGraphics::cNode> const&,
                                                        Transform const& transform, Vec3 const& localOrigin,
                                                        Vec3 const& localDirection, zopGraphics::sRay const&)
{
    std::vector<sSource> list = sources();
    sBest best;
    for (size_t s = 0; s < list.size(); ++s)
    {
        sSource const& source = list[s];
        // The set holds moved models at their untransformed place, where this cast must not hit
        // them.
        castRay(
            source, s, localOrigin, localDirection, 0, false,
            [&](uint32_t object) { return !isMoved(source, object); }, best);
        for (uint32_t object : source.mMoved)
        {
            MeshNodePtr node = source.mMeshNode(object);
            if (!node || !meshOf(*source.mSet, object).isVisible())
                continue;
            // Taking the ray into the model's frame lets the set's partitions serve unchanged. The
            // distances found there compete directly with those of unmoved models, which needs a
            // transform that keeps lengths, such as the rigid ones cDatasetTransforms sets.
            Transform const inverse = Transform::getInverse(node->getTransform());
            castRay(
                source, s, inverse.transformPoint(localOrigin), inverse.transformVector(localDirection),
                source.mSet->getObjectInfo(object).mHomePartition, true,
                [object](uint32_t other) { return other == object; }, best);
        }
    }
    if (best.mTriangle < 0)
        return nullptr;
    sSource const& source = list[best.mSource];
    MeshNodePtr node = source.mMeshNode(static_cast<uint32_t>(best.mObject));
    if (!node)
        return nullptr;
    // Walks along the original ray, so the point is in the tested node's frame even for a moved
    // model. The direction is normalised because mDistance is a length: with direction (0, 0, 2)
    // and distance 5 the hit lies 5 along z, not 10.
    Vec3 const local = localOrigin + normalised(localDirection) * best.mDistance;
    Vec3 normal;
    if (best.mCorners)
        kwrGeometry::cTriangleMesh::computeNormal(best.mCorners->a, best.mCorners->b, best.mCorners->c,
                                                  normal, true);
    else
        node->getTriangleMesh()->computeTriangleNormal(static_cast<uint32_t>(best.mTriangle), normal, true);
    if (best.mMoved)
        normal = node->getTransform().transformVector(normal);
    // The x scale alone converts the distance, which fits uniform scaling: a local distance of 5
    // under scale 2 is reported as 10.
    return node->makeMeshHit(
        transform.transformPoint(local), transform.transformVector(normal),
        static_cast<int>(source.mFirstIndex) + best.mObject, best.mTriangle,
        best.mDistance * transform.getScaleFactor().x,
        std::make_shared<zopGraphics::HitTypeInfoRay>(transform, localOrigin, localDirection));
}

cDatasetHitTester::HitPtr cDatasetHitTester::ownSphereTest(std::shared_ptr<zopGraphics::cNode> const& node,
                                                           zopGraphics::sSphereQuery const& query,
                                                           uint8_t anyHit)
{
    if (mMode != kModels)
        return nullptr;
    std::vector<sSource> list = sources();
    if (list.empty())
        return nullptr;
    sSource const& source = list.front();
    kwrGeometry::cPartitionedMeshSet const& set = *source.mSet;
    sSphereFilter filter{query.center,    query.radiusSquared, query.referencePoint,
                         query.direction, query.parameter,     anyHit != 0};

    // This branch looks at no triangles: one accepted partition of a visible model is enough. The
    // hit carries zero vectors and distance 0, so it tells that something is in reach, not where.
    if (anyHit)
    {
        for (PartitionData const& record : filter.collect(set, 0))
            if (!isMoved(source, record.mObjectIndex) && meshOf(set, record.mObjectIndex).isVisible())
                return std::make_unique<zopGraphics::GeometryHit>(node, Vec3{}, Vec3{}, 0.0f);
        for (uint32_t object : source.mMoved)
        {
            MeshNodePtr meshNode = source.mMeshNode(object);
            if (!meshNode || !meshOf(set, object).isVisible())
                continue;
            Transform const inverse = Transform::getInverse(meshNode->getTransform());
            // Radius and threshold stay as they are while the rest moves into the model's frame;
            // that too relies on a transform that keeps lengths and angles.
            sSphereFilter moved{inverse.transformPoint(query.center),
                                query.radiusSquared,
                                inverse.transformPoint(query.referencePoint),
                                inverse.transformVector(query.direction),
                                query.parameter,
                                true};
            for (PartitionData const& record : moved.collect(set, set.getObjectInfo(object).mHomePartition))
                if (record.mObjectIndex == object)
                    return std::make_unique<zopGraphics::GeometryHit>(node, Vec3{}, Vec3{}, 0.0f);
        }
        return nullptr;
    }

    // Nearest front-facing triangle centroid within the radius and the view cone.
    // Moved models are tested in the tested node's frame: their centroids and
    // normals go through the model's own transform first.
    HitPtr result;
    float nearest = kFar;
    auto testRecords = [&](sSphereFilter& partitions, uint32_t start, bool moved, auto const& accept)
    {
        for (PartitionData const& record : partitions.collect(set, start))
        {
            uint32_t object = record.mObjectIndex;
            if (!accept(object) || !meshOf(set, object).isVisible())
                continue;
            MeshNodePtr meshNode = source.mMeshNode(object);
            if (!meshNode)
                continue;
            auto const& mesh = *meshNode->getTriangleMesh();
            Transform const own = moved ? Transform(meshNode->getTransform()) : Transform();
            forEachTriangle(
                mesh, record,
                [&](uint32_t t)
                {
                    uint32_t a, b, c;
                    mesh.getTriangle(t, a, b, c);
                    auto const& v = mesh.getVertices();
                    // With an identity transform, corners (0,0,0), (3,0,0) and (0,3,0) give the
                    // centroid (1,1,0) and the normal (0,0,9). A query direction of (0,0,-1) makes
                    // their dot product -9, so the triangle counts as front-facing.
                    Vec3 centroid = own.transformPoint((v[a] + v[b] + v[c]) / 3.0f);
                    Vec3 normal = own.transformVector((v[b] - v[a]).cross(v[c] - v[a]));
                    float distance = (query.center - centroid).length();
                    // The first of equally near triangles stays, so one listed in several
                    // partitions does no harm. The facing test needs just the sign, so the normal
                    // is normalised only for the hit; edge-on and degenerate triangles give 0 and
                    // are dropped.
                    if (distance >= nearest || distance > query.radius ||
                        normalised(centroid - query.referencePoint).dot(query.direction) <= query.parameter ||
                        normal.dot(query.direction) >= 0)
                        return;
                    nearest = distance;
                    result = meshNode->makeMeshHit(
                        centroid, normalised(normal), static_cast<int>(object), static_cast<int>(t), distance,
                        std::make_shared<zopGraphics::HitTypeInfoSphere>(Transform()));
                });
        }
    };
    // Partitions are gathered by radius alone here, because a box whose nearest point lies outside
    // the cone can still hold centroids inside it. The cone is tested per triangle instead.
    filter.mCone = false;
    testRecords(filter, 0, false, [&](uint32_t object) { return !isMoved(source, object); });
    for (uint32_t object : source.mMoved)
    {
        MeshNodePtr meshNode = source.mMeshNode(object);
        if (!meshNode || object >= set.getObjectCount())
            continue;
        Transform const inverse = Transform::getInverse(meshNode->getTransform());
        // Serves the partition search alone, so with the cone off it needs no eye, direction or
        // threshold. The triangles are still measured against the original query.
        sSphereFilter moved{inverse.transformPoint(query.center), query.radiusSquared, {}, {}, 0, false};
        testRecords(moved, set.getObjectInfo(object).mHomePartition, true,
                    [object](uint32_t other) { return other == object; });
    }
    return result;
}

} // namespace zopVolumeApp
