/*
 * Runs the state, undo and UI managers together on a phantom dataset and compares what is
 * captured, undone, redone and applied. The fixture builds the managers, hands them to the
 * property store and to the services record, and starts recording once everything is in place. The
 * test then makes five edits, walks the undo history back and forth, and applies two captured
 * states in turn. Comparing the JSON of the last capture with an earlier one closes the circle.
 * The order in set-up and teardown matters, because the managers are shared through global stores.
 */
#include "../datasets/DatasetTestEnvironment.h"

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cState.h"
#include "app/state/cUndoManager.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIManagerStateViews.h"
#include "app/views/cDissectionArea.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidexStateModel.h"
#include "ui/cContainer.h"
#include "ui/cWindow.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace Quoravex;
using Store = QRXPropertyStore;

namespace
{

// Equal JSON, numbers within float noise (a camera set and read back moves a little).
bool nearlyEqual(json11::Json const& a, json11::Json const& b)
{
    // The allowance grows with the left value but does not fall below 0.001: for 2600 it is 2.6,
    // for 0.5 it is 0.001.
    if (a.is_number() && b.is_number())
        return std::abs(a.number_value() - b.number_value()) <=
               1e-3 * std::max(1.0, std::abs(a.number_value()));
    if (a.type() != b.type())
        return false;
    // The sizes have to be compared first, as this form of std::equal reads the second array
    // without knowing its end.
    if (a.is_array())
        return a.array_items().size() == b.array_items().size() &&
               std::equal(a.array_items().begin(), a.array_items().end(), b.array_items().begin(),
                          nearlyEqual);
    // Strings, booleans and null have no noise to allow for, so they must match exactly.
    if (!a.is_object())
        return a == b;
    auto const& left = a.object_items();
    auto const& right = b.object_items();
    // With equal sizes, finding each left key on the right proves that the key sets are the same.
    // The count test also guards at(), which throws for a missing key.
    return left.size() == right.size() &&
           std::all_of(left.begin(), left.end(),
                       [&](auto const& member) {
                           return right.count(member.first) &&
                                  nearlyEqual(member.second, right.at(member.first));
                       });
}

constexpr zopMorphidex::StructureId kLiver = 2400;
constexpr zopMorphidex::StructureId kRightAtrium = 1960;
zopMorphidex::cColorTable::Color const kHeartColor(20, 200, 90, 255);
// Has to differ from the opacity the view starts with, which the test asserts before using it.
constexpr float kSkinOpacity = 0.25f;

// The phantom body as the current dataset, shown by a dissection area in a UI
// manager published with the plane, pin, dataset and undo managers (also
// handed to the state classes and the undo manager); the
// application's state views capture and apply the views.
class StateScenarioTest : public datasetTest::cDatasetTest
{
protected:
    void SetUp() override
    {
        cDatasetTest::SetUp();
        Store::setProperty(QRXProperty::kPinFeatures, true);
        mDataset = loadCurrentDataset("phantom-body");
        ASSERT_TRUE(mDataset);
        Store::setProperty(QRXProperty::kPlaneManager, mPlanes);
        // The undo manager takes the planes at construction, while the dataset and pin managers
        // are bound to it afterwards.
        mUndo = std::make_shared<cUndoManager>(mPlanes);
        Store::setProperty(QRXProperty::kUndoManager, mUndo);
        mPins->addPinSet(mUserPins, zopVolumeApp::kPinSetTypeUser3D);
        Store::setProperty(QRXProperty::kPinManager, mPins);
        Store::setProperty(QRXProperty::kDatasetManager, mDatasets);
        mUndo->bindDatasetManager(mDatasets);
        mUndo->bindPinManager(mPins);
        mServices->mPlaneManager = mPlanes;
        mServices->mPinManager = mPins;
        mServices->mDatasetManager = mDatasets;
        mServices->mUndoManager = mUndo;
        // The dataset was loaded before the undo manager existed, so the change is announced by
        // hand once the managers are bound.
        mDatasets->mDatasetChangedEvent.fire(mDataset, nullptr);

        sUIManagerPanes panes;
        panes.mAreas[kAreaDissection] = mArea;
        // The dissection area is the one real view here; the other areas get empty panels so that
        // each id in the range has a pane.
        for (int id = kAreaAxial; id <= kAreaProsection; ++id)
            panes.mAreas[id] = emptyPanel();
        panes.mLessonView = emptyPanel();
        mUIManager = std::make_shared<cUIManager>(zopUI::cFrame::create("Main"), nullptr, panes);
        // One object is published under two properties, here through its coordinator type and
        // below as the UI manager itself.
        Store::setProperty(QRXProperty::kStateCoordinator,
                           std::static_pointer_cast<cApplicationStateCoordinator>(mUIManager));
        Store::setProperty(QRXProperty::kUIManager, mUIManager);
        cStateViews::set(std::make_shared<cUIManagerStateViews>(mUIManager, mPlanes));
        // Shows the liver before recording starts, so that this preparation leaves no entry. The
        // test counts on an empty history after undoing its own five steps.
        mDataset->getIdentifiableObjectStateModel()->setState(
            object(kLiver), zopMorphidex::kStateAvailable | zopMorphidex::kStateVisible);
        mUndo->startRecording();
    }
    void TearDown() override
    {
        // The state views were built with the UI manager and the planes, so they are withdrawn
        // before those are released.
        cStateViews::set(nullptr);
        // The property store outlives the fixture; a value left in it would reach the next test.
        for (QRXProperty id :
             {QRXProperty::kUIManager, QRXProperty::kStateCoordinator, QRXProperty::kDatasetManager,
              QRXProperty::kPinManager, QRXProperty::kUndoManager, QRXProperty::kPlaneManager,
              QRXProperty::kPlanesClip, QRXProperty::kPinFeatures})
            Store::removeProperty(id);
        mUIManager.reset();
        mUndo.reset();
        cDatasetTest::TearDown();
    }

