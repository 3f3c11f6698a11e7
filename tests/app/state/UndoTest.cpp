#include "StateFixture.h"

#include "app/datasets/cDatasetManager.h"
#include "app/state/cPinState.h"
#include "app/state/cPlaneStateUndoable.h"
#include "app/state/cUndoGroup.h"
#include "app/state/cUndoManager.h"
#include "core/cNativeLocalization.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

#include <gtest/gtest.h>

using namespace Quoravex;
using namespace zopVolumeApp;

namespace
{

// A step that only counts how often it was applied.
class cCountingUndoable : public zopUtilities::cUndoable
{
public:
    cCountingUndoable() : zopUtilities::cUndoable(nullptr) {}
    bool canUndo() const override { return true; }
    bool canRedo() const override { return true; }
    zopCore::cString getUndoTitle() const override { return "Undo Count"; }
    zopCore::cString getRedoTitle() const override { return "Redo Count"; }
    void undo() override { ++mUndone; }
    int mUndone = 0;
};

// The application undo manager published with a dataset manager and a pin
// manager holding a user pin set, recording from the start.
class UndoTest : public StateFixture
{
protected:
    void SetUp() override
    {
        StateFixture::SetUp();
        mPinManager->addPinSet(mUserPins, kPinSetTypeUser3D);
        QRXPropertyStore::setProperty(QRXProperty::kDatasetManager, mDatasets);
        QRXPropertyStore::setProperty(QRXProperty::kPinManager, mPinManager);
        mUndo = std::make_shared<cUndoManager>();
        QRXPropertyStore::setProperty(QRXProperty::kUndoManager, mUndo);
        mUndo->startRecording();
    }
    void TearDown() override
    {
        QRXPropertyStore::removeProperty(QRXProperty::kUndoManager);
        QRXPropertyStore::removeProperty(QRXProperty::kPinManager);
        QRXPropertyStore::removeProperty(QRXProperty::kDatasetManager);
        mUndo.reset();
        StateFixture::TearDown();
    }

    std::shared_ptr<cDatasetManager> mDatasets = std::make_shared<cDatasetManager>();
    std::shared_ptr<cPinManager> mPinManager = std::make_shared<cPinManager>();
    std::shared_ptr<cPinSet> mUserPins =
        std::make_shared<cPinSet>("User", kPinSetTypeUser3D, nullptr, nullptr);
    std::shared_ptr<cUndoManager> mUndo;
};

TEST_F(UndoTest, PlaneDrawAndClipChangesUndoInOrder)
{
    auto plane = std::make_shared<cPlane>(2, zopMath::Color4<float>(1, 1, 1, 1), "T", zopCore::cString());
    plane->setDrawState(kPlaneSliceImage);
    plane->setClipState(kPlaneClipFront);
    auto producer = std::make_shared<cPlaneStateUndoableProducer>(std::vector{plane});
    producer->getUndoableEvent().connect(this, [this](auto undoable) { mUndo->addUndoable(undoable); });
    {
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
    EXPECT_FALSE(mUndo->isUndoAvailable());
    mUndo->redo();
    EXPECT_EQ(kPlaneTranslucent, plane->getDrawState());
    EXPECT_EQ(kPlaneNoClip, plane->getClipState());
    EXPECT_FALSE(mUndo->isRedoAvailable());
}

TEST_F(UndoTest, GroupsAreBalancedAndNeverEmpty)
{
    mUndo->beginGroup("Undo Outer", "Redo Outer");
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
        cUndoGroup empty(1, 2);
    }
    mUndo->undo();
    EXPECT_EQ(1, step->mUndone);
    EXPECT_FALSE(mUndo->isUndoAvailable());

    QRXPropertyStore::removeProperty(QRXProperty::kUndoManager);
    cUndoGroup withoutManager(1, 2);
}

TEST_F(UndoTest, DatasetSwitchesAndProsectionLoadsAreOneStepEach)
{
    mDatasets->mDatasetChangingEvent.fire(nullptr, nullptr);
    mDatasets->mDatasetChangedEvent.fire(nullptr, nullptr);
    EXPECT_EQ(zopCore::cNativeLocalization::getString(121), mUndo->getUndoTitle());

    // A load abandoned for another closes its empty group; the second load is one step.
    mDatasets->mProsectionChangingEvent.fire(nullptr, nullptr);
    mDatasets->mProsectionChangingEvent.fire(nullptr, nullptr);
    mDatasets->mProsectionChangedEvent.fire(nullptr);
    EXPECT_EQ("Undo Prosection Load", mUndo->getUndoTitle());
    // No group is left open: a later step stands on its own.
    auto step = std::make_shared<cCountingUndoable>();
    mUndo->addUndoable(step);
    mUndo->undo();
    EXPECT_EQ(1, step->mUndone);
    mUndo->undo();
    EXPECT_EQ("Redo Prosection Load", mUndo->getRedoTitle());
    mUndo->undo();
    EXPECT_FALSE(mUndo->isUndoAvailable());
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
    ASSERT_EQ(1u, state.getPins().size());
    EXPECT_NE(shown, state.getPins()[0]);
    mUserPins->removeAllPins();
    state.applyState();
    ASSERT_EQ(1u, mUserPins->getPins().size());
    EXPECT_EQ(5, mUserPins->getPins()[0]->getStructureId());
    EXPECT_NE(state.getPins()[0], mUserPins->getPins()[0]);

    mUndo->undo();
    EXPECT_TRUE(mUserPins->getPins().empty());
    mUndo->redo();
    EXPECT_EQ(1u, mUserPins->getPins().size());
}

} // namespace
