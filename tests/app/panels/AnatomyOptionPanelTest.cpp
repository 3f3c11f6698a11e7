/*
 * Checks the option panel above the anatomy lists: which buttons it builds, how its search opens
 * and closes, and how its dataset buttons and Reset button follow the dataset manager. Constructor
 * flags and the pin property decide what is built, so they are set before initialize; later
 * changes reach the panel through properties and events that the tests set and fire. Captions and
 * icons come from static functions and are tested without a panel.
 */
#include "../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/panels/cAnatomyOptionPanel.h"
#include "core/cNativeLocalization.h"
#include "io/cPath.h"
#include "math/Color4.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cTextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Quoravex::cAnatomyOptionPanel;
using Quoravex::QRXProperty;
using Properties = zopCore::cPropertyStore<QRXProperty>;
using DatasetPtr = std::shared_ptr<Quoravex::cQuoravexDataset>;

namespace
{

// Gives the tests a way to list datasets by hand instead of loading them from files.
class cListedDatasetManager : public Quoravex::cDatasetManager
{
public:
    // Appending keeps the datasets in the order of the calls.
    void add(DatasetPtr const& dataset) { insertDataset(dataset, kAppend); }
};

// The folder does not exist; identifier and name are all that these tests need, so no dataset
// files are involved.
DatasetPtr makeDataset(char const* identifier, char const* name)
{
    return std::make_shared<Quoravex::cQuoravexDataset>(
        json11::Json::object{{"identifier", identifier}, {"name", name}}, zopIO::cPath("/nonexistent/"));
}

int pressKey(zopUI::cSearchField& field, int key)
{
    // A listener that claims the key overwrites this value, so kKeyPassOn comes back when none
    // did.
    int action = zopUI::kKeyPassOn;
    field.keyListeners.fire(zopUI::cKeyEvent(zopUI::kKeyPressed, key, key, 0, false, nullptr), action);
    return action;
}

class AnatomyOptionPanel : public ::testing::Test
{
protected:
    cStateServicesScope mServices;

    // Clears the three properties after every test, including tests that set none of them, so that
    // no value carries over into the next.
    void TearDown() override
    {
        for (auto id :
             {QRXProperty::kPinFeatures, QRXProperty::kDatasetManager, QRXProperty::kHighlightColor})
            Properties::removeProperty(id);
    }
};

} // namespace

TEST_F(AnatomyOptionPanel, ButtonsFollowTheOptionsThePinFeatureAndTheHighlightColour)
{
    // The pin property is set before the panel is made, because the presence of the hide button is
    // decided while the panel is being built.
    Properties::setProperty(QRXProperty::kPinFeatures, false);
    // The first flag brings the search field and its button, the second the collapse button. The
    // two panels use opposite flags, so each part is seen both present and absent.
    auto index = std::make_shared<cAnatomyOptionPanel>(true, false);
    index->initialize();
    EXPECT_FALSE(index->getHidePinsButton());
    EXPECT_TRUE(index->getSearchField() && index->getSearchButton());
    EXPECT_FALSE(index->getCollapseButton());

    Properties::setProperty(QRXProperty::kPinFeatures, true);
    auto tree = std::make_shared<cAnatomyOptionPanel>(false, true);
    tree->initialize();
    EXPECT_TRUE(tree->getHidePinsButton());
    EXPECT_FALSE(tree->getSearchField() || tree->getSearchButton());
    int collapsed = 0;
    // The counter's address identifies the listener to the event.
    tree->mCollapseEvent.connect(&collapsed, [&] { ++collapsed; });
    tree->getCollapseButton()->actionEvent.fire();
    EXPECT_EQ(collapsed, 1);

    // The highlight button's picture follows the chosen colour.
    auto const initial = tree->getHighlightColorButton()->imageSet();
    // The colour changes after initialisation, so a new picture can only come from the panel
    // reacting to the property.
    Properties::setProperty(QRXProperty::kHighlightColor, zopMath::Color4<unsigned char>(200, 0, 0, 255));
    EXPECT_NE(tree->getHighlightColorButton()->imageSet(), initial);
    EXPECT_TRUE(tree->getHighlightColorButton()->imageSet());
}

TEST_F(AnatomyOptionPanel, SearchOpensEmptyAndEscapeClosesIt)
{
    auto panel = std::make_shared<cAnatomyOptionPanel>(true, false);
    panel->initialize();
    auto& field = *panel->getSearchField();
    auto& button = *panel->getSearchButton();
    EXPECT_EQ(panel->getCardLayout()->getVisibleComponent(), 0u);

    // Text is left in the field before the search opens, to show that opening clears it.
    field.setText("lung");
    // Changing the toggle state is enough to open the search; no click is simulated.
    button.setToggleState(true);
    EXPECT_TRUE(panel->isSearchShown());
    EXPECT_EQ(panel->getCardLayout()->getVisibleComponent(), 1u);
    EXPECT_TRUE(field.text().isEmpty());

    field.setText("hea");
    EXPECT_EQ(pressKey(field, 'a'), zopUI::kKeyPassOn);
    EXPECT_TRUE(panel->isSearchShown());
    // 27 is the character code of Escape. The key is consumed, and the card, the button and the
    // text all go back to their closed state.
    EXPECT_EQ(pressKey(field, 27), zopUI::kKeyConsumed);
    EXPECT_FALSE(panel->isSearchShown());
    EXPECT_EQ(panel->getCardLayout()->getVisibleComponent(), 0u);
    EXPECT_FALSE(button.toggleState());
    EXPECT_TRUE(field.text().isEmpty());
}

