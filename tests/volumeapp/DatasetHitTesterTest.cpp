#include "ProsectionFixtures.h"
#include "TempFolder.h"

#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/HitRecords.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"
#include "volumeapp/cDatasetHitTester.h"
#include "volumeapp/cMeshModel.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zopVolumeApp;
using Vec3 = zopMath::Vector3<float>;

namespace
{

// A tetrahedron with its right-angle corner at the offset; its slanted face
// x + y + z = 1 (relative) faces +z.
std::shared_ptr<kwrGeometry::cTriangleMesh> tetrahedron(Vec3 const& offset)
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    uint32_t a = mesh->addVertex(offset);
    uint32_t b = mesh->addVertex(offset + Vec3(1, 0, 0));
    uint32_t c = mesh->addVertex(offset + Vec3(0, 1, 0));
    uint32_t d = mesh->addVertex(offset + Vec3(0, 0, 1));
    mesh->addTriangle(a, c, b);
    mesh->addTriangle(a, b, d);
    mesh->addTriangle(a, d, c);
    mesh->addTriangle(b, c, d);
    return mesh;
}

// Three models: 0 at the origin, 1 beside it along x, 2 right below model 0.
struct DatasetHitTesterFixture : ::testing::Test
{
    DatasetHitTesterFixture()
    {
        for (Vec3 offset : {Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(0, 0, -3)})
        {
            auto model = std::make_shared<cMeshModel>(zopCore::cString(),
                                                      static_cast<uint16_t>(mDataset->getModels().size() + 1),
                                                      tetrahedron(offset));
            mDataset->getModels().push_back(model);
            mNodes.push_back(&model->getMeshNode()->getTransform());
        }
        mDataset->getTransforms().setModelNodes(mNodes);
        mDataset->buildModelIndex();
    }

    // A ray straight down (-z) through (x, y) from z = 10.
    std::unique_ptr<zopGraphics::GeometryHit> down(cDatasetHitTester& tester, float x, float y,
                                                   float length = 1)
    {
        return tester.ownRayTest(mNode, mTransform, Vec3(x, y, 10), Vec3(0, 0, -length), {});
    }

    int objectIndex(zopGraphics::GeometryHit const* hit)
    {
        auto const* mesh = dynamic_cast<zopGraphics::MeshHit const*>(hit);
        return mesh ? mesh->getObjectIndex() : -100;
    }

    std::shared_ptr<cVolumeAppDataset> mDataset = std::make_shared<cVolumeAppDataset>();
    std::vector<zopGraphics::cTransform*> mNodes;
    std::shared_ptr<zopGraphics::cNode> mNode = std::make_shared<zopGraphics::cSeparator>();
    zopMath::TransformT<float> mTransform;
};

} // namespace

