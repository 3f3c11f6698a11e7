#pragma once

#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cString.h"
#include "io/cPath.h"
#include "json11.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zopUtilities
{

// A tree of named folders that files shared objects (prosections, bookmarks)
// for browsing. A folder is addressed by a folder path: the root is "/" (an
// empty path means the root too) and a sub-folder is its parent's path followed
// by its name and "/". Folder names compare exactly; the first of equal names
// wins. The tree reports the notes of `make` through its error producer.
template <typename T>
class cCustomDirectoryTree : public zopCore::cErrorProducer
{
public:
    using ObjectPtr = std::shared_ptr<T>;

    struct Node
    {
        zopCore::cString mName;
        // Free name/value texts of a folder, carried by the files.
        std::map<zopCore::cString, zopCore::cString> mValues;
        std::vector<std::shared_ptr<Node>> mDirectories;
        std::vector<ObjectPtr> mObjects;
        bool mEditable = true;
    };
    using NodePtr = std::shared_ptr<Node>;

    using MatchFunction = std::function<bool(ObjectPtr const&, zopCore::cString const&)>;
    using KeyFunction = std::function<zopCore::cString(ObjectPtr const&)>;
    using NameMapping = std::function<zopCore::cString(zopCore::cString const&)>;
    using ObjectVisitor = std::function<void(ObjectPtr const&)>;
    using PathObjectVisitor = std::function<void(ObjectPtr const&, zopIO::cPath const&)>;
    using FolderVisitor = std::function<void(zopIO::cPath const&)>;

    // (old position, node that holds the moved item, new position)
    using MoveResult = std::tuple<long, NodePtr, long>;

    cCustomDirectoryTree() : mRoot(std::make_shared<Node>()) {}

    NodePtr const& getRoot() const { return mRoot; }
    void setRoot(NodePtr root) { mRoot = std::move(root); }

    // The tree of a JSON root folder whose objects are listed under listKey as
    // texts that match one object each. Objects that no folder lists are added to
    // the root folder with a warning; without a root folder (null) all objects
    // go to an empty root. No objects: no tree.
    static std::shared_ptr<cCustomDirectoryTree> make(json11::Json const& rootFolder,
                                                      zopCore::cString const& listKey,
                                                      std::vector<ObjectPtr> const& objects,
                                                      MatchFunction const& match, NameMapping const& mapName)
    {
        Lookup const lookup = [&](zopCore::cString const& text)
        {
            auto found = std::find_if(objects.begin(), objects.end(),
                                      [&](ObjectPtr const& object) { return match(object, text); });
            return found == objects.end() ? ObjectPtr() : *found;
        };
        return makeWith(rootFolder, listKey, objects, lookup, mapName);
    }

    // As make, for objects that a listed text names by their key: the first
    // object of each key is found through an index, so that a tree of many
    // objects is made in time linear in their number.
    static std::shared_ptr<cCustomDirectoryTree> makeByKey(json11::Json const& rootFolder,
                                                           zopCore::cString const& listKey,
                                                           std::vector<ObjectPtr> const& objects,
                                                           KeyFunction const& key, NameMapping const& mapName)
    {
        std::unordered_map<std::string, ObjectPtr> index;
        index.reserve(objects.size());
        for (ObjectPtr const& object : objects)
            index.emplace(key(object).toStdString(), object);
        Lookup const lookup = [&](zopCore::cString const& text)
        {
            auto found = index.find(text.toStdString());
            return found == index.end() ? ObjectPtr() : found->second;
        };
        return makeWith(rootFolder, listKey, objects, lookup, mapName);
    }

    // One folder and its sub-folders from JSON ("name", "data", listKey,
    // "directories"); none for a null value. mapName (when set) renames this
    // folder only.
    NodePtr makeNode(json11::Json const& folder, zopCore::cString const& listKey,
                     std::vector<ObjectPtr> const& objects, MatchFunction const& match,
                     NameMapping const& mapName = nullptr)
    {
        Lookup const lookup = [&](zopCore::cString const& text)
        {
            auto found = std::find_if(objects.begin(), objects.end(),
                                      [&](ObjectPtr const& object) { return match(object, text); });
            return found == objects.end() ? ObjectPtr() : *found;
        };
        return makeNodeWith(folder, listKey.toUTF8(), lookup, mapName);
    }

    // Depth first, parents before children: the folder visitor gets each folder's
    // path (parentPath joined with the name and "/"), the object visitor each
    // object of that folder in order. Either visitor may be empty.
    void visit(zopIO::cPath const& parentPath, NodePtr const& node, ObjectVisitor const& objectVisitor,
               FolderVisitor const& folderVisitor) const
    {
        if (!node)
            return;
        zopIO::cPath path = childPath(parentPath, node);
        if (folderVisitor)
            folderVisitor(path);
        if (objectVisitor)
            for (ObjectPtr const& object : node->mObjects)
                objectVisitor(object);
        for (NodePtr const& child : node->mDirectories)
            visit(path, child, objectVisitor, folderVisitor);
    }

    // The whole tree in pre-order, starting with the root at "/".
    void walk(ObjectVisitor const& objectVisitor, FolderVisitor const& folderVisitor) const
    {
        visit(zopIO::cPath(), mRoot, objectVisitor, folderVisitor);
    }

    // Every object below the node, each with its folder path: for each folder its
    // sub-folders from the last to the first, then its own objects last first.
    void walkObjects(zopIO::cPath const& path, NodePtr const& node, PathObjectVisitor const& visitor) const
    {
        if (!node)
            return;
        for (auto child = node->mDirectories.rbegin(); child != node->mDirectories.rend(); ++child)
            walkObjects(childPath(path, *child), *child, visitor);
        for (auto object = node->mObjects.rbegin(); object != node->mObjects.rend(); ++object)
            visitor(*object, path);
    }

    // The folder at the path, searched from start (the root when empty); a path
    // with or without its leading "/" is read from the root.
    NodePtr findDirectory(zopIO::cPath const& path, NodePtr start = nullptr) const
    {
        std::vector<zopCore::cString> names = folderNames(path);
        NodePtr node = start ? start : mRoot;
        for (zopCore::cString const& name : names)
        {
            node = findSubdirectory(node, name);
            if (!node)
                return nullptr;
        }
        return node;
    }

    // The first sub-folder of exactly that name.
    static NodePtr findSubdirectory(NodePtr const& node, zopCore::cString const& name)
    {
        if (!node)
            return nullptr;
        for (NodePtr const& child : node->mDirectories)
            if (child->mName == name)
                return child;
        return nullptr;
    }

    static zopIO::cPath childPath(zopIO::cPath const& parentPath, NodePtr const& child)
    {
        zopCore::cString name = child->mName;
        name += zopCore::cString("/");
        return zopIO::cPath(parentPath, zopIO::cPath(name));
    }
    static zopIO::cPath getSubdirectoryPath(zopIO::cPath const& basePath, NodePtr const& child)
    {
        return childPath(basePath, child);
    }

    // The paths of the folder's sub-folders in order, each followed by its own
    // when recursive; empty for a missing folder.
    std::vector<zopIO::cPath> getDirectories(zopIO::cPath const& path, bool recursive) const
    {
        std::vector<zopIO::cPath> paths;
        if (NodePtr node = findDirectory(path))
            for (NodePtr const& child : node->mDirectories)
            {
                zopIO::cPath sub = childPath(path, child);
                paths.push_back(sub);
                if (recursive)
                {
                    std::vector<zopIO::cPath> below = getDirectories(sub, true);
                    paths.insert(paths.end(), below.begin(), below.end());
                }
            }
        return paths;
    }

    // The folder's objects in order, followed when recursive by those of each
    // sub-folder in order; empty for a missing folder.
    std::vector<ObjectPtr> getObjects(zopIO::cPath const& path, bool recursive) const
    {
        std::vector<ObjectPtr> objects;
        if (NodePtr node = findDirectory(path))
            collectObjects(node, recursive, objects);
        return objects;
    }

    // A new sub-folder of that name: (node, position); (none, position of the
    // existing one) when the name is taken; (none, -1) for a missing folder.
    std::pair<NodePtr, long> addDirectory(zopIO::cPath const& path, zopCore::cString const& name)
    {
        NodePtr node = findDirectory(path);
        if (!node)
            return {nullptr, -1};
        for (size_t i = 0; i < node->mDirectories.size(); ++i)
            if (node->mDirectories[i]->mName == name)
                return {nullptr, static_cast<long>(i)};
        auto child = std::make_shared<Node>();
        child->mName = name;
        node->mDirectories.push_back(child);
        return {child, static_cast<long>(node->mDirectories.size() - 1)};
    }

    // Every existing folder from the path up to the root is editable.
    bool isEditableDirectory(zopIO::cPath const& path) const
    {
        for (zopIO::cPath current = path; !current.isEmpty(); current = current.getParent())
        {
            NodePtr node = findDirectory(current);
            if (node && !node->mEditable)
                return false;
            if (current.isRoot())
                break;
        }
        return true;
    }

    // Moves an object from one folder to another, or within its folder when the
    // two paths are equal (index -1: the end).
    MoveResult moveObject(ObjectPtr const& object, zopIO::cPath const& source,
                          zopIO::cPath const& destination, long index)
    {
        NodePtr from = findDirectory(source);
        if (!from)
            throw zopCore::cExceptionBase(zopCore::cString("moveObject - Invalid source path: ") +
                                          source.toString());
        if (source.text() == destination.text())
            return moveWithin(from->mObjects, object, index, from);
        NodePtr to = findDirectory(destination);
        if (!to)
            throw zopCore::cExceptionBase(zopCore::cString("moveObject - Invalid destination path: ") +
                                          destination.toString());
        return moveAcross(from->mObjects, to->mObjects, object, index, to);
    }

    // Moves the folder at source into destination, or re-orders it among its
    // siblings when the two paths are equal (index -1: the end).
    MoveResult moveDirectory(zopIO::cPath const& source, zopIO::cPath const& destination, long index)
    {
        if (source.isRoot())
            throw zopCore::cExceptionBase(zopCore::cString("moveDirectory - Cannot move root directory"));
        NodePtr moved = findDirectory(source);
        if (!moved)
            throw zopCore::cExceptionBase(zopCore::cString("moveDirectory - Invalid source path: ") +
                                          source.toString());
        NodePtr parent = findDirectory(parentOf(source));
        if (destination.text() == source.text())
        {
            auto [before, node, after] = moveWithin(parent->mDirectories, moved, index, parent);
            return {before, parent, after};
        }
        NodePtr to = findDirectory(destination);
        // A folder taken into its own sub-tree would be cut off from the tree.
        if (!to || containsNode(moved, to))
            throw zopCore::cExceptionBase(zopCore::cString("moveDirectory - Invalid destination path: ") +
                                          destination.toString());
        auto [before, node, after] = moveAcross(parent->mDirectories, to->mDirectories, moved, index, to);
        return {before, parent, after};
    }

private:
    // The object a listed text names, or null.
    using Lookup = std::function<ObjectPtr(zopCore::cString const&)>;

    static std::shared_ptr<cCustomDirectoryTree> makeWith(json11::Json const& rootFolder,
                                                          zopCore::cString const& listKey,
                                                          std::vector<ObjectPtr> const& objects,
                                                          Lookup const& lookup, NameMapping const& mapName)
    {
        if (objects.empty())
            return nullptr;
        auto tree = std::make_shared<cCustomDirectoryTree>();
        NodePtr root = tree->makeNodeWith(rootFolder, listKey.toUTF8(), lookup, mapName);
        if (root)
        {
            std::unordered_set<T const*> listed;
            tree->visit(
                zopIO::cPath(), root, [&](ObjectPtr const& object) { listed.insert(object.get()); }, nullptr);
            std::vector<ObjectPtr> orphans;
            for (ObjectPtr const& object : objects)
                if (listed.count(object.get()) == 0)
                    orphans.push_back(object);
            if (!orphans.empty())
            {
                tree->reportWarning("Orphan objects found, adding to root directory", true);
                root->mObjects.insert(root->mObjects.end(), orphans.begin(), orphans.end());
            }
        }
        else
        {
            tree->reportInformation("No directory structure specified, adding all objects to root directory",
                                    true);
            root = std::make_shared<Node>();
            root->mObjects = objects;
        }
        tree->mRoot = root;
        return tree;
    }

    NodePtr makeNodeWith(json11::Json const& folder, std::string const& listKey, Lookup const& lookup,
                         NameMapping const& mapName = nullptr)
    {
        if (folder.is_null())
            return nullptr;
        auto node = std::make_shared<Node>();
        node->mName = zopCore::cString(folder["name"].string_value());
        if (mapName)
            node->mName = mapName(node->mName);
        if (folder["data"].is_object())
            for (auto const& [key, value] : folder["data"].object_items())
                node->mValues[zopCore::cString(key)] = zopCore::cString(value.string_value());
        for (json11::Json const& item : folder[listKey].array_items())
        {
            zopCore::cString text(item.string_value());
            if (text.isEmpty())
                continue;
            if (ObjectPtr found = lookup(text))
                node->mObjects.push_back(found);
        }
        for (json11::Json const& child : folder["directories"].array_items())
            if (NodePtr made = makeNodeWith(child, listKey, lookup))
                node->mDirectories.push_back(made);
        return node;
    }

    // The folder names a path walks through from the root.
    static std::vector<zopCore::cString> folderNames(zopIO::cPath const& path)
    {
        std::vector<zopCore::cString> names;
        std::string const& text = path.text();
        size_t start = !text.empty() && text.front() == '/' ? 1 : 0;
        while (start < text.size())
        {
            size_t end = text.find('/', start);
            if (end == std::string::npos)
                end = text.size();
            names.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        return names;
    }

    // The folder path of the folder that holds the one at path.
    static zopIO::cPath parentOf(zopIO::cPath const& path)
    {
        std::string text = path.text();
        if (!text.empty() && text.back() == '/')
            text.pop_back();
        return zopIO::cPath(text).getParent();
    }

    // Whether the node is the folder or lies below it.
    static bool containsNode(NodePtr const& folder, NodePtr const& node)
    {
        if (folder == node)
            return true;
        return std::any_of(folder->mDirectories.begin(), folder->mDirectories.end(),
                           [&](NodePtr const& child) { return containsNode(child, node); });
    }

    void collectObjects(NodePtr const& node, bool recursive, std::vector<ObjectPtr>& objects) const
    {
        objects.insert(objects.end(), node->mObjects.begin(), node->mObjects.end());
        if (recursive)
            for (NodePtr const& child : node->mDirectories)
                collectObjects(child, true, objects);
    }

    template <typename Item>
    static MoveResult moveWithin(std::vector<Item>& items, Item const& item, long index,
                                 NodePtr const& holder)
    {
        long before = positionOf(items, item);
        if (index < 0)
            index = static_cast<long>(items.size());
        long after = before < index ? index - 1 : index;
        if (before >= 0)
        {
            items.erase(items.begin() + before);
            after = std::clamp(after, 0L, static_cast<long>(items.size()));
            items.insert(items.begin() + after, item);
        }
        return {before, holder, after};
    }

    template <typename Item>
    static MoveResult moveAcross(std::vector<Item>& from, std::vector<Item>& to, Item const& item, long index,
                                 NodePtr const& holder)
    {
        long before = positionOf(from, item);
        long after = index < 0 ? static_cast<long>(to.size()) : std::min(index, static_cast<long>(to.size()));
        // An item that is not in the source stays where it is.
        if (before < 0)
            return {before, holder, -1};
        from.erase(from.begin() + before);
        to.insert(to.begin() + after, item);
        return {before, holder, after};
    }

    template <typename Item>
    static long positionOf(std::vector<Item> const& items, Item const& item)
    {
        auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<long>(found - items.begin());
    }

    NodePtr mRoot;
};

} // namespace zopUtilities
