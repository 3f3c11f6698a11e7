/*
 * Drives the file chooser's dialogs without a real panel: a scripted factory hands out a scripted
 * panel, which records each request and returns the answer a test gave it. The chooser turns its
 * filters and suggested path into that request, and turns the answer into selected files, a
 * selected filter and an exit status. The panel exists only after a first dialog, so tests reach
 * it through the fixture's panel(). The static path helpers are also tested directly.
 */
#include "TempFolder.h"
#include "UITestSupport.h"
#include "ui/cFileChooser.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeFileChooser.h"
#include "utilities/cExtensionFileFilter.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zopUI;
using zopUtilities::cExtensionFileFilter;

namespace
{
// A panel that answers as scripted and remembers what it was asked.
class cScriptedFileChooser : public cNativeFileChooser
{
public:
    using cNativeFileChooser::cNativeFileChooser;
    // Empty stands for a cancelled panel, which is how a new one answers. A set answer serves
    // every later run until a test changes it or a refused replacement clears it.
    std::optional<sFilePanelResult> answer;
    // Holds the latest request only; a second run overwrites the first.
    sFilePanelRequest asked;
    int runs = 0;
    // The replace question's answer; refused, the panel shown again is
    // cancelled.
    bool replaces = false;
    std::vector<zopCore::cString> askedToReplace;

protected:
    std::optional<sFilePanelResult> runPanel(sFilePanelRequest const& request) override
    {
        asked = request;
        ++runs;
        return answer;
    }
    bool confirmReplace(zopCore::cString const& path, cComponent*) override
    {
        askedToReplace.push_back(path);
        // After a refusal the chooser runs the panel again. With the answer left in place the same
        // file would be confirmed and refused without end.
        if (!replaces)
            answer.reset();
        return replaces;
    }
};

class cScriptedFactory : public cNativeComponentFactory
{
public:
    // Shares the panel with the chooser, so a test can script it and read what it recorded.
    std::shared_ptr<cScriptedFileChooser> last;
    std::shared_ptr<cNativeFileChooser>
    createFileChooser(std::shared_ptr<cFileChooser> const& chooser) override
    {
        last = std::make_shared<cScriptedFileChooser>(chooser);
        return last;
    }
};

class FileChooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory is set through a static call and is not tied to this fixture, so TearDown
        // has to take it out again before other tests run.
        cNativeComponentFactory::set(factory);
        // The order matters: tests expect Pictures at index 0 and Meshes at index 1. The dot in
        // ".jpg" is deliberate, since extensions are accepted with or without it.
        chooser->addFilter(std::make_shared<cExtensionFileFilter>("png,.jpg", "Pictures"));
        chooser->addFilter(std::make_shared<cExtensionFileFilter>("obj", "Meshes"));
    }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }

    // Runs a dialog once so that the scripted panel exists, then scripts it.
    cScriptedFileChooser& panel()
    {
        // This first dialog has no answer and so ends as cancelled, but it still counts in runs.
        // Tests set the answer before the dialog it is meant for, which works because the chooser
        // keeps using the same panel.
        if (!factory->last)
            chooser->showDialog(cFileChooser::kOpenDialog, nullptr);
        return *factory->last;
    }

    std::shared_ptr<cScriptedFactory> factory = std::make_shared<cScriptedFactory>();
    std::shared_ptr<cFileChooser> chooser = cFileChooser::make();
};
} // namespace

