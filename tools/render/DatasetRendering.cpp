/*
 * Opens a dataset folder and draws it to an image, either as a 3D scene or as one cross-section.
 * loadDataset reads the JSON files and opens volumes, models and pins; renderOpenedDataset then
 * picks the path. For the 3D path a cDatasetScene has to be constructed, waited for and prepared
 * with the camera before its root is drawn, because meshes and slice images arrive over several
 * passes. The camera framing, toView and the body view all use the same centre, rotation and
 * scale, and must stay in agreement.
 */
#include "DatasetRendering.h"

#include "core/cExceptionBase.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cTexture.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "io/JSON.h"
#include "io/cFile.h"
#include "io/cPath.h"
#include "math/QuaternionT.h"
#include "morphidex/cMorphidex.h"
#include "platform/foundation/MainLoop.h"
#include "volumeapp/c3DScene.h"
#include "volumeapp/cCrossSectionScene.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace zopRenderTool
{

namespace
{

namespace fs = std::filesystem;
using zopMath::Vector3;
using Clock = std::chrono::steady_clock;

// How long the slice images may take before the frame is drawn without them.
constexpr auto kSliceImageTimeout = std::chrono::seconds(20);
// The 3D scene is brought to about a metre's size so the camera's default
// depth range takes it in.
constexpr float kSceneScale = 0.001f;

// A dataset opened completely before it is shown.
class cOpenedDataset : public zopVolumeApp::cVolumeAppDataset
{
public:
    using cVolumeAppDataset::cVolumeAppDataset;
    // Answers true from construction on, whatever has been read so far, so an instance should be
    // handed to a scene only after loadDataset has gone through all its steps.
    bool isLoaded() const override { return true; }
};

// The 3D scene drawn in the dataset's own coordinates.
class cToolScene : public zopVolumeApp::c3DScene
{
public:
    cToolScene() : c3DScene(false) {}
    zopMath::TransformT<float> const& getSceneTransform() override { return mIdentity; }

private:
    // Kept as a member because getSceneTransform returns a reference, which has to outlive the
    // call.
    zopMath::TransformT<float> mIdentity;
};

// The existence check comes first so that the error names the path that was tried.
json11::Json readJson(fs::path const& file)
{
    if (!fs::exists(file))
        throw zopCore::cExceptionBase(zopCore::cString::format("No file at '%s'.", file.string()));
    return zopIO::parseJSONFile(zopIO::cFile(file.string().c_str()));
}

// A texture or image that is still absent counts as not there yet, and so does an image narrower
// than 50 pixels.
bool hasSliceImage(zopVolumeApp::cPlane const& plane)
{
    auto const& texture = plane.getColorImageTexture();
    return texture && texture->getImage() && texture->getImage()->getWidth() >= 50;
}

// A plane's generator is done once its refined (interpolated) image has been
// taken and its follow-up asked for nothing more.
bool isSettled(zopVolumeApp::cPlaneImageGenerators const& sets, size_t index)
{
    auto& generator = sets.getGenerator(index);
    return sets.getState(index) == 3 && generator.isInterpolated() && !generator.isGenerating() &&
           !generator.isImageReady();
}

// Front view, superior up: the rotation turning the dataset's axes to the
// camera's, with the scale and the centring.
std::shared_ptr<zopGraphics::cSeparator> makeBodyView(std::shared_ptr<zopGraphics::cNode> const& content,
                                                      Vector3<float> const& centre,
                                                      zopMath::QuaternionT<float> const& rotation)
{
    auto view = std::make_shared<zopGraphics::cTransform>();
    view->setRotation(rotation);
    view->setScaleFactor({kSceneScale, kSceneScale, kSceneScale});
    auto centring = std::make_shared<zopGraphics::cTransform>();
    centring->setTranslation(centre * -1.0f);
    auto root = std::make_shared<zopGraphics::cSeparator>();
    // Points are centred first and then rotated and scaled, the same mapping as in toView. With
    // the first two nodes swapped, the unscaled centre would be subtracted from points already
    // scaled by 0.001.
    root->addNodes({view, centring, content});
    return root;
}

// The camera framing the dataset's box as the body view shows it.
zopGraphics::cCamera frameBox(zopMath::cBoundingBox<float> const& box,
                              zopMath::QuaternionT<float> const& rotation, sRenderSettings const& settings)
{
    Vector3<float> const centre = (box.minimum + box.maximum) * 0.5f;
    Vector3<float> low{1e30f, 1e30f, 1e30f};
    Vector3<float> high{-1e30f, -1e30f, -1e30f};
    // Each bit of the counter picks the minimum or maximum of one axis: corner 5 (binary 101) is
    // maximum x, minimum y, maximum z. All eight are needed, since after the rotation any of them
    // may hold an extreme. The huge start values give way to the first corner.
    for (int corner = 0; corner < 8; ++corner)
    {
        Vector3<float> const p{corner & 1 ? box.maximum.x : box.minimum.x,
                               corner & 2 ? box.maximum.y : box.minimum.y,
                               corner & 4 ? box.maximum.z : box.minimum.z};
        Vector3<float> const q = rotation.rotateVector((p - centre) * kSceneScale);
        low = {std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z)};
        high = {std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z)};
    }
    zopGraphics::cCamera camera(settings.camera.orthographic ? zopGraphics::cCamera::Orthographic
                                                             : zopGraphics::cCamera::Perspective,
                                zopCore::cString());
    camera.viewAll(low, high, settings.camera.up,
                   {static_cast<int>(settings.width), static_cast<int>(settings.height)});
    return camera;
}

