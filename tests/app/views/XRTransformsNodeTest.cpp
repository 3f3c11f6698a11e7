/*
 * Checks the chain of transforms that places a dataset in the room, from the user's nodes down to
 * the dataset's own. Each test hands a dataset transform to a new node through initialize, and
 * setDataset then writes scale, rotation and translation into it. The expected values follow from
 * the volume's size in millimetres.
 */
#include "app/datasets/cQuoravexDataset.h"
#include "app/views/cXRTransformsNode.h"
#include "imaging/cUncompressedVolume.h"
#include "io/cPath.h"

#include <gtest/gtest.h>

#include <memory>

using Quoravex::cXRTransformsNode;

namespace
{
// A dataset whose first colour volume spans x 0..500, y 0..300 and z 0..depth mm.
std::shared_ptr<Quoravex::cQuoravexDataset> datasetOfDepth(unsigned depthDecimetres)
{
    auto dataset = std::make_shared<Quoravex::cQuoravexDataset>(
        json11::Json::object{{"identifier", "qrm-test"}, {"datasetVersion", "1.0"}},
        zopIO::cPath("/nonexistent"));
    // The size is voxels times spacing: 5 x 100 = 500 mm, 3 x 100 = 300 mm, and a depth of 18
    // gives 1800 mm.
    auto volume = std::make_shared<zopImaging::cUncompressedVolume>(
        zopImaging::cUncompressedVolume::kRGB, zopMath::Vector3<unsigned>{5, 3, depthDecimetres},
        zopMath::Vector3<int>{0, 0, 0}, zopMath::Vector3<float>{100.0f, 100.0f, 100.0f});
    dataset->addColorVolume(volume, "colour", {}, 0, {1.0f, 1.0f, 1.0f});
    return dataset;
}

struct sXRNode
{
    // Both members are already built when the constructor body runs, so initialize gets an
    // existing transform.
    sXRNode() { mNode->initialize(mDatasetTransform); }
    std::shared_ptr<zopGraphics::cTransform> mDatasetTransform =
        std::make_shared<zopGraphics::cTransform>("Dataset");
    std::shared_ptr<cXRTransformsNode> mNode = std::make_shared<cXRTransformsNode>();
};
} // namespace

TEST(XRTransformsNode, PlacementNodesLeadToTheDataset)
{
    sXRNode xr;
    std::vector<zopCore::cString> names;
    // The order is part of the check: the user's translation comes first, and the transform given
    // to initialize comes last.
    for (auto const& node : xr.mNode->getNodes())
        names.push_back(node->getName());
    EXPECT_EQ(names, (std::vector<zopCore::cString>{"UserTranslation", "UserHeight", "UserRotation",
                                                    "DatasetHeight", "Pose", "UserScale", "Dataset"}));
    EXPECT_EQ(xr.mNode->getName(), "XRTransforms");
}

TEST(XRTransformsNode, CentresTheVolumeAndLiftsItByItsSize)
{
    struct sCase
    {
        unsigned mDepth;
        float mHeight;
    };
    // For a depth of 18 the centre is (250, 150, 900) mm. Scaled by 0.001 and turned a quarter
    // about x, it becomes (0.25, -0.9, 0.15), which the translation (-0.25, 0.9, -0.15) brings to
    // the origin. The height node then lifts it by 0.9. The shallower volume is lifted further, to
    // 1.22.
    for (sCase const& c : {sCase{18, 0.9f}, sCase{12, 1.22f}})
    {
        sXRNode xr;
        xr.mNode->setDataset(datasetOfDepth(c.mDepth));
        auto const translation = xr.mDatasetTransform->getTranslation();
        EXPECT_NEAR(translation.x, -0.25f, 1e-6f);
        EXPECT_NEAR(translation.y, c.mDepth * 0.05f, 1e-6f);
        EXPECT_NEAR(translation.z, -0.15f, 1e-6f);
        EXPECT_NEAR(xr.mNode->getDatasetHeightNode()->getTranslation().y, c.mHeight, 1e-6f);
        EXPECT_NEAR(xr.mDatasetTransform->getScaleFactor().x, 0.001f, 1e-9f);
        // The volume's centre lands at the node's origin, lifted to the height.
        auto const centre =
            xr.mNode->getAccumulatedTransform().transformPoint({250.0f, 150.0f, c.mDepth * 50.0f});
        EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
        EXPECT_NEAR(centre.y, c.mHeight, 1e-5f);
        EXPECT_NEAR(centre.z, 0.0f, 1e-5f);
    }
}

TEST(XRTransformsNode, ADatasetWithoutVolumesIsOnlyScaledAndTurned)
{
    sXRNode xr;
    xr.mNode->setDataset(std::make_shared<Quoravex::cQuoravexDataset>(
        json11::Json::object{{"identifier", "qrm-test"}, {"datasetVersion", "1.0"}},
        zopIO::cPath("/nonexistent")));
    EXPECT_EQ(xr.mDatasetTransform->getTranslation(), (zopMath::Vector3<float>{0.0f, 0.0f, 0.0f}));
    // The cosine of 45 degrees, so the quarter turn is made even when there is no volume to
    // centre.
    EXPECT_NEAR(xr.mDatasetTransform->getRotation().w, 0.70710677f, 1e-6f);
}
