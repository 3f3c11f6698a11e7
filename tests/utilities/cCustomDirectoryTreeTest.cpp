/*
 * Checks a tree of folders that holds shared objects. The tree is either made from a JSON
 * document, whose identifiers are matched to a list of objects, or built by hand with
 * addDirectory. The tests then cover walks, queries by path, moves of objects and folders, and the
 * exceptions for invalid paths. Small helpers turn objects and paths into strings, so that
 * expected orders read as plain lists.
 */
#include "utilities/cCustomDirectoryTree.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"

#include "JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct sItem
{
    std::string mId;
};

using Tree = zopUtilities::cCustomDirectoryTree<sItem>;
using ItemPtr = std::shared_ptr<sItem>;

// Makes new objects at every call. A test that moves objects keeps the vector, so that it can hand
// the same pointers back to the tree.
std::vector<ItemPtr> items(std::vector<std::string> const& ids)
{
    std::vector<ItemPtr> result;
    for (std::string const& id : ids)
        result.push_back(std::make_shared<sItem>(sItem{id}));
    return result;
}

// The tree calls this to decide whether an object belongs to an identifier in the document.
bool matchId(ItemPtr const& item, zopCore::cString const& text)
{
    return zopCore::cString(item->mId) == text;
}

std::vector<std::string> ids(std::vector<ItemPtr> const& list)
{
    std::vector<std::string> result;
    for (ItemPtr const& item : list)
        result.push_back(item->mId);
    return result;
}

std::vector<std::string> texts(std::vector<zopIO::cPath> const& paths)
{
    std::vector<std::string> result;
    for (zopIO::cPath const& path : paths)
        result.push_back(path.text());
    return result;
}

// Collects the notes a tree reports while it is made.
struct sNotes
{
    // The switch is global, so the destructor turns it off again for the tests that follow.
    sNotes() { zopCore::cErrorProducer::setShowAllErrors(true); }
    ~sNotes() { zopCore::cErrorProducer::setShowAllErrors(false); }

    std::shared_ptr<Tree> make(json11::Json const& root, std::vector<ItemPtr> const& objects)
    {
        // The listener captures this object and lives only while the tree is made. It is removed
        // before the return, since the global event outlives these notes.
        auto id = zopCore::cErrorProducer::getGlobalErrorEvent().addListener(
            [this](std::shared_ptr<zopCore::cError> const& error)
            { mRecords.emplace_back(error->getLevel(), error->getMessage().toUTF8()); });
        auto tree = Tree::make(root, "prosections", objects, matchId, nullptr);
        zopCore::cErrorProducer::getGlobalErrorEvent().removeListener(id);
        return tree;
    }

    // Level and message of the reported errors, in the order of their arrival.
    std::vector<std::pair<int, std::string>> mRecords;
};

// Covers several cases at once: "a" is listed twice in one folder, "b" in two folders, and the
// root lists an empty and an unknown identifier besides "c".
constexpr char kDocument[] = R"({
  "name": "Series", "data": {"order": "regional", "count": 3},
  "prosections": ["c", "", "nothing"],
  "directories": [
    {"name": "Thorax", "prosections": ["a", "a"],
     "directories": [{"name": "Heart", "prosections": ["b"]}]},
    {"name": "Abdomen", "prosections": ["b"]}
  ]})";

