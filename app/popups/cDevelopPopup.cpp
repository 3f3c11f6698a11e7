/*
 * Builds four groups of tuning controls and ties each slider to its target through its label
 * function, which applies the value as well as returning the text. The main 3D view supplies the
 * renderer, whose head light the lighting sliders change, and the scene whose material the editor
 * gets. Binding to that view is tried in the constructor and again on showing while no view is
 * stored. Plane opacity and axis colour do not depend on this binding: they look up their manager
 * at each change.
 */
#include "app/popups/cDevelopPopup.h"

#include "app/popups/cLabeledSlider.h"
#include "app/popups/cMaterialEditor.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cStateServices.h"
#include "app/state/cViewState.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "graphics/LightNodes.h"
#include "graphics/cRenderer.h"
#include "ui/cColumnLayoutManager.h"
#include "ui/cGroupPanel.h"
#include "ui/cSlider.h"

namespace Quoravex
{

namespace
{
using LightSetter = void (zopGraphics::cLight::*)(float);

std::shared_ptr<cPlaneManager> planeManager()
{
    return cStateServices::get().mPlaneManager.lock();
}

// Without columns the group keeps the layout it was constructed with; the material group uses
// this, as it holds a single editor.
std::shared_ptr<zopUI::cGroupPanel> makeGroup(char const* title, bool columns)
{
    auto group = std::make_shared<zopUI::cGroupPanel>(title);
    if (columns)
        group->setLayoutManager(std::make_shared<zopUI::cColumnLayoutManager>(8));
    return group;
}

float sliderValue(std::shared_ptr<cLabeledSlider> const& slider)
{
    return slider->getSlider()->getValue();
}
} // namespace

cDevelopPopup::cDevelopPopup(AxisColorFunction axisColor)
    : cPopupWindow(nullptr, true, false, true),
      mAxisColor(axisColor ? std::move(axisColor) : AxisColorFunction(setCrossSectionAxisColor))
{
    // No control exists yet, so a successful bind here only stores the view and renderer. The null
    // checks in updateSliders and bindToUIManager skip the rest, and initialize loads the values
    // when it makes the controls.
    bindToUIManager(cUIServices::get().mUIManager.lock());
    // The toolbar makes the popup before the UI manager exists: it binds to the
    // 3D view when it first shows.
    mConnections.emplace_back(showingChanged,
                              [this](bool showing)
                              {
                                  // Once a view is stored, later showings neither bind again nor
                                  // reload the sliders.
                                  if (showing && !mModelSceneView)
                                      bindToUIManager(cUIServices::get().mUIManager.lock());
                              });
}

cDevelopPopup::~cDevelopPopup() = default;

void cDevelopPopup::initialize()
{
    cPopupWindow::initialize();
    setInsets({4, 4, 4, 4});
    auto layout = std::make_shared<zopUI::cColumnLayoutManager>(4);
    layout->setSizingMode(2);
    setLayoutManager(layout);
    makeLightingGroup();
    makeMaterialGroup();
    makeAxisColorGroup();
    makeOpacityGroup();
    setMinimumSize({400, 0});
}

void cDevelopPopup::makeLightingGroup()
{
    auto group = makeGroup("Lighting", true);
    // One builder serves both sliders: the member pointers say which intensity of the head light
    // is written and read.
    auto const lightSlider =
        [&](char const* prefix, LightSetter apply, float (zopGraphics::cLight::*read)() const)
    {
        auto slider = cLabeledSlider::appendTo(*group);
        slider->setLabelFunction(
            [this, text = zopCore::cString(prefix), apply](float value)
            {
                // The renderer is read at the time of the call, so a slider built before binding
                // takes effect once a renderer is stored. Until then only its text changes.
                if (mRenderer && mRenderer->getHeadlight())
                {
                    (mRenderer->getHeadlight().get()->*apply)(value);
                    repaintView();
                }
                return sliderLabel(text, value);
            });
        if (mRenderer && mRenderer->getHeadlight())
            slider->getSlider()->setValue((mRenderer->getHeadlight().get()->*read)());
        return slider;
    };
    mLightDiffuseSlider = lightSlider("Diffuse: ", &zopGraphics::cLight::setDiffuseIntensity,
                                      &zopGraphics::cLight::getDiffuseIntensity);
    mLightSpecularSlider = lightSlider("Specular: ", &zopGraphics::cLight::setSpecularIntensity,
                                       &zopGraphics::cLight::getSpecularIntensity);
    addComponent(group);
}

void cDevelopPopup::makeMaterialGroup()
{
    auto group = makeGroup("Anatomy Material", false);
    mMaterialEditor = std::make_shared<cMaterialEditor>();
    // Loaded before the change event is connected, so this load causes no repaint through it. If
    // no view is bound yet nothing is loaded here, and bindToUIManager does it later.
    loadAnatomyMaterial();
    mConnections.emplace_back(mMaterialEditor, mMaterialEditor->mMaterialChangedEvent,
                              [this] { repaintView(); });
    group->addComponent(mMaterialEditor);
    mMaterialEditor->initialize();
    addComponent(group);
}

void cDevelopPopup::makeAxisColorGroup()
{
    auto group = makeGroup("Axis Color", true);
    mAxisColorSlider = cLabeledSlider::appendTo(*group);
    mAxisColorSlider->setLabelFunction(
        [this](float value)
        {
            // Colour and alpha are applied together, so each slider needs the other's value and
            // has to check that the other exists.
            if (mAxisAlphaSlider)
                applyAxisColor(value, sliderValue(mAxisAlphaSlider));
            return sliderLabel("Color: ", value);
        });
    // On the first build the alpha slider is still null, so this value is not applied by itself;
    // 0.7 reaches the views together with an alpha value once the second slider has its label
    // function.
    mAxisColorSlider->getSlider()->setValue(0.7f);
    mAxisAlphaSlider = cLabeledSlider::appendTo(*group);
    mAxisAlphaSlider->setLabelFunction(
        [this](float value)
        {
            if (mAxisColorSlider)
                applyAxisColor(sliderValue(mAxisColorSlider), value);
            return sliderLabel("Alpha: ", value);
        });
    mAxisAlphaSlider->getSlider()->setValue(0.7f);
    addComponent(group);
}

void cDevelopPopup::makeOpacityGroup()
{
    auto group = makeGroup("Opacity", true);
    // Loaded before it has a label function, which would write the value back.
    mPlaneOpacitySlider = cLabeledSlider::appendTo(*group);
    updateSliders();
    mPlaneOpacitySlider->setLabelFunction(
        [](float value)
        {
            // Without a plane manager the slider still moves and shows its value, but nothing is
            // changed.
            if (auto const planes = planeManager())
                planes->setPlaneOpacity(value);
            return sliderLabel("Plane Opacity: ", value);
        });
    addComponent(group);
}

void cDevelopPopup::applyAxisColor(float color, float alpha)
{
    // The function is called only with a live manager, which the local pointer keeps alive during
    // the call; a function given to the constructor therefore gets no null manager from here.
    if (auto const manager = cUIServices::get().mUIManager.lock())
        mAxisColor(manager.get(), color, alpha);
}

void cDevelopPopup::updateSliders()
{
    // Testing the diffuse slider stands for both, since makeLightingGroup creates the two
    // together.
    if (mRenderer && mRenderer->getHeadlight() && mLightDiffuseSlider)
    {
        mLightDiffuseSlider->getSlider()->setValue(mRenderer->getHeadlight()->getDiffuseIntensity());
        mLightSpecularSlider->getSlider()->setValue(mRenderer->getHeadlight()->getSpecularIntensity());
    }
    if (auto const planes = planeManager(); planes && mPlaneOpacitySlider)
        mPlaneOpacitySlider->getSlider()->setValue(planes->getPlaneOpacity());
}

void cDevelopPopup::bindToUIManager(std::shared_ptr<cUIManager> const& manager)
{
    auto const view = manager ? manager->getModelSceneView() : nullptr;
    // With no manager or no view the members stay untouched, so an unbound popup tries again at
    // its next showing.
    if (!view)
        return;
    mModelSceneView = view;
    mRenderer = view->getRenderer();
    updateSliders();
    if (mMaterialEditor)
        loadAnatomyMaterial();
}

void cDevelopPopup::loadAnatomyMaterial()
{
    // The view is stored as a plain component, but the scene is reached only through the concrete
    // type. With no view, another type of view or no scene, the editor keeps the material it has.
    auto const view = std::dynamic_pointer_cast<cModelSceneView>(mModelSceneView);
    if (view && view->get3DScene())
        mMaterialEditor->setMaterial(view->get3DScene()->getModelMaterial());
}

void cDevelopPopup::repaintView()
{
    if (mModelSceneView)
        mModelSceneView->repaint();
}

void setCrossSectionAxisColor(cUIManager* manager, float color, float alpha)
{
    if (manager)
        manager->setCrossSectionAxisColor(color, alpha);
}

} // namespace Quoravex
