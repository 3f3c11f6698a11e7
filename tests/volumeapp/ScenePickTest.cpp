/*
 * Picks in a scene of the phantom body and compares what is met with a truth file that gives the
 * first object and distance for rays and the mask label for points on planes. Dataset, truth and
 * renderer are loaded once and shared by the suite, while each test has its own scene, so a test's
 * changes to the dataset must be undone afterwards. Scene picks start from a camera and involve
 * two helpers, the dataset's hit tester for models and the plane validator for slice planes. The
 * remaining tests call the validator, the hit records and the renderer's hit test directly.
 */
#include "DatasetRendering.h"
#include "SceneRendering.h"
#include "TestApplication.h"
#include "graphics/HitTesting.h"
#include "graphics/TransformNodes.h"
#include "graphics/cMeshRayCaster.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"
#include "io/JSON.h"
#include "io/cFile.h"
#include "platform/foundation/MainLoop.h"
#include "volumeapp/AfterFirstFrame.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/c3DScene.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cPlaneHitTestValidator.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace zopVolumeApp;
using platform::foundation::MainLoop;
using Vec3 = zopMath::Vector3<float>;

namespace
{

// The scene the picks run in. Its scene transform is a default-constructed one, so truth
// coordinates are used for cameras and compared with hit locations without conversion.
class cPickScene : public c3DScene
{
public:
    cPickScene() : c3DScene(false) {}
    zopMath::TransformT<float> const& getSceneTransform() override { return mIdentity; }

private:
    zopMath::TransformT<float> mIdentity;
};

// Reads elements 0 to 2. json11 gives 0 for a missing or non-numeric element, so an absent field
// becomes the origin instead of an error.
Vec3 vec(json11::Json const& array)
{
    return {float(array[0].number_value()), float(array[1].number_value()), float(array[2].number_value())};
}

// 50 of 100 is exactly half, so the ray through kCentre follows the camera's view direction.
// Another point would tilt the ray and fail the direction check in pickTheTruthRays.
constexpr zopMath::Dimension2<int> kViewport{100, 100};
constexpr zopMath::Point2<int> kCentre{50, 50};

// The phantom's body dataset and its truth file, loaded once for the suite.
class ScenePick : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        char const* dir = std::getenv("QRX_PHANTOM_DIR");
        // A failed ASSERT returns from the function, so no path is built from a null pointer.
        ASSERT_NE(dir, nullptr) << "QRX_PHANTOM_DIR is not set";
        std::filesystem::path const phantom(dir);
        sTruth =
            zopIO::parseJSONFile(zopIO::cFile((phantom / "truth" / "phantom-body.json").string().c_str()));
        sDataset = zopRenderTool::loadDataset((phantom / "datasets" / "phantom-body").string(), "");
        // Models load hidden; the hit tester looks at shown ones.
        for (auto const& model : sDataset->getModels())
            model->setVisible(true);
        sRenderer = std::make_unique<zopRenderTool::cHeadlessRenderer>();
    }
    static void TearDownTestSuite()
    {
        // Released here rather than at static destruction after main, and the dataset first, while
        // the renderer still exists.
        sDataset.reset();
        sRenderer.reset();
    }

    void SetUp() override
    {
        ASSERT_NE(sDataset, nullptr);
        mScene->setDataset(sDataset);
        mScene->prepareFrame(nullptr);
    }
    // Being in the destructor, this also runs after a failed assertion. It takes the shared
    // dataset from this test's scene and puts the cross section back at the volume's centre with
    // the default rotation, so the next test doesn't start from a plane position left by this one.
    ~ScenePick() override
    {
        mScene->setDataset(nullptr);
        sDataset->setCrossSectionTransform({sDataset->getColorVolume(0)->getCenter(), {}});
        // Members are destroyed after this body, so work still queued on the main loop runs while
        // the scene and the application exist.
        MainLoop::main().runUntilIdle();
    }

    // A pick through the viewport's centre of a camera at eye looking along
    // direction, seeing from near to far.
    std::shared_ptr<zopGraphics::NodeHit> pickAlong(Vec3 const& eye, Vec3 const& direction, float near,
                                                    float far, Vec3* rayStart = nullptr,
                                                    Vec3* rayEnd = nullptr)
    {
        zopGraphics::cCamera camera(zopGraphics::cCamera::Perspective, "pick");
        camera.setFarDistance(far);
        camera.setNearDistance(near);
        camera.setPosition(eye);
        // An up vector parallel to the view leaves the camera's roll undefined. Looking along {0,
        // 1, 0} therefore takes z as up, while {0, 0, 1} keeps y. The threshold of 0.9 presumes a
        // direction of length one.
        Vec3 const up = std::fabs(direction.y) > 0.9f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        camera.lookAt(eye + direction, up);
        Vec3 start, end;
        auto hit = mScene->pick(sRenderer->getRenderer(), camera, kCentre, kViewport, start, end);
        if (rayStart)
            *rayStart = start;
        if (rayEnd)
            *rayEnd = end;
        return hit;
    }

    // Adds the plane at the cross section, showing the slice image. (A plane
    // showing its image is placed when the image arrives; placed first, no
    // image is waited for.)
    void placeShowingSlice(std::shared_ptr<cPlane> const& plane)
    {
        mScene->addPlane(plane);
        // The plane is placed from the dataset's cross section, so callers set that transform
        // before they call this.
        mScene->updatePlaneTransforms(sDataset->getCrossSectionTransform());
        plane->setDrawState(kPlaneSliceImage);
    }

    // The transverse plane through the truth's heart level, showing its slice.
    std::shared_ptr<cPlane> addHeartPlane(json11::Json const& heart)
    {
        // Only the height comes from the heart's first probe; x and y are the body's centre. The
        // probe tests need the other probes at the same z, as they expect hits within 0.01 of each
        // point.
        Vec3 at = vec(sTruth["centre"]["point"]);
        at.z = vec(heart["probes"][0]["point"]).z;
        sDataset->setCrossSectionTransform({at, {}});
        auto plane =
            std::make_shared<cPlane>(2, zopMath::Color4<float>(1, 1, 1, 1), "Transverse", zopCore::cString());
        placeShowingSlice(plane);
        return plane;
    }

    // Each truth ray picks its first object where the truth puts its surface.
    void pickTheTruthRays(json11::Json::array const& rays);

    // Gives a null Json when the truth has no such plane. Reading probes from that yields an empty
    // array, so callers check for an object or for a probe found.
    static json11::Json heartPlane()
    {
        for (auto const& plane : sTruth["planes"].array_items())
            if (plane["name"].string_value() == "heart")
                return plane;
        return {};
    }

    static inline json11::Json sTruth;
    static inline std::shared_ptr<zopVolumeApp::cVolumeAppDataset> sDataset;
    static inline std::unique_ptr<zopRenderTool::cHeadlessRenderer> sRenderer;
    // The slice workers' redraw requests reach the main loop, as in the program.
    cTestApplication mApplication;
    // Declared after mApplication, so the scene is built once the application exists and is
    // destroyed before it.
    std::shared_ptr<cPickScene> mScene = std::make_shared<cPickScene>();
};

} // namespace

