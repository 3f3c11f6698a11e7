/*
 * Checks the plane manager on its own: the planes it starts with, the opacity they share, and the
 * signals it sends when a plane changes. Changes go in through the manager or its planes and are
 * seen through its events and the clip-flag property. That property sits in the shared store and
 * outlasts a manager, so each test removes it at the end, by hand or through sClipFlagEvents.
 */
#include "app/base/QRXProperty.h"
#include "app/state/cPlaneManager.h"
#include "utilities/cPreferences.h"

#include <gtest/gtest.h>

#include <vector>

using Quoravex::cPlaneManager;
using Quoravex::QRXProperty;
using Store = Quoravex::QRXPropertyStore;
using namespace zopVolumeApp;

namespace
{
// Counts the clip-flag property's change events while it lives.
struct sClipFlagEvents
{
    sClipFlagEvents()
    {
        // Reads the value back from the store instead of the event's argument, so the record holds
        // what other readers of the property would get at that moment.
        Store::getPropertyEvent(QRXProperty::kPlanesClip)
            .connect(this, [this](QRXProperty, boost::any const&)
                     { mValues.push_back(Store::getBoolProperty(QRXProperty::kPlanesClip)); });
    }
    ~sClipFlagEvents()
    {
        // Disconnecting first keeps the removal below from calling into an object that is being
        // destroyed.
        Store::getPropertyEvent(QRXProperty::kPlanesClip).disconnect(this);
        Store::removeProperty(QRXProperty::kPlanesClip);
    }
    std::vector<bool> mValues;
};
} // namespace

TEST(PlaneManager, StartsWithThreeHiddenPlanesInAxisOrder)
{
    // Stands before the manager so that it hears the constructor's writes and is destroyed after
    // it.
    sClipFlagEvents clipFlag;
    cPlaneManager manager;
    ASSERT_EQ(manager.getPlanes().size(), 3u);
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        EXPECT_EQ(manager.getPlanes()[axis]->getAxis(), axis);
        EXPECT_EQ(manager.getPlane(axis), manager.getPlanes()[axis]);
        EXPECT_FLOAT_EQ(manager.getPlanes()[axis]->getOpacity(), 0.35f);
    }
    EXPECT_EQ(manager.getPlanes()[0]->getAxisName(), "Sagittal");
    EXPECT_EQ(manager.getPlanes()[2]->getAxisName(), "Axial");
    EXPECT_EQ(manager.getPlane(3), nullptr);
    EXPECT_FALSE(manager.isAnyPlaneDrawn());
    EXPECT_FALSE(Store::getBoolProperty(QRXProperty::kPlanesClip));
    EXPECT_EQ(clipFlag.mValues, std::vector<bool>(4, false)); // once at start, once per plane
}

// With no user store registered (a tool, or a test that dropped its store) the
// planes are made with the default slice shader.
TEST(PlaneManager, StartsWithoutUserPreferences)
{
    using zopUtilities::cPreferences;
    cPreferences::registerPreferences(cPreferences::kUserLocation, cPreferences::getDefaultFileName(),
                                      nullptr);
    {
        cPlaneManager manager;
        EXPECT_EQ(manager.getPlanes().size(), 3u);
    }
    Store::removeProperty(QRXProperty::kPlanesClip);
}

TEST(PlaneManager, OpacityFiresOnlyOnChangeAndReachesEveryPlane)
{
    cPlaneManager manager;
    std::vector<float> fired;
    manager.mPlaneOpacityChangedEvent.connect(&fired, [&fired](float value) { fired.push_back(value); });
    // One plane is drawn and two stay hidden, so the loop at the end covers both kinds.
    manager.getPlanes()[1]->setDrawState(kPlaneTranslucent);
    manager.setPlaneOpacity(manager.getPlaneOpacity());
    EXPECT_TRUE(fired.empty());
    manager.setPlaneOpacity(0.5f);
    EXPECT_EQ(fired, std::vector<float>{0.5f});
    for (auto const& plane : manager.getPlanes())
        EXPECT_FLOAT_EQ(plane->getOpacity(), 0.5f);
    Store::removeProperty(QRXProperty::kPlanesClip);
}

TEST(PlaneManager, DrawnFlagFiresOnEdgesAndClipFlagOnEveryChange)
{
    sClipFlagEvents clipFlag;
    cPlaneManager manager;
    // Drops the four values recorded while the manager was made.
    clipFlag.mValues.clear();
    std::vector<bool> drawn;
    manager.mPlanesDrawnChangedEvent.connect(&drawn, [&drawn](bool value) { drawn.push_back(value); });
    auto const& planes = manager.getPlanes();

    // The first drawn plane turns the drawn flag on; the second adds no event, and only hiding the
    // last one turns it off.
    planes[0]->setDrawState(kPlaneSliceImage);
    planes[1]->setDrawState(kPlaneOutline);
    EXPECT_EQ(drawn, std::vector<bool>{true});

    // Five plane changes give five clip events: false for the two above, true for this one and for
    // the two below.
    planes[0]->setClipState(kPlaneClipFront);
    EXPECT_TRUE(Store::getBoolProperty(QRXProperty::kPlanesClip));
    planes[1]->setDrawState(kPlaneNotDrawn);
    planes[0]->setDrawState(kPlaneNotDrawn);
    EXPECT_EQ(drawn, (std::vector<bool>{true, false}));
    // Leaving the image state keeps the clip state, so the flag stays set and
    // still fires for each change.
    EXPECT_EQ(clipFlag.mValues, (std::vector<bool>{false, false, true, true, true}));
}
