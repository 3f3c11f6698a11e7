#pragma once

#include "app/views/VRControlPointer.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cText.h"
#include "graphics/cTriangleMeshNode.h"
#include "math/QuaternionT.h"
#include "math/TransformT.h"
#include "math/Vector3.h"
#include "volumeapp/c3DScene.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zopGraphics
{
class cRenderer;
}

namespace Quoravex
{

class cPlaneManager;

// The 3D scene of the dissection view: the framework's anatomical scene plus a
// headset branch "VR_QRX" at the head of the body space holding the scene's own
// controller pointer, the remote users' pointers, one object label and free
// text labels by id. Structures at
// which remote pointers point are highlighted through the structure
// highlighter (the model manager's structure update) once per change.
class cQRX3DScene : public zopVolumeApp::c3DScene
{
public:
    using UserPointers = std::map<zopCore::cString, std::shared_ptr<VRControlPointer>>;
    // Called with (structure id, pointed at) when the pointed set changes.
    using StructureHighlighter = std::function<void(uint16_t, bool)>;

    static constexpr int kPinDirectionMode = 0;

    cQRX3DScene(std::shared_ptr<zopGraphics::cRenderer> renderer, bool stereo);
    ~cQRX3DScene() override;

    zopMath::TransformT<float> const& getSceneTransform() override { return mSceneTransform; }
    // A pin placed on a section plane of this scene points along the plane's
    // axis, towards the camera.
    int getPinDirectionMode() const override { return kPinDirectionMode; }
    // Binds the dataset; the first dataset inverts the headset branch's
    // transform, later ones keep it (the result does not depend on how many
    // switches came before).
    void setDataset(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> dataset) override;
    // Once per frame: the base's frame work, pointer nodes removed by
    // removeAllUserPointers leave the tree, and the pointed structures are
    // brought up to date.
    void prepareRender(int width, int height);

    std::shared_ptr<zopGraphics::cTransform> const& getVRNode() const { return mVRNode; }
    void addVRNode(std::shared_ptr<zopGraphics::cNode> node);
    zopMath::TransformT<float> getVRTransform() const { return *mVRNode; }

    // Free text labels. An id without a label throws.
    zopGraphics::cText* addTextNode(uint32_t id);
    zopGraphics::cText* getTextNode(uint32_t id) const;
    void setTextNodeText(uint32_t id, zopCore::cString const& text);
    void setTextNodeTransform(uint32_t id, zopMath::Vector3<float> const& position,
                              zopMath::QuaternionT<float> const& orientation);

    void setObjectText(zopCore::cString const& text);
    // The label stands at `distance` along the orientation's up axis.
    void setObjectTextTransform(zopMath::Vector3<float> const& position,
                                zopMath::QuaternionT<float> const& orientation, float distance);
    // The label's font is scale x 72 points, truncated.
    void setObjectTextSize(float scale);
    zopGraphics::cText const& getObjectText() const { return *mObjectText; }

    // The scene's own controller pointer, hidden until switched on.
    VRControlPointer& getControlPointer() { return mControlPointer; }
    void setControlPointerRayVisible(bool visible) { mControlPointer.setRayVisible(visible); }

    // Remote users' pointers by name, blue, their root nodes named after the
    // users. A second pointer of a name joins the tree but the map keeps the
    // first; the scene keeps both alive.
    VRControlPointer* addUserPointer(zopCore::cString const& name);
    void removeUserPointer(zopCore::cString const& name);
    void removeAllUserPointers();
    UserPointers getUserPointers() const;
    std::shared_ptr<zopGraphics::cSeparator> const& getUserPointersNode() const { return mUserPointersNode; }
    std::vector<uint16_t> const& getPointedStructures() const { return mPointedStructures; }
    void setStructureHighlighter(StructureHighlighter highlighter) { mHighlighter = std::move(highlighter); }
    // The highlighter of the scenes not given their own: the application's model
    // manager installs it while it lives. Main thread only.
    static void setPointedStructureHighlighter(StructureHighlighter highlighter);
    static StructureHighlighter& pointedStructureHighlighter();

    // The headset model among the application's resources.
    static constexpr char kHeadsetModelResource[] = "VR Assets/hmdModel.iv";
    // The headset model shared by every scene of the process (empty until a
    // scene finds "VR Assets/hmdModel.iv" among the resources).
    static std::shared_ptr<zopGraphics::cTriangleMeshNode> getHeadsetModel();
    // Reads the headset model from "<folder>/VR Assets/hmdModel.iv"; a missing
    // folder or file leaves the model as it was, a damaged file is logged.
    static void loadHeadsetModel(std::filesystem::path const& applicationFolder);
    // The planes whose opacity and drawing the scene redraws for (the
    // application's from the start); null for none.
    void setPlaneManager(std::shared_ptr<cPlaneManager> const& planes);

private:
    // Each scene reads the resources' headset model; without one the log says so.
    static void loadResourceHeadsetModel();
    void setLabelText(zopGraphics::cSeparator& group, zopGraphics::cText& label,
                      zopCore::cString const& text);
    void updatePointedStructures();
    void firePlanesChanged() { getPinsChangedEvent().fire(false); }

    zopMath::TransformT<float> mSceneTransform;
    std::shared_ptr<zopGraphics::cTransform> mVRNode;
    std::shared_ptr<zopGraphics::cSeparator> mSepTextNodes;
    std::shared_ptr<zopGraphics::cSeparator> mSepObjectText;
    std::shared_ptr<zopGraphics::cText> mObjectText;
    std::map<uint32_t, std::shared_ptr<zopGraphics::cText>> mTextNodes;
    std::vector<std::shared_ptr<zopGraphics::cText>> mExtraTextNodes;
    std::shared_ptr<zopGraphics::cSeparator> mUserPointersNode;
    VRControlPointer mControlPointer;
    mutable std::mutex mUserPointersMutex;
    UserPointers mUserPointers;
    std::vector<std::shared_ptr<VRControlPointer>> mExtraUserPointers;
    std::vector<uint16_t> mPointedStructures;
    StructureHighlighter mHighlighter;
    // Last, so that they go first; the plane manager is held weakly.
    std::vector<zopCore::cScopedConnection> mPlaneConnections;
};

} // namespace Quoravex
