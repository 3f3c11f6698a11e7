#pragma once

#include "app/tools/cToolbarPopups.h"
#include "app/views/ViewTypes.h"
#include "app/views/cCameraOptionsMenu.h"
#include "core/cScopedConnection.h"
#include "core/cSystem.h"
#include "math/Color4.h"

#include <array>
#include <memory>
#include <vector>

namespace zopUI
{
class cImageButtonImageSet;
class cToolbar;
class cToolbarButtonSegment;
class cToolbarPopupWindowButton;
class cToolbarSegmentedButton;
} // namespace zopUI

namespace Quoravex
{

class cToolManager;
class cTouchViewTemplate;
class cUIManager;
class cViewTemplate;

// Builds and keeps the main window's toolbar: the tool buttons (in step with
// the tool manager), the tool options button, the control buttons that open
// the anatomy, planes, bookmarks, classroom and develop popups, and the view
// buttons that switch the panes of the current view template. Extra fixed
// spaces stand between the groups on systems whose version code is above 21.
class cToolbarManager
{
public:
    using SegmentPtr = std::shared_ptr<zopUI::cToolbarButtonSegment>;
    using ButtonPtr = std::shared_ptr<zopUI::cToolbarPopupWindowButton>;

    explicit cToolbarManager(std::shared_ptr<cToolbarPopups> popups,
                             int systemVersion = zopCore::cSystem::getOperatingSystemVersion());
    virtual ~cToolbarManager();
    cToolbarManager(cToolbarManager const&) = delete;
    cToolbarManager& operator=(cToolbarManager const&) = delete;

    std::shared_ptr<zopUI::cToolbar> getToolbar() const { return mToolbar; }
    std::shared_ptr<zopUI::cToolbarSegmentedButton> getToolButton() const { return mToolButton; }
    ButtonPtr getToolOptionsButton() const { return mToolOptionsButton; }
    std::shared_ptr<zopUI::cToolbarSegmentedButton> getViewButton() const { return mViewButton; }
    // The four view segments: the fourth toggle (not on the button), MPR, 3D, lesson.
    std::array<SegmentPtr, 4> const& getViewSegments() const { return mViewSegments; }
    ButtonPtr getAnatomyButton() const { return mAnatomyButton; }
    ButtonPtr getClassroomButton() const { return mClassroomButton; }
    std::shared_ptr<cCameraOptionsMenu> getCameraOptionsMenu() const { return mCameraOptionsMenu; }

    void updateToolButtons();
    void updateToolOptionsButton();
    void updateViewButtons();
    void applyViewButtons();
    // The classroom button follows whether classroom servers are known.
    void updateClassroomButton();

    // Carries out the option on the published UI manager's 3D view, or with the
    // flag on its prosection view; nothing without that view.
    static void applyCameraOption(CameraOption option, bool forProsection);

private:
    void initialize();
    void initializeToolButtons();
    void initializeToolOptionsButton();
    void initializeControlButtons();
    void initializeViewButtons();
    void linkViewButtons(std::shared_ptr<cUIManager> const& manager);
    void listenToTemplate(std::shared_ptr<cViewTemplate> const& viewTemplate);
    void addSpacers(int count);
    void addFixedSpace();
    ButtonPtr addControlButton(int label, char const* image, char const* symbol, cToolbarPopups::Kind popup);
    void onToolButtonChanged(SegmentPtr const& segment, bool selected);
    void showCameraOptionsMenu();
    void onUnhandledKey(int key, int& action);
    void onProperty(int id);
    std::shared_ptr<cTouchViewTemplate> currentTouchTemplate() const;

    std::shared_ptr<cToolbarPopups> mPopups;
    int mSystemVersion;
    bool mPinFeatures = true;
    std::shared_ptr<zopUI::cToolbar> mToolbar;
    std::shared_ptr<zopUI::cToolbarSegmentedButton> mToolButton;
    ButtonPtr mToolOptionsButton;
    std::shared_ptr<zopUI::cPopupWindow> mHighlightColorPopup;
    std::shared_ptr<zopUI::cPopupWindow> mPinOptionsPopup;
    std::shared_ptr<cCameraOptionsMenu> mCameraOptionsMenu;
    ButtonPtr mAnatomyButton;
    ButtonPtr mPlanesButton;
    ButtonPtr mBookmarksButton;
    ButtonPtr mClassroomButton;
    ButtonPtr mDevelopButton;
    std::shared_ptr<zopUI::cToolbarSegmentedButton> mViewButton;
    std::array<SegmentPtr, 4> mViewSegments;
    bool mUpdatingViews = false;
    std::weak_ptr<cToolManager> mToolManager;
    std::weak_ptr<cUIManager> mUIManager;
    std::weak_ptr<cTouchViewTemplate> mTemplate;
    // Last, so that the listeners go before what they use.
    zopCore::cScopedConnection mToolChangedConnection;
    zopCore::cScopedConnection mUnhandledKeyConnection;
    std::vector<zopCore::cScopedConnection> mUIManagerConnections;
    zopCore::cScopedConnection mTemplateConnection;
    std::vector<zopCore::cScopedConnection> mControlConnections; // on the toolbar's own buttons and menu
};

} // namespace Quoravex