TEST_F(DatasetHitTesterFixture, RaysFindTheNearestModelAndFollowMovedOnes)
{
    cDatasetHitTester tester(cDatasetHitTester::kModels, mDataset);
    ASSERT_TRUE(tester.handlesHitTest());

    auto first = down(tester, 0.2f, 0.2f, 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(objectIndex(first.get()), 0);
    EXPECT_NEAR(first->getDistance(), 9.4f, 1e-4f); // the distance along the unit direction
    EXPECT_NEAR(first->getLocation().z, 0.6f, 1e-4f);
    EXPECT_GT(first->getNormal().z, 0.5f);
    EXPECT_EQ(objectIndex(down(tester, 3.2f, 0.2f).get()), 1);

    // Model 0 moved 10 along y: found where it is drawn; its old place shows model 2.
    mDataset->setModelTransform(
        0, zopMath::RigidBodyTransformT<float>(Vec3(0, 10, 0), zopMath::QuaternionT<float>::identity));
    auto moved = down(tester, 0.2f, 10.2f);
    ASSERT_TRUE(moved);
    EXPECT_EQ(objectIndex(moved.get()), 0);
    EXPECT_NEAR(moved->getLocation().y, 10.2f, 1e-4f);
    EXPECT_EQ(objectIndex(down(tester, 0.2f, 0.2f).get()), 2);
    // The meshes' own flags are untouched by a query.
    EXPECT_TRUE(mDataset->getPartitionedMeshSet()->getObject(0)->isVisible());

    // A moved model hidden from hit testing stays out of it.
    std::const_pointer_cast<kwrGeometry::cTriangleMeshBase>(mDataset->getPartitionedMeshSet()->getObject(0))
        ->setVisible(false);
    EXPECT_FALSE(down(tester, 0.2f, 10.2f));

    EXPECT_FALSE(down(tester, 0.2f, 0.2f, 0)); // a zero-length ray hits nothing
    EXPECT_FALSE(down(tester, 20, 20));
}

TEST_F(DatasetHitTesterFixture, OtherModesAndMissingPiecesReportNothing)
{
    cDatasetHitTester noDataset(cDatasetHitTester::kModels);
    EXPECT_FALSE(down(noDataset, 0.2f, 0.2f));
    cDatasetHitTester otherMode(7, mDataset);
    EXPECT_FALSE(down(otherMode, 0.2f, 0.2f));
    cDatasetHitTester noProsection(cDatasetHitTester::kProsection, mDataset);
    EXPECT_FALSE(down(noProsection, 0.2f, 0.2f));
    zopGraphics::sSphereQuery query{Vec3(0.3f, 0.3f, 0.3f), 5,   25, Vec3(0.3f, 0.3f, 10),
                                    Vec3(0, 0, -1),         0.5f};
    EXPECT_FALSE(noProsection.ownSphereTest(mNode, query, 0));
}

TEST_F(DatasetHitTesterFixture, ProsectionHitsResolveInEveryModelFile)
{
    TempFolder folder;
    folder.write("p/a.obj", prosectionFixtures::objTetrahedra({0, 3}));
    folder.write("p/b.ply", prosectionFixtures::plyTetrahedron(10));
    std::string error;
    auto prosection = std::make_shared<cProsection>(
        json11::Json::parse(R"({"models": [{"name": "a.obj"}, {"name": "b.ply"}]})", error),
        zopIO::cUNCPath(folder.path("p/")));
    ASSERT_TRUE(prosection->load(nullptr, false));
    mDataset->setActiveProsection(prosection);
    cDatasetHitTester tester(cDatasetHitTester::kProsection, mDataset);

    struct sCase
    {
        float mX;
        int mMeshNode;
    };
    for (sCase c : {sCase{0.2f, 0}, sCase{3.2f, 1}, sCase{10.2f, 2}})
    {
        auto hit = down(tester, c.mX, 0.2f);
        ASSERT_TRUE(hit) << c.mX;
        EXPECT_EQ(objectIndex(hit.get()), c.mMeshNode);
        EXPECT_EQ(hit->getNode(), prosection->getMeshNodes()[static_cast<size_t>(c.mMeshNode)]);
    }
}

TEST_F(DatasetHitTesterFixture, SpheresTakeTheNearestFrontFaceOrAnyReachedModel)
{
    cDatasetHitTester tester(cDatasetHitTester::kModels, mDataset);
    // Looking down at model 0 from above: its slanted face is the only one facing the eye.
    zopGraphics::sSphereQuery query{Vec3(0.3f, 0.3f, 0.6f), 1.0f,           1.0f,
                                    Vec3(0.3f, 0.3f, 10),   Vec3(0, 0, -1), 0.5f};
    auto nearest = tester.ownSphereTest(mNode, query, 0);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(objectIndex(nearest.get()), 0);
    EXPECT_EQ(dynamic_cast<zopGraphics::GeometryHit&>(*nearest).getTriangleIndex(), 3);

    // Looking up from below, the slanted face looks away: the bottom face is taken.
    zopGraphics::sSphereQuery below{Vec3(0.3f, 0.3f, 0.1f),  1.0f,          1.0f,
                                    Vec3(0.3f, 0.3f, -1.5f), Vec3(0, 0, 1), 0.5f};
    auto front = tester.ownSphereTest(mNode, below, 0);
    ASSERT_TRUE(front);
    EXPECT_EQ(dynamic_cast<zopGraphics::GeometryHit&>(*front).getTriangleIndex(), 0);

    // Any hit: a sphere that reaches model 1's box inside the cone, though no centroid lies within the
    // radius.
    zopGraphics::sSphereQuery reach{Vec3(3.5f, 0.5f, 1.2f), 0.3f,           0.09f,
                                    Vec3(3.5f, 0.5f, 10),   Vec3(0, 0, -1), 0.5f};
    EXPECT_FALSE(tester.ownSphereTest(mNode, reach, 0));
    auto any = tester.ownSphereTest(mNode, reach, 1);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->getDistance(), 0.0f);
    zopGraphics::sSphereQuery away{Vec3(20, 20, 20), 0.3f, 0.09f, Vec3(20, 20, 30), Vec3(0, 0, -1), 0.5f};
    EXPECT_FALSE(tester.ownSphereTest(mNode, away, 1));

    // A moved model answers where it is drawn.
    mDataset->setModelTransform(
        1, zopMath::RigidBodyTransformT<float>(Vec3(0, 10, 0), zopMath::QuaternionT<float>::identity));
    EXPECT_FALSE(tester.ownSphereTest(mNode, reach, 1));
    reach.center.y += 10;
    reach.referencePoint.y += 10;
    EXPECT_TRUE(tester.ownSphereTest(mNode, reach, 1));
}
