#pragma once

#include "app/sharing/ShareLinks.h"
#include "app/sharing/cSharedStateManager.h"
#include "app/sharingviews/cSharedStateDialogBase.h"
#include "core/cBuffer.h"
#include "core/cErrorProducer.h"
#include "core/cScopedConnection.h"
#include "networking/DownloadState.h"
#include "webservices/cRESTResponse.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zopCore
{
class cThread;
}
namespace zopUtilities
{
class cPreferences;
}
namespace zopWebServices
{
class cRESTClient;
}

namespace Quoravex
{

// Why the last download failed.
enum SharedStateLoadError : int
{
    kLoadErrorNone = 0,
    kLoadErrorNotFound = 1,
    kLoadErrorRequestFailed = 2,
    kLoadErrorUnusable = 3,
    kLoadErrorNewerVersion = 4,
};

// The shared-state manager of the desktop application: uploads states to the
// sharing web service ("POST /bookmarks", multipart) and downloads them
// ("GET /bookmarks/<identifier>") on a worker thread "SharedStateManagerThread",
// while the shared-state dialog runs modally; a download that ends within
// 2000 ms is applied without showing the dialog.
//
// Each request has a transfer record of its own that only its worker writes, so a
// cancelled worker that is still ending cannot touch the next request; links of
// uploaded states are set on the main thread when the worker has finished. A
// request made while a worker runs is refused.
class cSharedStateManagerDesktop : public cSharedStateManager, public zopCore::cErrorProducer
{
public:
    using Buffer = zopCore::cBuffer<unsigned char, int>;
    // PNG bytes of a state's thumbnail, or null.
    using ThumbnailSource = std::function<std::shared_ptr<Buffer const>(std::shared_ptr<cState> const&)>;
    using DialogFactory = std::function<std::shared_ptr<cSharedStateDialogBase>()>;

    static constexpr char kSharedStatesKey[] = "sharedStates";
    static constexpr char kStateSubtype[] = "vnd.nolvane.quoravex-state+json";
    // What a user is told who shares while the installation names no sharing service.
    static constexpr char kNotSetUpTitle[] = "Sharing is not set up";
    static constexpr char kNotSetUpDetail[] =
        "This installation names no sharing service, so views and bookmarks cannot be shared as links. "
        "Whoever looks after this installation can name one in its settings.";
    static constexpr unsigned kFastPathMilliseconds = 2000;
    static constexpr unsigned kPollMilliseconds = 100;

    // The addresses and the preferences store of the shared links (not saved when
    // the store is not a JSON store); the dialog is made on first use.
    cSharedStateManagerDesktop(sShareLinkSettings settings,
                               std::shared_ptr<zopUtilities::cPreferences> preferences,
                               DialogFactory dialogFactory);
    // The configured addresses, the user's preferences and the desktop dialog.
    cSharedStateManagerDesktop();
    ~cSharedStateManagerDesktop() override;

    bool shareCurrentState() override;
    void loadSharedState(zopIO::cURI const& link, int options, LoadDone done) override;
    bool share(std::shared_ptr<cState> const& state) override;
    bool shareStates(std::vector<std::shared_ptr<cState>> const& states) override;
    void askUserForShareURL(LinkDone done, bool load) override;

    void setThumbnailSource(ThumbnailSource source) { mThumbnailSource = std::move(source); }
    // The thumbnail the bookmark store (property 30) gives a state as PNG bytes:
    // its stored one, or a capture of the running application for a state without
    // a thumbnail file; null without either. The default source.
    static std::shared_ptr<Buffer const> bookmarkThumbnail(std::shared_ptr<cState> const& state);
    std::vector<zopIO::cURI> const& getSharedLinks() const { return mSharedLinks; }
    std::shared_ptr<cSharedStateDialogBase> dialog();
    // What the manager's worker is doing (the activity).
    enum Activity : int
    {
        kActivityIdle = 0,
        kActivityLoadingLink = 1,
        kActivitySharing = 2,
    };
    int getActivity() const { return mActivity; }
    bool isTransferRunning() const;

protected:
    // Applies a downloaded state; the desktop applies it to the running application.
    virtual void applyLoadedState(std::shared_ptr<cState> const& state, int options,
                                  std::function<void(int result)> done);

private:
    using Job = std::pair<std::shared_ptr<cState>, std::shared_ptr<Buffer const>>;
    using StateCallback = std::function<void(std::shared_ptr<cState> const&)>;
    struct sTransfer;

    bool sharePairs(std::vector<Job> const& jobs);
    std::shared_ptr<Buffer const> makeThumbnail(std::shared_ptr<cState> const& state) const;
    void startThread(std::vector<Job> const& jobs, StateCallback perState);
    void checkTransferState(int milliseconds, std::function<void(zopNetworking::DownloadState)> done);
    void startTransfer(int milliseconds, Job const& job,
                       std::function<void(zopNetworking::DownloadState)> done);
    void onWorkerFinished(std::shared_ptr<sTransfer> const& transfer, bool success);
    void onLoadTransferState(std::shared_ptr<cState> const& state, int options, LoadDone const& done,
                             zopNetworking::DownloadState result);
    void applyState(std::shared_ptr<cState> const& state, int options, bool forced, LoadDone const& done);
    void cancelWorker();
    void retryWorker();
    void loadSharedStates();
    void saveSharedStates();
    zopNetworking::DownloadState workerResult() const;

    static bool uploadState(sTransfer& transfer, Job const& job);
    static bool requestState(sTransfer& transfer, std::shared_ptr<cState> const& state);

    sShareLinkSettings mSettings;
    std::shared_ptr<zopUtilities::cPreferences> mPreferences;
    DialogFactory mDialogFactory;
    ThumbnailSource mThumbnailSource;
    std::vector<zopIO::cURI> mSharedLinks;
    std::shared_ptr<cSharedStateDialogBase> mDialog;
    std::shared_ptr<zopCore::cThread> mWorker;
    std::shared_ptr<sTransfer> mTransfer; // the current worker's record
    uint64_t mPollAction = 0;             // the pending poll of the worker, 0 when none
    int mActivity = kActivityIdle;
    bool mMultiple = false;
    std::vector<Job> mJobs;
    // On the current worker's completion, held weakly; last, so that it goes first.
    zopCore::cScopedConnection mWorkerConnection;
};

} // namespace Quoravex