TEST_F(AnatomyOptionPanel, DatasetCaptionsAndImagesByIdentifierPrefix)
{
    // One identifier with the caption, image name and symbol name expected for it. The symbol is
    // empty where the image is the dataset's own and set where the general dataset icon is used.
    struct sCase
    {
        char const* mIdentifier;
        std::string mCaption;
        std::string mImage;
        std::string mSymbol;
    };
    // Captions are compared through the same string lookup, so the expected values do not depend
    // on the language.
    auto const text = [](int id) { return zopCore::cNativeLocalization::getString(id).toStdString(); };
    // The cases cover an identifier equal to its prefix, longer ones, one in other letter case,
    // and an unknown one that falls back to "Dataset" and the general icon. The knee case has a
    // caption of its own but shares the general icon.
    for (sCase const& c :
         {sCase{"net.nolvane.qrm.body", text(674), "panels/MaleIcon", ""},
          sCase{"NET.NOLVANE.QRM.body.more", text(674), "panels/MaleIcon", ""},
          sCase{"net.nolvane.qrf", text(675), "panels/FemaleIcon", ""},
          sCase{"net.nolvane.qcf.knee", text(754), "panels/DatasetIcon", "cylinder.split.1x2"},
          sCase{"net.nolvane.Brevane.brain", text(755), "panels/BrainIcon", ""},
          sCase{"org.example.other", "Dataset", "panels/DatasetIcon", "cylinder.split.1x2"}})
    {
        DatasetPtr const dataset = makeDataset(c.mIdentifier, "Body");
        EXPECT_EQ(cAnatomyOptionPanel::getDatasetCaption(dataset).toStdString(), c.mCaption) << c.mIdentifier;
        EXPECT_EQ(cAnatomyOptionPanel::getDatasetIcon(dataset),
                  (std::pair<std::string, std::string>{c.mImage, c.mSymbol}))
            << c.mIdentifier;
    }
    // A null dataset is allowed and gets the general caption.
    EXPECT_EQ(cAnatomyOptionPanel::getDatasetCaption(nullptr), "Dataset");
}

TEST_F(AnatomyOptionPanel, DatasetButtonsFollowTheCurrentDatasetAndItsMovedModels)
{
    auto manager = std::make_shared<cListedDatasetManager>();
    DatasetPtr const male = makeDataset("net.nolvane.qrm", "Male body");
    DatasetPtr const female = makeDataset("net.nolvane.qrf", "Female body");
    manager->add(male);
    manager->add(female);
    // Shares its identifier with the first dataset. The tool tip "Male body" checked below shows
    // that the button for that one is still found by the dataset itself.
    manager->add(makeDataset("net.nolvane.qrm", "Second male"));
    Properties::setProperty(QRXProperty::kDatasetManager,
                            std::shared_ptr<Quoravex::cDatasetManager>(manager));
    // The manager is filled and published by both routes before the panel initialises, so the
    // dataset buttons can be looked up right afterwards.
    mServices->mDatasetManager = manager;
    auto panel = std::make_shared<cAnatomyOptionPanel>(false, true);
    panel->initialize();

    auto const maleButton = panel->getDatasetButton(male);
    auto const femaleButton = panel->getDatasetButton(female);
    ASSERT_TRUE(maleButton && femaleButton);
    EXPECT_EQ(maleButton->getToolTip(), "Male body");
    // The lookup works in the other direction as well, from button to dataset.
    EXPECT_EQ(panel->getButtonDataset(femaleButton), female);

    // The arguments are the new dataset and the one left. Going to the female body and back to the
    // male one shows that the button of the dataset left is switched off again.
    manager->mDatasetChangedEvent.fire(female, nullptr);
    manager->mDatasetChangedEvent.fire(male, female);
    EXPECT_TRUE(maleButton->toggleState());
    EXPECT_FALSE(femaleButton->toggleState());
    // A click on the current dataset's button changes nothing.
    maleButton->toggle(false);
    // The click would have switched the button off, but one button has to stay on for the current
    // dataset.
    EXPECT_TRUE(maleButton->toggleState());

    // The Reset button shows while a model of the current dataset is moved.
    auto const& reset = *panel->getResetButton();
    male->getTransformedModelsEvent().fire(false);
    EXPECT_FALSE(reset.isVisible());
    male->getTransformedModelsEvent().fire(true);
    EXPECT_TRUE(reset.isVisible());
    // The female body is not current, so its report that nothing is moved must not hide the button
    // that the male body's models brought up.
    female->getTransformedModelsEvent().fire(false);
    EXPECT_TRUE(reset.isVisible());
}
