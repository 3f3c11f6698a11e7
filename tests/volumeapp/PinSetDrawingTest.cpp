/*
 * Tests how a pin set draws its members into scenes: one group per scene, one graphical pin per
 * member, with highlights, edit icons, label sizes and timed flashes on top. The fixture fills the
 * set with four labelled pins before it connects to the events, so the log starts empty and holds
 * only what a test causes. Scenes come from makeScene(), and most tests attach just one because
 * the pin lookup without a scene argument depends on it.
 */
#include "PinSceneFixtures.h"
#include "core/cExceptionBase.h"
#include "graphics/cFont.h"
#include "graphics/cText.h"
#include "uibase/cImageButtonImageSet.h"
#include "volumeapp/cGraphicalPin.h"

#include "ManualClockTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using pinfixtures::makePin;
using pinfixtures::TestPinScene;
using zopVolumeApp::cGraphicalPin;
using zopVolumeApp::cPinSet;
using zopVolumeApp::PinPtr;

class PinSetDrawingTest : public testing::Test
{
protected:
    PinSetDrawingTest()
    {
        // The depths matter to the text size test, which lists its expected sizes in this order:
        // beyond the far limit, nearer than the near limit, between them, and behind the camera.
        for (float z : {-4000.0f, -100.0f, -1000.0f, 50.0f})
        {
            PinPtr pin = makePin(zopVolumeApp::kPinSetTypeUser3D, {0.0f, 0.0f, z});
            pin->setLabel("Pin");
            pin->setTextVisible(true);
            mPins.push_back(pin);
        }
        mSet->addPins(mPins);
        mSet->getGraphicsChangedEvent().connect(this, [this] { mEvents.push_back("graphics"); });
        mSet->getPinSceneAddedEvent().connect(this, [this](std::shared_ptr<zopVolumeApp::cPinScene> const&)
                                              { mEvents.push_back("scene"); });
    }

    // The set holds its scenes weakly: the fixture keeps them.
    std::shared_ptr<TestPinScene> makeScene()
    {
        // These scenes have no dataset, and axis 3 is none of the three plane axes, so no plane
        // rule is involved.
        mScenes.push_back(std::make_shared<TestPinScene>(nullptr, 3, false));
        return mScenes.back();
    }

    // Held by shared_ptr so that the flash test can destroy the set while a flash is still
    // pending.
    std::shared_ptr<cPinSet> mSet = pinfixtures::makeSet(zopVolumeApp::kPinSetTypeUser3D, "User3DPins");
    std::vector<PinPtr> mPins;
    std::vector<std::string> mEvents;
    std::vector<std::shared_ptr<TestPinScene>> mScenes;
};

TEST_F(PinSetDrawingTest, AddingASceneDrawsEveryMember)
{
    auto scene = makeScene();
    mSet->addPinScene(scene);
    // One graphics event for each of the four pins, then the scene event: listeners of the latter
    // find the group already filled.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"graphics", "graphics", "graphics", "graphics", "scene"}));
    auto group = mSet->getPinSetNode(scene);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getName(), "User3DPins");
    EXPECT_EQ(group->getInspectionFlags(), 1);
    EXPECT_EQ(group->getNodes().count(), 4u);
    auto graphicalPin = mSet->getGraphicalPin(mPins[0]);
    ASSERT_NE(graphicalPin, nullptr);
    EXPECT_EQ(graphicalPin->getName(), "Pin");
    EXPECT_EQ(graphicalPin->getLabelText(), "Pin");
    EXPECT_EQ(graphicalPin->getLabelNode()->getSize(), zopMath::Vector2<float>(0.25f, 0.25f));

    mSet->removePin(mPins[1]);
    EXPECT_EQ(group->getNodes().count(), 3u);
    EXPECT_EQ(mSet->getGraphicalPin(mPins[1], scene), nullptr);
    mSet->removeAllPins();
    EXPECT_TRUE(group->getNodes().isEmpty());
}

TEST_F(PinSetDrawingTest, SinglePinLookupNeedsExactlyOneScene)
{
    // Passes only if the lookup throws with this exact message; a lookup that returns normally
    // reaches ADD_FAILURE.
    auto expectRequired = [this]
    {
        try
        {
            mSet->getGraphicalPin(mPins[0]);
            ADD_FAILURE() << "no failure";
        }
        catch (zopCore::cExceptionBase const& error)
        {
            EXPECT_EQ(std::string(error.what()), "Pin Scene required");
        }
    };
    expectRequired();
    auto first = makeScene();
    mSet->addPinScene(first);
    EXPECT_NE(mSet->getGraphicalPin(mPins[0]), nullptr);
    // The lookup is ambiguous with two scenes just as it is unanswerable with none, so both cases
    // must throw. Removing one scene makes it valid again.
    mSet->addPinScene(makeScene());
    expectRequired();
    mSet->removePinScene(first);
    EXPECT_NE(mSet->getGraphicalPin(mPins[0]), nullptr);
}

