#include "DatasetServer.h"
#include "DatasetTestEnvironment.h"
#include "SignedManifests.h"
#include "app/datasets/cDownloadedDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "networking/cDownloadManager.h"
#include "ui/cProgressTimeEstimation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

using Quoravex::cDownloadedDatasetManager;
using Quoravex::cDownloadedDatasetManifest;
using DatasetPtr = std::shared_ptr<Quoravex::cQuoravexDataset>;
namespace fs = std::filesystem;

namespace
{

class DatasetDownloadTest : public datasetTest::cDatasetTest
{
protected:
    void SetUp() override
    {
        cDatasetTest::SetUp();
        mCertificate = datasetTest::readJson(mPhantom / "config" /
                                             "deployment-preferences.json")["secureDocumentCertificateKey"]
                           .string_value();
        cDownloadedDatasetManifest::setVolumesRoot(zopIO::cFile(mFolder.path("volumes/")));
        fs::create_directories(mFolder.path("volumes"));
        fs::create_directories(mFolder.path("root"));
    }
    void TearDown() override
    {
        cDownloadedDatasetManifest::setVolumesRoot(zopIO::cFile());
        cDownloadedDatasetManager::setEmbeddedDatasets(zopIO::cFile());
        cDownloadedDatasetManifest::setVerifyHashes(false);
        cDownloadedDatasetManifest::setProgress(nullptr);
        cDatasetTest::TearDown();
    }

    // A catalogue of the identifiers, all fetched from the base address.
    void catalogue(std::vector<std::string> const& identifiers, std::string const& base)
    {
        json11::Json::array entries;
        for (std::string const& id : identifiers)
            entries.push_back(
                json11::Json::object{{"id", id}, {"baseUrl", base}, {"filename", "quoravex-dataset.json"}});
        configure(
            json11::Json::object{{"datasets", entries}, {"secureDocumentCertificateKey", mCertificate}});
    }

    // The start-up's dataset stage on its own thread: load, then open the first
    // dataset; the main loop runs meanwhile for the questions and the models.
    int startUp(cDownloadedDatasetManager& manager)
    {
        // What the loading reports (also its silent records) is shown when a test fails.
        zopCore::cErrorProducer::setShowAllErrors(true);
        zopCore::cErrorProducer::getGlobalErrorEvent().connect(
            this,
            [this](std::shared_ptr<zopCore::cError> const& error)
            {
                std::lock_guard lock(mReportsMutex);
                mReports += error->getMessage().toStdString() + "\n";
            });
        auto stage = std::async(std::launch::async,
                                [&]
                                {
                                    int const result =
                                        manager.loadDatasets(std::make_shared<zopCore::cProgress>());
                                    if (result == 0 && !manager.getDatasets().empty())
                                        manager.setCurrentDataset(manager.getDatasets().front());
                                    return result;
                                });
        EXPECT_TRUE(
            pumpUntil([&] { return stage.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                      std::chrono::seconds(240)));
        int const result = stage.get();
        manager.waitForCleanUp();
        zopCore::cErrorProducer::getGlobalErrorEvent().disconnect(this);
        zopCore::cErrorProducer::setShowAllErrors(false);
        return result;
    }

    std::vector<int> optionSetsAsked() const
    {
        std::vector<int> sets;
        for (auto const& asked : mApplication->asked())
            sets.push_back(asked.mOptionSet);
        return sets;
    }

    static std::string read(fs::path const& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // An installed copy of the dataset (hard links where the file system allows).
    void linkDataset(fs::path const& source, std::string const& identifier)
    {
        for (auto const& entry : fs::recursive_directory_iterator(source))
        {
            fs::path const target = fs::path(root(identifier)) / fs::relative(entry.path(), source);
            if (entry.is_directory())
                fs::create_directories(target);
            else
            {
                fs::create_directories(target.parent_path());
                std::error_code error;
                fs::create_hard_link(entry.path(), target, error);
                if (error)
                    fs::copy_file(entry.path(), target);
            }
        }
    }

    static bool estimatesOnItsTimer(cDownloadedDatasetManager const& manager)
    {
        auto const estimation =
            std::dynamic_pointer_cast<zopUI::cProgressTimeEstimation>(manager.getSecondaryProgress());
        EXPECT_TRUE(estimation) << "the transfer's progress is time-estimated";
        return estimation && estimation->hasTimer();
    }

    std::string root(std::string const& path = {}) const { return mFolder.path("root/" + path); }
    zopIO::cFile rootFolder() const { return zopIO::cFile(root()); }

    std::string mCertificate;
    std::mutex mReportsMutex;
    std::string mReports;
};

} // namespace

// From an empty datasets root: the offer, four workers, a connection dropped
// halfway and resumed on retry, the files checked by hash and signature, and
// the phantom body opened.
TEST_F(DatasetDownloadTest, EmptyRootDownloadsResumesAndOpensTheBody)
{
    datasetTest::cDatasetServer server(mPhantom / "datasets");
    server.dropOnce("phantom-body/volumes/color.vol");
    catalogue({"phantom-body"}, server.baseURL());
    mApplication->answer(4);
    mApplication->answer(5);
    mApplication->mOptions = {"verbose-dataset-load"};
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 0) << mReports;
    EXPECT_EQ(optionSetsAsked(), (std::vector<int>{7, 6}));
    std::vector<std::string> const ranges = server.requests("phantom-body/volumes/color.vol");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "");
    EXPECT_EQ(ranges[1].rfind("bytes=", 0), 0u) << ranges[1];
    EXPECT_NE(ranges[1], "bytes=0-");
    ASSERT_EQ(manager.getDatasets().size(), 1u);
    DatasetPtr const body = manager.getDatasets().front();
    EXPECT_EQ(manager.getCurrentDataset(), body);
    EXPECT_EQ(body->getLoadState(), Quoravex::kStateApplied);
    EXPECT_EQ(read(root("phantom-body/manifest.jwt")), read(datasetFolder("phantom-body") / "manifest.jwt"));
    EXPECT_FALSE(fs::exists(root("phantom-body/volumes/color.vol.download")));
    EXPECT_TRUE(datasetsLoaded());
    EXPECT_TRUE(estimatesOnItsTimer(manager)) << "a download's remaining time moves while no byte arrives";
}

