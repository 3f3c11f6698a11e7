// Placement and drag of pins: the pin manager's "Interactive Pin" follows the
// pointer while a new pin is placed or an existing one dragged, and the end of
// the interaction creates or moves the pin at the structure under the pointer.

#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cPinManager.h"

#include "core/cExceptionBase.h"
#include "graphics/NodeTransforms.h"
#include "graphics/cMeshNodeBase.h"
#include "graphics/cSeparator.h"
#include "morphidex/cMorphidexStateModel.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPinScene.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zopVolumeApp
{

namespace
{

using Vec3 = zopMath::Vector3<float>;
using Pose = zopMath::RigidBodyTransformT<float>;

// Used when a drag starts over a plane at a spot where no structure is found; otherwise both kinds
// of interaction start with 0.0.
constexpr float kNoStructureTransparency = 0.8f;

bool isModelHitType(int type)
{
    return type == kSceneObjectModel || type == kSceneObjectUprightModel;
}

// Hit objects are object ids. Model nodes carry theirs read as a signed 16-bit
// value (40000 arrives as -25536), so the low 16 bits are the id; anything
// outside either reading names no object.
zopMorphidex::ObjectId toObjectId(int64_t object)
{
    // The lower bound admits the signed reading and the upper bound the plain one, so -25536 and
    // 40000 both give 40000, while 70000 gives 0, which findHitStructure takes as no object.
    return object >= std::numeric_limits<int16_t>::min() &&
                   object <= std::numeric_limits<zopMorphidex::ObjectId>::max()
               ? static_cast<zopMorphidex::ObjectId>(object)
               : 0;
}

// Takes just translation and rotation from the node, so the result is a rigid pose that can be
// inverted for a pin's local frame.
Pose nodePose(zopGraphics::cMeshNodeBase const& node)
{
    return Pose(node.getTransform().getTranslation(), node.getTransform().getRotation());
}

// Gives a default pair for a null scene, which happens when the scene expired before the
// interaction was committed.
std::pair<Vec3, Vec3> directionsOf(cPinScene const* scene)
{
    return scene ? cPinManager::getSceneDirections(*scene) : std::pair<Vec3, Vec3>{};
}

// A copy of the hit in the coordinates of the target node below the root.
std::shared_ptr<zopGraphics::NodeHit> transformedCopy(zopGraphics::NodeHit const& hit,
                                                      std::shared_ptr<zopGraphics::cNode> const& root,
                                                      std::shared_ptr<zopGraphics::cNode> const& target)
{
    // Without a root, a target or a path between them the transform stays the identity, and the
    // copy keeps the coordinates of the hit.
    zopMath::TransformT<float> toTarget =
        root && target ? zopGraphics::getNodeTransform(root, target).value_or(zopMath::TransformT<float>())
                       : zopMath::TransformT<float>();
    toTarget.invert();
    std::unique_ptr<kwrGeometry::HitInfo> copy = hit.clone();
    copy->transform(toTarget);
    auto* nodeHit = dynamic_cast<zopGraphics::NodeHit*>(copy.get());
    if (!nodeHit)
        return nullptr;
    // Ownership leaves the unique_ptr once the cast has succeeded; on the failing path above, the
    // unique_ptr still owns the copy and deletes it.
    copy.release();
    return std::shared_ptr<zopGraphics::NodeHit>(nodeHit);
}

} // namespace

// The scene's own dataset wins; the manager's dataset serves a null scene or one that has none.
std::shared_ptr<cVolumeAppDataset> cPinManager::getDatasetOf(cPinScene const* scene) const
{
    std::shared_ptr<cVolumeAppDataset> dataset = scene ? scene->getDataset() : nullptr;
    return dataset ? dataset : mDataset;
}

// Resolves an object id to its structure id, structure and model node. The steps stop early
// without a dataset, a state model or a usable id, and the default result is returned; callers
// read a structure id of 0 as no structure.
cPinManager::sHitStructure cPinManager::findHitStructure(cPinScene const* scene, int64_t objectId) const
{
    sHitStructure result;
    std::shared_ptr<cVolumeAppDataset> const dataset = getDatasetOf(scene);
    if (!dataset || !dataset->getMorphidexStateModel())
        return result;
    zopMorphidex::ObjectId const object = toObjectId(objectId);
    if (object == 0)
        return result;
    result.mStructureId = dataset->getMorphidexStateModel()->getStructureIdForObjectId(object);
    result.mStructure = findStructure(dataset, result.mStructureId);
    if (std::shared_ptr<cModel> const model = dataset->getModelForStructure(object))
        result.mModelNode = std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(model->getNode());
    // The model node stays null when there is no model or its node is not a mesh node; callers
    // then use an identity pose.
    return result;
}

// Ends a running interaction uncommitted, even if the new one then cannot start for lack of a set
// or scene. The active flag, with no dragged pin, is what later makes commitInteraction create a
// pin instead of moving one.
void cPinManager::startPinPlacement(PinSetType type, ScenePtr const& scene)
{
    endPinInteraction(false, false);
    PinSetPtr const pinSet = getPinSet(type);
    if (!pinSet || !scene)
        return;
    mInteractivePinActive = true;
    mDragScene = scene;
    mDragSet = pinSet;
    mInteractivePin->setColor(mNewPinColor);
    mInteractivePin->setTransparency(0.0f);
    placeInteractivePinAtLastHit(*scene);
    showInteractivePin(scene);
}

// A null pin leaves a running interaction alone, while a pin outside the registered sets throws
// after the running one has been ended. The active flag stays false, so the commit moves
// mDraggedPin.
void cPinManager::startPinDrag(PinPtr const& pin, ScenePtr const& scene)
{
    if (!pin)
        return;
    endPinInteraction(false, false);
    PinSetPtr const pinSet = findPinSet(pin);
    if (!pinSet)
        throw zopCore::cExceptionBase("startPinDrag - Dragged pin not in set.");
    if (!scene)
        return;
    mDragSet = pinSet;
    mDraggedPin = pin;
    mDragScene = scene;
    mInteractivePin->setColor(pin->getColor());

    float transparency = 0.0f;
    if (auto const* planeHit = dynamic_cast<PlaneHit const*>(mLastHit.get()))
        if (findHitStructure(scene.get(), planeHit->getStructureId()).mStructureId == 0)
            transparency = kNoStructureTransparency;
    mInteractivePin->setTransparency(transparency);
    placeInteractivePinAtLastHit(*scene);

    // The pin's own drawing hides while the interactive pin stands in for it.
    if (std::shared_ptr<cGraphicalPin> const graphicalPin = pinSet->getGraphicalPin(pin, scene))
    {
        // The node is remembered before it is cleared, so endPinInteraction can hand it back if
        // the pin does not move.
        mDraggedPinModelNode = graphicalPin->getModelNode();
        graphicalPin->setModelNode(nullptr);
        graphicalPin->setEnabled(false);
    }
    showInteractivePin(scene);
}

// Gives the interactive pin a first position before the next pointer move. On a plane it points
// along the scene's direction, on other hits along the surface normal; without a last hit it stays
// where it was.
void cPinManager::placeInteractivePinAtLastHit(cPinScene const& scene)
{
    if (!mLastHit)
        return;
    if (dynamic_cast<PlaneHit const*>(mLastHit.get()))
        mInteractivePin->setPlacement(mLastHit->getLocation(), getSceneDirections(scene).first, Vec3(),
                                      false);
    else
        mInteractivePin->setPlacement(mLastHit->getLocation(), mLastHit->getNormal(), Vec3(), false);
}

// Needs mDragSet to be set. The index check keeps the shared interactive pin from being added
// twice to the same group, and enabling it is what lets updateInteractivePin move it.
void cPinManager::showInteractivePin(ScenePtr const& scene)
{
    if (std::shared_ptr<zopGraphics::cSeparator> const group = mDragSet->getPinSetNode(scene))
        if (group->indexOfNode(mInteractivePin.get()) < 0)
            group->addNode(mInteractivePin);
    mInteractivePin->setEnabled(true);
    mDragSet->getGraphicsChangedEvent().fire();
}

// Records the hit on each pointer move, whether or not an interaction runs, since a later start or
// commit reads mLastHit. A null hit clears it, so ending the interaction then creates or moves
// nothing.
void cPinManager::updateInteractivePin(PinSetTypes const& types, ScenePtr const& scene,
                                       std::shared_ptr<zopGraphics::cCamera> const& camera,
                                       std::shared_ptr<zopGraphics::cNode> const& root, HitPtr const& hit)
{
    mCamera = camera;
    mLastHit = hit;
    if (!hit)
    {
        mPointerOverPin = false;
        return;
    }
    int const type = hit->getType();
    bool const modelHit = isModelHitType(type);
    if ((modelHit || type == kSceneObjectPlane) && mInteractivePin->isEnabled() && mDragSet && scene)
    {
        // During an interaction the stored hit is replaced by a copy in the coordinates of the
        // set's group node, so the commit uses the same location the interactive pin was given. If
        // no copy can be made, the untransformed hit remains.
        if (HitPtr const local = transformedCopy(*hit, root, mDragSet->getPinSetNode(scene)))
            mLastHit = local;
        if (modelHit)
        {
            mInteractivePin->setPlacement(mLastHit->getLocation(), mLastHit->getNormal(), Vec3(), false);
        }
        else
        {
            auto const [direction, labelNormal] = getSceneDirections(*scene);
            mInteractivePin->setPlacement(mLastHit->getLocation(), direction, labelNormal, true);
        }
        mDragSet->getGraphicsChangedEvent().fire();
    }
    std::vector<int> const codes = getPinSetCodes(types);
    // Uses the type of the incoming hit, so the test also covers hits on pins, which do not move
    // the interactive pin.
    mPointerOverPin = std::find(codes.begin(), codes.end(), type) != codes.end();
}

// Finishes a placement or a drag and does nothing when neither runs. The commit comes first
// because it needs the drag set, the dragged pin and the active flag, which are cleared at the
// end. With commit false, a dragged pin reappears where it was and a placement leaves no pin.
void cPinManager::endPinInteraction(bool commit, bool useSceneTextDirection)
{
    if (!mDraggedPin && !mInteractivePinActive)
        return;
    // The scene is held weakly during the interaction. If it has gone, the commit still runs with
    // a null scene, but the steps on the group node and the pin's drawing are skipped.
    ScenePtr const scene = mDragScene.lock();
    bool const changed = commit && commitInteraction(scene, useSceneTextDirection);

    mInteractivePin->setEnabled(false);
    if (mDragSet)
    {
        if (std::shared_ptr<zopGraphics::cSeparator> const group =
                scene ? mDragSet->getPinSetNode(scene) : nullptr)
            group->removeNode(mInteractivePin.get());
        // Also true after a placement that created a pin, because addCreatedPin stores the new pin
        // here; its drawing is then enabled and highlighted like that of a dragged pin.
        if (mDraggedPin)
        {
            if (std::shared_ptr<cGraphicalPin> const graphicalPin =
                    scene ? mDragSet->getGraphicalPin(mDraggedPin, scene) : nullptr)
            {
                // A pin that did not move follows its model again.
                if (!changed)
                    if (std::shared_ptr<zopGraphics::cMeshNodeBase> const node = mDraggedPinModelNode.lock())
                        graphicalPin->setModelNode(node);
                graphicalPin->setEnabled(true);
            }
            // Highlight 5 marks the selected pin and 0 any other. A new pin that editPin has just
            // selected therefore gets 5.
            mDragSet->setPinHighlight(mDraggedPin, mDraggedPin == mSelectedPin ? 5 : 0);
        }
        mDragSet->getGraphicsChangedEvent().fire();
    }
    mDraggedPin = nullptr;
    mDragSet = nullptr;
    mDraggedPinModelNode.reset();
    mInteractivePinActive = false;
}

// Returns true when a pin was created or moved. Without a hit, or with one that is neither on a
// model nor on a plane, such as a hit on another pin, it returns false and the caller restores the
// old state.
bool cPinManager::commitInteraction(ScenePtr const& scene, bool useSceneTextDirection)
{
    // Held here: the listeners of a new pin may report a new hit meanwhile.
    HitPtr const hit = mLastHit;
    if (!hit || !mDragSet)
        return false;
    if (isModelHitType(hit->getType()))
    {
        auto const* meshHit = dynamic_cast<zopGraphics::MeshHit const*>(hit.get());
        // The type code alone does not prove the class of the hit, so a record of another class is
        // refused instead of being used as a mesh hit.
        if (!meshHit)
            return false;
        if (mInteractivePinActive)
            addCreatedPin(makePinFromModelHit(*meshHit, scene), scene);
        else
            endDragOnModel(*meshHit, scene);
        return true;
    }
    if (hit->getType() == kSceneObjectPlane)
    {
        auto const* planeHit = dynamic_cast<PlaneHit const*>(hit.get());
        if (!planeHit)
            return false;
        if (mInteractivePinActive)
            addCreatedPin(makePinFromPlaneHit(*planeHit, scene), scene);
        else
            endDragOnPlane(*planeHit, scene, useSceneTextDirection);
        return true;
    }
    return false;
}

// The new pin gets the inverse of the model's pose as its local frame, or the identity when no
// model node is found.
PinPtr cPinManager::makePinFromModelHit(zopGraphics::MeshHit const& hit, ScenePtr const& scene) const
{
    sHitStructure const target = findHitStructure(scene.get(), hit.getObject());
    Pose const localFrame = target.mModelNode ? nodePose(*target.mModelNode).inverse() : Pose();
    PinPtr const pin = makeNewPin(getPinSetType(mDragSet), target.mStructureId, target.mStructure, {},
                                  localFrame, hit.getLocation(), hit.getNormal());
    // On an upright model the text normal is set to the y axis with x as second vector; drags onto
    // such a model do not do this.
    if (hit.getType() == kSceneObjectUprightModel)
        pin->setTextNormal(Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f));
    return pin;
}

