/*
 * Serves file URIs that run into a ZIP archive by splitting the path into archive and entry and
 * passing the entry to a cZipFile. No state is kept: each call splits the path and opens the
 * archive again, so canOpen followed by open reads the directory twice.
 */
#include "crypto/cZipPathInputStreamProducer.h"

#include "crypto/cZipFile.h"

#include <filesystem>
#include <mutex>

namespace zopIO
{

namespace
{

constexpr std::string_view kArchiveEnding = ".zip";

// The entry path as a URI for the archive's producer, from the archive's root.
cURI entryURI(std::string const& entry)
{
    // The leading slash makes the path start at the archive's root. The entry is encoded because
    // the collection decodes the URI's path again; a literal "%41" in a name would otherwise turn
    // into "A".
    std::string path = "/";
    path += percentEncode(entry, "/");
    return cURI(std::string_view(path));
}

} // namespace

void cZipPathInputStreamProducer::registerForFileURIs()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       registerFactory("file",
                                       [](cURI const& uri) -> std::shared_ptr<cInputStreamProducer>
                                       {
                                           // The split only decides whether a producer is made;
                                           // the producer splits the path again when it is used.
                                           if (!split(uri.getDecodedPath()))
                                               return nullptr;
                                           return std::make_shared<cZipPathInputStreamProducer>();
                                       });
                   });
}

std::optional<cZipPathInputStreamProducer::sSplit> cZipPathInputStreamProducer::split(cPath const& path)
{
    std::string const& text = path.text();
    // Candidates are tried from the left. In "/a.zipped/b.zip/c" the first ".zip" is followed by
    // "p" and is skipped; if "/a.zipped/b.zip" is a regular file, it is the archive and "c" the
    // entry.
    for (std::size_t end = text.find(kArchiveEnding); end != std::string::npos;
         end = text.find(kArchiveEnding, end + 1))
    {
        std::size_t stop = end + kArchiveEnding.size();
        if (stop != text.size() && text[stop] != '/')
            continue;
        // With an error_code, a path that cannot be examined counts as no file instead of
        // throwing. A folder named like an archive is passed over too.
        std::error_code error;
        if (std::filesystem::is_regular_file(text.substr(0, stop), error))
            return sSplit{cPath(text.substr(0, stop)), stop < text.size() ? text.substr(stop + 1) : ""};
    }
    return std::nullopt;
}

bool cZipPathInputStreamProducer::canOpen(cURI const& uri)
{
    std::optional<sSplit> parts = split(uri.getDecodedPath());
    return parts && cZipFile(cFile(parts->mArchive)).canOpen(entryURI(parts->mEntry));
}

std::unique_ptr<cInputStream> cZipPathInputStreamProducer::open(cURI const& uri)
{
    std::optional<sSplit> parts = split(uri.getDecodedPath());
    return parts ? cZipFile(cFile(parts->mArchive)).open(entryURI(parts->mEntry)) : nullptr;
}

std::shared_ptr<cInputStreamProducer> cZipPathInputStreamProducer::makeProducer(cURI const& root)
{
    std::optional<sSplit> parts = split(root.getDecodedPath());
    // The temporary cZipFile ends with this statement, but the producer shares ownership of the
    // archive stream and directory and so outlives it.
    return parts ? cZipFile(cFile(parts->mArchive)).makeProducer(entryURI(parts->mEntry)) : nullptr;
}

} // namespace zopIO
