/*
 * Brings the catalogue's datasets up to date and hands over to the base manager's load.
 * loadDatasets repeats runOnce while a run asks for it; a run reads the options, makes a manifest
 * per usable reference, inserts the datasets already complete, passes the rest to downloadDatasets
 * and then inserts those too. The full manifest list stays unchanged through a run because its
 * indexes are the insert positions, while a second list shrinks as datasets settle. A background
 * task deletes unused files, counted under a mutex so that waitForCleanUp can wait for it.
 */
#include "app/datasets/cDownloadedDatasetManager.h"

#include "app/datasets/DatasetPreferences.h"
#include "app/datasets/cDatasetApplication.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/cNativeLocalization.h"
#include "core/cThreadBoundary.h"
#include "io/cSystemLocation.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cThreadedProgressAction.h"

#include <algorithm>
#include <mutex>

namespace Quoravex
{

namespace
{

constexpr int kIncompleteDatasetText = 397;
// In milliseconds, so one manifest waits at most 5 seconds for its connection.
constexpr int kManifestConnectTimeout = 5000;
// Stands in when a catalogue reference names no configuration file.
zopCore::cString const kFallbackConfigurationName("QuoravexDataset.xml");

// The folder is set and read through static methods, with no manager object to own it, hence its
// own mutex.
struct sEmbedded
{
    std::mutex mMutex;
    zopIO::cFile mFolder;
};

// Built at first use, so a caller that runs during static initialization also finds it
// constructed.
sEmbedded& embedded()
{
    static sEmbedded instance;
    return instance;
}

zopIO::cFile defaultRoot()
{
    return zopIO::cFile(zopIO::cSystemLocation::getLocation(zopIO::cSystemLocation::kUserApplicationSupport));
}

} // namespace

cDownloadedDatasetManager::cDownloadedDatasetManager(zopIO::cFile datasetsRoot)
    : mRoot(datasetsRoot.getPath().isEmpty() ? defaultRoot() : std::move(datasetsRoot))
{
}

cDownloadedDatasetManager::~cDownloadedDatasetManager()
{
    // The clean-up task works on this object through a raw pointer, so destruction has to wait for
    // it.
    waitForCleanUp();
}

void cDownloadedDatasetManager::setEmbeddedDatasets(zopIO::cFile const& folder)
{
    std::lock_guard lock(embedded().mMutex);
    embedded().mFolder = folder;
}

zopIO::cFile cDownloadedDatasetManager::getEmbeddedDatasets()
{
    std::lock_guard lock(embedded().mMutex);
    // Returns a copy made while the lock is still held; a reference would be read outside it.
    return embedded().mFolder;
}

bool cDownloadedDatasetManager::mayRetryWithoutProxy()
{
    std::shared_ptr<zopUtilities::cPreferences> store = datasetUserPreferences();
    // Without a preference store the answer is false, the same as for an unset preference.
    return store && store->getBool(zopCore::cString("retryWithoutProxy"), false);
}

int cDownloadedDatasetManager::loadDatasets(std::shared_ptr<zopCore::cProgress> progress)
{
    // A retry runs the whole sequence again, a bounded number of times.
    for (int run = 1;; ++run)
    {
        int const result = runOnce(progress);
        if (result != kRunAgain)
            return result;
        // With kMaxRuns at 4, a fourth kRunAgain ends in kFailed, so a caller never sees the
        // private value kRunAgain.
        if (run == kMaxRuns)
        {
            reportLoadFailed();
            return kFailed;
        }
    }
}

// Makes the manifests in catalogue order. A reference left out takes no index: if the second of
// three has an unusable identifier, the third gets index 1.
cDownloadedDatasetManager::ManifestList cDownloadedDatasetManager::makeManifests(bool& anyDownloaded)
{
    ManifestList manifests;
    bool hostUnreachable = false;
    for (zopImaging::cNetworkDatasetReference const& reference :
         parseDatasetReferences(configurationValue(zopCore::cString("datasets"))))
    {
        // The identifier becomes a folder name below the root, so it is checked before any path is
        // built from it.
        if (!cDatasetManifest::isSafeIdentifier(reference.getIdentifier()))
        {
            reportError(zopCore::cString("The catalogue names a dataset '") + reference.getIdentifier() +
                            zopCore::cString("' that cannot be a folder name; it is left out"),
                        true);
            continue;
        }
        auto manifest = std::make_shared<cDownloadedDatasetManifest>(
            reference, zopIO::cUNCPath(mRoot.getAbsolutePath(),
                                       zopIO::cPath(reference.getIdentifier() + zopCore::cString("/"))));
        manifests.push_back(manifest);
        // What is installed is known for every dataset, also one the first pass skips.
        manifest->loadLocalInfo();
        // Once a host name could not be resolved, the remaining manifests are not requested, which
        // spares start-up a failed attempt for each one. Other failures, such as a bad signature,
        // do not stop the loop.
        if (hostUnreachable)
            continue;
        if (manifest->downloadManifest(kManifestConnectTimeout))
        {
            manifest->loadPendingInfo();
            anyDownloaded = true;
        }
        else
            hostUnreachable = manifest->getManifestStatus() == cDownloadedDatasetManifest::kHostNotResolved;
    }
    return manifests;
}

zopIO::cFile cDownloadedDatasetManager::datasetFile(cDownloadedDatasetManifest const& manifest) const
{
    zopCore::cString name = manifest.getReference().getDatasetFileName();
    if (name.isEmpty())
        name = kFallbackConfigurationName;
    return zopIO::cFile(zopIO::cUNCPath(manifest.getDatasetFolder().getAbsolutePath(), zopIO::cPath(name)));
}

// One configuration that cannot be read leaves that dataset out, not every dataset.
std::shared_ptr<cQuoravexDataset> cDownloadedDatasetManager::createDataset(zopIO::cFile const& file)
{
    try
    {
        return cQuoravexDataset::createFromFile(file.getAbsolutePath().getPath());
    }
    catch (std::exception const& error)
    {
        reportError(zopCore::cString("Dataset configuration ") + file.getAbsolutePath().toString() +
                        zopCore::cString(" cannot be read: ") + zopCore::cString(error.what()),
                    true);
        return nullptr;
    }
}

cDownloadedDatasetManager::ManifestPtr
cDownloadedDatasetManager::findManifest(ManifestList const& manifests, cQuoravexDataset const& dataset,
                                        size_t& index)
{
    // Matches by the identifier inside the configuration, not by the folder it was read from. When
    // nothing matches, index ends as manifests.size(), so callers must test the returned pointer
    // before using it.
    zopCore::cString const identifier = dataset.getDatasetReference().getIdentifier();
    for (index = 0; index < manifests.size(); ++index)
        if (manifests[index]->getIdentifier() == identifier)
            return manifests[index];
    return nullptr;
}

bool cDownloadedDatasetManager::isCompatible(cQuoravexDataset const& dataset)
{
    static zopCore::cVersion const oldest(zopCore::cString("3.2"));
    static zopCore::cVersion const newest(zopCore::cString("3.6"));
    zopCore::cVersion const version = dataset.getDatasetVersion();
    // Both ends are included: 3.2 and 3.6 pass, 3.1 and 3.7 do not.
    if (version >= oldest && version <= newest)
        return true;
    cDownloadedDatasetManifest::reportVerbose(*this,
                                              zopCore::cString("Dataset version ") + version.toString() +
                                                  zopCore::cString(" is not compatible with this version of "
                                                                   "the Quoravex. (3.2-3.6)"));
    return false;
}

// Runs the sequence once. A result other than kLoaded from the downloads is passed straight up,
// which is how kRunAgain reaches loadDatasets.
int cDownloadedDatasetManager::runOnce(std::shared_ptr<zopCore::cProgress> const& progress)
{
    auto application = cDatasetApplication::get();
    bool const override = application->hasOption(zopCore::cString("override-dataset-manifests"));
    cDownloadedDatasetManifest::setOverrideManifests(override);
    cDownloadedDatasetManifest::setVerboseLoad(
        application->hasOption(zopCore::cString("verbose-dataset-load")));
    // Set from the option on each run, which also undoes a check forced by an earlier run; the
    // marker test below may then force it again.
    cDownloadedDatasetManifest::setVerifyHashes(
        application->hasOption(zopCore::cString("verify-dataset-hashes")));
    cDownloadedDatasetManifest::setProgress(progress);
    if (override)
        platform::foundation::writeSystemLog(
            "Datasets: WARNING: override-dataset-manifests is given: manifests are "
            "neither downloaded nor checked and every dataset counts as complete");
    // The marker is cleared before the work starts. If it still reads false at the next run, the
    // last one did not get far enough to set it, and sizes alone are not relied on: hashes are
    // checked even without the option.
    if (!readDatasetsLoaded())
        cDownloadedDatasetManifest::setVerifyHashes(true);
    writeDatasetsLoaded(false);

    bool anyDownloaded = false;
    ManifestList const manifests = makeManifests(anyDownloaded);
    if (manifests.empty())
    {
        reportLoadFailed();
        return kFailed;
    }
    // A separate copy, because settling erases entries and would shift the positions if it worked
    // on manifests itself.
    ManifestList pending = manifests;
    auto settle = [&pending](ManifestPtr const& manifest) { std::erase(pending, manifest); };

    // First pass: the datasets that are complete now.
    for (ManifestPtr const& listed : manifests)
    {
        zopIO::cFile const file = datasetFile(*listed);
        if (!file.exists())
            continue;
        std::shared_ptr<cQuoravexDataset> dataset = createDataset(file);
        // A dataset skipped here stays pending, so the download step still gets the chance to
        // replace its files.
        if (!dataset || !isCompatible(*dataset))
            continue;
        size_t position = 0;
        ManifestPtr const manifest = findManifest(manifests, *dataset, position);
        // The configuration may name another dataset than the folder it lies in. If two folders
        // name the same identifier, the first one that completes settles it and the second is
        // skipped here, so it is not inserted twice.
        if (!manifest || std::find(pending.begin(), pending.end(), manifest) == pending.end())
            continue;
        manifest->loadLocalInfo();
        // A second attempt, made only when the earlier download failed and the installed files are
        // not complete either; a complete installation can be opened without a new manifest.
        if (manifest->getManifestStatus() != cDownloadedDatasetManifest::kNoFailure &&
            !manifest->isLocalComplete() && manifest->downloadManifest(kManifestConnectTimeout))
            manifest->loadPendingInfo();
        bool authorize = false;
        // The files on disk already match the newer manifest, so only the manifest itself has to
        // be installed. If they do not match, neither branch applies and the dataset stays pending
        // for the download.
        if (manifest->getManifestStatus() == cDownloadedDatasetManifest::kNoFailure &&
            manifest->isPendingComplete())
        {
            manifest->installPendingManifest(authorize);
            // Drops check results kept from the old manifest, then reads the new one as the local
            // info, which the clean-up later uses to decide which files stay.
            manifest->clearIncompleteFiles();
            manifest->loadLocalInfo();
            settle(manifest);
            insertDataset(dataset, position);
        }
        else if (manifest->getManifestStatus() != cDownloadedDatasetManifest::kNoFailure &&
                 manifest->isLocalComplete())
        {
            settle(manifest);
            insertDataset(dataset, position);
        }
    }

    if (!pending.empty())
    {
        int const result = downloadDatasets(pending, progress);
        if (result != kLoaded)
            return result;
    }

    // Second pass: what the downloads or the disk completed, with the same version check.
    for (ManifestPtr const& manifest : pending)
    {
        // One incomplete dataset fails the whole load here, unlike an unreadable or incompatible
        // configuration, which leaves out just that dataset.
        if (!manifest->isLocalComplete())
        {
            reportFatal(zopCore::cNativeLocalization::getString(kIncompleteDatasetText)
                            .replace(zopCore::cString("<>"), manifest->getIdentifier()));
            return kFailed;
        }
        std::shared_ptr<cQuoravexDataset> dataset = createDataset(datasetFile(*manifest));
        if (!dataset || !isCompatible(*dataset))
            continue;
        size_t position = 0;
        // Takes the dataset's place in the manifest order; one whose identifier matches no
        // manifest goes to the end.
        insertDataset(dataset, findManifest(manifests, *dataset, position) ? position : kAppend);
    }
    // Must come after both passes, because it takes its list of datasets from those inserted so
    // far.
    startCleanUp(manifests);
    return cDatasetManager::loadDatasets(progress);
}

void cDownloadedDatasetManager::startCleanUp(ManifestList const& manifests)
{
    std::vector<std::shared_ptr<cQuoravexDataset>> datasets = getDatasets();
    {
        std::lock_guard lock(mCleanUpMutex);
        // Counted before the task is started. If the task counted itself, a waitForCleanUp called
        // before it began would see 0 and return at once.
        ++mCleanUpsRunning;
    }
    zopUtilities::cThreadedProgressAction::runInBackground(
        [this, datasets, manifests](std::shared_ptr<zopCore::cProgress> progress)
        {
            for (auto const& dataset : datasets)
            {
                size_t position = 0;
                ManifestPtr const manifest = findManifest(manifests, *dataset, position);
                // The local manifest decides which files stay, so without one nothing is deleted.
                if (manifest && manifest->getLocalInfo())
                    manifest->deleteUnusedFiles({});
                // Four datasets add 0.25 each; with none the loop body does not run, so there is
                // no division by zero.
                progress->addProgress(1.0f / static_cast<float>(datasets.size()));
            }
            progress->setProgress(1.0f);
            {
                std::lock_guard lock(mCleanUpMutex);
                --mCleanUpsRunning;
            }
            mCleanUpEnded.notify_all();
            return zopUtilities::cThreadedProgressAction::BackgroundResult{1, nullptr, zopCore::cString()};
        },
        [](zopUtilities::cThreadedProgressAction::BackgroundResult const&) {});
}

void cDownloadedDatasetManager::waitForCleanUp()
{
    std::unique_lock lock(mCleanUpMutex);
    // Waits for all running clean-ups, since each loadDatasets that gets this far adds one;
    // returns at once when none was started.
    mCleanUpEnded.wait(lock, [this] { return mCleanUpsRunning == 0; });
}

zopUI::UserOption cDownloadedDatasetManager::askQuestion(zopUI::cOptionPaneOptions& options)
{
    // The question works on a copy, and only the check box state is carried back to the caller's
    // options.
    zopUI::cOptionPaneOptions asked(options);
    zopUI::UserOption answer = 0;
    // Capturing locals by reference relies on callAndWait returning only after the lambda has
    // ended.
    zopCore::cThreadBoundary::callAndWait([&] { answer = cDatasetApplication::get()->ask(asked); });
    options.setChecked(asked.checked());
    return answer;
}

void cDownloadedDatasetManager::showSecondaryProgress(bool show)
{
    zopCore::cThreadBoundary::callAndWait(
        [this, show]
        {
            auto application = cDatasetApplication::get();
            if (show)
            {
                // Calls must alternate between true and false: a second true would save the
                // secondary progress as the one to go back to.
                mSavedProgress = application->getProgress();
                application->setProgress(mSecondaryProgress);
            }
            else
                application->setProgress(mSavedProgress);
        });
}

} // namespace Quoravex
