/*
 * Checks the pin editor popup against a real pin in a real pin set, with a manager that offers the
 * whole small anatomy as candidates. SetUp puts the database and the manager into services and
 * properties, adds a pin labelled "Old" and gives it to the popup. The tests drive the controls by
 * firing their events and read the pin back. A listener on the pin set counts the reported
 * changes, because typing alters the pin at once but is reported as one change when the editing
 * ends.
 */
#include "../../morphidex/MorphidexTestSupport.h"
#include "PopupProperties.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/popups/cPinStructureCandidates.h"
#include "ui/cButton.h"
#include "ui/cImageButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cTextField.h"
#include "ui/cToggleButton.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Quoravex::cPinEditorPopup;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using zopVolumeApp::cPin;
using zopVolumeApp::PinPtr;

// Offers every structure of the database, filtered by the typed text.
class cAllStructuresPinManager : public zopVolumeApp::cPinManager
{
public:
    explicit cAllStructuresPinManager(std::shared_ptr<zopMorphidex::cMorphidex> morphidex)
        : mMorphidex(std::move(morphidex))
    {
    }

    // Ignores the pin and the set type. The flag goes with the list: it tells the caller that
    // these are all structures, not just those found for the pin.
    zopMorphidex::StructureList relatedStructures(cPin const&, zopVolumeApp::PinSetType,
                                                  bool& allStructures) override
    {
        allStructures = true;
        return mMorphidex->getStructureList();
    }

private:
    std::shared_ptr<zopMorphidex::cMorphidex> mMorphidex;
};

class PinEditorPopupTest : public PopupPropertiesTest
{
protected:
    // The order matters: the services and properties are in place before the popup is created, and
    // the pin is in its set before the popup gets it.
    void SetUp() override
    {
        mMorphidex = morphidexFixtures::loadDatabase(morphidexFixtures::smallAnatomy());
        mManager = std::make_shared<cAllStructuresPinManager>(mMorphidex);
        mServices->mMorphidex = mMorphidex;
        mServices->mPinManager = mManager;
        QRXPropertyStore::setProperty(QRXProperty::kMorphidex, mMorphidex);
        // Stored as a pointer to the base class, because a property value is read back by its
        // exact type.
        QRXPropertyStore::setProperty(QRXProperty::kPinManager,
                                      std::shared_ptr<zopVolumeApp::cPinManager>(mManager));
        mSet = std::make_shared<zopVolumeApp::cPinSet>("User3DPins", zopVolumeApp::kPinSetTypeUser3D,
                                                       std::make_shared<zopVolumeApp::cPinStateApplier>(true),
                                                       nullptr);
        mManager->addPinSet(mSet, zopVolumeApp::kPinSetTypeUser3D);
        mSet->getListChangedEvent().connect(this,
                                            [this](zopCore::ListChangeType type, PinPtr const&)
                                            {
                                                // Counts one kind of list change only. The pin "Old"
                                                // is added with this slot already connected, and the
                                                // count is still 0 afterwards.
                                                if (type == zopCore::ListChangeType(2))
                                                    ++mPinChanges;
                                            });
        mPin = addPin("Old");
        mPopup = cPinEditorPopup::create(nullptr);
        mPopup->setPin(mPin, zopVolumeApp::kPinSetTypeUser3D, nullptr);
    }
    void TearDown() override
    {
        // The popup goes first, while the pin, its set and the manager still exist; then the set
        // is taken out of the manager.
        mPopup.reset();
        mManager->removePinSet(zopVolumeApp::kPinSetTypeUser3D);
        PopupPropertiesTest::TearDown();
    }

    PinPtr addPin(std::string const& label)
    {
        auto pin = std::make_shared<cPin>(zopVolumeApp::kPinSetTypeUser3D, 0, nullptr);
        pin->setLabel(zopCore::cString(label));
        pin->setVisible(true);
        mSet->addPin(pin);
        return pin;
    }

