/*
 * Tests the undo manager with its sources of steps: planes, pins, datasets, the camera, model
 * transforms and highlight colours. Steps arrive either by a direct call or through events of the
 * objects being changed, and groups join several into one entry. Most tests make a change, check
 * the title on offer, then undo and redo while reading the changed object back. Set-up done before
 * recording starts, or cleared afterwards, keeps the history down to the steps under test. A
 * second fixture adds a real dataset for the steps that need models and a colour table.
 */
#include "StateFixture.h"

#include "app/base/cMenuItemDirectory.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cHighlightColorUndoable.h"
#include "app/state/cModelTransformUndoable.h"
#include "app/state/cPinState.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cPlaneStateUndoable.h"
#include "app/state/cUndoGroup.h"
#include "app/state/cUndoManager.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cModelSceneView.h"
#include "core/cNativeLocalization.h"
#include "graphics/cCamera.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidexStateModel.h"
#include "ui/NativeMenuRules.h"
#include "ui/cContainer.h"
#include "ui/cMenuItem.h"
#include "ui/cWindow.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Quoravex;
using namespace zopVolumeApp;

namespace
{

// A step that only counts how often it was applied.
class cCountingUndoable : public zopUtilities::cUndoable
{
public:
    cCountingUndoable() : zopUtilities::cUndoable(nullptr) {}
    // Both directions are open at all times, so whether undo or redo is available depends on the
    // manager's history alone.
    bool canUndo() const override { return true; }
    bool canRedo() const override { return true; }
    zopCore::cString getUndoTitle() const override { return "Undo Count"; }
    zopCore::cString getRedoTitle() const override { return "Redo Count"; }
    // Redo is not overridden and leaves the counter as it is: undo, redo and undo again make 2.
    void undo() override { ++mUndone; }
    int mUndone = 0;
};

// Two menu items found by identifier.
class cUndoRedoItems : public cMenuItemDirectory
{
public:
    std::shared_ptr<zopUI::cMenuItem> findMenuItem(zopCore::cString const& identifier) const override
    {
        // Any other identifier gives null.
        return identifier == "Undo" ? mUndo : identifier == "Redo" ? mRedo : nullptr;
    }
    std::shared_ptr<zopUI::cMenuItem> mUndo =
        std::make_shared<zopUI::cMenuItem>("Undo", zopUI::kMenuItemNormal);
    std::shared_ptr<zopUI::cMenuItem> mRedo =
        std::make_shared<zopUI::cMenuItem>("Redo", zopUI::kMenuItemNormal);
};

// Whether the item validates as enabled, and the title it then shows.
std::pair<bool, std::string> validated(zopUI::cMenuItem const& item)
{
    zopCore::cString title;
    // The title is filled in by this call, so it must be read after it.
    bool const enabled = item.validateEnabled(title);
    return {enabled, title.toStdString()};
}

// The application undo manager, handed a dataset manager and a pin manager
// holding a user pin set and published, recording from the start.
class UndoTest : public StateFixture
{
protected:
    void SetUp() override
    {
        StateFixture::SetUp();
        // The pin set joins its manager before the undo manager is bound and recording, so it
        // leaves no entry.
        mPinManager->addPinSet(mUserPins, kPinSetTypeUser3D);
        mUndo = std::make_shared<cUndoManager>();
        mUndo->bindDatasetManager(mDatasets);
        mUndo->bindPinManager(mPinManager);
        QRXPropertyStore::setProperty(QRXProperty::kUndoManager, mUndo);
        mServices->mDatasetManager = mDatasets;
        mServices->mPinManager = mPinManager;
        // The manager is reachable in two ways, the property store and the services record. Undo
        // groups have to cope with the latter being empty, as a test below checks.
        mServices->mUndoManager = mUndo;
        mUndo->startRecording();
    }
    void TearDown() override
    {
        // The store outlives the fixture, so the entry must go before the manager is released.
        QRXPropertyStore::removeProperty(QRXProperty::kUndoManager);
        mUndo.reset();
        StateFixture::TearDown();
    }

