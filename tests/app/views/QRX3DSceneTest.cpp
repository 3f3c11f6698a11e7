/*
 * Checks the 3D scene's headset branch, text labels, user pointers, structure highlights, headset
 * model and section planes without opening a window. Most tests build a scene, change it through
 * its methods and read the node tree back; highlights are brought up to date in prepareRender, so
 * those tests call it after each change. Some state outlives a scene: the headset model belongs to
 * the process, and the log writer and the property store are shared, so tests that touch the
 * latter two put them back.
 */
#include "../state/StateServicesScope.h"
#include "TempFolder.h"
#include "app/base/QRXProperty.h"
#include "app/state/cPlaneManager.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "graphics/cFont.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "io/Resources.h"
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

using Quoravex::cQRX3DScene;

namespace
{
// Building a scene has effects of its own: it writes to the log when the headset model is missing
// and picks up a published plane manager. Tests on those effects must finish their setup before
// calling this.
std::shared_ptr<cQRX3DScene> makeScene()
{
    return std::make_shared<cQRX3DScene>(nullptr, false);
}
} // namespace

TEST(QRX3DScene, TheHeadsetBranchLeadsTheBodySpace)
{
    // Children are reached by index below, 0 for the pointer and 2 for the object text, so the
    // order of the names is part of what is checked.
    auto const scene = makeScene();
    auto const& bodySpace = scene->getBodySpace();
    EXPECT_EQ(bodySpace->getNode(0), scene->getVRNode());
    EXPECT_EQ(scene->getVRNode()->getName(), "VR_QRX");
    std::vector<zopCore::cString> names;
    for (auto const& node : scene->getVRNode()->getNodes())
        names.push_back(node->getName());
    EXPECT_EQ(names, (std::vector<zopCore::cString>{"VRControlPointer", "userPointers", "sepObjectText",
                                                    "sepTextNodes"}));
    EXPECT_EQ(scene->getVRNode()->getNode(0), scene->getControlPointer().getRootNode());
    EXPECT_FALSE(scene->getControlPointer().getRootNode()->isEnabled()) << "the own pointer starts hidden";
    EXPECT_EQ(scene->getVRNode()->getNode(2)->getInspectionFlags(), 1);
    EXPECT_FALSE(scene->getObjectText().isEnabled());
}

TEST(QRX3DScene, TextLabelsFollowTheirTextAndTheFirstOfAnIdWins)
{
    auto const scene = makeScene();
    auto* const first = scene->addTextNode(7);
    // A second label with a used id is still created and returned, but the lookup by id keeps
    // giving the first, so setTextNodeText reaches that one.
    auto* const second = scene->addTextNode(7);
    EXPECT_NE(first, second);
    EXPECT_EQ(scene->getTextNode(7), first);

    scene->setTextNodeText(7, "Liver");
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->getText(), "Liver");
    // An empty text switches the label's node off, so no empty label is left standing in the
    // scene.
    scene->setTextNodeText(7, "");
    EXPECT_FALSE(first->isEnabled());
    // An id without a label is an error, not a request to create one.
    EXPECT_THROW(scene->setTextNodeText(8, "none"), zopCore::cExceptionBase);

    // The point size is 72 times the scale, cut to a whole number: 0.999 gives 71.93 and so 71,
    // where rounding would give 72.
    for (auto const& [scale, points] : {std::pair{0.5f, 36}, std::pair{0.999f, 71}, std::pair{1.0f, 72}})
    {
        scene->setObjectTextSize(scale);
        EXPECT_EQ(scene->getObjectText().getTextRegion().getFont()->getSize(), points) << scale;
    }
}

TEST(QRX3DScene, TheObjectLabelStandsAlongTheOrientationsUpAxis)
{
    auto const scene = makeScene();
    // A quarter turn about x: up (0, 1, 0) becomes (0, 0, 1).
    zopMath::QuaternionT<float> const turn{0.70710677f, 0, 0, 0.70710677f};
    // The distance of 10 is laid along the turned up axis and added to the position: (1, 2, 3) +
    // 10 * (0, 0, 1) = (1, 2, 13). An offset along the untouched y axis would give (1, 12, 3).
    scene->setObjectTextTransform({1, 2, 3}, turn, 10);
    auto const& placed = scene->getObjectText().getTransform().getTranslation();
    EXPECT_NEAR(placed.x, 1, 1e-5f);
    EXPECT_NEAR(placed.y, 2, 1e-5f);
    EXPECT_NEAR(placed.z, 13, 1e-5f);
}

