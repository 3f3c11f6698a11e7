/*
 * Checks that the toolbar built by cToolbarManager stays in step with the tool manager, the
 * feature properties and the view template. make() publishes a tool manager and then a toolbar
 * manager in the property store; publishUIManager() adds a UI manager with a touch template for
 * the tests that need views. Most tests then change one side, such as the tool, a segment or the
 * view flags, and read the other. Feature properties have to be set before make(), since the
 * toolbar is built there.
 */
#include "../state/UIServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/shell/cToolbarManager.h"
#include "app/tools/HighlightColorImage.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "core/cNativeLocalization.h"
#include "graphics/cCamera.h"
#include "imaging/cImage.h"
#include "ui/cContainer.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cNativeComponent.h"
#include "ui/cPopupWindow.h"
#include "ui/cToolbarButton.h"
#include "ui/cToolbarSegmentedButton.h"
#include "ui/cWindow.h"
#include "uibase/cImageButtonImageSet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Quoravex;
using Kind = cToolbarPopups::Kind;

namespace
{

// Expected labels are looked up by number in the same string table, so the comparisons do not
// depend on the language in use.
std::string localized(int number)
{
    return zopCore::cNativeLocalization::getString(number).toStdString();
}

// Stands in for the real popups: it hands out plain popup windows and keeps them by kind, so that
// a test can compare or open the one the toolbar was given. The fixture shares one object among
// the managers it builds.
class cFakePopups : public cToolbarPopups
{
public:
    std::shared_ptr<zopUI::cPopupWindow> makePopup(Kind kind) override
    {
        // A second request for the same kind replaces the entry, so the map holds the popup of the
        // latest manager.
        return mPopups[kind] = zopUI::cPopupWindow::make(true, true, false);
    }
    bool hasClassroomServers() const override { return mServers; }

