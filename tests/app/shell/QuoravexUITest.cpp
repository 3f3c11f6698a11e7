#include "../../support/TempFolder.h"
#include "app/base/cQuoravexError.h"
#include "app/shell/cQuoravexUI.h"
#include "app/shell/cSplashWindow.h"
#include "app/shell/cURLSchemeHandler.h"
#include "app/views/cCrossSectionView.h"
#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cApplicationEvent.h"
#include "ui/cQuestionOptions.h"
#include "ui/cWindow.h"
#include "utilities/cPreferencesJSON.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

class cFakeSplash : public Quoravex::cSplashWindow
{
public:
    void show() override { mVisible = true; }
    void hide() override { mVisible = false; }
    bool isVisible() const override { return mVisible; }
    void setProgress(std::shared_ptr<zopCore::cProgress> const&) override {}
    void paintImmediately() override {}

    bool mVisible = false;
};

// The desktop's link openers as the test sets them: the opener of every scheme,
// and registrations recorded, failing when told.
class cFakeLinkHandler : public Quoravex::cURLSchemeHandler
{
public:
    std::string getDefaultHandler(std::string const&) override { return mCurrent; }
    std::string whyLinksCannotBeOpenedHere() override { return mObstacle; }
    bool setDefaultHandler(std::string const& scheme, std::string const& description) override
    {
        mRegistered.push_back(scheme + " " + description);
        return mRegistrationWorks;
    }

    std::string mCurrent = "org.example.Other.desktop";
    std::string mObstacle;
    bool mRegistrationWorks = true;
    std::vector<std::string> mRegistered;
};

// The UI application without a desktop: message boxes are answered with a set
// answer (and a set state of their check box) and recorded, the second
// command-line pass and quitting are recorded.
class cTestUIApplication : public Quoravex::cQuoravexUI
{
public:
    bool showAgreementIfNecessary() override { return true; }
    void setMainWindowDisplayable(bool) override {}
    void setMainWindowVisible(bool) override {}
    void processCommandLineArgument(ArgumentIterator& argument, ArgumentIterator) override
    {
        mSecondPass.push_back(argument->toStdString());
    }
    void quit(zopCore::ExitStatus status) override { mQuitStatus.push_back(status); }
    std::shared_ptr<cFakeSplash> splash()
    {
        if (!getAboutWindow())
            setSplashWindow(std::make_shared<cFakeSplash>());
        return std::static_pointer_cast<cFakeSplash>(getAboutWindow());
    }

    zopUI::UserOption mAnswer = 4;
    std::optional<bool> mTicked;
    cFakeLinkHandler mLinks;
    std::vector<std::shared_ptr<zopUI::cOptionPaneOptions>> mShown;
    std::vector<std::string> mSecondPass;
    std::vector<zopCore::ExitStatus> mQuitStatus;

protected:
    zopUI::UserOption showOptionPane(std::shared_ptr<zopUI::cOptionPaneOptions> const& options) override
    {
        mShown.push_back(options);
        if (mTicked)
            options->setChecked(*mTicked);
        if (options->completionHandler())
            options->completionHandler()(mAnswer);
        return mAnswer;
    }
    Quoravex::cURLSchemeHandler& getURLSchemeHandler() override { return mLinks; }
};

class QuoravexUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (char const* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            setenv(name, mFolder.path(name).c_str(), 1);
        zopCore::cApplication::setFactory([] { return std::make_shared<cTestUIApplication>(); });
        mApp = std::dynamic_pointer_cast<cTestUIApplication>(zopCore::cApplication::getApplication());
        ASSERT_TRUE(mApp);
    }
    void TearDown() override
    {
        mApp.reset();
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory({});
    }

    // The splash window, shown.
    std::shared_ptr<cFakeSplash> shownSplash()
    {
        mApp->splash()->show();
        return mApp->splash();
    }

    TempFolder mFolder;
    std::shared_ptr<cTestUIApplication> mApp;
};

