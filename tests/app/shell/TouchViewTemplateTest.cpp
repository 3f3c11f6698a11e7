/*
 * Runs the touch template inside a real UI manager whose areas are plain panels, so that flags,
 * expansion and saved view states can be followed to visibility and bounds. The fixture publishes
 * the manager, takes its current template and records the flag events that it fires. Tests change
 * the flags or the simulated dataset state and then read the areas. The last two tests go without
 * the fixture and cover a manager that has no template and the base template on its own.
 */
#include "../state/UIServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "app/uimanager/cUIManager.h"
#include "ui/cContainer.h"
#include "ui/cNativeComponent.h"
#include "ui/cWindow.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quoravex;
using zopUI::Bounds;

namespace
{

// A component with nothing of its own to draw, used wherever the manager or a template needs a
// view.
class cLeaf : public zopUI::cComponent
{
public:
    cLeaf() : cComponent(false) {}
    std::shared_ptr<zopUI::cNativeComponent> createNativeComponent() override
    {
        return std::make_shared<zopUI::cNativeComponent>(*this);
    }
};

// The UI manager over plain panes, with the dataset state set by the test.
class cTestUIManager : public cUIManager
{
public:
    using cUIManager::cUIManager;
    std::optional<size_t> getCurrentColorVolumeCount() const override { return mColorVolumes; }
    bool hasActiveProsection() const override { return mProsection; }

    // Empty means that the number of colour volumes is not known, which differs from a count of 1:
    // an unknown count leaves the auxiliary bit enabled.
    std::optional<size_t> mColorVolumes;
    bool mProsection = false;
};

class TouchViewTemplateTest : public ::testing::Test
{
protected:
    TouchViewTemplateTest()
    {
        // Set before the manager is constructed, because the fixture relies on the manager's
        // current template being the touch one.
        QRXPropertyStore::setProperty(QRXProperty::kTableLayout, true);
        sUIManagerPanes panes;
        // Area ids start at 1. Each area holds one view of the same number, which lets the tests
        // tell a call that takes a view from one that takes an area.
        for (int id = 1; id <= 8; ++id)
        {
            auto area = std::make_shared<zopUI::cPanel>();
            area->initialize();
            mViews[id] = std::make_shared<cLeaf>();
            area->addComponent(mViews[id]);
            panes.mAreas[id] = area;
        }
        panes.mLessonView = std::make_shared<cLeaf>();
        mWindow = zopUI::cFrame::create("Main");
        mManager = std::make_shared<cTestUIManager>(mWindow, nullptr, panes);
        QRXPropertyStore::setProperty(QRXProperty::kUIManager, std::shared_ptr<cUIManager>(mManager));
        mUIServices->mUIManager = mManager;
        mTemplate = std::dynamic_pointer_cast<cTouchViewTemplate>(mManager->getCurrentViewTemplate());
        // Connected once construction is over, so the list holds only later changes and the
        // initial word 14 is not in it.
        mTemplate->mViewFlagsChanged.connect(this, [this](uint32_t flags) { mFired.push_back(flags); });
        // The panel starts at 0, 0 and is 1000 x 606, which with gaps of 6 gives columns of 329,
        // 329 and 330 and rows of 198.
        mManager->getBackgroundPanel()->setBounds({0, 0, 1000, 606});
    }
    ~TouchViewTemplateTest() override
    {
        mTemplate->collapseView(nullptr);
        // The store is reached through static calls and outlives the fixture, so a property left
        // behind would be seen by later tests.
        QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
        QRXPropertyStore::removeProperty(QRXProperty::kTableLayout);
    }

    std::shared_ptr<zopUI::cComponent> area(int id) const { return mManager->getArea(id); }
    // Lists ids in ascending order. The lesson view is not an area and has to be checked
    // separately.
    std::vector<int> visibleAreas() const
    {
        std::vector<int> visible;
        for (int id = 1; id <= 8; ++id)
            if (area(id)->isVisible())
                visible.push_back(id);
        return visible;
    }

