/*
 * Keeps a scene graph in step with one dataset, its section planes and its pins. setDataset
 * detaches the old dataset, then sets up slice generators, a mesh collection and the event
 * connections. Mesh nodes gather in a pending list until prepareFrame moves them into the
 * collection, while onModelsLoaded adds the skin and gives the hit testers their dataset. Planes
 * and generator sets are matched by index, so both lists must change together. Changes that can
 * affect pins end in the pins changed event or in updatePinsForPlanes.
 */
#include "volumeapp/c3DScene.h"

#include "graphics/SceneThread.h"
#include "graphics/cFont.h"
#include "graphics/cRenderer.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/ScenePick.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zopVolumeApp
{

namespace
{

// Types 2 and 4, the prosection and user prosection sets, go below the prosection transform; the
// other types go below the pins node.
bool isProsectionPinSet(cPinSet const& pinSet)
{
    PinSetType const type = pinSet.getPinSetType();
    return type == PinSetType(2) || type == PinSetType(4);
}

// The name a dataset's node carries in the switch. setDataset writes it and findDatasetNode
// searches for it, so both have to go through this function.
zopCore::cString datasetIdentifier(cVolumeAppDataset const& dataset)
{
    return dataset.getDatasetReference().getIdentifier();
}

} // namespace

// Members are initialised in declaration order: mBodySpace must stay declared ahead of
// mPlaneHitValidator, and mModelMaterial ahead of mClipping, because the later ones are built from
// the earlier ones.
c3DScene::c3DScene(bool stereo)
    : cPinScene(true), mStereo(stereo), mRootNode(std::make_shared<zopGraphics::cSeparator>("3DScene")),
      mBodySpace(std::make_shared<zopGraphics::cSeparator>("Body Space")),
      mDatasetHitTester(std::make_shared<cDatasetHitTester>(cDatasetHitTester::kModels)),
      mPlaneHitValidator(std::make_shared<cPlaneHitTestValidator>(mBodySpace)),
      mProsectionSpace(std::make_shared<zopGraphics::cTransform>("Prosection Space")),
      mPlanesNode(std::make_shared<zopGraphics::cSeparator>("Planes Node")),
      mModelsRoot(std::make_shared<zopGraphics::cSeparator>("Models Root")),
      mPinsNode(std::make_shared<zopGraphics::cSeparator>("Pins")),
      mDatasetSwitch(std::make_shared<zopGraphics::cSwitch>()),
      mModelMaterial(std::make_shared<zopGraphics::cMaterial>()), mClipping(stereo, mModelMaterial),
      mImageSets(
          [this]
          {
              // Called when a slice image is ready, which may happen off the main thread, so both
              // notifications use the forms that hand over to it.
              firePinsChangedOnMainThread(false);
              notifyChangedOnMainThread(mPlanesNode);
          })
{
    mModelMaterial->setAmbientColor({0.4f, 0.4f, 0.4f});
    mModelMaterial->setSpecularColor({0.15f, 0.15f, 0.15f});
    mModelMaterial->setShininess(0.7f);

    mRootNode->addNode(mBodySpace);
    mPlanesNode->setInspectionFlags(zopGraphics::cNode::kInspectionCollapsed);
    auto planesMaterial = std::make_shared<zopGraphics::cMaterial>();
    planesMaterial->setColor({1, 1, 1});
    mPlanesNode->addNode(planesMaterial);
    mBodySpace->addNode(mPlanesNode);
    // The clipping program and the material stand ahead of the switch, so that traversal meets
    // them before the models.
    mModelsRoot->addNode(mClipping.getProgram());
    mModelsRoot->addNode(mModelMaterial);
    mModelsRoot->addNode(mDatasetSwitch);
    mBodySpace->addNode(mModelsRoot);
    mBodySpace->addNode(mPinsNode);

    mDragRestore.mDraggedModelEvent.connect(this, [this](int index) { mDraggedModelEvent.fire(index); });
    mDragRestore.mModelRestoredEvent.connect(this, [this] { mModelRestoredEvent.fire(); });
    zopGraphics::claimForMainThread(mRootNode.get());
}

c3DScene::~c3DScene()
{
    // The dataset and the planes are shared and can outlive the scene, while their handlers
    // capture this, so every connection has to be cut here. The virtual updatePinsForPlanes
    // reached from detachDataset runs this class's version, since the derived part is already
    // destroyed.
    detachDataset();
    for (auto const& plane : mPlanes)
    {
        plane->mDrawStateEvent.disconnect(this);
        plane->mClipStateEvent.disconnect(this);
    }
}

// Two planes on the same axis give that axis twice; duplicates are not removed.
c3DScene::PlaneAxes c3DScene::getSliceImagePlaneAxes() const
{
    PlaneAxes axes;
    for (auto const& plane : mPlanes)
        if (plane->getDrawState() == kPlaneSliceImage)
            axes.push_back(plane->getAxis());
    return axes;
}

// Does nothing without a dataset, so callers need no check of their own. detachDataset still gets
// an update from it because it resets mDataset last.
void c3DScene::updatePinsForPlanes()
{
    if (mDataset)
        updateVisiblePinVisibilityForPlanes(*mDataset, getSliceImagePlaneAxes(), false);
}

void c3DScene::addPinSetToScene(std::shared_ptr<cPinSet> const& pinSet)
{
    // The pin set is asked for its node for this particular scene. weak_from_this is empty unless
    // a shared pointer already owns the scene, so this must not be called from a constructor.
    auto const node = pinSet->getPinSetNode(weak_from_this());
    if (isProsectionPinSet(*pinSet))
        mProsectionSpace->addNode(node);
    else
        mPinsNode->addNode(node);
}

void c3DScene::removePinSetFromScene(std::shared_ptr<cPinSet> const& pinSet)
{
    // Looks up the node and its parent in the same way as addPinSetToScene; the removal finds the
    // right parent only if the set's type has not changed since it was added.
    auto const node = pinSet->getPinSetNode(weak_from_this());
    if (isProsectionPinSet(*pinSet))
        mProsectionSpace->removeNode(node.get());
    else
        mPinsNode->removeNode(node.get());
}

void c3DScene::addToBodySpace(std::shared_ptr<zopGraphics::cNode> node)
{
    mBodySpace->addNode(std::move(node));
}

void c3DScene::setProsectionTransform(zopMath::TransformT<float> const& transform)
{
    // Moves the prosection pin sets along with everything else in this space, which is why the
    // pins changed event follows.
    mProsectionSpace->setTransform(transform);
    firePinsChanged();
}

void c3DScene::addToProsectionSpace(std::shared_ptr<zopGraphics::cNode> node)
{
    mProsectionSpace->addNode(std::move(node));
}

void c3DScene::removeFromProsectionSpace(std::shared_ptr<zopGraphics::cNode> const& node)
{
    mProsectionSpace->removeNode(node.get());
}

void c3DScene::setProsectionNodes(std::shared_ptr<zopGraphics::cNode> first,
                                  std::shared_ptr<zopGraphics::cNode> second)
{
    mFirstProsectionNode = std::move(first);
    mSecondProsectionNode = std::move(second);
    // Fixed positions put both nodes ahead of what is already there: a space holding one pin set
    // node P ends up as first, second, P.
    mProsectionSpace->insertNode(mFirstProsectionNode, 0);
    mProsectionSpace->insertNode(mSecondProsectionNode, 1);
    firePinsChanged();
}

// ---- Datasets

void c3DScene::setDataset(std::shared_ptr<cVolumeAppDataset> dataset)
{
    // Setting the attached dataset again changes nothing, so a models-loaded step still waiting
    // for it stays valid.
    if (dataset == mDataset)
        return;
    // Has to run before the assignment, because it disconnects from mDataset and finally resets
    // it.
    detachDataset();
    mDataset = std::move(dataset);
    // Also passed on when null, so that the drag helper learns of a detachment too.
    mDragRestore.setDataset(mDataset);
    if (!mDataset)
        return;

    mDataset->getCrossSectionEvent().connect(
        this, [this](zopMath::RigidBodyTransformT<float> const& transform,
                     zopMath::RigidBodyTransformT<float> const&) { updatePlaneTransforms(transform); });
    // The planes stay across a dataset change but their generator sets were cleared by
    // detachDataset. They are made again in plane order to keep the indices matched.
    for (auto const& plane : mPlanes)
        createImageGeneratorSet(plane.get());

    auto node = findDatasetNode();
    if (!node)
    {
        node = std::make_shared<zopGraphics::cSeparator>("curDatasetNode");
        node->setName(datasetIdentifier(*mDataset));
        node->setReleaseWhenHidden(true);
        mDatasetSwitch->addNode(node);
        auto collection = std::make_shared<zopGraphics::cStateInvariantMeshCollection>();
        collection->setTriangleRenderLimit(int(mTriangleRenderLimit));
        collection->setHitTester(mDatasetHitTester);
        // The collection must be child 0: getMeshCollection and prepareFrame read it from that
        // position, and the skin is appended behind it later.
        node->addNode(collection);
        attachModelNodes();
    }
    // The switch has to select the node before the next statement, since getMeshCollection looks
    // only at the selected child.
    mDatasetSwitch->setWhichChild(int(mDatasetSwitch->indexOfNode(node.get())));
    getMeshCollection()->renderBegin.connect(this,
                                             [this](zopGraphics::cNode&, zopGraphics::RenderState& state)
                                             { mClipping.prepareCollection(state); });

    // The step runs once per attachment; a scene destroyed or switched to
    // another dataset before the models have loaded ignores it, and so does one
    // switched away and back (A, B, A): only the latest attachment's step runs.
    std::weak_ptr<cPinScene> const weak = weak_from_this();
    std::weak_ptr<cVolumeAppDataset> const attached = mDataset;
    // Switching A, B, A on a new scene gives the numbers 1, 2, 3. The first step for A carries 1
    // and finds mAttachment at 3, so it is dropped although mDataset is A again.
    uint64_t const attachment = ++mAttachment;
    mDataset->onModelsLoaded(
        [weak, attached, attachment](bool justLoaded)
        {
            auto scene = std::static_pointer_cast<c3DScene>(weak.lock());
            auto loaded = attached.lock();
            if (scene && loaded && scene->mDataset == loaded && scene->mAttachment == attachment)
                scene->onModelsLoaded(loaded, justLoaded);
        });
    // The event reports only later changes, so the planes are placed once for the current cross
    // section.
    updatePlaneTransforms(mDataset->getCrossSectionTransform());
}

// A dataset still loading hands over its models one at a time through the event, which
// onModelsLoaded or detachDataset disconnects; a loaded one gives them all at once.
void c3DScene::attachModelNodes()
{
    if (!mDataset->isLoaded())
    {
        mDataset->getModelAddedEvent().connect(this,
                                               [this](std::shared_ptr<cModel> model)
                                               {
                                                   addPendingModel(model);
                                                   firePinsChanged();
                                               });
        return;
    }
    for (auto const& model : mDataset->getModels())
        addPendingModel(model);
}

void c3DScene::addPendingModel(std::shared_ptr<cModel> const& model)
{
    if (!model)
        return;
    // A model whose node is missing or is no mesh node cannot go into the mesh collection and is
    // left out.
    auto node = std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(model->getNode());
    if (!node)
        return;
    // The object id is a signed 16-bit value in the hit identity.
    node->setHitInfo(int64_t(int16_t(model->getStructureId())), kSceneObjectModel, 0);
    mPendingMeshNodes.append(node);
    // The next frame's preparation puts the model in.
    mModelsRoot->notifyChanged();
}

void c3DScene::onModelsLoaded(std::shared_ptr<cVolumeAppDataset> const& dataset, bool justLoaded)
{
    // These connections are made once loading has ended, and detachDataset cuts them by walking
    // the same model list.
    for (auto const& model : dataset->getModels())
    {
        model->mVisibilityChangedEvent.connect(this, [this](cModel&, bool) { firePinsChanged(); });
        model->mHighlightChangedEvent.connect(this, [this](cModel&, bool) { firePinsChanged(); });
    }
    mSkinModel = dataset->getSkinModel();
    if (mSkinModel)
        connectSkin(justLoaded);
    // The hit testers answer from the partitioned mesh set; before it exists
    // neither models nor plane hits are picked.
    if (dataset->getPartitionedMeshSet())
    {
        mDatasetHitTester->setDataset(dataset);
        mPlaneHitValidator->setDataset(dataset);
    }
    dataset->getModelAddedEvent().disconnect(this);
}

void c3DScene::connectSkin(bool justLoaded)
{
    // Runs whenever the skin starts to render and sets up its clipping. The pins event fires only
    // when prepareSkin returns true, not on each render.
    mSkinModel->renderBegin.connect(this,
                                    [this](zopGraphics::cNode& node, zopGraphics::RenderState& state)
                                    {
                                        auto const* skin = dynamic_cast<cModel const*>(&node);
                                        if (skin && mClipping.prepareSkin(state, *skin))
                                            firePinsChanged();
                                    });
    // The flag lives in the scene, so a visibility chosen before this skin arrived takes effect
    // here.
    mSkinModel->setEnabled(mSkinVisible);
    // With hit testing off, a pick ray passes through the skin to the models and planes inside.
    mSkinModel->setHitTestingEnabled(false);
    if (auto node = findDatasetNode())
        node->addNode(mSkinModel);
    // Only the model's own children count: a mesh node's face option is its own.
    if (!mSkinModel->findNode(zopGraphics::kFaceRenderOptionNode, false))
    {
        // Inserted at the front, ahead of the skin's other children. If the option is already
        // there, the skin was set up before and must not get a second one; setSkinOpacity later
        // finds this node to change the culling.
        auto faces = std::make_shared<zopGraphics::cFaceRenderOption>();
        faces->setFaceCulling(zopGraphics::cFaceRenderOption::kCullNone);
        faces->setFaceLighting(zopGraphics::cFaceRenderOption::kLightBoth);
        mSkinModel->insertNode(faces, 0);
        // Only a skin from a dataset that has just been loaded takes the opacity remembered by the
        // scene; otherwise the model keeps its own, which getSkinOpacity then reports.
        if (justLoaded)
            mSkinModel->setOpacity(mSkinOpacity);
    }
}

// Takes back what setDataset and onModelsLoaded set up. Almost every step reads mDataset or the
// selected node, so the order matters and the reset of mDataset comes last.
void c3DScene::detachDataset()
{
    if (!mDataset)
        return;
    mDataset->getCrossSectionEvent().disconnect(this);
    // A dataset still loading must not hand its models to the next one.
    mDataset->getModelAddedEvent().disconnect(this);
    for (auto const& model : mDataset->getModels())
    {
        model->mVisibilityChangedEvent.disconnect(this);
        model->mHighlightChangedEvent.disconnect(this);
    }
    // Meshes not yet in the old collection would otherwise land in the next dataset's.
    mPendingMeshNodes.clear();
    // Goes backwards because removing a set moves the later ones down. With three planes the order
    // is 2, 1, 0, and each index still names its own plane's set.
    for (size_t index = mPlanes.size(); index-- > 0;)
        if (mPlanes[index] && index < mImageSets.count())
        {
            mImageSets.remove(index);
            updatePinsForPlanes();
        }
    mImageSets.clear();
    // Must precede the removal below, since the collection is found through the selected child.
    if (auto collection = getMeshCollection())
        collection->renderBegin.disconnect(this);
    // The switch holds at most one child, so index 0 is the attached dataset's node.
    if (mDatasetSwitch->getNodes().count() > 0)
        mDatasetSwitch->removeNodeAt(0);
    if (mSkinModel)
    {
        // Saved before the skin is let go: getSkinOpacity falls back to this value, and the next
        // freshly loaded skin receives it.
        mSkinOpacity = mSkinModel->getOpacity();
        mSkinModel->renderBegin.disconnect(this);
        mSkinModel.reset();
    }
    // Both testers stay without a dataset until onModelsLoaded runs for the next one, so picks
    // never answer from the old one.
    mDatasetHitTester->setDataset(nullptr);
    mPlaneHitValidator->setDataset(nullptr);
    mDataset.reset();
}

std::shared_ptr<zopGraphics::cNode> c3DScene::findDatasetNode() const
{
    if (!mDataset)
        return {};
    return mDatasetSwitch->findNode(datasetIdentifier(*mDataset), true);
}

// Empty when nothing is selected, when the selected node has no children or when its first child
// is of another type; callers have to check.
std::shared_ptr<zopGraphics::cStateInvariantMeshCollection> c3DScene::getMeshCollection() const
{
    auto const selected = mDatasetSwitch->getSelectedNode();
    if (!selected || selected->getNodes().count() == 0)
        return {};
    return std::dynamic_pointer_cast<zopGraphics::cStateInvariantMeshCollection>(selected->getNode(0));
}

size_t c3DScene::getPendingMeshNodeCount() const
{
    return mPendingMeshNodes.count();
}

void c3DScene::prepareFrame(void* frameArgument)
{
    mFrameArgument = frameArgument;
    // Comes before the early return because the clip planes are needed for each frame, also when
    // no mesh is pending or no dataset is attached.
    mClipping.computePlanes(mPlanes, mDataset.get());
    if (!mDataset || mPendingMeshNodes.isEmpty())
        return;
    auto const node = findDatasetNode();
    auto const collection =
        node && node->getNodes().count() > 0
            ? std::dynamic_pointer_cast<zopGraphics::cStateInvariantMeshCollection>(node->getNode(0))
            : nullptr;
    // Returning here leaves the pending list as it is, so the meshes wait for a later frame.
    if (!collection)
        return;
    for (auto const& mesh : mPendingMeshNodes)
        collection->addMesh(mesh);
    // Cleared so that each mesh node is added only once.
    mPendingMeshNodes.clear();
}

// ---- Skin, camera and labels

void c3DScene::setTriangleRenderLimit(uint32_t limit)
{
    if (limit == mTriangleRenderLimit)
        return;
    // Stored before the node is looked up, so a limit set without a dataset still reaches the
    // collection that setDataset creates.
    mTriangleRenderLimit = limit;
    auto const selected = mDatasetSwitch->getSelectedNode();
    if (!selected)
        return;
    if (auto collection = selected->findNode(zopGraphics::kStateInvariantMeshCollectionNode, true))
        collection->setTriangleRenderLimit(int(limit));
}

void c3DScene::setSkinVisible(bool visible)
{
    if (visible == mSkinVisible)
        return;
    // Remembered even without a skin; connectSkin applies it when one arrives.
    mSkinVisible = visible;
    if (mSkinModel)
        mSkinModel->setEnabled(visible);
}

float c3DScene::getSkinOpacity() const
{
    return mSkinModel ? mSkinModel->getOpacity() : mSkinOpacity;
}

void c3DScene::setSkinOpacity(float opacity)
{
    if (mSkinModel)
    {
        mSkinModel->setOpacity(opacity);
        // A nearly opaque skin drops one side of its faces, while a more transparent one draws
        // both so that its far side shows through. An opacity of 0.95 selects kCullCW, 0.9 selects
        // kCullNone.
        if (auto faces = std::dynamic_pointer_cast<zopGraphics::cFaceRenderOption>(
                mSkinModel->findNode(zopGraphics::kFaceRenderOptionNode, false)))
            faces->setFaceCulling(opacity > 0.9f ? zopGraphics::cFaceRenderOption::kCullCW
                                                 : zopGraphics::cFaceRenderOption::kCullNone);
    }
    // Steps of 0.001 or less reach the model but are not reported, and mSkinOpacity stays at the
    // last reported value so that small steps add up: from 0.5, a step to 0.5006 is silent and the
    // next to 0.5012 fires. Zero is reported each time, so a fade-out is sure to be announced.
    if (opacity == 0 || std::fabs(opacity - mSkinOpacity) > 0.001f)
    {
        mSkinOpacity = opacity;
        mSkinOpacityEvent.fire(opacity);
        firePinsChanged();
    }
}

void c3DScene::updateCameraClipping(zopGraphics::cCamera& camera)
{
    if (!mDataset)
        return;
    auto const volume = mDataset->getColorVolume(0);
    if (!volume)
        return;
    // Half the extent's diagonal reaches the corners of the volume from its centre in any
    // orientation; the 1000 is added as a margin.
    float const radius = volume->getExtent().length() / 2 + 1000;
    zopMath::Vector3<float> const centre = getSceneTransform().transformPoint(volume->getCenter());
    float const distance = (centre - camera.getPosition()).dot(camera.getViewDirection());
    // The distance is measured along the view direction, not straight to the centre. With a radius
    // of 1300, a distance of 2000 gives 700 and 3300; a distance of 500 would put the near plane
    // at -800, so it is raised to 1 and the far plane is 1800.
    camera.setNearDistance(std::max(1.0f, distance - radius));
    // With the volume behind the camera the sum can be negative; the minimum of 1000 keeps the far
    // plane beyond the near one.
    camera.setFarDistance(std::max(1000.0f, distance + radius));
}

std::shared_ptr<zopGraphics::cText> c3DScene::createTextLabel() const
{
    auto text = std::make_shared<zopGraphics::cText>();
    text->setSize({0.00025f, 0.00025f});
    zopGraphics::cTextRegion& region = text->getTextRegion();
    region.getFont()->setSize(72);
    region.getFont()->setBold(true);
    region.getFont()->setName("Arial");
    region.setAlignment(zopGraphics::Alignment(18));
    region.setTextColor(mTextColor);
    region.setBackgroundColor(mTextBackgroundColor);
    region.setBorderColor(mTextBorderColor);
    return text;
}

// Only stores the colours for createTextLabel; labels created earlier keep theirs.
void c3DScene::setTextLabelColors(Color const& text, Color const& background, Color const& border)
{
    mTextColor = text;
    mTextBackgroundColor = background;
    mTextBorderColor = border;
}

void c3DScene::cullModels(zopMath::RigidBodyTransformT<float> const&, zopMath::Matrix4<float> const&,
                          uint32_t)
{
}

// ---- Picking and the model drag

std::shared_ptr<zopGraphics::NodeHit> c3DScene::pick(zopGraphics::cRenderer& renderer,
                                                     zopGraphics::cCamera& camera, zopMath::Point2<int> pixel,
                                                     zopMath::Dimension2<int> viewportSize) const
{
    zopMath::Vector3<float> rayStart;
    zopMath::Vector3<float> rayEnd;
    // The ray is computed either way; this form just drops it.
    return pick(renderer, camera, pixel, viewportSize, rayStart, rayEnd);
}

std::shared_ptr<zopGraphics::NodeHit> c3DScene::pick(zopGraphics::cRenderer& renderer,
                                                     zopGraphics::cCamera& camera, zopMath::Point2<int> pixel,
                                                     zopMath::Dimension2<int> viewportSize,
                                                     zopMath::Vector3<float>& rayStart,
                                                     zopMath::Vector3<float>& rayEnd) const
{
    // Custom testers that take over their node run their own test (the mesh
    // collection's dataset hit tester answers for the models, which are not
    // tested one by one), and shapes count (the planes' image faces).
    return pickScene(renderer, mRootNode, camera, pixel, viewportSize, rayStart, rayEnd);
}

uint16_t c3DScene::getHitObjectId(std::shared_ptr<zopGraphics::NodeHit> const& hit)
{
    if (!hit)
        return 0;
    // The identity stores the id as a signed 16-bit value, and the cast undoes that: 40000 is kept
    // as -25536 and comes back as 40000.
    if (hit->getType() == kSceneObjectModel)
        return uint16_t(hit->getObject());
    // The type alone does not prove that the record is a PlaneHit, so the cast is checked and any
    // other record gives 0.
    if (hit->getType() == kSceneObjectPlane)
        if (auto const* plane = dynamic_cast<PlaneHit const*>(hit.get()))
            return plane->getStructureId();
    return 0;
}

bool c3DScene::restoreMeshTransform(float threshold, bool immediate)
{
    return mDragRestore.restoreMeshTransform(threshold, immediate);
}

// ---- Planes and their slice images

void c3DScene::addPlane(std::shared_ptr<cPlane> const& plane)
{
    // A plane listed twice would have its handlers connected twice and would take a second index
    // among the generator sets.
    if (!plane || std::find(mPlanes.begin(), mPlanes.end(), plane) != mPlanes.end())
        return;
    plane->mDrawStateEvent.connect(this, [this](cPlane& p, PlaneDrawState state, PlaneDrawState old)
                                   { planeDrawStateChanged(p, state, old); });
    plane->mClipStateEvent.connect(this,
                                   [this](cPlane&, PlaneClipState, PlaneClipState) { firePinsChanged(); });
    // The texture starts with an empty image of 0 by 0 pixels, not with none; removePlane takes it
    // away again.
    plane->getColorImageTexture()->setImage(std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{0, 0}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8));
    auto const colorFace = plane->getNode(zopGraphics::cSliceVisualization::kColorRoot);
    // Only the image face answers picks; the colour face of the same plane is passed over.
    colorFace->setHitTestingEnabled(false);
    mPlanesNode->addNode(colorFace);
    auto const imageFace = plane->getNode(zopGraphics::cSliceVisualization::kImageRoot);
    // The identity carries the axis, so PlaneHit::getHitObject can tell which section was hit.
    imageFace->setHitInfo(int64_t(plane->getAxis()), kSceneObjectPlane, 0);
    imageFace->setHitTester(mPlaneHitValidator);
    imageFace->setAssociatedObject(mBodySpace);
    mPlanesNode->addNode(imageFace);
    // Listed before its generator set is made, so that the pin update which follows a successful
    // creation already counts the plane.
    mPlanes.push_back(plane);
    createImageGeneratorSet(plane.get());
}

