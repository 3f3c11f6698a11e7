/*
 * Plays one manipulation in the coronal area and checks that it turns into a single undoable step.
 * The fixture joins three areas, one shared dataset, the UI manager and the undo manager through
 * the property store. The test changes the dataset directly between the began and ended events,
 * while undo and redo come back by way of the model transform property, whose listener writes the
 * dataset. The property store is static, so whatever SetUp publishes has to be taken out again in
 * TearDown.
 */
#include "../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cUndoManager.h"
#include "app/state/cViewState.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "io/cPath.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quoravex;
using Store = QRXPropertyStore;
using Transform = zopMath::RigidBodyTransformT<float>;

namespace
{
// The UI manager's three cross-section areas over a current dataset, with the
// application's undo manager published after them. Undo applies through the
// cross-section property; the dataset follows it here as the dataset manager
// makes it follow in the application.
class CrossSectionViewUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sUIManagerPanes panes;
        for (auto const& [id, area] : {std::pair{kAreaAxial, mAxial}, std::pair{kAreaCoronal, mCoronal},
                                       std::pair{kAreaSagittal, mSagittal}})
        {
            panes.mAreas[id] = area;
            // The tests run without a window layout, so each view gets its size by hand.
            area->getCrossSectionView()->setBounds({0, 0, 400, 400});
            // The test dataset has no colour volume, which the area would refuse.
            area->getCrossSectionView()->setDataset(mDataset);
        }
        // The areas' undo steps follow the dataset current when the manager makes them.
        mServices.setCurrentDataset(mDataset);
        mManager = std::make_shared<cUIManager>(mWindow, nullptr, panes);
        Store::setProperty(QRXProperty::kCurrentDataset, mDataset);
        Store::setProperty(QRXProperty::kUIManager, mManager);
        mUndo = std::make_shared<cUndoManager>();
        Store::setProperty(QRXProperty::kUndoManager, mUndo);
        // The UI manager was built before the undo manager existed, so it is handed over here as
        // well as published.
        mManager->setUndoManager(mUndo);
        mUndo->startRecording();
        Store::addPropertyListener(QRXProperty::kModelTransform, this,
                                   [this](QRXProperty, boost::any const& value)
                                   {
                                       // An empty value carries no transform, and any_cast to
                                       // Transform would throw on it.
                                       if (!value.empty())
                                           mDataset->setCrossSectionTransform(
                                               boost::any_cast<Transform>(value));
                                   });
    }
    void TearDown() override
    {
        // The listener goes first, so that removing the transform property below cannot call back
        // into the fixture.
        Store::removeListeners(this);
        for (QRXProperty id : {QRXProperty::kUndoManager, QRXProperty::kUIManager,
                               QRXProperty::kCurrentDataset, QRXProperty::kModelTransform})
            Store::removeProperty(id);
        mUndo.reset();
        // Members are destroyed in reverse order, the dataset pointer before the areas, so the
        // views let go of the dataset here while both still exist.
        for (auto const& area : {mAxial, mCoronal, mSagittal})
            area->getCrossSectionView()->setDataset(nullptr);
    }

    std::shared_ptr<zopUI::cFrame> mWindow = zopUI::cFrame::create("Main");
    std::shared_ptr<cCrossSectionArea> mAxial = std::make_shared<cCrossSectionArea>(2, 0);
    std::shared_ptr<cCrossSectionArea> mCoronal = std::make_shared<cCrossSectionArea>(1, 0);
    std::shared_ptr<cCrossSectionArea> mSagittal = std::make_shared<cCrossSectionArea>(0, 0);
    std::shared_ptr<cQuoravexDataset> mDataset = std::make_shared<cQuoravexDataset>(
        json11::Json::object{{"identifier", "qrm-test"}, {"datasetVersion", "1.0"}},
        zopIO::cPath("/nonexistent"));
    std::shared_ptr<cUIManager> mManager;
    std::shared_ptr<cUndoManager> mUndo;
    cStateServicesScope mServices;
};
} // namespace

TEST_F(CrossSectionViewUndoTest, AManipulationInAnAreaIsOneStepThatUndoRestores)
{
    Transform const before = mDataset->getCrossSectionTransform();
    // The rotation is kept, so comparing translations is enough to tell the two transforms apart.
    Transform const moved(zopMath::Vector3<float>{0.0f, 0.0f, 12.0f}, before.getRotation());
    auto& view = *mCoronal->getCrossSectionView();
    // The began event has to come before the change, as the transform to restore is the one in
    // force at that moment.
    view.mManipulationBeganEvent.fire();
    mDataset->setCrossSectionTransform(moved);
    view.mManipulationEndedEvent.fire();
    ASSERT_TRUE(mUndo->isUndoAvailable());
    mUndo->undo();
    EXPECT_EQ(mDataset->getCrossSectionTransform().getTranslation(), before.getTranslation());
    // Nothing is left after one undo: the manipulation made one step, and the listener's write to
    // the dataset made no other.
    EXPECT_FALSE(mUndo->isUndoAvailable());
    mUndo->redo();
    EXPECT_EQ(mDataset->getCrossSectionTransform().getTranslation(), moved.getTranslation());
}