    // Indexed by area id, so slot 0 stays null.
    std::shared_ptr<zopUI::cComponent> mViews[9];
    std::shared_ptr<zopUI::cFrame> mWindow;
    cUIServicesScope mUIServices;
    std::shared_ptr<cTestUIManager> mManager;
    std::shared_ptr<cTouchViewTemplate> mTemplate;
    std::vector<uint32_t> mFired;
};

} // namespace

TEST_F(TouchViewTemplateTest, TheFirstActivationAddsTheNinePanesOnce)
{
    ASSERT_TRUE(mTemplate);
    EXPECT_TRUE(mTemplate->isInitialized());
    auto const panel = mManager->getBackgroundPanel();
    // The order in which the panel holds its children: axial, sagittal, coronal, 3D, lesson,
    // prosection, then the auxiliary axial, sagittal and coronal areas.
    std::vector<std::shared_ptr<zopUI::cComponent>> const expected = {
        area(2), area(4), area(3), area(1), mManager->getLessonView(), area(8), area(5), area(7), area(6)};
    EXPECT_EQ(panel->getComponents(), expected);
    EXPECT_EQ(mWindow->getBackgroundColor(), (zopMath::Color4<unsigned char>(25, 25, 25, 255)));

    // A second layout must reuse the panes; adding them again would lengthen or reorder the list.
    mManager->relayoutViewTemplate(false);
    EXPECT_EQ(panel->getComponents(), expected);
    EXPECT_EQ(panel->getMinimumSize(), (zopUI::Size{500, 500}));
}

