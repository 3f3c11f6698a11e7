/*
 * Adds a headset branch to the 3D scene, holding the control pointer, named user pointers, text
 * labels found by id and one object label. Callers change these nodes at any time, while
 * prepareRender() does the work of each frame: it drops pointer nodes whose name was emptied, then
 * compares the structures pointed at with those of the frame before and reports the differences to
 * a highlighter. Plane changes and pointer removals ask for a new frame through
 * firePlanesChanged(). The headset model and the fallback highlighter are shared by all scenes.
 */
#include "app/views/cQRX3DScene.h"

#include "app/base/QRXProperty.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cStateServices.h"
#include "core/cExceptionBase.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/cIvMeshIO.h"
#include "io/Resources.h"
#include "math/Color4.h"
#include "platform/foundation/SystemLog.h"

#include <algorithm>
#include <exception>

namespace Quoravex
{
namespace
{
using Color = zopMath::Color4<float>;

constexpr int kCollapsedInInspector = 1;
constexpr float kLabelPointSize = 72.0f;

// Created empty on first use and returned by reference, so that loadHeadsetModel() can replace the
// model for every scene at once.
std::shared_ptr<zopGraphics::cTriangleMeshNode>& headsetModel()
{
    static std::shared_ptr<zopGraphics::cTriangleMeshNode> model;
    return model;
}

Color colorProperty(QRXProperty id, Color const& fallback)
{
    if (!QRXPropertyStore::hasProperty(id))
        return fallback;
    return QRXPropertyStore::getProperty<Color>(id);
}

std::shared_ptr<zopGraphics::cSeparator> makeGroup(char const* name)
{
    return std::make_shared<zopGraphics::cSeparator>(name);
}

// Inserts the id at its sorted place; false when it was there already.
bool insertSorted(std::vector<uint16_t>& ids, uint16_t id)
{
    // lower_bound gives the first id not below the new one. With {3, 7, 9}, 5 lands before 7 and
    // gives {3, 5, 7, 9}, while 7 is found and the list stays as it is.
    auto const at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at != ids.end() && *at == id)
        return false;
    ids.insert(at, id);
    return true;
}
} // namespace

cQRX3DScene::cQRX3DScene(std::shared_ptr<zopGraphics::cRenderer>, bool stereo)
    : c3DScene(stereo), mVRNode(std::make_shared<zopGraphics::cTransform>("VR_QRX")),
      mSepTextNodes(makeGroup("sepTextNodes")), mSepObjectText(makeGroup("sepObjectText")),
      mUserPointersNode(makeGroup("userPointers"))
{
    setTextLabelColors(Color::kWhite, colorProperty(QRXProperty::kPinManagerColor, {0.4f, 0.4f, 0.4f, 0.8f}),
                       colorProperty(QRXProperty::kSceneColor, {0.1f, 0.1f, 0.1f, 0.8f}));
    mSepTextNodes->setInspectionFlags(kCollapsedInInspector);
    mSepObjectText->setInspectionFlags(kCollapsedInInspector);
    // Index 0 puts the branch ahead of whatever the body space already holds.
    getBodySpace()->insertNode(mVRNode, 0);
    mVRNode->addNodes({mControlPointer.getRootNode(), mUserPointersNode, mSepObjectText, mSepTextNodes});

    // Both label groups share this one material, so a change to it shows in both. It is added to
    // each group before the labels.
    auto material = std::make_shared<zopGraphics::cMaterial>();
    material->setAmbientColor({1, 1, 1});
    material->setDiffuseColor({1, 1, 1});
    material->setTransparency(0.05f);
    mObjectText = createTextLabel();
    // Stays off until setObjectText() gives it a text that is not empty.
    mObjectText->setEnabled(false);
    mSepObjectText->addNodes({material, mObjectText});
    mSepTextNodes->addNode(material);
    loadResourceHeadsetModel();
    setPlaneManager(cStateServices::get().mPlaneManager.lock());
}

void cQRX3DScene::loadResourceHeadsetModel()
{
    auto const file = zopIO::findResourcePath(zopCore::cString(kHeadsetModelResource));
    if (!file)
    {
        platform::foundation::writeSystemLog(std::string("The headset model \"") + kHeadsetModelResource +
                                             "\" was not found among the resources.");
        return;
    }
    // loadHeadsetModel() appends the folder and file name itself, so two path parts are cut off:
    // "data/VR Assets/hmdModel.iv" becomes "data".
    loadHeadsetModel(std::filesystem::path(file->toString().toStdString()).parent_path().parent_path());
}

cQRX3DScene::~cQRX3DScene() = default;