TEST_F(FileChooser, OpenConfirmedGivesTheFilesInOrderAndTheMatchingFilter)
{
    std::filesystem::path const before = std::filesystem::current_path();
    chooser->setMultiSelectEnabled(true);
    panel().answer = sFilePanelResult{{"/d/b.obj", "/d/a.PNG", "/d/c.png"}, std::nullopt};
    EXPECT_EQ(chooser->showOpenDialog(nullptr), zopCore::kExitStatusConfirmed);
    EXPECT_TRUE(panel().asked.multiple);
    // The types of both filters are joined in filter order, with the leading dot removed.
    EXPECT_EQ(panel().asked.allowedTypes, (std::vector<zopCore::cString>{"png", "jpg", "obj"}));
    ASSERT_EQ(chooser->selectedFiles().size(), 3u);
    EXPECT_EQ(chooser->selectedFiles()[1].getPath().toString(), "/d/a.PNG");
    // The filter follows b.obj, the first file, although the other two are pictures.
    EXPECT_EQ(chooser->selectedFilter(), chooser->filters()[1]);
    // The process keeps its working folder.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(FileChooser, FilterIndexIgnoresCaseAndLeadingDots)
{
    auto const& filters = chooser->filters();
    // The index counts filters, not extensions: jpg is the second extension of filter 0. A path
    // that no filter matches gives -1.
    EXPECT_EQ(cNativeFileChooser::filterIndexOf(filters, "/x/A.JPG"), 0);
    EXPECT_EQ(cNativeFileChooser::filterIndexOf(filters, "/x/m.obj"), 1);
    EXPECT_EQ(cNativeFileChooser::filterIndexOf(filters, "/x/notes.txt"), -1);
    EXPECT_EQ(cNativeFileChooser::filterIndexOf(filters, "/x/noextension"), -1);

    panel().answer = sFilePanelResult{{"/x/notes.txt"}, std::nullopt};
    chooser->showOpenDialog(nullptr);
    // With no matching filter the selection is null.
    EXPECT_EQ(chooser->selectedFilter(), nullptr);
}

TEST_F(FileChooser, CancellingKeepsThePreviousResults)
{
    panel().answer = sFilePanelResult{{"/d/a.png"}, std::nullopt};
    chooser->showOpenDialog(nullptr);
    // The earlier confirmed dialog left a file behind, so there is a result for the cancelled one
    // to keep.
    panel().answer.reset();
    EXPECT_EQ(chooser->showOpenDialog(nullptr), zopCore::kExitStatusCancel);
    ASSERT_EQ(chooser->selectedFiles().size(), 1u);
    EXPECT_EQ(chooser->selectedFiles()[0].getPath().toString(), "/d/a.png");
    EXPECT_EQ(chooser->showDialog(7, nullptr), zopCore::kExitStatusNone);
}

TEST_F(FileChooser, FoldersEndWithASlash)
{
    // One path lacks the slash and one has it, to show that it is added only where missing.
    panel().answer = sFilePanelResult{{"/d/one", "/d/two/"}, std::nullopt};
    EXPECT_EQ(chooser->showDirectoryDialog("Pick", nullptr), zopCore::kExitStatusConfirmed);
    EXPECT_EQ(panel().asked.kind, cFileChooser::kDirectoryDialog);
    // The fixture's filters are still set, but a folder dialog does not pass them on.
    EXPECT_TRUE(panel().asked.allowedTypes.empty());
    ASSERT_EQ(chooser->selectedFiles().size(), 2u);
    EXPECT_EQ(chooser->selectedFiles()[0].getPath().toString(), "/d/one/");
    EXPECT_EQ(chooser->selectedFiles()[1].getPath().toString(), "/d/two/");
}

TEST_F(FileChooser, SaveOffersFormatsAndAppliesTheChosenType)
{
    auto parent = uitest::makeLeaf();
    // The second value is the index of the chosen format: 1 is Meshes, so "/out/model" becomes
    // "/out/model.obj".
    panel().answer = sFilePanelResult{{"/out/model"}, size_t{1}};
    EXPECT_EQ(chooser->showSaveAsDialog(parent, zopIO::cUNCPath("/out/")), zopCore::kExitStatusConfirmed);
    EXPECT_EQ(panel().asked.formats, (std::vector<zopCore::cString>{"Pictures", "Meshes"}));
    EXPECT_EQ(panel().asked.directory, "/out/");
    EXPECT_EQ(panel().asked.fileName, "");
    EXPECT_EQ(chooser->selectedFiles().at(0).getPath().toString(), "/out/model.obj");
    EXPECT_EQ(chooser->selectedFilter(), chooser->filters()[1]);

    // One filter: no format choice; a name already of the type stays.
    chooser->setFilters({chooser->filters()[0]});
    panel().answer = sFilePanelResult{{"/out/pic.JPG"}, std::nullopt};
    chooser->showSaveAsDialog(nullptr, zopIO::cUNCPath("/ignored/name.png"));
    EXPECT_TRUE(panel().asked.formats.empty());
    // No parent is given here, and the suggested "name.png" does not reach the panel.
    EXPECT_EQ(panel().asked.fileName, "");
    // "JPG" matches the filter's jpg whatever the case, so nothing is appended.
    EXPECT_EQ(chooser->selectedFiles().at(0).getPath().toString(), "/out/pic.JPG");
}

// The panel selects the proposed name up to its extension; the extension typed
// over the selection is kept once.
TEST_F(FileChooser, SaveKeepsTheProposedExtensionOnceWhenTypedAgain)
{
    // The suggested name is passed on only with a parent, and this test depends on it.
    auto parent = uitest::makeLeaf();
    chooser->setFilters({std::make_shared<cExtensionFileFilter>("html,htm", "Pages")});
    panel().answer = sFilePanelResult{{"/out/page.html.html"}, std::nullopt};
    chooser->showSaveAsDialog(parent, zopIO::cUNCPath("/out/Bookmarks.html"));
    EXPECT_EQ(panel().asked.fileName, "Bookmarks.html");
    EXPECT_EQ(chooser->selectedFiles().at(0).getPath().toString(), "/out/page.html");

    struct sRow
    {
        char const* chosen;
        char const* proposed;
        char const* kept;
    };
    // The last extension is dropped only if it is the proposed name's and the one before it is the
    // same, ignoring case: "notes.QBM.qbm" after "Front.qbm" loses ".qbm" and keeps "QBM" as
    // typed. A proposed name without an extension changes nothing, nor does a choice that would be
    // left as a bare extension.
    std::vector<sRow> const rows = {
        {"/out/notes.qbm.qbm", "Front.qbm", "/out/notes.qbm"},
        {"/out/notes.QBM.qbm", "Front.qbm", "/out/notes.QBM"},
        {"/out/notes.qbm", "Front.qbm", "/out/notes.qbm"},
        {"/out/notes.html.qbm", "Front.qbm", "/out/notes.html.qbm"},
        {"/out/notes.qbm.qbm", "Front", "/out/notes.qbm.qbm"},
        {"/out/notes.qbm.qbm", "", "/out/notes.qbm.qbm"},
        {".qbm.qbm", "Front.qbm", ".qbm.qbm"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(cNativeFileChooser::withoutDoubledExtension(row.chosen, row.proposed), row.kept)
            << row.chosen << " after " << row.proposed;
}

// The panel asks before replacing the file it confirmed; a file the chosen
// format's extension or a dropped doubled extension leads to is asked about
// here, and kept unless the user replaces it.
TEST_F(FileChooser, SaveAsksBeforeReplacingAFileUnderTheCompletedName)
{
    // Real files are needed, because the question depends on whether the completed name exists on
    // disk.
    TempFolder folder;
    folder.write("heart.png", "old");
    folder.write("notes.png", "old");
    auto parent = uitest::makeLeaf();
    struct sRow
    {
        char const* typed;
        char const* proposed;
        bool replaces;
        // Null when no question is expected.
        char const* asked;
        // Null when the replacement is refused and nothing is selected.
        char const* saved;
    };
    std::vector<sRow> const rows = {
        {"heart", "", true, "heart.png", "heart.png"},
        {"heart", "", false, "heart.png", nullptr},
        {"notes.png.png", "Front.png", false, "notes.png", nullptr},
        // Confirmed by the panel itself, or nothing there to lose.
        {"heart.png", "", false, nullptr, "heart.png"},
        {"lung", "", false, nullptr, "lung.png"},
    };
    for (auto const& row : rows)
    {
        // Fetched before runs is reset, since the first call runs a dialog of its own.
        auto& scripted = panel();
        // Set anew for each row because a refusal clears it. Format 0 is Pictures, so "heart" is
        // completed to "heart.png".
        scripted.answer = sFilePanelResult{{zopCore::cString(folder.path(row.typed))}, size_t{0}};
        scripted.replaces = row.replaces;
        scripted.askedToReplace.clear();
        scripted.runs = 0;
        // A cancelled dialog keeps earlier results, so without this a refused row would still show
        // the file of the row before.
        chooser->setSelectedFiles({});
        auto const status = chooser->showSaveAsDialog(parent, zopIO::cUNCPath(folder.path(row.proposed)));
        std::vector<zopCore::cString> const asked =
            row.asked ? std::vector<zopCore::cString>{zopCore::cString(folder.path(row.asked))}
                      : std::vector<zopCore::cString>{};
        EXPECT_EQ(scripted.askedToReplace, asked) << row.typed;
        if (row.saved)
        {
            EXPECT_EQ(status, zopCore::kExitStatusConfirmed) << row.typed;
            ASSERT_EQ(chooser->selectedFiles().size(), 1u) << row.typed;
            EXPECT_EQ(chooser->selectedFiles()[0].getPath().toString(), folder.path(row.saved)) << row.typed;
            EXPECT_EQ(scripted.runs, 1) << row.typed;
            continue;
        }
        // Kept: the panel shows again with the name as typed, here cancelled.
        EXPECT_EQ(status, zopCore::kExitStatusCancel) << row.typed;
        EXPECT_TRUE(chooser->selectedFiles().empty()) << row.typed;
        // The first run confirmed the name, the second was cancelled.
        EXPECT_EQ(scripted.runs, 2) << row.typed;
        // The request seen here is the second one: it offers "heart" again, not the completed
        // "heart.png".
        EXPECT_EQ(scripted.asked.fileName, row.typed);
        // Both sides go through cPath so that they are compared in the same form.
        EXPECT_EQ(zopIO::cPath(scripted.asked.directory).toString(),
                  zopIO::cPath(zopCore::cString(folder.path())).toString());
    }
    // Even the row that agreed to replace heart.png left its content alone: the chooser only
    // settles the path, and writing is up to the caller.
    EXPECT_EQ(folder.read("heart.png"), "old");
}

TEST(FileChooserPaths, SuggestedPathsSplitIntoFolderAndName)
{
    struct sRow
    {
        char const* path;
        char const* folder;
        char const* name;
    };
    // The folder keeps its final slash and the name is what follows it. Without a slash the whole
    // path is the name and the folder stays empty.
    std::vector<sRow> const rows = {
        {"/a/b/", "/a/b/", ""},
        {"/a/b/c.png", "/a/b/", "c.png"},
        {"c.png", "", "c.png"},
        {"", "", ""},
    };
    for (auto const& row : rows)
    {
        auto const [folder, name] = cNativeFileChooser::splitSuggestedPath(zopIO::cUNCPath(row.path));
        EXPECT_EQ(folder, row.folder) << row.path;
        EXPECT_EQ(name, row.name) << row.path;
    }
}
