/*
 * Exercises the dissection area together with its controller, its 3D view and its undo producer.
 * Events are fired by hand on the dataset manager, renderer and scene, and the results are read
 * from the controller's text regions, the area's camera or the undo titles. The undo fixture
 * extends the plain one by routing the producer's undoables into an undo manager, so a camera,
 * centre or opacity change can be undone and redone. Properties live in a static store shared by
 * the tests, which is why the fixture removes them at its end.
 */
#include "../panels/CurrentDatasetTest.h"

#include "app/datasets/cDatasetManager.h"
#include "app/state/cUndoManager.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cDissectionAreaUndoable.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cQRX3DScene.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "graphics/cRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quoravex;
using Store = QRXPropertyStore;

namespace
{
// Expected titles are looked up by string id, so the checks hold in whichever language is loaded.
zopCore::cString text(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

// A dissection area over the small anatomy; the properties a test sets go again at its end.
class DissectionAreaTest : public CurrentDatasetTest
{
protected:
    ~DissectionAreaTest() override
    {
        // The area goes before the properties, so their removal cannot reach a live controller.
        // The list is removed whether or not the test set each one.
        mArea.reset();
        for (auto id :
             {QRXProperty::kHoverStructure, QRXProperty::kLabelFont, QRXProperty::kShowHoverLabelAlways,
              QRXProperty::kHeadsetBudgetReadout, QRXProperty::kUndoManager})
            Store::removeProperty(id);
    }

    cDissectionAreaController& controller() { return *mArea->getDissectionAreaController(); }

    std::shared_ptr<cDissectionArea> mArea = cDissectionArea::create();
};
} // namespace

TEST_F(DissectionAreaTest, FollowsADatasetManagerPublishedLaterAndUnbindsOnNoDataset)
{
    auto const manager = std::make_shared<cDatasetManager>();
    mArea->setDatasetManager(manager);
    // The event takes the new dataset first and the previous one second; null as the new one means
    // no dataset is open.
    manager->mDatasetChangedEvent.fire(mDataset, nullptr);
    EXPECT_EQ(controller().getDataset(), mDataset);
    EXPECT_EQ(mArea->getModelSceneView()->getDataset(), mDataset);
    EXPECT_EQ(mArea->getViewComponent(), mArea->getModelSceneView());

    manager->mDatasetChangedEvent.fire(nullptr, mDataset);
    EXPECT_EQ(controller().getDataset(), nullptr);
    EXPECT_EQ(mArea->getModelSceneView()->getDataset(), nullptr);

    // A destroyed area leaves nothing on the manager's event.
    mArea.reset();
    manager->mDatasetChangedEvent.fire(mDataset, nullptr);
}

TEST_F(DissectionAreaTest, RelaysTheViewsCameraAndCentreChanges)
{
    std::vector<std::pair<float, float>> cameras;
    // Keeps the new and the previous focal distance of each report, so both the count and the
    // order of the arguments can be checked.
    mArea->mCameraEvent.connect(this, [&](auto const& now, auto const& before)
                                { cameras.emplace_back(now.getFocalDistance(), before.getFocalDistance()); });
    std::vector<float> centres;
    mArea->mCenterOfRotationEvent.connect(this, [&](auto const& centre, auto const&)
                                          { centres.push_back(centre.x); });
    float const before = mArea->getCamera()->getFocalDistance();

    mArea->setCamera({0, 0, 50}, {}, 50.0f);
    mArea->setCenterOfRotation({3, 0, 0}, false);

    // Two setters ran but only one camera report came: moving the centre with the flag false
    // leaves the camera alone.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_FLOAT_EQ(cameras[0].first, 50.0f);
    EXPECT_FLOAT_EQ(cameras[0].second, before);
    EXPECT_EQ(centres, std::vector<float>{3.0f});
    EXPECT_FLOAT_EQ(mArea->getCenterOfRotation().x, 3.0f);
    EXPECT_FLOAT_EQ(mArea->getCamera()->getFocalDistance(), 50.0f)
        << "the flag false keeps the focal distance";
}

TEST(DissectionAreaText, TriangleReadoutAgainstBothBudgets)
{
    struct sCase
    {
        int triangles;
        char const* expected;
    };
    // Both limits are inclusive. 550000 triangles still pass the second line and 550001 do not;
    // 1000000 still pass the first line and 1000001 do not.
    for (sCase const& c :
         {sCase{0, "Quest 3:\tOK\nQuest 2:\tOK"}, sCase{550000, "Quest 3:\tOK\nQuest 2:\tOK"},
          sCase{550001, "Quest 3:\tOK\nQuest 2:\tWarning"}, sCase{1000000, "Quest 3:\tOK\nQuest 2:\tWarning"},
          sCase{1000001, "Quest 3:\tWarning\nQuest 2:\tWarning"}})
        EXPECT_EQ(cDissectionAreaController::triangleReadoutText(c.triangles), zopCore::cString(c.expected))
            << c.triangles;
}

TEST_F(DissectionAreaTest, HoverTextNamesTheStructureOrTheLabelSize)
{
    struct sCase
    {
        bool dataset;
        int label;
        bool ids;
        char const* expected;
    };
    // Label 0 gives no text even when ids are asked for. The unknown label 999 has an empty name
    // and structure id 0 but keeps its mask id, and without a dataset the text is empty whatever
    // the label.
    for (sCase const& c :
         {sCase{true, 6, false, "Heart"}, sCase{true, 0, true, ""},
          sCase{true, 6, true, "Heart (Structure Id: 6, Mask Id: 6)"},
          sCase{true, 999, true, " (Structure Id: 0, Mask Id: 999)"}, sCase{false, 6, false, ""}})
        EXPECT_EQ(
            cDissectionAreaController::structureText(c.dataset ? mDataset.get() : nullptr, c.label, c.ids),
            zopCore::cString(c.expected))
            << c.label;

    // Without a dataset and without hovering the region stays hidden, unless
    // the label text size is being shown.
    auto const hovered = std::make_shared<zopCore::Number<int>>();
    Store::setProperty(QRXProperty::kHoverStructure, hovered);
    // The area was never given a dataset, so hovering label 6 has nothing to name.
    hovered->setValue(6);
    EXPECT_FALSE(controller().getHoverTextRegion().isVisible());
    auto const font = std::make_shared<zopGraphics::cFont>();
    font->setSize(14);
    Store::setProperty(QRXProperty::kLabelFont, font);
    Store::setProperty(QRXProperty::kShowHoverLabelAlways, true);
    EXPECT_EQ(controller().getHoverTextRegion().getText(), text(705) + ": 14");
    EXPECT_TRUE(controller().getHoverTextRegion().isVisible());
    // The size changes on the published font object itself. No property is set again, so the text
    // has to follow the font's own change.
    font->setSize(20);
    EXPECT_EQ(controller().getHoverTextRegion().getText(), text(705) + ": 20");
    Store::setProperty(QRXProperty::kShowHoverLabelAlways, false);
    EXPECT_FALSE(controller().getHoverTextRegion().isVisible());
}

TEST_F(DissectionAreaTest, TriangleReadoutFollowsFramesWhileSwitchedOn)
{
    auto const& readout = controller().getTriangleReadoutRegion();
    auto const renderer = mArea->getModelSceneView()->getRenderer();
    Store::setProperty(QRXProperty::kHeadsetBudgetReadout, true);
    EXPECT_TRUE(readout.isVisible());
    // The text is refreshed by the frame event, fired here in place of a real frame; as nothing
    // was drawn, the count is 0.
    renderer->mFrameRenderedEvent.fire();
    EXPECT_EQ(readout.getText(), cDissectionAreaController::triangleReadoutText(0));

    Store::setProperty(QRXProperty::kHeadsetBudgetReadout, false);
    EXPECT_FALSE(readout.isVisible());
    EXPECT_FALSE(readout.getText().isEmpty()) << "the text keeps its last value";
}

// The producer bound to the area records into the application's undo manager.
class DissectionAreaUndoTest : public DissectionAreaTest
{
protected:
    DissectionAreaUndoTest()
    {
        // Recording starts and the event is connected before the area is bound, so no change made
        // through the area can slip past the undo manager.
        mUndo->startRecording();
        mProducer->getUndoableEvent().connect(this, [this](auto undoable) { mUndo->addUndoable(undoable); });
        mProducer->setDissectionArea(mArea);
    }
    // Runs before the base destructor drops the area, so the producer unbinds while the area still
    // exists.
    ~DissectionAreaUndoTest() override { mProducer->setDissectionArea(nullptr); }

