#include "ShellTestApplication.h"
#include "app/base/QRXProperty.h"
#include "app/base/cQuoravexError.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/shell/cInitializer.h"
#include "app/shell/cInitializerDesktop.h"
#include "app/state/cUndoManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "utilities/cUndoable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

namespace
{

// The main stage run on the test's thread, with the desktop's managers left out.
class cTestInitializer : public Quoravex::cInitializer
{
public:
    using cInitializer::runMainStage;
    void createMainWindow() override { mSteps.push_back("window"); }
    void createDatasetManager() override { mSteps.push_back("datasets"); }
    // Logs its step before it can fail, so a failed load still shows in mSteps. A non-empty
    // mLoadFailure wins over mLoadResult, because the throw comes before the return.
    int loadDatasets() override
    {
        mSteps.push_back("load");
        if (!mLoadFailure.empty())
            throw zopCore::cExceptionBase(mLoadFailure);
        return mLoadResult;
    }
    // Zero lets the stage go on to the window. One and two both end it with kExitStatusFailure,
    // but only one also reports an error.
    int mLoadResult = 0;
    std::string mLoadFailure;
    std::vector<std::string> mSteps;
};

class InitializerTest : public shelltest::cShellTest
{
protected:
    void SetUp() override
    {
        cShellTest::SetUp();
        mApplication = application();
        mApplication->initialize(zopCore::cString());
        mInitializer = std::make_shared<cTestInitializer>();
        // The listener writes to mFractions through this, so the initializer must not send
        // progress once the fixture is gone.
        mInitializer->getProgressEvent().addListener([this](float value) { mFractions.push_back(value); });
    }
    void TearDown() override
    {
        // mFractions is declared after mInitializer and would be destroyed before it. Dropping the
        // initializer here gives up the fixture's hold on it while the vector still exists.
        mInitializer.reset();
        cShellTest::TearDown();
    }

