/*
 * Turns states into share links and share links back into states, one transfer at a time on a
 * worker thread. An upload goes from sharePairs through startThread to uploadState while the
 * caller waits in the modal dialog; onWorkerFinished then sets the links and updates or closes
 * that dialog. A download goes through startTransfer to requestState while a timer polls the
 * worker's exit status, and ends in onLoadTransferState and applyState. mActivity and mJobs
 * describe the current request, so they must be set before startThread; onWorkerFinished reads the
 * activity and retryWorker builds the next attempt from both.
 */
#include "app/sharingviews/cSharedStateManagerDesktop.h"

#include "app/base/QRXProperty.h"
#include "app/base/cQuoravexError.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/datasets/DatasetPreferences.h"
#include "app/sharingviews/cSharedStateDialog.h"
#include "app/state/StateJSON.h"
#include "app/state/cState.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoManager.h"
#include "core/cConcreteRunnable.h"
#include "core/cNativeLocalization.h"
#include "core/cThread.h"
#include "core/cThreadBoundary.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/cBufferOutputStream.h"
#include "networking/MediaType.h"
#include "networking/cHTTPResponse.h"
#include "networking/cMultipartInput.h"
#include "networking/cRepresentationScheme.h"
#include "ui/cUIApplication.h"
#include "utilities/cFutureAction.h"
#include "utilities/cPreferencesJSON.h"
#include "webservices/cRESTClient.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Quoravex
{

namespace
{

using zopNetworking::DownloadState;

zopCore::cString text(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

zopNetworking::cRepresentationScheme stateRepresentation(zopCore::cVersion const& version,
                                                         float quality = 1.0f)
{
    return {zopNetworking::kRepresentationApplication, cSharedStateManagerDesktop::kStateSubtype, version,
            quality};
}

// Whether an answer's content type is the state's own media type, read as a
// whole (a parameter that names it is no state).
bool isStateContentType(zopCore::cString const& value)
{
    // A value that does not parse as a media type counts as no state, just like one of another
    // type.
    auto const media = zopNetworking::parseMediaType(value.toStdString());
    return media && media->is("application", cSharedStateManagerDesktop::kStateSubtype);
}

// The clip to the total is needed because the upload callback in sharePairs also runs after the
// last state, when there is no next one to count.
zopCore::cString progressText(int count, int total)
{
    return text(979)
        .replace("<COUNT>", zopCore::cString(std::min(count, total)))
        .replace("<TOTAL>", zopCore::cString(total));
}

} // namespace

// Without a favorites manager, a state or an image, or when writing the image throws, the result
// is null. uploadState then leaves the thumbnail part out, so a missing picture does not stop a
// share.
std::shared_ptr<cSharedStateManagerDesktop::Buffer const>
cSharedStateManagerDesktop::bookmarkThumbnail(std::shared_ptr<cState> const& state)
{
    auto const favorites = cStateServices::get().mFavoritesManager.lock();
    if (!favorites || !state)
        return nullptr;
    std::shared_ptr<zopImaging::cImage const> image;
    if (favorites->hasThumbnailFile(state))
        image = favorites->getThumbnail(state);
    else
        image = favorites->captureThumbnail();
    if (!image)
        return nullptr;
    try
    {
        zopIO::cBufferOutputStream output;
        zopImaging::writeImage(*image, output, zopCore::cString("thumbnail.png"), 0);
        return output.getBuffer();
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
}

// One request: what its worker does and what it found. Only the worker writes it
// while it runs; the main thread reads it once the worker's exit status is set.
struct cSharedStateManagerDesktop::sTransfer
{
    // A copy taken when the worker is set up. The worker picks its branch from it and never reads
    // the manager's mActivity, which the main thread can change meanwhile.
    int mActivity = kActivityIdle;
    std::vector<Job> mJobs;
    StateCallback mPerState;
    zopWebServices::cRESTClient mClient;
    sShareLinkSettings mSettings; // the answers' links must be share links of its site
    // Set through the worker's stop event and read by the worker, hence atomic. A request that
    // succeeds after the stop still counts as failed.
    std::atomic<bool> mStopped{false};
    std::shared_ptr<zopWebServices::cRESTResponse> mResponse;
    // Set by requestState and read by onWorkerFinished to choose the dialog's status; an upload
    // leaves it at kLoadErrorNone.
    int mLoadError = kLoadErrorNone;
    std::vector<std::pair<std::shared_ptr<cState>, zopIO::cURI>> mLinks; // of the uploaded states
};

// Leaves mThumbnailSource empty, so states are shared without pictures until setThumbnailSource is
// called. A null preferences pointer is accepted: the cast in loadSharedStates then gives null and
// the list of links starts empty.
cSharedStateManagerDesktop::cSharedStateManagerDesktop(
    sShareLinkSettings settings, std::shared_ptr<zopUtilities::cPreferences> preferences,
    DialogFactory dialogFactory)
    : mSettings(std::move(settings)), mPreferences(std::move(preferences)),
      mDialogFactory(std::move(dialogFactory))
{
    loadSharedStates();
}

cSharedStateManagerDesktop::cSharedStateManagerDesktop()
    : cSharedStateManagerDesktop(getShareLinkSettings(), datasetUserPreferences(),
                                 &cSharedStateDialog::create)
{
    mThumbnailSource = &bookmarkThumbnail;
}

// The pending poll and the completion connection both hold a raw this, so both must be gone before
// the object is. The worker is not waited for; it keeps its transfer record alive through its own
// shared pointer.
cSharedStateManagerDesktop::~cSharedStateManagerDesktop()
{
    if (mPollAction)
        zopUtilities::cFutureAction::cancel(mPollAction);
    cancelWorker();
}

bool cSharedStateManagerDesktop::isTransferRunning() const
{
    return mWorker && mWorker->isRunning();
}

// The dialog is kept and reused, so its callbacks are connected once. They act on whatever request
// is current, through mWorker, mActivity and mJobs.
std::shared_ptr<cSharedStateDialogBase> cSharedStateManagerDesktop::dialog()
{
    if (mDialog)
        return mDialog;
    mDialog = mDialogFactory();
    mDialog->setCancelCallback([this] { cancelWorker(); });
    mDialog->setRetryCallback([this] { retryWorker(); });
    // A state of a newer version: the update button runs the software-update check.
    mDialog->setUpdateCallback(
        []
        {
            // The cast gives null when the running application is not a UI application; the button
            // then does nothing.
            if (auto const application =
                    std::dynamic_pointer_cast<zopUI::cUIApplication>(zopCore::cApplication::getApplication()))
                application->checkForUpdates();
        });
    return mDialog;
}

bool cSharedStateManagerDesktop::shareCurrentState()
{
    auto state = std::make_shared<cState>();
    state->saveState();
    return sharePairs({{state, makeThumbnail(state)}});
}

// A null state gives false before a thumbnail is asked for, since the right side of the && is not
// evaluated.
bool cSharedStateManagerDesktop::share(std::shared_ptr<cState> const& state)
{
    return state && sharePairs({{state, makeThumbnail(state)}});
}

// Null entries are dropped, and a list with nothing left counts as success because sharePairs
// returns true for no jobs. The thumbnails are made here, on the calling thread, before a worker
// exists.
bool cSharedStateManagerDesktop::shareStates(std::vector<std::shared_ptr<cState>> const& states)
{
    std::vector<Job> jobs;
    for (auto const& state : states)
        if (state)
            jobs.emplace_back(state, makeThumbnail(state));
    // Both sharePairs and onWorkerFinished read this flag. It can be cleared right after the call
    // because sharePairs stays in the modal dialog while the upload runs.
    mMultiple = true;
    bool const result = sharePairs(jobs);
    mMultiple = false;
    return result;
}

std::shared_ptr<zopCore::cBuffer<unsigned char, int> const>
cSharedStateManagerDesktop::makeThumbnail(std::shared_ptr<cState> const& state) const
{
    // Null when the thumbnail property is off or no source is set; the job is then uploaded
    // without a picture.
    if (!QRXPropertyStore::getBoolProperty(QRXProperty::kThumbnails) || !mThumbnailSource)
        return nullptr;
    return mThumbnailSource(state);
}

// Returns true when nothing had to be uploaded or the dialog ended with OK, and false when the
// request was refused or the dialog ended otherwise. With something to upload it blocks in
// runModal, and the dialog's cancel and retry callbacks can change mWorker during that time.
bool cSharedStateManagerDesktop::sharePairs(std::vector<Job> const& jobs)
{
    if (jobs.empty())
        return true;
    if (isTransferRunning())
    {
        reportWarning("A shared-state transfer is still running.", true);
        return false;
    }
    mJobs = jobs;
    // Only states without a link are sent. Of five jobs of which two already have a URI, three go
    // to the worker.
    std::vector<Job> uploads;
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(uploads),
                 [](Job const& job) { return job.first->getURI().isEmpty(); });
    // This check comes after the filter, so a state that already has its link can still be shown
    // when no service is configured.
    if (!uploads.empty() && !mSettings.isConfigured())
    {
        // Nothing to send the states to: say so rather than let a request fail.
        dispatchError(std::make_shared<cQuoravexError>(zopCore::kErrorLevelWarning,
                                                       zopCore::cString(kNotSetUpTitle),
                                                       zopCore::cString(kNotSetUpDetail)));
        return false;
    }
    auto const dialog = this->dialog();
    if (uploads.empty())
    {
        mActivity = kActivityIdle;
        // Several states that all have links need no dialog; a single one gets its existing link
        // shown again.
        if (jobs.size() != 1)
            return true;
        dialog->setState(jobs.front().first);
        dialog->display();
        dialog->setStatus(cSharedStateDialogBase::kShared,
                          text(538) + "\n" + jobs.front().first->getURI().toString());
        dialog->runModal();
        return true;
    }
    if (!mMultiple)
        dialog->setState(uploads.front().first);
    dialog->display();
    dialog->setStatus(mMultiple ? cSharedStateDialogBase::kSharingSeveral : cSharedStateDialogBase::kSharing,
                      zopCore::cString());
    // onWorkerFinished reads the activity and retryWorker reads the jobs too, so both are set
    // before the worker starts. mJobs is narrowed here from all jobs to those really sent.
    mActivity = kActivitySharing;
    mJobs = uploads;
    if (mMultiple)
    {
        int const total = int(uploads.size());
        // Counts the state being uploaded, not the finished ones, so it starts at 1 and goes up
        // after each upload. With 3 states the text is asked for 1, 2, 3 and at last 4, which is
        // clipped to 3. Counter and dialog are shared because a cancelled worker may still be in
        // the callback after this method has returned.
        auto count = std::make_shared<std::atomic<int>>(1);
        dialog->setStatus(cSharedStateDialogBase::kSharingSeveral, progressText(1, total));
        startThread(uploads,
                    [dialog, count, total](std::shared_ptr<cState> const&)
                    {
                        int const now = ++*count;
                        // The inner lambda takes its variables by reference, which holds only
                        // because the worker waits here until the call has been made.
                        zopCore::cThreadBoundary::callAndWait(
                            [&] {
                                dialog->setStatus(cSharedStateDialogBase::kSharingSeveral,
                                                  progressText(now, total));
                            });
                    });
    }
    else
        startThread(uploads, {});
    // For several states onWorkerFinished closes the dialog and so ends this call. For one state
    // it only shows the link, and the dialog stays open until it is closed from its own side.
    bool const shared = dialog->runModal() == zopCore::kExitStatusOK;
    if (shared)
    {
        // onWorkerFinished has set the links on the states by now. The loop runs over the full
        // upload list and not over the last transfer's jobs, so states that got their link before
        // a retry are recorded too.
        for (Job const& job : uploads)
            mSharedLinks.push_back(job.first->getURI());
        saveSharedStates();
    }
    mActivity = kActivityIdle;
    return shared;
}

// Does nothing, and tells the caller nothing, when a worker is running or the list is empty.
// Activity, jobs and settings are copied into a new record, so the worker has no need to reach
// into the manager.
void cSharedStateManagerDesktop::startThread(std::vector<Job> const& jobs, StateCallback perState)
{
    if (isTransferRunning() || jobs.empty())
        return;
    auto transfer = std::make_shared<sTransfer>();
    transfer->mActivity = mActivity;
    transfer->mJobs = jobs;
    transfer->mPerState = std::move(perState);
    transfer->mClient.setBaseURI(mSettings.mAPIBase);
    transfer->mSettings = mSettings;
    auto runnable = std::make_shared<zopCore::cConcreteRunnable>(
        [transfer](auto const& self)
        {
            bool ok = false;
            if (transfer->mActivity == kActivityLoadingLink)
                ok = requestState(*transfer, transfer->mJobs.front().first);
            else if (transfer->mActivity == kActivitySharing)
            {
                // Uploads run one after another and stop at the first failure, but the links found
                // before it stay in mLinks. If the third of five states fails, two get their links
                // and a retry sends the other three.
                ok = true;
                for (Job const& job : transfer->mJobs)
                {
                    if (!(ok = uploadState(*transfer, job)))
                        break;
                    if (transfer->mPerState)
                        transfer->mPerState(job.first);
                }
            }
            // This must come last: workerResult takes any status but kExitStatusNone as the end,
            // and the main thread may then read the record.
            self->setExitStatus(ok ? zopCore::kExitStatusOK : zopCore::kExitStatusFailure);
        });
    runnable->getStopEvent().connect(transfer.get(),
                                     [transfer](bool stop)
                                     {
                                         if (!stop)
                                             return;
                                         // The flag is for the worker's own checks between steps,
                                         // the call on the client for the request that is under
                                         // way.
                                         transfer->mStopped = true;
                                         transfer->mClient.setCancelled(true);
                                     });
    mWorker = std::make_shared<zopCore::cThread>(runnable, true, "SharedStateManagerThread");
    mTransfer = transfer;
    // Connected before start(), so that a worker that ends at once is still reported. The
    // assignment also replaces the connection to an earlier worker.
    mWorkerConnection =
        zopCore::cScopedConnection(mWorker, mWorker->getCompletionEvent(),
                                   [this, transfer](zopCore::ExitStatus status, auto const&)
                                   { onWorkerFinished(transfer, status == zopCore::kExitStatusOK); });
    mWorker->start();
}

// Runs on the worker. It keeps the new link in mLinks and does not touch the state's own URI; on a
// failed request the reason stays in mResponse, where onWorkerFinished reads it.
bool cSharedStateManagerDesktop::uploadState(sTransfer& transfer, Job const& job)
{
    auto const& [state, thumbnail] = job;
    if (!state)
        return false;
    zopNetworking::cMultipartInput form;
    form.addTextPart("bookmark", stateRepresentation(state->getVersion()),
                     zopCore::cString(state->outputJSON(OutputAll).dump()));
    if (thumbnail)
        form.addBufferPart("thumbnail", {zopNetworking::kRepresentationImage, "png"}, thumbnail);
    transfer.mResponse = transfer.mClient.post("/bookmarks", form);
    if (!transfer.mResponse->isSuccess() || transfer.mStopped)
        return false;
    auto const body = transfer.mResponse->getBody();
    std::string error;
    json11::Json const answer = json11::Json::parse(
        std::string(reinterpret_cast<char const*>(body->getData()), body->getSize()), error);
    // Indexing a json11 value that is not an object gives a null value, whose string is empty. An
    // unreadable body therefore leads to an empty link here and is turned down by the check that
    // follows.
    zopIO::cURI const link(zopCore::cString(answer["url"].string_value()), true);
    // The link is kept and shown to others: only a share link of the site is.
    if (!answer.is_object() || !isSiteShareLink(link, transfer.mSettings))
    {
        // The request itself succeeded, so the response is turned into a failure by hand; that
        // gives onWorkerFinished an error text to report.
        transfer.mResponse->setStatus(zopWebServices::cRESTResponse::kFailure);
        transfer.mResponse->setErrorText("The sharing service's answer holds no share link of its site.");
        return false;
    }
    transfer.mLinks.emplace_back(state, link);
    return true;
}

// Runs on the worker and fills the given state in place. It returns true only when that state ends
// up ready.
bool cSharedStateManagerDesktop::requestState(sTransfer& transfer, std::shared_ptr<cState> const& state)
{
    if (state && !state->getURI().isEmpty())
    {
        // The identifier comes from outside: it goes as one encoded path segment.
        zopCore::cString const path = "/bookmarks/" + zopWebServices::cRESTClient::encodePathSegment(
                                                          shareLinkIdentifier(state->getURI()));
        // Asks for both formats in one request. The weight of 0.9 against the default 1.0 tells
        // the server to prefer 3.0 and to fall back on 2.0.
        transfer.mResponse =
            transfer.mClient.get(path, {stateRepresentation(zopCore::cVersion("3.0")),
                                        stateRepresentation(zopCore::cVersion("2.0"), 0.9f)});
        auto const http = transfer.mResponse->getHTTPResponse();
        if (transfer.mResponse->isSuccess() && !transfer.mStopped)
        {
            // A successful answer of another type, for example an HTML page, is not parsed. The
            // state then keeps its pending status and is reported as unusable below.
            if (http && isStateContentType(http->getHeaderValue(zopCore::cString("Content-Type"))))
            {
                auto const body = transfer.mResponse->getBody();
                try
                {
                    json11::Json const json = parseStateDocument(
                        std::string(reinterpret_cast<char const*>(body->getData()), body->getSize()));
                    // A document that is no JSON object is not loaded either, so the state stays
                    // short of ready and takes the same path as an unusable one.
                    if (json.is_object())
                        state->loadJSON(json);
                }
                catch (zopCore::cExceptionBase const&)
                {
                    state->setStatus(kStateUnusable);
                }
            }
            if (state->getStatus() == kStateReady)
                return true;
            transfer.mLoadError = state->getStatusDetail() == kStateDetailNewerFormat ? kLoadErrorNewerVersion
                                                                                      : kLoadErrorUnusable;
            return false;
        }
        // Status 404 means that the service does not know the link. Every other failure, including
        // one without any HTTP response, counts as a failed request.
        if (!transfer.mResponse->isSuccess())
            transfer.mLoadError =
                http && http->getStatusNumber() == 404 ? kLoadErrorNotFound : kLoadErrorRequestFailed;
    }
    transfer.mResponse = std::make_shared<zopWebServices::cRESTResponse>();
    transfer.mResponse->setErrorText("Invalid URL");
    if (state)
        state->setStatus(kStateEmpty);
    return false;
}

// Reached only through mWorkerConnection, which cancelWorker drops, so a cancelled transfer does
// not get here. Links are set before success is looked at, because after a partial failure
// retryWorker uses them to tell which states are done.
void cSharedStateManagerDesktop::onWorkerFinished(std::shared_ptr<sTransfer> const& transfer, bool success)
{
    // Links are set here, on the main thread, where the states' listeners live.
    for (auto const& [state, link] : transfer->mLinks)
        state->setURI(link);
    auto const dialog = this->dialog();
    if (!success)
    {
        if (transfer->mResponse && !transfer->mResponse->getErrorText().isEmpty())
            reportWarning(transfer->mResponse->getErrorText(), true);
        if (mActivity == kActivityLoadingLink)
        {
            // A newer format and an unusable document get statuses of their own, while an unknown
            // link and a failed request both get kLoadRetry with different texts.
            switch (transfer->mLoadError)
            {
            case kLoadErrorNewerVersion:
                dialog->setStatus(cSharedStateDialogBase::kNewerVersion, text(1035));
                break;
            case kLoadErrorUnusable:
                dialog->setStatus(cSharedStateDialogBase::kLoadFailed, text(702));
                break;
            case kLoadErrorNotFound:
                dialog->setStatus(cSharedStateDialogBase::kLoadRetry, text(610));
                break;
            default:
                dialog->setStatus(cSharedStateDialogBase::kLoadRetry, text(540));
                break;
            }
        }
        else if (mActivity == kActivitySharing)
            dialog->setStatus(cSharedStateDialogBase::kShareFailed, text(539));
        return;
    }
    if (mActivity != kActivitySharing)
    {
        auto const& state = transfer->mJobs.front().first;
        // A download that ends within the fast path has no dialog on screen, so there is nothing
        // to close; the poll then applies the state.
        if (state->getStatus() == kStateReady && dialog->isDisplayable())
            dialog->close(true);
    }
    else if (mMultiple)
        dialog->close(true);
    else
        dialog->setStatus(cSharedStateDialogBase::kShared,
                          text(538) + "\n" + transfer->mJobs.front().first->getURI().toString());
}

// Without a worker, as after cancelWorker, the answer is failed, so a poll that is still pending
// ends instead of going on.
zopNetworking::DownloadState cSharedStateManagerDesktop::workerResult() const
{
    zopCore::ExitStatus const status =
        mWorker ? mWorker->getRunnable()->getExitStatus() : zopCore::kExitStatusFailure;
    if (status == zopCore::kExitStatusNone)
        return zopNetworking::kDownloadStateRunning;
    return status == zopCore::kExitStatusOK ? zopNetworking::kDownloadStateFinished
                                            : zopNetworking::kDownloadStateFailed;
}

// Polls every 100 ms until the worker has ended or the time is used up. From 2000 the remainder
// goes 1900, 1800 and so on to 0, which is 20 polls; at 0 the result is passed on even if it is
// still running.
void cSharedStateManagerDesktop::checkTransferState(int milliseconds, std::function<void(DownloadState)> done)
{
    if (milliseconds < 1)
    {
        done(workerResult());
        return;
    }
    mPollAction = zopUtilities::cFutureAction::schedule(
        kPollMilliseconds,
        [this, milliseconds, done]
        {
            // This action has fired, so its number is cleared before anything else; the destructor
            // would otherwise cancel an action that is over.
            mPollAction = 0;
            DownloadState const result = workerResult();
            if (result != zopNetworking::kDownloadStateRunning)
                done(result);
            else
                checkTransferState(
                    milliseconds > int(kPollMilliseconds) ? milliseconds - int(kPollMilliseconds) : 0, done);
        });
}

void cSharedStateManagerDesktop::startTransfer(int milliseconds, Job const& job,
                                               std::function<void(DownloadState)> done)
{
    if (milliseconds < 1)
    {
        done(zopNetworking::kDownloadStateRunning);
        return;
    }
    // Kept so that retryWorker can start the same download again from the dialog.
    mJobs = {job};
    startThread(mJobs, {});
    checkTransferState(milliseconds, std::move(done));
}

void cSharedStateManagerDesktop::loadSharedState(zopIO::cURI const& link, int options, LoadDone done)
{
    if (link.isEmpty())
        return;
    if (isTransferRunning())
    {
        reportWarning("A shared-state transfer is still running.", true);
        if (done)
            done(false, nullptr);
        return;
    }
    auto const state = std::make_shared<cState>(unwrapShareRedirectLink(link, mSettings));
    if (state->getStatus() != kStatePending)
        return;
    mActivity = kActivityLoadingLink;
    startTransfer(kFastPathMilliseconds, {state, nullptr},
                  [this, state, options, done](DownloadState result)
                  { onLoadTransferState(state, options, done, result); });
}

// Called by the poll with finished, failed or still running. Only a finished download skips the
// dialog; in the other cases the dialog decides, and a download that completes while it is open
// closes it with OK.
void cSharedStateManagerDesktop::onLoadTransferState(std::shared_ptr<cState> const& state, int options,
                                                     LoadDone const& done, DownloadState result)
{
    if (result == zopNetworking::kDownloadStateFinished)
    {
        applyState(state, options, false, done);
        return;
    }
    auto const dialog = this->dialog();
    dialog->setState(state);
    dialog->display();
    // Read before it is overwritten: a worker that failed within the fast path has already put its
    // message into the dialog, and that message is kept. If the poll noticed the failure first,
    // the status is cleared and onWorkerFinished fills it in later.
    int const shown = dialog->getStatus();
    bool const failureShown = shown == cSharedStateDialogBase::kLoadFailed ||
                              shown == cSharedStateDialogBase::kLoadRetry ||
                              shown == cSharedStateDialogBase::kNewerVersion;
    if (result != zopNetworking::kDownloadStateFailed)
        dialog->setStatus(cSharedStateDialogBase::kLoading, zopCore::cString());
    else if (failureShown)
        dialog->setStatus(shown, dialog->getStatusText());
    else
        dialog->setStatus(cSharedStateDialogBase::kNoStatus, zopCore::cString());
    if (dialog->runModal() == zopCore::kExitStatusOK)
    {
        // OK with a state of a newer format applies it all the same. It is marked ready just for
        // the apply, and applyState puts the unusable status back.
        bool const forced =
            state->getStatus() == kStateUnusable && state->getStatusDetail() == kStateDetailNewerFormat;
        if (forced)
            state->setStatus(kStateReady);
        applyState(state, options, forced, done);
        return;
    }
    state->setStatus(kStatePending);
    mActivity = kActivityIdle;
    if (done)
        done(false, nullptr);
}

// Applies the state inside one undo group, so that the whole change can be undone together.
// Without an undo manager no group is opened, and groupOpen starts as false so that none is
// closed.
void cSharedStateManagerDesktop::applyState(std::shared_ptr<cState> const& state, int options, bool forced,
                                            LoadDone const& done)
{
    auto const undo = cStateServices::get().mUndoManager.lock();
    if (undo)
        undo->beginGroup(text(141), text(180));
    // A deferred apply reports twice (not applied now, the result later): the
    // group is closed once.
    auto groupOpen = std::make_shared<bool>(bool(undo));
    applyLoadedState(
        state, options,
        [this, state, forced, done, undo, groupOpen](int result)
        {
            // Restored before done is called, so a forced apply passes false to done even though
            // the state was applied.
            if (forced)
                state->setStatus(kStateUnusable);
            if (*groupOpen)
            {
                *groupOpen = false;
                undo->endGroup();
            }
            mActivity = kActivityIdle;
            // A missing dataset raises an error and done is not called. Results other than this
            // one and Applied, such as the first report of a deferred apply, do neither.
            if (result == DatasetNotFound)
                dispatchError(std::make_shared<cQuoravexError>(
                    2,
                    text(707).replace("<BOOKMARK_IDENTIFIER>", state->getDatasetReference().getIdentifier()),
                    zopCore::cString()));
            else if (result == Applied && done)
                done(state->getStatus() == kStateReady, state);
        });
}

void cSharedStateManagerDesktop::applyLoadedState(std::shared_ptr<cState> const& state, int options,
                                                  std::function<void(int result)> done)
{
    cState::ApplyCallback const callback = [done](StateApplyResult result) { done(result); };
    // The callback only turns the result into an int; as_const makes the call go to the const
    // member.
    std::as_const(*state).applyState(callback, options, true);
}

void cSharedStateManagerDesktop::cancelWorker()
{
    if (!mWorker)
        return;
    // Dropped before the stop request, so that the ending worker cannot call onWorkerFinished for
    // a request that was given up. Once mWorker is empty, isTransferRunning is false and a new
    // request may start while the old thread is still ending.
    mWorkerConnection.reset();
    mWorker->requestStop();
    // The worker writes only its own transfer record, so it may end on its own.
    mWorker.reset();
    mTransfer.reset();
}

void cSharedStateManagerDesktop::retryWorker()
{
    // States that got their link before the failure are not uploaded again.
    std::vector<Job> jobs;
    std::copy_if(mJobs.begin(), mJobs.end(), std::back_inserter(jobs),
                 [this](Job const& job)
                 { return mActivity != kActivitySharing || job.first->getURI().isEmpty(); });
    // The failed attempt left the state empty or unusable; the new one begins with pending, as the
    // first did.
    if (mActivity == kActivityLoadingLink && !jobs.empty())
        jobs.front().first->setStatus(kStatePending);
    startThread(jobs, {});
}

void cSharedStateManagerDesktop::loadSharedStates()
{
    if (auto const store = std::dynamic_pointer_cast<zopUtilities::cPreferencesJSON>(mPreferences))
        mSharedLinks = sharedStatesFromJSON(store->getJSON(kSharedStatesKey));
}

void cSharedStateManagerDesktop::saveSharedStates()
{
    auto const store = std::dynamic_pointer_cast<zopUtilities::cPreferencesJSON>(mPreferences);
    // An empty list is not written, so it cannot replace links stored earlier.
    if (store && !mSharedLinks.empty())
        store->setJSON(kSharedStatesKey, sharedStatesToJSON(mSharedLinks));
}

void cSharedStateManagerDesktop::askUserForShareURL(LinkDone done, bool load)
{
    auto const dialog = cSharedStateDialog::askForLink(text(826), mSettings);
    zopCore::cString const entry = dialog ? *dialog : zopCore::cString();
    // No value means that the prompt was left without an entry; done is told so by an empty link.
    if (!dialog)
    {
        if (done)
            done(zopIO::cURI());
        return;
    }
    // A bare identifier is appended to the site's share prefix to make a full link; any other
    // entry is read as a link just as it was typed.
    zopIO::cURI const link = isBareShareIdentifier(entry)
                                 ? zopIO::cURI(mSettings.sharePrefix().toString() + entry, true)
                                 : zopIO::cURI(entry, true);
    if (!load)
    {
        if (done)
            done(link);
        return;
    }
    // The outcome of the load is not passed on: when loadSharedState reports back, done gets the
    // link whether or not the state was applied.
    loadSharedState(link, ApplyAllButSwitch | SwitchDataset,
                    [done, link](bool, std::shared_ptr<cState> const&)
                    {
                        if (done)
                            done(link);
                    });
}

} // namespace Quoravex
