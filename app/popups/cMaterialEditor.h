#pragma once

#include "core/EventBase.h"
#include "ui/cContainer.h"

#include <array>
#include <memory>

namespace zopGraphics
{
class cMaterial;
}

namespace Quoravex
{

class cLabeledSlider;

// Five sliders over a material: ambient, diffuse, specular and emissive grey
// levels and the shininess. Moving a slider writes its value into the material
// and fires mMaterialChangedEvent; without a material the sliders only relabel.
class cMaterialEditor : public zopUI::cPanel
{
public:
    using MaterialPtr = std::shared_ptr<zopGraphics::cMaterial>;
    using SliderPtr = std::shared_ptr<cLabeledSlider>;

    zopCore::EventBase<> mMaterialChangedEvent;

    // Stores the material and loads the existing sliders from it.
    void setMaterial(MaterialPtr material);
    MaterialPtr const& getMaterial() const { return mMaterial; }

    // The panel's peer, then (once) the sliders.
    void initialize() override;
    void initializeUI();

    SliderPtr const& getAmbientSlider() const { return mAmbientSlider; }
    SliderPtr const& getDiffuseSlider() const { return mDiffuseSlider; }
    SliderPtr const& getSpecularSlider() const { return mSpecularSlider; }
    SliderPtr const& getEmissiveSlider() const { return mEmissiveSlider; }
    SliderPtr const& getShininessSlider() const { return mShininessSlider; }

private:
    // One slider: its label prefix, its member, and how it reads and writes
    // the material.
    struct sRow
    {
        char const* mPrefix;
        SliderPtr cMaterialEditor::*mSlider;
        float (*mRead)(zopGraphics::cMaterial const&);
        void (*mApply)(zopGraphics::cMaterial&, float);
    };
    static std::array<sRow, 5> const& rows();

    SliderPtr makeSlider(sRow const& row);

    MaterialPtr mMaterial;
    SliderPtr mAmbientSlider;
    SliderPtr mDiffuseSlider;
    SliderPtr mSpecularSlider;
    SliderPtr mEmissiveSlider;
    SliderPtr mShininessSlider;
};

} // namespace Quoravex
