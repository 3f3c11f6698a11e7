#pragma once

#include "core/cScopedConnection.h"
#include "ui/cContainer.h"
#include "ui/cPopupWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopUI
{
class cButton;
class cCheckBox;
class cLabel;
class cRadioButton;
class cSlider;
} // namespace zopUI

namespace zopVolumeApp
{
class cPlane;
}

namespace Quoravex
{

class cApplicationStateCoordinator;

// The popover of the toolbar's planes button: the skin opacity of the 3D view,
// for each section plane whether it is shown, solid (cutting the models) or
// translucent and which side a solid plane cuts away, the axes of the
// cross-section views and a reset of the model rotation. It follows changes of
// the planes and of the skin opacity made anywhere in the application. A solid
// plane cuts the skin; the organs and bones stay whole.
class cPlanesPopup : public zopUI::cPopupWindow
{
public:
    // The controls of one section plane.
    class cPlanesPopupOptions : public zopUI::cPanel
    {
    public:
        explicit cPlanesPopupOptions(std::shared_ptr<zopVolumeApp::cPlane> plane);
        ~cPlanesPopupOptions() override;

        void initialize() override;
        // The controls from the plane's states, without writing back.
        void updateFromPlane();
        // The plane's states from the controls, in one undo step.
        void applyToPlane();
        // The cut side is offered only while the skin shows.
        static bool isSkinVisible();
        // Follows the skin opacity of the application's coordinator, made
        // after the popup at start-up.
        void followCoordinator();

        std::shared_ptr<zopUI::cCheckBox> const& getShowCheckBox() const { return mShowCheckBox; }
        std::shared_ptr<zopUI::cRadioButton> const& getSolidRadioButton() const { return mSolidRadioButton; }
        std::shared_ptr<zopUI::cRadioButton> const& getTranslucentRadioButton() const
        {
            return mTranslucentRadioButton;
        }
        std::shared_ptr<zopUI::cCheckBox> const& getCutSideCheckBox() const { return mCutSideCheckBox; }
        std::shared_ptr<zopUI::cLabel> const& getCutSideNeedsSkinLabel() const
        {
            return mCutSideNeedsSkinLabel;
        }

    private:
        void onShow(bool shown);
        void onSolid(bool selected);
        void onTranslucent(bool selected);
        // The cut side is offered for a shown, solid plane while the skin
        // shows; its tooltip says what it does, or why it is not offered, and
        // a line under it says so while it waits for the skin.
        void updateCutSide();

        std::shared_ptr<zopVolumeApp::cPlane> mPlane;
        std::shared_ptr<zopUI::cLabel> mNameLabel;
        std::shared_ptr<zopUI::cCheckBox> mShowCheckBox;
        std::shared_ptr<zopUI::cRadioButton> mSolidRadioButton;
        std::shared_ptr<zopUI::cRadioButton> mTranslucentRadioButton;
        std::shared_ptr<zopUI::cCheckBox> mCutSideCheckBox;
        std::shared_ptr<zopUI::cLabel> mCutSideNeedsSkinLabel;
        bool mUpdating = false;
        // The coordinator whose skin-opacity event the panel follows.
        std::weak_ptr<cApplicationStateCoordinator> mCoordinator;
        // Last, so that they go first: on the controls and the plane, and on the
        // coordinator's skin opacity.
        std::vector<zopCore::cScopedConnection> mControlConnections;
        zopCore::cScopedConnection mSkinOpacityConnection;
    };

    cPlanesPopup();
    ~cPlanesPopup() override;

    static std::shared_ptr<cPlanesPopup> create();
    void initialize() override;
    void setChildrenDisplayable(bool displayable) override;

    // The label's text from the slider: the percentage truncated.
    void updateSkinOpacityLabel();
    static zopCore::cString skinOpacityText(float opacity);

    std::shared_ptr<zopUI::cSlider> const& getSkinOpacitySlider() const { return mSkinOpacitySlider; }
    std::shared_ptr<zopUI::cLabel> const& getSkinOpacityLabel() const { return mSkinOpacityLabel; }
    std::shared_ptr<zopUI::cCheckBox> const& getAxesCheckBox() const { return mAxesCheckBox; }
    std::shared_ptr<zopUI::cButton> const& getResetButton() const { return mResetButton; }
    // Axial, sagittal, coronal.
    std::vector<std::shared_ptr<cPlanesPopupOptions>> const& getPlaneOptions() const { return mPlaneOptions; }

private:
    void makeHeader();
    void makePlanesPanel();
    std::shared_ptr<zopUI::cPanel> makeBottomPanel();
    void onSkinOpacityChanged(float opacity);
    // The slider and the panels follow the application's coordinator: at
    // start-up it is made after the popup, so again when the popup shows.
    void followCoordinator();

    std::shared_ptr<zopUI::cPanel> mHeaderPanel;
    std::shared_ptr<zopUI::cLabel> mSkinOpacityLabel;
    std::shared_ptr<zopUI::cSlider> mSkinOpacitySlider;
    std::shared_ptr<zopUI::cPanel> mPlanesPanel;
    std::shared_ptr<zopUI::cCheckBox> mAxesCheckBox;
    std::shared_ptr<zopUI::cButton> mResetButton;
    std::vector<std::shared_ptr<cPlanesPopupOptions>> mPlaneOptions;
    std::weak_ptr<cApplicationStateCoordinator> mCoordinator;
    // Last, so that they go first.
    std::vector<zopCore::cScopedConnection> mControlConnections;
    zopCore::cScopedConnection mSkinOpacityConnection;
};

} // namespace Quoravex
