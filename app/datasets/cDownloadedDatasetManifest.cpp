/*
 * Reads, fetches, verifies and installs the manifests of one dataset. A downloaded or adopted
 * manifest becomes pending only after its signature verifies; loadPendingInfo turns it into a file
 * list, and installPendingManifest copies it over the local one, which loadLocalInfo must then
 * read again. Both lists place their files in the local manifest's folder, wherever the manifest
 * itself was read from. Settings shared by all manifests live in one static object, with atomic
 * flags and a mutex for the rest.
 */
#include "app/datasets/cDownloadedDatasetManifest.h"

#include "app/datasets/DatasetPreferences.h"
#include "core/cExceptionBase.h"
#include "crypto/cJWS.h"
#include "io/cPath.h"
#include "io/cURI.h"
#include "networking/cDownloadManager.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace Quoravex
{

namespace
{

// The flags are independent of each other, so atomics are enough. The progress pointer and the
// folder are objects that must not be copied while another thread assigns them, hence the mutex.
struct sSettings
{
    std::atomic<bool> mOverride{false};
    std::atomic<bool> mVerbose{false};
    std::atomic<bool> mVerifyHashes{false};
    std::mutex mMutex;
    std::shared_ptr<zopCore::cProgress> mProgress; // guarded by mMutex
    zopIO::cFile mVolumesRoot;                     // guarded by mMutex
};

sSettings& settings()
{
    static sSettings instance;
    return instance;
}

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an exception.
std::string readText(zopIO::cFile const& file)
{
    std::ifstream in(file.localPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A manifest entry's "url" as a path that stays inside the dataset folder: not
// empty, relative, without a scheme or a ".." component.
bool staysInsideFolder(std::string const& url)
{
    if (url.empty() || url.front() == '/' || url.find('\\') != std::string::npos ||
        url.find(':') != std::string::npos)
        return false;
    std::istringstream parts(url);
    // Only a whole component counts: "a/../b" is refused, while "a..b/c" passes.
    for (std::string part; std::getline(parts, part, '/');)
        if (part == "..")
            return false;
    return true;
}

} // namespace

cDownloadedDatasetManifest::cDownloadedDatasetManifest(zopImaging::cNetworkDatasetReference const& reference,
                                                       zopIO::cUNCPath const& folder)
    : cDatasetManifest(reference, folder)
{
}

cDownloadedDatasetManifest::~cDownloadedDatasetManifest() = default;

void cDownloadedDatasetManifest::reportVerbose(zopCore::cErrorProducer& producer,
                                               zopCore::cString const& message)
{
    if (getVerboseLoad())
        producer.reportInformation(message, true);
}

void cDownloadedDatasetManifest::loadLocalInfo()
{
    // A failed parse also replaces the earlier info, so afterwards null means there is no usable
    // local manifest.
    mLocalInfo = parseManifest(mLocalManifestFile);
}

void cDownloadedDatasetManifest::loadPendingInfo()
{
    mPendingInfo = parseManifest(mPendingManifestFile);
}

// Builds the file list from the payload without checking the signature, so callers handling a
// manifest from outside run verifySignature first.
cDownloadedDatasetManifest::InfoPtr cDownloadedDatasetManifest::parseManifest(zopIO::cFile const& file)
{
    if (file.getPath().isEmpty() || !file.exists())
        return nullptr;
    reportVerbose(*this, zopCore::cString("Loading manifest from ") + file.getAbsolutePath().toString());
    json11::Json payload;
    try
    {
        // A broken signature container or payload may throw; it is reported and ends as null, like
        // a missing file.
        payload = zopCrypto::cJWS(zopCore::cString(readText(file))).getPayload().getJSON();
    }
    catch (std::exception const& error)
    {
        reportWarning(zopCore::cString("Manifest ") + file.getAbsolutePath().toString() +
                          zopCore::cString(" cannot be read: ") + zopCore::cString(error.what()),
                      true);
        return nullptr;
    }
    // Targets come from the local manifest's folder, not from the parsed file's: a pending
    // manifest in the temporary folder or on a disk still lists files to be placed in the dataset
    // folder.
    zopIO::cUNCPath const folder = mLocalManifestFile.getAbsolutePath().getParent();
    FileList files;
    std::map<FilePtr, zopCore::cString> hashes;
    int64_t total = 0;
    // A payload without "files" gives an empty array, hence an info with no files and a total of
    // 0, not a failure.
    for (json11::Json const& entry : payload["files"].array_items())
    {
        std::string const url = entry["url"].string_value();
        if (!staysInsideFolder(url))
        {
            reportWarning(zopCore::cString("Manifest ") + file.getAbsolutePath().toString() +
                              zopCore::cString(" lists a file outside the dataset folder: ") +
                              zopCore::cString(url),
                          true);
            // One bad entry rejects the whole manifest; leaving out just that file would make an
            // incomplete dataset look complete.
            return nullptr;
        }
        auto const size = static_cast<int64_t>(entry["size"].number_value());
        // The source address is resolved against the reference's manifest URI, so that URI must be
        // right before parsing; adoptManifest depends on this.
        auto downloadable = std::make_shared<zopNetworking::cDownloadableFile>(
            zopIO::cURI(mReference.getManifestURI(), zopCore::cString(url)));
        downloadable->setExpectedSize(size);
        downloadable->setTargetFile(
            zopIO::cFile(zopIO::cUNCPath(folder, zopIO::cPath(zopCore::cString(url)))));
        // The hash is stored before the move on the next line, which leaves downloadable null and
        // useless as a key.
        hashes[downloadable] = zopCore::cString(entry["hash"].string_value());
        files.push_back(std::move(downloadable));
        total += size;
    }
    return std::make_shared<cDatasetInfo>(std::move(files), zopCore::cString(payload["name"].string_value()),
                                          total, std::move(hashes));
}

// On success the manifest is only pending: the caller still has to call loadPendingInfo for its
// content. The temporary file stays on disk in that case and is removed on the failure paths after
// the transfer.
bool cDownloadedDatasetManifest::downloadManifest(int connectTimeout)
{
    // Returns before the status is touched, so with the override on a manifest keeps the status it
    // had.
    if (getOverrideManifests())
        return false;
    mManifestStatus = kNoFailure;
    // False with kNoFailure means that no download was tried, as opposed to one that failed.
    if (mReference.isEmpty() || mLocalManifestFile.getPath().isEmpty())
        return false;
    reportVerbose(*this, zopCore::cString("Attempting Manifest Download: ") +
                             mReference.getManifestURI().toString());
    // Created at once, exclusively, in the user's private temporary folder.
    zopIO::cFile const temporary = zopIO::cFile::createTemporaryFile(zopCore::cString("jwt"));
    zopNetworking::cDownloadManager manager(1);
    auto manifest = std::make_shared<zopNetworking::cDownloadableFile>(mReference.getManifestURI());
    manifest->setTargetFile(temporary);
    manifest->setConnectTimeout(connectTimeout);
    manager.addDownload(manifest);
    manager.start(false);
    manager.waitUntilFinished();
    // An empty file counts as a failed download, not as a bad signature.
    if (manager.getState() == zopNetworking::kDownloadStateFinished && temporary.exists() &&
        temporary.getSize() > 0)
    {
        reportVerbose(*this,
                      zopCore::cString("Downloaded manifest to ") + temporary.getAbsolutePath().toString());
        // The signature comes first, so no content is parsed before it has verified. The trial
        // parse lets an unreadable list fail here as well, and it then gets the same
        // kSignatureInvalid status.
        if (verifySignature(temporary) && parseManifest(temporary))
        {
            reportVerbose(*this, zopCore::cString("Signature Verified"));
            mPendingManifestFile = temporary;
            return true;
        }
        reportVerbose(*this, zopCore::cString("Signature Invalid"));
        temporary.remove();
        mManifestStatus = kSignatureInvalid;
        return false;
    }
    temporary.remove();
    // Kept apart from other failures because makeManifests stops asking for further manifests
    // after this one.
    if (manifest->getFailureKind() == zopNetworking::kTransferHostResolveError)
    {
        reportVerbose(*this, zopCore::cString("Host Resolve Error downloading manifest"));
        mManifestStatus = kHostNotResolved;
    }
    else
    {
        reportVerbose(*this, zopCore::cString("Generic download error downloading manifest"));
        mManifestStatus = kDownloadFailed;
    }
    return false;
}

bool cDownloadedDatasetManifest::verifySignature(zopIO::cFile const& manifest)
{
    try
    {
        // The trust anchor comes only from the read-only configuration store.
        json11::Json const certificate = configurationValue(zopCore::cString("secureDocumentCertificateKey"));
        // Without a configured certificate no manifest verifies, so neither a download nor a disk
        // can supply one.
        if (!certificate.is_string())
            return false;
        std::string key = certificate.string_value();
        // The configured text may contain blanks: "AB CD" is used as "ABCD".
        std::erase(key, ' ');
        return zopCrypto::cJWS(zopCore::cString(readText(manifest))).verify(zopCore::cString(key));
    }
    catch (std::exception const&)
    {
        return false;
    }
}

// Copies the pending manifest and does not move it, since it may lie on a dataset disk. mLocalInfo
// is left as it was, so the caller reloads it.
bool cDownloadedDatasetManifest::installPendingManifest(bool&)
{
    if (mPendingManifestFile.getPath().isEmpty() || !mPendingManifestFile.exists())
        return false;
    zopIO::cFile const folder = getDatasetFolder();
    if (!folder.exists() && !folder.createDirectories())
        return false;
    // The copy goes into the dataset folder itself, so the final step is a rename within one
    // folder and a half-written copy never carries the manifest's name.
    zopCore::cString const name =
        mPendingManifestFile.getAbsolutePath().getPath().getLastComponent() + zopCore::cString(".temp");
    zopIO::cFile const temporary(zopIO::cUNCPath(folder.getAbsolutePath(), zopIO::cPath(name)));
    if (!mPendingManifestFile.copyTo(temporary))
    {
        temporary.remove();
        return false;
    }
    // The old manifest has to go before the rename, and if it cannot be removed the rename is not
    // tried. Renaming through a copy of the file object leaves temporary naming the ".temp" path
    // for the removal below.
    if ((mLocalManifestFile.exists() && !mLocalManifestFile.remove()) ||
        !zopIO::cFile(temporary).rename(zopCore::cString(kManifestName)))
    {
        temporary.remove();
        return false;
    }
    return true;
}

bool cDownloadedDatasetManifest::findOnVolumes()
{
    zopIO::cFile const root = getVolumesRoot();
    if (!root.isDirectory())
        return false;
    for (zopIO::cFile const& volume :
         root.listFiles(false, true, [](zopIO::cFile const& f) { return f.isDirectory(); }))
    {
        // For the identifier "heart" this looks for a folder "heart" directly below each volume.
        zopIO::cUNCPath const folder(volume.getAbsolutePath(),
                                     zopIO::cPath(getIdentifier() + zopCore::cString("/")));
        // The first volume with such a folder decides: if its manifest is missing or does not
        // verify, the result is false and later volumes are not searched.
        if (zopIO::cFile(folder).isDirectory())
            return adoptManifest(zopIO::cFile(zopIO::cUNCPath(folder, zopIO::cPath(kManifestName))));
    }
    return false;
}

bool cDownloadedDatasetManifest::adoptManifest(zopIO::cFile const& file)
{
    if (!file.exists())
        return false;
    if (!verifySignature(file))
    {
        reportWarning(zopCore::cString("The signature of the manifest ") + file.getAbsolutePath().toString() +
                          zopCore::cString(" is not valid"),
                      true);
        mManifestStatus = kSignatureInvalid;
        return false;
    }
    // Must precede loadPendingInfo: the file sources are resolved against this URI, and with the
    // old one they would point at the server instead of the folder beside the manifest.
    mReference.setManifestURI(file.toURI());
    mPendingManifestFile = file;
    loadPendingInfo();
    // Still false when the signature verified but the content could not be read.
    return mPendingInfo != nullptr;
}

// Empties both manifest paths too, not just the parsed lists. With no local path, downloadManifest
// returns false before any transfer and loadLocalInfo gives null; the reference and the last
// status are kept.
void cDownloadedDatasetManifest::reset()
{
    mLocalManifestFile = zopIO::cFile();
    mPendingManifestFile = zopIO::cFile();
    mLocalInfo.reset();
    mPendingInfo.reset();
}

zopCore::cString cDownloadedDatasetManifest::getPendingName() const
{
    // Falls back to the identifier so that there is a name to show before any pending manifest has
    // been read.
    return mPendingInfo ? mPendingInfo->getName() : getIdentifier();
}

int64_t cDownloadedDatasetManifest::getPendingTotalSize() const
{
    // -1 means that no pending manifest has been read, which 0 could not say, as a manifest that
    // lists no files totals 0.
    return mPendingInfo ? mPendingInfo->getTotalSize() : -1;
}

void cDownloadedDatasetManifest::setOverrideManifests(bool override)
{
    settings().mOverride = override;
}

bool cDownloadedDatasetManifest::getOverrideManifests()
{
    return settings().mOverride;
}

void cDownloadedDatasetManifest::setVerboseLoad(bool verbose)
{
    settings().mVerbose = verbose;
}

bool cDownloadedDatasetManifest::getVerboseLoad()
{
    return settings().mVerbose;
}

void cDownloadedDatasetManifest::setVerifyHashes(bool verify)
{
    settings().mVerifyHashes = verify;
}

bool cDownloadedDatasetManifest::getVerifyHashes()
{
    return settings().mVerifyHashes;
}

void cDownloadedDatasetManifest::setProgress(std::shared_ptr<zopCore::cProgress> progress)
{
    std::lock_guard lock(settings().mMutex);
    // Replaces the progress of the previous run; getProgress hands out a shared copy, so a holder
    // keeps the old object alive after the change.
    settings().mProgress = std::move(progress);
}

std::shared_ptr<zopCore::cProgress> cDownloadedDatasetManifest::getProgress()
{
    std::lock_guard lock(settings().mMutex);
    return settings().mProgress;
}

void cDownloadedDatasetManifest::setVolumesRoot(zopIO::cFile const& root)
{
    std::lock_guard lock(settings().mMutex);
    settings().mVolumesRoot = root;
}

zopIO::cFile cDownloadedDatasetManifest::getVolumesRoot()
{
    std::lock_guard lock(settings().mMutex);
    // Setting an empty folder therefore brings back the default below.
    if (!settings().mVolumesRoot.getPath().isEmpty())
        return settings().mVolumesRoot;
    // getenv returns null when USER is not set, and a string must not be built from null. With
    // USER "user1" the root is "/media/user1/"; without it, "/media//".
    char const* user = std::getenv("USER");
    return zopIO::cFile(zopCore::cString("/media/") + zopCore::cString(user ? user : "") +
                        zopCore::cString("/"));
}

} // namespace Quoravex
