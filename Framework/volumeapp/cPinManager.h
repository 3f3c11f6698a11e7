#pragma once

#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/cMutex.h"
#include "core/cString.h"
#include "math/Color3.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"
#include "morphidex/MorphidexTypes.h"
#include "uibase/cColorPalette.h"
#include "utilities/cUUID.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cPin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zopGraphics
{
class cCamera;
class cMeshNodeBase;
class cNode;
class MeshHit;
class NodeHit;
} // namespace zopGraphics

namespace zopVolumeApp
{

class cCombinedPinSets;
class cGraphicalPin;
class cPinScene;
class cPinSet;
class cVolumeAppDataset;
class PlaneHit;

// The outcome of the pin editor.
enum PinEditAction : int
{
    kPinEditClose = 0,
    kPinEditDelete = 1,
};

// The owner of the application's pin sets, one per kind. Registered sets share
// one recursive lock; the manager keeps the selected pin, the pin colours and
// the labelling mode of new pins.
class cPinManager
{
public:
    using PinSetPtr = std::shared_ptr<cPinSet>;
    using PinSetEvent = zopCore::EventBase<PinSetPtr, PinSetType>;
    using PinSetListener = std::function<void(PinSetPtr, PinSetType)>;
    using PinSetPredicate = std::function<bool(PinSetType, PinSetPtr const&)>;
    using PinSetTypes = std::vector<PinSetType>;
    using HitPtr = std::shared_ptr<zopGraphics::NodeHit>;
    using ScenePtr = std::shared_ptr<cPinScene>;
    using Vec3 = zopMath::Vector3<float>;
    // (pin, its set's type, scene, anchor point of the editor)
    using EditPinEvent = zopCore::EventBase<PinPtr, PinSetType, ScenePtr, Vec3>;

    cPinManager();
    virtual ~cPinManager();
    cPinManager(cPinManager const&) = delete;
    cPinManager& operator=(cPinManager const&) = delete;

    zopCore::EventBase<int>& getModeChangedEvent() { return mModeChangedEvent; }
    PinSetEvent& getPinSetAddedEvent() { return mPinSetAddedEvent; }
    PinSetEvent& getPinSetRemovedEvent() { return mPinSetRemovedEvent; }
    zopCore::EventBase<PinPtr>& getSelectedPinChangedEvent() { return mSelectedPinChangedEvent; }
    EditPinEvent& getEditPinEvent() { return mEditPinEvent; }

    // Registers the set under the type and lends it the shared lock. A set
    // already registered under the type is first removed as by removePinSet
    // (its listeners hear the removal and it gets a lock of its own again).
    void addPinSet(PinSetPtr const& pinSet, PinSetType type);
    void removePinSet(PinSetType type);
    PinSetPtr getPinSet(PinSetType type) const;
    // The registered sets of the types, in the given order; empty when none.
    std::shared_ptr<cCombinedPinSets> getPinSets(PinSetTypes const& types) const;
    PinSetPtr findPinSet(PinPtr const& pin) const;
    // The type the set is registered under; 1 when it is not registered.
    PinSetType getPinSetType(PinSetPtr const& pinSet) const;
    bool isPinSetOfTypes(PinSetPtr const& pinSet, PinSetTypes const& types) const;
    std::map<PinSetType, PinSetPtr> const& getPinSetMap() const { return mPinSets; }
    // The object codes of the types' graphical pins; with a predicate only those
    // of registered sets that pass it.
    std::vector<int> getPinSetCodes(PinSetTypes const& types, PinSetPredicate const& predicate = {}) const;
    static SceneObjectType getSceneObjectType(PinSetType type);
    // The pin direction and label normal of new pins in the scene; both zero
    // without a camera. A scene without a single axis takes the axis of the
    // section plane under the pointer.
    static std::pair<Vec3, Vec3> getSceneDirections(cPinScene const& scene);
    // Connects the listener and calls it at once for every registered set.
    void connectPinSetAdded(void const* owner, PinSetListener const& listener);
    PinPtr findPin(zopUtilities::cUUID const& pinId, PinSetTypes const& types) const;
    void setPinsState(PinState state, PinSetTypes const& types);
    void setPinsState(PinState state, PinSetType type);
    virtual void hideAllPins();
    virtual void hideAllLabels();
    virtual void showAllLabels();
    // The structures the pin editor offers for the pin; allStructures tells
    // whether the list is the whole term database. Empty here.
    virtual zopMorphidex::StructureList relatedStructures(cPin const& pin, PinSetType type,
                                                          bool& allStructures);
    std::shared_ptr<zopCore::cMutex> getSharedLock() const { return mSharedLock; }

