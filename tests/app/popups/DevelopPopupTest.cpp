/*
 * Checks the develop popup's sliders and the material editor it contains. Sliders are moved
 * through the inner slider control, and the tests read back the label text, the values passed to a
 * recording callback, the plane manager or the material. What the popup can reach depends on which
 * managers are in the services and properties, so the tests differ mainly in whether a manager is
 * put there before the popup is made, after it, or not at all.
 */
#include "PopupProperties.h"
#include "app/popups/cDevelopPopup.h"
#include "app/popups/cLabeledSlider.h"
#include "app/popups/cMaterialEditor.h"
#include "app/state/cPlaneManager.h"
#include "app/uimanager/cUIManager.h"
#include "graphics/AppearanceNodes.h"
#include "ui/cLabel.h"
#include "ui/cSlider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Quoravex::cDevelopPopup;
using Quoravex::cLabeledSlider;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

std::string labelOf(std::shared_ptr<cLabeledSlider> const& slider)
{
    return slider->label()->text().toStdString();
}

// Sets the inner slider, not the labelled wrapper, so the label and the popup's reaction both have
// to follow from the slider's own change.
void move(std::shared_ptr<cLabeledSlider> const& slider, float value)
{
    slider->getSlider()->setValue(value);
}

class DevelopPopupTest : public PopupPropertiesTest
{
protected:
    // The popup takes the function that applies the axis colours as a constructor argument; the
    // one given here only records its calls. It captures the fixture, so the popup must not
    // outlive it.
    std::shared_ptr<cDevelopPopup> makePopup()
    {
        auto popup = std::make_shared<cDevelopPopup>([this](Quoravex::cUIManager*, float color, float alpha)
                                                     { mAxisColors.emplace_back(color, alpha); });
        popup->initialize();
        return popup;
    }

    // Colour and alpha factor of each call, in call order.
    std::vector<std::pair<float, float>> mAxisColors;
};

} // namespace

TEST_F(DevelopPopupTest, LabelsBeforeTheApplicationIsBound)
{
    // The pass without planes runs first, because the second one sets a property that would
    // otherwise still be there.
    for (bool const withPlanes : {false, true})
    {
        SCOPED_TRACE(withPlanes ? "with a plane manager" : "without a plane manager");
        auto const planes = withPlanes ? std::make_shared<Quoravex::cPlaneManager>() : nullptr;
        mServices->mPlaneManager = planes;
        if (withPlanes)
            QRXPropertyStore::setProperty(QRXProperty::kPlaneManager, planes);
        auto const popup = makePopup();
        EXPECT_EQ(labelOf(popup->getLightDiffuseSlider()), "Diffuse: 0.00");
        EXPECT_EQ(labelOf(popup->getLightSpecularSlider()), "Specular: 0.00");
        EXPECT_EQ(labelOf(popup->getAxisColorSlider()), "Color: 0.70");
        EXPECT_EQ(labelOf(popup->getAxisAlphaSlider()), "Alpha: 0.70");
        // The 0.35 is the opacity of a plane manager nobody has changed; without a manager the
        // slider stays at zero.
        EXPECT_EQ(labelOf(popup->getPlaneOpacitySlider()),
                  withPlanes ? "Plane Opacity: 0.35" : "Plane Opacity: 0.00");
        EXPECT_EQ(labelOf(popup->getMaterialEditor()->getShininessSlider()), "Shininess: 0.00");
        EXPECT_TRUE(mAxisColors.empty()) << "nothing is applied without the UI manager";
        EXPECT_FALSE(popup->getModelSceneView());
        EXPECT_EQ(popup->getMinimumSize().width, 400);
    }
}

TEST_F(DevelopPopupTest, AxisSlidersSetBothFactorsOnceTheUIManagerExists)
{
    auto const popup = makePopup();
    // A UI manager without a 3D view leaves the popup unbound.
    auto const manager =
        std::make_shared<Quoravex::cUIManager>(nullptr, nullptr, Quoravex::sUIManagerPanes{});
    // Put in after the popup was made and without a property change, so the popup has to look the
    // manager up when a slider moves.
    mUIServices->mUIManager = manager;
    move(popup->getAxisColorSlider(), 0.25f);
    move(popup->getAxisAlphaSlider(), 0.5f);
    move(popup->getAxisColorSlider(), 1.0f);
    // Each move sends both factors, the unmoved one with its current value: first 0.25 with the
    // initial alpha 0.7, then the same 0.25 with 0.5, then 1.0 with 0.5.
    EXPECT_EQ(mAxisColors,
              (std::vector<std::pair<float, float>>{{0.25f, 0.7f}, {0.25f, 0.5f}, {1.0f, 0.5f}}));
    EXPECT_EQ(labelOf(popup->getAxisColorSlider()), "Color: 1.00");
    EXPECT_EQ(labelOf(popup->getAxisAlphaSlider()), "Alpha: 0.50");
}