    std::shared_ptr<cDatasetManager> mDatasets = std::make_shared<cDatasetManager>();
    std::shared_ptr<cPinManager> mPinManager = std::make_shared<cPinManager>();
    std::shared_ptr<cPinSet> mUserPins =
        std::make_shared<cPinSet>("User", kPinSetTypeUser3D, nullptr, nullptr);
    std::shared_ptr<cUndoManager> mUndo;
};

// The same, with the phantom body opened as the application opens it and
// current: its term model and models are there to move and colour.
class PhantomUndoTest : public UndoTest
{
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        // A fatal failure during set-up keeps the test body from running, so the tests can rely on
        // mDataset.
        ASSERT_TRUE(phantom) << "QRX_PHANTOM_DIR is not set";
        mDataset = cQuoravexDataset::createFromFile(zopIO::cPath(
            (std::filesystem::path(phantom) / "datasets" / "phantom-body" / "quoravex-dataset.json")
                .string()));
        ASSERT_TRUE(mDataset);
        mDataset->load(nullptr);
        ASSERT_FALSE(mDataset->getModels().empty());
        ASSERT_TRUE(mDataset->getMorphidexStateModel() && mDataset->getColorTable());
        mServices.setCurrentDataset(mDataset);
        // Tells the managers bound in the base set-up about the dataset. Recording is already on
        // at this point, unlike for the pin set.
        mDatasets->mDatasetChangedEvent.fire(mDataset, nullptr);
    }

    std::shared_ptr<cQuoravexDataset> mDataset;
};

TEST_F(UndoTest, PlaneDrawAndClipChangesUndoInOrder)
{
    auto plane = std::make_shared<cPlane>(2, zopMath::Color4<float>(1, 1, 1, 1), "T", zopCore::cString());
    // Both states are set before the producer exists, so they are the starting point and not
    // steps.
    plane->setDrawState(kPlaneSliceImage);
    plane->setClipState(kPlaneClipFront);
    auto producer = std::make_shared<cPlaneStateUndoableProducer>(std::vector{plane});
    // This plane belongs to no plane manager, so its steps are passed to the undo manager by hand.
    producer->getUndoableEvent().connect(this, [this](auto undoable) { mUndo->addUndoable(undoable); });
    {
        // Steps added until the end of this scope become one entry, titled with string 759 for
        // undo and 760 for redo.
        cUndoGroup group(759, 760);
        plane->setDrawState(kPlaneTranslucent);
        plane->setClipState(kPlaneNoClip);
        plane->setClipState(kPlaneNoClip);
    }
    EXPECT_EQ(zopCore::cNativeLocalization::getString(759), mUndo->getUndoTitle());

    // The clip entry is undone first and refused (not drawn as an image); the
    // draw entry then brings back the image and the clip state.
    mUndo->undo();
    EXPECT_EQ(kPlaneSliceImage, plane->getDrawState());
    EXPECT_EQ(kPlaneClipFront, plane->getClipState());
    // One undo has emptied the history, so the draw and clip changes did form a single entry.
    EXPECT_FALSE(mUndo->isUndoAvailable());
    mUndo->redo();
    EXPECT_EQ(kPlaneTranslucent, plane->getDrawState());
    EXPECT_EQ(kPlaneNoClip, plane->getClipState());
    EXPECT_FALSE(mUndo->isRedoAvailable());
}

TEST_F(UndoTest, AGroupTakesItsTitlesAsTexts)
{
    auto step = std::make_shared<cCountingUndoable>();
    {
        cUndoGroup group(zopCore::cString("Undo Both Planes"), zopCore::cString("Redo Both Planes"));
        mUndo->addUndoable(step);
    }
    // The group's title hides that of its step, which would be "Undo Count".
    EXPECT_EQ("Undo Both Planes", mUndo->getUndoTitle());
    mUndo->undo();
    EXPECT_EQ(1, step->mUndone);
    EXPECT_EQ("Redo Both Planes", mUndo->getRedoTitle());
}

TEST_F(UndoTest, GroupsAreBalancedAndNeverEmpty)
{
    mUndo->beginGroup("Undo Outer", "Redo Outer");
    // A group opened while recording is suspended is ignored, and its end must be ignored too.
    // Were it to close the outer group, the step below would stand alone under its own title.
    mUndo->suspendRecording();
    {
        cUndoGroup ignored(1, 2);
    }
    mUndo->resumeRecording();
    auto step = std::make_shared<cCountingUndoable>();
    mUndo->addUndoable(step);
    mUndo->endGroup();
    EXPECT_EQ("Undo Outer", mUndo->getUndoTitle());
    {
        // Ending a group without steps adds no entry; the next undo still reaches the outer group.
        cUndoGroup empty(1, 2);
    }
    mUndo->undo();
    EXPECT_EQ(1, step->mUndone);
    EXPECT_FALSE(mUndo->isUndoAvailable());

    // Without a manager in the services record, a group has to open and close without effect.
    mServices->mUndoManager.reset();
    cUndoGroup withoutManager(1, 2);
}