    zopMath::Color3<float> getNewPinColor() const { return mNewPinColor; }
    void setNewPinColor(zopMath::Color3<float> const& color) { mNewPinColor = color; }
    std::shared_ptr<zopUI::cColorPalette> getPinColors() const { return mPinColors; }
    // How new pins are labelled (the pin mode).
    enum PinLabelMode : int
    {
        kPinLabelsNamed = 0,    // the structure's name
        kPinLabelsNumbered = 1, // the pin's number
    };
    int getPinMode() const { return mPinMode; }
    void setPinMode(int mode);
    // Mode 0: the name of the pin's structure; mode 1: the smallest number whose
    // text is no other pin's label in the sets of the types; other modes: empty.
    zopCore::cString makePinLabel(PinPtr const& pin, int mode, PinSetTypes const& types) const;
    zopCore::cString makePinLabel(PinPtr const& pin, PinSetTypes const& types) const;
    zopCore::cString makePinLabel(PinPtr const& pin, PinSetType type) const;

    // Switches to the dataset: drops the dataset pins and the user's 3D pins of
    // the previous dataset, then registers the new dataset's pins and a new,
    // empty set of user 3D pins.
    void setDataset(std::shared_ptr<cVolumeAppDataset> const& dataset);
    std::shared_ptr<cVolumeAppDataset> const& getDataset() const { return mDataset; }
    // A new visible pin on the structure, added to the registered set of the
    // type; position and direction are given in scene space and stored in the
    // frame of the model node (or of the structure's model without one). Empty
    // when no set of the type is registered.
    PinPtr createPin(PinSetType type, uint16_t structureId, zopCore::cString const& label,
                     zopMath::Vector3<float> const& position, zopMath::Vector3<float> const& direction,
                     std::shared_ptr<zopGraphics::cMeshNodeBase> const& modelNode);

    PinPtr getSelectedPin() const { return mSelectedPin; }
    PinSetPtr getSelectedPinSet() const { return mSelectedPinSet; }
    void selectPin(PinPtr const& pin);
    void deleteSelectedPin();
    // The pin editor's outcome: closes the open pin edit, then clears the
    // selection (close) or deletes the selected pin (delete); the pending pin is
    // forgotten.
    void finishPinEdit(PinEditAction action);
    // The pin of a pin hit; empty for any other record.
    static PinPtr getPinFromHit(HitPtr const& hit);

    // Placement and drag (cPinManagerInteraction.cpp). Both place the shared
    // "Interactive Pin" at the last hit reported by updateInteractivePin; each
    // start first cancels a running interaction.
    void startPinPlacement(PinSetType type, ScenePtr const& scene);
    // Throws "startPinDrag - Dragged pin not in set." for a pin of no registered set.
    void startPinDrag(PinPtr const& pin, ScenePtr const& scene);
    // Stores the hit under the pointer (and the view's camera) and moves the
    // interactive pin there while it is shown. The hit is kept in the
    // coordinates of the drag set's group node below the root.
    void updateInteractivePin(PinSetTypes const& types, ScenePtr const& scene,
                              std::shared_ptr<zopGraphics::cCamera> const& camera,
                              std::shared_ptr<zopGraphics::cNode> const& root, HitPtr const& hit);
    // Ends a running placement or drag; with commit a pin is created at, or
    // moved to, a structure or plane under the last hit.
    void endPinInteraction(bool commit, bool useSceneTextDirection);
    // Opens the pin in the pin editor through the edit-pin event, anchored at
    // the hit or, without one, at the top of the pin's label.
    void editPin(PinPtr const& pin, ScenePtr const& scene, HitPtr const& hit);
    void startPinEdit(PinPtr const& pin, ScenePtr const& scene);
    void endPinEdit();

