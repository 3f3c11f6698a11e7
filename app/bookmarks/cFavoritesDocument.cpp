// The bookmarks document: the JSON text of the store file and of the archives,
// and the listeners that write the store when a stored bookmark changes.
#include "app/bookmarks/cFavoritesDocumentSteps.h"
#include "app/bookmarks/cFavoritesManager.h"

#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "io/JSON.h"
#include "io/cEncodedOutputStream.h"
#include "io/cInputStream.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace Quoravex
{

namespace
{

constexpr int kAllStateMembers = 511;
constexpr char kListKey[] = "favorites";
// The document's members stand two spaces in, the elements of its list four.
constexpr int kMemberIndentation = 2;
constexpr int kListIndentation = 4;
// The list's text is kept in pieces of about this size: a step never copies
// more than one of them as it grows.
constexpr size_t kPieceBytes = size_t(256) << 10;
constexpr int kURIChanged = 8;
// A progress of a reading steps every this many bookmarks; the parse before
// them counts for this share of it.
constexpr size_t kProgressStep = 256;
constexpr float kParsedShare = 0.2f;

// Folder names never hold a path separator: each "/" and "\\" becomes "-".
void sanitizeNames(cFavoritesManager::NodePtr const& node)
{
    node->mName = cFavoritesManager::sanitizeName(node->mName, true);
    for (auto const& child : node->mDirectories)
        sanitizeNames(child);
}

// A bookmark's object in the document. A state kept as it was read (of a form
// this release cannot read) is written back as read, but with the identifier
// the folders name it by (it had none, or one the reader refused), so that it
// keeps its folder and its thumbnail.
json11::Json bookmarkJSON(cState const& state)
{
    json11::Json const written = state.outputJSON(kAllStateMembers);
    std::string const identifier = state.getIdentifier().toStdString();
    if (!written.is_object() || written["identifier"] == json11::Json(identifier))
        return written;
    json11::Json::object object = written.object_items();
    object["identifier"] = identifier;
    return object;
}

// Folders name bookmarks by identifier: a bookmark whose identifier an earlier
// one of the document holds takes a new one, or the folders could never tell
// the two apart.
void renewTakenIdentifiers(std::vector<cFavoritesManager::StatePtr> const& favorites)
{
    std::set<std::string> taken;
    for (auto const& state : favorites)
        if (!taken.insert(state->getIdentifier().toStdString()).second)
        {
            state->regenerateIdentifier();
            taken.insert(state->getIdentifier().toStdString());
        }
}

// A bookmark lies in one folder, once: the places after its first (folders
// listed before their sub-folders) are dropped.
void placeEachOnce(cFavoritesManager::NodePtr const& node, std::set<cState const*>& placed)
{
    auto& objects = node->mObjects;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](cFavoritesManager::StatePtr const& state)
                                 { return !placed.insert(state.get()).second; }),
                  objects.end());
    for (auto const& child : node->mDirectories)
        placeEachOnce(child, placed);
}

} // namespace

cFavoritesManager::LoadedFavorites
cFavoritesManager::loadJSONFavorites(std::shared_ptr<zopIO::cInputStream> const& stream,
                                     zopCore::cProgress* progress, CountCheck const& check, int64_t limit)
{
    LoadedFavorites loaded;
    loaded.mVersion = zopCore::cVersion(zopCore::cString("1.0"));
    if (!stream || stream->available() <= 0)
        return loaded;
    json11::Json document = zopIO::parseJSONStream(stream, limit);
    if (document.is_null())
        return loaded;
    if (document["version"].is_string())
        loaded.mVersion = zopCore::cVersion(zopCore::cString(document["version"].string_value()));
    // Only objects are bookmarks: anything else in the list is passed over.
    auto const& items = document[kListKey].array_items();
    if (check)
        check(static_cast<size_t>(std::count_if(items.begin(), items.end(),
                                                [](json11::Json const& item) { return item.is_object(); })));
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (progress && i % kProgressStep == 0)
        {
            if (progress->isCancelled())
                return {};
            progress->setProgress(kParsedShare + (1 - kParsedShare) * float(i) / float(items.size()));
        }
        if (items[i].is_object())
            loaded.mFavorites.push_back(std::make_shared<cState>(items[i]));
    }
    renewTakenIdentifiers(loaded.mFavorites);
    loaded.mTree = Tree::makeByKey(
        document["directory"], zopCore::cString(kListKey), loaded.mFavorites,
        [](StatePtr const& state) { return state->getIdentifier(); }, nullptr);
    if (loaded.mTree)
    {
        std::set<cState const*> placed;
        placeEachOnce(loaded.mTree->getRoot(), placed);
        sanitizeNames(loaded.mTree->getRoot());
    }
    return loaded;
}

std::string cFavoritesManager::favoritesText(std::vector<StatePtr> const& favorites, TreePtr const& tree,
                                             AttributeFilter const& filter)
{
    cFavoritesDocumentSteps document(favorites, tree, filter);
    document.run();
    return document.takeText();
}

cFavoritesDocumentSteps::cFavoritesDocumentSteps(std::vector<StatePtr> favorites, TreePtr tree,
                                                 cFavoritesManager::AttributeFilter filter)
    : mFavorites(std::move(favorites))
{
    mIdentifiers.reserve(mFavorites.size());
    if (tree && tree->getRoot())
        mTop = copyFolder(tree->getRoot(), filter);
}

cFavoritesDocumentSteps::sFolder
cFavoritesDocumentSteps::copyFolder(cFavoritesManager::NodePtr const& node,
                                    cFavoritesManager::AttributeFilter const& filter)
{
    sFolder folder;
    folder.mName = node->mName.toStdString();
    for (auto const& [key, value] : node->mValues)
        if (!filter || filter(key, value))
            folder.mData[key.toStdString()] = value.toStdString();
    folder.mFavorites = node->mObjects;
    folder.mFolders.reserve(node->mDirectories.size());
    for (auto const& child : node->mDirectories)
        folder.mFolders.push_back(copyFolder(child, filter));
    return folder;
}