// Until the first frame is drawn the model index has no ray index: picks go
// through its partitions, then through the ray index, with the same answers.
TEST_F(ScenePick, PicksAlongTheTruthRaysFindTheirFirstObjects)
{
    EXPECT_EQ(mScene->getDatasetHitTester()->getDataset(), sDataset);
    EXPECT_EQ(mScene->getPlaneHitValidator()->getDataset(), sDataset);
    auto const& rays = sTruth["rays"].array_items();
    ASSERT_FALSE(rays.empty());
    // The dataset is shared by the suite, so this holds only while nothing run earlier has let the
    // index be built. The first round of picks depends on it to go through the partitions.
    ASSERT_FALSE(sDataset->isModelRayIndexReady());
    pickTheTruthRays(rays);

    // Announced by hand, as no frame is drawn here. The loop below only sleeps and polls, so the
    // index is built on another thread; the deadline turns a build that never ends into a failure
    // instead of a hang.
    afterFirstFrame::firstFrameDrawn();
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!sDataset->isModelRayIndexReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(sDataset->isModelRayIndexReady());
    pickTheTruthRays(rays);

    // Models are picked through the collection's tester only, never mesh by mesh.
    mScene->getDatasetHitTester()->setDataset(nullptr);
    // The scene still has its dataset and this same ray has hit in both rounds above, so the miss
    // comes from the tester having no dataset.
    EXPECT_FALSE(pickAlong(vec(rays[0]["origin"]), vec(rays[0]["direction"]), 10, 10000)->isValid());

    mScene->setDataset(nullptr);
    EXPECT_EQ(mScene->getDatasetHitTester()->getDataset(), nullptr);
    EXPECT_EQ(mScene->getPlaneHitValidator()->getDataset(), nullptr);
}

