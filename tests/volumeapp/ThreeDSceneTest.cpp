/*
 * Drives the 3D scene as its host would: datasets are switched, models and planes added, frames
 * prepared, and the node tree, events and pictures checked. The first group of tests uses a tiny
 * dataset whose loading state is a plain flag, so each stage of loading can be reached by hand. A
 * model's mesh node first waits in a pending list and enters the dataset's mesh collection when a
 * frame is prepared. The second group loads a body dataset once, shares it between its tests and
 * renders it without a window. Those tests compare counts of lit or differing pixels instead of
 * stored pictures.
 */
#include "BodyDataset.h"
#include "SceneRendering.h"
#include "TestApplication.h"
#include "WaitFor.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/cFont.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cTexture.h"
#include "imaging/cUncompressedVolume.h"
#include "platform/foundation/MainLoop.h"
#include "volumeapp/c3DScene.h"
#include "volumeapp/cMeshModel.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

using namespace zopVolumeApp;
using platform::foundation::MainLoop;
using zopMath::Vector3;
using namespace std::chrono_literals;

namespace
{

class cTestScene : public c3DScene
{
public:
    cTestScene() : c3DScene(false) {}
    // The result is a reference, so the transform is a member and not a temporary.
    zopMath::TransformT<float> const& getSceneTransform() override { return mIdentity; }

private:
    zopMath::TransformT<float> mIdentity;
};

// A dataset whose loading state the test sets.
class cTestDataset : public cVolumeAppDataset
{
public:
    using cVolumeAppDataset::cVolumeAppDataset;
    // Answers from the flag alone, and setting the flag fires nothing. A test either sets it
    // before setDataset, so the scene finds a loaded dataset, or sets it later and fires the
    // loaded event itself.
    bool isLoaded() const override { return mLoaded; }
    bool mLoaded = false;
};

std::shared_ptr<cTestDataset> makeDataset(char const* identifier)
{
    auto dataset = std::make_shared<cTestDataset>(
        identifier, zopImaging::cDatasetReference(identifier, {}), zopMath::QuaternionT<float>(0, 0, 0, 1),
        zopMath::QuaternionT<float>(-0.70710677f, 0, 0, 0.70710677f),
        zopMath::QuaternionT<float>(-0.5f, 0.5f, -0.5f, 0.5f));
    // 16 voxels of size 1 along each axis, starting at the origin, put the volume's centre at (8,
    // 8, 8). The camera test relies on that, and the plane test on there being a colour volume at
    // all.
    dataset->addColorVolume(std::make_shared<zopImaging::cUncompressedVolume>(
                                zopImaging::cUncompressedVolume::kRGB, Vector3<uint32_t>{16, 16, 16},
                                zopMath::Vector3<int>{}, Vector3<float>{1, 1, 1}),
                            "Colour", {}, 0, {1, 1, 1});
    return dataset;
}

// The mesh is empty, which is enough here: the tests that use it look at node identity, ids and
// events, not at geometry.
std::shared_ptr<cMeshModel> makeModel(uint16_t objectId)
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    return std::make_shared<cMeshModel>("", objectId, mesh);
}

std::shared_ptr<cPlane> makePlane(uint32_t axis)
{
    return std::make_shared<cPlane>(axis, zopMath::Color4<float>(1, 1, 1, 1), "P", zopCore::cString());
}

// Expects the collection as the first child of the selected dataset node and returns null if
// another type of node is there. The selected node itself is used unchecked, so a dataset must be
// set first.
std::shared_ptr<zopGraphics::cStateInvariantMeshCollection> collectionOf(c3DScene const& scene)
{
    return std::dynamic_pointer_cast<zopGraphics::cStateInvariantMeshCollection>(
        scene.getDatasetSwitch()->getSelectedNode()->getNode(0));
}