void c3DScene::createImageGeneratorSet(cPlane const* plane)
{
    // A plane added without a dataset gets its set later, when setDataset goes through all planes.
    if (!plane || !mDataset)
        return;
    if (mImageSets.create(plane, *mDataset))
        updatePinsForPlanes();
}

void c3DScene::removePlane(std::shared_ptr<cPlane> const& plane)
{
    auto const found = std::find(mPlanes.begin(), mPlanes.end(), plane);
    if (!plane || found == mPlanes.end())
        return;
    // Taken before the erase, because the generator set at the same position is removed
    // afterwards.
    size_t const index = size_t(found - mPlanes.begin());
    plane->mDrawStateEvent.disconnect(this);
    plane->mClipStateEvent.disconnect(this);
    plane->getColorImageTexture()->setImage(nullptr);
    mPlanesNode->removeNode(plane->getNode(zopGraphics::cSliceVisualization::kColorRoot).get());
    mPlanesNode->removeNode(plane->getNode(zopGraphics::cSliceVisualization::kImageRoot).get());
    // The parameter may refer to an element of mPlanes itself, as it does when removePlanesOfAxis
    // calls, so it must not be used after this erase.
    mPlanes.erase(found);
    // Without a dataset there are no generator sets and nothing to remove.
    if (index < mImageSets.count())
        mImageSets.remove(index);
    // Follows the erase, so that the removed plane's axis no longer counts.
    updatePinsForPlanes();
}

