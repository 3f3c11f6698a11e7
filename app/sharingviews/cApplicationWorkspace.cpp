/*
 * Ties the running application to the workspace interface: application events are fired on as
 * workspace changes, while getters and setters act on the current dataset, scene, planes, pins and
 * stored properties. Planes, pins, font, camera and XR controller are looked up once at
 * construction, but the dataset at each call. Dataset listeners follow a cycle: a switch drops the
 * old ones, and new ones are attached when the new dataset reports its state as applied. A missing
 * manager, view or dataset is an ordinary case that leads to defaults, false or no action.
 */
#include "app/sharingviews/cApplicationWorkspace.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/lessons/cLessonView.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cStateServices.h"
#include "app/state/cStateViews.h"
#include "app/state/cXRStateController.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "core/Number.h"
#include "core/cScopedConnection.h"
#include "graphics/cCamera.h"
#include "graphics/cFont.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cIdentifiableObjectStateModel.h"
#include "morphidex/cMorphidexStateModel.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <mutex>
#include <vector>

namespace Quoravex
{

namespace
{

using Store = QRXPropertyStore;
using DatasetPtr = std::shared_ptr<cQuoravexDataset>;
using PinSetPtr = std::shared_ptr<zopVolumeApp::cPinSet>;
using ViewPtr = std::shared_ptr<cModelSceneView>;
using Color = zopMath::Color4<unsigned char>;

// A property that is missing and one held under another type, which shows as bad_any_cast, both
// give the fallback. T is usually deduced from the fallback, so a fallback of the wrong type would
// hide the stored value.
template <typename T>
T property(QRXProperty id, T fallback)
{
    try
    {
        return Store::hasProperty(id) ? Store::getProperty<T>(id) : fallback;
    }
    catch (boost::bad_any_cast const&)
    {
        return fallback;
    }
}

// The services hold their managers weakly, so this and the next two lookups give null once a
// manager is gone. The constructor stores the results, which keeps these three alive as long as
// the workspace.
std::shared_ptr<cPlaneManager> planeManager()
{
    return cStateServices::get().mPlaneManager.lock();
}

std::shared_ptr<zopVolumeApp::cPinManager> pinManager()
{
    return cStateServices::get().mPinManager.lock();
}

std::shared_ptr<cXRStateController> xrController()
{
    return cStateServices::get().mXRStateController.lock();
}

std::shared_ptr<cTouchViewTemplate> currentTemplate()
{
    auto const manager = cUIServices::get().mUIManager.lock();
    return manager ? std::dynamic_pointer_cast<cTouchViewTemplate>(manager->getCurrentViewTemplate())
                   : nullptr;
}

ViewPtr dissectionView()
{
    auto const manager = cUIServices::get().mUIManager.lock();
    return manager ? manager->getModelSceneView() : nullptr;
}

std::shared_ptr<cLessonView> lessonView()
{
    auto const manager = cUIServices::get().mUIManager.lock();
    return manager ? std::dynamic_pointer_cast<cLessonView>(manager->getLessonView()) : nullptr;
}

// Holds the objects it listens to for long strongly, but the dataset manager, UI manager and view
// only weakly. Copying is ruled out because the listeners capture this.
class cApplicationWorkspace final : public cSynchronizedWorkspace
{
public:
    cApplicationWorkspace();
    ~cApplicationWorkspace() override;
    cApplicationWorkspace(cApplicationWorkspace const&) = delete;
    cApplicationWorkspace& operator=(cApplicationWorkspace const&) = delete;

    zopCore::cString getDatasetId() const override;
    DatasetMatch findDataset(zopCore::cString const& identifier) const override;
    void switchDataset(zopCore::cString const& identifier) override;
    void whenDatasetLoaded(std::function<void()> loaded) override;

    float getSkinOpacity() const override;
    void setSkinOpacity(float opacity) override;
    std::optional<sCameraValue> getCamera() const override;
    void setCamera(sCameraValue const& camera) override;
    zopMath::TransformT<float> getModelNodeTransform() const override;
    uint16_t getPointedStructureId() const override;

    std::vector<std::pair<uint8_t, sPlaneStateValue>> getPlaneStates() const override;
    bool setPlaneState(uint8_t axis, sPlaneStateValue state) override;
    sCrossSectionValue getCrossSection() const override;
    void setCrossSection(sCrossSectionValue const& crossSection) override;