// The test framework makes a new fixture for each test, so no planes, listeners or dataset carry
// over from one scene to the next.
struct ThreeDScene : ::testing::Test
{
    std::shared_ptr<cTestScene> mScene = std::make_shared<cTestScene>();
};

} // namespace

TEST_F(ThreeDScene, TreeHoldsOneDatasetNodeAcrossSwitches)
{
    auto const& body = mScene->getBodySpace();
    ASSERT_EQ(mScene->getRootNode()->getName().toStdString(), "3DScene");
    ASSERT_EQ(body->getNodes().count(), 3u);
    EXPECT_EQ(body->getNode(0)->getName().toStdString(), "Planes Node");
    EXPECT_EQ(body->getNode(1)->getName().toStdString(), "Models Root");
    EXPECT_EQ(body->getNode(2)->getName().toStdString(), "Pins");
    EXPECT_EQ(mScene->getModelsRoot()->getNode(0)->getName().toStdString(), "planeClipping");
    EXPECT_EQ(mScene->getRootNode()->findNode("Prosection Space", true), nullptr);

    auto a = makeDataset("A");
    auto b = makeDataset("B");
    mScene->setDataset(a);
    auto const firstNode = mScene->getDatasetSwitch()->getSelectedNode();
    mScene->setDataset(a);
    EXPECT_EQ(mScene->getDatasetSwitch()->getSelectedNode(), firstNode)
        << "the same dataset twice does nothing";
    // Goes to B and back to A. Each switch has to replace the dataset node, not add one, so the
    // count stays 1 while the name follows the dataset.
    for (auto const& dataset : {b, a})
    {
        mScene->setDataset(dataset);
        ASSERT_EQ(mScene->getDatasetSwitch()->getNodes().count(), 1u);
        auto const node = mScene->getDatasetSwitch()->getSelectedNode();
        EXPECT_EQ(node->getName(), dataset->getDatasetReference().getIdentifier());
        EXPECT_NE(collectionOf(*mScene), nullptr);
    }
    EXPECT_NE(mScene->getDatasetSwitch()->getSelectedNode(), firstNode) << "A gets a new node";
    // Null is a valid argument and empties the switch, so the last dataset does not stay in the
    // tree.
    mScene->setDataset(nullptr);
    EXPECT_EQ(mScene->getDatasetSwitch()->getNodes().count(), 0u);
    EXPECT_EQ(mScene->getDataset(), nullptr);
}

// Models arrive on the main thread while the dataset loads (the loader hands
// them over); their mesh nodes join the collection with the next frame, which
// the scene's root is told of, and changes of a model joined reach the root.
TEST_F(ThreeDScene, MeshNodesOfAddedModelsWaitUntilTheFrame)
{
    auto a = makeDataset("A");
    mScene->setDataset(a);
    int rootChanges = 0;
    mScene->getRootNode()->subtreeChanged.connect(this, [&](zopGraphics::cNode&) { ++rootChanges; });
    // 40000 is above 32767, the largest signed 16-bit value, so it reads back as 40000 - 65536 =
    // -25536.
    auto const model = makeModel(40000);
    a->getModelAddedEvent().fire(model);
    EXPECT_GE(rootChanges, 1) << "the root asks for the frame that takes the model in";
    EXPECT_EQ(model->getNode()->getHitObject(), -25536) << "the object id is read as signed 16 bits";
    EXPECT_EQ(mScene->getPendingMeshNodeCount(), 1u);
    // Between the event and the next frame the node is only pending, and the collection in the
    // tree is still untouched.
    EXPECT_EQ(collectionOf(*mScene)->getMeshes().count(), 0u);

    mScene->prepareFrame(nullptr);
    EXPECT_EQ(mScene->getPendingMeshNodeCount(), 0u);
    ASSERT_EQ(collectionOf(*mScene)->getMeshes().count(), 1u);
    EXPECT_EQ(collectionOf(*mScene)->getMeshes()[0], model->getNode());
    // Counted again from here, because joining the collection may itself have told the root.
    int const joined = rootChanges;
    model->getNode()->setEnabled(false);
    EXPECT_GT(rootChanges, joined);
    // The scene is a fixture member and outlives the counter that the listener holds by reference,
    // so the listener is removed within the test body.
    mScene->getRootNode()->subtreeChanged.disconnect(this);

    // A dataset switched away while still loading hands nothing to the next one.
    auto b = makeDataset("B");
    mScene->setDataset(b);
    a->getModelAddedEvent().fire(makeModel(7));
    EXPECT_EQ(mScene->getPendingMeshNodeCount(), 0u);

    // Already loaded: every model is pending at once.
    auto c = makeDataset("C");
    // The list is filled in place, without a model added event. The scene can therefore learn of
    // these two models only from the dataset's loaded state.
    c->getModels() = {makeModel(1), makeModel(2)};
    c->mLoaded = true;
    mScene->setDataset(c);
    EXPECT_EQ(mScene->getPendingMeshNodeCount(), 2u);
}