    std::map<Kind, std::shared_ptr<zopUI::cPopupWindow>> mPopups;
    bool mServers = false;
};

// The smallest component that can fill an area: its native side is a plain cNativeComponent
// without content of its own.
class cLeaf : public zopUI::cComponent
{
public:
    cLeaf() : cComponent(false) {}
    std::shared_ptr<zopUI::cNativeComponent> createNativeComponent() override
    {
        return std::make_shared<zopUI::cNativeComponent>(*this);
    }
};

class ToolbarManagerTest : public ::testing::Test
{
protected:
    ~ToolbarManagerTest() override
    {
        // Tests that never published a UI manager have none here, hence the null check. The view
        // is collapsed while the template and its manager still exist; the managers are released
        // afterwards.
        if (auto const touch = mUIManager ? std::dynamic_pointer_cast<cTouchViewTemplate>(
                                                mUIManager->getCurrentViewTemplate())
                                          : nullptr)
            touch->collapseView(nullptr);
        mManager.reset();
        mTools.reset();
        mUIManager.reset();
        // The store outlives the fixture, so a property left in it would change the toolbar of a
        // later test.
        for (QRXProperty id :
             {QRXProperty::kToolManager, QRXProperty::kToolbarManager, QRXProperty::kUIManager,
              QRXProperty::kHighlightColor, QRXProperty::kPinFeatures, QRXProperty::kTableLayout,
              QRXProperty::kDevelopmentFeatures, QRXProperty::kDebugOptions})
            QRXPropertyStore::removeProperty(id);
    }
    void make(int systemVersion = 22)
    {
        // Replaced managers leave the store first: the store must not release
        // a manager while it holds its lock.
        QRXPropertyStore::removeProperty(QRXProperty::kToolbarManager);
        mManager.reset();
        QRXPropertyStore::removeProperty(QRXProperty::kToolManager);
        mTools.reset();
        mTools = std::make_shared<cToolManager>();
        // The toolbar manager is not handed the tool manager as an argument, so the tool manager
        // has to be in the store before the next line constructs it.
        QRXPropertyStore::setProperty(QRXProperty::kToolManager, mTools);
        mManager = std::make_shared<cToolbarManager>(mPopups, systemVersion);
        QRXPropertyStore::setProperty(QRXProperty::kToolbarManager, mManager);
    }
    // A UI manager whose current template is a touch template.
    // Plain panels stand for the areas the map does not give.
    std::shared_ptr<cTouchViewTemplate>
    publishUIManager(std::map<int, std::shared_ptr<zopUI::cComponent>> areas = {})
    {
        // Set before the UI manager is built, because its current template has to be a touch
        // template for the cast at the end to succeed.
        QRXPropertyStore::setProperty(QRXProperty::kTableLayout, true);
        sUIManagerPanes panes;
        panes.mAreas = std::move(areas);
        // Areas 1 to 8 must be present. One that the caller gave is kept, and the others get an
        // initialized panel with a leaf in it.
        for (int id = 1; id <= 8; ++id)
        {
            if (panes.mAreas.count(id))
                continue;
            auto area = std::make_shared<zopUI::cPanel>();
            area->initialize();
            area->addComponent(std::make_shared<cLeaf>());
            panes.mAreas[id] = area;
        }
        panes.mLessonView = std::make_shared<cLeaf>();
        mWindow = zopUI::cFrame::create("Main");
        mUIManager = std::make_shared<cUIManager>(mWindow, nullptr, panes);
        // The UI manager is published twice, in the property store and in the UI services scope,
        // so that code using either way finds the same object.
        QRXPropertyStore::setProperty(QRXProperty::kUIManager, mUIManager);
        mUIServices->mUIManager = mUIManager;
        // The result is null when the current template is of another type.
        return std::dynamic_pointer_cast<cTouchViewTemplate>(mUIManager->getCurrentViewTemplate());
    }
    // The toolbar as text: "<>" flexible space, "|" fixed space, else the item's label.
    std::vector<std::string> items() const
    {
        std::vector<std::string> names;
        for (auto const& item : mManager->getToolbar()->toolbarItems())
        {
            // A spacer is told from a real item by its type, since the toolbar keeps both in one
            // list.
            auto const spacer = std::dynamic_pointer_cast<zopUI::cToolbarSpacer>(item);
            names.push_back(!spacer ? item->title().toStdString()
                            : spacer->spacerType() == zopUI::kToolbarFlexibleSpace ? "<>"
                                                                                   : "|");
        }
        return names;
    }
    int selectedTool() const
    {
        // Gives the index of the selected segment, or -1 unless exactly one is selected; two
        // selected segments therefore count as a failure as well.
        auto const button = mManager->getToolButton();
        return button->selectedCount() == 1 ? int(button->indexOfButton(button->selectedButtons().front()))
                                            : -1;
    }
    std::vector<bool> selectedViews() const
    {
        std::vector<bool> selected;
        // The order is that of getViewSegments(), not that of the buttons in the control.
        for (auto const& segment : mManager->getViewSegments())
            selected.push_back(mManager->getViewButton()->isSelected(segment));
        return selected;
    }
    int typeKey(int key)
    {
        // The typed event goes straight to the tool manager. A key it does not use itself is
        // offered to its listeners, and their answer comes back in the same action variable.
        int action = zopUI::kKeyPassOn;
        mTools->onKeyEvent(zopUI::cKeyEvent(zopUI::kKeyTyped, 0, key, 0, false, nullptr), action);
        return action;
    }

    std::shared_ptr<cFakePopups> mPopups = std::make_shared<cFakePopups>();
    std::shared_ptr<cToolManager> mTools;
    std::shared_ptr<cToolbarManager> mManager;
    std::shared_ptr<zopUI::cFrame> mWindow;
    cUIServicesScope mUIServices;
    std::shared_ptr<cUIManager> mUIManager;
};

} // namespace