TEST_F(UndoTest, DatasetSwitchesAndProsectionLoadsAreOneStepEach)
{
    // The events alone drive the recording, so no datasets are needed. The changing event opens a
    // step and the changed event completes it.
    mDatasets->mDatasetChangingEvent.fire(nullptr, nullptr);
    mDatasets->mDatasetChangedEvent.fire(nullptr, nullptr);
    EXPECT_EQ(zopCore::cNativeLocalization::getString(121), mUndo->getUndoTitle());

    // A load abandoned for another closes its empty group; the second load is one step.
    mDatasets->mProsectionChangingEvent.fire(nullptr, nullptr);
    mDatasets->mProsectionChangingEvent.fire(nullptr, nullptr);
    mDatasets->mProsectionChangedEvent.fire(nullptr);
    // Unlike a plain group without steps, a completed load leaves an entry even though nothing
    // else was recorded in between.
    EXPECT_EQ("Undo Prosection Load", mUndo->getUndoTitle());
    // No group is left open: a later step stands on its own.
    auto step = std::make_shared<cCountingUndoable>();
    mUndo->addUndoable(step);
    // The history now holds the dataset switch, the prosection load and the counted step. The
    // three undos below take them from the newest to the oldest.
    mUndo->undo();
    EXPECT_EQ(1, step->mUndone);
    mUndo->undo();
    EXPECT_EQ("Redo Prosection Load", mUndo->getRedoTitle());
    mUndo->undo();
    EXPECT_FALSE(mUndo->isUndoAvailable());
    // Redo starts with the entry undone last, the dataset switch, and leaves the prosection load
    // as the next one.
    mUndo->redo();
    EXPECT_EQ(zopCore::cNativeLocalization::getString(121), mUndo->getUndoTitle());
    EXPECT_EQ("Redo Prosection Load", mUndo->getRedoTitle());
}

TEST_F(UndoTest, UserPinsAreCapturedAppliedAndUndone)
{
    auto shown = std::make_shared<cPin>(kPinSetTypeUser3D, 5, nullptr);
    shown->setVisible(true);
    auto hidden = std::make_shared<cPin>(kPinSetTypeUser3D, 6, nullptr);
    mUserPins->addPins({shown, hidden});

    cPinState state(kPinSetTypeUser3D);
    state.saveState();
    // Two pins were added but the hidden one is not captured.
    ASSERT_EQ(1u, state.getPins().size());
    // The state holds its own copy, so later edits to the shown pin do not reach it.
    EXPECT_NE(shown, state.getPins()[0]);
    mUserPins->removeAllPins();
    state.applyState();
    ASSERT_EQ(1u, mUserPins->getPins().size());
    EXPECT_EQ(5, mUserPins->getPins()[0]->getStructureId());
    // Applying copies once more. The state can therefore be applied again, whatever happens to the
    // pins now in the set.
    EXPECT_NE(state.getPins()[0], mUserPins->getPins()[0]);

    // Takes back the application as one step. The set returns to what it was just before, which is
    // empty after removeAllPins, and not to the two original pins.
    mUndo->undo();
    EXPECT_TRUE(mUserPins->getPins().empty());
    mUndo->redo();
    EXPECT_EQ(1u, mUserPins->getPins().size());
}

} // namespace