TEST_F(ThreeDScene, SwitchingAwayAndBackWhileLoadingRunsTheLoadedStepOnce)
{
    auto a = makeDataset("A");
    auto const model = makeModel(3);
    a->getModels() = {model};
    // The scene meets A twice while it loads. Were a listener left over from the first visit, the
    // loaded event below would reach the scene twice and each model would get two visibility
    // listeners.
    for (auto const& dataset : {a, makeDataset("B"), a})
        mScene->setDataset(dataset);
    int changes = 0;
    mScene->getPinsChangedEvent().connect(this, [&](bool) { ++changes; });

    a->mLoaded = true;
    EXPECT_NO_THROW(a->getModelsLoadedEvent().fire(a.get()));
    // Toggling gives a real change whatever visibility the model started with. A doubled listener
    // would count 2 here.
    model->setVisible(!model->isVisible());
    EXPECT_EQ(changes, 1) << "one visibility listener for the model";
}

TEST_F(ThreeDScene, SkinOpacityIsRememberedWithoutSkin)
{
    int opacityEvents = 0;
    int pinsEvents = 0;
    mScene->mSkinOpacityEvent.connect(this, [&](float) { ++opacityEvents; });
    mScene->getPinsChangedEvent().connect(this, [&](bool) { ++pinsEvents; });
    // 0.5005 is only 0.0005 away from 0.5, so the second call neither fires nor replaces the
    // stored value.
    mScene->setSkinOpacity(0.5f);
    mScene->setSkinOpacity(0.5005f);
    EXPECT_EQ(opacityEvents, 1) << "within 0.001 nothing changes";
    EXPECT_FLOAT_EQ(mScene->getSkinOpacity(), 0.5f);
    mScene->setSkinOpacity(0);
    mScene->setSkinOpacity(0);
    // One event for 0.5, none for 0.5005 and one for each of the two zeros make 3. The pins event
    // keeps the same count.
    EXPECT_EQ(opacityEvents, 3) << "0 always fires";
    EXPECT_EQ(pinsEvents, 3);
}

