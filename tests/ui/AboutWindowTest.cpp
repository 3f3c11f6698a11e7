/*
 * Checks the texts, layout and progress handling of the about window, and the progress image
 * viewer by itself, by reading bounds, texts and visibility flags. A subclass supplies the
 * version, so the expected texts do not depend on the test program's own. A cProgress given to
 * setProgress() drives the message, the bar and the stop button until another or null takes its
 * place.
 */
#include "core/cNativeLocalization.h"
#include "core/cProgress.h"
#include "core/cVersion.h"
#include "graphics/cTextRegion.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "ui/cApplicationAboutWindow.h"
#include "ui/cButton.h"
#include "ui/cProgressBar.h"
#include "ui/cProgressImageViewer.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
// An about window of a program at a given version.
class cVersionedAboutWindow : public cApplicationAboutWindow
{
public:
    explicit cVersionedAboutWindow(zopCore::cString version, zopCore::cString image = {})
        : cApplicationAboutWindow(std::move(image)), mVersion(std::move(version))
    {
    }

protected:
    // A call from a base class constructor would not reach this override, so whatever depends on
    // the version has to ask for it after construction.
    zopCore::cVersion applicationVersion() const override { return zopCore::cVersion(mVersion); }

private:
    zopCore::cString mVersion;
};

// Region bounds are floats; the casts cut them towards zero, so 30.9 would compare as 30.
Bounds boundsOf(std::shared_ptr<zopGraphics::cTextRegion> const& region)
{
    zopMath::Rectangle<float> const r = region->getBounds();
    return {int(r.x), int(r.y), int(r.width), int(r.height)};
}

class AboutWindowTest : public ::testing::Test
{
protected:
    std::shared_ptr<cApplicationAboutWindow> window =
        cAboutWindow::create<cVersionedAboutWindow>(zopCore::cString("3.2.0.417"));
};
} // namespace

TEST(AboutWindowVersion, ThreeComponentsWithoutTrailingZerosBeyondTwo)
{
    for (auto const& [version, shown] : std::initializer_list<std::pair<char const*, char const*>>{
             {"3.2.0", "3.2"}, {"3.2.1", "3.2.1"}, {"4", "4.0"}, {"3.0.0.12", "3.0"}, {"5.1.2.9", "5.1.2"}})
    {
        EXPECT_EQ(cApplicationAboutWindow::versionText(zopCore::cVersion(version)), zopCore::cString(shown))
            << version;
    }
}

TEST_F(AboutWindowTest, IsThePictureWithItsTextsAndNoProgress)
{
    // The default picture "About" is 480 x 380.
    EXPECT_EQ(window->getBounds().width, 480);
    EXPECT_EQ(window->getBounds().height, 380);
    EXPECT_TRUE(window->isDisplayable());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isResizable());
    EXPECT_EQ(window->getPlacement(), kPlacementCentered);
    EXPECT_TRUE(window->hidesWhenInactive());
    EXPECT_EQ(window->getVersionText()->getText(),
              zopCore::cNativeLocalization::getLocalizedString(551) + " 3.2");
    EXPECT_EQ(window->getBuildNumberText()->getText(), zopCore::cString("417"));
    EXPECT_FALSE(window->getBuildNumberText()->isVisible());
    EXPECT_EQ(boundsOf(window->getBuildNumberText()), (Bounds{0, -5, 470, 380}));
    // This region and the version text are 420 wide from x 30, which leaves 30 free on the right
    // of the 480-wide picture as well.
    EXPECT_EQ(boundsOf(window->getMessageText()), (Bounds{30, 258, 420, 32}));
    EXPECT_EQ(boundsOf(window->getVersionText()), (Bounds{30, 165, 420, 80}));
    EXPECT_EQ(window->getVersionText()->getFont()->getSize(), 20);
    EXPECT_EQ(boundsOf(window->getAdditionalText()), (Bounds{140, 324, 340, 54}));
    EXPECT_EQ(window->getAdditionalText()->getFont()->getSize(), 9);
    // The picture view's message region comes first, then the window's texts.
    auto const& regions = window->getPictureView()->getTextRegions();
    // Asserted rather than expected, because the lines below index the list and would read past
    // the end of a shorter one.
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0], window->getMessageText());
    EXPECT_EQ(regions[1], window->getVersionText());
    EXPECT_FALSE(window->getProgressBar()->isVisible());
    EXPECT_FALSE(window->getStopButton()->isVisible());
}

