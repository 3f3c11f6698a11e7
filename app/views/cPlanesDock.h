#pragma once

#include "core/cScopedConnection.h"
#include "volumeapp/cPlane.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cImageSet;
class cOverlayControlDock;
class cOverlayControlDockButton;
} // namespace zopUI

namespace Quoravex
{

// Fills an overlay dock of a 3D view with the planes popup's controls, for
// touch use: per section plane a button that shows or hides it, one that
// switches it between solid and translucent and one that picks the side a
// solid plane cuts away; then the cross-section numbers, the axes of the
// cross-section views and the reset of the model rotation.
class cPlanesDock
{
public:
    using ButtonPtr = std::shared_ptr<zopUI::cOverlayControlDockButton>;
    using DockPtr = std::shared_ptr<zopUI::cOverlayControlDock>;

    // The controls of one plane. The cut side is the dock's own choice and is
    // never read back from the plane.
    class cPlanesDockOptions
    {
    public:
        explicit cPlanesDockOptions(std::shared_ptr<zopVolumeApp::cPlane> plane);
        virtual ~cPlanesDockOptions();
        cPlanesDockOptions(cPlanesDockOptions const&) = delete;
        cPlanesDockOptions& operator=(cPlanesDockOptions const&) = delete;

        // Adds the plane, mode and cut-side buttons at the end of the dock.
        void addToDock(DockPtr const& dock);
        void updateFromPlane();
        void applyToPlane();

        ButtonPtr const& getPlaneButton() const { return mPlaneButton; }
        ButtonPtr const& getModeButton() const { return mModeButton; }
        ButtonPtr const& getCutSideButton() const { return mCutSideButton; }

    private:
        void followSkinOpacity();
        bool hasButtons() const { return mPlaneButton && mModeButton && mCutSideButton; }
        zopCore::cString imageName(char const* suffix) const;
        // Shows the side cut away now on the cut-side button.
        void showCutSide();

        std::shared_ptr<zopVolumeApp::cPlane> mPlane;
        ButtonPtr mPlaneButton;
        ButtonPtr mModeButton;
        bool mSolid = true;
        ButtonPtr mCutSideButton;
        bool mCutSide;
        // The cut-side button's left (false) and right (true) images, loaded once.
        std::shared_ptr<zopUI::cImageSet> mCutSideImages[2];
        bool mUpdating = false;
        // Last, so that they go first: on the plane, on the buttons (which live on
        // in the dock) and on the skin opacity of the coordinator, held weakly.
        std::vector<zopCore::cScopedConnection> mPlaneConnections;
        std::vector<zopCore::cScopedConnection> mButtonConnections;
        zopCore::cScopedConnection mSkinOpacityConnection;
    };

    explicit cPlanesDock(DockPtr dock);
    virtual ~cPlanesDock();
    cPlanesDock(cPlanesDock const&) = delete;
    cPlanesDock& operator=(cPlanesDock const&) = delete;

    std::vector<std::shared_ptr<cPlanesDockOptions>> const& getPlaneOptions() const { return mPlaneOptions; }
    ButtonPtr const& getAxesButton() const { return mAxesButton; }
    ButtonPtr const& getCrossSectionNumbersButton() const { return mCrossSectionNumbersButton; }
    ButtonPtr const& getResetButton() const { return mResetButton; }

private:
    void addViewButtons();

    DockPtr mDock;
    std::vector<std::shared_ptr<cPlanesDockOptions>> mPlaneOptions;
    ButtonPtr mAxesButton;
    ButtonPtr mCrossSectionNumbersButton;
    ButtonPtr mResetButton;
    std::vector<zopCore::cScopedConnection> mButtonConnections; // last: they go first
};

} // namespace Quoravex