TEST(QRX3DScene, PointedStructuresAreHighlightedOnceAndClearedWhenNoPointerIsLeft)
{
    auto const scene = makeScene();
    std::vector<std::pair<uint16_t, bool>> calls;
    // Logs each change of a highlight, so the list shows repeated or missing calls and not just
    // the final state.
    scene->setStructureHighlighter([&](uint16_t id, bool on) { calls.emplace_back(id, on); });
    auto* const anna = scene->addUserPointer("anna");
    auto* const ben = scene->addUserPointer("ben");
    anna->setPointedStructure(40);
    ben->setPointedStructure(40);
    // Two pointers on structure 40 give one call, because the structures are gathered as a set
    // before they are compared with those already highlighted.
    scene->prepareRender(10, 10);
    EXPECT_EQ(calls, (std::vector<std::pair<uint16_t, bool>>{{40, true}}));

    // Structure 0 stands for none. The other pointer is still on 40, so the highlight stays and no
    // call is added.
    anna->setPointedStructure(0);
    scene->prepareRender(10, 10);
    EXPECT_EQ(calls.size(), 1u);

    // A pointer whose node is disabled points at nothing.
    scene->removeUserPointer("ben");
    // The last pointer on 40 is gone, and this frame is what takes the highlight back.
    scene->prepareRender(10, 10);
    EXPECT_EQ(calls.back(), (std::pair<uint16_t, bool>{40, false}));
    EXPECT_TRUE(scene->getPointedStructures().empty());
    // Removing one pointer leaves its node in the tree, so the count is still 2;
    // removeAllUserPointers below is what empties the branch.
    EXPECT_EQ(scene->getUserPointersNode()->getNodes().count(), 2u);

    scene->removeAllUserPointers();
    scene->prepareRender(10, 10);
    EXPECT_EQ(scene->getUserPointersNode()->getNodes().count(), 0u);
    EXPECT_TRUE(scene->getUserPointers().empty());
}

TEST(QRX3DScene, AUserPointerIsABlueControlPointerNamedAfterItsUser)
{
    auto const scene = makeScene();
    Quoravex::VRControlPointer* const pointer = scene->addUserPointer("anna");
    EXPECT_EQ(scene->getUserPointersNode()->getNode(0), pointer->getRootNode());
    EXPECT_EQ(pointer->getRootNode()->getName(), "anna");
    EXPECT_TRUE(pointer->getRootNode()->isEnabled());
    auto const& image = pointer->getRayNode()->getColorTexture()->getImage();
    // Looks at the first and the last texel of the row, so a texture coloured at one end alone
    // would fail. The expected bytes are red, green, blue and alpha: opaque blue.
    for (unsigned const x : {0u, Quoravex::VRControlPointer::kTextureWidth - 1})
    {
        // getPixel writes through a bare pointer, so the array must have room for all four
        // channels.
        std::array<unsigned char, 4> texel{};
        image->getPixel(x, 0, texel.data());
        EXPECT_EQ(texel, (std::array<unsigned char, 4>{0, 0, 255, 255})) << x;
    }
    // Switches the ray of the scene's own pointer, which is child 1 of its root; the user pointer
    // above is a separate object.
    scene->setControlPointerRayVisible(false);
    EXPECT_FALSE(scene->getControlPointer().getRootNode()->getNode(1)->isEnabled());
}

TEST(QRX3DScene, ADuplicatePointerNameKeepsTheFirstAndTheReturnedPointerAlive)
{
    auto const scene = makeScene();
    auto* const first = scene->addUserPointer("anna");
    // The map of pointers holds one entry for a name and keeps the first. The second must still be
    // owned by the scene, or the write in the next line would go through a dangling pointer.
    auto* const second = scene->addUserPointer("anna");
    second->setPointedStructure(5);
    EXPECT_EQ(scene->getUserPointers().at("anna").get(), first);
    // Both pointers have a node in the tree, although the map finds just one of them.
    EXPECT_EQ(scene->getUserPointersNode()->getNodes().count(), 2u);
}

// The shipped resources hold no headset model: a new scene says so in the log
// and the headset model stays empty.
TEST(QRX3DScene, AMissingHeadsetModelIsLogged)
{
    std::vector<std::string> lines;
    // Installed before the scene is made, because the message is written during construction.
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    auto const scene = makeScene();
    // Put back before the first assertion, which may leave the test early while the writer still
    // refers to the local list.
    platform::foundation::setSystemLogWriter(previous);
    // The precondition of the test: with the resource present, no message could be expected.
    ASSERT_FALSE(zopIO::findResourcePath(zopCore::cString(cQRX3DScene::kHeadsetModelResource)));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](std::string const& line)
                            { return line.find("was not found") != std::string::npos; }),
              1);
    // The model is shared by the process, so this holds as long as no earlier test has read a
    // valid one.
    EXPECT_EQ(cQRX3DScene::getHeadsetModel(), nullptr);
}