std::unique_ptr<zopImaging::cImage>
renderScene(cHeadlessRenderer& renderer, std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset,
            sDatasetView const& view, sRenderSettings const& settings)
{
    cDatasetScene scene(dataset, view);
    auto const camera = scene.makeCamera(renderer, settings);
    // The result is not checked: after the timeout the frame is drawn with whatever has arrived,
    // whereas renderCrossSection throws when its images are late.
    scene.waitUntilReady(kSliceImageTimeout);
    scene.prepareFrame(camera);
    return renderer.render(scene.getRoot(), camera, settings);
}

// Polls every 2 ms for up to 20 seconds. Readiness is tested once more after the loop, so an image
// that arrives during the last sleep still counts, and waitForCompletion is reached only when
// there is one.
bool waitForImage(zopImaging::cCoordinatedSliceImageGenerator& generator)
{
    auto const deadline = Clock::now() + kSliceImageTimeout;
    while (Clock::now() < deadline && !generator.isImageReady())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return generator.isImageReady() && generator.waitForCompletion(-1);
}

std::unique_ptr<zopImaging::cImage>
renderCrossSection(cHeadlessRenderer& renderer,
                   std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset, uint32_t axis,
                   sRenderSettings const& settings)
{
    auto scene = std::make_shared<zopVolumeApp::cCrossSectionScene>(axis, 0, zopCore::cString());
    scene->setDataset(dataset);
    scene->setViewportSize(settings.width, settings.height, 1);
    scene->setWaitForBothImages(true);
    scene->setGeneratorsEnabled(true);
    // The mask is waited for first and the colour image only if that succeeded. Each wait has its
    // own deadline, so the two together can take up to about 40 seconds.
    if (!waitForImage(*scene->getMaskGenerator()) || !waitForImage(*scene->getColorGenerator()))
        throw zopCore::cExceptionBase("The section images were not ready in time.");
    scene->prepareForRender();
    auto image = renderer.render(scene->getRootNode(), *scene->getCamera(), settings);
    // The image has been rendered by now, so the generators can be turned off and the dataset
    // detached before the scene is released.
    scene->setGeneratorsEnabled(false);
    scene->setDataset(nullptr);
    return image;
}

} // namespace

