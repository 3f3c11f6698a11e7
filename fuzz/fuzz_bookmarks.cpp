// Bookmark documents from outside: a document is read, written in the store's
// text form, read again and written again, which must give the same text.
// Bookmark archives have a target of their own (fuzz_bookmark_archive).

#include "app/bookmarks/cFavoritesManager.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using Quoravex::cFavoritesManager;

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    try
    {
        readDocument(data, size);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
