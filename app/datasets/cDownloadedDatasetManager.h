#pragma once

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cDownloadedDatasetManifest.h"
#include "io/cFile.h"
#include "ui/cQuestionOptions.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Quoravex
{

// The application's dataset manager: its datasets live in folders under a
// datasets root, one per catalogue identifier, each kept in step with its signed
// manifest from the dataset server or a dataset disk. loadDatasets runs once, on
// the start-up thread: manifests, the datasets already complete, downloads or a
// disk copy for the others (cDatasetDownloads.cpp), a background clean-up of the
// folders, then the base manager's load.
class cDownloadedDatasetManager : public cDatasetManager
{
public:
    using ManifestPtr = std::shared_ptr<cDownloadedDatasetManifest>;
    using ManifestList = std::vector<ManifestPtr>;

    // Results of loadDatasets.
    static constexpr int kLoaded = 0;
    static constexpr int kFailed = 1;
    static constexpr int kAbandoned = 2;
    // How often the whole sequence runs again (a retry after a failure).
    static constexpr int kMaxRuns = 4;

    // An empty root means the user's application folder.
    explicit cDownloadedDatasetManager(zopIO::cFile datasetsRoot = {});
    // Waits for the background clean-up.
    ~cDownloadedDatasetManager() override;

    int loadDatasets(std::shared_ptr<zopCore::cProgress> progress) override;

    // Asks on the main thread and waits; the check box state comes back in the options.
    zopUI::UserOption askQuestion(zopUI::cOptionPaneOptions& options);
    // true: the splash window shows the transfer's progress; false: its own again.
    void showSecondaryProgress(bool show);
    std::shared_ptr<zopCore::cProgress> getSecondaryProgress() const { return mSecondaryProgress; }

    int downloadDatasets(ManifestList& pending, std::shared_ptr<zopCore::cProgress> const& progress);
    int loadDatasetsFromDisk(ManifestList& pending);
    bool findAllOnVolumes(ManifestList& pending);

    zopIO::cFile const& getDatasetsRoot() const { return mRoot; }
    // The dataset folders a build ships ("<identifier>/manifest.xml" each): when
    // set, a dataset the server cannot give is installed from there without a
    // question, verified like a download.
    static void setEmbeddedDatasets(zopIO::cFile const& folder);
    static zopIO::cFile getEmbeddedDatasets();
    // Whether a failed manifest download may try once more without the system
    // proxy (the user preference "retryWithoutProxy"; off unless set).
    static bool mayRetryWithoutProxy();

    // Waits until the background clean-up started by loadDatasets has ended.
    void waitForCleanUp();

private:
    // Marks a run that the whole sequence must run again.
    static constexpr int kRunAgain = -1;

    int runOnce(std::shared_ptr<zopCore::cProgress> const& progress);
    ManifestList makeManifests(bool& anyDownloaded);
    std::shared_ptr<cQuoravexDataset> createDataset(zopIO::cFile const& file);
    zopIO::cFile datasetFile(cDownloadedDatasetManifest const& manifest) const;
    static ManifestPtr findManifest(ManifestList const& manifests, cQuoravexDataset const& dataset,
                                    size_t& index);
    bool isCompatible(cQuoravexDataset const& dataset);
    void startCleanUp(ManifestList const& manifests);
    int askOption(int message, int text, int optionSet, int style, int checkBox, bool& checked);
    int askOption(zopCore::cString const& message, int text, int optionSet, int style);
    // Deletes the folders of the pending datasets, never the root itself.
    void deletePendingFolders(ManifestList const& pending);
    // Installs the pending manifests once their files are in place; false at the first failure.
    static bool installPending(ManifestList const& pending);
    static void reloadLocal(ManifestList const& pending);
    int transfer(ManifestList& pending, cDownloadedDatasetManifest::FileList const& files, int64_t total,
                 bool allLocalComplete);
    int copyFromDisk(ManifestList& pending, cDownloadedDatasetManifest::FileList const& files, int64_t total);
    // The time-estimated progress of a transfer, relayed from the worker that
    // changes the source. It is made, and the one before it released, on the main
    // thread, where its relayed changes and its timer ticks arrive.
    void makeSecondaryProgress(std::shared_ptr<zopCore::cProgress> source, int64_t total, bool withTimer);

    zopIO::cFile mRoot;
    std::shared_ptr<zopCore::cProgress> mSecondaryProgress;
    std::shared_ptr<zopCore::cProgress> mSavedProgress;

    std::mutex mCleanUpMutex;
    std::condition_variable mCleanUpEnded;
    int mCleanUpsRunning = 0; // guarded by mCleanUpMutex
};

} // namespace Quoravex