TEST_F(ToolbarManagerTest, ItemOrderFollowsSystemAndFeatureFlags)
{
    std::string const tools = localized(724);
    std::string const anatomy = localized(466);
    std::string const planes = localized(630);
    std::string const bookmarks = localized(669);
    std::string const view = localized(472);
    struct sRow
    {
        int mSystem;
        bool mDevelopment;
        bool mDebug;
        std::vector<std::string> mItems;
    };
    // System 22 puts fixed spaces around the items where 21 mostly has none: between anatomy and
    // planes there is one on 22 and none on 21, and before anatomy there are four instead of two.
    // "Develop" is the one label written out here and not looked up.
    sRow const rows[] = {
        {21, false, false, {"<>", tools, "", "|", "|", anatomy, planes, bookmarks, "<>", view}},
        {22,
         false,
         false,
         {"<>", tools, "|", "", "|", "|", "|", "|", anatomy, "|", planes, "|", bookmarks, "<>", view}},
        {21, false, true, {"<>", tools, "", "|", "|", anatomy, planes, bookmarks, "", "<>", view}},
        {22, true, false, {"<>", tools,     "|", "",  "|", "|", "|", "|",       anatomy, "|", planes,
                           "|",  bookmarks, "|", "|", "",  "|", "|", "Develop", "<>",    view}},
    };
    for (sRow const& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.mSystem) + (row.mDevelopment ? " development" : "") +
                     (row.mDebug ? " debug" : ""));
        QRXPropertyStore::setProperty(QRXProperty::kDevelopmentFeatures, row.mDevelopment);
        QRXPropertyStore::setProperty(QRXProperty::kDebugOptions, row.mDebug);
        make(row.mSystem);
        EXPECT_EQ(items(), row.mItems);
        // Either flag alone is enough for the classroom button; without both the getter returns
        // null.
        EXPECT_EQ(mManager->getClassroomButton() != nullptr, row.mDevelopment || row.mDebug);
    }
}

TEST_F(ToolbarManagerTest, ToolSegmentsFollowTheToolBothWays)
{
    make();
    // No pin property is set here, so the fifth segment shows that pin features are on by default.
    EXPECT_EQ(mManager->getToolButton()->buttons().size(), 5u);
    EXPECT_EQ(selectedTool(), 2);
    // Segment order differs from the order of this list: move is 0, rotate 1, dissect 2, highlight
    // 3 and pins 4. kToolNone must clear the selection, which selectedTool() reports as -1.
    std::pair<ToolType, int> const toolSegments[] = {{kToolRotate, 1}, {kToolMove, 0},    {kToolHighlight, 3},
                                                     {kToolPins, 4},   {kToolDissect, 2}, {kToolNone, -1}};
    for (auto const& [tool, segment] : toolSegments)
    {
        mTools->setTool(tool);
        EXPECT_EQ(selectedTool(), segment) << tool;
    }
    std::vector<ToolType> changes;
    // Connected after the loop above, so that only the changes made through the button are
    // recorded.
    mTools->mToolChangedEvent.connect(this, [&](ToolType tool) { changes.push_back(tool); });
    auto const button = mManager->getToolButton();
    button->setSelected(button->buttons()[1], true);
    // Selecting the segment that is already selected must not send a second change.
    button->setSelected(button->buttons()[1], true);
    EXPECT_EQ(changes, std::vector<ToolType>{kToolRotate});
    // The listener refers to a local vector, while the tool manager lives until the fixture is
    // destroyed, so it has to be disconnected before the test returns.
    mTools->mToolChangedEvent.disconnect(this);
}

TEST_F(ToolbarManagerTest, WithoutPinFeaturesThePinToolHasNoSegment)
{
    QRXPropertyStore::setProperty(QRXProperty::kPinFeatures, false);
    make();
    EXPECT_EQ(mManager->getToolButton()->buttons().size(), 4u);
    mTools->setTool(kToolMove);
    // setTool() still accepts the pin tool. With no segment to show it, the selection stays on
    // move, segment 0.
    mTools->setTool(kToolPins);
    EXPECT_EQ(selectedTool(), 0);
}