// The centre is read through mDataset because the parameter has already been moved from; this
// relies on mDataset being declared before mCentre. The dataset needs at least one colour volume,
// which loadDataset ensures.
cDatasetScene::cDatasetScene(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> dataset,
                             sDatasetView const& view)
    : mDataset(std::move(dataset)), mPinManager(std::make_shared<zopVolumeApp::cPinManager>()),
      mScene(std::make_shared<cToolScene>()), mRotation(0.8660254f, 0, 0, 0.5f),
      mCentre(mDataset->getColorVolume(0)->getCenter())
{
    for (auto const& model : mDataset->getModels())
        model->setVisible(true);
    mScene->setDataset(mDataset);
    mScene->setSkinOpacity(1);
    if (view.pins)
    {
        mPinManager->setDataset(mDataset);
        mScene->initializePins(mPinManager, {zopVolumeApp::kPinSetTypeDataset});
        // Showing the dataset's pins marks their structures; nothing turns those
        // marks into shown pins yet, so the set's pins are shown directly as well.
        mPinManager->setPinsState(zopVolumeApp::kPinStateShowPins, zopVolumeApp::kPinSetTypeDataset);
        if (auto const pinSet = mPinManager->getPinSet(zopVolumeApp::kPinSetTypeDataset))
            pinSet->forEachPin([](zopVolumeApp::PinPtr const& pin) { pin->setVisible(true); });
        mScene->updatePinsForPlanes();
    }
    if (view.planes || view.clip)
    {
        // Clipping needs the plane of axis 2 even when no planes were asked for. So planes alone
        // gives three planes, clip alone gives just that one, and both together give three with
        // the last one clipping.
        for (uint32_t axis = 0; axis < 3; ++axis)
        {
            if (!view.planes && axis != 2)
                continue;
            auto plane = std::make_shared<zopVolumeApp::cPlane>(axis, zopMath::Color4<float>(1, 1, 1, 1),
                                                                zopCore::cString(), zopCore::cString());
            mScene->addPlane(plane);
            plane->setDrawState(zopVolumeApp::kPlaneSliceImage);
            if (view.clip && axis == 2)
                plane->setClipState(zopVolumeApp::kPlaneClipFront);
        }
        // Done after the loop so that every plane added above receives the dataset's transform.
        mScene->updatePlaneTransforms(mDataset->getCrossSectionTransform());
    }
    mScene->prepareFrame(nullptr);
    mRoot = makeBodyView(mScene->getRootNode(), mCentre, mRotation);
}

cDatasetScene::~cDatasetScene()
{
    // The pin sets and the scene know each other: taking the sets away lets both go.
    std::vector<zopVolumeApp::PinSetType> types;
    // The types are copied out first, so that the map is not being iterated while sets are removed
    // from it.
    for (auto const& entry : mPinManager->getPinSetMap())
        types.push_back(entry.first);
    for (auto const type : types)
        mPinManager->removePinSet(type);
    mScene->setDataset(nullptr);
    // Runs the work still queued on the main loop while the members of this object exist.
    platform::foundation::MainLoop::main().runUntilIdle();
}

bool cDatasetScene::isReady()
{
    auto const& planes = mScene->getPlanes();
    auto const& sets = mScene->getImageGeneratorSets();
    // The loop below uses one index for both planes and generator sets, so their counts must agree
    // before it starts. Without planes the loop has nothing to check, and the scene is ready once
    // no mesh nodes are pending.
    if (mScene->getPendingMeshNodeCount() != 0 || sets.count() != planes.size())
        return false;
    for (size_t index = 0; index < planes.size(); ++index)
        if (!hasSliceImage(*planes[index]) || !isSettled(sets, index))
            return false;
    return true;
}