// The offer to open the links, with the user's preferences in a file of the
// test's folder.
class LinkOfferTest : public QuoravexUITest
{
protected:
    void SetUp() override
    {
        QuoravexUITest::SetUp();
        mPreferences =
            std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(mFolder.path("user.json")));
        registerStore(mPreferences);
    }
    void TearDown() override
    {
        // No user store of this test's folder is left behind.
        mPreferences->flush();
        registerStore(nullptr);
        QuoravexUITest::TearDown();
    }
    static void registerStore(std::shared_ptr<zopUtilities::cPreferences> store)
    {
        zopUtilities::cPreferences::registerPreferences(zopUtilities::cPreferences::kUserLocation,
                                                        zopUtilities::cPreferences::getDefaultFileName(),
                                                        std::move(store));
    }
    // Whether the offer was shown (and forgets the boxes shown).
    bool offered()
    {
        bool const shown = !mApp->mShown.empty() &&
                           mApp->mShown.back()->title() == zopCore::cNativeLocalization::getString(982);
        mApp->mShown.clear();
        return shown;
    }

    std::shared_ptr<zopUtilities::cPreferences> mPreferences;
};

} // namespace

// A question hides the splash window; whether it comes back depends on the
// splash-after-question mode and the answer, and the mode is 0 afterwards.
TEST_F(QuoravexUITest, TheSplashWindowReturnsAfterAQuestionAsTheModeSays)
{
    struct sCase
    {
        int mMode;
        zopUI::UserOption mAnswer;
        bool mShownAfter;
    };
    for (sCase const row :
         {sCase{0, 3, true}, sCase{1, 3, false}, sCase{1, 4, true}, sCase{1, 1, true}, sCase{2, 4, false}})
    {
        auto const splash = shownSplash();
        mApp->setSplashAfterQuestion(row.mMode);
        mApp->mAnswer = row.mAnswer;
        EXPECT_EQ(mApp->askQuestion(std::make_shared<zopUI::cQuestionOptions>()), row.mAnswer);
        EXPECT_EQ(splash->isVisible(), row.mShownAfter) << "mode " << row.mMode << ", answer " << row.mAnswer;
        EXPECT_EQ(mApp->getSplashAfterQuestion(), 0);
    }
}

// A box shows under its heading only what the question or the error gives:
// the program's name does not fill an empty text.
TEST_F(QuoravexUITest, NothingFillsAnEmptyTextUnderTheHeading)
{
    auto question = std::make_shared<zopUI::cQuestionOptions>();
    question->setTitle("Import the bookmarks?");
    mApp->askQuestion(question);
    mApp->handleError(std::make_shared<Quoravex::cQuoravexError>(2, "The image could not be saved.", ""));
    mApp->handleError(
        std::make_shared<Quoravex::cQuoravexError>(2, "The image could not be saved.", "The disk is full."));
    ASSERT_EQ(mApp->mShown.size(), 3u);
    std::vector<std::pair<std::string, std::string>> shown;
    for (auto const& box : mApp->mShown)
        shown.emplace_back(box->title().toStdString(), box->message().toStdString());
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"Import the bookmarks?", ""},
                         {"The image could not be saved.", ""},
                         {"The image could not be saved.", "The disk is full."}}));
}

// Open events before the main window are held, the last one only; the launched
// event replays it, also a second time; with the window an open event goes
// through the second pass at once.
TEST_F(QuoravexUITest, OpenEventsWaitForTheMainWindowAndTheLastOneIsKept)
{
    mApp->applicationEvent(zopUI::cApplicationEvent(zopUI::kApplicationOpenFile, zopCore::cString("a.qbm")));
    mApp->applicationEvent(zopUI::cApplicationEvent(zopUI::kApplicationOpenFile, zopCore::cString("b.qbm")));
    mApp->applicationEvent(zopUI::cApplicationEvent(zopUI::kApplicationLaunched));
    EXPECT_TRUE(mApp->mSecondPass.empty()) << "no window yet";

    mApp->setMainWindow(std::make_shared<zopUI::cFrame>());
    mApp->applicationEvent(zopUI::cApplicationEvent(zopUI::kApplicationLaunched));
    EXPECT_EQ(mApp->mSecondPass, (std::vector<std::string>{"b.qbm"}));
    mApp->applicationEvent(zopUI::cApplicationEvent(zopUI::kApplicationLaunched));
    EXPECT_EQ(mApp->mSecondPass, (std::vector<std::string>{"b.qbm", "b.qbm"})) << "the held event stays";
    mApp->applicationEvent(
        zopUI::cApplicationEvent(zopUI::kApplicationOpenURL, zopCore::cString("x-qrx://https/h/share/a")));
    EXPECT_EQ(mApp->mSecondPass.back(), "x-qrx://https/h/share/a");
    mApp->setMainWindow(nullptr);
}

