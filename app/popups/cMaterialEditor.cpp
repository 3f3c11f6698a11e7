/*
 * Edits a shared material in place through a table whose rows tie a label prefix and a slider
 * member to a read and a write function. initializeUI makes the sliders from that table and
 * setMaterial loads them by it, so both use the same conversions.
 */
#include "app/popups/cMaterialEditor.h"

#include "app/popups/cLabeledSlider.h"
#include "graphics/AppearanceNodes.h"
#include "ui/cColumnLayoutManager.h"
#include "ui/cSlider.h"

namespace Quoravex
{

namespace
{
using Material = zopGraphics::cMaterial;

zopMath::Color3<float> grey(float level)
{
    return {level, level, level};
}
} // namespace

std::array<cMaterialEditor::sRow, 5> const& cMaterialEditor::rows()
{
    // The lambdas capture nothing, which lets them convert to the plain function pointers of sRow.
    // A colour is read by its red channel and written as grey: 0.4 becomes (0.4, 0.4, 0.4).
    static std::array<sRow, 5> const kRows{{
        {"Ambient: ", &cMaterialEditor::mAmbientSlider,
         [](Material const& m) { return m.getAmbientColor().red; },
         [](Material& m, float v) { m.setAmbientColor(grey(v)); }},
        {"Diffuse: ", &cMaterialEditor::mDiffuseSlider,
         [](Material const& m) { return m.getDiffuseColor().red; },
         [](Material& m, float v) { m.setDiffuseColor(grey(v)); }},
        {"Specular: ", &cMaterialEditor::mSpecularSlider,
         [](Material const& m) { return m.getSpecularColor().red; },
         [](Material& m, float v) { m.setSpecularColor(grey(v)); }},
        {"Emissive: ", &cMaterialEditor::mEmissiveSlider,
         [](Material const& m) { return m.getEmissiveColor().red; },
         [](Material& m, float v) { m.setEmissiveColor(grey(v)); }},
        {"Shininess: ", &cMaterialEditor::mShininessSlider,
         [](Material const& m) { return m.getShininess(); }, [](Material& m, float v) { m.setShininess(v); }},
    }};
    return kRows;
}

void cMaterialEditor::setMaterial(MaterialPtr material)
{
    // Replaced before the sliders are loaded: their label functions write through mMaterial, and
    // the new values would otherwise land in the previous material.
    mMaterial = std::move(material);
    if (!mMaterial)
        return;
    // Loading runs each slider's label function, which writes the same value back.
    for (sRow const& row : rows())
        if (SliderPtr const& slider = this->*row.mSlider)
            slider->getSlider()->setValue(row.mRead(*mMaterial));
}

void cMaterialEditor::initialize()
{
    cPanel::initialize();
    // The ambient slider is made first and stands for the whole set, so a repeated call adds no
    // second set.
    if (!mAmbientSlider)
        initializeUI();
}

void cMaterialEditor::initializeUI()
{
    setLayoutManager(std::make_shared<zopUI::cColumnLayoutManager>(8));
    for (sRow const& row : rows())
        this->*row.mSlider = makeSlider(row);
}

cMaterialEditor::SliderPtr cMaterialEditor::makeSlider(sRow const& row)
{
    auto slider = cLabeledSlider::appendTo(*this);
    // A material set before the sliders existed gives their first values, so
    // that the label function's first run writes back what the material holds.
    if (mMaterial)
        slider->getSlider()->setValue(row.mRead(*mMaterial));
    zopCore::cString const text(row.mPrefix);
    // The function looks at mMaterial when it runs instead of capturing the material, so the
    // sliders follow a later setMaterial without being remade.
    slider->setLabelFunction(
        [this, text, apply = row.mApply](float value)
        {
            if (mMaterial)
            {
                apply(*mMaterial, value);
                mMaterialChangedEvent.fire();
            }
            return sliderLabel(text, value);
        });
    return slider;
}

} // namespace Quoravex
