#include "geometry/cPartitionedMeshSet.h"

#include "ExceptionMessage.h"
#include "GeneratedScene.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using kwrGeometry::cAABBPartitionedSetBase;
using kwrGeometry::cPartitionedMeshSet;
using kwrGeometry::MeshPtr;
using Vector3 = zopMath::Vector3<float>;

namespace
{

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr char kPrematureEnd[] = "cAABBPartitionedSetBase::read: End of file reached prematurely.";

std::vector<unsigned char> streamOf(cPartitionedMeshSet const& set)
{
    zopIO::cBufferOutputStream out;
    set.write(out);
    auto buffer = out.getBuffer();
    return {buffer->getData(), buffer->getData() + buffer->getSize()};
}

std::unique_ptr<zopIO::cBufferInputStream> inputOf(std::vector<unsigned char> const& bytes)
{
    auto buffer = std::make_shared<zopIO::ByteBuffer>(bytes.data(), static_cast<int>(bytes.size()));
    return std::make_unique<zopIO::cBufferInputStream>(buffer);
}

// Depth-first text of the tree's shape, bounds and leaf records.
std::string describe(cAABBPartitionedSetBase const& set, uint32_t index = 0)
{
    auto const& p = set.getPartition(index);
    std::string text = "(" + std::to_string(p.mBounds.minimum.x) + " " + std::to_string(p.mBounds.maximum.z);
    if (p.isLeaf())
    {
        for (auto const& record : p.mData)
        {
            text += " o" + std::to_string(record.mObjectIndex) + ":";
            for (uint32_t primitive : record.mPrimitives)
                text += " " + std::to_string(primitive);
        }
        return text + ")";
    }
    return text + describe(set, static_cast<uint32_t>(p.mFirstChild)) +
           describe(set, static_cast<uint32_t>(p.mSecondChild)) + ")";
}

struct sHit
{
    int32_t mMesh = -1;
    int32_t mTriangle = -1;
    float mDistance = kLargest;
};

// Every triangle of every mesh whose box the ray meets (a triangle outside its
// mesh's box cannot be hit), tested in mesh and triangle order.
// The nearest hit among the meshes that takes (when given) lets through.
sHit bruteForce(zopCore::cArray<MeshPtr> const& meshes, Vector3 const& origin, Vector3 const& direction,
                bool (*takes)(uint32_t) = nullptr)
{
    sHit best;
    // The same arithmetic as the set: towards the end point origin + direction.
    Vector3 towards = (origin + direction) - origin;
    Vector3 unit = towards / towards.length();
    for (uint32_t m = 0; m < meshes.count(); ++m)
    {
        if (takes && !takes(m))
            continue;
        auto const& mesh = *meshes[m];
        auto box = mesh.getBoundingBox(false);
        float entry, exit;
        if (!kwrGeometry::clipRayToBox(origin, unit, box.minimum, box.maximum, entry, exit))
            continue;
        Vector3 const* vertices = mesh.getVertices().data();
        kwrGeometry::cTriangleSimplex const* triangles = mesh.getTriangles().data();
        for (uint32_t t = 0; t < mesh.getTriangleCount(); ++t)
        {
            kwrGeometry::cTriangleSimplex const& s = triangles[t];
            float hit, u, v;
            if (kwrGeometry::castRayAtTriangle(origin, unit, vertices[s[0]], vertices[s[1]], vertices[s[2]],
                                               true, hit, u, v) &&
                hit < best.mDistance)
                best = {static_cast<int32_t>(m), static_cast<int32_t>(t), hit};
        }
    }
    return best;
}

class SceneFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sMeshes = new zopCore::cArray<MeshPtr>(generatedScene::makeScene(3, 30, 31));
        sSet = cPartitionedMeshSet::build(*sMeshes, 100, nullptr, true).release();
    }
    static void TearDownTestSuite()
    {
        delete sSet;
        delete sMeshes;
    }

    static zopCore::cArray<MeshPtr>* sMeshes;
    static cPartitionedMeshSet* sSet;
};

zopCore::cArray<MeshPtr>* SceneFixture::sMeshes = nullptr;
cPartitionedMeshSet* SceneFixture::sSet = nullptr;

} // namespace