// A shader failure of the slice views is answered by the application: a
// critical box with one button titled with the failure's text, then a normal
// end. The first failure's text says that the program restarts, the one with
// the compatible shader that it closes.
TEST_F(QuoravexUITest, AShaderFailureIsToldAndEndsTheApplicationNormally)
{
    auto const& response = Quoravex::cCrossSectionView::getShaderFailureResponse();
    ASSERT_TRUE(response) << "the application answers shader failures";
    using Quoravex::cCrossSectionView;
    for (int const message :
         {cCrossSectionView::kShaderFailedMessage, cCrossSectionView::kSecondaryShaderFailedMessage})
        response(message);
    ASSERT_EQ(mApp->mShown.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(mApp->mShown[i]->optionType(), 4);
        EXPECT_EQ(mApp->mShown[i]->messageType(), zopUI::kMessageError);
        EXPECT_TRUE(mApp->mShown[i]->message().isEmpty());
    }
    EXPECT_EQ(mApp->mShown[0]->title(),
              zopCore::cNativeLocalization::getString(cCrossSectionView::kShaderFailedMessage));
    EXPECT_TRUE(mApp->mShown[0]->title().contains(zopCore::cString("will restart")))
        << mApp->mShown[0]->title();
    EXPECT_EQ(mApp->mShown[1]->title(),
              zopCore::cNativeLocalization::getString(cCrossSectionView::kSecondaryShaderFailedMessage));
    EXPECT_TRUE(mApp->mShown[1]->title().contains(zopCore::cString("so Quoravex will close")))
        << mApp->mShown[1]->title();
    EXPECT_EQ(mApp->mQuitStatus,
              (std::vector<zopCore::ExitStatus>{zopCore::kExitStatusOK, zopCore::kExitStatusOK}));
    mApp.reset();
    zopCore::cApplication::destroyApplication();
    EXPECT_FALSE(Quoravex::cCrossSectionView::getShaderFailureResponse()) << "removed with the application";
}

// The start-up offers to open the links only when the user did not decline for
// good and another application (or none) opens them; the menu's forced check
// asks anyway, its box ticked when the user declined before.
TEST_F(LinkOfferTest, TheStartUpOffersOnlyWhenAllowedAndAnotherApplicationOpensTheLinks)
{
    struct sCase
    {
        std::optional<bool> mAsk;
        char const* mCurrent;
        bool mForced;
        bool mOffered;
    };
    for (sCase const row :
         {sCase{std::nullopt, "org.example.Other.desktop", false, true}, sCase{true, "", false, true},
          sCase{false, "org.example.Other.desktop", false, false},
          sCase{true, Quoravex::cURLSchemeHandler::kDesktopEntry, false, false},
          sCase{false, Quoravex::cURLSchemeHandler::kDesktopEntry, true, true}})
    {
        if (row.mAsk)
            mPreferences->setBool(Quoravex::cQuoravexUI::kAskToSetDefaultPreference, *row.mAsk);
        mApp->mLinks.mCurrent = row.mCurrent;
        mApp->mAnswer = 2;
        if (row.mForced)
            mApp->checkDefaultProtocolHandlers(true, {});
        else
            mApp->applicationStarted();
        bool const ticked = !mApp->mShown.empty() && mApp->mShown.back()->checked();
        EXPECT_EQ(offered(), row.mOffered) << "opener " << row.mCurrent << ", forced " << row.mForced;
        if (row.mOffered)
        {
            EXPECT_EQ(ticked, row.mAsk == false) << "the box shows an earlier decline";
        }
    }
    EXPECT_TRUE(mApp->mLinks.mRegistered.empty()) << "No registers nothing";
}

