/*
 * Tests how changes to the cross-section planes become undo entries. The producer watches two
 * views and a dataset: between a view's began and ended events it holds changes back and compares
 * the start with the end, and outside a drag it records each change at once. The undo manager
 * gathers the entries and, on undo, writes the old values to properties, from which listeners in
 * the fixture carry them back to the dataset. A drag is also closed when its view stops showing,
 * so recording can go on.
 */
#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cUndoManager.h"
#include "app/views/cCrossSectionAreaUndoable.h"
#include "core/cNativeLocalization.h"
#include "io/cPath.h"
#include "volumeui/cCrossSectionView.h"

#include "../state/StateServicesScope.h"
#include "UndoHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Quoravex;
using Store = QRXPropertyStore;
using Transform = cCrossSectionAreaUndoableProducer::Transform;

namespace
{
zopCore::cString text(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

// A turn about the z axis as a unit quaternion, which takes half the angle: 0.5 radians gives z =
// sin(0.25) = 0.247 and w = cos(0.25) = 0.969.
Transform turned(float angle, zopMath::Vector3<float> translation = {})
{
    return Transform(translation,
                     zopMath::QuaternionT<float>({0.0f, 0.0f, std::sin(angle / 2)}, std::cos(angle / 2)));
}

// The producer over two axis views and a current dataset, recording into a
// published undo manager.
class CrossSectionAreaUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The width of 100 is set before the producer follows the dataset and before recording
        // starts, so it is the starting value that undo returns to and not an entry itself.
        mDataset->setViewWidth(100.0f);
        mServices.setCurrentDataset(mDataset);
        mProducer->followDataset(mDataset);
        Store::setProperty(QRXProperty::kUndoManager, mUndo);
        mServices->mUndoManager = mUndo;
        mUndo->followProducer(mProducer);
        mUndo->startRecording();
        for (auto const& view : mViews)
            mProducer->addCrossSectionView(view);
        // Undo applies through the properties; the dataset follows them here as
        // the dataset manager makes it follow them in the application.
        Store::addPropertyListener(QRXProperty::kSliceWidth, this,
                                   [this](QRXProperty, boost::any const&)
                                   {
                                       // The order of arrival is kept because one test checks
                                       // which property an undo applies first.
                                       mApplied.push_back(QRXProperty::kSliceWidth);
                                       mDataset->setViewWidth(
                                           Store::getProperty<float>(QRXProperty::kSliceWidth));
                                   });
        Store::addPropertyListener(QRXProperty::kModelTransform, this,
                                   [this](QRXProperty, boost::any const&)
                                   {
                                       mApplied.push_back(QRXProperty::kModelTransform);
                                       mDataset->setCrossSectionTransform(
                                           Store::getProperty<Transform>(QRXProperty::kModelTransform));
                                   });
        mApplied.clear();
    }
    void TearDown() override
    {
        // The listeners capture this fixture, so they must be gone from the shared store before it
        // is destroyed.
        Store::removeListeners(this);
        mProducer.reset();
        for (QRXProperty id :
             {QRXProperty::kUndoManager, QRXProperty::kSliceWidth, QRXProperty::kModelTransform})
            Store::removeProperty(id);
    }

    void began(size_t view = 0) { mViews[view]->mManipulationBeganEvent.fire(); }
    void ended(size_t view = 0) { mViews[view]->mManipulationEndedEvent.fire(); }
    // Counts what can still be undone: with two changes recorded and one undone, it is 1.
    int entries() const { return historyEntries(*mUndo); }

    std::shared_ptr<cQuoravexDataset> mDataset = std::make_shared<cQuoravexDataset>(
        json11::Json::object{{"identifier", "qrm-test"}, {"datasetVersion", "1.0"}},
        zopIO::cPath("/nonexistent"));
    std::shared_ptr<cUndoManager> mUndo = std::make_shared<cUndoManager>();
    // The areas' producer as the UI manager hands it to the undo manager, given
    // the views here instead of areas.
    std::shared_ptr<cCrossSectionAreaUndoableProducer> mProducer =
        std::make_shared<cCrossSectionAreaUndoableProducer>();
    // Index 0 is the view of axis 0 and index 1 the view of axis 2; began and ended take the
    // index, not the axis.
    std::vector<std::shared_ptr<zopVolumeApp::cCrossSectionView>> mViews{
        std::make_shared<zopVolumeApp::cCrossSectionView>(0, 0, nullptr, zopCore::cString()),
        std::make_shared<zopVolumeApp::cCrossSectionView>(2, 0, nullptr, zopCore::cString())};
    std::vector<QRXProperty> mApplied;
    cStateServicesScope mServices;
};
} // namespace