// A fatal assertion in here leaves only this helper: the remaining rays are skipped, the failure
// is recorded and the calling test carries on after the call.
void ScenePick::pickTheTruthRays(json11::Json::array const& rays)
{
    for (auto const& ray : rays)
    {
        Vec3 const origin = vec(ray["origin"]);
        Vec3 const direction = vec(ray["direction"]);
        Vec3 start, end;
        auto const hit = pickAlong(origin, direction, 10, 10000, &start, &end);
        SCOPED_TRACE(ray.dump());
        ASSERT_NE(hit, nullptr);
        ASSERT_TRUE(hit->isValid());
        EXPECT_EQ(hit->getType(), 1);
        EXPECT_EQ(c3DScene::getHitObjectId(hit), uint16_t(ray["firstObject"].int_value()));
        // The out ray runs along the camera's view from in front of the eye, and
        // the hit lies where the truth puts the first surface.
        Vec3 const along = end - start;
        // The out ray is scaled to length one before the comparison, so the truth's direction must
        // have length one too. The length of the difference is then about the angle between them
        // in radians.
        EXPECT_LT((along * (1 / along.length()) - direction).length(), 1e-4f);
        EXPECT_GT((start - origin).dot(direction), 0.0f);
        float const expected = float(ray["distance"].number_value());
        EXPECT_LT((hit->getLocation() - (origin + direction * expected)).length(), 0.5f);
        // The hit's distance counts from the ray's start, not from the eye. If the start is 10 in
        // front of the eye and the truth distance is 200, the location is 200 from the eye but
        // getDistance gives about 190.
        EXPECT_NEAR(hit->getDistance(), (hit->getLocation() - start).length(), 0.5f);
    }
}

// A miss comes back as an object rather than null, so callers must ask isValid. Its object id is
// 0, the same id an empty voxel gives.
TEST_F(ScenePick, AMissGivesAHitThatReportsNothing)
{
    Vec3 const centre = vec(sTruth["centre"]["point"]);
    // From beside the body, looking away from it.
    auto const hit = pickAlong(centre + Vec3{3000, 0, 0}, {1, 0, 0}, 10, 10000);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit->isValid());
    EXPECT_EQ(hit->getNode(), nullptr);
    EXPECT_EQ(c3DScene::getHitObjectId(hit), 0);
}

// Each probe is picked twice. With empty voxels refused, a labelled probe gives a plane hit and a
// probe of label 0 must act as if the plane were absent; with them accepted, both kinds give a
// plane hit carrying the probe's label, 0 included.
TEST_F(ScenePick, PlaneHitsCarryTheMaskLabelAndEmptyVoxelsLetThePickThrough)
{
    json11::Json const heart = heartPlane();
    ASSERT_TRUE(heart.is_object());
    auto const plane = addHeartPlane(heart);
    // The eye is this far from the plane on the side of smaller z, so the near distance has to be
    // less than 2. The picks use 0.5; the 10 used for the truth rays would cut the plane off.
    constexpr float kAbove = 2;
    int labelled = 0;
    int empty = 0;
    for (bool acceptEmpty : {false, true})
    {
        mScene->getPlaneHitValidator()->setAcceptingEmptyVoxels(acceptEmpty);
        for (auto const& probe : heart["probes"].array_items())
        {
            SCOPED_TRACE(probe.dump() + (acceptEmpty ? " accepting empty voxels" : ""));
            Vec3 const point = vec(probe["point"]);
            auto const label = uint16_t(probe["label"].int_value());
            // Looking down onto the plane from just above it.
            auto const hit = pickAlong(point - Vec3{0, 0, kAbove}, {0, 0, 1}, 0.5f, 100);
            ASSERT_NE(hit, nullptr);
            auto const* planeHit = dynamic_cast<PlaneHit const*>(hit.get());
            if (label != 0 || acceptEmpty)
            {
                ASSERT_NE(planeHit, nullptr);
                EXPECT_EQ(c3DScene::getHitObjectId(hit), label);
                EXPECT_EQ(planeHit->getHitObject(), 2) << "the plane's axis";
                EXPECT_EQ(hit->getType(), 2);
                EXPECT_LT((hit->getLocation() - point).length(), 0.01f);
                labelled += label != 0;
                continue;
            }
            ++empty;
            // On an empty voxel the plane is not there for the pick.
            EXPECT_EQ(planeHit, nullptr);
            // The same pick with the plane hidden serves as the expected answer. Whether a model
            // lies behind the probe doesn't matter, since both picks only have to agree, even on a
            // miss. The draw state is put back at once for the next probe.
            plane->setDrawState(kPlaneNotDrawn);
            auto const behind = pickAlong(point - Vec3{0, 0, kAbove}, {0, 0, 1}, 0.5f, 100);
            plane->setDrawState(kPlaneSliceImage);
            EXPECT_EQ(hit->isValid(), behind->isValid());
            EXPECT_EQ(hit->getNode(), behind->getNode());
            EXPECT_EQ(c3DScene::getHitObjectId(hit), c3DScene::getHitObjectId(behind));
        }
    }
    // Probes of only one kind would leave one of the branches above untried while the rest still
    // passed.
    EXPECT_GT(labelled, 0) << "the truth's probes include labelled voxels";
    EXPECT_GT(empty, 0) << "and empty ones";
}