// Uses an identity frame even if the structure has a model node, and takes the direction from the
// scene because the pin's direction is not read from a plane hit.
PinPtr cPinManager::makePinFromPlaneHit(PlaneHit const& hit, ScenePtr const& scene) const
{
    sHitStructure const target = findHitStructure(scene.get(), hit.getStructureId());
    return makeNewPin(getPinSetType(mDragSet), target.mStructureId, target.mStructure, {}, Pose(),
                      hit.getLocation(), directionsOf(scene.get()).first);
}

void cPinManager::addCreatedPin(PinPtr const& pin, ScenePtr const& scene)
{
    // Set before the pin is added so that endPinInteraction finds it afterwards. The edit is
    // started last, once the set holds the pin, since editPin looks up the pin's set.
    mDraggedPin = pin;
    mDragSet->addPin(pin);
    editPin(pin, scene, nullptr);
}

void cPinManager::endDragOnModel(zopGraphics::MeshHit const& hit, ScenePtr const& scene)
{
    // In a scene that does not follow models, object 0 is looked up, so the pin is moved with no
    // target structure and no model pose.
    int64_t const object = scene && scene->isFollowingModels() ? hit.getObject() : 0;
    moveDraggedPin(findHitStructure(scene.get(), object), hit.getLocation(), hit.getNormal());
}