TEST_F(PinSetDrawingTest, HighlightTable)
{
    mSet->addPinScene(makeScene());
    PinPtr const pin = mPins[0];
    // Pure blue makes the lightening measurable: halfway to white turns (0, 0, 1) into (0.5, 0.5,
    // 1).
    pin->setColor({0.0f, 0.0f, 1.0f});
    // With the text off, an enabled label can only come from the highlight, as in the row for 2.
    pin->setTextVisible(false);
    auto graphicalPin = mSet->getGraphicalPin(pin);
    struct sCase
    {
        int mHighlight;
        float mRadius;
        zopMath::Color3<float> mColor;
        bool mLabel;
        int mIconState;
    };
    // The rows run in order on one pin, so each also proves that the effect of the row before is
    // undone: after 1 the radius must drop from 7.5 to 2.5, and after 2 the label must vanish. The
    // enlarged heads are 1.5 and 3 times the resting 2.5. The last row repeats 0 to check that the
    // icon state returns to rest as well.
    sCase const cases[] = {
        {5, 3.75f, {0.5f, 0.5f, 1.0f}, false, 0}, {0, 2.5f, {0.0f, 0.0f, 1.0f}, false, 0},
        {1, 7.5f, {0.0f, 0.0f, 1.0f}, false, 0},  {2, 2.5f, {0.5f, 0.5f, 1.0f}, true, 0},
        {3, 2.5f, {0.0f, 0.0f, 1.0f}, false, 2},  {4, 2.5f, {0.0f, 0.0f, 1.0f}, false, 1},
        {0, 2.5f, {0.0f, 0.0f, 1.0f}, false, 0},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mHighlight);
        mEvents.clear();
        mSet->setPinHighlight(pin, c.mHighlight);
        EXPECT_EQ(mEvents, std::vector<std::string>{"graphics"});
        EXPECT_FLOAT_EQ(graphicalPin->getHeadRadius(), c.mRadius);
        // The stem keeps its length in every state; only the head grows.
        EXPECT_FLOAT_EQ(graphicalPin->getStemLength(), 12.5f);
        EXPECT_EQ(graphicalPin->getColor().red, c.mColor.red);
        EXPECT_EQ(graphicalPin->getColor().green, c.mColor.green);
        EXPECT_EQ(graphicalPin->getColor().blue, c.mColor.blue);
        EXPECT_EQ(graphicalPin->getLabelNode()->isEnabled(), c.mLabel);
        EXPECT_EQ(graphicalPin->getIconState(), c.mIconState);
    }
}

TEST_F(PinSetDrawingTest, EditIconFlags)
{
    mSet->addPinScene(makeScene());
    // Asking for the icon while icons are not allowed has no effect, so permission has to be given
    // before the request.
    mSet->setShowEditIcon(true);
    EXPECT_FALSE(mSet->isEditIconShown());
    EXPECT_FALSE(mSet->getGraphicalPin(mPins[0])->isIconVisible());

    mSet->setEditIconsAllowed(true);
    mSet->setShowEditIcon(true);
    EXPECT_TRUE(mSet->getGraphicalPin(mPins[0])->isIconVisible());
    // Withdrawing permission also clears the shown flag and hides icons that are already drawn.
    mSet->setEditIconsAllowed(false);
    EXPECT_FALSE(mSet->isEditIconShown());
    EXPECT_FALSE(mSet->getGraphicalPin(mPins[0])->isIconVisible());
}

TEST_F(PinSetDrawingTest, EditIconImagesComeFromTheTemplate)
{
    auto images = cPinSet::getEditIconImages();
    ASSERT_NE(images, nullptr);
    EXPECT_NE(images->upImage(), nullptr);
    EXPECT_NE(images->downImage(), nullptr);
    EXPECT_NE(images->disabledImage(), nullptr);
    EXPECT_NE(images->mouseOverImage(), nullptr);
    // Repeated calls return the same image set, so the images are shared and not built again for
    // each pin.
    EXPECT_EQ(cPinSet::getEditIconImages(), images);
}

