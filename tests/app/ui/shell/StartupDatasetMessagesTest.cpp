// The start-up's questions and messages about a dataset it must download, as a
// person sees and answers them: the offer names its way to a dataset disk, a
// download that fails, a server out of reach and a description that cannot be
// verified each say so and what can be done, a downloaded dataset that is not
// whole is named, and the start-up's last box says that the program closes.
#include "../../datasets/DatasetServer.h"
#include "core/cNativeLocalization.h"

#include "json11.hpp"

// Last: the X11 headers they bring define names that other headers use.
#include "../support/RunningApplication.h"

#include "../support/BoxOnScreen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string text(int number)
{
    return zopCore::cNativeLocalization::getString(number).toStdString();
}

class StartupDatasetMessagesTest : public app_test::RunningApplicationTest
{
protected:
    // The datasets the user has installed: the body and the prosections, not the
    // head, which the catalogue takes from the server.
    void catalogueWithTheHeadFrom(datasetTest::cDatasetServer const& server)
    {
        catalogueWithTheHeadFrom(server.baseURL());
    }
    void catalogueWithTheHeadFrom(std::string const& headBase)
    {
        fs::remove(datasets() / "phantom-head");
        json11::Json::array entries;
        for (auto const& [identifier, base] :
             {std::pair<std::string, std::string>{"phantom-body", "http://127.0.0.1:9/"},
              {"phantom-head", headBase},
              {"phantom-prosections", "http://127.0.0.1:9/"}})
            entries.push_back(json11::Json::object{
                {"id", identifier}, {"baseUrl", base}, {"filename", "quoravex-dataset.json"}});
        addDeploymentPreferences({{"datasets", entries}});
    }

    static fs::path datasets() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Nolvane" / "Quoravex"; }
    static fs::path phantomDatasets() { return fs::path(std::getenv("QRX_PHANTOM_DIR")) / "datasets"; }

    // Runs the start-up, which must end before its main window shows.
    int runFailingStartUp()
    {
        return runProgram({"-winW", "900", "-winH", "650"},
                          [](GtkWidget*)
                          {
                              ADD_FAILURE() << "the start-up went on to the main window";
                              quitNow();
                          });
    }

    // The offer of the head's download, answered with OK; it offers a dataset
    // disk by its third button.
    static app_test::sExpectedBox acceptTheOffer(std::string const& picture)
    {
        return {text(444), text(301), picture};
    }
    // The start-up's last word, which says that the program closes, answered with OK.
    static app_test::sExpectedBox datasetsNotLoaded(std::string const& picture)
    {
        return {"could not be loaded, so Quoravex will close", text(301), picture};
    }
};

} // namespace

// The file that the server refuses fails the download: the box says that the
// download failed and offers Retry and Cancel; Cancel ends the start-up, which
// says why.
TEST_F(StartupDatasetMessagesTest, AFailedDownloadIsToldWithRetryAndCancel)
{
    datasetTest::cDatasetServer server(phantomDatasets());
    server.refuse("phantom-head/thumbnail.png");
    catalogueWithTheHeadFrom(server);
    auto const came =
        app_test::answerBoxes({acceptTheOffer("startup-dataset-offer"),
                               {"could not be downloaded", text(302), "startup-dataset-download-failed"},
                               datasetsNotLoaded("startup-dataset-download-failed-end")});
    EXPECT_NE(runFailingStartUp(), 0);
    came->mOver = true;
    EXPECT_TRUE(came->mUnexpected.empty()) << came->mUnexpected.front();
    ASSERT_EQ(came->mSeen.size(), 3u);
    EXPECT_EQ(came->mSeen[0].mButtons, (std::vector<std::string>{text(301), text(302), text(485)}));
    EXPECT_NE(text(485).find("Disk"), std::string::npos)
        << "the third button installs from a dataset disk: " << text(485);
    ASSERT_EQ(came->mSeen[1].mTexts.size(), 1u);
    EXPECT_NE(came->mSeen[1].mTexts[0].find("Phantom Head"), std::string::npos) << came->mSeen[1].mTexts[0];
    EXPECT_EQ(came->mSeen[1].mButtons, (std::vector<std::string>{text(486), text(302)}));
}

// A downloaded file that cannot be written into the datasets folder: the box says
// so and has one button, and the start-up ends.
TEST_F(StartupDatasetMessagesTest, AFileThatCannotBeWrittenIsToldWithOK)
{
    datasetTest::cDatasetServer server(phantomDatasets());
    catalogueWithTheHeadFrom(server);
    // A file where the models' folder belongs: even the superuser cannot write below it.
    fs::create_directories(datasets() / "phantom-head");
    std::ofstream(datasets() / "phantom-head" / "models") << "not a folder";
    auto const came =
        app_test::answerBoxes({acceptTheOffer("startup-dataset-offer-write"),
                               {"could not be saved", text(301), "startup-dataset-write-failed"},
                               datasetsNotLoaded("startup-dataset-write-failed-end")});
    EXPECT_NE(runFailingStartUp(), 0);
    came->mOver = true;
    EXPECT_TRUE(came->mUnexpected.empty()) << came->mUnexpected.front();
    ASSERT_EQ(came->mSeen.size(), 3u);
    ASSERT_EQ(came->mSeen[1].mTexts.size(), 1u);
    EXPECT_NE(came->mSeen[1].mTexts[0].find("Phantom Head"), std::string::npos) << came->mSeen[1].mTexts[0];
    EXPECT_EQ(came->mSeen[1].mButtons, (std::vector<std::string>{text(301)}));
}