// The planes' shared opacity and whether any plane is drawn change what this
// scene shows: each change asks the view for a frame.
void cQRX3DScene::setPlaneManager(std::shared_ptr<cPlaneManager> const& planes)
{
    // Cleared before the null test, so that passing null also ends the listening to the previous
    // manager.
    mPlaneConnections.clear();
    if (!planes)
        return;
    mPlaneConnections.emplace_back(planes, planes->mPlaneOpacityChangedEvent,
                                   [this](float) { firePlanesChanged(); });
    mPlaneConnections.emplace_back(planes, planes->mPlanesDrawnChangedEvent,
                                   [this](bool) { firePlanesChanged(); });
}

void cQRX3DScene::setDataset(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> dataset)
{
    // Read before the move below, which leaves the pointer null.
    bool const bound = dataset != nullptr;
    c3DScene::setDataset(std::move(dataset));
    // Every dataset bound inverts the headset branch in place: two in a row give
    // the first transform back.
    if (bound)
        mVRNode->invert();
}

void cQRX3DScene::prepareRender(int, int)
{
    prepareFrame(nullptr);
    auto& pointers = *mUserPointersNode;
    // The index advances only when a node stays: after a removal the next node has moved into the
    // same place.
    for (uint64_t index = 0; index < pointers.getNodes().count();)
    {
        if (pointers.getNode(index)->getName().isEmpty())
            pointers.removeNodeAt(index);
        else
            ++index;
    }
    updatePointedStructures();
}

// Returned by reference, so that the setter can assign to the one static object.
cQRX3DScene::StructureHighlighter& cQRX3DScene::pointedStructureHighlighter()
{
    static StructureHighlighter highlighter;
    return highlighter;
}

void cQRX3DScene::setPointedStructureHighlighter(StructureHighlighter highlighter)
{
    pointedStructureHighlighter() = std::move(highlighter);
}

// Reports only changes. If the last frame had {4, 9} and the pointers now aim at 4, 4 and 6, then
// 6 is switched on and the list becomes {4, 6, 9}; the second loop then switches 9 off and leaves
// {4, 6}. Structure 4 gets no call.
void cQRX3DScene::updatePointedStructures()
{
    // The scene's own highlighter goes before the shared one. With neither set, the remembered
    // list is left unchanged.
    StructureHighlighter const highlight = mHighlighter ? mHighlighter : pointedStructureHighlighter();
    if (!highlight)
        return;
    std::vector<uint16_t> current;
    // Walks a copy of the map, so the pointer mutex is not held while the highlighter runs.
    for (auto const& [name, pointer] : getUserPointers())
    {
        uint16_t const id = pointer->getPointedStructure();
        // Id 0 means that the pointer aims at no structure.
        if (id == 0)
            continue;
        insertSorted(current, id);
        if (insertSorted(mPointedStructures, id))
            highlight(id, true);
    }
    for (size_t index = 0; index < mPointedStructures.size();)
    {
        uint16_t const id = mPointedStructures[index];
        // The binary search needs current in ascending order, which insertSorted() keeps.
        if (std::binary_search(current.begin(), current.end(), id))
        {
            ++index;
            continue;
        }
        mPointedStructures.erase(mPointedStructures.begin() + static_cast<std::ptrdiff_t>(index));
        highlight(id, false);
    }
}

void cQRX3DScene::addVRNode(std::shared_ptr<zopGraphics::cNode> node)
{
    mVRNode->addNode(std::move(node));
}

zopGraphics::cText* cQRX3DScene::addTextNode(uint32_t id)
{
    auto text = createTextLabel();
    mSepTextNodes->addNode(text);
    // An id already taken keeps its first label, and getTextNode() goes on finding that one. The
    // new label is still shown, and can be changed only through the pointer returned here.
    if (!mTextNodes.emplace(id, text).second)
        mExtraTextNodes.push_back(text);
    return text.get();
}

zopGraphics::cText* cQRX3DScene::getTextNode(uint32_t id) const
{
    auto const found = mTextNodes.find(id);
    // An unknown id throws, and so do the text and transform setters that look labels up here.
    if (found == mTextNodes.end())
        throw zopCore::cExceptionBase(zopCore::cString::format("No text label with the id %u.", id));
    return found->second.get();
}

void cQRX3DScene::setLabelText(zopGraphics::cSeparator& group, zopGraphics::cText& label,
                               zopCore::cString const& text)
{
    // The renderer takes the group's lock while it draws the labels.
    group.lockForChange();
    // Releases the lock on every way out, also when a call below throws.
    struct sUnlock
    {
        zopGraphics::cSeparator& mGroup;
        ~sUnlock() { mGroup.unlock(); }
    } const unlock{group};
    // An empty text hides the label; the next text that is not empty shows it again.
    label.setEnabled(!text.isEmpty());
    label.setText(text);
}