TEST_F(ScenePick, AModelBehindAnEmptyPartOfThePlaneIsPicked)
{
    // A truth ray along z through the heart, with a transverse plane crossing the
    // ray outside the body (label 0), in front of the first object.
    json11::Json chosen;
    // The last matching ray is kept. Comparing floats exactly works because 0 and 1 are
    // represented without rounding.
    for (auto const& ray : sTruth["rays"].array_items())
        if (vec(ray["direction"]) == Vec3{0, 0, 1} && ray["through"].int_value() == 96)
            chosen = ray;
    ASSERT_TRUE(chosen.is_object());
    Vec3 const origin = vec(chosen["origin"]);
    float const firstHit = float(chosen["distance"].number_value());
    Vec3 const centre = vec(sTruth["centre"]["point"]);
    // Halfway between the volume's first slice (z = 0) and the top of the skin.
    float planeZ = 0;
    for (auto const& object : sTruth["objects"].array_items())
        if (object["name"].string_value() == "Skin")
            planeZ = vec(object["meshBounds"]["min"]).z / 2;
    // planeZ stays 0 if no object is named Skin. Skin bounds starting at z = 40 put the plane at z
    // = 20; an eye at z = -100 with its first surface 150 away meets the body at z = 50, behind
    // the plane, as the next check demands.
    ASSERT_GT(planeZ, 0.0f);
    ASSERT_LT(planeZ, origin.z + firstHit);
    sDataset->setCrossSectionTransform({Vec3{centre.x, centre.y, planeZ}, {}});
    auto plane =
        std::make_shared<cPlane>(2, zopMath::Color4<float>(1, 1, 1, 1), "Transverse", zopCore::cString());
    placeShowingSlice(plane);

    auto const through = pickAlong(origin, {0, 0, 1}, 10, 10000);
    EXPECT_EQ(through->getType(), 1);
    EXPECT_EQ(c3DScene::getHitObjectId(through), uint16_t(chosen["firstObject"].int_value()));
    EXPECT_NEAR(through->getLocation().z, origin.z + firstHit, 0.5);

    // Ray and plane are unchanged, only the switch differs, and now the pick stops at the plane.
    // Id 0 would also be reported for a miss, so the cast to PlaneHit is what shows that the plane
    // was met.
    mScene->getPlaneHitValidator()->setAcceptingEmptyVoxels(true);
    auto const onPlane = pickAlong(origin, {0, 0, 1}, 10, 10000);
    ASSERT_NE(dynamic_cast<PlaneHit const*>(onPlane.get()), nullptr);
    EXPECT_EQ(c3DScene::getHitObjectId(onPlane), 0);
    EXPECT_NEAR(onPlane->getLocation().z, planeZ, 0.01f);
}