TEST_F(ThreeDScene, PlanesGetGeneratorSetsWhileAColourVolumeIsThere)
{
    auto plane = makePlane(2);
    mScene->addPlane(plane);
    // Adding a plane that is already there changes nothing: there is still one entry, and its
    // faces are in the tree once.
    mScene->addPlane(plane);
    ASSERT_EQ(mScene->getPlanes().size(), 1u);
    EXPECT_EQ(mScene->getPlanesNode()->getNodes().count(), 3u) << "the white material and both faces";
    // A generator set needs both a plane and a colour volume. Here the plane comes first, so the
    // set has to be made later, when the dataset arrives.
    EXPECT_EQ(mScene->getImageGeneratorSets().count(), 0u) << "no dataset yet";
    auto const imageFace = plane->getNode(zopGraphics::cSliceVisualization::kImageRoot);
    EXPECT_EQ(imageFace->getHitObject(), 2);
    EXPECT_EQ(imageFace->getHitType(), 2);

    mScene->setDataset(makeDataset("A"));
    EXPECT_EQ(mScene->getImageGeneratorSets().count(), 1u) << "the plane added before gets its set";
    // The plane lies on axis 2, so removing those of axis 0 must leave it alone.
    mScene->removePlanesOfAxis(0);
    EXPECT_EQ(mScene->getPlanes().size(), 1u);
    mScene->setDataset(nullptr);
    EXPECT_EQ(mScene->getImageGeneratorSets().count(), 0u);
    mScene->removePlane(plane);
    EXPECT_TRUE(mScene->getPlanes().empty());
    // Of the three nodes the two faces go with the plane. The white material belongs to the planes
    // node and stays.
    EXPECT_EQ(mScene->getPlanesNode()->getNodes().count(), 1u);
    // The test still holds the plane, so this shows that removal itself clears the slice image and
    // does not wait for the plane to be destroyed.
    EXPECT_EQ(plane->getColorImageTexture()->getImage(), nullptr);
}

TEST_F(ThreeDScene, HitTestersAndTheDragFollowTheDataset)
{
    auto plane = makePlane(2);
    mScene->addPlane(plane);
    EXPECT_EQ(plane->getNode(zopGraphics::cSliceVisualization::kImageRoot)->getHitTester(),
              mScene->getPlaneHitValidator());

    std::vector<int> dragged;
    int restored = 0;
    mScene->mDraggedModelEvent.connect(this, [&](int index) { dragged.push_back(index); });
    mScene->mModelRestoredEvent.connect(this, [&] { ++restored; });

    auto a = makeDataset("A");
    a->getModels() = {makeModel(1), makeModel(2)};
    a->mLoaded = true;
    mScene->setDataset(a);
    EXPECT_EQ(collectionOf(*mScene)->getHitTester(), mScene->getDatasetHitTester());
    // Without a partitioned mesh set the testers get no dataset: nothing is picked.
    EXPECT_EQ(mScene->getDatasetHitTester()->getDataset(), nullptr);
    EXPECT_EQ(mScene->getPlaneHitValidator()->getDataset(), nullptr);

    // Index 5 is past the two models, yet the setter takes and announces it. The missing model is
    // noticed when the transform is to be restored, which returns false and fires no restored
    // event.
    mScene->setDraggedModel(5);
    EXPECT_FALSE(mScene->restoreMeshTransform(5, true)) << "no such model";
    EXPECT_EQ(restored, 0);
    mScene->setDraggedModel(1);
    EXPECT_EQ(mScene->getDraggedModel(), 1);
    // Another dataset ends the drag: its model 1 is another model.
    mScene->setDataset(makeDataset("B"));
    EXPECT_EQ(mScene->getDraggedModel(), -1);
    // 5 and 1 come from the setter, -1 from the dataset switch. Ending a drag by a switch
    // announces the new index but does not count as a restored model.
    EXPECT_EQ(dragged, (std::vector<int>{5, 1, -1}));
    EXPECT_EQ(restored, 0);
}

