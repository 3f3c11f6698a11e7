// Bookmark archives from outside, imported twice into a store of its own and
// answering the duplicate questions from the input's last byte: climbing or
// encoded thumbnail names, huge thumbnails, names taken. Nothing may be written
// outside the store's data folder, and the store written must load again with
// every bookmark it holds.

#include "app/base/QRXProperty.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "crypto/cZipEntryCollection.h"
#include "utilities/cPreferencesJSON.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using Quoravex::cFavoritesManager;
namespace fs = std::filesystem;

// A folder of the fuzzing run holding the store's data folder, and nothing else.
struct sFolders
{
    sFolders()
    {
        std::string pattern = (fs::temp_directory_path() / "fuzz_bookmark_archive.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        mRoot = pattern;
        // Deep enough that a name climbing out of the thumbnails folder lands
        // inside the run's folder, where the check below sees it.
        mData = mRoot / "1" / "2" / "3" / "data";
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kThumbnails, true);
    }
    ~sFolders() { fs::remove_all(mRoot); }

    std::shared_ptr<cFavoritesManager> freshStore() const
    {
        auto store = std::make_shared<cFavoritesManager>(std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile((mData / "Preferences.json").string())));
        store->setDefaultArchive(zopIO::cFile());
        return store;
    }

    // Fails the run when a file or folder lies outside the data folder.
    void checkConfined() const
    {
        for (auto const& entry : fs::recursive_directory_iterator(mRoot))
        {
            fs::path const relative = entry.path().lexically_relative(mData);
            bool const holdsData = *mData.lexically_relative(entry.path()).begin() != "..";
            if (!holdsData && (relative.empty() || *relative.begin() == ".."))
            {
                std::fprintf(stderr, "written outside the data folder: %s\n", entry.path().c_str());
                std::abort();
            }
        }
    }

    fs::path mRoot;
    fs::path mData;
};

void importArchive(sFolders const& folders, unsigned char const* data, std::size_t size)
{
    fs::remove_all(folders.mData);
    fs::create_directories(folders.mData);
    auto const store = folders.freshStore();
    store->loadFavorites();
    // The answers cycle through copy, replace, skip and copy-for-all.
    unsigned const answers = size > 0 ? data[size - 1] : 0;
    size_t asked = 0;
    auto const question = [&](cFavoritesManager::StatePtr const&, size_t)
    {
        unsigned const pick = (answers >> (2 * (asked++ % 4))) & 3;
        cFavoritesManager::DuplicateReply reply;
        reply.mAnswer = pick == 1 ? cFavoritesManager::kImportReplace : cFavoritesManager::kImportKeepBoth;
        reply.mAnswer = pick == 2 ? 0 : reply.mAnswer;
        reply.mApplyToRest = pick == 3;
        return reply;
    };
    for (int round = 0; round < 2; ++round)
    {
        try
        {
            auto const archive = std::make_shared<zopIO::cZipEntryCollection>(fuzzStream(data, size));
            store->importFavorites(zopIO::cPath(), archive, question);
        }
        catch (zopCore::cExceptionBase const&)
        {
        }
    }
    folders.checkConfined();
    if (store->getChangeDepth() != 0)
        std::abort();
    auto const reloaded = folders.freshStore();
    reloaded->loadFavorites();
    if (reloaded->getFavorites().size() != store->getFavorites().size())
    {
        std::fprintf(stderr, "%zu bookmarks stored, %zu load again\n", store->getFavorites().size(),
                     reloaded->getFavorites().size());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    static sFolders const folders;
    try
    {
        importArchive(folders, data, size);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