TEST_F(ScenePick, TheValidatorReadsTheLabelInItsReferenceFrame)
{
    json11::Json const heart = heartPlane();
    json11::Json labelled;
    for (auto const& probe : heart["probes"].array_items())
        if (probe["label"].int_value() != 0)
            labelled = probe;
    ASSERT_TRUE(labelled.is_object());

    // The reference node sits behind a translation: raw hits are in the root's frame.
    Vec3 const shift{100, -50, 25};
    auto root = std::make_shared<zopGraphics::cSeparator>("root");
    auto translation = std::make_shared<zopGraphics::cTranslation>();
    // Assigns through the node's vector part, which sets the offset and leaves the rest of the
    // node alone.
    static_cast<Vec3&>(*translation) = shift;
    auto reference = std::make_shared<zopGraphics::cSeparator>("reference");
    // The translation acts on the siblings after it, so it must precede the reference node. A mask
    // point {10, 20, 30} is then at {110, -30, 55} in the root's frame, and the validator has to
    // take the shift off again before it reads the label.
    root->addNodes({translation, reference});
    auto face = std::make_shared<zopGraphics::cSeparator>("face");
    // The face is not put below root. It only supplies the object number 2 (the axis) and type 2
    // that hits on it take over; the frame comes from the reference node and the root passed to
    // validateHit.
    face->setHitInfo(2, 2, 0);

    cPlaneHitTestValidator validator(reference);
    // Makes a new hit for each call, as it is handed over in a unique_ptr. Distance 7 and the face
    // are checked at the end to show that they carry over into the plane hit.
    auto rawHit = [&](Vec3 const& at) {
        return std::make_unique<zopGraphics::GeometryHit>(face, at, Vec3{0, 0, 1}, 7.0f);
    };
    auto& renderer = sRenderer->getRenderer();
    Vec3 const point = vec(labelled["point"]);
    EXPECT_EQ(validator.validateHit(rawHit(point + shift), renderer, root), nullptr) << "no dataset";

    validator.setDataset(sDataset);
    auto const hit = validator.validateHit(rawHit(point + shift), renderer, root);
    auto const* planeHit = dynamic_cast<PlaneHit const*>(hit.get());
    ASSERT_NE(planeHit, nullptr);
    EXPECT_EQ(planeHit->getStructureId(), uint16_t(labelled["label"].int_value()));
    EXPECT_EQ(planeHit->getHitObject(), 2);
    EXPECT_EQ(planeHit->getDistance(), 7.0f);
    EXPECT_EQ(planeHit->getNode(), face);

    // Outside the mask volume the label reads 0.
    Vec3 const outside = point + shift + Vec3{-1e5f, 0, 0};
    // Null means the hit is refused. The same outside point is refused as an empty voxel here and
    // becomes a plane hit with id 0 once the switch is on.
    EXPECT_EQ(validator.validateHit(rawHit(outside), renderer, root), nullptr);
    validator.setAcceptingEmptyVoxels(true);
    auto const empty = validator.validateHit(rawHit(outside), renderer, root);
    ASSERT_NE(dynamic_cast<PlaneHit const*>(empty.get()), nullptr);
    EXPECT_EQ(static_cast<PlaneHit const&>(*empty).getStructureId(), 0);
}

