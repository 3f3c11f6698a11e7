/*
 * Takes a dataset from its configuration through loading to the state it shows, and back. load
 * branches on hasProsections: loadProsectionSeries builds a series, while loadBody opens volumes,
 * then models, then the model index. Each stage is published through setLoadState, which drives
 * mLoadStateEvent and with it the waits made by onLoadStateChanged. loadInitialState comes after
 * loading and raises the state to kStateApplied; unload lowers it again. A load that throws goes
 * through releaseAfterFailedLoad before the exception reaches the caller.
 */
#include "app/datasets/cQuoravexDataset.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetApplication.h"
#include "app/datasets/cDatasetStateRecords.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"
#include "core/cThreadBoundary.h"
#include "crypto/cEncryptionKey.h"
#include "io/JSON.h"
#include "io/cFile.h"
#include "io/cFileInputStreamProducer.h"
#include "morphidex/cMorphidex.h"
#include "utilities/cSubProgress.h"
#include "volumeapp/cProsectionSeries.h"

#include <string>
#include <vector>

namespace Quoravex
{

namespace
{

// Numbers of the localized texts that stepMessage looks up for the progress display.
constexpr int kLoadingText = 621;
constexpr int kOpeningVolumesText = 864;
constexpr int kVolumesOpenText = 939;
constexpr int kLoadingModelsText = 865;
constexpr int kIndexingModelsText = 866;
constexpr int kLoadedText = 830;

// Null when the term database no longer exists. loadProsectionSeries then skips initializing the
// series, while loadBody hands the pointer on as it is.
std::shared_ptr<zopMorphidex::cMorphidex> termDatabase()
{
    return cStateServices::get().mMorphidex.lock();
}

} // namespace

cQuoravexDataset::cQuoravexDataset(json11::Json const& configuration, ProducerPtr producer)
    : cVolumeAppDataset(configuration, std::move(producer))
{
    // Runs in the constructor body because getConfiguration needs the base class to be built
    // first.
    readOwnKeys();
}

cQuoravexDataset::cQuoravexDataset(json11::Json const& configuration, zopIO::cPath const& baseFolder)
    : cVolumeAppDataset(configuration, baseFolder)
{
    readOwnKeys();
}

cQuoravexDataset::~cQuoravexDataset() = default;

void cQuoravexDataset::readOwnKeys()
{
    json11::Json const configuration = getConfiguration();
    // This refers into the local copy above, which must outlive it. A missing key reads as JSON
    // null, so absent and null both give 1.0; "2.3" gives 2.3, and a number such as 2 leaves the
    // version as default-constructed.
    json11::Json const& version = configuration["datasetVersion"];
    if (version.is_null())
        mDatasetVersion = zopCore::cVersion(zopCore::cString("1.0"));
    else if (version.is_string())
        mDatasetVersion = zopCore::cVersion(zopCore::cString(version.string_value()));
    if (configuration["defaultState"].is_object())
    {
        mDefaultStateJSON = configuration["defaultState"];
        // Without the state records only the JSON is kept, and getDefaultState stays null.
        if (std::shared_ptr<cDatasetStateRecords> records = cDatasetStateRecords::get())
            mDefaultState = records->fromJSON(mDefaultStateJSON, *this);
    }
}

std::shared_ptr<cQuoravexDataset> cQuoravexDataset::createFromFile(zopIO::cPath const& path)
{
    if (path.isEmpty())
        return nullptr;
    zopIO::cFile const file{zopIO::cUNCPath(path)};
    if (file.isDirectory())
        return nullptr;
    json11::Json const configuration = zopIO::parseJSONFile(file);
    if (configuration.is_null())
        return nullptr;
    // The path is made absolute before its parent is taken, so a bare file name still yields the
    // folder that the dataset's files are read from.
    zopIO::cPath const folder = file.getAbsolutePath().getParent().getPath();
    return std::make_shared<cQuoravexDataset>(configuration, zopIO::cFileInputStreamProducer::create(folder));
}

void cQuoravexDataset::setLoadState(DatasetLoadState state)
{
    // Exchanging and comparing in one atomic step makes each change fire once, and setting the
    // same state again fires nothing. Listeners already read the new state from getLoadState.
    if (mLoadState.exchange(state) != state)
        mLoadStateEvent.fire(state);
}

zopCore::cString cQuoravexDataset::stepMessage(int number) const
{
    return getName() + zopCore::cString(" - ") + zopCore::cNativeLocalization::getString(number);
}

void cQuoravexDataset::load(std::shared_ptr<zopCore::cProgress> progress)
{
    // Replacing a null progress here lets the later steps use mProgress without checking it.
    mProgress = progress ? std::move(progress) : std::make_shared<zopCore::cProgress>();
    setLoadState(kLoading);
    mProgress->setMessage(stepMessage(kLoadingText) + zopCore::cString("..."));
    auto steps = std::make_shared<zopUtilities::cSubProgress>(mProgress, 0.1f, false);
    try
    {
        if (hasProsections())
            loadProsectionSeries();
        else
            loadBody(steps);
    }
    catch (...)
    {
        releaseAfterFailedLoad();
        throw;
    }
}

void cQuoravexDataset::loadProsectionSeries()
{
    // Must come before getEncryptionKeySalt is read below.
    loadEncryptionKeySalt();
    zopImaging::cDatasetReference const reference = getDatasetReference();
    auto series = std::make_shared<zopVolumeApp::cProsectionSeries>(
        reference.getIdentifier(), reference.getVersion(), getName(), getDescription(), getThumbnail(),
        getProsections(), getFile(zopImaging::kDatasetBaseLocation, 0), getConfiguration());
    if (std::shared_ptr<zopMorphidex::cMorphidex> database = termDatabase())
        series->initialize(*database);
    KeySalt const salt = getEncryptionKeySalt();
    // The series gets a key only when both salt and key are present. The key bytes are copied by
    // range into a string that serves as a plain byte container, so zero bytes do not cut it
    // short.
    if (salt.getSize() > 0 && getEncryptionKey())
    {
        zopCrypto::Bytes const key = getEncryptionKey()->getKeyBytes();
        series->setEncryptionKey(std::string(key.begin(), key.end()),
                                 std::vector<unsigned char>(salt.getData(), salt.getData() + salt.getSize()));
    }
    // Stored before the state is raised, so a listener woken by kLoaded finds the series in place.
    mProsectionSeries = std::move(series);
    setLoadState(kLoaded);
}

void cQuoravexDataset::loadBody(std::shared_ptr<zopCore::cProgress> const& progress)
{
    // The cast is valid only because load passes the cSubProgress it created; another kind of
    // progress must not be passed in. The step sizes are 0.1 for the setup, 0.4 for the volumes
    // and again for the models, and 0.1 for the index, which add up to 1.0.
    auto& steps = static_cast<zopUtilities::cSubProgress&>(*progress);
    initialize(termDatabase(), nullptr, false);
    loadEncryptionKeySalt();
    steps.setProgress(1.0f);
    steps.nextStep();
    mProgress->setMessage(stepMessage(kOpeningVolumesText));
    steps.setStep(0.4f);
    openVolumes(progress);
    steps.nextStep();
    // Raised before the models load, so waits for the volumes end without waiting for the models.
    setLoadState(kVolumesLoaded);
    mProgress->setMessage(stepMessage(kVolumesOpenText));
    mProgress->setMessage(stepMessage(kLoadingModelsText));
    loadModelsAndPins(progress);
    steps.nextStep();
    steps.setStep(0.1f);
    mProgress->setMessage(stepMessage(kIndexingModelsText));
    buildModelIndex();
    mProgress->setMessage(stepMessage(kLoadedText));
    steps.setProgress(1.0f);
    setLoadState(kLoaded);
    // Waits registered while the models were loading end here; the event
    // belongs to the main thread like the models.
    zopCore::cThreadBoundary::callAndWait([this] { getModelsLoadedEvent().fire(this); });
}

void cQuoravexDataset::releaseAfterFailedLoad()
{
    // The models are unloaded on the main thread while the loading thread waits, so they are gone
    // before the volumes are released.
    zopCore::cThreadBoundary::callAndWait([this] { unloadModels(); });
    releaseVolumes();
    mProsectionSeries.reset();
    setLoadState(kNotLoaded);
}

void cQuoravexDataset::unload()
{
    if (QRXPropertyStore::getBoolProperty(QRXProperty::kUnloadDatasetOnSwitch))
    {
        // Called directly, unlike after a failed load, because unload already runs on the main
        // thread.
        unloadModels();
        releaseVolumes();
        setLoadState(kNotLoaded);
    }
    else if (getLoadState() == kStateApplied)
        setLoadState(kLoaded);
}

void cQuoravexDataset::onLoadStateChanged(DatasetLoadState state, std::function<void(bool)> callback)
{
    // States are compared by their enumerator order, so a later state also satisfies a wait for an
    // earlier one.
    if (getLoadState() >= state)
    {
        callback(false);
        return;
    }
    auto listenerId = std::make_shared<uint8_t>(0);
    *listenerId = mLoadStateEvent.addListener(
        [this, state, listenerId, callback](DatasetLoadState reached)
        {
            // A failed load sets kNotLoaded, which does not end a wait for a higher state; it
            // stays registered and a later load can still fulfil it.
            if (reached < state)
                return;
            // Removed on the first match, so the callback runs once even if the dataset is
            // unloaded and loaded again.
            mLoadStateEvent.removeListener(*listenerId);
            callback(true);
        });
}

void cQuoravexDataset::saveCurrentState()
{
    if (std::shared_ptr<cDatasetStateRecords> records = cDatasetStateRecords::get())
        mSavedState = records->capture();
}

void cQuoravexDataset::loadInitialState(bool useSaved)
{
    // Passed on as a completion callback, so kStateApplied is set when the record reports that it
    // has been applied, not when apply is called.
    auto applied = [this] { setLoadState(kStateApplied); };
    // The state applied before loading stands; the dataset has its state.
    if (!mApplyInitialState)
    {
        applied();
        return;
    }
    if (useSaved && mSavedState)
    {
        mSavedState->apply(false, applied);
        return;
    }
    std::shared_ptr<cDatasetStateRecords> records = cDatasetStateRecords::get();
    bool const emptyAnatomy = cDatasetApplication::get()->hasOption(zopCore::cString("empty-initial-state"));
    std::shared_ptr<cDatasetStateRecord> initial =
        records ? records->makeInitial(*this, emptyAnatomy) : nullptr;
    // With no records or no initial state there is nothing to apply, yet the state is still
    // raised, so that waits for kStateApplied end.
    if (initial)
        initial->apply(true, applied);
    else
        applied();
}

} // namespace Quoravex
