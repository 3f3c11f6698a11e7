/*
 * Drives the context menu of a 3D view from code, by opening it and firing the items' events. On
 * opening, the controller settles the enabled flag and the titles of its two items from the
 * hovered-structure number and that structure's state, and the tests read them back through
 * validateEnabled. Choosing an item changes the dataset's state model, so the titles are read
 * again after another opening. The last test moves the controller to a second view and checks that
 * the menu and the event connection move along.
 */
#include "../datasets/DatasetTestEnvironment.h"
#include "../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/views/cCrossSectionAreaContextMenuController.h"
#include "core/Number.h"
#include "core/cNativeLocalization.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Quoravex;
using Controller = cCrossSectionAreaContextMenuController;

// The phantom head as the current dataset, a hovered-structure number and a
// controller attached to a headless 3D view.
class CrossSectionAreaContextMenuTest : public datasetTest::cDatasetTest
{
protected:
    void SetUp() override
    {
        cDatasetTest::SetUp();
        QRXPropertyStore::setProperty(QRXProperty::kHoverStructure, mHover);
        mDataset = loadCurrentDataset("phantom-head");
        ASSERT_TRUE(mDataset);
        ASSERT_FALSE(mDataset->getModels().empty());
        mController = std::make_unique<Controller>();
        mController->setTarget(mView);
    }
    void TearDown() override
    {
        // The controller goes first, while the hover property and the base fixture's setup are
        // still in place.
        mController.reset();
        QRXPropertyStore::removeProperty(QRXProperty::kHoverStructure);
        cDatasetTest::TearDown();
    }

    // The enabled flag and the titles the two items show once the menu opens.
    std::tuple<bool, zopCore::cString, zopCore::cString> open()
    {
        EXPECT_TRUE(mView->showContextMenu({0, 0}));
        zopCore::cString title;
        bool const enabled = mController->getVisibilityItem()->validateEnabled(title);
        zopCore::cString highlightTitle;
        // One flag is returned for both items, so they have to agree on it.
        EXPECT_EQ(mController->getHighlightItem()->validateEnabled(highlightTitle), enabled);
        return {enabled, title, highlightTitle};
    }

    static zopCore::cString text(int id) { return zopCore::cNativeLocalization::getString(id); }

    // The property holds this same object, so setValue changes the number the controller reads
    // without publishing the property again.
    std::shared_ptr<zopCore::Number<int>> mHover = std::make_shared<zopCore::Number<int>>(0);
    std::shared_ptr<cQuoravexDataset> mDataset;
    std::shared_ptr<zopUI::cGraphicsView3D> mView = std::make_shared<zopUI::cGraphicsView3D>();
    std::unique_ptr<Controller> mController;
};

TEST_F(CrossSectionAreaContextMenuTest, ItemsFollowTheHoveredStructure)
{
    EXPECT_EQ(mView->getContextMenu(), mController->getMenu());
    EXPECT_EQ(open(),
              std::make_tuple(false, text(Controller::kShowTitle), text(Controller::kHighlightTitle)));

    auto const id = zopMorphidex::ObjectId(mDataset->getModels()[0]->getStructureId());
    auto const states = mDataset->getIdentifiableObjectStateModel();
    mHover->setValue(id);
    states->setVisible(id, true);
    // The title constant goes with the structure's present state: kShowTitle while it is visible,
    // kHideTitle once it has been hidden below.
    EXPECT_EQ(open(), std::make_tuple(true, text(Controller::kShowTitle), text(Controller::kHighlightTitle)));

    mController->getHighlightItem()->selected.fire(*mController->getHighlightItem());
    EXPECT_TRUE(states->isHighlighted(id));
    EXPECT_EQ(std::get<2>(open()), text(Controller::kUnhighlightTitle));

    // Hiding and showing again with the same item.
    mController->getVisibilityItem()->selected.fire(*mController->getVisibilityItem());
    EXPECT_FALSE(states->isVisible(id));
    // The highlight title changes with visibility too: the structure that gave kUnhighlightTitle
    // while visible gives kHiddenHighlightTitle when hidden.
    EXPECT_EQ(open(),
              std::make_tuple(true, text(Controller::kHideTitle), text(Controller::kHiddenHighlightTitle)));
    mController->getVisibilityItem()->selected.fire(*mController->getVisibilityItem());
    EXPECT_TRUE(states->isVisible(id));
}

TEST_F(CrossSectionAreaContextMenuTest, WithoutDatasetTheItemsChangeNothing)
{
    QRXPropertyStore::removeProperty(QRXProperty::kCurrentDataset);
    mServices.setCurrentDataset(nullptr);
    // The number 5 enables the items even though there is no dataset to look it up in, and the
    // titles are the ones a visible structure without highlight gets.
    mHover->setValue(5);
    EXPECT_NO_THROW(mController->getVisibilityItem()->selected.fire(*mController->getVisibilityItem()));
    EXPECT_EQ(open(), std::make_tuple(true, text(Controller::kShowTitle), text(Controller::kHighlightTitle)));
}

TEST_F(CrossSectionAreaContextMenuTest, ANewTargetTakesTheMenuAway)
{
    auto const other = std::make_shared<zopUI::cGraphicsView3D>();
    mController->setTarget(other);
    EXPECT_FALSE(mView->getContextMenu());
    EXPECT_EQ(other->getContextMenu(), mController->getMenu());
    // The old view's menu opening no longer reaches the controller.
    mHover->setValue(0);
    bool showing = true;
    mView->contextMenuShowingWillChange.fire(showing);
    zopCore::cString title;
    EXPECT_TRUE(mController->getVisibilityItem()->validateEnabled(title));
    mController.reset();
    EXPECT_FALSE(other->getContextMenu());
}

} // namespace