TEST_F(UndoTest, UndoAndRedoItemsFollowTheHistoryOfTheHandedMenus)
{
    auto const menus = std::make_shared<cUndoRedoItems>();
    mUndo->setMenus(menus);
    std::string const undoTitle = zopCore::cNativeLocalization::getString(118).toStdString();
    std::string const redoTitle = zopCore::cNativeLocalization::getString(119).toStdString();
    // With nothing to undo or redo, the items are disabled and show their general titles from the
    // string table.
    EXPECT_EQ(validated(*menus->mUndo), std::make_pair(false, undoTitle));
    EXPECT_EQ(validated(*menus->mRedo), std::make_pair(false, redoTitle));

    auto step = std::make_shared<cCountingUndoable>();
    mUndo->addUndoable(step);
    EXPECT_EQ(validated(*menus->mUndo), std::make_pair(true, std::string("Undo Count")));
    // Choosing the item performs the undo itself, so the step moves over to the redo item.
    zopUI::chooseMenuItem(*menus->mUndo);
    EXPECT_EQ(1, step->mUndone);
    EXPECT_EQ(validated(*menus->mUndo), std::make_pair(false, undoTitle));
    EXPECT_EQ(validated(*menus->mRedo), std::make_pair(true, std::string("Redo Count")));
    zopUI::chooseMenuItem(*menus->mRedo);
    // The redo has put the step back, which the replacement menu needs for its undo below.
    EXPECT_TRUE(mUndo->isUndoAvailable());

    // Menus handed again: the old items are let go.
    auto const replacement = std::make_shared<cUndoRedoItems>();
    mUndo->setMenus(replacement);
    // An old item that kept its handlers would go on acting on the manager after being replaced.
    EXPECT_TRUE(menus->mUndo->selected.isEmpty());
    EXPECT_TRUE(menus->mUndo->update.isEmpty());
    zopUI::chooseMenuItem(*replacement->mUndo);
    EXPECT_EQ(2, step->mUndone);
    // Handing over null lets go of the current items without connecting new ones.
    mUndo->setMenus(nullptr);
    EXPECT_TRUE(replacement->mRedo->selected.isEmpty());
}

// The planes of the handed plane manager are recorded from the start.
TEST(UndoManagerPlanes, PlaneStateChangesOfTheHandedPlanesAreRecorded)
{
    auto const planes = std::make_shared<cPlaneManager>();
    // The planes are given at construction, so neither a producer nor a connection has to be set
    // up here.
    auto const undo = std::make_shared<cUndoManager>(planes);
    undo->startRecording();
    auto const plane = planes->getPlanes().at(0);
    auto const before = plane->getDrawState();
    // Chooses a display other than the current one, since setting the same one again would be no
    // change to record.
    plane->setDrawState(before == kPlaneTranslucent ? kPlaneSliceImage : kPlaneTranslucent);
    EXPECT_TRUE(undo->isUndoAvailable());
    undo->undo();
    EXPECT_EQ(before, plane->getDrawState());
    // The test does not set this property itself, but a value left in the shared store could reach
    // later tests.
    QRXPropertyStore::removeProperty(QRXProperty::kPlanesClip);
}

// The 3D view of the published UI manager records its camera and centre
// changes, one step each, and the steps put them back.
TEST_F(UndoTest, CameraAndRotationCentreOfThe3DViewAreUndone)
{
    auto const area = cDissectionArea::create();
    area->initialize();
    auto const view = area->getModelSceneView();
    sUIManagerPanes panes;
    // The real view takes area 1; plain panels fill areas 2 to 8.
    panes.mAreas[1] = area;
    for (int id = 2; id <= 8; ++id)
        panes.mAreas[id] = std::make_shared<zopUI::cPanel>();
    auto const manager = std::make_shared<cUIManager>(zopUI::cFrame::create("Main"), nullptr, panes);
    QRXPropertyStore::setProperty(QRXProperty::kUIManager, manager);
    view->setCameraPose({0, 0, 100}, {}, 100);
    // Drops whatever the steps above recorded, so the pose just set is the starting point and the
    // history is empty.
    mUndo->clear();

    // Position and focal distance change in one call and make one step, which restores both.
    view->setCameraPose({10, 0, 100}, {}, 80);
    EXPECT_EQ(zopCore::cNativeLocalization::getString(728), mUndo->getUndoTitle());
    auto const centre = view->getRotationCenter();
    view->setRotationCenter(centre + zopMath::Vector3<float>{1, 2, 3}, false);
    EXPECT_EQ(zopCore::cNativeLocalization::getString(730), mUndo->getUndoTitle());

    // The centre was changed last, so it goes back first; the camera follows with the second undo.
    mUndo->undo();
    EXPECT_EQ(view->getRotationCenter(), centre);
    mUndo->undo();
    EXPECT_EQ(view->getCamera()->getPosition(), (zopMath::Vector3<float>{0, 0, 100}));
    EXPECT_FLOAT_EQ(view->getCamera()->getFocalDistance(), 100.0f);
    EXPECT_FALSE(mUndo->isUndoAvailable()) << "applying a step records nothing";
    // One redo brings back the older of the two steps, the camera, and leaves the centre where it
    // was.
    mUndo->redo();
    EXPECT_EQ(view->getCamera()->getPosition(), (zopMath::Vector3<float>{10, 0, 100}));
    QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
}