TEST(PartitionedMeshSetTest, SmallSets)
{
    auto empty = cPartitionedMeshSet::build({}, 10, nullptr, true);
    int32_t triangle = 0;
    float distance = 0;
    EXPECT_EQ(empty->intersect({0, 0, 0}, {1, 0, 0}, triangle, distance), -1);
    EXPECT_EQ(distance, kLargest);
    EXPECT_TRUE(empty->getPartition(0).mBounds.isEmpty());

    zopCore::cArray<MeshPtr> one;
    one.append(generatedScene::makeSphere({0, 0, 0}, 1, 2, 3, 1));
    auto single = cPartitionedMeshSet::build(one, 12, nullptr, true);
    ASSERT_EQ(single->getPartitionCount(), 1u);
    EXPECT_EQ(single->getPartition(0).mData[0].mPrimitives.count(), 12u);
    EXPECT_EQ(single->getObjectInfo(0).mHomePartition, 0u);

    // Identical centres: no axis separates, so the items alternate.
    zopCore::cArray<MeshPtr> twins;
    twins.append(generatedScene::makeSphere({0, 0, 0}, 1, 2, 3, 1));
    twins.append(twins[0]);
    auto pair = cPartitionedMeshSet::build(twins, 100, nullptr, false);
    auto const& root = pair->getPartition(0);
    EXPECT_EQ(pair->getPartition(uint32_t(root.mFirstChild)).mData[0].mObjectIndex, 1u);
    EXPECT_EQ(pair->getPartition(uint32_t(root.mSecondChild)).mData[0].mObjectIndex, 0u);
    EXPECT_EQ(pair->getPartition(uint32_t(root.mSecondChild)).mBounds, twins[0]->getBoundingBox(false));

    // Four equal meshes on the corners of a square: x and y cost the same, x is kept.
    zopCore::cArray<MeshPtr> square;
    for (Vector3 corner : {Vector3{0, 0, 0}, Vector3{4, 0, 0}, Vector3{0, 4, 0}, Vector3{4, 4, 0}})
        square.append(generatedScene::makeSphere(corner, 1, 2, 3, 1));
    auto tie = cPartitionedMeshSet::build(square, 100, nullptr, true);
    auto const& lower = tie->getPartition(uint32_t(tie->getPartition(0).mFirstChild));
    ASSERT_EQ(lower.mData.count(), 2u);
    EXPECT_EQ(lower.mData[0].mObjectIndex, 0u);
    EXPECT_EQ(lower.mData[1].mObjectIndex, 2u);

    EXPECT_EQ(messageOf([&] { pair->getPartition(99); }), "Index outside of array bounds");
    EXPECT_EQ(messageOf([&] { cPartitionedMeshSet::build(one, 0, nullptr, false); }),
              "Maximum primitives per partition must be at least 1");
    EXPECT_EQ(messageOf([&] { pair->splitPartition(99); }), "Index outside of array bounds");
}

TEST_F(SceneFixture, ConcurrentBuildGivesTheSameTreeAndEveryTriangleRestsInOneLeaf)
{
    auto serial = cPartitionedMeshSet::build(*sMeshes, 100, nullptr, false);
    EXPECT_EQ(describe(*serial), describe(*sSet));
    EXPECT_EQ(serial->getPartitionCount(), sSet->getPartitionCount());
    // Split from the meshes' own triangles and centres, without the corners
    // the build keeps: the same tree.
    cPartitionedMeshSet plain(*sMeshes);
    plain.initialize(100);
    plain.splitAll();
    EXPECT_EQ(describe(plain), describe(*sSet));

    std::vector<std::vector<int>> seen(sMeshes->count());
    for (uint32_t m = 0; m < sMeshes->count(); ++m)
        seen[m].assign((*sMeshes)[m]->getTriangleCount(), 0);
    for (uint32_t i = 0; i < sSet->getPartitionCount(); ++i)
    {
        auto const& p = sSet->getPartition(i);
        if (!p.isLeaf())
            continue;
        ASSERT_EQ(p.mData.count(), 1u);
        EXPECT_LE(p.mData[0].mPrimitives.count(), 100u);
        for (uint32_t t : p.mData[0].mPrimitives)
            ++seen[p.mData[0].mObjectIndex][t];
    }
    for (auto const& counts : seen)
        for (int count : counts)
            ASSERT_EQ(count, 1);
}

