/*
 * Opens the highlight colour popup and the pin editor over a small GTK frame, and checks both
 * their widgets and the state behind them. The colour popup takes its colour and palettes from the
 * property store and writes the choice back there. The pin editor is opened by the pin manager,
 * edits the pin's label directly and reports a deletion through a callback, leaving the removal to
 * the caller. The fixture installs the GTK factory before it creates any component and removes it
 * after the frame is gone.
 */
#include "../../../morphidex/MorphidexTestSupport.h"
#include "../../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/popups/cColorSelectionPanel.h"
#include "app/popups/cHighlightColorPopup.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/views/cQRXPinManager.h"
#include "ui/cButton.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cLabel.h"
#include "ui/cTextField.h"
#include "ui/cToggleButton.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkPopupWindow.h"
#include "uibase/cColorPalette.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace zopUI;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

namespace
{

using Color = Quoravex::cHighlightColorPopup::Color;

// A frame with one button that the popups hang from.
class PopupsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        if (HasFatalFailure())
            return;
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        mFrame = cFrame::create("Popups");
        auto layout = std::make_shared<cCustomLayoutManager>();
        mFrame->setLayoutManager(layout);
        mOwner = std::make_shared<cButton>("Options");
        // The button spans y 20 to 52 in a frame 420 high, which leaves 368 below it for a popup.
        layout->addComponent(mOwner, Bounds{20, 20, 120, 32});
        mFrame->setBounds({0, 0, 480, 420});
        mFrame->setDisplayable(true);
        ASSERT_TRUE(ui_test::waitUntilDrawn(static_cast<GtkWidget*>(mOwner->getNativeHandle())));
    }
    void TearDown() override
    {
        // The popup hangs from a button in the frame, so it is taken down before the frame. It is
        // null in a test that leaves its popup to the pin manager.
        if (mPopup)
            mPopup->setDisplayable(false);
        mPopup.reset();
        mFrame->setDisplayable(false);
        mFrame.reset();
        cNativeComponentFactory::set(nullptr);
        // Covers what both tests publish: the colour test sets the first two, the pin test the
        // last two. A property added to a test belongs here too, or it reaches the tests that
        // follow.
        for (auto id : {QRXProperty::kHighlightColor, QRXProperty::kColorPalettes, QRXProperty::kPinManager,
                        QRXProperty::kMorphidex})
            QRXPropertyStore::removeProperty(id);
    }

    // Shows the popup below the button and saves what it shows.
    void showAndShoot(std::string const& name, Size const& size)
    {
        // mPopup must be set by the test. Anchor, side and size are given before the popup is
        // shown, so that it opens in place.
        mPopup->setAttachComponent(mOwner);
        mPopup->setPreferredAlignment(kPopupBelow);
        mPopup->setBounds({0, 0, size.width, size.height});
        mPopup->setDisplayable(true);
        mPopup->setVisible(true);
        auto const peer = std::dynamic_pointer_cast<cGtkPopupWindow>(mPopup->getNativeComponent());
        ASSERT_TRUE(peer);
        GtkWidget* popover = peer->getPopover()->widget();
        // Mapping comes before drawing, and a screenshot taken earlier could miss the content.
        ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(popover); }));
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        ui_test::saveScreenshot(popover, name);
    }

    std::shared_ptr<cFrame> mFrame;
    std::shared_ptr<cButton> mOwner;
    // Set by a test that creates its own popup, so that TearDown can close it even after a failed
    // assertion.
    std::shared_ptr<cPopupWindow> mPopup;
};

} // namespace

TEST_F(PopupsWindow, HighlightColourPopupChoosesASwatch)
{
    auto warm = std::make_shared<cColorPalette>("Warm");
    warm->setColors(std::vector<cColorPalette::Color>{{230, 60, 50, 255},
                                                      {250, 150, 40, 255},
                                                      {250, 220, 60, 255},
                                                      {120, 200, 90, 255},
                                                      {60, 150, 230, 255},
                                                      {150, 90, 200, 255}});
    auto cool = std::make_shared<cColorPalette>("Cool");
    cool->setColors(std::vector<cColorPalette::Color>{{60, 150, 230, 255}});
    // This is the second warm colour, so swatch 1 should come up selected. Both properties are
    // stored before the popup is created.
    QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, Color{250, 150, 40, 255});
    QRXPropertyStore::setProperty(QRXProperty::kColorPalettes,
                                  Quoravex::cHighlightColorPopup::Palettes{warm, cool});
    auto popup = Quoravex::cHighlightColorPopup::create();
    // The local pointer keeps the derived type for the getters below, while mPopup serves the
    // fixture.
    mPopup = popup;
    showAndShoot("popups-highlight-colour", {280, 150});
    // The reset and more buttons show their pictures.
    for (auto const& button : {popup->getResetButton(), popup->getMoreButton()})
    {
        auto* const widget = static_cast<GtkWidget*>(button->getNativeHandle());
        ASSERT_TRUE(GTK_IS_BUTTON(widget));
        EXPECT_TRUE(GTK_IS_IMAGE(gtk_button_get_child(GTK_BUTTON(widget))));
    }
    auto const& swatches = popup->getColorSelectionPanel()->getSwatches();
    // Six swatches mean the warm palette is showing, since the cool one has a single colour.
    ASSERT_EQ(swatches.size(), 6u);
    EXPECT_TRUE(swatches[1]->toggleState());

    // Swatch 4 is {60, 150, 230, 255}. Toggling it must both store that colour and close the
    // popup, as nothing else here hides it.
    swatches[4]->toggle(false);
    // The parentheses around Color keep the preprocessor from splitting the macro's argument at
    // the commas inside the braces.
    EXPECT_EQ(QRXPropertyStore::getProperty<Color>(QRXProperty::kHighlightColor), (Color{60, 150, 230, 255}));
    EXPECT_FALSE(popup->isVisible());
}

