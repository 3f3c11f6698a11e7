#pragma once

#include "app/datasets/DatasetLoadState.h"
#include "core/EventBase.h"
#include "core/cProgress.h"
#include "core/cString.h"
#include "core/cVersion.h"
#include "io/cInputStreamProducer.h"
#include "io/cPath.h"
#include "json11.hpp"
#include "volumeapp/cVolumeAppDataset.h"

#include <atomic>
#include <functional>
#include <memory>

namespace zopVolumeApp
{
class cProsectionSeries;
}

namespace Quoravex
{

class cDatasetStateRecord;

// The application's dataset: a body or a collection of prosections. To the
// viewer's dataset it adds a load state with its event, the loading sequence with
// progress (run on the calling thread), the dataset's format version and default
// state from its configuration, the state the user left it in, and the choice of
// the state it shows when it becomes current.
//
// Loading runs on one thread at a time (the dataset manager never loads a dataset
// twice at once); leaving and the initial state run on the main thread.
class cQuoravexDataset : public zopVolumeApp::cVolumeAppDataset
{
public:
    using LoadStateEvent = zopCore::EventBase<DatasetLoadState>;
    using StatePtr = std::shared_ptr<cDatasetStateRecord>;

    // Reads "datasetVersion" ("1.0" when absent, empty when not a string) and
    // "defaultState" besides the viewer's keys; loads nothing.
    cQuoravexDataset(json11::Json const& configuration, ProducerPtr producer);
    cQuoravexDataset(json11::Json const& configuration, zopIO::cPath const& baseFolder);
    ~cQuoravexDataset() override;

    // The dataset of a configuration file, rooted at the file's folder. Null for an
    // empty path, a folder or a file holding JSON null; a file that cannot be read
    // or parsed throws zopCore::cExceptionBase.
    static std::shared_ptr<cQuoravexDataset> createFromFile(zopIO::cPath const& path);

    DatasetLoadState getLoadState() const { return mLoadState.load(); }
    bool isLoaded() const override { return getLoadState() >= kLoaded; }
    zopCore::cVersion getDatasetVersion() const { return mDatasetVersion; }
    json11::Json const& getDefaultStateJSON() const { return mDefaultStateJSON; }
    StatePtr const& getDefaultState() const { return mDefaultState; }
    StatePtr const& getSavedState() const { return mSavedState; }
    std::shared_ptr<zopVolumeApp::cProsectionSeries> const& getProsectionSeries() const
    {
        return mProsectionSeries;
    }
    std::shared_ptr<zopCore::cProgress> const& getProgress() const { return mProgress; }

    // Fired with the new state on every change, on the thread that changes it.
    LoadStateEvent mLoadStateEvent;

    // Loads the dataset on the calling thread, reporting into the progress (a new
    // one when empty). A prosection dataset builds its series and goes from
    // loading to loaded; another dataset opens its volumes, then its models. What
    // a step throws is passed on after the partly loaded dataset was released
    // and set back to not loaded, so that a later load starts afresh.
    void load(std::shared_ptr<zopCore::cProgress> progress);
    // Called when the dataset stops being current: with "unloadDatasetOnSwitch"
    // it releases its models and volumes (not loaded), else it goes back from
    // state applied to loaded.
    void unload();
    // Calls the function once the load state reaches the state: at once with
    // false when it already has, else with true on the thread that raises it.
    void onLoadStateChanged(DatasetLoadState state, std::function<void(bool)> callback);

    // Keeps the running application's state for a later return to the dataset.
    void saveCurrentState();
    // Cleared when a state is applied to the dataset before it has loaded: the
    // applied state then stands when the dataset becomes current.
    void setApplyInitialState(bool apply) { mApplyInitialState = apply; }
    bool getApplyInitialState() const { return mApplyInitialState; }
    // Applies the saved state (when useSaved and there is one) or the initial
    // state, then sets the state applied. A dataset whose state was already
    // applied before it loaded goes to state applied at once.
    void loadInitialState(bool useSaved);

private:
    void setLoadState(DatasetLoadState state);
    void readOwnKeys();
    zopCore::cString stepMessage(int number) const;
    void loadProsectionSeries();
    void loadBody(std::shared_ptr<zopCore::cProgress> const& progress);
    void releaseAfterFailedLoad();

    zopCore::cVersion mDatasetVersion;
    std::atomic<DatasetLoadState> mLoadState{kNotLoaded};
    std::shared_ptr<zopCore::cProgress> mProgress;
    json11::Json mDefaultStateJSON;
    StatePtr mDefaultState;
    StatePtr mSavedState;
    bool mApplyInitialState = true;
    std::shared_ptr<zopVolumeApp::cProsectionSeries> mProsectionSeries;
};

} // namespace Quoravex