TEST_F(ToolbarManagerTest, OptionsButtonShowsTheOptionsOfTheTool)
{
    make();
    auto const button = mManager->getToolOptionsButton();
    struct sRow
    {
        ToolType mTool;
        bool mEnabled;
        std::string mLabel;
        std::string mToolTip;
        std::shared_ptr<zopUI::cPopupWindow> mPopup;
    };
    // The pin tool keeps the label of the tool before it; a tool without
    // options says so in the disabled button's tooltip.
    std::string const none = localized(1300);
    // The rows depend on their order: the pin tool appears once after highlight, with label 852,
    // and once after rotate, with label 870. The popups are read from the map before a tool is
    // set, so make() must already have requested them; otherwise the lookup would insert a null
    // entry.
    sRow const rows[] = {
        {kToolDissect, false, "", none, nullptr},
        {kToolHighlight, true, localized(852), localized(852), mPopups->mPopups[Kind::kHighlightColor]},
        {kToolPins, true, localized(852), localized(852), mPopups->mPopups[Kind::kPinOptions]},
        {kToolRotate, true, localized(870), localized(870), nullptr},
        {kToolPins, true, localized(870), localized(870), mPopups->mPopups[Kind::kPinOptions]},
        {kToolMove, false, "", none, nullptr},
    };
    for (sRow const& row : rows)
    {
        mTools->setTool(row.mTool);
        EXPECT_EQ(button->enabled(), row.mEnabled) << row.mTool;
        EXPECT_EQ(button->title().toStdString(), row.mLabel) << row.mTool;
        EXPECT_EQ(button->toolTip().toStdString(), row.mToolTip) << row.mTool;
        EXPECT_EQ(button->popupWindow(), row.mPopup) << row.mTool;
    }
}

TEST_F(ToolbarManagerTest, TheOKeyPressesTheEnabledOptionsButton)
{
    constexpr int kKeyO = 146;
    make();
    // The lower-case letter is 146 + 1 = 147. With the dissect tool the options button is
    // disabled, so the key is passed on.
    EXPECT_EQ(typeKey(kKeyO + 1), zopUI::kKeyPassOn);
    mTools->setTool(kToolHighlight);
    // Highlight enables the button, so the same key is now consumed and opens the popup.
    EXPECT_EQ(typeKey(kKeyO + 1), zopUI::kKeyConsumed);
    auto const popup = mPopups->mPopups[Kind::kHighlightColor];
    EXPECT_TRUE(popup->isVisible());
    // The popup is closed again so that it is not left open during teardown.
    popup->setVisible(false);
}

TEST_F(ToolbarManagerTest, HighlightColourTintsTheWhitePixelsOfTheOptionsImage)
{
    // A clear colour stands for no choice and gives the ready-made image by name, with nothing
    // tinted.
    auto const defaultImages = highlightColorImageSet(zopMath::Color4<unsigned char>::kClear);
    EXPECT_EQ(defaultImages->getImageName(0), "tools/HighlightDefaultColorToolbar");
    auto const tinted = highlightColorImageSet(zopMath::Color4<unsigned char>(10, 200, 30, 255));
    auto const image = tinted->getImage(0);
    ASSERT_TRUE(image);
    unsigned char centre[4] = {};
    // The centre pixel is one of the white ones and takes the full colour. The ring pixel read
    // further down must keep its grey of 48, which shows that the tint spares other colours.
    ASSERT_TRUE(image->getPixel(12, 12, centre));
    EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{10, 200, 30, 255}));
    unsigned char ring[4] = {};
    ASSERT_TRUE(image->getPixel(12, 3, ring));
    EXPECT_EQ(std::vector<int>(ring, ring + 3), (std::vector<int>{48, 48, 48}));
}

TEST_F(ToolbarManagerTest, ClassroomButtonFollowsTheServers)
{
    // Without this flag or the development one there would be no classroom button to test.
    QRXPropertyStore::setProperty(QRXProperty::kDebugOptions, true);
    make();
    auto const button = mManager->getClassroomButton();
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(button->title(), "");
    mPopups->mServers = true;
    // Changing the fake's flag notifies nobody, so the button has to be told to ask for the
    // servers again.
    mManager->updateClassroomButton();
    EXPECT_TRUE(button->enabled());
    EXPECT_EQ(button->title().toStdString(), localized(796));
    EXPECT_TRUE(mPopups->mPopups.contains(Kind::kClassroom));
}