TEST_F(AboutWindowTest, ProgressBarMakesRoomForTheStopButtonWhileCancellable)
{
    auto progress = std::make_shared<zopCore::cProgress>();
    progress->setMessage("Loading terms");
    window->setProgress(progress);
    EXPECT_EQ(window->getMessageText()->getText(), zopCore::cString("Loading terms"));
    EXPECT_EQ(window->getProgressBar()->progress(), progress);
    EXPECT_TRUE(window->getProgressBar()->isVisible());
    EXPECT_FALSE(window->getStopButton()->isVisible());
    EXPECT_EQ(window->getProgressBar()->getBounds(), (Bounds{30, 294, 420, 12}));

    int const buttonWidth = window->getStopButton()->getBounds().width;
    progress->setCancellable(true);
    EXPECT_TRUE(window->getStopButton()->isVisible());
    // The button takes the right end and a gap of 7 stays between them. With a button 60 wide the
    // bar is 353 wide and ends at 383, and the button runs from 390 to 450.
    EXPECT_EQ(window->getProgressBar()->getBounds().width, 420 - buttonWidth - 7);
    EXPECT_EQ(window->getStopButton()->getBounds().x, 480 - 30 - buttonWidth);
    bool cancelled = false;
    // The address of the flag serves as the key of this connection; disconnect() below needs the
    // same one.
    progress->getCancelledEvent().connect(&cancelled, [&cancelled](bool) { cancelled = true; });
    // Firing the event stands for a click; the window must pass it on to the progress as a
    // cancellation.
    window->getStopButton()->actionEvent.fire();
    EXPECT_TRUE(cancelled);
    progress->getCancelledEvent().disconnect(&cancelled);

    progress->setMessage("Loading models");
    EXPECT_EQ(window->getMessageText()->getText(), zopCore::cString("Loading models"));
    // Detaching hides the bar and the button although the progress is still cancellable, and
    // clears the message.
    window->setProgress(nullptr);
    EXPECT_FALSE(window->getProgressBar()->isVisible());
    EXPECT_FALSE(window->getStopButton()->isVisible());
    EXPECT_TRUE(window->getMessageText()->getText().isEmpty());
    // The old progress reaches the window no more.
    progress->setCancellable(false);
    progress->setMessage("Late");
    EXPECT_FALSE(window->getStopButton()->isVisible());
    EXPECT_TRUE(window->getMessageText()->getText().isEmpty());
}

TEST(AboutWindowLayout, ASubclassTableIsKeptAndTheDoubleResolutionPictureHalved)
{
    class cOwnLayout : public cVersionedAboutWindow
    {
    public:
        cOwnLayout() : cVersionedAboutWindow(zopCore::cString("1.0"), zopCore::cString("Splash"))
        {
            // Filled in the constructor, before create() returns the window. Entry 1 is read back
            // below to show that the defaults do not overwrite a table the subclass has set.
            layoutTable() = {{0, 10}, {1, 40}, {2, 5},  {3, 50},  {4, 10},  {5, 14},  {6, 5},
                             {7, 20}, {8, 30}, {9, 10}, {10, 60}, {11, 80}, {12, 20}, {13, 8}};
        }
    };
    TempFolder bundle;
    zopImaging::cImage picture;
    // The file is 200 x 120 pixels; the "@2x" in its name makes the window half that, 100 x 60.
    picture.resize({200, 120}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8, false);
    zopImaging::writeImage(picture, zopCore::cString(bundle.path("Splash@2x.png").c_str()), 0);
    // The bundle is a static setting. It must point at the folder while the window loads its
    // picture, and is put back right afterwards so that it does not carry over into other tests.
    zopCore::cNativeLocalization::setBundle(bundle.path());
    auto const window = cAboutWindow::create<cOwnLayout>();
    zopCore::cNativeLocalization::setBundle({});

    EXPECT_EQ(window->getBounds().width, 100);
    EXPECT_EQ(window->getBounds().height, 60);
    EXPECT_EQ(window->layoutTable().at(1), 40.0f);
    EXPECT_EQ(boundsOf(window->getMessageText()), (Bounds{5, 50, 90, 10}));
    auto progress = std::make_shared<zopCore::cProgress>();
    window->setProgress(progress);
    // The bar keeps 10 free on both sides of the 100-wide window: 10 + 80 + 10.
    EXPECT_EQ(window->getProgressBar()->getBounds(), (Bounds{10, 34, 80, 12}));
}

TEST(ProgressImageViewer, MessageRegionFollowsOnlyTheCurrentProgress)
{
    cProgressImageViewer viewer;
    auto first = std::make_shared<zopCore::cProgress>();
    auto second = std::make_shared<zopCore::cProgress>();
    first->setMessage("one");
    viewer.setProgress(first);
    EXPECT_EQ(viewer.getMessageRegion()->getText(), zopCore::cString("one"));
    viewer.setProgress(second);
    first->setMessage("stale");
    // The second progress has no message yet, so the region is empty after the switch; "stale"
    // would appear here if the first were still connected.
    EXPECT_TRUE(viewer.getMessageRegion()->getText().isEmpty());
    second->setMessage("two");
    EXPECT_EQ(viewer.getMessageRegion()->getText(), zopCore::cString("two"));

    // The message region stays first; null regions are not added.
    auto const region = std::make_shared<zopGraphics::cTextRegion>();
    viewer.addTextRegion(nullptr);
    viewer.addTextRegion(region);
    viewer.removeTextRegion(viewer.getMessageRegion());
    // Two are left: the message region, whose removal is ignored, and the added one. A stored null
    // would have made three.
    ASSERT_EQ(viewer.getTextRegions().size(), 2u);
    viewer.removeTextRegion(region);
    EXPECT_EQ(viewer.getTextRegions().size(), 1u);
}