TEST_F(TouchViewTemplateTest, TheInitialFlagsShowSectionsThreeDAndLesson)
{
    // 14 is 8 for the sections, 4 for 3D and 2 for the lesson.
    EXPECT_EQ(mTemplate->getViewFlags(), 14u);
    EXPECT_EQ(visibleAreas(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(mManager->getLessonView()->isVisible());
    // The sections are stacked in the first column, each row starting 198 + 6 = 204 below the one
    // before. The next columns start at 335 and 670.
    EXPECT_EQ(area(2)->getBounds(), (Bounds{0, 0, 329, 198}));
    EXPECT_EQ(area(4)->getBounds(), (Bounds{0, 204, 329, 198}));
    EXPECT_EQ(area(1)->getBounds(), (Bounds{335, 0, 329, 606}));
    EXPECT_EQ(mManager->getLessonView()->getBounds(), (Bounds{670, 0, 330, 606}));
}

TEST_F(TouchViewTemplateTest, SettingFlagsLaysOutAndFiresOnlyOnAChange)
{
    // The word is already 14, so no event may follow.
    mTemplate->setViewFlags(14);
    EXPECT_TRUE(mFired.empty());

    mTemplate->setViewFlags(8);
    EXPECT_EQ(mFired, (std::vector<uint32_t>{8}));
    EXPECT_EQ(visibleAreas(), (std::vector<int>{2, 3, 4}));
    // With the sections alone they stand in a row, and the sagittal area takes the middle column.
    EXPECT_EQ(area(4)->getBounds(), (Bounds{335, 0, 329, 606}));
}

TEST_F(TouchViewTemplateTest, AWordShowingNoPaneIsRefusedAndTheOldOneKept)
{
    // 0 names no pane, and 1 names only auxiliary sections, which need a prosection.
    for (uint32_t const flags : {0u, 1u})
    {
        EXPECT_EQ(messageOf([&] { mTemplate->setViewFlags(flags); }), "Invalid state: All views hidden");
        EXPECT_EQ(mTemplate->getViewFlags(), 14u);
    }
    EXPECT_TRUE(mFired.empty());
    // Laying out again after the refusal shows that the template still works from the old word.
    mManager->relayoutViewTemplate(true);
    EXPECT_EQ(visibleAreas(), (std::vector<int>{1, 2, 3, 4}));

    // With a prosection series and two colour volumes the auxiliary word shows the prosection.
    mManager->mProsection = true;
    mManager->mColorVolumes = 2;
    mTemplate->setViewFlags(1);
    EXPECT_EQ(visibleAreas(), (std::vector<int>{8}));
    EXPECT_EQ(area(8)->getBounds(), (Bounds{0, 0, 1000, 606}));
    // When the prosection ends the layout cannot show anything: the panes stay.
    mManager->mProsection = false;
    // Unlike setting such a word, laying out with it must not throw, since the dataset can change
    // while the word stays.
    mManager->relayoutViewTemplate(true);
    EXPECT_EQ(visibleAreas(), (std::vector<int>{8}));
}

TEST_F(TouchViewTemplateTest, TheAuxiliaryBitNeedsASecondColourVolume)
{
    EXPECT_EQ(mTemplate->getTouchViewType(), TouchViewType::kAll);
    // The auxiliary bit does not change the view type: 15 is reported as the same type as 14.
    mTemplate->setViewFlags(15);
    EXPECT_EQ(mTemplate->getTouchViewType(), TouchViewType::kAll);
    EXPECT_TRUE(mTemplate->isViewEnabled(1));
    mManager->mColorVolumes = 1;
    EXPECT_FALSE(mTemplate->isViewEnabled(1));
    EXPECT_TRUE(mTemplate->isViewEnabled(14));

    // Clears what setting 15 recorded, so that the list speaks only for the dataset change.
    mFired.clear();
    // With a single colour volume the auxiliary bit is dropped from the word, 15 becoming 14, and
    // listeners are not told.
    mTemplate->datasetChanged();
    EXPECT_EQ(mTemplate->getViewFlags(), 14u);
    EXPECT_TRUE(mFired.empty());
}

TEST_F(TouchViewTemplateTest, ExpandingAnAuxiliaryViewExpandsItsMainPartner)
{
    mTemplate->setViewFlags(12);
    // View 6 sits in the auxiliary coronal area, whose main partner is area 3. The expansion is
    // kept on the main area even while the auxiliary one is hidden.
    mTemplate->expandView(mViews[6]);
    EXPECT_EQ(mTemplate->getExpandedArea(), area(3));
    EXPECT_EQ(visibleAreas(), (std::vector<int>{1, 3}));
    EXPECT_EQ(area(3)->getBounds(), (Bounds{0, 0, 497, 606}));

    // Collapsing a view that is not the expanded one changes nothing.
    mTemplate->collapseView(mViews[2]);
    EXPECT_EQ(mTemplate->getExpandedArea(), area(3));
    mTemplate->collapseView(mViews[3]);
    EXPECT_FALSE(mTemplate->hasExpandedArea());

    mTemplate->expandView(mViews[2]);
    // Axial expands over two columns, 329 + 6 + 329 = 664, where coronal above got half the panel.
    EXPECT_EQ(area(2)->getBounds(), (Bounds{0, 0, 664, 606}));
    mTemplate->expandView(mViews[1]); // a view in no cross-section area clears
    EXPECT_FALSE(mTemplate->hasExpandedArea());
    EXPECT_EQ(visibleAreas(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TouchViewTemplateTest, PartnersAndTheAreaOfAView)
{
    EXPECT_EQ(mTemplate->getMainArea(area(5)), area(2));
    EXPECT_EQ(mTemplate->getMainArea(area(7)), area(4));
    // An area without a main partner is returned as it is, whereas asking an auxiliary area for
    // its own auxiliary gives null.
    EXPECT_EQ(mTemplate->getMainArea(area(1)), area(1));
    EXPECT_EQ(mTemplate->getAuxArea(area(3)), area(6));
    EXPECT_EQ(mTemplate->getAuxArea(area(6)), nullptr);
    EXPECT_EQ(mTemplate->getAreaOfView(mViews[7]), area(7));
    // View 8 does lie in area 8, but the search covers only the cross-section areas.
    EXPECT_EQ(mTemplate->getAreaOfView(mViews[8]), nullptr);
    EXPECT_EQ(mTemplate->getAreaOfView(nullptr), nullptr);
}

TEST_F(TouchViewTemplateTest, ViewStatesAreCapturedAndApplied)
{
    // The state names the auxiliary view but the template expands the main one, so the captured
    // state says "coronal" and is not a copy of what was applied.
    mManager->applyViewState(cViewState(json11::Json("touch:mpr_3d:aux-coronal")));
    EXPECT_EQ(mTemplate->getViewFlags(), 12u);
    EXPECT_EQ(mTemplate->getExpandedArea(), area(3));
    EXPECT_EQ(mManager->captureViewState().toJSON(),
              cViewState(json11::Json("touch:mpr_3d:coronal")).toJSON());

    // The 3D view cannot be the expanded cross section, so this state clears the expansion.
    mManager->applyViewState(cViewState(json11::Json("touch:all:dissection")));
    EXPECT_EQ(mTemplate->getViewFlags(), 14u);
    EXPECT_FALSE(mTemplate->hasExpandedArea());

    // The prosection is marked beside the view type and does not replace it.
    mManager->mProsection = true;
    cViewState captured = mManager->captureViewState();
    EXPECT_TRUE(captured.isProsection());
    EXPECT_EQ(captured.getTouchViewType(), TouchViewType::kAll);

    // A state of a kind no template has changes nothing.
    mManager->applyViewState(cViewState(kViewKindClassic, kAreaCoronal));
    EXPECT_EQ(mManager->getCurrentViewTemplate(), mTemplate);
}

TEST_F(TouchViewTemplateTest, TemplatesAreFoundByKindAndTouchType)
{
    // kNone matches a touch template of any type; another type must equal the one the template has
    // now, which the flags 14 make kAll.
    EXPECT_EQ(mManager->findViewTemplate(kViewKindTouch, TouchViewType::kNone), mTemplate);
    EXPECT_EQ(mManager->findViewTemplate(kViewKindTouch, TouchViewType::kAll), mTemplate);
    EXPECT_EQ(mManager->findViewTemplate(kViewKindTouch, TouchViewType::kMPR), nullptr);
    EXPECT_EQ(mManager->findViewTemplate(kViewKindFull, TouchViewType::kNone), nullptr);

    int changes = 0;
    mManager->mViewTemplateChanged.connect(this, [&](auto const&, unsigned long) { ++changes; });
    // Neither choosing the current template again nor an index past the end fires, but choosing
    // index 0 fires even though the same template stays current.
    mManager->setCurrentViewTemplate(mTemplate);
    mManager->setCurrentViewTemplateIndex(1);
    EXPECT_EQ(changes, 0);
    mManager->setCurrentViewTemplateIndex(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mManager->getAreaId(area(6)), 6);
    // Only an area itself has an id; a view inside it gives 0.
    EXPECT_EQ(mManager->getAreaId(mViews[6]), 0);
}

TEST(UIManagerWithoutTemplatesTest, NothingIsArrangedAndNothingFails)
{
    cUIManager manager(nullptr, nullptr, {});
    EXPECT_EQ(manager.getCurrentViewTemplate(), nullptr);
    manager.relayoutViewTemplate(true);
    manager.applyViewState(cViewState(kViewKindTouch, TouchViewType::kAll, 0));
    EXPECT_EQ(manager.captureViewState().getViewKind(), 0);
}

TEST(ViewTemplateTest, DeactivatingEmptiesThePanelOnlyOnceInitialized)
{
    cUIManager manager(nullptr, nullptr, {});
    auto panel = std::make_shared<zopUI::cPanel>();
    panel->initialize();
    panel->addComponent(std::make_shared<cLeaf>());
    cViewTemplate base(kViewKindFull, nullptr, panel);

    // Succeeds without touching the panel, because the template has not yet been activated and
    // does not own what is in it.
    EXPECT_TRUE(base.deactivate(manager, false));
    EXPECT_EQ(panel->getComponents().size(), 1u);
    EXPECT_TRUE(base.activate(manager, false));
    EXPECT_TRUE(base.isInitialized());
    // With true as the second argument the panel keeps its child even after activation; only false
    // empties it.
    EXPECT_TRUE(base.deactivate(manager, true));
    EXPECT_EQ(panel->getComponents().size(), 1u);
    EXPECT_TRUE(base.deactivate(manager, false));
    EXPECT_TRUE(panel->getComponents().empty());
}