// Meshes that stay whole (no corners kept for them) first, last and between
// meshes split between their triangles, and one large mesh listed twice: the
// workers split them as the calling thread does, and the ray index's ranks
// follow the tree's leaves, so that of the twins' equally near hits the one
// the tree collects first wins, as in the tree's own test.
TEST(PartitionedMeshSetTest, WorkersSplitMixedMeshesAsTheCallingThread)
{
    zopCore::cArray<MeshPtr> meshes;
    meshes.append(generatedScene::makeSphere({0, 0, 0}, 0.3f, 2, 3, 1));
    meshes.append(generatedScene::makeSphere({1, 0, 0}, 0.4f, 40, 41, 2));
    meshes.append(generatedScene::makeSphere({2, 0, 0}, 0.3f, 3, 4, 3));
    meshes.append(generatedScene::makeSphere({0, 1, 0}, 0.4f, 30, 31, 4));
    meshes.append(meshes[1]);
    meshes.append(generatedScene::makeSphere({2, 1, 0}, 0.3f, 2, 3, 5));
    auto const shared = cPartitionedMeshSet::build(meshes, 100, nullptr, true);
    cPartitionedMeshSet plain(meshes);
    plain.initialize(100);
    plain.splitAll();
    EXPECT_EQ(describe(*shared), describe(plain));

    std::mt19937 random(29);
    std::uniform_real_distribution<float> position(-1.0f, 3.0f), direction(-1.0f, 1.0f);
    int twinHits = 0;
    for (int ray = 0; ray < 600; ++ray)
    {
        Vector3 const origin{position(random), position(random), 2.0f};
        Vector3 const towards{direction(random) * 0.3f, direction(random) * 0.3f, -1.0f};
        int32_t triangle = 0, treeTriangle = 0;
        float distance = 0, treeDistance = 0;
        int32_t const mesh = shared->intersect(origin, towards, triangle, distance);
        ASSERT_EQ(mesh, plain.intersectNearest(origin, towards, treeTriangle, treeDistance, 0)) << ray;
        EXPECT_EQ(triangle, treeTriangle) << ray;
        EXPECT_EQ(distance, treeDistance) << ray;
        twinHits += mesh == 1 || mesh == 4;
    }
    EXPECT_GT(twinHits, 20);
}

TEST_F(SceneFixture, WriteThenReadRestoresTheTreeWithoutSplitting)
{
    std::vector<unsigned char> bytes = streamOf(*sSet);
    ASSERT_EQ(std::string(reinterpret_cast<char const*>(bytes.data())), "PartitionedMeshSet");
    EXPECT_EQ(bytes[19], 1);
    auto input = inputOf(bytes);
    auto restored = cPartitionedMeshSet::build(*sMeshes, 100, input.get(), true);
    ASSERT_EQ(restored->getPartitionCount(), sSet->getPartitionCount());
    EXPECT_EQ(describe(*restored), describe(*sSet));
    for (uint32_t k = 0; k < sMeshes->count(); ++k)
        EXPECT_EQ(restored->getObjectInfo(k).mHomePartition, sSet->getObjectInfo(k).mHomePartition);
    for (uint32_t i = 0; i < sSet->getPartitionCount(); ++i)
    {
        bool inner = !sSet->getPartition(i).isLeaf();
        EXPECT_TRUE(!inner || restored->getPartition(i).mData[0].mPrimitives.isEmpty());
    }
    EXPECT_EQ(streamOf(*restored), bytes);

    // Another maximum or a centre off by 2e-4 does not match: built instead.
    auto other = inputOf(bytes);
    auto rebuilt = cPartitionedMeshSet::build(*sMeshes, 50, other.get(), false);
    EXPECT_NE(rebuilt->getPartitionCount(), sSet->getPartitionCount());
    std::vector<unsigned char> moved = bytes;
    size_t thirdCentre = 19 + 1 + 8 + 2 * 16;
    float x;
    std::memcpy(&x, &moved[thirdCentre], 4);
    x += 2e-4f;
    std::memcpy(&moved[thirdCentre], &x, 4);
    cPartitionedMeshSet fresh(*sMeshes);
    fresh.initialize(100);
    auto movedInput = inputOf(moved);
    EXPECT_FALSE(fresh.read(*movedInput));
    EXPECT_EQ(fresh.getPartitionCount(), 1u);
    EXPECT_EQ(fresh.getObjectInfo(0).mHomePartition, 0u);
}