void cPinManager::endDragOnPlane(PlaneHit const& hit, ScenePtr const& scene, bool useSceneTextDirection)
{
    // Read before the move and written back after it, so the pin keeps its text direction unless
    // the caller asked for the scene's.
    Vec3 const textDirection = mDraggedPin->getTextDirection();
    moveDraggedPin(findHitStructure(scene.get(), hit.getStructureId()), hit.getLocation(),
                   directionsOf(scene.get()).first);
    if (!useSceneTextDirection)
        mDraggedPin->setTextDirection(textDirection);
}

// Applies the structure, position and model pose of the drop to the dragged pin. For example, a
// pin of structure 12 that is unavailable keeps 12 when dropped on 0 but becomes 7 when dropped on
// 7; an available one dropped on 0 ends with 0.
void cPinManager::moveDraggedPin(sHitStructure const& target, Vec3 const& position, Vec3 const& direction)
{
    PinPtr const pin = mDraggedPin;
    // A pin whose structure is not shown keeps it when dropped where there is
    // no structure.
    bool const keepStructure =
        target.mStructureId == 0 && !pin->isStructureAvailable() && pin->getStructureId() != 0;
    uint16_t const structureId = keepStructure ? pin->getStructureId() : target.mStructureId;
    zopMorphidex::StructurePtr const structure = keepStructure ? pin->getStructure() : target.mStructure;
    Pose const modelTransform = target.mModelNode ? nodePose(*target.mModelNode) : Pose();
    mDragSet->movePin(pin, structureId, structure, {}, position, direction, modelTransform);
    // Done after the move, so that the kept structure stays marked as unavailable whatever movePin
    // sets.
    if (keepStructure)
        pin->setStructureAvailable(false);
}