    cQRX3DScene& scene() { return *mArea->getModelSceneView()->get3DScene(); }

    std::shared_ptr<cUndoManager> mUndo = std::make_shared<cUndoManager>();
    std::shared_ptr<cDissectionAreaUndoableProducer> mProducer =
        std::make_shared<cDissectionAreaUndoableProducer>();
};

TEST_F(DissectionAreaUndoTest, ACameraEntryPutsThePoseBackInOneStep)
{
    mArea->setCamera({0, 0, 100}, {}, 100.0f);
    // The starting pose made an entry of its own; clearing it leaves just the change under test.
    mUndo->clear();
    // The quaternion is a quarter turn about the y axis: the cosine of half of 90 degrees is
    // 0.7071.
    mArea->setCamera({10, 20, 30}, zopMath::QuaternionT<float>({0, 0.7071068f, 0}, 0.7071068f), 40.0f);
    EXPECT_EQ(mUndo->getUndoTitle(), text(728));

    mUndo->undo();
    // One reference serves the checks after both undo and redo, which relies on the area changing
    // this camera in place and not replacing it.
    auto const& camera = *mArea->getCamera();
    EXPECT_FLOAT_EQ(camera.getPosition().z, 100.0f);
    EXPECT_FLOAT_EQ(camera.getOrientation().w, 1.0f);
    EXPECT_FLOAT_EQ(camera.getFocalDistance(), 100.0f);
    EXPECT_FALSE(mUndo->isUndoAvailable()) << "the camera event of the undo is not recorded";
    EXPECT_EQ(mUndo->getRedoTitle(), text(727));
    mUndo->redo();
    EXPECT_FLOAT_EQ(camera.getPosition().y, 20.0f);
    EXPECT_FLOAT_EQ(camera.getFocalDistance(), 40.0f);
}

TEST_F(DissectionAreaUndoTest, ACentreEntryMovesTheFocalDistanceToTheCentre)
{
    mArea->setCamera({0, 0, 100}, {}, 100.0f);
    mArea->setCenterOfRotation({0, 0, 20}, false);
    mUndo->clear();
    mArea->setCenterOfRotation({0, 0, 60}, false);
    EXPECT_EQ(mUndo->getUndoTitle(), text(730));
    // Setting the centre with the flag false left the focal distance at 100, so the new distances
    // below come from undo and redo alone.
    EXPECT_FLOAT_EQ(mArea->getCamera()->getFocalDistance(), 100.0f);
    mUndo->undo();
    EXPECT_FLOAT_EQ(mArea->getCenterOfRotation().z, 20.0f);
    // The camera stays at z 100, so the distance to the restored centre at z 20 is 80; redo brings
    // the centre to 60 and the distance to 40.
    EXPECT_FLOAT_EQ(mArea->getCamera()->getFocalDistance(), 80.0f);
    mUndo->redo();
    EXPECT_FLOAT_EQ(mArea->getCenterOfRotation().z, 60.0f);
    EXPECT_FLOAT_EQ(mArea->getCamera()->getFocalDistance(), 40.0f);
}

TEST_F(DissectionAreaUndoTest, SkinOpacityEntriesShowTruncatedPercentages)
{
    mUndo->clear();
    // Read before the first event, because that event replaces the last opacity, and the undo
    // title names the value it would go back to.
    float const first = mProducer->getLastSkinOpacity();
    scene().mSkinOpacityEvent.fire(0.5f);
    EXPECT_EQ(mUndo->getUndoTitle(), text(123) + zopCore::cString::format(": %d%%", int(first * 100.0f)));
    scene().mSkinOpacityEvent.fire(0.999f);
    // The title shows 0.5, the value before this change. Redo names the newer one, where 0.999
    // times 100 is cut to 99 and not rounded to 100.
    EXPECT_EQ(mUndo->getUndoTitle(), text(123) + ": 50%");
    mUndo->undo();
    EXPECT_EQ(mUndo->getRedoTitle(), text(162) + ": 99%");

    cSkinOpacityUndoable const zero(mProducer, 0.0f, 0.0f);
    EXPECT_EQ(zero.getUndoTitle(), text(123) + ": 0%");
    EXPECT_EQ(zero.getSize(), 20u);

    // Unbound, the producer records nothing and its steps apply to nothing.
    mProducer->setDissectionArea(nullptr);
    // Steps recorded earlier are still held, and without clearing them the check below would find
    // an undo available.
    mUndo->clear();
    scene().mSkinOpacityEvent.fire(0.25f);
    EXPECT_FALSE(mUndo->isUndoAvailable());
}

// Both 3D areas give their whole size to their view.
TEST(AreaLayout, TheViewFillsItsArea)
{
    auto const dissection = cDissectionArea::create();
    auto const prosection = cProsectionArea::create();
    for (auto const& area : std::vector<std::shared_ptr<zopUI::cPanel>>{dissection, prosection})
    {
        // The areas are initialized before they get their bounds, and no window is involved:
        // setting the area's bounds alone must lay out the view.
        area->initialize();
        area->setBounds({0, 0, 320, 400});
    }
    EXPECT_EQ(dissection->getModelSceneView()->getBounds(), (zopMath::Rectangle<int>{0, 0, 320, 400}));
    EXPECT_EQ(prosection->getViewComponent()->getBounds(), (zopMath::Rectangle<int>{0, 0, 320, 400}));
}