// A model moved in the 3D view is one step, which puts it back and moves it
// again; the step finds the model by its structure.
TEST_F(PhantomUndoTest, AMovedModelIsUndoneAndRedone)
{
    unsigned const index = 0;
    auto const before = mDataset->getModelTransform(index);
    auto moved = before;
    // Moves the model and keeps the rest of the transform, so comparing translations is enough
    // below.
    moved.setTranslation(before.getTranslation() + zopMath::Vector3<float>{10, -4, 2});
    mDataset->setModelTransform(index, moved);
    EXPECT_EQ("Undo Model Transform Changed", mUndo->getUndoTitle());
    mUndo->undo();
    EXPECT_EQ(before.getTranslation(), mDataset->getModelTransform(index).getTranslation());
    EXPECT_EQ("Redo Model Transform Changed", mUndo->getRedoTitle());
    mUndo->redo();
    EXPECT_EQ(moved.getTranslation(), mDataset->getModelTransform(index).getTranslation());
    mUndo->undo();
    // Looks at the title instead of asking for an empty history, so entries from before the move
    // do not matter.
    EXPECT_NE("Undo Model Transform Changed", mUndo->getUndoTitle()) << "applying a step records none";
}

// A structure coloured for the first time had no colour: undoing removes it.
TEST_F(PhantomUndoTest, AFirstHighlightColourIsUndoneToNone)
{
    auto const table = mDataset->getColorTable();
    auto const structure = mDataset->getModels().front()->getStructureId();
    // The colour kClear stands for having no colour. The test depends on the structure starting
    // that way.
    ASSERT_EQ(table->getStructureColor(structure), zopMath::Color4<unsigned char>::kClear);
    zopMath::Color4<unsigned char> const green{40, 220, 60, 255};
    table->setStructureColor(structure, green);
    EXPECT_EQ("Undo Highlight Colour Change", mUndo->getUndoTitle());
    mUndo->undo();
    // The structure reads as uncoloured again, just as it did before the first change.
    EXPECT_EQ(table->getStructureColor(structure), zopMath::Color4<unsigned char>::kClear);
    EXPECT_EQ("Redo Highlight Colour Change", mUndo->getRedoTitle());
    mUndo->redo();
    EXPECT_EQ(table->getStructureColor(structure), green);
}

// The steps' shares of the size budget: 6 for each colour before and after,
// 130 for a transform whatever it holds or whether its model is found.
TEST_F(PhantomUndoTest, ColourAndTransformStepsHaveTheirSizes)
{
    auto const producer = std::make_shared<zopUtilities::cUndoableProducer>();
    zopMorphidex::cColorTable::ObjectColorMap const two{{1, zopMath::Color4<unsigned char>::kClear},
                                                        {2, zopMath::Color4<unsigned char>::kClear}};
    // Two structures with a colour before and after each: 2 * 2 * 6 = 24.
    EXPECT_EQ(cHighlightColorUndoable(producer, two).getSize(), 24u);
    EXPECT_EQ(cHighlightColorUndoable(producer, {}).getSize(), 0u);
    // The largest value a uint16_t holds, taken here as a structure that no model of the phantom
    // has.
    uint16_t const noModel = 65535;
    cModelTransformUndoable unresolved(producer, noModel, zopMath::RigidBodyTransformT<float>());
    EXPECT_EQ(unresolved.getSize(), 130u);
    auto const first = mDataset->getModelTransform(0);
    // Applying a step whose model cannot be found has to do nothing. The model at index 0 is
    // compared because a failed search must not fall back to the first model.
    unresolved.undo();
    unresolved.redo();
    EXPECT_EQ(first.getTranslation(), mDataset->getModelTransform(0).getTranslation())
        << "a structure without a model changes nothing";
}