TEST_F(DevelopPopupTest, PlaneOpacityFollowsAndDrivesThePlaneManager)
{
    auto const planes = std::make_shared<Quoravex::cPlaneManager>();
    // Set before the popup exists, so its first label already shows 0.60 instead of the default.
    planes->setPlaneOpacity(0.6f);
    mServices->mPlaneManager = planes;
    QRXPropertyStore::setProperty(QRXProperty::kPlaneManager, planes);
    auto const popup = makePopup();
    EXPECT_EQ(labelOf(popup->getPlaneOpacitySlider()), "Plane Opacity: 0.60");
    move(popup->getPlaneOpacitySlider(), 0.3f);
    EXPECT_FLOAT_EQ(planes->getPlaneOpacity(), 0.3f);
    EXPECT_EQ(labelOf(popup->getPlaneOpacitySlider()), "Plane Opacity: 0.30");
}

TEST_F(DevelopPopupTest, PropertyChangesAfterThePopupEndedReachNothing)
{
    // The returned pointer is dropped at once, which ends the popup. The two property changes
    // below would call into it if its slots were still connected.
    makePopup().reset();
    QRXPropertyStore::setProperty(QRXProperty::kPlaneManager, std::make_shared<Quoravex::cPlaneManager>());
    QRXPropertyStore::setProperty(QRXProperty::kUIManager, std::shared_ptr<Quoravex::cUIManager>());
    SUCCEED() << "the sanitizer sees no use after free";
}

TEST(MaterialEditor, SlidersWriteTheMaterialAndAnnounceIt)
{
    auto editor = std::make_shared<Quoravex::cMaterialEditor>();
    editor->initialize();
    int changes = 0;
    // The address of the counter serves only as the key of this connection.
    editor->mMaterialChangedEvent.connect(&changes, [&] { ++changes; });

    // Without a material the sliders only relabel.
    move(editor->getDiffuseSlider(), 0.3f);
    EXPECT_EQ(labelOf(editor->getDiffuseSlider()), "Diffuse: 0.30");
    EXPECT_EQ(changes, 0);

    auto material = std::make_shared<zopGraphics::cMaterial>();
    // Red differs from green and blue on purpose: the label below reads 0.40, the red value, where
    // a mean of the three would read 0.20.
    material->setAmbientColor({0.4f, 0.1f, 0.1f});
    material->setShininess(0.75f);
    editor->setMaterial(material);
    EXPECT_EQ(labelOf(editor->getAmbientSlider()), "Ambient: 0.40");
    EXPECT_EQ(labelOf(editor->getShininessSlider()), "Shininess: 0.75");

    // Pairs a slider with a function that reads one value back from the material. The colour
    // readers use different channels, so writing red alone would not pass.
    struct sCase
    {
        std::shared_ptr<cLabeledSlider> mSlider;
        std::function<float()> mRead;
    };
    auto const& m = *material;
    for (sCase const& row : {sCase{editor->getAmbientSlider(), [&] { return m.getAmbientColor().blue; }},
                             sCase{editor->getDiffuseSlider(), [&] { return m.getDiffuseColor().green; }},
                             sCase{editor->getSpecularSlider(), [&] { return m.getSpecularColor().red; }},
                             sCase{editor->getEmissiveSlider(), [&] { return m.getEmissiveColor().blue; }},
                             sCase{editor->getShininessSlider(), [&] { return m.getShininess(); }}})
    {
        // Compares with the count just before the move, so that each slider has to announce
        // exactly one change of its own.
        int const before = changes;
        move(row.mSlider, 0.2f);
        EXPECT_FLOAT_EQ(row.mRead(), 0.2f) << labelOf(row.mSlider);
        EXPECT_EQ(changes, before + 1);
    }
}

TEST(MaterialEditor, AMaterialGivenBeforeTheSlidersExistIsKept)
{
    auto material = std::make_shared<zopGraphics::cMaterial>();
    material->setDiffuseColor({0.8f, 0.8f, 0.8f});
    material->setShininess(0.7f);
    auto editor = std::make_shared<Quoravex::cMaterialEditor>();
    // The material arrives before initialize() has made the sliders. Setting them up must take
    // over its values and not write their starting zeros into it, so the material is checked as
    // well as the label.
    editor->setMaterial(material);
    editor->initialize();
    EXPECT_FLOAT_EQ(material->getDiffuseColor().red, 0.8f);
    EXPECT_FLOAT_EQ(material->getShininess(), 0.7f);
    EXPECT_EQ(labelOf(editor->getDiffuseSlider()), "Diffuse: 0.80");
}
