#pragma once

#include "app/datasets/cDatasetManifest.h"
#include "core/cErrorProducer.h"
#include "core/cProgress.h"
#include "core/cString.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"
#include "networking/cDownloadableFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Quoravex
{

// A dataset's installed manifest (the local one) and a newer one not yet
// installed (the pending one: a verified download or a manifest on a dataset
// disk), each read into the list of the dataset's files. A manifest is a compact
// JSON Web Signature (RS512) whose payload is {"name", "files": [{"url", "size",
// "hash"}]}, "hash" being the Base64 SHA-1 of the file (a format constraint of
// the manifests: the RS512 signature is what protects the list).
//
// A manifest is trusted only when its signature verifies with the certificate of
// the read-only configuration store ("secureDocumentCertificateKey"), downloaded
// or found on a disk alike, and only when every "url" is a relative path that
// stays inside the dataset's folder. Everything runs on the loading thread.
class cDownloadedDatasetManifest : public cDatasetManifest, public zopCore::cErrorProducer
{
public:
    using FilePtr = std::shared_ptr<zopNetworking::cDownloadableFile>;
    using FileList = std::vector<FilePtr>;

    // One manifest's content and the state of the dataset's files against it.
    class cDatasetInfo : public zopCore::cErrorProducer
    {
    public:
        cDatasetInfo(FileList files, zopCore::cString name, int64_t totalSize,
                     std::map<FilePtr, zopCore::cString> hashes);

        // The files that are missing or wrong, checked by size and, with
        // useHashes or as soon as one size is wrong, by SHA-1. A non-empty result
        // is kept until clearIncompleteFiles.
        FileList const& getIncompleteFiles(bool useHashes);
        // Checked with the class-wide verify-hashes flag: no file missing or wrong.
        bool isComplete();
        int64_t getBytesToDownload();
        void clearIncompleteFiles();
        zopCore::cString getName() const { return mName; }
        FileList getFiles() const { return mFiles; }
        int64_t getTotalSize() const { return mTotalSize; }
        // Copies of the files whose targets are the path resolved against each target.
        FileList getRetargetedFiles(zopIO::cUNCPath const& path) const;

    private:
        bool isFileComplete(FilePtr const& file, bool useHashes);
        void checkFiles(bool useHashes);

        FileList mFiles;
        zopCore::cString mName;
        int64_t mTotalSize;
        std::map<FilePtr, zopCore::cString> mHashes;
        FileList mIncompleteFiles;
        int64_t mBytesToDownload = 0;
    };
    using InfoPtr = std::shared_ptr<cDatasetInfo>;

    // Outcome of the last manifest download.
    enum ManifestStatus : int32_t
    {
        kDownloadFailed = 0,
        kHostNotResolved = 1,
        kSignatureInvalid = 2,
        kNoFailure = 4
    };

    cDownloadedDatasetManifest(zopImaging::cNetworkDatasetReference const& reference,
                               zopIO::cUNCPath const& folder);
    ~cDownloadedDatasetManifest() override;

    void loadLocalInfo();
    void loadPendingInfo();
    // The manifest's content; null when the file is missing, unreadable, not a
    // manifest or lists a file outside the dataset folder. The signature is not
    // checked here.
    InfoPtr parseManifest(zopIO::cFile const& file);
    // Fetches the newest manifest into a private temporary file (connect time-out
    // in milliseconds, 0 none); true when it arrived and verified: it is then pending.
    bool downloadManifest(int connectTimeout);
    // Whether the manifest's signature verifies with the configured certificate.
    static bool verifySignature(zopIO::cFile const& manifest);
    int getManifestStatus() const { return mManifestStatus; }
    // Copies the pending manifest over the local one (through a ".temp" copy and
    // a rename), creating the folder when needed. Never asks for privileges: the
    // flag is kept for callers and changes nothing.
    bool installPendingManifest(bool& authorizationAllowed);
    // The first mounted volume with a folder of the identifier: its manifest is adopted.
    bool findOnVolumes();
    // Takes a manifest from a disk or folder as the pending one once its
    // signature verifies; its files are then copied from beside it.
    bool adoptManifest(zopIO::cFile const& file);
    void reset();

    zopCore::cString getPendingName() const;
    int64_t getPendingTotalSize() const;
    zopIO::cFile getPendingManifestFile() const { return mPendingManifestFile; }
    InfoPtr const& getLocalInfo() const { return mLocalInfo; }
    InfoPtr const& getPendingInfo() const { return mPendingInfo; }

    // Completeness (cDatasetInfo.cpp).
    bool isLocalComplete();
    bool isPendingComplete();
    FileList const& getPendingIncompleteFiles();
    int64_t getPendingBytesToDownload();
    FileList getPendingFiles() const;
    FileList const& getLocalIncompleteFiles();
    int64_t getLocalBytesToDownload();
    FileList getLocalFiles() const;
    int64_t getLocalTotalSize() const;
    void clearIncompleteFiles();
    // Deletes every file below the dataset folder that the local manifest does
    // not list, except the manifest, the paths to keep, the dataset's
    // configuration and key files and dot-files; then the folders left empty.
    // True when something was removed.
    bool deleteUnusedFiles(std::vector<zopIO::cUNCPath> const& keep);

    // Class-wide settings of the loading sequence.
    static void setOverrideManifests(bool override);
    static bool getOverrideManifests();
    static void setVerboseLoad(bool verbose);
    static bool getVerboseLoad();
    static void setVerifyHashes(bool verify);
    static bool getVerifyHashes();
    static void setProgress(std::shared_ptr<zopCore::cProgress> progress);
    static std::shared_ptr<zopCore::cProgress> getProgress();
    // The folder whose entries are the mounted volumes ("/media/<user>" unless set).
    static void setVolumesRoot(zopIO::cFile const& root);
    static zopIO::cFile getVolumesRoot();

    // Reports the message as a silent information record when loading is verbose.
    static void reportVerbose(zopCore::cErrorProducer& producer, zopCore::cString const& message);

private:
    zopIO::cFile mPendingManifestFile;
    InfoPtr mLocalInfo;
    InfoPtr mPendingInfo;
    int mManifestStatus = kNoFailure;
    FileList const mNoFiles;
};

} // namespace Quoravex