json11::Json cFavoritesDocumentSteps::folderJSON(sFolder const& folder) const
{
    json11::Json::object object;
    if (!folder.mName.empty())
        object["name"] = folder.mName;
    if (!folder.mData.empty())
        object["data"] = folder.mData;
    json11::Json::array identifiers;
    identifiers.reserve(folder.mFavorites.size());
    for (cState const* state : folder.mNamed)
        if (auto const made = mIdentifiers.find(state);
            made != mIdentifiers.end() && made->second.is_string())
            identifiers.push_back(made->second);
    if (!identifiers.empty())
        object[kListKey] = std::move(identifiers);
    json11::Json::array children;
    for (sFolder const& child : folder.mFolders)
        children.push_back(folderJSON(child));
    if (!children.empty())
        object["directories"] = std::move(children);
    return object;
}

bool cFavoritesDocumentSteps::step(std::chrono::steady_clock::duration slice)
{
    auto const end = std::chrono::steady_clock::now() + slice;
    size_t const first = mNext;
    while (mNext < mFavorites.size())
    {
        if (mNext > first && std::chrono::steady_clock::now() >= end)
            return false;
        cState const& state = *mFavorites[mNext];
        json11::Json const object = bookmarkJSON(state);
        if (mStates.empty() || mStates.back().size() >= kPieceBytes)
            mStates.emplace_back();
        std::string& piece = mStates.back();
        if (mNext++ > 0)
            piece += ",\n";
        piece.append(kListIndentation, ' ');
        zopIO::appendIndentedJSON(piece, object, kListIndentation, true);
        json11::Json const& identifier = object["identifier"];
        mIdentifiers.emplace(&state, identifier);
        mContents.addIdentifier(identifier.string_value());
    }
    if (mTop)
        nameFiled(*mTop);
    // What the bookmarks are is in the objects now: the worker needs them no more.
    mFavorites.clear();
    return true;
}

// The folders keep who their bookmarks are, each named by its identifier.
void cFavoritesDocumentSteps::nameFiled(sFolder& folder)
{
    folder.mNamed.reserve(folder.mFavorites.size());
    for (StatePtr const& state : folder.mFavorites)
    {
        if (mIdentifiers.count(state.get()) == 0)
            mIdentifiers.emplace(state.get(), state->getIdentifier().toStdString());
        folder.mNamed.push_back(state.get());
    }
    folder.mFavorites.clear();
    for (sFolder& child : folder.mFolders)
        nameFiled(child);
}

void cFavoritesDocumentSteps::finish()
{
    if (mTop)
        mDirectory = folderJSON(*mTop);
    mTop.reset();
    mIdentifiers.clear();
    mContents.addFolders(mDirectory);
    mContents.sort();
}

void cFavoritesDocumentSteps::run()
{
    while (!step(std::chrono::steady_clock::duration::max() / 2))
        ;
    finish();
}

// The document's object in the indented form, its members in the order of
// their keys, made around the list the steps wrote, each piece let go of once
// it is in.
std::string cFavoritesDocumentSteps::takeText()
{
    std::string directory;
    if (!mDirectory.is_null())
    {
        directory = "  \"directory\": ";
        zopIO::appendIndentedJSON(directory, mDirectory, kMemberIndentation, true);
        directory += ",\n";
    }
    size_t size = directory.size() + 64;
    for (std::string const& piece : mStates)
        size += piece.size();
    std::string text;
    text.reserve(size);
    text += "{\n";
    text += directory;
    text += "  \"favorites\": ";
    if (mStates.empty())
        text += "[]";
    else
    {
        text += "[\n";
        for (std::string& piece : mStates)
        {
            text += piece;
            std::string().swap(piece);
        }
        text += "\n  ]";
    }
    mStates.clear();
    text += ",\n  \"version\": \"2.0\"\n}";
    return text;
}

cStoreContents cFavoritesDocumentSteps::contents() const
{
    return mContents;
}

bool cFavoritesManager::outputFavorites(std::vector<StatePtr> const& favorites, TreePtr const& tree,
                                        std::shared_ptr<zopIO::cEncodedOutputStream> const& output,
                                        AttributeFilter const& filter)
{
    try
    {
        // The text is UTF-8 already: it goes out as it is, without a round trip
        // through UTF-16 that costs as much as the rest of a save.
        std::string const text = favoritesText(favorites, tree, filter);
        if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
            output->write(text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size()))
            return false;
        output->flush();
        return true;
    }
    catch (zopCore::cExceptionBase const&)
    {
        return false;
    }
}

zopIO::cURI cFavoritesManager::getThumbnailLocation(StatePtr const& state)
{
    zopIO::cURI uri = state->getThumbnailURI();
    if (uri.isEmpty())
        return zopIO::cURI(
            zopCore::cString(kThumbnailFolder) + state->getIdentifier() + zopCore::cString(".png"), true);
    if (uri.getScheme().isEmpty())
        return zopIO::cURI(zopCore::cString(kThumbnailFolder) + uri.toString(), true);
    return uri;
}

void cFavoritesManager::addListeners(StatePtr const& state)
{
    std::weak_ptr<cState> weak = state;
    state->mChangeEvent.connect(this,
                                [this, weak](int change)
                                {
                                    auto changed = weak.lock();
                                    if (changed && change != kURIChanged)
                                        changed->setURI(zopIO::cURI());
                                    save();
                                });
    state->mURIEvent.connect(this, [this](zopIO::cURI const&) { save(); });
}

} // namespace Quoravex