    // Plays one whole editing session: began, each text in turn, ended. The popup needs the first
    // event to know which text to compare with at the end.
    void type(std::vector<std::string> const& texts)
    {
        auto const field = mPopup->getLabelField();
        field->editingBegan.fire();
        for (std::string const& text : texts)
            field->setText(zopCore::cString(text));
        field->editingEnded.fire();
    }

    std::string label() const { return mPin->getLabel().toStdString(); }

    std::shared_ptr<zopMorphidex::cMorphidex> mMorphidex;
    std::shared_ptr<cAllStructuresPinManager> mManager;
    std::shared_ptr<zopVolumeApp::cPinSet> mSet;
    PinPtr mPin;
    std::shared_ptr<cPinEditorPopup> mPopup;
    int mPinChanges = 0;
};

TEST_F(PinEditorPopupTest, TypingRenamesThePinWithOneChangePerEditing)
{
    EXPECT_EQ(mPopup->getLabelText().toStdString(), "Old");
    mPopup->getLabelField()->editingBegan.fire();
    // Each text renames the pin immediately, but the count must stay at 0 until editingEnded.
    mPopup->getLabelField()->setText("N");
    EXPECT_EQ(label(), "N");
    mPopup->getLabelField()->setText("New");
    EXPECT_EQ(label(), "New");
    EXPECT_EQ(mPopup->getLabelText().toStdString(), "New");
    EXPECT_EQ(mPinChanges, 0);
    mPopup->getLabelField()->editingEnded.fire();
    EXPECT_EQ(mPinChanges, 1);

    // Back to the text it had when the editing began: no change to undo.
    type({"Newer", "New"});
    EXPECT_EQ(mPinChanges, 1);
    // A change made elsewhere reaches the field.
    mPin->setLabel("Elsewhere");
    EXPECT_EQ(mPopup->getLabelText().toStdString(), "Elsewhere");
}

TEST_F(PinEditorPopupTest, CompletionAttachesTheStructure)
{
    auto const field = mPopup->getLabelField();
    auto const texts = field->completionsFor("hea");
    // "Head" and "Heart" hold the text, in the database's order.
    ASSERT_EQ(texts.size(), 2u);
    // Upper case finds "Heart" as well, so the comparison ignores case; the fourth letter rules
    // out "Head".
    ASSERT_EQ(field->completionsFor("HEAR").size(), 1u);
    field->editingBegan.fire();
    // The row refers to the list filtered last. The argument is evaluated before the event fires,
    // so that list is the one for "hear", where row 0 is the heart with id 6.
    field->completionSelected.fire(0, field->completionsFor("hear")[0]);
    field->editingEnded.fire();
    EXPECT_EQ(mPin->getStructureId(), 6);
    EXPECT_EQ(label(), "Heart");
    // The label now comes from the structure and is no longer a typed text.
    EXPECT_EQ(mPin->getLabelMode(), zopVolumeApp::kPinLabelStructureText);
    EXPECT_EQ(mPopup->getStructureLabel()->text().toStdString(), "Heart");
    EXPECT_EQ(mPinChanges, 1);
    // Not found under its position: the structure can be cleared.
    EXPECT_TRUE(mPopup->getClearStructureButton()->isVisible());
    // A row past the list changes nothing.
    field->completionSelected.fire(5, "x");
    EXPECT_EQ(mPin->getStructureId(), 6);

    // Clearing removes only the link: the id returns to 0, while "Heart" stays as a custom label.
    mPopup->getClearStructureButton()->actionEvent.fire();
    EXPECT_EQ(mPin->getStructureId(), 0);
    EXPECT_EQ(label(), "Heart");
    EXPECT_EQ(mPin->getLabelMode(), zopVolumeApp::kPinLabelCustom);
    EXPECT_FALSE(mPopup->getClearStructureButton()->isVisible());
    EXPECT_TRUE(mPopup->getStructureLabel()->text().isEmpty());
}