TEST_F(ThreeDScene, TextLabelsAndCameraRange)
{
    // Set before the label is made: the new label takes the first of the three as its text colour.
    mScene->setTextLabelColors(zopMath::Color4<float>::kRed, zopMath::Color4<float>::kClear,
                               zopMath::Color4<float>::kBlue);
    auto const label = mScene->createTextLabel();
    auto const& region = label->getTextRegion();
    EXPECT_EQ(region.getFont()->getSize(), 72);
    EXPECT_TRUE(region.getFont()->isBold());
    EXPECT_EQ(region.getFont()->getName().toStdString(), "Arial");
    EXPECT_EQ(int(region.getAlignment()), 18);
    EXPECT_EQ(region.getTextColor(), zopMath::Color4<float>::kRed);
    EXPECT_FLOAT_EQ(label->getSize().x, 0.00025f);

    mScene->setDataset(makeDataset("A"));
    zopGraphics::cCamera camera(0, "camera");
    camera.setPosition({8, 8, 3000});
    mScene->updateCameraClipping(camera);
    // The volume's centre is 2992 ahead; radius = half the diagonal + 1000.
    float const radius = Vector3<float>{16, 16, 16}.length() / 2 + 1000;
    // The diagonal is 16 times the root of 3, about 27.71, so the radius is about 1013.86 and the
    // far distance about 4005.86. The camera stands at z = 3000 and the centre at z = 8, hence
    // 2992.
    EXPECT_NEAR(camera.getFarDistance(), 2992 + radius, 0.5f);
}

namespace
{

// The phantom's body dataset, loaded once: volumes, models, skin and mesh index.
class BodyScene : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. A failed assertion returns early and leaves
    // sDataset null, which SetUp checks again so that no test goes on without data.
    static void SetUpTestSuite()
    {
        std::filesystem::path const phantom = bodydataset::phantomFolder();
        ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
        auto dataset = bodydataset::openBodyDataset<cTestDataset>(
            phantom, bodydataset::phantomDatabase(phantom), {.volumes = true, .models = true});
        ASSERT_NE(dataset, nullptr);
        dataset->buildModelIndex();
        // Models load hidden (their files are read when first shown).
        for (auto const& model : dataset->getModels())
            model->setVisible(true);
        // Set before any scene sees the dataset, so setDataset makes all its models pending at
        // once and no loaded event is needed.
        dataset->mLoaded = true;
        sDataset = dataset;
        // One device for the suite: the models' nodes keep their GPU objects.
        sRenderer = std::make_unique<zopRenderTool::cHeadlessRenderer>();
    }
    static void TearDownTestSuite()
    {
        // The dataset goes before the renderer, because its models' nodes hold GPU objects of that
        // renderer's device.
        sDataset.reset();
        sRenderer.reset();
    }

    // The main loop is shared by the whole test program, so the clock installed here has to be
    // taken out again in the destructor.
    BodyScene() { MainLoop::main().setClock(mClock); }
    ~BodyScene() override
    {
        // The order matters: the scene first lets go of the shared dataset, then it is destroyed,
        // and then the main loop works off what is still queued. Only after that is the manual
        // clock removed.
        mScene->setDataset(nullptr);
        mScene.reset();
        MainLoop::main().runUntilIdle();
        MainLoop::main().setClock(nullptr);
    }

    void SetUp() override
    {
        ASSERT_NE(sDataset, nullptr);
        // The dataset outlives each test, so the state a test depends on is set anew here and not
        // taken over from the test before.
        sDataset->setCrossSectionTransform({sDataset->getColorVolume(0)->getCenter(), {}});
        mScene->setDataset(sDataset);
        mScene->setSkinOpacity(1);
        // Takes the pending models into the collection now, so a test can count or disable them
        // before its first render.
        mScene->prepareFrame(nullptr);
        // Seen from the front and a little above, superior up the picture,
        // brought to a size the camera's default range takes in.
        auto view = std::make_shared<zopGraphics::cTransform>();
        // With the real part last, as in the (0, 0, 0, 1) of makeDataset, 0.5 is the cosine of 60
        // degrees, so this turns by 120 degrees about x.
        view->setRotation(zopMath::QuaternionT<float>(0.8660254f, 0, 0, 0.5f));
        view->setScaleFactor({0.001f, 0.001f, 0.001f});
        auto centre = std::make_shared<zopGraphics::cTransform>();
        centre->setTranslation(sDataset->getColorVolume(0)->getCenter() * -1.0f);
        // The centring translation is in the volume's own units, so it has to act on the scene
        // before the scaling does. It therefore stands after the view transform and next to the
        // scene's root.
        mView->addNodes({view, centre, mScene->getRootNode()});
        mSettings.width = 120;
        mSettings.height = 160;
        mSettings.camera.eye = Vector3<float>{0, 0, 3};
    }