TEST(QRX3DScene, ADamagedOrMissingHeadsetModelLeavesTheModelAsItWas)
{
    TempFolder folder;
    // The folder is still empty here, which is the case of the missing file.
    cQRX3DScene::loadHeadsetModel(folder.path());
    EXPECT_EQ(cQRX3DScene::getHeadsetModel(), nullptr);
    // The text breaks off inside the point list with its braces open, so the reader reaches the
    // end of the input halfway through a value.
    folder.write("VR Assets/hmdModel.iv", "#Inventor V2.1 ascii\n Separator { Coordinate3 { point [ 0 0");
    EXPECT_NO_THROW(cQRX3DScene::loadHeadsetModel(folder.path()));
    EXPECT_EQ(cQRX3DScene::getHeadsetModel(), nullptr);
}

// A suite of its own: the headset model read here stays the process's.
TEST(QRX3DSceneHeadsetModel, AValidModelIsReadAndADamagedOneAfterItKeepsIt)
{
    TempFolder folder;
    // Four points and six indices, three to a triangle, make the 4 vertices and 2 triangles
    // expected below.
    folder.write("VR Assets/hmdModel.iv", "#Inventor V2.1 ascii\nSeparator {\n"
                                          "  Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 0 0 1 ] }\n"
                                          "  IndexedTriangleSet { coordIndex [ 0, 1, 2, 0, 2, 3 ] }\n}\n");
    cQRX3DScene::loadHeadsetModel(folder.path());
    auto const model = cQRX3DScene::getHeadsetModel();
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->getTriangleMesh());
    EXPECT_EQ(model->getTriangleMesh()->getVertexCount(), 4u);
    EXPECT_EQ(model->getTriangleMesh()->getTriangleCount(), 2u);

    // Replaces the same file with a cut-off one. The comparison below is between pointers, so the
    // earlier model itself has to remain, not an equal copy.
    folder.write("VR Assets/hmdModel.iv", "#Inventor V2.1 ascii\n Separator { Coordinate3 { point [ 0 0");
    cQRX3DScene::loadHeadsetModel(folder.path());
    EXPECT_EQ(cQRX3DScene::getHeadsetModel(), model);
}

// The planes' opacity and whether any is drawn reach the view as a redraw,
// whether the plane manager was there before the scene or handed after it.
TEST(QRX3DScene, PlaneManagerChangesAskForAFrame)
{
    using Quoravex::QRXProperty;
    using Quoravex::QRXPropertyStore;
    // In the first pass the scene finds the manager while it is built, in the second it is handed
    // over afterwards. Both ways must leave the scene listening.
    for (bool const publishedFirst : {true, false})
    {
        auto const planes = std::make_shared<Quoravex::cPlaneManager>();
        // Made anew in each pass, so the second does not inherit the manager published in the
        // first.
        cStateServicesScope services;
        if (publishedFirst)
            services->mPlaneManager = planes;
        auto const scene = makeScene();
        if (!publishedFirst)
            scene->setPlaneManager(planes);
        int redraws = 0;
        // Counts the events that ask for a later frame; those flagged immediate add 0.
        scene->getPinsChangedEvent().connect(&redraws, [&redraws](bool immediate) { redraws += !immediate; });
        planes->setPlaneOpacity(0.5f);
        EXPECT_EQ(redraws, 1) << publishedFirst;
        planes->getPlane(2)->setDrawState(zopVolumeApp::kPlaneSliceImage);
        // A lower bound, because changing the draw state may ask for more than one frame.
        EXPECT_GE(redraws, 2) << "planes now drawn; " << publishedFirst;
        scene->getPinsChangedEvent().disconnect(&redraws);
        // The store outlives the test, so the entry is taken out before the next pass starts.
        QRXPropertyStore::removeProperty(QRXProperty::kPlanesClip);
    }
}

// The 3D view draws the application's section planes.
TEST(QRX3DScene, TheModelSceneViewAddsThePlaneManagersPlanes)
{
    using Quoravex::QRXProperty;
    using Quoravex::QRXPropertyStore;
    auto const planes = std::make_shared<Quoravex::cPlaneManager>();
    cStateServicesScope services;
    // The manager is published both here and in the property store before the view is made, since
    // the view's scene takes its planes during construction.
    services->mPlaneManager = planes;
    QRXPropertyStore::setProperty(QRXProperty::kPlaneManager, planes);
    auto const view =
        std::make_shared<Quoravex::cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    EXPECT_EQ(view->get3DScene()->getPlanes(), planes->getPlanes());
    QRXPropertyStore::removeProperty(QRXProperty::kPlaneManager);
    QRXPropertyStore::removeProperty(QRXProperty::kPlanesClip);
}