// A file the server keeps refusing: each Retry runs the transfer again, however
// often the user asks, and Cancel ends the loading.
TEST_F(DatasetDownloadTest, EveryRetryRunsTheTransferAgain)
{
    datasetTest::cDatasetServer server(mPhantom / "datasets");
    server.refuse("phantom-body/volumes/color.vol");
    catalogue({"phantom-body"}, server.baseURL());
    mApplication->answer(4);
    constexpr int kRetries = 5;
    for (int i = 0; i < kRetries; ++i)
        mApplication->answer(5);
    mApplication->answer(3);
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), cDownloadedDatasetManager::kFailed) << mReports;
    std::vector<int> expected{7};
    expected.insert(expected.end(), kRetries + 1, 6);
    EXPECT_EQ(optionSetsAsked(), expected) << "a Retry that was offered runs the transfer again";
    EXPECT_EQ(server.requests("phantom-body/volumes/color.vol").size(), size_t(kRetries + 1));
}

// One byte changed in an installed file: the hash check finds it and only that
// file is fetched again.
TEST_F(DatasetDownloadTest, TamperedFileIsFoundAndFetchedAgain)
{
    fs::copy(datasetFolder("phantom-head"), root("phantom-head"), fs::copy_options::recursive);
    std::string model = mFolder.read("root/phantom-head/models/m0002.iv");
    model[model.size() / 2] ^= 0x20;
    mFolder.write("root/phantom-head/models/m0002.iv", model);
    datasetTest::cDatasetServer server(mPhantom / "datasets");
    catalogue({"phantom-head"}, server.baseURL());
    mApplication->mOptions = {"verify-dataset-hashes"};
    mApplication->answer(4);
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 0);
    EXPECT_EQ(optionSetsAsked(), (std::vector<int>{7}));
    EXPECT_EQ(server.requests("phantom-head/models/m0002.iv").size(), 1u);
    EXPECT_EQ(server.fileRequests(), 1u);
    EXPECT_EQ(read(root("phantom-head/models/m0002.iv")),
              read(datasetFolder("phantom-head") / "models/m0002.iv"));
    ASSERT_EQ(manager.getDatasets().size(), 1u);
    EXPECT_TRUE(manager.getDatasets().front()->isLoaded());
}

// A manifest signed with another key: the user is told, nothing is installed
// and the start-up stops.
TEST_F(DatasetDownloadTest, ManifestSignedWithAnotherKeyIsRefused)
{
    datasetTest::cDatasetServer server(mPhantom / "datasets");
    test_keys::RsaKeyPair other;
    server.replace("phantom-head/manifest.jwt",
                   datasetTest::signManifest(other, datasetTest::manifestPayload("Phantom Head", {})));
    catalogue({"phantom-head"}, server.baseURL());
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 1);
    ASSERT_EQ(optionSetsAsked(), (std::vector<int>{4}));
    EXPECT_NE(mApplication->asked()[0].mText.find("signature"), std::string::npos)
        << mApplication->asked()[0].mText;
    EXPECT_EQ(server.fileRequests(), 0u);
    EXPECT_FALSE(fs::exists(root("phantom-head")));
    EXPECT_TRUE(manager.getDatasets().empty());
}

