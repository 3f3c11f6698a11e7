/*
 * Checks that a scene, its pin manager and its dataset leave nothing alive once the test's own
 * references are gone. After one drawn frame, weak pointers are taken to the main objects and to
 * the GPU objects found by walking the node graph. When the inner block ends, each of them must
 * have expired; a reference cycle or a forgotten owner would keep one alive.
 */
#include "BodyDataset.h"
#include "GpuDevice.h"
#include "PlainScenes.h"
#include "graphics/cNode.h"
#include "volumeapp/c3DScene.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace zopVolumeApp;

// The GPU objects of the nodes below the node.
void watchContextObjects(std::shared_ptr<zopGraphics::cNode> const& node,
                         std::vector<std::weak_ptr<void>>& watched)
{
    // The recursion visits children even when a node has no GPU object of its own. A node reached
    // by two paths is listed twice, which doesn't change the result.
    if (node->getContextObject())
        watched.push_back(node->getContextObject());
    for (std::shared_ptr<zopGraphics::cNode> const& child : node->getNodes())
        watchContextObjects(child, watched);
}

PinPtr pinOn(PinSetType type, uint16_t structureId)
{
    auto pin = std::make_shared<cPin>(type, structureId, nullptr);
    pin->setLabel(zopCore::cString("pin"));
    pin->setVisible(true);
    return pin;
}

// A scene showing a dataset and the manager's pin sets, drawn once, then let go of
// in the order a window does: nothing is removed by hand. Every object of the
// graph, and the GPU objects its nodes made, must go with it.
TEST(SceneReleaseTest, DroppingSceneManagerAndDatasetReleasesEverything)
{
    std::string reason;
    // Declared outside the inner block, so it outlives the scene: GPU objects have to go while the
    // renderer still exists, not along with it.
    std::unique_ptr<zopRenderTool::cHeadlessRenderer> const renderer = plainscenes::makeRenderer(reason);
    if (!renderer)
        QRX_SKIP_WITHOUT_GPU(reason);
    auto const phantom = bodydataset::phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    std::vector<std::weak_ptr<void>> watched;
    {
        // Locals of this block die in reverse order: pin set, scene, manager, model, then dataset.
        auto dataset = bodydataset::openBodyDataset(phantom, bodydataset::phantomDatabase(phantom),
                                                    {.volumes = true, .models = true});
        ASSERT_NE(dataset, nullptr);
        dataset->buildModelIndex();
        ASSERT_FALSE(dataset->getModels().empty());
        std::shared_ptr<cModel> const model = dataset->getModels().front();
        model->setVisible(true);

        auto manager = std::make_shared<cPinManager>();
        manager->setDataset(dataset);
        auto scene = std::make_shared<plainscenes::cPlain3DScene>();
        scene->setDataset(dataset);
        scene->initializePins(manager, {kPinSetTypeDataset, kPinSetTypeUser3D});
        std::shared_ptr<cPinSet> const userPins = manager->getPinSet(kPinSetTypeUser3D);
        ASSERT_NE(userPins, nullptr);
        userPins->addPin(pinOn(kPinSetTypeUser3D, model->getStructureId()));
        dataset->getDatasetPins()->addPin(pinOn(kPinSetTypeDataset, model->getStructureId()));

        scene->prepareFrame(nullptr);
        zopRenderTool::sRenderSettings settings;
        settings.width = 64;
        settings.height = 64;
        ASSERT_NE(renderer->render(scene->getRootNode(), settings), nullptr);
        // Weak pointers own nothing. Indices 0 to 6 in a failure message are these objects in this
        // order; higher ones are GPU objects.
        watched = {scene, manager, dataset, dataset->getDatasetPins(), userPins, model, model->getNode()};
        size_t const objects = watched.size();
        watchContextObjects(scene->getRootNode(), watched);
        ASSERT_GT(watched.size(), objects) << "the frame made no GPU objects";
    }
    for (size_t index = 0; index < watched.size(); ++index)
        EXPECT_TRUE(watched[index].expired()) << "object " << index << " is still alive";
}

} // namespace