    std::map<uint16_t, uint8_t> getVisibilities() const override;
    void setVisibilities(std::map<uint16_t, uint8_t> const& states) override;
    std::map<uint16_t, Pose> getStructureTransforms() const override;
    bool setStructureTransform(uint16_t structureId, Pose const& transform) override;
    bool resetStructureTransform(uint16_t structureId) override;
    std::map<uint16_t, Color> getHighlightColors() const override;
    Color getHighlightColor(uint16_t structureId) const override;
    void setHighlightColor(uint16_t structureId, Color const& color) override;

    std::vector<PinPtr> getUserPins() const override;
    void applyUserPinEdit(int32_t action, PinPtr const& pin) override;

    sViewSettings getViewSettings() const override;
    void setTemplateFlags(uint32_t flags) override;
    void setCrossSectionLabels(bool shown) override { Store::setProperty(QRXProperty::kAxesVisible, shown); }
    void setBackgroundColor(zopMath::Color3<float> const& color) override
    {
        Store::setProperty(QRXProperty::kBackgroundColor, color);
    }
    void setFontSize(int32_t size) override;
    void setLabels(bool shown) override { Store::setProperty(QRXProperty::kShowLabels, shown); }
    void setXRPanelVisible(int panel, bool visible) override;

    bool showLessonPage(zopIO::cURI const& page) override;
    void resetSharedParts() override;

    bool hasUserPointers() const override;
    void setUserPointer(zopCore::cString const& user, sUserPointer const& pointer) override;
    void removeUserPointer(zopCore::cString const& user) override;
    void removeAllUserPointers() override;
    void redrawUserPointers() override;

private:
    DatasetPtr dataset() const;
    // The dissection view's scene while the view lives.
    cQRX3DScene* scene() const;
    void followView();
    void onDatasetSwitched();
    void followDataset(DatasetPtr const& dataset);
    void forgetDataset();
    void followPinSet(PinSetPtr const& set);
    void forgetPinSet(PinSetPtr const& set);
    void followViewSettings();