// The server cannot be reached: the user picks a dataset disk (a folder holding
// "<identifier>/manifest.xml"), whose copy is verified and opened.
TEST_F(DatasetDownloadTest, DiskInstallationOfTheHeadIsVerifiedAndOpened)
{
    catalogue({"phantom-head"}, "http://127.0.0.1:9/");
    mApplication->answer(6);
    mApplication->answer(4);
    mApplication->mChosen = zopIO::cFile((mPhantom / "disk").string() + "/");
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 0);
    EXPECT_EQ(optionSetsAsked(), (std::vector<int>{8, 5}));
    EXPECT_EQ(mApplication->mChooserShown, 1);
    EXPECT_EQ(read(root("phantom-head/manifest.jwt")),
              read(mPhantom / "disk" / "phantom-head" / "manifest.xml"));
    ASSERT_EQ(manager.getDatasets().size(), 1u);
    EXPECT_EQ(manager.getCurrentDataset(), manager.getDatasets().front());
    EXPECT_TRUE(cDownloadedDatasetManifest::getVerifyHashes());
    EXPECT_FALSE(estimatesOnItsTimer(manager)) << "a disk copy is estimated on its own changes only";
}

// The server cannot be reached and the folder the user picks holds none of the
// pending datasets: the notice says so and which folder to pick, and the
// start-up stops; it no longer tells that everything is installed already.
TEST_F(DatasetDownloadTest, AChosenFolderWithoutThePendingDatasetIsTold)
{
    catalogue({"phantom-head"}, "http://127.0.0.1:9/");
    mApplication->answer(6);
    fs::create_directories(mFolder.path("empty"));
    mApplication->mChosen = zopIO::cFile(mFolder.path("empty") + "/");
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 1);
    ASSERT_EQ(optionSetsAsked(), (std::vector<int>{8, 4}));
    std::string const told = mApplication->asked()[1].mText;
    EXPECT_NE(told.find("The chosen folder holds none of the datasets that Quoravex still needs."),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("top folder of a dataset disk"), std::string::npos) << told;
    EXPECT_TRUE(manager.getDatasets().empty());
}

// Offline with complete installed datasets: no manifest can be had, nothing is
// asked and the installed versions open.
TEST_F(DatasetDownloadTest, OfflineStartWithCompleteLocalDataOpensWithoutQuestions)
{
    linkDataset(datasetFolder("phantom-head"), "phantom-head");
    catalogue({"phantom-head"}, "http://127.0.0.1:9/");
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 0);
    EXPECT_TRUE(mApplication->asked().empty());
    ASSERT_EQ(manager.getDatasets().size(), 1u);
    EXPECT_TRUE(manager.getCurrentDataset());
}

// A dataset whose format version is outside 3.2-3.6 is not opened, also when the
// first pass left it for the downloads and its files are complete.
TEST_F(DatasetDownloadTest, IncompatibleVersionIsNotLoadedInEitherPass)
{
    linkDataset(mPhantom / "variants" / "phantom-body-v37", "phantom-body");
    catalogue({"phantom-body"}, "http://127.0.0.1:9/");
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 1);
    EXPECT_TRUE(mApplication->asked().empty());
    EXPECT_TRUE(manager.getDatasets().empty());
}

// Cancelling the transfer with the box checked deletes the pending dataset's
// folder and stops the start-up silently.
TEST_F(DatasetDownloadTest, CancelledTransferWithTheBoxCheckedDeletesTheFolder)
{
    datasetTest::cDatasetServer server(mPhantom / "datasets");
    server.slow("phantom-head/models/m0001.iv");
    catalogue({"phantom-head"}, server.baseURL());
    mApplication->answer(4);
    mApplication->answer(4, true);
    mApplication->mCancelShown = true;
    fs::create_directories(root("unrelated"));
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 2);
    EXPECT_EQ(optionSetsAsked(), (std::vector<int>{7, 4}));
    EXPECT_FALSE(fs::exists(root("phantom-head")));
    EXPECT_TRUE(fs::exists(root("unrelated")));
    EXPECT_EQ(mApplication->mModes.back(), 2);
}

// The datasets a build ships: a dataset the server cannot give is installed
// from them without a question, verified, and opened.
TEST_F(DatasetDownloadTest, EmbeddedDatasetsInstallWithoutQuestions)
{
    catalogue({"phantom-head"}, "http://127.0.0.1:9/");
    cDownloadedDatasetManager::setEmbeddedDatasets(zopIO::cFile((mPhantom / "disk").string() + "/"));
    cDownloadedDatasetManager manager(rootFolder());

    EXPECT_EQ(startUp(manager), 0);
    EXPECT_TRUE(mApplication->asked().empty());
    EXPECT_EQ(mApplication->mChooserShown, 0);
    EXPECT_EQ(read(root("phantom-head/manifest.jwt")),
              read(mPhantom / "disk" / "phantom-head" / "manifest.xml"));
    ASSERT_EQ(manager.getDatasets().size(), 1u);
    EXPECT_TRUE(manager.getCurrentDataset());
}
