#pragma once

#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/cMutex.h"
#include "core/cString.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"
#include "morphidex/MorphidexTypes.h"
#include "utilities/cUUID.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zopGraphics
{
class cMeshNodeBase;
class cSeparator;
class cTextRegion;
} // namespace zopGraphics

namespace zopUI
{
class cImageButtonImageSet;
}

namespace zopVolumeApp
{

class cGraphicalPin;
class cModel;
class cPinScene;
class cPinStateApplier;
class cVolumeAppDataset;

// The drawing of a pin set in one scene: the group node the scene hangs into its
// tree and one graphical pin per member.
struct sPinSetGraph
{
    std::shared_ptr<zopGraphics::cSeparator> mGroupNode;
    std::map<PinPtr, std::shared_ptr<cGraphicalPin>> mGraphicalPins;
};

// An ordered, observable collection of pins of one kind. Each change of a member
// pin becomes a list event (type 2) unless a pin edit is open; the set keeps the
// subset of visible members. Operations that change the list hold the set's
// recursive lock for their whole run, events included, so listeners run under
// it: they must stay short and never wait for another thread. Readers take the
// same lock and hand out copies, so other threads may read while one changes. A
// set drawn in scenes changes its drawings with its list, and those belong to
// the main thread: change such a set there.
class cPinSet
{
public:
    using ListEvent = zopCore::EventBase<zopCore::ListChangeType, PinPtr>;
    using PinFunction = std::function<void(PinPtr const&)>;
    using LockPtr = std::shared_ptr<zopCore::cMutex>;

    cPinSet(zopCore::cString name, PinSetType pinSetType, std::shared_ptr<cPinStateApplier> stateApplier,
            std::shared_ptr<cVolumeAppDataset> dataset);
    virtual ~cPinSet();
    cPinSet(cPinSet const&) = delete;
    cPinSet& operator=(cPinSet const&) = delete;

    ListEvent& getListWillChangeEvent() { return mListWillChangeEvent; }
    ListEvent& getListChangedEvent() { return mListChangedEvent; }
    zopCore::EventBase<>& getGraphicsChangedEvent() { return mGraphicsChangedEvent; }
    zopCore::EventBase<>& getVisiblePinsChangedEvent() { return mVisiblePinsChangedEvent; }

    PinSetType getPinSetType() const { return mPinSetType; }
    zopCore::cString const& getName() const { return mName; }
    std::shared_ptr<cPinStateApplier> getPinStateApplier() const { return mStateApplier; }
    void setPinStateApplier(std::shared_ptr<cPinStateApplier> stateApplier);
    // Empty once the dataset is gone: a set refers to its dataset without owning
    // it, since the dataset owns its own pin set.
    std::shared_ptr<cVolumeAppDataset> getDataset() const { return mDataset.lock(); }
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);

    // The lock of the set; the pin manager shares one lock among its sets.
    LockPtr getLock() const { return mLock; }
    void setLock(LockPtr lock);

    // A copy of the members, taken under the lock.
    std::vector<PinPtr> getPins() const;
    // The first member with that id, letter case ignored; empty when none.
    PinPtr findPin(zopUtilities::cUUID const& pinId) const;
    // Position of the member with that address, -1 when absent.
    virtual int indexOf(PinPtr const& pin) const;
    virtual bool contains(PinPtr const& pin) const;

    void addPin(PinPtr const& pin);
    void addPins(std::vector<PinPtr> const& pins);
    void removePin(PinPtr const& pin);
    // The member count, with nothing done, when the index is out of range.
    size_t removePinAt(size_t index);
    void removeAllPins();

    // Calls the function for each member in order, over a copy of the list.
    void forEachPin(PinFunction const& function) const;
    // The same over the visible members, in address order.
    void forEachVisiblePin(PinFunction const& function) const;

    // Hands the state and the set to the set's state applier.
    void setPinsState(PinState state);

    // Assigns a new value to a member inside one list pair of type 2.
    void updatePin(PinPtr const& pin, cPin const& value);
    // Re-attaches a member to a structure; position and direction are given in
    // scene space and stored in the frame of the model the pin hangs on.
    void movePin(PinPtr const& pin, uint16_t structureId, zopMorphidex::StructurePtr const& structure,
                 zopCore::cString const& label, zopMath::Vector3<float> const& position,
                 zopMath::Vector3<float> const& direction,
                 zopMath::RigidBodyTransformT<float> const& modelTransform = {});

    // While a pin edit is open, member changes give no list events; its end
    // reports one change (will-change with the snapshot) when the label or the
    // structure id changed.
    void startPinEdit(PinPtr const& pin, std::shared_ptr<cPinScene> scene);
    void endPinEdit();
    PinPtr getHeldPin() const { return mHeldPin; }

    // The mesh node of the model the pin follows in the set's dataset; empty
    // when there is none.
    std::shared_ptr<zopGraphics::cMeshNodeBase> getPinModel(PinPtr const& pin) const;
    // The object of a structure in the set's dataset, the model shown for it and
    // the inverse of that model node's transform (the identity without a node).
    struct sStructureModel
    {
        uint16_t mObjectId = 0;
        std::shared_ptr<cModel> mModel;
        zopMath::RigidBodyTransformT<float> mInverseTransform;
    };
    sStructureModel getStructureModelTransform(uint16_t structureId) const;