    std::shared_ptr<shelltest::cShellTestApplication> mApplication;
    std::shared_ptr<cTestInitializer> mInitializer;
    std::vector<float> mFractions;
};

TEST_F(InitializerTest, TheMainStageLoadsTheTermDatabaseAndAdvancesThroughItsFractions)
{
    auto const favorites = QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cFavoritesManager>>(
        QRXProperty::kFavoritesManager);
    ASSERT_TRUE(favorites);
    std::vector<std::string> readyAfter;
    // Copies the steps at the moment the event fires. Fired after loading but before the window,
    // the copy would hold two entries and differ from the final three.
    favorites->mReadyEvent.connect(this, [&] { readyAfter = mInitializer->mSteps; });
    EXPECT_FALSE(favorites->isReady());
    EXPECT_EQ(mInitializer->runMainStage(), zopCore::kExitStatusOK);
    EXPECT_EQ(mInitializer->mSteps, (std::vector<std::string>{"datasets", "load", "window"}));
    EXPECT_TRUE(favorites->isReady());
    EXPECT_EQ(readyAfter, mInitializer->mSteps) << "the bookmarks are ready once the main window is made";
    // The handler refers to the local readyAfter, so it has to be disconnected before the test
    // returns. The checks since the connect are EXPECTs, which do not leave the function early.
    favorites->mReadyEvent.disconnect(this);
    // The overlay controls and the image-button tints take their colours from the built-in theme.
    EXPECT_TRUE(
        dynamic_cast<zopUI::cOverlayControlMacTheme*>(zopUI::cOverlayControlTheme::getCurrentTheme()));
    for (QRXProperty id : {QRXProperty::kMorphidex, QRXProperty::kRegionsView, QRXProperty::kSystemsView,
                           QRXProperty::kLayersView, QRXProperty::kFirstTimeUser, QRXProperty::kLabelFont})
        EXPECT_TRUE(QRXPropertyStore::hasProperty(id)) << static_cast<int>(id);
    std::vector<float> const expected{0.05f, 0.10f, 0.15f, 0.25f, 0.35f, 1.0f};
    // Must be an ASSERT: the loop indexes mFractions by the expected size and would read past the
    // end of a shorter vector.
    ASSERT_EQ(mFractions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(mFractions[i], expected[i], 1e-5) << i;
    EXPECT_TRUE(mApplication->mErrors.empty());
}

TEST_F(InitializerTest, FailuresStopTheMainStageWithTheirStatusAndTellTheUser)
{
    struct sCase
    {
        char const* mName;
        bool mAgreement;
        // Points QRX_RESOURCES_DIR at an empty folder, where no term database can be found.
        bool mTermsMissing;
        int mLoadResult;
        zopCore::ExitStatus mStatus;
        // Whether exactly one error reaches the application; otherwise there must be none.
        bool mTold;
    };
    TempFolder emptyResources;
    char const* resources = std::getenv("QRX_RESOURCES_DIR");
    // Copied because a later setenv may invalidate the pointer from getenv, and because a string
    // cannot be built from null.
    std::string const saved = resources ? resources : "";
    for (sCase const& c : {sCase{"agreement declined", false, false, 0, zopCore::kExitStatusCancel, false},
                           sCase{"term database missing", true, true, 0, zopCore::kExitStatusFailure, true},
                           sCase{"datasets abandoned", true, false, 2, zopCore::kExitStatusFailure, false},
                           sCase{"datasets failed", true, false, 1, zopCore::kExitStatusFailure, true}})
    {
        // The cases share one application and one initializer, so errors and steps of the case
        // before are cleared first.
        mApplication->mErrors.clear();
        mApplication->mAgreement = c.mAgreement;
        mInitializer->mLoadResult = c.mLoadResult;
        mInitializer->mSteps.clear();
        setenv("QRX_RESOURCES_DIR", c.mTermsMissing ? emptyResources.path().c_str() : saved.c_str(), 1);
        EXPECT_EQ(mInitializer->runMainStage(), c.mStatus) << c.mName;
        // Three steps would mean that the window was made. With a load result of 2, for example,
        // the stage must end before that step.
        EXPECT_EQ(mInitializer->mSteps.size() == 3, false) << c.mName;
        ASSERT_EQ(mApplication->mErrors.size(), c.mTold ? 1u : 0u) << c.mName;
        if (c.mTold)
        {
            EXPECT_TRUE(std::dynamic_pointer_cast<Quoravex::cQuoravexError>(mApplication->mErrors.front()));
            EXPECT_FALSE(mApplication->mErrors.front()->getMessage().isEmpty());
        }
    }
    setenv("QRX_RESOURCES_DIR", saved.c_str(), 1);
}

// A reader that throws during the start-up's thread ends it with a box whose
// heading says what could not be done, the reader's words below it and that
// the program closes.
TEST_F(InitializerTest, AReaderFailingOnTheStartUpThreadIsToldInTheUsersWords)
{
    mInitializer->mLoadFailure = "File terminated prematurely.";
    // Unlike runMainStage, start returns before the outcome is known, so the test has to turn the
    // main loop to receive it.
    ASSERT_TRUE(mInitializer->start(Quoravex::kMainStage));
    auto& loop = platform::foundation::MainLoop::main();
    // Bounds the wait, so a stage that never quits fails the checks below instead of hanging the
    // run. The steady clock is not moved by changes to the system time.
    auto const limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mApplication->mQuitStatus.empty() && std::chrono::steady_clock::now() < limit)
        loop.runOnce(platform::foundation::kDefaultMode, std::chrono::milliseconds(10));
    // Drains what is still queued after the first quit status, so that a second quit or a second
    // error would be counted below.
    loop.runUntilIdle();
    EXPECT_EQ(mApplication->mQuitStatus, std::vector<zopCore::ExitStatus>{zopCore::kExitStatusFailure});
    ASSERT_EQ(mApplication->mErrors.size(), 1u);
    auto const& told = mApplication->mErrors.front();
    EXPECT_TRUE(std::dynamic_pointer_cast<Quoravex::cQuoravexError>(told));
    EXPECT_EQ(told->getMessage().toStdString(), "Quoravex could not load the datasets.");
    EXPECT_EQ(told->getDetail().toStdString(), "File terminated prematurely. Quoravex will close.");
}

TEST_F(InitializerTest, WindowBoundsComeFromTheCommandLineOnlyWithWidthAndHeight)
{
    struct sCase
    {
        std::vector<std::string> mArguments;
        std::optional<zopMath::Rectangle<int>> mBounds;
    };
    // In the first case -winXNeg 100 gives x = -100 and the missing y becomes 0. In the second
    // -winX 30 wins over -winXNeg. A width alone, or one that is not a number, gives no bounds at
    // all.
    for (sCase const& c :
         {sCase{{"-winXNeg", "100", "-winW", "640", "-winH", "480"},
                zopMath::Rectangle<int>{-100, 0, 640, 480}},
          sCase{{"-winXNeg", "100", "-winX", "30", "-winY", "40", "-winW", "640", "-winH", "480"},
                zopMath::Rectangle<int>{30, 40, 640, 480}},
          sCase{{"-winW", "640"}, std::nullopt}, sCase{{"-winW", "wide", "-winH", "480"}, std::nullopt},
          sCase{{}, std::nullopt}})
    {
        zopCore::cApplication::destroyApplication();
        auto app = application(c.mArguments);
        // The bounds are read from the parsed options, so parsing has to come before
        // windowBoundsFromOptions.
        app->parseCommandLine(app->getArguments(), 1, true);
        auto const bounds = Quoravex::cInitializerDesktop::windowBoundsFromOptions(*app);
        // Once both sides agree on having a value, testing bounds alone is enough to dereference
        // c.mBounds too.
        ASSERT_EQ(bounds.has_value(), c.mBounds.has_value());
        if (bounds)
        {
            EXPECT_EQ(*bounds, *c.mBounds);
        }
    }
}

// The stereo window goes to the first screen that does not start at the
// desktop's origin; with one screen, or only screens at the origin, it opens
// where the main window does.
TEST(SecondWindowTest, TheStereoWindowOpensOnTheFirstSecondaryScreen)
{
    using Screens = std::vector<zopMath::Rectangle<int>>;
    zopMath::Point2<int> const main{40, 30};
    struct sCase
    {
        Screens mScreens;
        zopMath::Point2<int> mOrigin;
    };
    // With three screens the first is skipped for starting at (0, 0), the second gives (1920, 0)
    // and the third is not reached. One differing coordinate is enough, and it may be negative, as
    // in (-1280, 200).
    for (sCase const& c :
         {sCase{Screens{{0, 0, 1920, 1080}}, main}, sCase{Screens{}, main},
          sCase{Screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {0, 1080, 800, 600}}, {1920, 0}},
          sCase{Screens{{-1280, 200, 1280, 1024}, {0, 0, 1920, 1080}}, {-1280, 200}}})
    {
        auto const origin = Quoravex::cInitializerDesktop::secondWindowOrigin(c.mScreens, main);
        EXPECT_EQ(origin.x, c.mOrigin.x) << c.mScreens.size() << " screens";
        EXPECT_EQ(origin.y, c.mOrigin.y) << c.mScreens.size() << " screens";
    }
}