    static std::shared_ptr<zopUI::cPanel> emptyPanel()
    {
        auto panel = std::make_shared<zopUI::cPanel>();
        panel->initialize();
        return panel;
    }
    zopMorphidex::ObjectId object(zopMorphidex::StructureId structure) const
    {
        // Structure ids and object ids are separate numberings, so the constants above have to be
        // translated through the dataset's model before use.
        return mDataset->getMorphidexStateModel()->getObjectIdForStructureId(structure);
    }
    bool liverShown() const { return mDataset->getIdentifiableObjectStateModel()->isVisible(object(kLiver)); }
    zopMorphidex::cColorTable::Color heartColor() const
    {
        return mDataset->getColorTable()->getStructureColor(object(kRightAtrium));
    }
    // Reads the plane at index 2, the same one the test changes; at() throws should there be fewer
    // than three planes.
    zopVolumeApp::PlaneDrawState planeDisplay() const { return mPlanes->getPlanes().at(2)->getDrawState(); }
    float skinOpacity() const { return mUIManager->getSkinOpacity(); }
    size_t userPins() const { return mUserPins->getPins().size(); }

    // The state as written, without what differs between any two records.
    static json11::Json content(cState const& state) { return state.outputJSON(OutputAll)["state"]; }

    std::shared_ptr<cQuoravexDataset> mDataset;
    std::shared_ptr<cPlaneManager> mPlanes = std::make_shared<cPlaneManager>();
    std::shared_ptr<cUndoManager> mUndo;
    std::shared_ptr<zopVolumeApp::cPinManager> mPins = std::make_shared<zopVolumeApp::cPinManager>();
    std::shared_ptr<zopVolumeApp::cPinSet> mUserPins =
        std::make_shared<zopVolumeApp::cPinSet>("User", zopVolumeApp::kPinSetTypeUser3D, nullptr, nullptr);
    std::shared_ptr<cDatasetManager> mDatasets = std::make_shared<cDatasetManager>();
    std::shared_ptr<cDissectionArea> mArea = cDissectionArea::create();
    std::shared_ptr<cUIManager> mUIManager;
};

} // namespace