TEST(SceneHitObjectId, ReadsModelIdsAndPlaneLabelsOnly)
{
    auto node = std::make_shared<zopGraphics::cSeparator>("node");
    auto hitOf = [&](auto hit, int64_t object, int type)
    {
        // Sets object and type only; a structure id given to a PlaneHit beforehand must survive
        // this, as the fourth case expects.
        hit->setObject(object, type, 0);
        return std::shared_ptr<zopGraphics::NodeHit>(std::move(hit));
    };
    auto label = std::make_unique<PlaneHit>(node, Vec3{1, 2, 3});
    label->setStructureId(40000);
    struct sCase
    {
        std::shared_ptr<zopGraphics::NodeHit> hit;
        uint16_t id;
    };
    // Model ids may arrive as negative 16-bit numbers: -25536 + 65536 = 40000. For type 2 the id
    // is the plane hit's label, never the axis, so a plain GeometryHit with object 2 gives 0. A
    // type that is neither model nor plane gives 0 even with object 17, and so does a null hit.
    sCase const cases[] = {
        {nullptr, 0},
        {hitOf(std::make_unique<zopGraphics::NodeHit>(node, Vec3{}, 1.0f), -25536, 1), 40000},
        {hitOf(std::make_unique<zopGraphics::NodeHit>(node, Vec3{}, 1.0f), 17, 1), 17},
        {hitOf(std::move(label), 2, 2), 40000},
        {hitOf(std::make_unique<zopGraphics::GeometryHit>(node, Vec3{}, Vec3{}, 1.0f), 2, 2), 0},
        {hitOf(std::make_unique<zopGraphics::NodeHit>(node, Vec3{}, 1.0f), 17, 5), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(c3DScene::getHitObjectId(cases[i].hit), cases[i].id) << "case " << i;
}

TEST(PlaneHitRecord, ConstructorsCloneAndReset)
{
    auto node = std::make_shared<zopGraphics::cSeparator>("node");
    node->setHitInfo(1, 2, 0);
    PlaneHit const located(node, Vec3{1, 2, 3});
    EXPECT_EQ(located.getDistance(), 0.0f);
    EXPECT_EQ(located.getLocation(), (Vec3{1, 2, 3}));
    // Taken from the node's hit info, as the constructor is given no object number.
    EXPECT_EQ(located.getHitObject(), 1);
    PlaneHit onTriangle(node, Vec3{1, 2, 3}, 4, 5.0f);
    EXPECT_EQ(onTriangle.getTriangleIndex(), 4);
    EXPECT_EQ(onTriangle.getDistance(), 5.0f);
    onTriangle.setStructureId(9);

    // clone returns a base pointer, so the cast fails unless the copy is a PlaneHit itself and not
    // just its geometry part.
    auto const copy = onTriangle.clone();
    auto const* copied = dynamic_cast<PlaneHit const*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getStructureId(), 9);
    EXPECT_EQ(copied->getTriangleIndex(), 4);
    // The cast selects the constructor from a GeometryHit; without it the copy constructor would
    // run and carry the label 9 along.
    EXPECT_EQ(PlaneHit(static_cast<zopGraphics::GeometryHit const&>(onTriangle)).getStructureId(), 0)
        << "made from a geometry hit, the label starts at 0";

    onTriangle.reset();
    EXPECT_EQ(onTriangle.getStructureId(), 0);
    EXPECT_FALSE(onTriangle.isValid());
    EXPECT_EQ(onTriangle.getNode(), nullptr);
}

// The renderer's hit test over every model's mesh node, cast through one index
// over all of them: each truth ray finds its first object where the truth puts
// it, at the distance and triangle of casting mesh by mesh, the nearest winning.
TEST_F(ScenePick, TheRendererPicksTheTruthRaysThroughOneIndexOverTheModels)
{
    auto root = std::make_shared<zopGraphics::cSeparator>();
    // Maps a hit's node back to its structure. Looking up a node that is not in the map adds it
    // with 0, so a miss shows as a wrong id.
    std::map<zopGraphics::cNode const*, uint16_t> structures;
    std::vector<std::shared_ptr<zopGraphics::cTriangleMeshNode>> meshes;
    for (auto const& model : sDataset->getModels())
        if (auto mesh = std::dynamic_pointer_cast<zopGraphics::cTriangleMeshNode>(model->getNode()))
        {
            root->addNode(mesh);
            structures[mesh.get()] = model->getStructureId();
            meshes.push_back(mesh);
        }
    ASSERT_GT(meshes.size(), 10u);
    zopGraphics::cMeshRayCaster caster;
    auto const& rays = sTruth["rays"].array_items();
    ASSERT_FALSE(rays.empty());
    for (auto const& ray : rays)
    {
        SCOPED_TRACE(ray.dump());
        Vec3 const origin = vec(ray["origin"]);
        Vec3 const direction = vec(ray["direction"]);
        // Takes the truth's origin and direction without a camera, so the distance counts from the
        // origin itself, unlike in a scene pick.
        auto const hit =
            sRenderer->getRenderer().hitTest(root, origin, direction, zopGraphics::kHitTestMeshes);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(structures[hit->getNode().get()], uint16_t(ray["firstObject"].int_value()));
        EXPECT_NEAR(hit->getDistance(), float(ray["distance"].number_value()), 0.5f);

        // The expected answer comes from trying every mesh in turn and keeping the smallest t. A
        // negative result is a miss, whose t is ignored. Root holds no transform node, so the same
        // origin and direction serve for each mesh.
        float nearest = std::numeric_limits<float>::max();
        int32_t triangle = -1;
        for (auto const& mesh : meshes)
        {
            float t = 0;
            int32_t const met = caster.castRay(mesh->getTriangleMesh(), origin, direction, t);
            if (met >= 0 && t < nearest)
            {
                nearest = t;
                triangle = met;
            }
        }
        // castRay measures t in lengths of the direction: with a direction of length 2, t = 50 is
        // a distance of 100. The comparison is exact, so both ways must come to the same float.
        EXPECT_EQ(hit->getDistance(), nearest * direction.length());
        EXPECT_EQ(hit->getTriangleIndex(), triangle);
    }
}