// The answer: Yes registers the application (a failed registration is logged),
// and the box is stored; No with the box ticked keeps the start-up from asking
// again. The completion runs after every answer.
TEST_F(LinkOfferTest, TheAnswerRegistersOrDeclinesAndIsStored)
{
    std::vector<std::string> log;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { log.push_back(line); });
    struct sCase
    {
        zopUI::UserOption mAnswer;
        bool mTicked;
        bool mRegistrationWorks;
        bool mRegistered;
        bool mLogged;
    };
    for (sCase const row : {sCase{1, false, true, true, false}, sCase{1, false, false, true, true},
                            sCase{2, true, true, false, false}})
    {
        mApp->mLinks.mRegistered.clear();
        mApp->mLinks.mRegistrationWorks = row.mRegistrationWorks;
        mApp->mAnswer = row.mAnswer;
        mApp->mTicked = row.mTicked;
        log.clear();
        int completions = 0;
        mApp->checkDefaultProtocolHandlers(true, [&] { ++completions; });
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(mApp->mLinks.mRegistered, row.mRegistered
                                                ? std::vector<std::string>{"x-qrx URL:QRX Protocol"}
                                                : std::vector<std::string>{});
        EXPECT_TRUE(mPreferences->has(Quoravex::cQuoravexUI::kAskToSetDefaultPreference));
        EXPECT_EQ(mPreferences->getBool(Quoravex::cQuoravexUI::kAskToSetDefaultPreference, row.mTicked),
                  !row.mTicked);
        EXPECT_EQ(log.size(), row.mLogged ? 1u : 0u) << "answer " << row.mAnswer;
        if (row.mLogged && !log.empty())
        {
            EXPECT_NE(log[0].find("could not be made the opener of x-qrx links"), std::string::npos)
                << log[0];
        }
    }
    platform::foundation::setSystemLogWriter(previous);
    offered();
    mApp->applicationStarted();
    EXPECT_FALSE(offered()) << "declined for good";
}

// Where no desktop entry can start the program, the start-up and the menu tell
// why instead of offering what cannot work: one button, nothing registered
// whatever the answer; its "Do not show this again" is stored as a decline.
TEST_F(LinkOfferTest, WhereNoEntryCanStartTheProgramTheUserIsToldWhyInstead)
{
    mApp->mLinks.mObstacle = "No desktop entry can start Quoravex at \u201C/srv/100%/quoravex\u201D: why.";
    mApp->mAnswer = 1;
    mApp->applicationStarted();
    ASSERT_EQ(mApp->mShown.size(), 1u);
    auto const notice = mApp->mShown[0];
    EXPECT_EQ(notice->title().toStdString(), "Quoravex links cannot be opened from where Quoravex lies");
    EXPECT_TRUE(notice->message().toStdString().starts_with(mApp->mLinks.mObstacle + " Nothing was changed"))
        << notice->message().toStdString();
    EXPECT_EQ(notice->optionType(), 4);
    EXPECT_EQ(notice->messageType(), zopUI::kMessageInformation);
    EXPECT_EQ(notice->checkBoxMessage().toStdString(), "Do not show this again");

    mApp->mShown.clear();
    mApp->mTicked = true;
    mApp->checkDefaultProtocolHandlers(true, {});
    ASSERT_EQ(mApp->mShown.size(), 1u) << "the menu tells it too";
    EXPECT_EQ(mApp->mShown[0]->title(), notice->title());
    EXPECT_TRUE(mApp->mLinks.mRegistered.empty()) << "nothing is registered";
    mApp->mShown.clear();
    mApp->applicationStarted();
    EXPECT_TRUE(mApp->mShown.empty()) << "shown again after Do not show this again";
}