// Makes at least one pass even with a zero timeout, and tests readiness before the deadline. Every
// pass has to prepare the scene, update the plane images and run the main loop, because the caller
// is blocked here and this loop is what drives the loading on.
bool cDatasetScene::waitUntilReady(std::chrono::milliseconds timeout)
{
    auto const deadline = Clock::now() + timeout;
    while (true)
    {
        mScene->prepareFrame(nullptr);
        mScene->updatePlaneImages();
        platform::foundation::MainLoop::main().runUntilIdle();
        if (isReady())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Models are culled for this camera, so the frame must be drawn with the same one. Culling comes
// last, after the scene has been brought up to date.
void cDatasetScene::prepareFrame(zopGraphics::cCamera const& camera)
{
    mScene->prepareFrame(nullptr);
    mScene->updatePlaneImages();
    mScene->cullModels(camera.getTransform(), camera.getProjectionMatrix(), 0);
}

// The centre of the first colour volume maps to the origin, and a point 500 units away from it
// ends up 0.5 from the origin.
Vector3<float> cDatasetScene::toView(Vector3<float> const& point) const
{
    return mRotation.rotateVector((point - mCentre) * kSceneScale);
}

zopGraphics::cCamera cDatasetScene::makeCamera(cHeadlessRenderer& renderer,
                                               sRenderSettings const& settings) const
{
    // Without an eye position the view is framed on the colour volume's bounds rather than on the
    // scene's content, so turning pins or planes on does not shift the picture.
    return settings.camera.eye ? renderer.makeCamera(mRoot, settings)
                               : frameBox(mDataset->getColorVolume(0)->getBounds(), mRotation, settings);
}

std::shared_ptr<zopVolumeApp::cVolumeAppDataset> loadDataset(std::string const& folder,
                                                             std::string const& terms)
{
    fs::path const base = fs::absolute(folder);
    // With no term file given, it is looked for two levels above the dataset: /data/sets/a leads
    // to /data/resources/morphidex.json.
    fs::path const termFile =
        terms.empty() ? base / ".." / ".." / "resources" / "morphidex.json" : fs::path(terms);
    auto const database = zopMorphidex::cMorphidex::create(readJson(termFile));
    auto dataset = std::make_shared<cOpenedDataset>(readJson(base / "quoravex-dataset.json"),
                                                    zopIO::cPath(base.string() + "/"));
    if (!dataset->initialize(database, nullptr, false))
        throw zopCore::cExceptionBase(
            zopCore::cString::format("The dataset at '%s' could not be set up.", folder));
    dataset->loadEncryptionKeySalt();
    // An open that succeeds but yields no colour volume is refused too, since the centre is taken
    // from volume 0 below and again in cDatasetScene.
    if (!dataset->openVolumes(nullptr) || dataset->getColorVolumeCount() == 0)
        throw zopCore::cExceptionBase(
            zopCore::cString::format("The volumes of '%s' could not be opened.", folder));
    dataset->loadModelsAndPins(nullptr);
    // The index covers the models, so it is built after they have been loaded.
    dataset->buildModelIndex();
    // The views are centred on the colour volume.
    dataset->setCrossSectionTransform({dataset->getColorVolume(0)->getCenter(), {}});
    return dataset;
}

std::unique_ptr<zopImaging::cImage> renderDataset(cHeadlessRenderer& renderer, sDatasetView const& view,
                                                  sRenderSettings const& settings)
{
    // Opens the dataset anew on every call; renderOpenedDataset lets a caller draw several views
    // of one that is already open.
    return renderOpenedDataset(renderer, loadDataset(view.folder, view.terms), view, settings);
}

std::unique_ptr<zopImaging::cImage>
renderOpenedDataset(cHeadlessRenderer& renderer,
                    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset, sDatasetView const& view,
                    sRenderSettings const& settings)
{
    // Tests whether an axis is given, not its value, so axis 0 also selects a cross-section. The
    // planes, pins and clip settings of the view are not used on this path.
    if (view.crossSectionAxis)
    {
        if (*view.crossSectionAxis > 2)
            throw zopCore::cExceptionBase("The cross-section axis must be x, y or z.");
        return renderCrossSection(renderer, dataset, *view.crossSectionAxis, settings);
    }
    return renderScene(renderer, dataset, view, settings);
}

} // namespace zopRenderTool