    bool isInteractivePinActive() const { return mInteractivePinActive; }
    PinPtr getDraggedPin() const { return mDraggedPin; }
    PinSetPtr getDragPinSet() const { return mDragSet; }
    bool isPointerOverPin() const { return mPointerOverPin; }
    PinPtr getPendingPin() const { return mPendingPin; }
    PinSetPtr getPendingPinSet() const { return mPendingPinSet; }
    bool isPlacingPin() const { return mPendingPin != nullptr; }
    std::shared_ptr<cGraphicalPin> const& getInteractivePin() const { return mInteractivePin; }
    HitPtr const& getLastHit() const { return mLastHit; }
    std::shared_ptr<zopGraphics::cCamera> const& getLastHitCamera() const { return mCamera; }

private:
    // A structure found for an object id of a hit.
    struct sHitStructure
    {
        uint16_t mStructureId = 0;
        zopMorphidex::StructurePtr mStructure;
        std::shared_ptr<zopGraphics::cMeshNodeBase> mModelNode;
    };

    void onListChanged(zopCore::ListChangeType type, PinPtr const& pin);
    void applyToAll(PinState state);
    std::shared_ptr<cVolumeAppDataset> getDatasetOf(cPinScene const* scene) const;
    zopMorphidex::StructurePtr findStructure(std::shared_ptr<cVolumeAppDataset> const& dataset,
                                             uint16_t structureId) const;
    sHitStructure findHitStructure(cPinScene const* scene, int64_t objectId) const;
    PinPtr makeNewPin(PinSetType type, uint16_t structureId, zopMorphidex::StructurePtr const& structure,
                      zopCore::cString const& label, zopMath::RigidBodyTransformT<float> const& localFrame,
                      Vec3 const& position, Vec3 const& direction) const;
    PinPtr makePinFromModelHit(zopGraphics::MeshHit const& hit, ScenePtr const& scene) const;
    PinPtr makePinFromPlaneHit(PlaneHit const& hit, ScenePtr const& scene) const;
    void endDragOnModel(zopGraphics::MeshHit const& hit, ScenePtr const& scene);
    void endDragOnPlane(PlaneHit const& hit, ScenePtr const& scene, bool useSceneTextDirection);
    void moveDraggedPin(sHitStructure const& target, Vec3 const& position, Vec3 const& direction);
    bool commitInteraction(ScenePtr const& scene, bool useSceneTextDirection);
    void addCreatedPin(PinPtr const& pin, ScenePtr const& scene);
    void placeInteractivePinAtLastHit(cPinScene const& scene);
    void showInteractivePin(ScenePtr const& scene);

    zopCore::EventBase<int> mModeChangedEvent;
    PinSetEvent mPinSetAddedEvent;
    PinSetEvent mPinSetRemovedEvent;
    EditPinEvent mEditPinEvent;
    zopCore::EventBase<PinPtr> mSelectedPinChangedEvent;
    std::map<PinSetType, PinSetPtr> mPinSets;
    zopMath::Color3<float> mNewPinColor{1.0f, 0.0f, 0.0f};
    std::shared_ptr<zopUI::cColorPalette> mPinColors;
    int mPinMode = 0;
    HitPtr mLastHit;
    std::shared_ptr<zopGraphics::cCamera> mCamera;
    std::shared_ptr<cGraphicalPin> mInteractivePin;
    PinPtr mDraggedPin;
    // Not owned: a pin scene shares the manager, so a strong reference would
    // keep both alive for ever.
    std::weak_ptr<cPinScene> mDragScene;
    PinSetPtr mDragSet;
    // The model node the dragged pin's drawing followed before the drag, linked
    // again when the drag ends without a move.
    std::weak_ptr<zopGraphics::cMeshNodeBase> mDraggedPinModelNode;
    bool mInteractivePinActive = false;
    bool mPointerOverPin = false;
    PinPtr mSelectedPin;
    PinSetPtr mSelectedPinSet;
    PinPtr mPendingPin;
    PinSetPtr mPendingPinSet;
    PinSetPtr mEditSet;
    std::shared_ptr<zopCore::cMutex> mSharedLock;
    std::shared_ptr<cVolumeAppDataset> mDataset;
};

} // namespace zopVolumeApp