    // Makes one whole frame: pending models join first and plane images are updated next, so the
    // picture shows what was added since the last one.
    std::unique_ptr<zopImaging::cImage> render()
    {
        mScene->prepareFrame(nullptr);
        mScene->updatePlaneImages();
        return sRenderer->render(mView, mSettings);
    }
    // Frames until the plane shows a slice image.
    void waitForSliceImage(cPlane const& plane)
    {
        // The manual clock moves only when told to, so each round advances it by 50 ms. Otherwise
        // work in the main loop that waits for a time would not come due.
        auto const frame = [&]
        {
            mScene->updatePlaneImages();
            mClock->advance(50ms);
            MainLoop::main().runUntilIdle();
        };
        // The texture must already have an image, as its width is read unchecked. Anything
        // narrower than 50 pixels does not count as the slice yet.
        ASSERT_TRUE(waitFor([&] { return plane.getColorImageTexture()->getImage()->getWidth() >= 50; },
                            std::chrono::seconds(60), frame));
    }

    static inline std::shared_ptr<cTestDataset> sDataset;
    // The slice workers' redraw requests reach the main loop, as in the program.
    cTestApplication mApplication;
    // Members are built in the order of declaration and destroyed in reverse, so the application
    // above exists before the clock and the scene and outlives both.
    std::shared_ptr<platform::foundation::ManualClock> mClock =
        std::make_shared<platform::foundation::ManualClock>();
    std::shared_ptr<cTestScene> mScene = std::make_shared<cTestScene>();
    std::shared_ptr<zopGraphics::cSeparator> mView = std::make_shared<zopGraphics::cSeparator>();
    static inline std::unique_ptr<zopRenderTool::cHeadlessRenderer> sRenderer;
    zopRenderTool::sRenderSettings mSettings;
};

// What measure finds in a picture: the number of lit pixels and the first and last row that has
// one.
struct sPicture
{
    uint32_t lit = 0;
    // Starts at the largest value so that the first lit pixel always lowers it. If nothing is lit,
    // last minus first wraps round to 1, so the lit count has to be looked at as well.
    uint32_t firstLitRow = ~0u;
    uint32_t lastLitRow = 0;
};

// Adds up the first three of a pixel's four bytes: (10, 10, 10) gives 30 and is still dark, (11,
// 10, 10) is lit. The fourth byte is ignored.
bool isLit(zopImaging::cImage const& image, uint32_t x, uint32_t y)
{
    // Steps by the image's own row size, which may be larger than four bytes per pixel. The cast
    // makes the product size_t before it can overflow 32 bits.
    uint8_t const* p = image.getConstData() + size_t(y) * image.getRowBytes() + 4 * x;
    return p[0] + p[1] + p[2] > 30;
}

// Covers firstRow up to but not including endRow, cut off at the image height, so the defaults
// take in the whole picture. The rows reported count from the top of the image, not from firstRow.
sPicture measure(zopImaging::cImage const& image, uint32_t firstRow = 0, uint32_t endRow = ~0u)
{
    sPicture picture;
    for (uint32_t y = firstRow; y < std::min(endRow, image.getHeight()); ++y)
        for (uint32_t x = 0; x < image.getWidth(); ++x)
            if (isLit(image, x, y))
            {
                ++picture.lit;
                picture.firstLitRow = std::min(picture.firstLitRow, y);
                picture.lastLitRow = std::max(picture.lastLitRow, y);
            }
    return picture;
}

} // namespace