TEST_F(PinEditorPopupTest, LabelButtons)
{
    for (char const* other : {"1", "2", "4"})
        addPin(other);
    // The pin now shares "1" with another pin. With 1, 2 and 4 in use elsewhere, the lowest free
    // number is 3.
    mPin->setLabel("1");
    mPopup->getNumberButton()->actionEvent.fire();
    EXPECT_EQ(label(), "3");
    // Its own label never blocks a number.
    mPopup->getNumberButton()->actionEvent.fire();
    EXPECT_EQ(label(), "3");

    mPopup->getStructureNameButton()->actionEvent.fire();
    // No structure is attached, so the structure's name is empty and so is the label.
    EXPECT_EQ(label(), "");
    EXPECT_EQ(mPin->getLabelMode(), zopVolumeApp::kPinLabelStructureText);
}

TEST_F(PinEditorPopupTest, SwatchesFollowAndSetThePinColour)
{
    auto const& swatches = mPopup->getColorButtons();
    ASSERT_EQ(swatches.size(), 9u);
    // A new pin starts with the colour of the first swatch.
    EXPECT_TRUE(swatches[0]->toggleState());
    swatches[2]->toggle(false);
    EXPECT_EQ(mPin->getColor(), (zopMath::Color3<float>{0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(swatches[0]->toggleState());
    // None of the nine swatches has this colour, so the change has to clear the mark on the third
    // one and set no other.
    mPin->setColor({0.5f, 0.25f, 0.0f});
    for (auto const& swatch : swatches)
        EXPECT_FALSE(swatch->toggleState());
}

TEST_F(PinEditorPopupTest, DeleteReturnAndEmptyPin)
{
    mPopup->setVisible(true);
    // The listeners report through this reference. It starts as "pass on", so the popup itself has
    // to write kKeyConsumed.
    int action = zopUI::kKeyPassOn;
    zopUI::cKeyEvent const returnKey(zopUI::kKeyTyped, 13, zopUI::kKeyEnter, 0, false,
                                     mPopup->getLabelField());
    mPopup->getLabelField()->keyListeners.fire(returnKey, action);
    EXPECT_EQ(action, zopUI::kKeyConsumed);
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_FALSE(mPopup->isDeleteRequested());

    // Return closed the popup, so it is shown again to let the delete button prove that it closes
    // it too.
    mPopup->setVisible(true);
    mPopup->getDeleteButton()->actionEvent.fire();
    EXPECT_TRUE(mPopup->isDeleteRequested());
    EXPECT_FALSE(mPopup->isVisible());

    // Taking the pin away also resets what belonged to it: the delete request, the text, the
    // candidates and the marked swatch.
    mPopup->setPin(nullptr, zopVolumeApp::kPinSetTypeUser3D, nullptr);
    EXPECT_FALSE(mPopup->isDeleteRequested());
    EXPECT_TRUE(mPopup->getLabelText().isEmpty());
    EXPECT_TRUE(mPopup->getStructureCandidates()->getFilteredTexts().empty());
    for (auto const& swatch : mPopup->getColorButtons())
        EXPECT_FALSE(swatch->toggleState());
    // Without a pin the controls change nothing.
    mPopup->getNumberButton()->actionEvent.fire();
    // The fixture still owns the pin the popup had before, and its label shows that the button no
    // longer reaches it.
    EXPECT_EQ(label(), "Old");
}

TEST(PinEditorCompletions, RowsFollowTheInterfaceLanguage)
{
    for (auto const& [locale, height] : {std::pair{"en", 24}, std::pair{"de", 36}})
    {
        // Holds the locale for one pass. The popup is created inside it, so its row height is
        // chosen under that language: 24 for English, 36 for German.
        morphidexFixtures::cLocaleScope const scope(locale);
        auto popup = cPinEditorPopup::create(nullptr);
        EXPECT_EQ(popup->getLabelField()->popupListRowHeight(), height) << locale;
    }
}

} // namespace