// Makes the pin the pending one and announces it. Asking again for the pending pin does nothing; a
// different or null pin first closes the pending edit, even if the new pin's set then allows no
// edit icons.
void cPinManager::editPin(PinPtr const& pin, ScenePtr const& scene, HitPtr const& hit)
{
    if (pin == mPendingPin)
        return;
    if (mPendingPin)
        finishPinEdit(kPinEditClose);
    if (!pin)
        return;
    PinSetPtr const pinSet = findPinSet(pin);
    if (!pinSet || !pinSet->areEditIconsAllowed())
        return;
    mPendingPin = pin;
    mPendingPinSet = pinSet;
    selectPin(pin);
    // The anchor is the hit location, else the label anchor of the pin's drawing, as for a newly
    // created pin, else a default vector.
    Vec3 anchor;
    if (hit)
        anchor = hit->getLocation();
    else if (std::shared_ptr<cGraphicalPin> const graphicalPin = pinSet->getGraphicalPin(pin, scene))
        anchor = graphicalPin->getLabelAnchor();
    mEditPinEvent.fire(pin, getPinSetType(pinSet), scene, anchor);
}

// At most one set is in edit at a time. A pin of the set already in edit changes nothing, even if
// it is another pin; a pin without a set just ends the current edit.
void cPinManager::startPinEdit(PinPtr const& pin, ScenePtr const& scene)
{
    PinSetPtr const pinSet = findPinSet(pin);
    if (pinSet == mEditSet)
        return;
    endPinEdit();
    mEditSet = pinSet;
    if (mEditSet)
        mEditSet->startPinEdit(pin, scene);
}

void cPinManager::endPinEdit()
{
    if (mEditSet)
        mEditSet->endPinEdit();
    mEditSet = nullptr;
}

} // namespace zopVolumeApp
