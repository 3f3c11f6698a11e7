/*
 * Drives the pin options popup against a pin manager whose bulk operations only record their
 * names, while its colour and mode handling stay those of the real base class. One test publishes
 * the manager before the popup is created and reads the state it opens with. The other creates the
 * popup first, hands the manager over later, and checks changes in both directions.
 */
#include "PopupProperties.h"
#include "app/popups/cColorSelectionPanel.h"
#include "app/popups/cPinOptionsPopup.h"
#include "ui/cImageButton.h"
#include "volumeapp/cPinManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Quoravex::cPinOptionsPopup;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

// Records the operations the popup calls on all pins.
class cRecordingPinManager : public zopVolumeApp::cPinManager
{
public:
    void hideAllPins() override { mCalls.push_back("hide pins"); }
    void hideAllLabels() override { mCalls.push_back("hide labels"); }
    void showAllLabels() override { mCalls.push_back("show labels"); }

    std::vector<std::string> mCalls;
};

class PinOptionsPopupTest : public PopupPropertiesTest
{
protected:
    // Has to run before the popup is created for the popup to open with this manager. The cast
    // stores a pointer to the base type, not to the recording class.
    void publish()
    {
        mServices->mPinManager = mManager;
        QRXPropertyStore::setProperty(QRXProperty::kPinManager,
                                      std::shared_ptr<zopVolumeApp::cPinManager>(mManager));
    }

    std::shared_ptr<cRecordingPinManager> mManager = std::make_shared<cRecordingPinManager>();
};

TEST_F(PinOptionsPopupTest, OpensShowingAManagerPublishedBefore)
{
    // Colour and mode are set before the popup exists, so it has to read them from the manager and
    // cannot rely on a change event.
    mManager->setNewPinColor({0.0f, 0.0f, 1.0f});
    mManager->setPinMode(1);
    publish();
    auto popup = cPinOptionsPopup::create();
    EXPECT_EQ(popup->getInsets(), (zopUI::Insets{10, 10, 10, 10}));
    auto const panel = popup->getColorSelectionPanel();
    EXPECT_EQ(panel->getPalette(), mManager->getPinColors());
    EXPECT_EQ(panel->getSwatches().size(), 9u);
    EXPECT_TRUE(panel->getSwatches()[2]->toggleState());
    EXPECT_TRUE(popup->getNumberToggle()->toggleState());
    EXPECT_FALSE(popup->getStructureNameToggle()->toggleState());
    // Marking the matching swatch while opening must not write another colour back to the manager.
    EXPECT_EQ(mManager->getNewPinColor(), (zopMath::Color3<float>{0.0f, 0.0f, 1.0f}));
}

TEST_F(PinOptionsPopupTest, ControlsDriveTheManagerAndFollowIt)
{
    auto popup = cPinOptionsPopup::create();
    // Nothing happens before the manager is handed.
    popup->getNumberToggle()->toggle(false);
    popup->getActionButtons()[0]->actionEvent.fire();
    EXPECT_TRUE(mManager->mCalls.empty());
    EXPECT_TRUE(popup->getColorSelectionPanel()->getSwatches().empty());

    popup->setPinManager(mManager);
    EXPECT_TRUE(popup->getStructureNameToggle()->toggleState());
    for (auto const& button : popup->getActionButtons())
        button->actionEvent.fire();
    // The buttons' order matters here: index 0 hides pins, 1 hides labels and 2 shows labels.
    EXPECT_EQ(mManager->mCalls, (std::vector<std::string>{"hide pins", "hide labels", "show labels"}));

    popup->getNumberToggle()->toggle(false);
    EXPECT_EQ(mManager->getPinMode(), 1);
    mManager->setPinMode(0);
    EXPECT_TRUE(popup->getStructureNameToggle()->toggleState());
    EXPECT_FALSE(popup->getNumberToggle()->toggleState());

    popup->getColorSelectionPanel()->getSwatches()[1]->toggle(false);
    EXPECT_EQ(mManager->getNewPinColor(), (zopMath::Color3<float>{0.0f, 1.0f, 0.0f}));
    // A colour outside the palette marks nothing and leaves the manager's colour.
    popup->getColorSelectionPanel()->setColor({1, 2, 3});
    EXPECT_EQ(mManager->getNewPinColor(), (zopMath::Color3<float>{0.0f, 1.0f, 0.0f}));

    // The popup stops listening when it goes.
    popup.reset();
    // The manager outlives the popup, so a connection left behind would call into a destroyed
    // object here.
    mManager->setPinMode(1);
}

} // namespace