    // Drawing in pin scenes. Adding a scene makes the set's group node for it and
    // one graphical pin per member, then fires the pin scene added event.
    zopCore::EventBase<std::shared_ptr<cPinScene>>& getPinSceneAddedEvent() { return mPinSceneAddedEvent; }
    virtual void addPinScene(std::shared_ptr<cPinScene> const& scene);
    // Takes the weak form so that a scene's destructor can detach itself.
    void removePinScene(std::weak_ptr<cPinScene> const& scene);
    // The scenes the set draws in that still exist.
    std::vector<std::shared_ptr<cPinScene>> getPinScenes() const;
    std::shared_ptr<zopGraphics::cSeparator> getPinSetNode(std::weak_ptr<cPinScene> const& scene) const;
    std::shared_ptr<cGraphicalPin> getGraphicalPin(PinPtr const& pin,
                                                   std::shared_ptr<cPinScene> const& scene) const;
    // Requires that the set is shown in exactly one scene; throws "Pin Scene
    // required" otherwise.
    std::shared_ptr<cGraphicalPin> getGraphicalPin(PinPtr const& pin) const;
    void setGraphicalPinsEnabled(bool enabled);
    bool areGraphicalPinsEnabled() const { return mGraphicalPinsEnabled; }
    void setEditIconsAllowed(bool allowed);
    bool areEditIconsAllowed() const { return mEditIconsAllowed; }
    void setShowEditIcon(bool show);
    bool isEditIconShown() const { return mShowEditIcon; }
    // 0 normal, 1 pointer over the head, 2 over the label, 3 over the edit icon,
    // 4 edit icon pressed, 5 selected.
    void setPinHighlight(PinPtr const& pin, int highlight);
    // A short emphasis of a drawn pin, as a tap that leaves no pointer over it
    // gets: kind 0 (the only one) shows the head as under the pointer for
    // kFlashMilliseconds of the main loop's clock, then at rest.
    static constexpr int kFlashMilliseconds = 300;
    void flashPin(PinPtr const& pin, int kind);
    void setTextSizeParameters(float nearDistance, float farDistance, float textSize);
    int getLabelFontSize() const { return mLabelFontSize; }
    // Sizes the labels of the scene's graphical pins by their distance from the
    // camera; only labels in front of the camera change.
    void updateTextSize(zopMath::RigidBodyTransformT<float> const& camera,
                        std::shared_ptr<cPinScene> const& scene);
    void orientPinLabel(PinPtr const& pin, zopMath::Vector3<float> const& direction);

    // The label style every label copies, and the edit icon shared by every pin.
    static zopGraphics::cTextRegion const& getLabelStyle();
    static void setLabelStyle(zopGraphics::cTextRegion const& style, zopCore::cString const& iconImageName);
    static std::shared_ptr<zopUI::cImageButtonImageSet> getEditIconImages();

protected:
    // Appends without events or lock and starts following the pin.
    virtual void insertPin(PinPtr const& pin);

private:
    using GraphPtr = std::shared_ptr<sPinSetGraph>;
    // The scenes are held weakly: a scene holds the pin manager, which holds the
    // set, so a strong reference here would keep every scene alive.
    using SceneGraphs = std::map<std::weak_ptr<cPinScene>, GraphPtr, std::owner_less<>>;
    using LiveGraphs = std::vector<std::pair<std::shared_ptr<cPinScene>, GraphPtr>>;

    // The drawings of the scenes that still exist, as a snapshot.
    LiveGraphs liveGraphs() const;
    void createGraphicalPin(PinPtr const& pin, std::shared_ptr<cPinScene> const& scene, sPinSetGraph& graph);
    void refreshGraphicalPin(PinPtr const& pin, std::shared_ptr<zopGraphics::cMeshNodeBase> const& modelNode);
    void refreshGraphicalPin(cGraphicalPin& graphicalPin, PinPtr const& pin,
                             std::shared_ptr<zopGraphics::cMeshNodeBase> const& modelNode, cPinScene& scene);
    void refreshLabel(cGraphicalPin& graphicalPin, PinPtr const& pin);
    void removeGraphicalPin(PinPtr const& pin);
    void clearGraphs();
    void renewScenesForPlanes();
    std::shared_ptr<zopGraphics::cMeshNodeBase> getModelNodeForStructure(uint16_t structureId) const;
    void connectPin(PinPtr const& pin);
    void disconnectPin(PinPtr const& pin);
    void onPinWillChange(PinPtr const& pin);
    void onPinChanged(PinPtr const& pin);
    void updateVisible(PinPtr const& pin);
    void eraseVisible(PinPtr const& pin);

    ListEvent mListWillChangeEvent;
    ListEvent mListChangedEvent;
    zopCore::EventBase<> mGraphicsChangedEvent;
    zopCore::EventBase<> mVisiblePinsChangedEvent;
    std::vector<PinPtr> mPins;
    std::set<PinPtr> mVisiblePins;
    PinSetType mPinSetType;
    zopCore::cString mName;
    std::shared_ptr<cPinStateApplier> mStateApplier;
    std::weak_ptr<cVolumeAppDataset> mDataset;
    PinPtr mHeldPin;
    PinPtr mHeldPinSnapshot;
    std::weak_ptr<cPinScene> mEditScene;
    LockPtr mLock;
    zopCore::EventBase<std::shared_ptr<cPinScene>> mPinSceneAddedEvent;
    SceneGraphs mSceneGraphs;
    bool mEditIconsAllowed = false;
    bool mShowEditIcon = false;
    bool mGraphicalPinsEnabled = true;
    float mNearDistance = 500.0f;
    float mFarDistance = 2000.0f;
    float mTextSize = 24.0f;
    int mLabelFontSize = 24;
    // A flash's end holds it weakly: one due after the set is gone does nothing.
    std::shared_ptr<cPinSet*> mLifeToken = std::make_shared<cPinSet*>(this);
};

} // namespace zopVolumeApp
