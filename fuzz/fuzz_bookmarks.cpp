// Bookmarks from outside: a bookmark document (first byte even) is read, written
// in the store's text form, read again and written again, which must give the
// same text; a bookmark archive (first byte odd) is imported twice into a store
// of its own, answering the duplicate questions from the input. Nothing may be
// written outside the store's data folder, and the store written must load
// again with every bookmark it holds.

#include "app/base/QRXProperty.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "crypto/cZipEntryCollection.h"
#include "utilities/cPreferencesJSON.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

#include <algorithm>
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
        std::string pattern = (fs::temp_directory_path() / "fuzz_bookmarks.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        mRoot = pattern;
        mData = mRoot / "data";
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
            if (relative.empty() || *relative.begin() == "..")
            {
                std::fprintf(stderr, "written outside the data folder: %s\n", entry.path().c_str());
                std::abort();
            }
        }
    }

    fs::path mRoot;
    fs::path mData;
};

void readDocument(unsigned char const* data, std::size_t size)
{
    cFavoritesManager store(nullptr);
    auto const first = store.loadJSONFavorites(fuzzStream(data, size));
    std::string const text = cFavoritesManager::favoritesText(first.mFavorites, first.mTree, {});
    auto const bytes = reinterpret_cast<unsigned char const*>(text.data());
    auto const second = store.loadJSONFavorites(fuzzStream(bytes, text.size()));
    std::string const again = cFavoritesManager::favoritesText(second.mFavorites, second.mTree, {});
    // An old-format bookmark that fails to convert (no term database here) is
    // kept as read, and that format has no identifier: it is named anew at
    // every read, so only the number of bookmarks must hold.
    bool const renamedAtEveryRead =
        std::any_of(first.mFavorites.begin(), first.mFavorites.end(),
                    [](cFavoritesManager::StatePtr const& state)
                    { return state->getStatusDetail() == Quoravex::kStateDetailVersion1Section; });
    if (renamedAtEveryRead && second.mFavorites.size() == first.mFavorites.size())
        return;
    if (again != text)
    {
        std::fprintf(stderr, "the written document reads back differently:\n%s\n---- read back:\n%s\n",
                     text.c_str(), again.c_str());
        std::abort();
    }
}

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
    if (size == 0)
        return 0;
    try
    {
        if (data[0] % 2 == 0)
            readDocument(data + 1, size - 1);
        else
            importArchive(folders, data + 1, size - 1);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
