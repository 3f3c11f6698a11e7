#pragma once

// The surroundings the dataset classes run in, made for one test: an application
// object with a user folder in a temporary folder, a configuration store holding
// the test's catalogue, the phantom's term database, a scripted application that
// records its questions, and a main loop the test pumps.

#include "../state/StateServicesScope.h"
#include "JsonText.h"
#include "TempFolder.h"
#include "WaitFor.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetApplication.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/cApplication.h"
#include "io/cFile.h"
#include "io/cPath.h"
#include "morphidex/cMorphidex.h"
#include "platform/foundation/MainLoop.h"
#include "utilities/cPreferences.h"
#include "utilities/cPreferencesJSON.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdlib.h>
#include <string>
#include <vector>

namespace datasetTest
{

inline std::filesystem::path phantomFolder()
{
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

inline json11::Json readJson(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Answers questions from a script and records them (title and options set).
class cScriptedApplication : public Quoravex::cDatasetApplication
{
public:
    struct sAsked
    {
        std::string mText;
        int mOptionSet;
    };

    bool hasOption(zopCore::cString const& name) const override
    {
        std::lock_guard lock(mMutex);
        for (std::string const& option : mOptions)
            if (name == zopCore::cString(option))
                return true;
        return false;
    }
    zopUI::UserOption ask(zopUI::cOptionPaneOptions& options) override
    {
        std::lock_guard lock(mMutex);
        mAsked.push_back({(options.message() + options.title()).toStdString(), options.optionType()});
        if (mAnswers.empty())
            return 0;
        auto [answer, checked] = mAnswers.front();
        mAnswers.pop_front();
        options.setChecked(checked);
        return answer;
    }
    void setQuestionMode(int mode) override { mModes.push_back(mode); }
    std::shared_ptr<zopCore::cProgress> getProgress() override { return mShown; }
    // With mCancelShown, a progress shown in the splash window is cancelled as
    // soon as it moves, as a user pressing its cancel button.
    void setProgress(std::shared_ptr<zopCore::cProgress> progress) override
    {
        if (mCancelShown && progress)
        {
            std::weak_ptr<zopCore::cProgress> shown = progress;
            progress->getProgressEvent().addListener(
                [shown](float fraction)
                {
                    if (auto p = shown.lock(); p && fraction > 0)
                        p->cancel();
                });
        }
        mShown = std::move(progress);
    }
    std::optional<zopIO::cFile> chooseDirectory(zopCore::cString const&) override
    {
        ++mChooserShown;
        return mChosen;
    }

    void answer(zopUI::UserOption option, bool checked = false)
    {
        std::lock_guard lock(mMutex);
        mAnswers.emplace_back(option, checked);
    }
    std::vector<sAsked> asked() const
    {
        std::lock_guard lock(mMutex);
        return mAsked;
    }

    std::vector<std::string> mOptions;
    std::vector<int> mModes;
    std::shared_ptr<zopCore::cProgress> mShown;
    std::optional<zopIO::cFile> mChosen;
    int mChooserShown = 0;
    bool mCancelShown = false;

private:
    mutable std::mutex mMutex;
    std::deque<std::pair<zopUI::UserOption, bool>> mAnswers;
    std::vector<sAsked> mAsked;
};

class cDatasetTest : public ::testing::Test
{
protected:
    // The registry's place of the user's store.
    static constexpr int kUserStore = -1;

    static bool datasetsLoaded()
    {
        return zopUtilities::cPreferences::getUserPreferences()->getBool(zopCore::cString("datasetsLoaded"),
                                                                         true);
    }

    void SetUp() override
    {
        mPhantom = phantomFolder();
        ASSERT_FALSE(mPhantom.empty()) << "QRX_PHANTOM_DIR is not set";
        std::filesystem::create_directories(mFolder.path("user"));
        zopUtilities::cPreferences::registerPreferences(
            kUserStore, zopUtilities::cPreferences::getDefaultFileName(),
            std::make_shared<zopUtilities::cPreferencesJSON>(
                zopIO::cFile(mFolder.path("user/Preferences.json"))));
        zopCore::cApplication::setFactory(
            []
            {
                auto application = std::make_shared<zopCore::cApplication>();
                application->setCompanyName("QuoravexTest");
                application->setApplicationName("DatasetTest");
                return application;
            });
        zopCore::cApplication::getApplication();
        Quoravex::cDatasetApplication::set(mApplication);
        auto const database =
            zopMorphidex::cMorphidex::create(readJson(mPhantom / "resources" / "morphidex.json"));
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kMorphidex, database);
        mServices->mMorphidex = database;
    }

    void TearDown() override
    {
        pumpUntil([] { return false; }, std::chrono::milliseconds(0));
        for (auto id : {Quoravex::QRXProperty::kMorphidex, Quoravex::QRXProperty::kCurrentDataset,
                        Quoravex::QRXProperty::kModelTransform, Quoravex::QRXProperty::kSliceWidth,
                        Quoravex::QRXProperty::kLoadAllDatasetsOnStartup,
                        Quoravex::QRXProperty::kUnloadDatasetOnSwitch})
            Quoravex::QRXPropertyStore::removeProperty(id);
        Quoravex::cDatasetApplication::set(nullptr);
        zopUtilities::cPreferences::registerPreferences(zopUtilities::cPreferences::kConfigurationLocation,
                                                        zopUtilities::cPreferences::getDefaultFileName(),
                                                        nullptr);
        zopUtilities::cPreferences::registerPreferences(
            kUserStore, zopUtilities::cPreferences::getDefaultFileName(), nullptr);
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory(nullptr);
    }

    // A read-only configuration store holding the JSON object.
    void configure(json11::Json const& configuration)
    {
        mFolder.write("config/Preferences.json", configuration.dump());
        zopUtilities::cPreferences::registerPreferences(
            zopUtilities::cPreferences::kConfigurationLocation,
            zopUtilities::cPreferences::getDefaultFileName(),
            std::make_shared<zopUtilities::cPreferencesJSON>(
                zopIO::cFile(mFolder.path("config/Preferences.json")), true));
    }

    // Runs the main loop until the condition holds or the time is up.
    static bool pumpUntil(std::function<bool()> const& done, std::chrono::milliseconds limit)
    {
        return waitFor(done, limit, [] { platform::foundation::MainLoop::main().runUntilIdle(); });
    }

    std::filesystem::path datasetFolder(char const* identifier) const
    {
        return mPhantom / "datasets" / identifier;
    }

    // The phantom dataset, loaded and published as the current dataset; null
    // when it cannot be opened.
    std::shared_ptr<Quoravex::cQuoravexDataset> loadCurrentDataset(char const* identifier)
    {
        auto dataset = Quoravex::cQuoravexDataset::createFromFile(
            zopIO::cPath((datasetFolder(identifier) / "quoravex-dataset.json").string()));
        if (!dataset)
            return nullptr;
        dataset->load(nullptr);
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kCurrentDataset, dataset);
        mServices.setCurrentDataset(dataset);
        return dataset;
    }

    std::filesystem::path mPhantom;
    TempFolder mFolder;
    std::shared_ptr<cScriptedApplication> mApplication = std::make_shared<cScriptedApplication>();
    // The term database and the current dataset handed to the state classes.
    cStateServicesScope mServices;
};

} // namespace datasetTest