TEST_F(BodyScene, ShowsItsModelsAndKeepsTheSkinApart)
{
    auto const collection = collectionOf(*mScene);
    EXPECT_EQ(collection->getMeshes().count(), sDataset->getModels().size());
    auto const datasetNode = mScene->getDatasetSwitch()->getSelectedNode();
    ASSERT_EQ(datasetNode->getNodes().count(), 2u);
    EXPECT_EQ(datasetNode->getNode(1), sDataset->getSkinModel());
    EXPECT_EQ(sDataset->getSkinModel()->getNodes()[0]->getType(), zopGraphics::kFaceRenderOptionNode);

    mScene->setSkinVisible(false);
    sPicture const models = measure(*render());
    mScene->setSkinVisible(true);
    sPicture const withSkin = measure(*render());
    // The models fill a good part of the body's outline, and the skin covers them.
    EXPECT_GT(models.lit, mSettings.width * mSettings.height / 20);
    EXPECT_GT(withSkin.lit, models.lit);
    // The models have to light more than 120 * 160 / 20 = 960 pixels and span more than 80 rows,
    // so neither a small blob nor a thin band passes.
    EXPECT_GT(models.lastLitRow - models.firstLitRow, mSettings.height / 2);
}

TEST_F(BodyScene, ATransverseClippingPlaneRemovesTheSkinAboveItAndShowsTheSlice)
{
    collectionOf(*mScene)->setEnabled(false); // the skin alone
    auto const wholeImage = render();
    sPicture const whole = measure(*wholeImage);
    ASSERT_GT(whole.lit, 500u);
    // The top fifth of the lit rows stands for the head: with lit rows 20 to 140 it would end at
    // 20 + 120 / 5 = 44.
    uint32_t const head = whole.firstLitRow + (whole.lastLitRow - whole.firstLitRow) / 5;

    auto plane = makePlane(2);
    mScene->addPlane(plane);
    plane->setDrawState(kPlaneSliceImage);
    plane->setClipState(kPlaneClipFront);
    // SetUp placed this transform at the colour volume's centre, so that is where the plane cuts.
    mScene->updatePlaneTransforms(sDataset->getCrossSectionTransform());
    waitForSliceImage(*plane);
    auto const clipped = render();
    uint32_t const headBefore = measure(*wholeImage, 0, head).lit;
    // Keeps the next check meaningful: from 51 pixels on, headBefore / 20 is at least 2, so a
    // stray pixel may remain.
    ASSERT_GT(headBefore, 50u);
    EXPECT_LT(measure(*clipped, 0, head).lit, headBefore / 20) << "no skin is left around the head";
    EXPECT_GT(measure(*clipped, head, mSettings.height).lit, whole.lit / 4) << "the body below stays";

    // The plane's face shows the colour slice: hidden, its band looks different.
    plane->setDrawState(kPlaneNotDrawn);
    // Only the draw state has changed and the clipping stays on, so what differs between the two
    // pictures comes from the slice.
    auto const bare = render();
    uint32_t differing = 0;
    std::set<uint32_t> colours;
    for (uint32_t y = 0; y < clipped->getHeight(); ++y)
        for (uint32_t x = 0; x < clipped->getWidth(); ++x)
        {
            // One offset serves both pictures, as they come from the same renderer with the same
            // size settings.
            size_t const at = size_t(y) * clipped->getRowBytes() + 4 * x;
            uint8_t const* a = clipped->getConstData() + at;
            uint8_t const* b = bare->getConstData() + at;
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30)
            {
                ++differing;
                // Keeps the upper four bits of each channel, so close shades count as one colour:
                // 0x83 and 0x8F both become 8. Small differences in shading therefore do not pass
                // for variety.
                colours.insert(uint32_t(a[0] >> 4) << 8 | uint32_t(a[1] >> 4) << 4 | uint32_t(a[2] >> 4));
            }
        }
    EXPECT_GT(differing, mSettings.width) << "at least a row of the picture shows the slice";
    EXPECT_GT(colours.size(), 5u) << "a slice of the body, not a flat face";
}