TEST_F(ToolbarManagerTest, AnatomyPopupInsetsFollowTheSystemVersion)
{
    // Both passes use the same popup map. The second must put in a new popup, or the inset of 6
    // from version 21 would be read again where 10 is expected.
    for (auto const& [version, inset] : {std::pair{21, 6}, std::pair{22, 10}})
    {
        make(version);
        auto const touch = publishUIManager();
        auto const popup = mPopups->mPopups.at(Kind::kAnatomy);
        EXPECT_EQ(popup->getInsets(), (zopUI::Insets{inset, inset, inset, inset})) << version;
        if (touch)
            touch->collapseView(nullptr);
        // The UI manager is taken out of the store and released, so the next make() does not meet
        // the one from this pass.
        QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
        mUIManager.reset();
    }
}

// The options button shows the camera menu for the rotate tool only.
TEST_F(ToolbarManagerTest, RotateToolOptionsShowTheCameraMenu)
{
    make();
    publishUIManager();
    mWindow->setToolbar(mManager->getToolbar());
    auto const cameraMenu = mManager->getCameraOptionsMenu()->getMenu();
    mTools->setTool(kToolHighlight);
    mManager->getToolOptionsButton()->action.fire();
    // With the highlight tool the button has fired but the camera menu has no native side yet. It
    // gets one when the rotate tool is active, which is how the test tells that the menu was
    // opened.
    EXPECT_FALSE(cameraMenu->nativeMenuComponent());
    mTools->setTool(kToolRotate);
    mManager->getToolOptionsButton()->action.fire();
    EXPECT_TRUE(cameraMenu->nativeMenuComponent());
    // Without a 3D view an option changes nothing and does not fail.
    cToolbarManager::applyCameraOption(kCameraStandardView0, false);
    // The toolbar is taken off the window before the fixture releases the manager that built it.
    mWindow->setToolbar(nullptr);
}

// Each option reaches the view its flag names, and only that view.
TEST_F(ToolbarManagerTest, CameraOptionsTurnTheViewTheyAreMeantFor)
{
    using Quat = zopMath::QuaternionT<float>;
    // The test keeps both areas itself, so the references to their views taken below stay valid to
    // the end.
    auto const dissection = cDissectionArea::create();
    auto const prosection = cProsectionArea::create();
    make();
    publishUIManager({{kAreaDissection, dissection}, {kAreaProsection, prosection}});
    zopGraphics::cSceneManipulator3D& model = *dissection->getModelSceneView();
    zopGraphics::cSceneManipulator3D& prosectionView = *prosection->getProsectionSceneView();
    auto const orientation = [](zopGraphics::cSceneManipulator3D const& view)
    { return view.getCamera()->getOrientation(); };
    // |a . b| is cos(half the angle between them): 1 for one rotation, 0 for a half turn apart.
    auto const cosHalfAngle = [](Quat const& a, Quat const& b)
    { return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); };
    auto const expectSame = [&](Quat const& a, Quat const& b)
    { EXPECT_NEAR(cosHalfAngle(a, b), 1.0f, 1e-4f); };

    // Option n shows the standard view the table gives for it.
    constexpr std::array<int, 6> kStandardViews = {2, 3, 0, 1, 4, 5};
    for (int option = 0; option < 6; ++option)
    {
        // The view first goes to the standard view of the next option, so an option that did
        // nothing would fail. For option 0 it starts at view 3 and must end at view 2; for option
        // 5 the index wraps to 0 and it starts at view 2.
        model.setStandardView(kStandardViews[(option + 1) % 6]);
        cToolbarManager::applyCameraOption(static_cast<CameraOption>(option), false);
        Quat const shown = orientation(model);
        model.setStandardView(kStandardViews[option]);
        expectSame(shown, orientation(model));
    }

    // A half turn of the prosection view leaves the 3D view as it was.
    Quat const modelBefore = orientation(model);
    // Gives the turn a known starting orientation to be measured from.
    prosectionView.setStandardView(2);
    Quat const front = orientation(prosectionView);
    cToolbarManager::applyCameraOption(kCameraTurnAround, true);
    expectSame(orientation(model), modelBefore);
    EXPECT_NEAR(cosHalfAngle(orientation(prosectionView), front), 0.0f, 1e-4f);
    // A second half turn completes the circle, so the orientation matches the front again.
    cToolbarManager::applyCameraOption(kCameraTurnAround, true);
    expectSame(orientation(prosectionView), front);

    // The menu's radio items set the manipulation mode of both views.
    auto const& items = mManager->getCameraOptionsMenu()->getMenu()->menuComponents();
    auto const vertical = std::dynamic_pointer_cast<zopUI::cMenuItem>(items.back());
    ASSERT_TRUE(vertical);
    // The item is toggled as the menu would do it, and both views have to follow, although
    // applyCameraOption() itself addresses one view at a time.
    vertical->setToggled(true);
    EXPECT_EQ(model.getRotationMode(), zopGraphics::cSceneManipulator3D::kVerticalRotation);
    EXPECT_EQ(prosectionView.getRotationMode(), zopGraphics::cSceneManipulator3D::kVerticalRotation);
    // The value 10 must leave the rotation mode as the menu item set it.
    cToolbarManager::applyCameraOption(static_cast<CameraOption>(10), false);
    EXPECT_EQ(model.getRotationMode(), zopGraphics::cSceneManipulator3D::kVerticalRotation);
}