// A file whose bytes differ from the manifest's arrives whole, but the check
// after the download finds the dataset incomplete: the box names the dataset
// before the start-up ends.
TEST_F(StartupDatasetMessagesTest, ADatasetIncompleteAfterItsDownloadIsNamed)
{
    datasetTest::cDatasetServer server(phantomDatasets());
    std::ifstream in(phantomDatasets() / "phantom-head" / "models" / "m0001.iv", std::ios::binary);
    std::string model(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(model.empty());
    model[model.size() / 2] ^= 0x20;
    server.replace("phantom-head/models/m0001.iv", model);
    catalogueWithTheHeadFrom(server);
    auto const came = app_test::answerBoxes(
        {acceptTheOffer("startup-dataset-offer-incomplete"),
         {"phantom-head could not be downloaded completely", text(301), "startup-dataset-incomplete"},
         datasetsNotLoaded("startup-dataset-incomplete-end")});
    EXPECT_NE(runFailingStartUp(), 0);
    came->mOver = true;
    EXPECT_TRUE(came->mUnexpected.empty()) << came->mUnexpected.front();
    ASSERT_EQ(came->mSeen.size(), 3u);
    EXPECT_EQ(came->mSeen[1].mButtons, (std::vector<std::string>{text(301)}));
}

// The offer declined: the start-up cannot go on without the head, and its last
// box says that the program closes and that the user's things are kept.
TEST_F(StartupDatasetMessagesTest, ADeclinedOfferEndsTheStartUpSayingSo)
{
    datasetTest::cDatasetServer server(phantomDatasets());
    catalogueWithTheHeadFrom(server);
    auto const came = app_test::answerBoxes({{text(444), text(302), "startup-dataset-offer-declined"},
                                             datasetsNotLoaded("startup-dataset-declined-end")});
    EXPECT_NE(runFailingStartUp(), 0);
    came->mOver = true;
    EXPECT_TRUE(came->mUnexpected.empty()) << came->mUnexpected.front();
    ASSERT_EQ(came->mSeen.size(), 2u);
    EXPECT_EQ(came->mSeen[1].mTexts,
              (std::vector<std::string>{"The datasets could not be loaded, so Quoravex will close. Your "
                                        "bookmarks and settings are kept."}));
    EXPECT_EQ(came->mSeen[1].mButtons, (std::vector<std::string>{text(301)}));
    EXPECT_EQ(server.fileRequests(), 0u) << "nothing was downloaded";
}

// Offline: the box says that the dataset server cannot be reached and what each
// of its buttons does; Cancel ends the start-up, which says so.
TEST_F(StartupDatasetMessagesTest, AnUnreachableServerIsToldWithWhatEachButtonDoes)
{
    catalogueWithTheHeadFrom("http://127.0.0.1:9/");
    auto const came =
        app_test::answerBoxes({{"dataset server cannot be reached", text(302), "startup-dataset-offline"},
                               datasetsNotLoaded("startup-dataset-offline-end")});
    EXPECT_NE(runFailingStartUp(), 0);
    came->mOver = true;
    EXPECT_TRUE(came->mUnexpected.empty()) << came->mUnexpected.front();
    ASSERT_EQ(came->mSeen.size(), 2u);
    ASSERT_EQ(came->mSeen[0].mTexts.size(), 1u);
    for (char const* part : {"press Retry", "from a dataset disk", "Cancel closes Quoravex"})
        EXPECT_NE(came->mSeen[0].mTexts[0].find(part), std::string::npos) << came->mSeen[0].mTexts[0];
    EXPECT_EQ(came->mSeen[0].mButtons, (std::vector<std::string>{text(486), text(302), text(485)}));
}

// A network that answers with its own sign-in page instead of the dataset's
// signed description: the box says that it could not be verified, that nothing
// was downloaded and what may be the cause, before the start-up ends.
TEST_F(StartupDatasetMessagesTest, ADescriptionThatCannotBeVerifiedIsToldWithItsLikelyCause)
{
    datasetTest::cDatasetServer server(phantomDatasets());
    server.replace("phantom-head/manifest.jwt", "<html><body>Sign in to use this network</body></html>");
    catalogueWithTheHeadFrom(server);
    auto const came =
        app_test::answerBoxes({{"could not be verified", text(301), "startup-dataset-not-verified"},
                               datasetsNotLoaded("startup-dataset-not-verified-end")});
    EXPECT_NE(runFailingStartUp(), 0);
    came->mOver = true;
    EXPECT_TRUE(came->mUnexpected.empty()) << came->mUnexpected.front();
    ASSERT_EQ(came->mSeen.size(), 2u);
    ASSERT_EQ(came->mSeen[0].mTexts.size(), 1u);
    for (char const* part : {"nothing was downloaded", "sign in"})
        EXPECT_NE(came->mSeen[0].mTexts[0].find(part), std::string::npos) << came->mSeen[0].mTexts[0];
    EXPECT_EQ(came->mSeen[0].mButtons, (std::vector<std::string>{text(301)}));
    EXPECT_EQ(server.fileRequests(), 0u);
}