// A pin placed on the heart is renamed by typing into the pin editor, and
// deleted with its Delete Pin button, as the user does it.
TEST_F(PopupsWindow, PinEditorRenamesAndDeletesAPin)
{
    morphidexFixtures::cLocaleScope const english("en");
    auto const morphidex = morphidexFixtures::loadDatabase(morphidexFixtures::smallAnatomy());
    cStateServicesScope services;
    services->mMorphidex = morphidex;
    QRXPropertyStore::setProperty(QRXProperty::kMorphidex, morphidex);
    auto manager = std::make_shared<Quoravex::cQRXPinManager>();
    services->mPinManager = manager;
    // The explicit type hands the store a pointer to the base cPinManager, not the derived one
    // make_shared returned.
    QRXPropertyStore::setProperty(QRXProperty::kPinManager,
                                  std::shared_ptr<zopVolumeApp::cPinManager>(manager));
    auto set = std::make_shared<zopVolumeApp::cPinSet>("User3DPins", zopVolumeApp::kPinSetTypeUser3D,
                                                       std::make_shared<zopVolumeApp::cPinStateApplier>(true),
                                                       nullptr);
    manager->addPinSet(set, zopVolumeApp::kPinSetTypeUser3D);
    // The pin starts with the same text as the name of its structure, "Heart", so the later checks
    // can tell a renamed pin from a renamed structure.
    auto pin =
        std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, 6, morphidex->getStructure(6));
    pin->setLabel("Heart");
    set->addPin(pin);

    // The view that opened the editor removes the pin when asked to.
    std::vector<zopVolumeApp::PinEditAction> actions;
    // The callback holds references to locals of this test, so it may run only while the test body
    // does.
    manager->showPinEditor(pin, nullptr, {60, 16, 0}, mOwner,
                           [&](zopVolumeApp::PinEditAction action)
                           {
                               actions.push_back(action);
                               if (action == zopVolumeApp::PinEditAction(1))
                                   set->removePin(pin);
                           });
    auto const popup = manager->getPinEditorPopup();
    ASSERT_TRUE(popup);
    auto const peer = std::dynamic_pointer_cast<cGtkPopupWindow>(popup->getNativeComponent());
    ASSERT_TRUE(peer);
    GtkWidget* popover = peer->getPopover()->widget();
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(popover); }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));

    // The text goes in through the desktop's entry, as typing leaves it.
    auto* const field = static_cast<GtkWidget*>(popup->getLabelField()->getNativeHandle());
    ASSERT_TRUE(GTK_IS_EDITABLE(field));
    // Setting the text makes the entry emit its change signal, and the wait follows the edit from
    // there to the pin's own label.
    gtk_editable_set_text(GTK_EDITABLE(field), "Apex");
    ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel().toStdString() == "Apex"; }))
        << pin->getLabel().toStdString();
    // The rename touches the pin alone; the structure keeps its name.
    EXPECT_EQ(popup->getStructureLabel()->text().toStdString(), "Heart");
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    ui_test::saveScreenshot(popover, "popups-pin-editor");
    // Delete Pin gets the whole height of its control, inside the popup.
    zopUI::Bounds const deleteBounds = popup->getDeleteButton()->getBounds();
    EXPECT_EQ(deleteBounds.height, popup->getDeleteButton()->getPreferredSize().height);
    // Two zero heights would satisfy the comparison above, so the height is also checked to be
    // positive.
    EXPECT_GT(deleteBounds.height, 0);
    EXPECT_LE(deleteBounds.width, popup->getBounds().width);

    // The label field has the keyboard, so the edit opened its completion list
    // over the rows below; Escape puts it away.
    ui_test::XInput input;
    // Counts a popover under the field only while it is mapped, so a list that exists but is
    // hidden reads as closed.
    auto const listShown = [&]
    {
        return ui_test::findWidget(field,
                                   [](GtkWidget* candidate) {
                                       return GTK_IS_POPOVER(candidate) && gtk_widget_get_mapped(candidate);
                                   }) != nullptr;
    };
    // The list has to be up before Escape is sent. Otherwise it could open afterwards and cover
    // the button that is clicked next.
    ASSERT_TRUE(ui_test::waitUntil(listShown));
    input.key(XK_Escape);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !listShown(); }));
    auto* const remove = static_cast<GtkWidget*>(popup->getDeleteButton()->getNativeHandle());
    // Aims at the middle of the button in its own coordinates: one of 100 by 32 is clicked at (50,
    // 16).
    input.click(remove, gtk_widget_get_width(remove) / 2.0, gtk_widget_get_height(remove) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !actions.empty(); }));
    // Exactly one action is expected, so the rename must not have reported one of its own.
    EXPECT_EQ(actions, (std::vector<zopVolumeApp::PinEditAction>{zopVolumeApp::PinEditAction(1)}));
    EXPECT_TRUE(set->getPins().empty());
    // The local pointer keeps the pin alive after its removal from the set, and the new label
    // stays with it.
    EXPECT_EQ(pin->getLabel().toStdString(), "Apex");
    manager->removePinSet(zopVolumeApp::kPinSetTypeUser3D);
}
