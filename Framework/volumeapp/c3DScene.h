#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/HitRecords.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cMeshNodeBase.h"
#include "graphics/cSeparator.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cText.h"
#include "math/Color4.h"
#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/RigidBodyTransformT.h"
#include "math/TransformT.h"
#include "volumeapp/cDatasetHitTester.h"
#include "volumeapp/cModelDragRestore.h"
#include "volumeapp/cPinScene.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cPlaneClipping.h"
#include "volumeapp/cPlaneHitTestValidator.h"
#include "volumeapp/cPlaneImageGenerators.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cRenderer;
}

namespace zopVolumeApp
{

class cModel;

// The scene graph of one dataset seen in three dimensions: the dataset's models
// gathered in one mesh collection, the skin model, the section planes with
// their slice images and the plane clipping of the skin, and the pins of the
// shown pin sets. Always owned by a shared pointer.
//
// Tree: "3DScene" / "Body Space" / ("Planes Node" (a white material and the
// planes' faces), "Models Root" ("planeClipping", the model material, the
// dataset switch), "Pins"). The dataset switch holds at most one node, named
// after the attached dataset's identifier: its mesh collection, then the skin.
// The "Prosection Space" transform belongs to no tree.
//
// Picks test the tree from "3DScene": the mesh collection answers through the
// dataset hit tester, the planes' image faces through the plane hit validator,
// both given the dataset once its partitioned mesh set exists.
//
// Everything runs on the main thread: the model loader delivers its models there,
// and the slice generators' image-ready reports are handed over to it. The mesh
// nodes of models added while loading wait in a pending list and move into the
// collection in prepareFrame.
class c3DScene : public cPinScene
{
public:
    using sImageGeneratorSet = cPlaneImageGenerators::sImageGeneratorSet;
    using Planes = std::vector<std::shared_ptr<cPlane>>;
    using Color = zopMath::Color4<float>;

    explicit c3DScene(bool stereo);
    ~c3DScene() override;

    zopCore::EventBase<float> mSkinOpacityEvent;
    zopCore::EventBase<> mModelRestoredEvent;
    zopCore::EventBase<int> mDraggedModelEvent;

    std::shared_ptr<cVolumeAppDataset> getDataset() const override { return mDataset; }
    std::shared_ptr<zopGraphics::cCamera> getCamera() const override { return mCamera; }
    void updatePinsForPlanes() override;
    // The axes of the planes that show their slice images, in plane order.
    PlaneAxes getSliceImagePlaneAxes() const;
    void addPinSetToScene(std::shared_ptr<cPinSet> const& pinSet) override;
    void removePinSetFromScene(std::shared_ptr<cPinSet> const& pinSet) override;
    // The viewer pose of the application's scene, or the identity.
    virtual zopMath::TransformT<float> const& getSceneTransform() = 0;
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);
    // Before each frame: the clip planes, and the pending mesh nodes into the
    // dataset's mesh collection.
    virtual void prepareFrame(void* frameArgument);
    virtual void planeDrawStateChanged(cPlane& plane, PlaneDrawState state, PlaneDrawState old);

    std::shared_ptr<zopGraphics::cSeparator> const& getRootNode() const { return mRootNode; }
    std::shared_ptr<zopGraphics::cSeparator> const& getBodySpace() const { return mBodySpace; }
    void addToBodySpace(std::shared_ptr<zopGraphics::cNode> node);
    std::shared_ptr<zopGraphics::cSeparator> const& getModelsRoot() const { return mModelsRoot; }
    std::shared_ptr<zopGraphics::cMaterial> const& getModelMaterial() const { return mModelMaterial; }
    std::shared_ptr<zopGraphics::cSwitch> const& getDatasetSwitch() const { return mDatasetSwitch; }
    std::shared_ptr<zopGraphics::cSeparator> const& getPinsNode() const { return mPinsNode; }
    std::shared_ptr<zopGraphics::cSeparator> const& getPlanesNode() const { return mPlanesNode; }

    std::shared_ptr<zopGraphics::cTransform> const& getProsectionSpace() const { return mProsectionSpace; }
    zopMath::TransformT<float> getProsectionTransform() const { return *mProsectionSpace; }
    void setProsectionTransform(zopMath::TransformT<float> const& transform);
    void addToProsectionSpace(std::shared_ptr<zopGraphics::cNode> node);
    void removeFromProsectionSpace(std::shared_ptr<zopGraphics::cNode> const& node);
    void setProsectionNodes(std::shared_ptr<zopGraphics::cNode> first,
                            std::shared_ptr<zopGraphics::cNode> second);
    std::shared_ptr<zopGraphics::cNode> const& getFirstProsectionNode() const { return mFirstProsectionNode; }
    std::shared_ptr<zopGraphics::cNode> const& getSecondProsectionNode() const
    {
        return mSecondProsectionNode;
    }

    uint32_t getTriangleRenderLimit() const { return mTriangleRenderLimit; }
    void setTriangleRenderLimit(uint32_t limit);
    void setCamera(std::shared_ptr<zopGraphics::cCamera> camera) { mCamera = std::move(camera); }
    bool isSkinVisible() const { return mSkinVisible; }
    void setSkinVisible(bool visible);
    std::shared_ptr<cModel> const& getSkinModel() const { return mSkinModel; }
    float getSkinOpacity() const;
    void setSkinOpacity(float opacity);
    // Near and far distances that keep colour volume 0 (1000 units around it) in view.
    void updateCameraClipping(zopGraphics::cCamera& camera);
    std::shared_ptr<zopGraphics::cText> createTextLabel() const;
    void setTextLabelColors(Color const& text, Color const& background, Color const& border);