TEST_F(CrossSectionAreaUndoTest, ADragThatTurnsThePlanesIsOneEntryFromStartToEnd)
{
    began();
    // The steps at 0.1 and 0.2 leave no entries of their own, so a single undo goes from 0.3
    // straight back to the untransformed state.
    for (float angle : {0.1f, 0.2f, 0.3f})
        mDataset->setCrossSectionTransform(turned(angle));
    ended();
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(mUndo->getUndoTitle(), text(126));
    mUndo->undo();
    EXPECT_EQ(mUndo->getRedoTitle(), text(165));
    EXPECT_TRUE(cCrossSectionAreaUndoableProducer::isSameTransform(mDataset->getCrossSectionTransform(),
                                                                   Transform()));
}

TEST_F(CrossSectionAreaUndoTest, WidthAndTurnInOneDragAreAGroupUndoneTransformFirst)
{
    // Width and transform change in the same drag, and the group carries the title that a turn
    // alone gets.
    began(1);
    mDataset->setViewWidth(60.0f);
    mDataset->setCrossSectionTransform(turned(0.5f));
    ended(1);
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(mUndo->getUndoTitle(), text(126));
    // Forgets whatever was applied so far, so that the comparison sees just the two properties
    // written by undo, in their order.
    mApplied.clear();
    mUndo->undo();
    EXPECT_EQ(mApplied, (std::vector<QRXProperty>{QRXProperty::kModelTransform, QRXProperty::kSliceWidth}));
    EXPECT_FLOAT_EQ(mDataset->getViewWidth(), 100.0f);
    EXPECT_TRUE(cCrossSectionAreaUndoableProducer::isSameTransform(mDataset->getCrossSectionTransform(),
                                                                   Transform()));
    EXPECT_FALSE(mUndo->isUndoAvailable());
}

TEST_F(CrossSectionAreaUndoTest, TinyMovesAndUntouchedDragsRecordNothing)
{
    began();
    // A shift of at most 0.01 per axis without a turn counts as no change when the drag's end is
    // compared with its start.
    mDataset->setCrossSectionTransform(turned(0.0f, {0.01f, -0.01f, 0.005f}));
    ended();
    began();
    ended();
    EXPECT_EQ(entries(), 0);
}

TEST_F(CrossSectionAreaUndoTest, ChangesOutsideADragAreRecordedOneByOne)
{
    // No drag is open, so the entry exists as soon as the setter returns and its title can be read
    // on the next line.
    mDataset->setViewWidth(80.0f);
    EXPECT_EQ(mUndo->getUndoTitle(), text(127));
    // The rotation within a view is recorded as well, separately from the dataset's transform.
    // Undoing it brings back 0 and leaves the width entry in place.
    mViews[1]->getCrossSectionScene()->setViewRotationAndOffset({0.0f, 0.0f}, 0.75f);
    EXPECT_EQ(mUndo->getUndoTitle(), text(726));
    mUndo->undo();
    EXPECT_EQ(mUndo->getRedoTitle(), text(725));
    EXPECT_FLOAT_EQ(mViews[1]->getCrossSectionScene()->getViewRotation(), 0.0f);
    EXPECT_EQ(entries(), 1);
    mUndo->undo();
    EXPECT_EQ(mUndo->getRedoTitle(), text(166));
    EXPECT_FLOAT_EQ(mDataset->getViewWidth(), 100.0f);
}

// A drag whose end never arrives (the view was hidden, or another view ended)
// must not swallow the changes made afterwards.
TEST_F(CrossSectionAreaUndoTest, AnUnfinishedDragDoesNotStopRecording)
{
    began(0);
    ended(1); // not the view that began
    mDataset->setViewWidth(70.0f);
    EXPECT_EQ(entries(), 0);
    // Hiding the view that began closes its drag. The step from 100 to 70 is recorded only now,
    // and the later one from 70 to 50 is recorded directly as the second entry.
    mViews[0]->showingChanged.fire(false);
    EXPECT_EQ(entries(), 1); // the width change of the drag, compared at its end
    mDataset->setViewWidth(50.0f);
    EXPECT_EQ(entries(), 2);
}