void cQRX3DScene::setTextNodeText(uint32_t id, zopCore::cString const& text)
{
    setLabelText(*mSepTextNodes, *getTextNode(id), text);
}

void cQRX3DScene::setTextNodeTransform(uint32_t id, zopMath::Vector3<float> const& position,
                                       zopMath::QuaternionT<float> const& orientation)
{
    getTextNode(id)->setTransform({position, orientation});
}

void cQRX3DScene::setObjectText(zopCore::cString const& text)
{
    setLabelText(*mSepObjectText, *mObjectText, text);
}

void cQRX3DScene::setObjectTextTransform(zopMath::Vector3<float> const& position,
                                         zopMath::QuaternionT<float> const& orientation, float distance)
{
    // The offset follows the label's own up direction, not the world's. Unturned, a label at (0,
    // 1, 0) with distance 0.5 goes to (0, 1.5, 0); a tilted one moves along its tilt.
    zopMath::Vector3<float> const up = orientation.rotateVector({0, 1, 0});
    mObjectText->setTransform({position + up * distance, orientation});
}

void cQRX3DScene::setObjectTextSize(float scale)
{
    // A scale of 0.5 gives size 36. The cast drops fractions, so 0.33 gives 23, not 23.76.
    mObjectText->getTextRegion().getFont()->setSize(static_cast<int32_t>(scale * kLabelPointSize));
}

VRControlPointer* cQRX3DScene::addUserPointer(zopCore::cString const& name)
{
    zopMath::Color3<float> const blue{0, 0, 1};
    // Covers the map and the node list together; getUserPointers() takes the same mutex.
    std::lock_guard lock(mUserPointersMutex);
    auto pointer = std::make_shared<VRControlPointer>();
    pointer->setStartColor(blue);
    pointer->setEndColor({blue.red, blue.green, blue.blue, 1.0f});
    pointer->getRootNode()->setName(name);
    pointer->getRootNode()->setEnabled(true);
    mUserPointersNode->addNode(pointer->getRootNode());
    // A second pointer under a taken name is kept aside so that the returned raw pointer stays
    // valid. Lookups by name still find the first.
    if (!mUserPointers.emplace(name, pointer).second)
        mExtraUserPointers.push_back(pointer);
    return pointer.get();
}

void cQRX3DScene::removeUserPointer(zopCore::cString const& name)
{
    {
        std::lock_guard lock(mUserPointersMutex);
        auto const found = mUserPointers.find(name);
        if (found != mUserPointers.end())
        {
            found->second->getRootNode()->setEnabled(false);
            mUserPointers.erase(found);
        }
    }
    // Called after the block has released the mutex, so that a listener may call getUserPointers()
    // without blocking on it.
    firePlanesChanged();
}

void cQRX3DScene::removeAllUserPointers()
{
    {
        std::lock_guard lock(mUserPointersMutex);
        // The empty name marks a node for removal: it stays attached until the next
        // prepareRender() drops it.
        for (auto const& node : mUserPointersNode->getNodes())
            node->setName(zopCore::cString());
        mUserPointers.clear();
        mExtraUserPointers.clear();
    }
    firePlanesChanged();
}

cQRX3DScene::UserPointers cQRX3DScene::getUserPointers() const
{
    std::lock_guard lock(mUserPointersMutex);
    // A copy whose shared pointers keep each pointer alive for the caller, even if it is removed
    // meanwhile.
    return mUserPointers;
}

std::shared_ptr<zopGraphics::cTriangleMeshNode> cQRX3DScene::getHeadsetModel()
{
    // Null until a model has been read successfully.
    return headsetModel();
}

void cQRX3DScene::loadHeadsetModel(std::filesystem::path const& applicationFolder)
{
    std::filesystem::path const folder = applicationFolder / "VR Assets";
    std::error_code error;
    // The error_code overloads report failure without throwing. A missing folder or file ends the
    // load with no log entry.
    if (!std::filesystem::is_directory(folder, error))
        return;
    std::filesystem::path const file = folder / "hmdModel.iv";
    if (!std::filesystem::is_regular_file(file, error))
        return;
    try
    {
        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        zopGraphics::readInventorScene(*mesh, zopCore::cString(file.string().c_str()), false);
        // Assigned only once the file has been read, so a failed read leaves the earlier model in
        // place.
        headsetModel() = std::make_shared<zopGraphics::cTriangleMeshNode>(mesh, zopCore::cString());
    }
    catch (std::exception const& failure)
    {
        platform::foundation::writeSystemLog("The headset model could not be read: " +
                                             std::string(failure.what()));
    }
}

} // namespace Quoravex