TEST_F(SceneFixture, DamagedStreamsAreRejectedCleanly)
{
    std::vector<unsigned char> bytes = streamOf(*sSet);
    size_t header = 19 + 1 + 8 + 16 * sMeshes->count();
    // Every cut inside the partition records ends with the premature-end error;
    // cuts in the header are a mismatch. Sampled cut points keep the test fast.
    for (size_t cut = 0; cut < bytes.size(); cut += cut < header + 100 ? 1 : 20011)
    {
        std::vector<unsigned char> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        cPartitionedMeshSet set(*sMeshes);
        set.initialize(100);
        auto input = inputOf(part);
        if (cut < header)
        {
            EXPECT_FALSE(set.read(*input)) << cut;
        }
        else
        {
            EXPECT_EQ(messageOf([&] { set.read(*input); }), kPrematureEnd) << cut;
        }
        EXPECT_EQ(set.getPartitionCount(), 1u);
    }

    // Corrupted indices and counts never reach an unchecked access: the read
    // fails with an error or gives a tree whose every index is in range.
    std::mt19937 random(3);
    for (int round = 0; round < 40; ++round)
    {
        std::vector<unsigned char> damaged = bytes;
        size_t at = header + random() % (damaged.size() - header);
        damaged[at] = static_cast<unsigned char>(random());
        if (round % 3 == 0)
            damaged[at + 1 < damaged.size() ? at + 1 : at] = 0xFF;
        cPartitionedMeshSet set(*sMeshes);
        set.initialize(100);
        auto input = inputOf(damaged);
        try
        {
            if (set.read(*input))
            {
                // The walk of the tree itself, and (in some rounds, as building
                // it takes a while) the ray index made from its leaves.
                int32_t triangle;
                float distance;
                set.cAABBPartitionedSet::intersect({-1, -1, -1}, {1, 1.1f, 1.2f}, triangle, distance, 0);
                if (round % 8 == 0)
                    set.intersect({-1, -1, -1}, {1, 1.1f, 1.2f}, triangle, distance);
            }
        }
        catch (zopCore::cExceptionBase const&)
        {
        }
    }
}

TEST_F(SceneFixture, RayPicksMatchBruteForce)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> position(-1.0f, 3.0f), direction(-1.0f, 1.0f);
    int hits = 0;
    for (int ray = 0; ray < 1000; ++ray)
    {
        Vector3 origin{position(random), position(random), position(random)};
        Vector3 towards{direction(random), direction(random), direction(random)};
        if (towards.length() < 0.01f)
            continue;
        sHit expected = bruteForce(*sMeshes, origin, towards);
        int32_t triangle = 0;
        float distance = 0;
        int32_t mesh = sSet->intersect(origin, towards, triangle, distance);
        ASSERT_EQ(distance, expected.mDistance) << ray;
        EXPECT_EQ(mesh, expected.mMesh) << ray;
        EXPECT_EQ(triangle, expected.mTriangle) << ray;
        int32_t slowTriangle = 0;
        float slowDistance = 0;
        EXPECT_EQ(sSet->cAABBPartitionedSet::intersect(origin, towards, slowTriangle, slowDistance, 0), mesh);
        EXPECT_EQ(slowTriangle, triangle);
        hits += mesh >= 0;
    }
    EXPECT_GT(hits, 100);

    int32_t triangle = 0;
    float distance = 0;
    EXPECT_EQ(sSet->intersect({0, 0, 0}, {0, 0, 0}, triangle, distance), -1);
    EXPECT_EQ(triangle, -1);
}

// The meshes the caller refuses are passed over, each triangle's mesh told
// right wherever the ray index's ranks change from one mesh to the next.
TEST_F(SceneFixture, RayPicksPassOverRefusedMeshes)
{
    auto const takes = [](uint32_t mesh) { return mesh % 3 != 1; };
    std::mt19937 random(23);
    std::uniform_real_distribution<float> position(-1.0f, 3.0f), direction(-1.0f, 1.0f);
    int refusedNearest = 0;
    for (int ray = 0; ray < 1000; ++ray)
    {
        Vector3 const origin{position(random), position(random), position(random)};
        Vector3 const towards{direction(random), direction(random), direction(random)};
        if (towards.length() < 0.01f)
            continue;
        sHit const expected = bruteForce(*sMeshes, origin, towards, +takes);
        int32_t triangle = 0;
        float distance = 0;
        int32_t const mesh = sSet->intersect(origin, towards, triangle, distance, takes);
        ASSERT_EQ(distance, expected.mDistance) << ray;
        EXPECT_EQ(mesh, expected.mMesh) << ray;
        EXPECT_EQ(triangle, expected.mTriangle) << ray;
        int32_t anyTriangle = 0;
        refusedNearest += sSet->intersect(origin, towards, anyTriangle, distance) != mesh;
    }
    EXPECT_GT(refusedNearest, 50);
}