TEST_F(ToolbarManagerTest, ViewButtonsMirrorTheTemplateFlags)
{
    make();
    auto const viewTemplate = publishUIManager();
    ASSERT_TRUE(viewTemplate);
    EXPECT_EQ(mPopups->mPopups.count(Kind::kAnatomy), 1u);
    // The control holds three buttons, while getViewSegments() gives four entries.
    EXPECT_EQ(mManager->getViewButton()->buttons().size(), 3u);
    // Fourth toggle, MPR, 3D, lesson.
    EXPECT_EQ(selectedViews(), (std::vector<bool>{false, true, true, true}));

    auto const button = mManager->getViewButton();
    auto const& segments = mManager->getViewSegments();
    // The flags are 8 for MPR, 4 for 3D and 2 for the lesson. Starting from 14, these two calls
    // take away 8 and 2, which leaves 4.
    button->setSelected(segments[1], false);
    button->setSelected(segments[3], false);
    EXPECT_EQ(viewTemplate->getViewFlags(), 4u);
    // The last pane shown stays.
    button->setSelected(segments[2], false);
    EXPECT_EQ(viewTemplate->getViewFlags(), 4u);
    EXPECT_EQ(selectedViews(), (std::vector<bool>{false, false, true, false}));
    // With a pane still shown, adding the lesson gives 4 + 2 = 6.
    button->setSelected(segments[3], true);
    EXPECT_EQ(viewTemplate->getViewFlags(), 6u);
}

TEST_F(ToolbarManagerTest, ViewButtonsStayInStepWithOutsideChanges)
{
    make();
    auto const viewTemplate = publishUIManager();
    struct sRow
    {
        uint32_t mFrom;
        uint32_t mTo;
        std::vector<bool> mSelected;
    };
    // The first three rows swap one pane for another, and the last adds one. From 4 to 2, for
    // instance, 3D goes and the lesson comes in a single step.
    sRow const rows[] = {{4, 2, {false, false, false, true}},
                         {8, 2, {false, false, false, true}},
                         {2, 8, {false, true, false, false}},
                         {8, 12, {false, true, true, false}}};
    for (sRow const& row : rows)
    {
        viewTemplate->setViewFlags(row.mFrom);
        viewTemplate->setViewFlags(row.mTo);
        EXPECT_EQ(selectedViews(), row.mSelected) << row.mFrom << " to " << row.mTo;
        // Updating the buttons must not be taken for a user's click and written back, so the flags
        // have to be exactly those set from outside.
        EXPECT_EQ(viewTemplate->getViewFlags(), row.mTo);
    }
}

TEST_F(ToolbarManagerTest, UserChangesKeepTheFourthToggle)
{
    make();
    auto const viewTemplate = publishUIManager();
    // 8 | 4 | 1 is 13, with the lesson hidden and the fourth toggle, bit 1, set.
    viewTemplate->setViewFlags(8 | 4 | 1);
    mManager->getViewButton()->setSelected(mManager->getViewSegments()[3], true);
    // The click adds 2 and gives 15. Flags rebuilt from the three panes alone would give 14 and
    // lose the toggle.
    EXPECT_EQ(viewTemplate->getViewFlags(), 8u | 4u | 2u | 1u);
}
