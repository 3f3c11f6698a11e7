#pragma once

#include "core/cScopedConnection.h"
#include "ui/cPopupWindow.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cRenderer;
}

namespace Quoravex
{

class cLabeledSlider;
class cMaterialEditor;
class cUIManager;

// The developer's tuning panel under the toolbar's develop button: sliders for
// the head light of the main 3D view, the anatomy material, the axis lines of
// the cross-section views and the section planes' opacity, each applied at
// once. It binds to the main view when the UI manager is published.
class cDevelopPopup : public zopUI::cPopupWindow
{
public:
    using SliderPtr = std::shared_ptr<cLabeledSlider>;
    // Sets the axis colour factor and transparency of the cross-section views.
    using AxisColorFunction = std::function<void(cUIManager*, float color, float alpha)>;

    // The axis colour goes to the cross-section areas of the UI manager unless
    // another function is given.
    explicit cDevelopPopup(AxisColorFunction axisColor = {});
    ~cDevelopPopup() override;

    void initialize() override;
    // Loads the lighting and plane-opacity sliders from their targets.
    void updateSliders();

    std::shared_ptr<zopUI::cComponent> const& getModelSceneView() const { return mModelSceneView; }
    SliderPtr const& getLightDiffuseSlider() const { return mLightDiffuseSlider; }
    SliderPtr const& getLightSpecularSlider() const { return mLightSpecularSlider; }
    std::shared_ptr<cMaterialEditor> const& getMaterialEditor() const { return mMaterialEditor; }
    SliderPtr const& getAxisColorSlider() const { return mAxisColorSlider; }
    SliderPtr const& getAxisAlphaSlider() const { return mAxisAlphaSlider; }
    SliderPtr const& getPlaneOpacitySlider() const { return mPlaneOpacitySlider; }

private:
    void bindToUIManager(std::shared_ptr<cUIManager> const& manager);
    void loadAnatomyMaterial();
    void repaintView();
    void makeLightingGroup();
    void makeMaterialGroup();
    void makeAxisColorGroup();
    void makeOpacityGroup();
    void applyAxisColor(float color, float alpha);

    AxisColorFunction mAxisColor;
    std::shared_ptr<zopGraphics::cRenderer> mRenderer;
    std::shared_ptr<zopUI::cComponent> mModelSceneView;
    SliderPtr mLightDiffuseSlider;
    SliderPtr mLightSpecularSlider;
    std::shared_ptr<cMaterialEditor> mMaterialEditor;
    SliderPtr mAxisColorSlider;
    SliderPtr mAxisAlphaSlider;
    SliderPtr mPlaneOpacitySlider;
    // On the popup's showing and the material editor (held weakly: each
    // initialisation makes another); last, so that they go first.
    std::vector<zopCore::cScopedConnection> mConnections;
};

// The axis colour of the cross-section areas 2, 3 and 4: each area's
// cross-section scene takes the colour factor and transparency and redraws.
void setCrossSectionAxisColor(cUIManager* manager, float color, float alpha);

} // namespace Quoravex