// The user hides the liver, colours the heart, shows a plane, fades the skin
// and places a pin: each step undoes and redoes through the undo manager, a
// captured state survives a reset to the state captured before, and the
// application then captures what it captured before the reset.
TEST_F(StateScenarioTest, CaptureResetApplyUndoAndRedo)
{
    ASSERT_TRUE(liverShown());
    auto const before = std::make_shared<cState>();
    before->saveState();
    ASSERT_EQ(before->getStatus(), kStateReady);
    auto const colorBefore = heartColor();
    auto const displayBefore = planeDisplay();
    // Picks whichever of the two displays is not in use. Setting the current one again would
    // change nothing and leave the plane step without an entry to undo.
    auto const displayAfter = displayBefore == zopVolumeApp::kPlaneTranslucent
                                  ? zopVolumeApp::kPlaneSliceImage
                                  : zopVolumeApp::kPlaneTranslucent;
    float const opacityBefore = skinOpacity();
    ASSERT_NE(opacityBefore, kSkinOpacity);

    // Leaving out the visible flag hides the liver while it stays available.
    mDataset->getIdentifiableObjectStateModel()->setState(object(kLiver), zopMorphidex::kStateAvailable);
    mDataset->getColorTable()->setStructureColor(object(kRightAtrium), kHeartColor);
    mPlanes->getPlanes().at(2)->setDrawState(displayAfter);
    mUIManager->setSkinOpacity(kSkinOpacity);
    auto pin = std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, uint16_t(object(kLiver)),
                                                    nullptr);
    // Position and visibility are set before the pin joins the set, so adding it is the one pin
    // step in the history.
    pin->setPosition({10, 20, 30});
    pin->setVisible(true);
    mUserPins->addPin(pin);

    // Every step has its undo entry; undone last to first.
    struct sStep
    {
        char const* mName;
        std::function<bool()> mUndone;
        std::function<bool()> mDone;
    };
    // Listed newest first, opposite to the order of the edits above: the pin was added last and is
    // undone first. An edit added above needs its row at the matching place here.
    std::vector<sStep> const steps = {
        {"pin", [&] { return userPins() == 0; }, [&] { return userPins() == 1; }},
        {"skin", [&] { return skinOpacity() == opacityBefore; },
         [&] { return skinOpacity() == kSkinOpacity; }},
        {"plane", [&] { return planeDisplay() == displayBefore; },
         [&] { return planeDisplay() == displayAfter; }},
        {"colour", [&] { return heartColor() == colorBefore; }, [&] { return heartColor() == kHeartColor; }},
        {"liver", [&] { return liverShown(); }, [&] { return !liverShown(); }},
    };
    for (sStep const& step : steps)
    {
        // Asserts instead of expecting, since one missing entry would shift all later comparisons
        // to the wrong step.
        ASSERT_TRUE(mUndo->isUndoAvailable()) << step.mName;
        mUndo->undo();
        EXPECT_TRUE(step.mUndone()) << step.mName;
    }
    // Five undos have to empty the history, which shows that no edit left a second entry and that
    // undoing recorded nothing.
    EXPECT_FALSE(mUndo->isUndoAvailable());
    // Redo runs the other way, so the list is walked from its end: liver, colour, plane, skin,
    // pin.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    {
        ASSERT_TRUE(mUndo->isRedoAvailable()) << step->mName;
        mUndo->redo();
        EXPECT_TRUE(step->mDone()) << step->mName;
    }
    EXPECT_FALSE(mUndo->isRedoAvailable());

    auto const changed = std::make_shared<cState>();
    changed->saveState();
    // Without a difference here, the checks on applying the states could pass even if the capture
    // missed the edits.
    EXPECT_NE(content(*changed), content(*before));

    int applied = 0;
    auto const apply = [&](cState const& state)
    {
        // Adds 1 for the result Applied and 0 for any other, so the counter shows a refused or
        // failed application.
        state.applyState([&](StateApplyResult result) { applied += result == Applied; }, ApplyAllButSwitch,
                         false);
    };
    apply(*before);
    EXPECT_TRUE(liverShown());
    EXPECT_EQ(heartColor(), colorBefore);
    EXPECT_EQ(planeDisplay(), displayBefore);
    EXPECT_FLOAT_EQ(skinOpacity(), opacityBefore);
    // The first state was captured before the pin was placed, so applying it has to take the pin
    // away.
    EXPECT_EQ(userPins(), 0u);

    apply(*changed);
    // Read straight after the second call, so both results must have been reported by then.
    EXPECT_EQ(applied, 2);
    auto const again = std::make_shared<cState>();
    again->saveState();
    // Compared with a tolerance because the views were set and read back in between; both
    // documents are printed on a mismatch.
    EXPECT_TRUE(nearlyEqual(content(*again), content(*changed))) << content(*again).dump() << "\n"
                                                                 << content(*changed).dump();
}