TEST_F(PinSetDrawingTest, TextSizeFollowsTheDistance)
{
    auto scene = makeScene();
    mSet->addPinScene(scene);
    // The arguments act as near limit, far limit and font size. The label font is 24 * 2000 / 500
    // = 96, large enough for the whole range.
    mSet->setTextSizeParameters(500.0f, 2000.0f, 24.0f);
    EXPECT_EQ(mSet->getLabelFontSize(), 96);
    // Pretend the behind-camera label was sized earlier.
    mSet->getGraphicalPin(mPins[3])->getLabelNode()->setSize({0.1f, 0.1f});

    // The camera is at the origin and looks along negative z, so the pin at z = 50 is behind it
    // and is skipped.
    mSet->updateTextSize({}, scene);

    // The distance is clamped to 500..2000 and scaled by 24 / 96 / 2000. So 4000 counts as 2000
    // and gives 0.25, 100 counts as 500 and gives 0.0625, and 1000 gives 0.125. The last label
    // keeps the 0.1 set above.
    float const expected[] = {0.25f, 0.0625f, 0.125f, 0.1f};
    for (size_t i = 0; i < mPins.size(); ++i)
    {
        SCOPED_TRACE(i);
        zopGraphics::cText const& label = *mSet->getGraphicalPin(mPins[i])->getLabelNode();
        EXPECT_FLOAT_EQ(label.getSize().x, expected[i]);
        EXPECT_FLOAT_EQ(label.getSize().y, expected[i]);
    }
    EXPECT_EQ(mSet->getGraphicalPin(mPins[0])->getLabelNode()->getTextRegion().getFont()->getSize(), 96);
    EXPECT_EQ(mSet->getGraphicalPin(mPins[3])->getLabelNode()->getTextRegion().getFont()->getSize(), 24);
    // The resized labels must not change the common style: it stays at 24, like the label that was
    // skipped.
    EXPECT_EQ(cPinSet::getLabelStyle().getFont()->getSize(), 24);
}

TEST_F(PinSetDrawingTest, DisablingGraphicalPinsEmptiesTheGroups)
{
    auto first = makeScene();
    auto second = makeScene();
    mSet->addPinScene(first);
    mSet->addPinScene(second);
    mSet->setGraphicalPinsEnabled(false);
    // The group nodes themselves survive, only their children go, so enabling the pins again can
    // refill the same places in both scenes.
    EXPECT_TRUE(mSet->getPinSetNode(first)->getNodes().isEmpty());
    EXPECT_TRUE(mSet->getPinSetNode(second)->getNodes().isEmpty());
    mSet->setGraphicalPinsEnabled(true);
    EXPECT_EQ(mSet->getPinSetNode(first)->getNodes().count(), 4u);
    EXPECT_EQ(mSet->getPinSetNode(second)->getNodes().count(), 4u);
}

TEST_F(PinSetDrawingTest, PinChangesRefreshTheDrawing)
{
    mSet->addPinScene(makeScene());
    // Fetched once and kept: the changes below must show up in this same object, not in a
    // replacement.
    auto graphicalPin = mSet->getGraphicalPin(mPins[0]);
    mPins[0]->setLabel("Liver");
    mPins[0]->setPosition({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(graphicalPin->getLabelText(), "Liver");
    EXPECT_EQ(graphicalPin->getPlacement().getTranslation(), zopMath::Vector3<float>(5.0f, 6.0f, 7.0f));
    mPins[0]->setTextVisible(false);
    EXPECT_FALSE(graphicalPin->getLabelNode()->isEnabled());
}

} // namespace

// A flash shows the head as under the pointer for a moment, then at rest; one
// due after its set is gone does nothing.
TEST_F(PinSetDrawingTest, AFlashEmphasisesThePinForAMoment)
{
    using platform::foundation::MainLoop;
    auto const clock = std::make_shared<platform::foundation::ManualClock>();
    // The main loop is shared by the whole process, so the clock set here has to be taken out
    // again at the end or later tests would run on it.
    MainLoop::main().setClock(clock);
    mSet->addPinScene(makeScene());
    auto const graphicalPin = mSet->getGraphicalPin(mPins[0]);
    float const rest = graphicalPin->getHeadRadius();
    mSet->flashPin(mPins[0], 0);
    float const flashed = graphicalPin->getHeadRadius();
    EXPECT_GT(flashed, rest);
    // Stops one millisecond short of the end, where the flash must still show; the single
    // millisecond added next makes it due.
    clock->advance(std::chrono::milliseconds(cPinSet::kFlashMilliseconds - 1));
    MainLoop::main().runUntilIdle();
    EXPECT_FLOAT_EQ(graphicalPin->getHeadRadius(), flashed);
    clock->advance(std::chrono::milliseconds(1));
    MainLoop::main().runUntilIdle();
    EXPECT_FLOAT_EQ(graphicalPin->getHeadRadius(), rest);
    mSet->flashPin(mPins[0], 1);
    EXPECT_FLOAT_EQ(graphicalPin->getHeadRadius(), rest) << "kind 0 is the only one";

    // Leaves a flash pending and destroys the set before it is due. There is nothing left to
    // compare, so the check is that the loop runs the late callback without touching the set.
    mSet->flashPin(mPins[1], 0);
    mSet.reset();
    clock->advance(std::chrono::milliseconds(cPinSet::kFlashMilliseconds));
    MainLoop::main().runUntilIdle();
    MainLoop::main().setClock(nullptr);
}
