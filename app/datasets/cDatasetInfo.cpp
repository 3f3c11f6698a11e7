#include "app/datasets/LocalizedText.h"
#include "app/datasets/cDownloadedDatasetManifest.h"
#include "crypto/cNEHash.h"
#include "io/JSON.h"
#include "io/cFileInputStream.h"

#include <algorithm>
#include <set>
#include <string>

namespace Quoravex
{

namespace
{

constexpr int kCheckingDatasetText = 986;

using Manifest = cDownloadedDatasetManifest;

// The bytes a file still needs: all of them, less what an interrupted transfer
// left in its ".download" file.
int64_t bytesStillNeeded(zopNetworking::cDownloadableFile const& file)
{
    zopIO::cFile const partial = file.getTemporaryFile();
    int64_t const have = partial.exists() ? partial.getSize() : 0;
    return std::max<int64_t>(0, file.getExpectedSize() - have);
}

} // namespace

Manifest::cDatasetInfo::cDatasetInfo(FileList files, zopCore::cString name, int64_t totalSize,
                                     std::map<FilePtr, zopCore::cString> hashes)
    : mFiles(std::move(files)), mName(std::move(name)), mTotalSize(totalSize), mHashes(std::move(hashes))
{
}

bool Manifest::cDatasetInfo::isFileComplete(FilePtr const& file, bool useHashes)
{
    zopIO::cFile const& target = file->getTargetFile();
    zopCore::cString const path = target.getAbsolutePath().toString();
    if (!target.exists())
    {
        reportVerbose(*this, zopCore::cString("Dataset File Missing: ") + path);
        return false;
    }
    if (target.getSize() != file->getExpectedSize())
    {
        reportVerbose(*this, zopCore::cString("Dataset File Incorrect Size: ") + path);
        return false;
    }
    if (!useHashes)
        return true;
    auto const hash = mHashes.find(file);
    if (hash == mHashes.end() || hash->second.isEmpty())
    {
        reportVerbose(*this, zopCore::cString("No hash available: ") + path);
        return true;
    }
    zopIO::cFileInputStream stream(target);
    if (zopCrypto::cNEHash::create(zopCrypto::cNEHash::kSHA1)->hashStream(stream) == hash->second)
        return true;
    reportVerbose(*this, zopCore::cString("Invalid hash: ") + path);
    return false;
}

void Manifest::cDatasetInfo::checkFiles(bool useHashes)
{
    mBytesToDownload = 0;
    for (FilePtr const& file : mFiles)
    {
        if (isFileComplete(file, useHashes))
            continue;
        mBytesToDownload += bytesStillNeeded(*file);
        mIncompleteFiles.push_back(file);
        if (!useHashes)
        {
            reportVerbose(*this, zopCore::cString("Found incorrect file size, starting over using hashes"));
            return;
        }
    }
}

Manifest::FileList const& Manifest::cDatasetInfo::getIncompleteFiles(bool useHashes)
{
    if (!mIncompleteFiles.empty() || mFiles.empty())
        return mIncompleteFiles;
    std::shared_ptr<zopCore::cProgress> const progress = getProgress();
    if (useHashes && progress)
    {
        progress->setIndeterminate(true);
        progress->setMessage(
            localizedStringReplace(kCheckingDatasetText, zopCore::cString("<DATASET_NAME>"), mName));
    }
    checkFiles(useHashes);
    if (useHashes)
    {
        reportVerbose(*this, mIncompleteFiles.empty()
                                 ? zopCore::cString("Hash Verification Complete: No Errors")
                                 : zopCore::cString("Hash Verification Complete: Errors Found"));
        if (progress)
            progress->setIndeterminate(false);
        return mIncompleteFiles;
    }
    if (mIncompleteFiles.empty())
        return mIncompleteFiles;
    mIncompleteFiles.clear();
    return getIncompleteFiles(true);
}

// Complete means no file missing or wrong: a missing file whose ".download"
// already holds all its bytes still has to be put in place.
bool Manifest::cDatasetInfo::isComplete()
{
    return getIncompleteFiles(getVerifyHashes()).empty();
}

int64_t Manifest::cDatasetInfo::getBytesToDownload()
{
    getIncompleteFiles(getVerifyHashes());
    return mBytesToDownload;
}

void Manifest::cDatasetInfo::clearIncompleteFiles()
{
    mIncompleteFiles.clear();
    mBytesToDownload = 0;
}

Manifest::FileList Manifest::cDatasetInfo::getRetargetedFiles(zopIO::cUNCPath const& path) const
{
    FileList copies;
    for (FilePtr const& file : mFiles)
    {
        auto copy = std::make_shared<zopNetworking::cDownloadableFile>(file->getURL());
        copy->setExpectedSize(file->getExpectedSize());
        copy->setTargetFile(zopIO::cFile(zopIO::cUNCPath(file->getTargetFile().getAbsolutePath(), path)));
        copies.push_back(std::move(copy));
    }
    return copies;
}

bool Manifest::isLocalComplete()
{
    if (getOverrideManifests())
        return true;
    if (!mLocalInfo)
        return false;
    reportVerbose(*this,
                  zopCore::cString("Testing Local Dataset for Completeness: ") + mLocalInfo->getName());
    return mLocalInfo->isComplete();
}

bool Manifest::isPendingComplete()
{
    if (!mPendingInfo)
        return false;
    reportVerbose(*this,
                  zopCore::cString("Testing Pending Dataset for Completeness: ") + mPendingInfo->getName());
    return mPendingInfo->isComplete();
}

Manifest::FileList const& Manifest::getPendingIncompleteFiles()
{
    return mPendingInfo ? mPendingInfo->getIncompleteFiles(getVerifyHashes()) : mNoFiles;
}

int64_t Manifest::getPendingBytesToDownload()
{
    return mPendingInfo ? mPendingInfo->getBytesToDownload() : -1;
}

Manifest::FileList Manifest::getPendingFiles() const
{
    return mPendingInfo ? mPendingInfo->getFiles() : mNoFiles;
}

Manifest::FileList const& Manifest::getLocalIncompleteFiles()
{
    return mLocalInfo && !getOverrideManifests() ? mLocalInfo->getIncompleteFiles(getVerifyHashes())
                                                 : mNoFiles;
}

int64_t Manifest::getLocalBytesToDownload()
{
    return mLocalInfo && !getOverrideManifests() ? mLocalInfo->getBytesToDownload() : -1;
}

Manifest::FileList Manifest::getLocalFiles() const
{
    return mLocalInfo && !getOverrideManifests() ? mLocalInfo->getFiles() : mNoFiles;
}

int64_t Manifest::getLocalTotalSize() const
{
    return mLocalInfo ? mLocalInfo->getTotalSize() : -1;
}

void Manifest::clearIncompleteFiles()
{
    if (mLocalInfo)
        mLocalInfo->clearIncompleteFiles();
    if (mPendingInfo)
        mPendingInfo->clearIncompleteFiles();
}

bool Manifest::deleteUnusedFiles(std::vector<zopIO::cUNCPath> const& keep)
{
    // Only a dataset's own folder is ever cleaned: never the datasets root.
    if (getOverrideManifests() || !mLocalInfo || !isSafeIdentifier(getIdentifier()) ||
        mLocalManifestFile.getPath().isEmpty())
        return false;
    zopIO::cFile const folder = getDatasetFolder();
    zopIO::cUNCPath const base = folder.getAbsolutePath();
    std::set<std::string> kept;
    for (FilePtr const& file : mLocalInfo->getFiles())
        kept.insert(file->getTargetFile().getAbsolutePath().text());
    for (zopIO::cUNCPath const& path : keep)
        kept.insert(zopIO::cFile(zopIO::cUNCPath(base, path)).getAbsolutePath().text());
    // The dataset's configuration and the key material it names are never unused.
    zopCore::cString const configurationName = mReference.getDatasetFileName().isEmpty()
                                                   ? zopCore::cString("QuoravexDataset.xml")
                                                   : mReference.getDatasetFileName();
    zopIO::cFile const configuration(zopIO::cUNCPath(base, zopIO::cPath(configurationName)));
    kept.insert(configuration.getAbsolutePath().text());
    try
    {
        json11::Json const salt = zopIO::parseJSONFile(configuration)["encryptionKeySalt"];
        if (salt.is_string())
            kept.insert(
                zopIO::cFile(zopIO::cUNCPath(base, zopIO::cPath(zopCore::cString(salt.string_value()))))
                    .getAbsolutePath()
                    .text());
    }
    catch (std::exception const&)
    {
        // No readable configuration: nothing more to keep.
    }
    kept.insert(mLocalManifestFile.getAbsolutePath().text());

    int removed = 0;
    for (zopIO::cFile const& file : folder.listFiles(true, false))
    {
        if (kept.contains(file.getAbsolutePath().text()) || file.isHidden())
            continue;
        if (file.remove())
            ++removed;
    }
    for (bool again = true; again;)
    {
        again = false;
        for (zopIO::cFile const& sub :
             folder.listFiles(true, true, [](zopIO::cFile const& f) { return f.isDirectory(); }))
            if (zopIO::cFile::removeIfEmptyDirectory(sub))
            {
                ++removed;
                again = true;
            }
    }
    return removed > 0;
}

} // namespace Quoravex