    void addPlane(std::shared_ptr<cPlane> const& plane);
    void removePlane(std::shared_ptr<cPlane> const& plane);
    void removePlanesOfAxis(uint32_t axis);
    Planes const& getPlanes() const { return mPlanes; }
    Planes getImagePlanes() const;
    std::vector<uint32_t> getImageAxes() const;
    void updatePlaneTransforms(zopMath::RigidBodyTransformT<float> const& crossSection);
    void updatePlaneImages();
    cPlaneImageGenerators const& getImageGeneratorSets() const { return mImageSets; }

    cPlaneClipping const& getPlaneClipping() const { return mClipping; }
    void* getFrameArgument() const { return mFrameArgument; }
    // The mesh nodes of loaded models not yet in the collection.
    size_t getPendingMeshNodeCount() const;

    // The scene holds no model culler: nothing happens.
    void cullModels(zopMath::RigidBodyTransformT<float> const& cameraPose,
                    zopMath::Matrix4<float> const& projection, uint32_t flags);

    // The nearest hit under the pixel, never empty: a miss gives a node hit that
    // reports no hit. The second form also gives the pick ray's start and end.
    std::shared_ptr<zopGraphics::NodeHit> pick(zopGraphics::cRenderer& renderer, zopGraphics::cCamera& camera,
                                               zopMath::Point2<int> pixel,
                                               zopMath::Dimension2<int> viewportSize) const;
    std::shared_ptr<zopGraphics::NodeHit> pick(zopGraphics::cRenderer& renderer, zopGraphics::cCamera& camera,
                                               zopMath::Point2<int> pixel,
                                               zopMath::Dimension2<int> viewportSize,
                                               zopMath::Vector3<float>& rayStart,
                                               zopMath::Vector3<float>& rayEnd) const;
    // The object id a hit of this scene names: a model's object id, the mask
    // label under a plane hit, otherwise 0.
    static uint16_t getHitObjectId(std::shared_ptr<zopGraphics::NodeHit> const& hit);
    std::shared_ptr<cDatasetHitTester> const& getDatasetHitTester() const { return mDatasetHitTester; }
    std::shared_ptr<cPlaneHitTestValidator> const& getPlaneHitValidator() const { return mPlaneHitValidator; }

    // The model drag: see cModelDragRestore. Its events are the scene's
    // dragged model and model restored events.
    int32_t getDraggedModel() const { return mDragRestore.getDraggedModel(); }
    void setDraggedModel(int32_t index) { mDragRestore.setDraggedModel(index); }
    bool restoreMeshTransform(float threshold, bool immediate);

private:
    void detachDataset();
    void attachModelNodes();
    void addPendingModel(std::shared_ptr<cModel> const& model);
    void onModelsLoaded(std::shared_ptr<cVolumeAppDataset> const& dataset, bool justLoaded);
    void connectSkin(bool justLoaded);
    std::shared_ptr<zopGraphics::cNode> findDatasetNode() const;
    std::shared_ptr<zopGraphics::cStateInvariantMeshCollection> getMeshCollection() const;
    void createImageGeneratorSet(cPlane const* plane);
    void firePinsChanged() { getPinsChangedEvent().fire(false); }

    bool mStereo;
    std::shared_ptr<zopGraphics::cCamera> mCamera;
    std::shared_ptr<zopGraphics::cSeparator> mRootNode;
    std::shared_ptr<zopGraphics::cSeparator> mBodySpace;
    std::shared_ptr<cDatasetHitTester> mDatasetHitTester;
    std::shared_ptr<cPlaneHitTestValidator> mPlaneHitValidator;
    std::shared_ptr<zopGraphics::cTransform> mProsectionSpace;
    std::shared_ptr<zopGraphics::cNode> mFirstProsectionNode;
    std::shared_ptr<zopGraphics::cNode> mSecondProsectionNode;
    std::shared_ptr<cModel> mSkinModel;
    bool mSkinVisible = true;
    float mSkinOpacity = 0;
    Planes mPlanes;
    std::shared_ptr<zopGraphics::cSeparator> mPlanesNode;
    void* mFrameArgument = nullptr;
    std::shared_ptr<zopGraphics::cSeparator> mModelsRoot;
    uint32_t mTriangleRenderLimit = 0;
    std::shared_ptr<zopGraphics::cSeparator> mPinsNode;
    std::shared_ptr<zopGraphics::cSwitch> mDatasetSwitch;
    std::shared_ptr<zopGraphics::cMaterial> mModelMaterial;
    cPlaneClipping mClipping;
    zopCore::cArray<std::shared_ptr<zopGraphics::cMeshNodeBase>> mPendingMeshNodes;
    cModelDragRestore mDragRestore;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    // Counts the dataset attachments, so that a models-loaded step queued by an
    // earlier one is told apart.
    uint64_t mAttachment = 0;
    cPlaneImageGenerators mImageSets;
    Color mTextColor = Color::kWhite;
    Color mTextBackgroundColor = Color::kClear;
    Color mTextBorderColor = Color::kClear;
};

} // namespace zopVolumeApp
