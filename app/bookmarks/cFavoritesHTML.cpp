// The HTML page of a selection: every bookmark shared first, then the page cut
// from the "BookmarksTemplate.html" resource at its marker tags and filled in.
#include "app/bookmarks/cFavoritesExchange.h"
#include "app/bookmarks/cFavoritesFolderTree.h"
#include "app/sharing/cSharedStateManager.h"
#include "app/state/cStateServices.h"

#include "core/cDate.h"
#include "core/cExceptionBase.h"
#include "io/Resources.h"
#include "io/StreamUtilities.h"
#include "io/cTextOutput.h"
#include "utilities/HTMLText.h"
#include "utilities/cBase64.h"

namespace Quoravex
{

namespace
{

zopCore::cString marker(char const* word)
{
    return zopCore::cString(word);
}

// The text before the first tag of the marker (all of it when there is none).
zopCore::cString before(zopCore::cString const& text, char const* word)
{
    // The marker words are written without an opening bracket, so the cut falls one character
    // before mStart. In the same way, after() goes on one character past mEnd.
    zopUtilities::sTagRange tag = zopUtilities::findMarkerTag(text, marker(word));
    return tag.isFound() ? text.substring(0, tag.mStart - 1) : text;
}

// The text after the first tag of the marker (nothing when there is none).
zopCore::cString after(zopCore::cString const& text, char const* word)
{
    zopUtilities::sTagRange tag = zopUtilities::findMarkerTag(text, marker(word));
    return tag.isFound() ? text.substring(tag.mEnd + 1) : zopCore::cString();
}

// A web location as an attribute value: only http and https, quotes and
// markup escaped, so that a link from an archive or a share cannot inject script.
zopCore::cString linkText(zopIO::cURI const& uri)
{
    // Lower-cased first, so that a link written with HTTP or Https passes the comparison too.
    zopCore::cString scheme = uri.getScheme().toLowerCase();
    // Any other scheme, or none, gives an empty text: the bookmark still appears on the page, but
    // its link is blank.
    if (scheme != zopCore::cString("http") && scheme != zopCore::cString("https"))
        return {};
    // The ampersand has to go first. The later replacements bring in ampersands of their own, and
    // escaping those again would show a quote in the link as the letters of its entity.
    return uri.toString()
        .replace(zopCore::cString("&"), zopCore::cString("&amp;"))
        .replace(zopCore::cString("\""), zopCore::cString("&quot;"))
        .replace(zopCore::cString("'"), zopCore::cString("&#39;"))
        .replace(zopCore::cString("<"), zopCore::cString("&lt;"))
        .replace(zopCore::cString(">"), zopCore::cString("&gt;"));
}

} // namespace

bool cFavoritesExchange::shareForExport(std::vector<StatePtr> const& favorites) const
{
    // A sharing function that was set takes the place of the shared state manager, and its answer
    // is final.
    if (mShareStates)
        return mShareStates(favorites);
    // The manager is held weakly, so it may be gone by now. That counts as a failed sharing and
    // stops the export.
    auto const sharing = cStateServices::get().mSharedStateManager.lock();
    return sharing && sharing->shareStates(favorites);
}

void cFavoritesExchange::exportFavoritesToHTML(zopIO::cFile const& target, Items const& items)
{
    // An empty selection leaves the target file untouched.
    if (items.empty())
        return;
    // The selection may name folders, so it is first turned into the bookmarks it covers. Sharing
    // has to come before rendering, because renderHTMLBookmark takes each link from the bookmark's
    // URI. If sharing fails, nothing is saved or written.
    if (!shareForExport(mFolders.favoritesOfItems(items)))
        return;
    mStore.save();
    zopCore::cString page;
    if (auto stream = zopIO::openResourceInputStream(zopCore::cString("bookmarks/BookmarksTemplate.html")))
    {
        zopIO::ByteBuffer bytes = zopIO::readAll(*stream);
        // The length is passed along because the buffer is raw bytes with no terminating zero to
        // rely on.
        page = zopCore::cString(std::string(reinterpret_cast<char const*>(bytes.getData()),
                                            static_cast<size_t>(bytes.getSize())));
    }
    auto output = zopIO::cTextOutput::createForFile(target, zopIO::cTextOutput::kUTF8, 2);
    // Nothing here catches, so a failed write reaches the caller as an exception instead of
    // passing for a finished export.
    output->setThrowOnError(true);
    output->print(renderHTMLPage(page, items, zopCore::cDate().getYear()));
    output->close();
}

zopCore::cString cFavoritesExchange::renderHTMLPage(zopCore::cString const& page, Items const& items,
                                                    int year) const
{
    // Cutting at the end tag first and the start tag second leaves just the folder block between
    // the two.
    zopCore::cString folder = after(before(page, "!--#endDirectoryTemplate"), "!--#startDirectoryTemplate");
    sHTMLParts parts;
    // Take a folder block laid out as A, list start, B, bookmark start, C, bookmark end, D, list
    // end, E. The empty folder becomes A E, the bookmark C, the opening A B and the closing D E.
    // An empty folder thus drops the list's surroundings B and D as well.
    parts.mEmptyFolder = before(folder, "!--#startDirectoryList") + after(folder, "!--#endDirectoryList");
    parts.mBookmark = before(after(folder, "!--#startBookmarkTemplate"), "!--#endBookmarkTemplate");
    parts.mFolderOpening = zopUtilities::removeMarkerTag(before(folder, "!--#startBookmarkTemplate"),
                                                         marker("!--#startDirectoryList"));
    parts.mFolderClosing = zopUtilities::removeMarkerTag(after(folder, "!--#endBookmarkTemplate"),
                                                         marker("!--#endDirectoryList"));
    zopCore::cString text = before(page, "!--#startDirectoryTemplate");
    for (boost::any const& item : items)
        text += renderHTMLItem(item, parts);
    text += after(page, "!--#endDirectoryTemplate");
    // Done once head, items and tail are joined, so the marker may stand on either side of the
    // folder block.
    zopUtilities::replaceMarkerTag(text, marker("!--#copyrightYear"), zopCore::cString(std::to_string(year)));
    return text;
}

zopCore::cString cFavoritesExchange::renderHTMLItem(boost::any const& item, sHTMLParts const& parts) const
{
    // The pointer form of any_cast gives null on another type instead of throwing. The type must
    // match exactly, so an item that is neither a cPath nor a StatePtr adds nothing to the page.
    if (auto const* path = boost::any_cast<zopIO::cPath>(&item))
        return renderHTMLFolder(*path, parts);
    if (auto const* state = boost::any_cast<StatePtr>(&item))
        return renderHTMLBookmark(*state, parts);
    return {};
}

zopCore::cString cFavoritesExchange::renderHTMLFolder(zopIO::cPath const& path, sHTMLParts const& parts) const
{
    // A path that no longer leads to a folder is left out, and the rest of the page is still
    // rendered.
    NodePtr node = mFolders.getTree()->findDirectory(path);
    if (!node)
        return {};
    // Only direct children count: a folder holding nothing but an empty sub-folder still gets the
    // opening and closing parts.
    bool empty = node->mDirectories.empty() && node->mObjects.empty();
    zopCore::cString text = empty ? parts.mEmptyFolder : parts.mFolderOpening;
    // The name goes in before the children are appended, so the search covers this folder's own
    // text alone.
    zopUtilities::replaceMarkerTag(text, marker("!--#directoryName"), zopUtilities::textToHTML(node->mName));
    if (empty)
        return text;
    for (NodePtr const& child : node->mDirectories)
        text += renderHTMLFolder(Tree::childPath(path, child), parts);
    for (StatePtr const& state : node->mObjects)
        text += renderHTMLBookmark(state, parts);
    return text + parts.mFolderClosing;
}

zopCore::cString cFavoritesExchange::renderHTMLBookmark(StatePtr const& state, sHTMLParts const& parts) const
{
    // A copy, since the same template part serves for the next bookmark.
    zopCore::cString text = parts.mBookmark;
    zopUtilities::replaceMarkerTag(text, marker("!--#name"), zopUtilities::textToHTML(state->getName()));
    zopUtilities::replaceMarkerTag(text, marker("!--#description"),
                                   zopUtilities::textToHTML(state->getDescription()));
    zopUtilities::replaceMarkerTag(text, marker("!--#bookmarkLink"), linkText(state->getURI()));
    zopIO::cFile image = mThumbnails.getThumbnailFile(state);
    if (state->getThumbnailURI().isEmpty() || image.getPath().isEmpty() || !image.exists())
        return text;
    try
    {
        zopUtilities::cBase64 base64;
        // The picture is embedded in the page as a data URI, so the exported file does not depend
        // on the thumbnail files.
        if (base64.encode(zopIO::readFile(image), zopUtilities::cBase64::kLineBreaks))
            zopUtilities::replaceMarkerTag(text, marker("!--#image"),
                                           zopCore::cString("data:image/png;base64,") + base64.getText());
    }
    catch (zopCore::cExceptionBase const&)
    {
        // An unreadable image leaves the bookmark without one.
    }
    return text;
}

} // namespace Quoravex