    std::mutex mMutex;
    // Null means that no dataset is followed, and followDataset relies on that to attach its
    // listeners once. The accessors use dataset() instead, which may already give a dataset that
    // is not followed yet.
    DatasetPtr mFollowedDataset;
    std::shared_ptr<zopMorphidex::cIdentifiableObjectStateModel> mFollowedStates;
    std::shared_ptr<zopMorphidex::cColorTable> mFollowedColors;
    std::shared_ptr<cPlaneManager> mPlanes;
    std::shared_ptr<zopVolumeApp::cPinManager> mPins;
    PinSetPtr mUserPins;
    std::shared_ptr<cTouchViewTemplate> mTemplate;
    std::shared_ptr<zopGraphics::cFont> mFont;
    std::shared_ptr<cXRStateController> mXR;
    std::weak_ptr<cDatasetManager> mDatasets;
    std::weak_ptr<cUIManager> mManager;
    std::weak_ptr<cModelSceneView> mView;
    std::shared_ptr<zopGraphics::cCamera> mCamera;
    // Last, so that the listeners go before what they use: on the managers, the
    // planes, the view and the view settings; on the followed dataset (under
    // mMutex); on the user's pin set.
    std::vector<zopCore::cScopedConnection> mConnections;
    std::vector<zopCore::cScopedConnection> mDatasetConnections;
    std::vector<zopCore::cScopedConnection> mPinSetConnections;
};

// Looks everything up, then attaches the listeners. A plane manager, pin manager or view that does
// not exist yet is not picked up later, so the workspace has to be made after them.
cApplicationWorkspace::cApplicationWorkspace()
    : mPlanes(planeManager()), mPins(pinManager()), mTemplate(currentTemplate()),
      mFont(Store::getProperty<std::shared_ptr<zopGraphics::cFont>>(QRXProperty::kLabelFont)),
      mXR(xrController()), mDatasets(cStateServices::get().mDatasetManager),
      mManager(cUIServices::get().mUIManager), mView(dissectionView())
{
    followView();
    if (auto const manager = mManager.lock())
        mConnections.emplace_back(manager, manager->mViewScaleChanged,
                                  [this](int, float, zopMath::Vector2<float> const&)
                                  { mCrossSectionChanged.fire(); });
    if (auto const datasets = mDatasets.lock())
        mConnections.emplace_back(datasets, datasets->mDatasetChangedEvent,
                                  [this](auto const&, auto const&) { onDatasetSwitched(); });
    // Called once by hand, because a dataset that is already current would otherwise be followed
    // only after the next switch.
    onDatasetSwitched();
    if (mPlanes)
        for (auto const& plane : mPlanes->getPlanes())
        {
            // The event's other arguments are ignored and both states are read from the plane, so
            // one listener serves the draw and the clip event. The braces follow the member order
            // of sPlaneStateValue, clip before draw.
            auto const fire = [this](zopVolumeApp::cPlane& changed, auto, auto)
            {
                mPlaneStateChanged.fire(uint8_t(changed.getAxis()),
                                        {uint8_t(changed.getClipState()), uint8_t(changed.getDrawState())});
            };
            mConnections.emplace_back(plane, plane->mDrawStateEvent, fire);
            mConnections.emplace_back(plane, plane->mClipStateEvent, fire);
        }
    if (mPins)
    {
        // The helper also reports sets that exist already, so a present user set is followed at
        // once. The listener is keyed by this and not held in mConnections, so the destructor has
        // to disconnect it.
        mPins->connectPinSetAdded(this,
                                  [this](PinSetPtr set, zopVolumeApp::PinSetType type)
                                  {
                                      if (type == zopVolumeApp::kPinSetTypeUser3D)
                                          followPinSet(set);
                                  });
        mConnections.emplace_back(mPins, mPins->getPinSetRemovedEvent(),
                                  [this](PinSetPtr set, zopVolumeApp::PinSetType type)
                                  {
                                      if (type == zopVolumeApp::kPinSetTypeUser3D)
                                          forgetPinSet(set);
                                  });
    }
    followViewSettings();
}

// Property listeners are registered under this and no scoped connection holds them, so they must
// be removed by hand or they would call into a destroyed object. The scoped ones end with their
// vectors.
cApplicationWorkspace::~cApplicationWorkspace()
{
    Store::removeListeners(this);
    forgetDataset();
    // Connected through the pin manager's own helper, which replays the sets.
    if (mPins)
        mPins->getPinSetAddedEvent().disconnect(this);
}

// The dissection view's camera, skin opacity and frames. The camera is kept, so
// that its listener can be removed whatever becomes of the view.
void cApplicationWorkspace::followView()
{
    ViewPtr const view = mView.lock();
    if (!view)
        return;
    mCamera = view->getCamera();
    if (mCamera)
        mConnections.emplace_back(mCamera, mCamera->cameraChanged,
                                  [this](zopGraphics::cCamera*) { mCameraChanged.fire(); });
    // The scene lives as long as its view.
    if (cQRX3DScene* const dissection = view->get3DScene())
        mConnections.emplace_back(view, dissection->mSkinOpacityEvent,
                                  [this](float opacity) { mSkinOpacityChanged.fire(opacity); });
    mConnections.emplace_back(view, view->willRender, [this] { mFrameStarted.fire(); });
}

// The result is for use within the calling method: the shared view is released on return, and the
// scene goes when its view goes.
cQRX3DScene* cApplicationWorkspace::scene() const
{
    ViewPtr const view = mView.lock();
    return view ? view->get3DScene() : nullptr;
}

// All setting sources fire the same event without saying what changed, so a listener has to call
// getViewSettings for the new values. The property events take this as key, to match
// removeListeners(this) in the destructor.
void cApplicationWorkspace::followViewSettings()
{
    Store::getPropertyEvent(QRXProperty::kAxesVisible)
        .connect(this, [this](QRXProperty, boost::any) { mViewSettingsChanged.fire(); });
    Store::getPropertyEvent(QRXProperty::kBackgroundColor)
        .connect(this, [this](QRXProperty, boost::any) { mViewSettingsChanged.fire(); });
    Store::getPropertyEvent(QRXProperty::kShowLabels)
        .connect(this, [this](QRXProperty, boost::any) { mViewSettingsChanged.fire(); });
    if (mTemplate)
        mConnections.emplace_back(mTemplate, mTemplate->mViewFlagsChanged,
                                  [this](uint32_t) { mViewSettingsChanged.fire(); });
    if (mFont)
        mConnections.emplace_back(mFont, mFont->mSizeChangedEvent,
                                  [this](int32_t) { mViewSettingsChanged.fire(); });
    if (mXR)
    {
        mConnections.emplace_back(mXR, mXR->mPanelEvent,
                                  [this](cXRStateController::PanelType, bool)
                                  { mViewSettingsChanged.fire(); });
        mConnections.emplace_back(mXR, mXR->mLessonPageEvent,
                                  [this](zopIO::cURI const& page) { mLessonPageChanged.fire(page); });
    }
}

DatasetPtr cApplicationWorkspace::dataset() const
{
    return cStateServices::get().currentDataset();
}

// The old listeners must go first, since followDataset returns at once while a dataset is still
// followed. The change is announced even when there is no current dataset, and it does not mean
// that the new one is loaded.
void cApplicationWorkspace::onDatasetSwitched()
{
    forgetDataset();
    if (DatasetPtr const current = dataset())
        current->onLoadStateChanged(kStateApplied,
                                    [this, weak = std::weak_ptr<cQuoravexDataset>(current)](bool)
                                    {
                                        // A load can finish after the next switch. If A is
                                        // replaced by B while loading, the late report for A finds
                                        // that dataset() gives B and is ignored. The weak pointer
                                        // keeps the waiting callback from holding the dataset
                                        // alive.
                                        if (DatasetPtr const loaded = weak.lock();
                                            loaded && loaded == dataset())
                                            followDataset(loaded);
                                    });
    mDatasetChanged.fire();
}

void cApplicationWorkspace::followDataset(DatasetPtr const& current)
{
    std::lock_guard lock(mMutex);
    // Should the applied state be reported again, a second round of listeners would fire each
    // change twice.
    if (mFollowedDataset)
        return;
    mFollowedDataset = current;
    auto& connections = mDatasetConnections;
    connections.emplace_back(current, current->getCrossSectionEvent(),
                             [this](Pose const&, Pose const&) { mCrossSectionChanged.fire(); });
    connections.emplace_back(current, current->getViewWidthEvent(),
                             [this](float, float) { mCrossSectionChanged.fire(); });
    // The event names a model by its index while the workspace speaks of structure ids, so the
    // index is translated here. The listener hangs on the dataset's own event and captures the
    // dataset weakly, as a strong pointer would form a cycle. Indexes past the list and empty
    // model slots are dropped.
    connections.emplace_back(
        current, current->getModelTransformEvent(),
        [this, weak = std::weak_ptr<cQuoravexDataset>(current)](unsigned index, Pose const& transform,
                                                                auto const&)
        {
            DatasetPtr const owner = weak.lock();
            if (owner && index < owner->getModels().size() && owner->getModels()[index])
                mStructureTransformChanged.fire(owner->getModels()[index]->getStructureId(), transform);
        });
    mFollowedStates = current->getIdentifiableObjectStateModel();
    if (mFollowedStates)
        connections.emplace_back(mFollowedStates, mFollowedStates->mStateChangedEvent,
                                 [this](zopMorphidex::cIdentifiableObjectStateModelEvent const& event)
                                 {
                                     // Passes on the new states only, with ids narrowed to 16
                                     // bits. If objects 3 and 8 both change to state 1 in one
                                     // event, the map holds 3: 1 and 8: 1.
                                     std::map<uint16_t, uint8_t> states;
                                     for (auto const& [id, change] : event.getChanges())
                                         states[uint16_t(id)] = change.mNewState;
                                     mVisibilityChanged.fire(states);
                                 });
    mFollowedColors = current->getColorTable();
    if (mFollowedColors)
        connections.emplace_back(mFollowedColors, mFollowedColors->mColorsChangedEvent,
                                 [this](zopMorphidex::cColorTable::ObjectColorMap const& previous)
                                 {
                                     // The event hands over the previous colours, of which only
                                     // the ids are passed on; a receiver can fetch the present
                                     // colour through getHighlightColor.
                                     std::vector<uint16_t> ids;
                                     for (auto const& [id, color] : previous)
                                         ids.push_back(uint16_t(id));
                                     mHighlightColorsChanged.fire(ids);
                                 });
}

void cApplicationWorkspace::forgetDataset()
{
    std::lock_guard lock(mMutex);
    if (!mFollowedDataset)
        return;
    mDatasetConnections.clear();
    mFollowedStates.reset();
    mFollowedColors.reset();
    mFollowedDataset.reset();
}

// One user set is followed at a time. Giving the same set again detaches and reattaches it, so its
// listeners are not doubled.
void cApplicationWorkspace::followPinSet(PinSetPtr const& set)
{
    forgetPinSet(mUserPins);
    mUserPins = set;
    if (!set)
        return;
    mPinSetConnections.emplace_back(set, set->getListWillChangeEvent(),
                                    [this](zopCore::ListChangeType type, PinPtr const&)
                                    {
                                        // Clearing the list is reported as one removal per pin,
                                        // which has to happen before the change, while the pins
                                        // can still be read. A set of three pins gives three
                                        // events with action 1.
                                        if (type != zopCore::kListChangeAllRemoved || !mUserPins)
                                            return;
                                        for (PinPtr const& pin : mUserPins->getPins())
                                            mUserPinChanged.fire(1, pin);
                                    });
    mPinSetConnections.emplace_back(set, set->getListChangedEvent(),
                                    [this](zopCore::ListChangeType type, PinPtr const& pin)
                                    {
                                        // Clearing was already reported pin by pin before the
                                        // change, so it is skipped here. Otherwise the cast turns
                                        // the list change type into the action, so its numbers
                                        // have to agree with those applyUserPinEdit handles: 0
                                        // add, 1 remove, 2 update.
                                        if (type != zopCore::kListChangeAllRemoved)
                                            mUserPinChanged.fire(int32_t(type), pin);
                                    });
}

// A set other than the followed one is ignored, so the late removal of a replaced set does not
// detach its successor. The argument may be mUserPins itself, which is null after the reset, so it
// must not be used beyond that point.
void cApplicationWorkspace::forgetPinSet(PinSetPtr const& set)
{
    if (!set || set != mUserPins)
        return;
    mPinSetConnections.clear();
    mUserPins.reset();
}

zopCore::cString cApplicationWorkspace::getDatasetId() const
{
    DatasetPtr const current = dataset();
    return current ? current->getDatasetReference().getIdentifier() : zopCore::cString();
}

// Tells an identifier without an exact match from one that switchDataset could switch to. A
// missing manager counts as unknown, and a found dataset implies a manager, so the last comparison
// needs no null check.
cSynchronizedWorkspace::DatasetMatch
cApplicationWorkspace::findDataset(zopCore::cString const& identifier) const
{
    auto const manager = cStateServices::get().mDatasetManager.lock();
    auto const found = manager ? manager->findDataset(identifier, kMatchExact) : nullptr;
    if (!found)
        return DatasetMatch::kUnknown;
    return found == manager->getCurrentDataset() ? DatasetMatch::kCurrent : DatasetMatch::kOther;
}

void cApplicationWorkspace::switchDataset(zopCore::cString const& identifier)
{
    auto const manager = cStateServices::get().mDatasetManager.lock();
    if (auto const found = manager ? manager->findDataset(identifier, kMatchExact) : nullptr)
        manager->setCurrentDatasetThreadedProgress(found);
}

// Waits on the dataset that is current at the time of the call, even if another one replaces it
// later. With no current dataset the callback is dropped and does not run.
void cApplicationWorkspace::whenDatasetLoaded(std::function<void()> loaded)
{
    if (DatasetPtr const current = dataset())
        current->onLoadStateChanged(kStateApplied, [loaded = std::move(loaded)](bool) { loaded(); });
}

float cApplicationWorkspace::getSkinOpacity() const
{
    cQRX3DScene const* const dissection = scene();
    return dissection ? dissection->getSkinOpacity() : 0.0f;
}

void cApplicationWorkspace::setSkinOpacity(float opacity)
{
    if (cQRX3DScene* const dissection = scene())
        dissection->setSkinOpacity(opacity);
}

std::optional<sCameraValue> cApplicationWorkspace::getCamera() const
{
    if (!mCamera)
        return std::nullopt;
    return sCameraValue{mCamera->getTransform(), mCamera->getFocalDistance(), mCamera->getNearDistance(),
                        mCamera->getFarDistance()};
}

void cApplicationWorkspace::setCamera(sCameraValue const& camera)
{
    if (!mCamera)
        return;
    mCamera->setPosition(camera.mPose.getTranslation());
    mCamera->setOrientation(camera.mPose.getRotation());
    mCamera->setFocalDistance(camera.mFocalDistance);
    mCamera->setNearDistance(camera.mNearDistance);
    mCamera->setFarDistance(camera.mFarDistance);
}

zopMath::TransformT<float> cApplicationWorkspace::getModelNodeTransform() const
{
    cQRX3DScene const* const dissection = scene();
    return dissection ? dissection->getVRTransform() : zopMath::TransformT<float>();
}

// The hover property holds a pointer to a number, not the number itself. A missing property,
// another type and a null pointer all give 0.
uint16_t cApplicationWorkspace::getPointedStructureId() const
{
    auto const number =
        property<std::shared_ptr<zopCore::Number<int>>>(QRXProperty::kHoverStructure, nullptr);
    return number ? uint16_t(number->getValue()) : 0;
}

std::vector<std::pair<uint8_t, sPlaneStateValue>> cApplicationWorkspace::getPlaneStates() const
{
    std::vector<std::pair<uint8_t, sPlaneStateValue>> states;
    if (mPlanes)
        for (auto const& plane : mPlanes->getPlanes())
            states.push_back({uint8_t(plane->getAxis()),
                              {uint8_t(plane->getClipState()), uint8_t(plane->getDrawState())}});
    return states;
}

// Draw and clip state are set one after the other, while the plane listeners report both. Going
// from clip 0, draw 0 to clip 1, draw 2, a listener called between the two steps sees clip 0, draw
// 2. False means that there is no plane manager or no plane for the axis.
bool cApplicationWorkspace::setPlaneState(uint8_t axis, sPlaneStateValue state)
{
    auto const plane = mPlanes ? mPlanes->getPlane(axis) : nullptr;
    if (!plane)
        return false;
    plane->setDrawState(zopVolumeApp::PlaneDrawState(state.mDrawState));
    plane->setClipState(zopVolumeApp::PlaneClipState(state.mClipState));
    return true;
}

// The value is put together from two owners: transform and width come from the dataset, the three
// scales from the state views. Whichever is missing leaves its part at the default, 0 for width
// and scales.
sCrossSectionValue cApplicationWorkspace::getCrossSection() const
{
    sCrossSectionValue value;
    if (DatasetPtr const current = dataset())
    {
        value.mTransform = current->getCrossSectionTransform();
        value.mViewWidth = current->getViewWidth();
    }
    if (auto const views = cStateViews::get())
        for (int axis = 0; axis < 3; ++axis)
            value.mViewScales[axis] = views->getCrossSectionScale(axis);
    return value;
}

void cApplicationWorkspace::setCrossSection(sCrossSectionValue const& crossSection)
{
    if (DatasetPtr const current = dataset())
    {
        current->setCrossSectionTransform(crossSection.mTransform);
        current->setViewWidth(crossSection.mViewWidth);
    }
    if (auto const views = cStateViews::get())
        for (int axis = 0; axis < 3; ++axis)
            views->setCrossSectionScale(axis, crossSection.mViewScales[axis]);
}

// The keys are object ids, which the state model works with, not the structure ids on the other
// side of the id map. Both models must exist, otherwise the result is empty.
std::map<uint16_t, uint8_t> cApplicationWorkspace::getVisibilities() const
{
    std::map<uint16_t, uint8_t> states;
    DatasetPtr const current = dataset();
    auto const model = current ? current->getIdentifiableObjectStateModel() : nullptr;
    if (!model || !current->getMorphidexStateModel())
        return states;
    for (auto const& [structure, object] : current->getMorphidexStateModel()->getObjectIdMap())
        states[uint16_t(object)] = model->getState(object);
    return states;
}

// The changes are bracketed as one group, so no early return may come between beginChanges and
// endChanges. Objects missing from the map are not touched here.
void cApplicationWorkspace::setVisibilities(std::map<uint16_t, uint8_t> const& states)
{
    DatasetPtr const current = dataset();
    auto const model = current ? current->getIdentifiableObjectStateModel() : nullptr;
    if (!model)
        return;
    model->beginChanges();
    for (auto const& [id, state] : states)
        model->setState(id, state);
    model->endChanges();
}

// Lists only the models that the dataset counts as transformed. A model at index 4 with structure
// id 210 ends up under 210; if two models share an id, the later one wins.
std::map<uint16_t, Pose> cApplicationWorkspace::getStructureTransforms() const
{
    std::map<uint16_t, Pose> transforms;
    DatasetPtr const current = dataset();
    if (!current)
        return transforms;
    for (unsigned const index : current->getTransformedModelIds())
        if (index < current->getModels().size() && current->getModels()[index])
            transforms[current->getModels()[index]->getStructureId()] = current->getModelTransform(index);
    return transforms;
}

bool cApplicationWorkspace::setStructureTransform(uint16_t structureId, Pose const& transform)
{
    DatasetPtr const current = dataset();
    // ~0u lies past the end of the model list and stands for not found, the same as any index
    // beyond the list. The dataset is tested first because the size check needs it.
    unsigned const index = current ? current->getModelIndexForStructure(structureId) : ~0u;
    if (!current || index >= current->getModels().size())
        return false;
    current->setModelTransform(index, transform);
    return true;
}

bool cApplicationWorkspace::resetStructureTransform(uint16_t structureId)
{
    DatasetPtr const current = dataset();
    unsigned const index = current ? current->getModelIndexForStructure(structureId) : ~0u;
    if (!current || index >= current->getModels().size())
        return false;
    current->resetModelTransform(index);
    return true;
}

std::map<uint16_t, Color> cApplicationWorkspace::getHighlightColors() const
{
    std::map<uint16_t, Color> colors;
    DatasetPtr const current = dataset();
    if (auto const table = current ? current->getColorTable() : nullptr)
        for (auto const& [id, color] : table->getStructureColors())
            colors[uint16_t(id)] = color;
    return colors;
}

Color cApplicationWorkspace::getHighlightColor(uint16_t structureId) const
{
    DatasetPtr const current = dataset();
    auto const table = current ? current->getColorTable() : nullptr;
    return table ? table->getStructureColor(structureId) : Color::kClear;
}

void cApplicationWorkspace::setHighlightColor(uint16_t structureId, Color const& color)
{
    DatasetPtr const current = dataset();
    if (auto const table = current ? current->getColorTable() : nullptr)
        table->setStructureColor(structureId, color);
}

std::vector<cSynchronizedWorkspace::PinPtr> cApplicationWorkspace::getUserPins() const
{
    auto const set = mPins ? mPins->getPinSet(zopVolumeApp::kPinSetTypeUser3D) : nullptr;
    return set ? set->getPins() : std::vector<PinPtr>();
}

// A pin that is not a user pin ends the call. Action 3 works without a pin, and 1 and 2 do nothing
// without one, but 0 copies the pin and so requires it. Unknown actions are ignored.
void cApplicationWorkspace::applyUserPinEdit(int32_t action, PinPtr const& pin)
{
    auto const set = mPins ? mPins->getPinSet(zopVolumeApp::kPinSetTypeUser3D) : nullptr;
    if (!set || (pin && pin->getPinSetType() != zopVolumeApp::kPinSetTypeUser3D))
        return;
    // The given pin may be a different object from the one in the set, so the set's own is found
    // by id. Without a match, removal and update have nothing to act on.
    PinPtr const own = pin ? set->findPin(pin->getPinId()) : nullptr;
    switch (action)
    {
    case 0:
        set->addPin(std::make_shared<zopVolumeApp::cPin>(*pin));
        break;
    case 1:
        if (own)
            set->removePin(own);
        break;
    case 2:
        if (own)
            set->updatePin(own, *pin);
        break;
    case 3:
        set->removeAllPins();
        break;
    default:
        break;
    }
}

// The template is looked up afresh, and mHasTemplate tells whether mTemplateFlags was read from
// one. Panels and font size keep their defaults when the XR controller or font is missing.
cSynchronizedWorkspace::sViewSettings cApplicationWorkspace::getViewSettings() const
{
    sViewSettings settings;
    settings.mLabels = property(QRXProperty::kShowLabels, false);
    settings.mCrossSectionLabels = property(QRXProperty::kAxesVisible, false);
    settings.mBackgroundColor = property(QRXProperty::kBackgroundColor, zopMath::Color3<float>());
    if (auto const current = currentTemplate())
    {
        settings.mHasTemplate = true;
        settings.mTemplateFlags = current->getViewFlags();
    }
    if (mXR)
        for (int panel = 0; panel < 3; ++panel)
            settings.mXRPanels[panel] = mXR->isPanelVisible(cXRStateController::PanelType(panel));
    if (mFont)
        settings.mFontSize = mFont->getSize();
    return settings;
}

void cApplicationWorkspace::setTemplateFlags(uint32_t flags)
{
    if (auto const current = currentTemplate())
        current->setViewFlags(flags);
}

void cApplicationWorkspace::setFontSize(int32_t size)
{
    if (mFont)
        mFont->setSize(size);
}

void cApplicationWorkspace::setXRPanelVisible(int panel, bool visible)
{
    if (mXR)
        mXR->setPanelVisible(cXRStateController::PanelType(panel), visible);
}

// The page has to pass isLessonPage against the view's two homes before the view is given it.
// False means that there is no lesson view, that the page belongs to neither home, or that setPage
// itself returned false.
bool cApplicationWorkspace::showLessonPage(zopIO::cURI const& page)
{
    auto const view = lessonView();
    if (!view || !isLessonPage(page, view->getOnlineHome(), view->getOfflineHome()))
        return false;
    return view->setPage(page);
}

// The cross section gets the default rotation back but keeps its position. Model transforms, plane
// states, skin opacity and user pins are reset, while camera, visibilities, colours and view
// settings are left as they are.
void cApplicationWorkspace::resetSharedParts()
{
    if (DatasetPtr const current = dataset())
    {
        current->resetModelTransforms();
        Pose centred = current->getCrossSectionTransform();
        centred.setRotation({});
        current->setCrossSectionTransform(centred);
    }
    for (auto const& [axis, state] : getPlaneStates())
        setPlaneState(axis, {});
    setSkinOpacity(0.0f);
    applyUserPinEdit(3, nullptr);
}

bool cApplicationWorkspace::hasUserPointers() const
{
    cQRX3DScene const* const dissection = scene();
    return dissection && !dissection->getUserPointers().empty();
}

// The scene keeps one pointer per user, made when the user's state first
// arrives. Hiding it also takes the user's structure out of the highlighted ones.
void cApplicationWorkspace::setUserPointer(zopCore::cString const& user, sUserPointer const& placement)
{
    cQRX3DScene* const dissection = scene();
    if (!dissection)
        return;
    // auto makes this a copy of the map, so the lookup works on a snapshot. A user not found in it
    // gets a new pointer in the scene itself.
    auto const pointers = dissection->getUserPointers();
    auto const found = pointers.find(user);
    VRControlPointer* const pointer =
        found == pointers.end() ? dissection->addUserPointer(user) : found->second.get();
    pointer->setRay(placement.mPointerPose, placement.mLength);
    pointer->setHeadTransform(placement.mHeadPose);
    pointer->setPointedStructure(placement.mStructureId);
    // Comes last because hiding takes the user's structure out of the highlighted ones, which has
    // to follow setPointedStructure to cover the structure just set.
    pointer->setEnabled(placement.mShown);
}

void cApplicationWorkspace::removeUserPointer(zopCore::cString const& user)
{
    if (cQRX3DScene* const dissection = scene())
        dissection->removeUserPointer(user);
}

void cApplicationWorkspace::removeAllUserPointers()
{
    if (cQRX3DScene* const dissection = scene())
        dissection->removeAllUserPointers();
}

// No pin is changed here; the event is fired only so that its listeners respond as they would to a
// pin change.
void cApplicationWorkspace::redrawUserPointers()
{
    if (cQRX3DScene* const dissection = scene())
        dissection->getPinsChangedEvent().fire(false);
}

} // namespace

std::shared_ptr<cSynchronizedWorkspace> makeApplicationWorkspace()
{
    return std::make_shared<cApplicationWorkspace>();
}

// A page is accepted in two ways: over https on the host of the online home, or as a file under
// the folder of the offline home. Other schemes give false, as does an empty home of the matching
// kind. Schemes and hosts are compared in lower case, file paths as they are.
bool isLessonPage(zopIO::cURI const& page, zopIO::cURI const& onlineHome, zopIO::cURI const& offlineHome)
{
    zopCore::cString const scheme = page.getScheme().toLowerCase();
    // The host has to match whole, so a subdomain is refused. Two addresses without a host would
    // compare equal, hence the check for an empty one.
    if (scheme == "https")
        return !onlineHome.isEmpty() && onlineHome.getScheme().toLowerCase() == "https" &&
               page.getHost().toLowerCase() == onlineHome.getHost().toLowerCase() &&
               !page.getHost().isEmpty();
    if (scheme == "file" && !offlineHome.isEmpty() && offlineHome.getScheme().toLowerCase() == "file")
    {
        // Working on decoded paths lets the test for "/../" see escaped dots as well. With the
        // home at /lessons/start.html, /lessons/a.html is accepted, but /lessons/../b.html is
        // refused although it begins with the folder. An empty folder would be a prefix of every
        // path and is ruled out first.
        std::string const folder = offlineHome.getDecodedPath().getParent().text();
        std::string const path = page.getDecodedPath().text();
        return !folder.empty() && path.find("/../") == std::string::npos && path.rfind(folder, 0) == 0;
    }
    return false;
}

} // namespace Quoravex