// readBackfaceCulling takes no argument, so each pass replaces the application and parses its
// options before asking.
TEST_F(InitializerTest, BackfaceCullingFromTheCommandLineIsOnOnlyForOne)
{
    // The option's value decides over the preference; only "1" switches it on.
    for (auto const& [value, expected] :
         {std::pair{"1", true}, std::pair{"0", false}, std::pair{"true", false}})
    {
        zopCore::cApplication::destroyApplication();
        auto app = application({"-enableBackfaceCulling", value});
        app->parseCommandLine(app->getArguments(), 1, true);
        EXPECT_EQ(Quoravex::cInitializer::readBackfaceCulling(), expected) << value;
    }
}

// A step of no consequence, to see whether the history takes it.
class cPlainUndoable : public zopUtilities::cUndoable
{
public:
    cPlainUndoable() : zopUtilities::cUndoable(nullptr) {}
    // Claims that it can be undone, so whether undo is available depends on the history having
    // taken it.
    bool canUndo() const override { return true; }
    bool canRedo() const override { return true; }
    zopCore::cString getUndoTitle() const override { return "Undo"; }
    zopCore::cString getRedoTitle() const override { return "Redo"; }
};

TEST_F(InitializerTest, TheUndoHistoryRecordsFromHalfASecondAfterTheWindowsShow)
{
    auto& loop = platform::foundation::MainLoop::main();
    auto const clock = std::make_shared<platform::foundation::ManualClock>();
    // Set before the delay is started, so that the half second is measured on the manual clock and
    // the test need not sleep.
    loop.setClock(clock);
    auto const desktop = std::make_shared<Quoravex::cInitializerDesktop>();
    desktop->createManagers();
    auto const undo =
        QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cUndoManager>>(QRXProperty::kUndoManager);
    ASSERT_TRUE(undo);
    auto const change = [&] { undo->addUndoable(std::make_shared<cPlainUndoable>()); };

    Quoravex::cInitializerDesktop::startUndoRecordingLater();
    change();
    // At 499 ms recording is still off, so neither the change at 0 ms nor the one made now is
    // kept. The 1 ms added below reaches 500 ms and switches it on.
    clock->advance(std::chrono::milliseconds(499));
    loop.runUntilIdle();
    change();
    EXPECT_FALSE(undo->isUndoAvailable());
    clock->advance(std::chrono::milliseconds(1));
    // Advancing the clock only makes the delayed work due; the loop has to run to carry it out.
    loop.runUntilIdle();
    EXPECT_TRUE(undo->isRecording());
    change();
    EXPECT_TRUE(undo->isUndoAvailable());

    // The main loop and the property store outlive this test, so the manual clock and the managers
    // published here are taken out again.
    loop.setClock(nullptr);
    for (QRXProperty id : {QRXProperty::kUndoManager, QRXProperty::kPlaneManager, QRXProperty::kMenuManager})
        QRXPropertyStore::removeProperty(id);
}

} // namespace
