// The drawing side of cPinSet: one group node and one graphical pin per member
// for every scene that shows the set.

#include "core/cExceptionBase.h"
#include "graphics/cFont.h"
#include "graphics/cMeshNodeBase.h"
#include "graphics/cSeparator.h"
#include "graphics/cText.h"
#include "graphics/cTextRegion.h"
#include "platform/foundation/MainLoop.h"
#include "uibase/cImageButtonImageSet.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinScene.h"
#include "volumeapp/cPinSet.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace zopVolumeApp
{

namespace
{

// The label size at mFarDistance and beyond; updateTextSize shrinks it for nearer pins.
constexpr float kLabelScale = 0.25f;
constexpr float kHeadRadius = cGraphicalPin::kDefaultHeadRadius;
// Head radii that setPinHighlight uses for highlight 1 and highlight 5.
constexpr float kHoverHeadRadius = 7.5f;
constexpr float kSelectedHeadRadius = 3.75f;

// The style shared by all pin sets of the process. The icon images stay empty until
// getEditIconImages first needs them.
struct sLabelStyle
{
    std::unique_ptr<zopGraphics::cTextRegion> mRegion;
    zopCore::cString mIconImageName{"EditFavoriteIconTemplate"};
    std::shared_ptr<zopUI::cImageButtonImageSet> mIconImages;
};

// Built on the first call, so no font is made during static initialisation. The reference leads to
// the one shared object, which is how setLabelStyle changes it for every set.
sLabelStyle& labelStyle()
{
    static sLabelStyle style = []
    {
        sLabelStyle made;
        made.mRegion = std::make_unique<zopGraphics::cTextRegion>(
            std::make_shared<zopGraphics::cFont>("Arial", 24, true, false),
            static_cast<zopGraphics::Alignment>(zopGraphics::kAlignLeft | zopGraphics::kAlignVerticalCenter),
            zopGraphics::cTextRegion::Color(1.0f, 1.0f, 1.0f, 1.0f),
            zopGraphics::cTextRegion::Color(0, 0, 0, 0), zopGraphics::cTextRegion::Color(0, 0, 0, 0));
        return made;
    }();
    return style;
}

// Half way to white.
zopMath::Color3<float> lightened(zopMath::Color3<float> const& color)
{
    // Each channel moves to the middle between itself and 1: 0.2 becomes 0.6, and 1 stays 1.
    return {(1.0f + color.red) / 2.0f, (1.0f + color.green) / 2.0f, (1.0f + color.blue) / 2.0f};
}

// createGraphicalPin asks this once and hands the answer to the new graphical pin's constructor.
bool labelFollowsTextNormal(cPinScene const& scene)
{
    int const mode = scene.getPinDirectionMode();
    return mode == 0 || mode == 2;
}

} // namespace

// The reference holds only until the next setLabelStyle, which replaces the region; copy the style
// to keep it.
zopGraphics::cTextRegion const& cPinSet::getLabelStyle()
{
    return *labelStyle().mRegion;
}

void cPinSet::setLabelStyle(zopGraphics::cTextRegion const& style, zopCore::cString const& iconImageName)
{
    sLabelStyle& current = labelStyle();
    // The new region is copied before the old one is freed, so passing the result of getLabelStyle
    // back in works. Labels already drawn keep the text region they copied when they were made.
    current.mRegion = std::make_unique<zopGraphics::cTextRegion>(style);
    // Images are dropped only when the name differs, and the next getEditIconImages builds them
    // anew; an unchanged name keeps the shared set.
    if (current.mIconImageName != iconImageName)
    {
        current.mIconImageName = iconImageName;
        current.mIconImages.reset();
    }
}

std::shared_ptr<zopUI::cImageButtonImageSet> cPinSet::getEditIconImages()
{
    sLabelStyle& style = labelStyle();
    if (!style.mIconImages)
        style.mIconImages =
            zopUI::cImageButtonImageSet::createTinted(style.mIconImageName, 1.0f, 0.4f, 0.1f, 0.7f);
    return style.mIconImages;
}

void cPinSet::addPinScene(std::shared_ptr<cPinScene> const& scene)
{
    auto graph = std::make_shared<sPinSetGraph>();
    graph->mGroupNode = std::make_shared<zopGraphics::cSeparator>(mName);
    graph->mGroupNode->setInspectionFlags(zopGraphics::cNode::kInspectionCollapsed);
    // Entered before the pins are drawn, because createGraphicalPin fires the graphics event and a
    // listener may look the scene up.
    mSceneGraphs[scene] = graph;
    // Loops over a copy, since a listener to that event may change the list.
    for (PinPtr const& pin : std::vector<PinPtr>(mPins))
        createGraphicalPin(pin, scene, *graph);
    // Comes last, so listeners find a group node that already holds the pins.
    mPinSceneAddedEvent.fire(scene);
}

void cPinSet::removePinScene(std::weak_ptr<cPinScene> const& scene)
{
    // The map orders its keys by owner, not by address, so the entry is found even when the scene
    // has already expired.
    auto const found = mSceneGraphs.find(scene);
    if (found != mSceneGraphs.end())
    {
        // getPinSetNode hands the group node out as a shared pointer, so it may outlive the entry;
        // emptying it takes the pins out of any tree it still hangs in.
        found->second->mGroupNode->removeAllNodes();
        found->second->mGraphicalPins.clear();
        mSceneGraphs.erase(found);
    }
}

// The strong pointers keep the scenes alive while a caller loops, and the copy lets events fired
// in that loop add or remove scenes. Expired scenes are skipped, but their entries stay in the
// map.
cPinSet::LiveGraphs cPinSet::liveGraphs() const
{
    LiveGraphs graphs;
    for (auto const& [weak, graph] : mSceneGraphs)
        if (std::shared_ptr<cPinScene> scene = weak.lock())
            graphs.emplace_back(std::move(scene), graph);
    return graphs;
}

std::vector<std::shared_ptr<cPinScene>> cPinSet::getPinScenes() const
{
    std::vector<std::shared_ptr<cPinScene>> scenes;
    for (auto& entry : liveGraphs())
        scenes.push_back(std::move(entry.first));
    return scenes;
}

std::shared_ptr<zopGraphics::cSeparator> cPinSet::getPinSetNode(std::weak_ptr<cPinScene> const& scene) const
{
    auto const found = mSceneGraphs.find(scene);
    return found == mSceneGraphs.end() ? nullptr : found->second->mGroupNode;
}

std::shared_ptr<cGraphicalPin> cPinSet::getGraphicalPin(PinPtr const& pin,
                                                        std::shared_ptr<cPinScene> const& scene) const
{
    // An unknown scene and a pin not drawn in it both give an empty result.
    auto const graph = mSceneGraphs.find(scene);
    if (graph == mSceneGraphs.end())
        return nullptr;
    auto const found = graph->second->mGraphicalPins.find(pin);
    return found == graph->second->mGraphicalPins.end() ? nullptr : found->second;
}

std::shared_ptr<cGraphicalPin> cPinSet::getGraphicalPin(PinPtr const& pin) const
{
    // Expired scenes do not count: one living and one expired scene still pass the check below.
    LiveGraphs const graphs = liveGraphs();
    if (graphs.size() != 1)
        throw zopCore::cExceptionBase("Pin Scene required");
    return getGraphicalPin(pin, graphs.front().first);
}

void cPinSet::createGraphicalPin(PinPtr const& pin, std::shared_ptr<cPinScene> const& scene,
                                 sPinSetGraph& graph)
{
    std::shared_ptr<zopGraphics::cMeshNodeBase> const modelNode = getPinModel(pin);
    auto graphicalPin = std::make_shared<cGraphicalPin>(pin, cPinManager::getSceneObjectType(mPinSetType),
                                                        labelFollowsTextNormal(*scene), "Pin");
    zopGraphics::cText& label = *graphicalPin->getLabelNode();
    label.setSize({kLabelScale, kLabelScale});
    // A copy of the style with a font of its own, so that sizing one label
    // changes neither the style nor the other labels.
    label.setTextRegion(zopGraphics::cTextRegion(getLabelStyle()));
    if (mEditIconsAllowed)
        graphicalPin->setIconImages(getEditIconImages());
    // The drawing gets a model node only in a scene that follows models; elsewhere it gets none,
    // even if the pin has a model.
    refreshGraphicalPin(*graphicalPin, pin, scene->isFollowingModels() ? modelNode : nullptr, *scene);
    if (mEditIconsAllowed)
        graphicalPin->setIconVisible(mShowEditIcon);
    // Added to the group only after label, colour and placement are set, so the tree never holds a
    // half-prepared pin.
    graph.mGroupNode->addNode(graphicalPin);
    graph.mGraphicalPins[pin] = graphicalPin;
    // Fires once for each pin drawn: a scene added to a set of three members gives three events.
    mGraphicsChangedEvent.fire();
}

// Sets only what depends on the label text, which lets endPinEdit redraw a label without moving
// the pin.
void cPinSet::refreshLabel(cGraphicalPin& graphicalPin, PinPtr const& pin)
{
    zopGraphics::cText& label = *graphicalPin.getLabelNode();
    graphicalPin.setLabelText(pin->getLabel());
    // Without text the label is switched off, and its border colour stays as it was.
    if (pin->getLabel().isEmpty())
    {
        label.setEnabled(false);
        return;
    }
    label.setEnabled(true);
    // A pin with visible text gets a border in the style's text colour, any other pin one in the
    // style's border colour. Both are read from the shared style at each refresh.
    label.getTextRegion().setBorderColor(pin->isTextVisible() ? getLabelStyle().getTextColor()
                                                              : getLabelStyle().getBorderColor());
}

void cPinSet::refreshGraphicalPin(cGraphicalPin& graphicalPin, PinPtr const& pin,
                                  std::shared_ptr<zopGraphics::cMeshNodeBase> const& modelNode,
                                  cPinScene& scene)
{
    refreshLabel(graphicalPin, pin);
    graphicalPin.setColor(pin->getColor());
    graphicalPin.setModelNode(modelNode);
    // Without an axis the pin's own directions count. With one, direction and label normal come
    // from the scene alone, so its pins all point the same way and only the position is the pin's
    // own.
    if (scene.getAxis() == cPinScene::kNoAxis)
    {
        graphicalPin.setPlacement(pin->getPosition(), pin->getDirection(), pin->getTextDirection(), true);
    }
    else
    {
        auto const [direction, labelNormal] = cPinManager::getSceneDirections(scene);
        graphicalPin.setPlacement(pin->getPosition(), direction, labelNormal, true);
    }
    graphicalPin.getLabelNode()->setEnabled(pin->isTextVisible());
    graphicalPin.updateVisibility();
}

// Carries one change into every living scene that draws the pin; a scene that does not follow
// models gets an empty node instead of the given one.
void cPinSet::refreshGraphicalPin(PinPtr const& pin,
                                  std::shared_ptr<zopGraphics::cMeshNodeBase> const& modelNode)
{
    for (auto const& [scene, graph] : liveGraphs())
    {
        auto const found = graph->mGraphicalPins.find(pin);
        if (found != graph->mGraphicalPins.end())
            refreshGraphicalPin(*found->second, pin, scene->isFollowingModels() ? modelNode : nullptr,
                                *scene);
    }
}

void cPinSet::removeGraphicalPin(PinPtr const& pin)
{
    // Walks the map itself and not liveGraphs, so drawings kept for an expired scene let go of the
    // pin too.
    for (auto const& entry : mSceneGraphs)
    {
        sPinSetGraph& graph = *entry.second;
        auto const found = graph.mGraphicalPins.find(pin);
        if (found == graph.mGraphicalPins.end())
            continue;
        // The node leaves the group first, because the raw pointer comes from the map entry that
        // the next line destroys.
        graph.mGroupNode->removeNode(found->second.get());
        graph.mGraphicalPins.erase(found);
    }
}

// Unlike removePinScene, this keeps the scene entries and their group nodes, so new pins can be
// drawn into the same nodes later.
void cPinSet::clearGraphs()
{
    for (auto const& entry : mSceneGraphs)
    {
        entry.second->mGroupNode->removeAllNodes();
        entry.second->mGraphicalPins.clear();
    }
}

void cPinSet::renewScenesForPlanes()
{
    // getPinScenes returns a copy with strong pointers, so the loop holds even if a scene changes
    // the set's scenes while it updates.
    for (std::shared_ptr<cPinScene> const& scene : getPinScenes())
        if (scene->isFollowingModels())
            scene->updatePinsForPlanes();
}

void cPinSet::setGraphicalPinsEnabled(bool enabled)
{
    // Enabling twice must not reach the loop below, which would add a second graphical pin for
    // each member to the group nodes.
    if (enabled == mGraphicalPinsEnabled)
        return;
    mGraphicalPinsEnabled = enabled;
    if (enabled)
    {
        for (auto const& [scene, graph] : liveGraphs())
            for (PinPtr const& pin : std::vector<PinPtr>(mPins))
                createGraphicalPin(pin, scene, *graph);
    }
    else
    {
        clearGraphs();
    }
    mGraphicsChangedEvent.fire();
}

void cPinSet::setEditIconsAllowed(bool allowed)
{
    if (allowed == mEditIconsAllowed)
        return;
    // Withdrawing the permission hides the icons as well, which keeps the rule that mShowEditIcon
    // is true only while icons are allowed.
    if (!allowed)
        setShowEditIcon(false);
    // Icon images are handed out only while a graphical pin is made, so give the permission before
    // the pins are drawn.
    mEditIconsAllowed = allowed;
}

void cPinSet::setShowEditIcon(bool show)
{
    // A request to show icons without permission is dropped, not remembered: allowing them later
    // does not bring them up.
    if (show == mShowEditIcon || (show && !mEditIconsAllowed))
        return;
    mShowEditIcon = show;
    for (auto const& entry : mSceneGraphs)
        for (auto const& pinEntry : entry.second->mGraphicalPins)
            pinEntry.second->setIconVisible(show);
    mGraphicsChangedEvent.fire();
}

// Stores no highlight. Each call sets radius, colour, label and icon state afresh from the number
// and the pin, so 0 returns from any highlight, and a number outside 1 to 5 acts like 0.
void cPinSet::setPinHighlight(PinPtr const& pin, int highlight)
{
    bool updated = false;
    for (auto const& entry : mSceneGraphs)
    {
        auto const found = entry.second->mGraphicalPins.find(pin);
        if (found == entry.second->mGraphicalPins.end())
            continue;
        cGraphicalPin& graphicalPin = *found->second;
        float const radius = highlight == 1   ? kHoverHeadRadius
                             : highlight == 5 ? kSelectedHeadRadius
                                              : kHeadRadius;
        bool const light = highlight == 2 || highlight == 5;
        graphicalPin.setHeadRadius(radius, false);
        graphicalPin.setColor(light ? lightened(pin->getColor()) : pin->getColor());
        // Highlight 2 shows the label even of a pin whose text is hidden; the next highlight hides
        // it again.
        graphicalPin.getLabelNode()->setEnabled(highlight == 2 || pin->isTextVisible());
        graphicalPin.setIconState(highlight == 3, highlight == 4);
        updated = true;
    }
    // Fires once however many scenes draw the pin, and not at all when none does.
    if (updated)
        mGraphicsChangedEvent.fire();
}

void cPinSet::flashPin(PinPtr const& pin, int kind)
{
    if (kind != 0)
        return;
    setPinHighlight(pin, 1);
    std::weak_ptr<cPinSet*> alive = mLifeToken;
    // The callback keeps the pin itself alive until it runs. If the pin has left the set by then,
    // setPinHighlight finds no drawing and does nothing.
    platform::foundation::MainLoop::main().postAfter(std::chrono::milliseconds(kFlashMilliseconds),
                                                     [alive, pin]
                                                     {
                                                         if (auto self = alive.lock())
                                                             (*self)->setPinHighlight(pin, 0);
                                                     });
}

void cPinSet::setTextSizeParameters(float nearDistance, float farDistance, float textSize)
{
    mNearDistance = nearDistance;
    mFarDistance = farDistance;
    mTextSize = textSize;
    // With the distances 500 and 2000 and text size 24 this gives 2000 * 24 / 500 = 96; fractions
    // are cut off. The near distance must be above zero and no larger than the far one, since it
    // divides here and std::clamp in updateTextSize needs ordered bounds.
    mLabelFontSize = static_cast<int>(farDistance * textSize / nearDistance);
}

void cPinSet::updateTextSize(zopMath::RigidBodyTransformT<float> const& camera,
                             std::shared_ptr<cPinScene> const& scene)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    auto const graph = mSceneGraphs.find(scene);
    if (graph == mSceneGraphs.end())
        return;
    // The inverse of the camera's transform turns scene positions into camera coordinates.
    zopMath::RigidBodyTransformT<float> const toCamera = camera.inverse();
    for (auto const& entry : graph->second->mGraphicalPins)
    {
        cGraphicalPin& graphicalPin = *entry.second;
        zopGraphics::cText& label = *graphicalPin.getLabelNode();
        if (!graphicalPin.isEnabled() || !label.isEnabled())
            continue;
        zopMath::Vector3<float> const inCamera =
            toCamera.transformPoint(graphicalPin.getPlacement().getTranslation());
        // The camera looks along negative z, so zero or more means beside or behind it.
        if (inCamera.z >= 0.0f)
            continue;
        // With bounds 500 and 2000, a pin at 1000 gets the scale 0.25 * 1000 / 2000 = 0.125. One
        // at 100 counts as 500 and gets 0.0625, and one at 5000 stays at 0.25. Between the bounds
        // the label grows with its distance and so looks equally large.
        float const distance = std::clamp(inCamera.length(), mNearDistance, mFarDistance);
        float const scale = kLabelScale * distance / mFarDistance;
        zopMath::Vector2<float> const size(scale, scale);
        std::shared_ptr<zopGraphics::cFont> const font = label.getTextRegion().getFont();
        // Only labels whose size changes are touched, so a camera move does not
        // redraw every label.
        if (font && font->getSize() != mLabelFontSize)
            font->setSize(mLabelFontSize);
        if (label.getSize() != size)
        {
            label.setSize(size);
            graphicalPin.updateLabelPosition(false);
        }
    }
}

void cPinSet::orientPinLabel(PinPtr const& pin, zopMath::Vector3<float> const& direction)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    bool oriented = false;
    for (auto const& entry : mSceneGraphs)
    {
        auto const found = entry.second->mGraphicalPins.find(pin);
        // Only a drawing that hangs on a model node is turned; a pin without one in any scene
        // causes no list event.
        if (found == entry.second->mGraphicalPins.end() || !found->second->getModelNode())
            continue;
        mListWillChangeEvent.fire(zopCore::kListChangeChanged, pin);
        found->second->orientLabel(direction);
        oriented = true;
    }
    if (oriented)
        mListChangedEvent.fire(zopCore::kListChangeChanged, pin);
}

} // namespace zopVolumeApp
