#include "../../support/TempFolder.h"
#include "app/shell/cQuoravexUI.h"
#include "app/shell/cSplashWindow.h"
#include "app/views/cCrossSectionView.h"
#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "ui/cApplicationEvent.h"
#include "ui/cQuestionOptions.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

#include <memory>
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

// The UI application without a desktop: message boxes are answered with a set
// answer and recorded, the second command-line pass and quitting are recorded.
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
    std::vector<std::shared_ptr<zopUI::cOptionPaneOptions>> mShown;
    std::vector<std::string> mSecondPass;
    std::vector<zopCore::ExitStatus> mQuitStatus;

protected:
    zopUI::UserOption showOptionPane(std::shared_ptr<zopUI::cOptionPaneOptions> const& options) override
    {
        mShown.push_back(options);
        return mAnswer;
    }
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
    EXPECT_EQ(mApp->mShown.back()->message(), mApp->getDisplayName()) << "a question without message";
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
// critical box with one button titled with the failure's text, then a normal end.
TEST_F(QuoravexUITest, AShaderFailureIsToldAndEndsTheApplicationNormally)
{
    auto const& response = Quoravex::cCrossSectionView::getShaderFailureResponse();
    ASSERT_TRUE(response) << "the application answers shader failures";
    response(Quoravex::cCrossSectionView::kShaderFailedMessage);
    ASSERT_EQ(mApp->mShown.size(), 1u);
    EXPECT_EQ(mApp->mShown[0]->title(),
              zopCore::cNativeLocalization::getString(Quoravex::cCrossSectionView::kShaderFailedMessage));
    EXPECT_EQ(mApp->mShown[0]->optionType(), 4);
    EXPECT_EQ(mApp->mShown[0]->messageType(), zopUI::kMessageError);
    EXPECT_EQ(mApp->mQuitStatus, (std::vector<zopCore::ExitStatus>{zopCore::kExitStatusOK}));
    mApp.reset();
    zopCore::cApplication::destroyApplication();
    EXPECT_FALSE(Quoravex::cCrossSectionView::getShaderFailureResponse()) << "removed with the application";
}