TEST(CustomDirectoryTree, MakeFilesObjectsByIdentifierAndKeepsDuplicates)
{
    sNotes notes;
    auto objects = items({"a", "b", "c"});
    auto tree = notes.make(parseJson(kDocument), objects);
    ASSERT_TRUE(tree);
    auto root = tree->getRoot();
    EXPECT_EQ(root->mName, zopCore::cString("Series"));
    EXPECT_EQ(root->mValues["order"], zopCore::cString("regional"));
    EXPECT_TRUE(root->mValues["count"].isEmpty()); // a number gives an empty text
    // The empty and the unknown identifier match no object and are skipped without a note.
    EXPECT_EQ(ids(root->mObjects), (std::vector<std::string>{"c"}));
    EXPECT_EQ(ids(tree->findDirectory("/Thorax/")->mObjects), (std::vector<std::string>{"a", "a"}));
    // The same object in two folders is in both and not an orphan.
    EXPECT_EQ(ids(tree->findDirectory("/Abdomen/")->mObjects), (std::vector<std::string>{"b"}));
    // The leading slash may be left out.
    EXPECT_EQ(ids(tree->findDirectory("Thorax/Heart/")->mObjects), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(notes.mRecords.empty());
}

TEST(CustomDirectoryTree, OrphansAndMissingRootGoToTheRootWithANote)
{
    struct sCase
    {
        char const* mDocument;
        std::vector<std::string> mRootObjects;
        int mLevel;
        char const* mNote;
    };
    // In the first case "a" is in no folder, so it is appended after the listed "b", while "c"
    // stays in its folder F. In the second there is no structure, so the root takes the objects in
    // their given order, and the note has level 0 instead of 1.
    std::vector<sCase> cases = {
        {R"({"name": "S", "prosections": ["b"], "directories": [{"name": "F", "prosections": ["c"]}]})",
         {"b", "a"},
         1,
         "Orphan objects found, adding to root directory"},
        {"null",
         {"a", "b", "c"},
         0,
         "No directory structure specified, adding all objects to root directory"},
    };
    for (sCase const& c : cases)
    {
        sNotes notes;
        auto tree = notes.make(parseJson(c.mDocument), items({"a", "b", "c"}));
        ASSERT_TRUE(tree);
        EXPECT_EQ(ids(tree->getRoot()->mObjects), c.mRootObjects) << c.mDocument;
        // Must stop the test when it fails, because the next line reads the first record.
        ASSERT_EQ(notes.mRecords.size(), 1u) << c.mDocument;
        EXPECT_EQ(notes.mRecords[0], std::make_pair(c.mLevel, std::string(c.mNote)));
    }
    // Without objects no tree is made, even from a valid document.
    EXPECT_FALSE(Tree::make(parseJson(kDocument), "prosections", {}, matchId, nullptr));
}

TEST(CustomDirectoryTree, VisitAndQueriesFollowTheFolderOrder)
{
    sNotes notes;
    auto tree = notes.make(parseJson(kDocument), items({"a", "b", "c"}));
    std::vector<std::string> folders;
    std::vector<std::string> objects;
    // Folders come depth first, parent before child, and the objects of a folder before those of
    // its subfolders. These paths start with the name of the root, whereas the queries below call
    // the root "/".
    tree->walk([&](ItemPtr const& item) { objects.push_back(item->mId); },
               [&](zopIO::cPath const& path) { folders.push_back(path.text()); });
    EXPECT_EQ(folders, (std::vector<std::string>{"Series/", "Series/Thorax/", "Series/Thorax/Heart/",
                                                 "Series/Abdomen/"}));
    EXPECT_EQ(objects, (std::vector<std::string>{"c", "a", "a", "b", "b"}));

    // The folder where the query starts is not in its own result.
    EXPECT_EQ(texts(tree->getDirectories("/", true)),
              (std::vector<std::string>{"/Thorax/", "/Thorax/Heart/", "/Abdomen/"}));
    EXPECT_EQ(texts(tree->getDirectories("/", false)), (std::vector<std::string>{"/Thorax/", "/Abdomen/"}));
    EXPECT_EQ(ids(tree->getObjects("/Thorax/", true)), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_TRUE(tree->getObjects("/thorax/", true).empty()); // names compare exactly
    EXPECT_TRUE(tree->getDirectories("/Missing/", true).empty());

    std::vector<std::string> lastFirst;
    // This walk runs the other way round: the last folder comes first, and subfolders come before
    // the objects of their parent. Hence Heart's "b" precedes Thorax's two "a", and the root's "c"
    // is last.
    tree->walkObjects("/", tree->getRoot(),
                      [&](ItemPtr const& item, zopIO::cPath const& path)
                      { lastFirst.push_back(path.text() + item->mId); });
    EXPECT_EQ(lastFirst,
              (std::vector<std::string>{"/Abdomen/b", "/Thorax/Heart/b", "/Thorax/a", "/Thorax/a", "/c"}));
}

TEST(CustomDirectoryTree, AddAndMoveDirectoriesAndObjects)
{
    Tree tree;
    // The result is the new folder and its index in the parent. A name already taken gives no
    // folder but the index of the existing one, and a missing parent gives -1.
    auto [thorax, first] = tree.addDirectory("/", "Thorax");
    ASSERT_TRUE(thorax);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(tree.addDirectory("/", "Abdomen").second, 1);
    auto taken = tree.addDirectory("/", "Thorax");
    EXPECT_FALSE(taken.first);
    EXPECT_EQ(taken.second, 0);
    EXPECT_EQ(tree.addDirectory("/Missing/", "X").second, -1);

    auto objects = items({"a", "b", "c"});
    thorax->mObjects = objects;
    // The position -1 means the end. The tuple holds the old index, then the target folder, then
    // the new index counted after the removal: "a" leaves index 0, and behind "b" and "c" it lands
    // at 2.
    auto [before, holder, after] = tree.moveObject(objects[0], "/Thorax/", "/Thorax/", -1);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(ids(thorax->mObjects), (std::vector<std::string>{"b", "c", "a"}));
    // Position 5 lies past the end of the empty folder, so the object goes to index 0.
    auto moved = tree.moveObject(objects[1], "/Thorax/", "/Abdomen/", 5);
    EXPECT_EQ(std::get<2>(moved), 0);
    EXPECT_EQ(ids(tree.getObjects("/Abdomen/", false)), (std::vector<std::string>{"b"}));
    // An object that is not in the source stays where it is and is not copied.
    EXPECT_EQ(std::get<0>(tree.moveObject(objects[1], "/Thorax/", "/", 0)), -1);
    EXPECT_TRUE(tree.getObjects("/", false).empty());

    // Abdomen was the second folder of the root, hence the old index 1; it takes its object along
    // to the new place.
    auto directory = tree.moveDirectory("/Abdomen/", "/Thorax/", -1);
    EXPECT_EQ(std::get<0>(directory), 1);
    EXPECT_EQ(texts(tree.getDirectories("/", true)),
              (std::vector<std::string>{"/Thorax/", "/Thorax/Abdomen/"}));

    // A locked folder also locks the folders below it, but not its parent.
    tree.findDirectory("/Thorax/")->mEditable = false;
    EXPECT_FALSE(tree.isEditableDirectory("/Thorax/Abdomen/"));
    EXPECT_TRUE(tree.isEditableDirectory("/"));

    struct sFailure
    {
        std::function<void()> mCall;
        char const* mMessage;
    };
    // The calls are wrapped so that the loop can run them one by one and compare the messages.
    // They share one tree, and the last case still needs /Thorax/Abdomen/ in its place after the
    // failed moves before it.
    std::vector<sFailure> failures = {
        {[&] { tree.moveObject(objects[0], "/No/", "/", 0); }, "moveObject - Invalid source path: /No/"},
        {[&] { tree.moveObject(objects[0], "/Thorax/", "/No/", 0); },
         "moveObject - Invalid destination path: /No/"},
        {[&] { tree.moveDirectory("/", "/Thorax/", 0); }, "moveDirectory - Cannot move root directory"},
        {[&] { tree.moveDirectory("/No/", "/", 0); }, "moveDirectory - Invalid source path: /No/"},
        {[&] { tree.moveDirectory("/Thorax/", "/No/", 0); },
         "moveDirectory - Invalid destination path: /No/"},
        // Into its own sub-tree: the folder would be cut off from the tree.
        {[&] { tree.moveDirectory("/Thorax/", "/Thorax/Abdomen/", 0); },
         "moveDirectory - Invalid destination path: /Thorax/Abdomen/"},
    };
    for (sFailure const& failure : failures)
    {
        try
        {
            failure.mCall();
            // Reached only when the call threw nothing.
            ADD_FAILURE() << failure.mMessage;
        }
        catch (zopCore::cExceptionBase const& e)
        {
            EXPECT_STREQ(e.getMessage().toUTF8(), failure.mMessage);
        }
    }
}

} // namespace