void c3DScene::removePlanesOfAxis(uint32_t axis)
{
    // Runs from the end because removePlane shortens the list. With axes 0, 1, 1, a forward loop
    // removing axis 1 would step over the last plane after it moved down.
    for (size_t index = mPlanes.size(); index-- > 0;)
        if (mPlanes[index]->getAxis() == axis)
            removePlane(mPlanes[index]);
}

c3DScene::Planes c3DScene::getImagePlanes() const
{
    Planes planes;
    for (auto const& plane : mPlanes)
        if (plane->getDrawState() == kPlaneSliceImage)
            planes.push_back(plane);
    return planes;
}

std::vector<uint32_t> c3DScene::getImageAxes() const
{
    std::vector<uint32_t> axes;
    for (auto const& plane : getImagePlanes())
        axes.push_back(plane->getAxis());
    return axes;
}

void c3DScene::planeDrawStateChanged(cPlane& plane, PlaneDrawState state, PlaneDrawState)
{
    if (state == kPlaneSliceImage)
    {
        auto const found = std::find_if(mPlanes.begin(), mPlanes.end(),
                                        [&plane](auto const& p) { return p.get() == &plane; });
        // For a plane not in the list this equals the list's size, so the test of found below has
        // to come first.
        size_t const index = size_t(found - mPlanes.begin());
        if (found != mPlanes.end() && index < mImageSets.count())
            mImageSets.getGenerator(index).setEnabled(true);
    }
    // Runs for every new state, because leaving the slice image state changes the set of image
    // axes as well.
    updatePinsForPlanes();
    firePinsChanged();
}

void c3DScene::updatePlaneTransforms(zopMath::RigidBodyTransformT<float> const& crossSection)
{
    // Without colour volume 0 neither the planes nor the pins are updated.
    if (!mDataset || !mDataset->getColorVolume(0))
        return;
    bool translucentMoved = false;
    bool imageOutOfPlace = false;
    mImageSets.updatePlaneTransforms(mPlanes, *mDataset, crossSection, translucentMoved, imageOutOfPlace);
    // The call above fills both flags. Only a moved translucent plane with no image out of place
    // fires the event; the other three combinations check pin visibility against the image axes
    // again.
    if (translucentMoved && !imageOutOfPlace)
        firePinsChanged();
    else
        updatePinsForPlanes();
}

void c3DScene::updatePlaneImages()
{
    if (mDataset)
        mImageSets.updatePlaneImages(mPlanes, *mDataset);
}

} // namespace zopVolumeApp
