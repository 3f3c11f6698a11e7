/*
 * Checks that an agreement is put to the user when the hash of its file differs from the one kept
 * in the preferences, and that a PDF copy can be saved through a save panel. Both user interface
 * parts are replaced by subclasses that answer from a field, so the tests run without a user. In
 * the fixture the dialog, the preferences and the temporary folder work together: a test edits the
 * file or the stored hash, calls displayIfNecessary, and reads the result from the count of runs
 * and the stored value.
 */
#include "TempFolder.h"
#include "WithoutFileModeOverride.h"
#include "app/lessons/cEULADialog.h"
#include "app/lessons/cHashedContentDialog.h"
#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "ui/cFileChooser.h"
#include "utilities/cPreferencesJSON.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Quoravex::cEULADialog;
using Quoravex::cHashedContentDialog;

namespace
{

// SHA-1 of "abc" in Base64 with its closing line feed.
constexpr char kHashOfABC[] = "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=\n";

// A dialog that answers as scripted instead of waiting for the user.
class cScriptedDialog : public cHashedContentDialog
{
public:
    // The first argument is the preference key, the same one that stored() reads back and the hash
    // cases overwrite.
    cScriptedDialog() : cHashedContentDialog("ContentHash", "Agreement", true) {}
    zopCore::ExitStatus answer = zopCore::kExitStatusOK;
    int shown = 0;
    bool shownOnMainThread = false;

protected:
    // Takes the place of the modal run: displayIfNecessary gets the scripted answer at once, and
    // the count tells whether it asked at all.
    zopCore::ExitStatus runDialog() override
    {
        ++shown;
        shownOnMainThread = zopCore::cSystem::isMainThread();
        return answer;
    }
};

class HashedContentDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write("agreement.html", "abc");
        dialog->setPreferences(preferences);
        dialog->setContentPath(zopIO::cUNCPath(folder.path("agreement.html")));
        dialog->getErrorEvent().addListener([this](std::shared_ptr<zopCore::cError> const&) { ++errors; });
    }

    zopCore::cString stored() const { return preferences->getString("ContentHash", "(none)"); }

    TempFolder folder;
    // Must stay declared after folder, because members are initialised in declaration order and
    // this path is built from it.
    std::shared_ptr<zopUtilities::cPreferencesJSON> preferences =
        std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(folder.path("prefs.json")));
    std::shared_ptr<cScriptedDialog> dialog = std::make_shared<cScriptedDialog>();
    int errors = 0;
};

TEST_F(HashedContentDialog, IsShownUntilAcceptedAndStoresTheBase64DigestWithALineFeed)
{
    EXPECT_EQ(cHashedContentDialog::computeContentHash(dialog->getContentPath()), kHashOfABC);

    // Cancelling returns false and stores nothing, so the next call asks again. Accepting stores
    // the hash, and the third call finds it and does not ask: three calls, two runs.
    dialog->answer = zopCore::kExitStatusCancel;
    EXPECT_FALSE(dialog->displayIfNecessary());
    EXPECT_EQ(stored(), "(none)");
    dialog->answer = zopCore::kExitStatusOK;
    EXPECT_TRUE(dialog->displayIfNecessary());
    EXPECT_EQ(stored(), kHashOfABC);
    EXPECT_TRUE(dialog->displayIfNecessary());
    EXPECT_EQ(dialog->shown, 2);

    // One changed letter gives another digest, so the earlier acceptance no longer counts and the
    // dialog runs a third time.
    folder.write("agreement.html", "abd");
    EXPECT_TRUE(dialog->displayIfNecessary());
    EXPECT_EQ(dialog->shown, 3);
    EXPECT_NE(stored(), kHashOfABC);
}

TEST_F(HashedContentDialog, StoredHashesMatchOnTheirBase64CharactersOnly)
{
    // Missing padding and line breaks inside the text do not matter. The fourth case ends in "1"
    // instead of "0", values 53 and 52, which differ only in the two spare bits after the 160 bits
    // of the digest. A lenient decoder would give the same bytes for both, so this case shows that
    // the characters are compared.
    struct sCase
    {
        char const* stored;
        bool shown;
    } const cases[] = {
        {"qZk+NkcGgWq6PiVxeFDCbJzQ2J0=\n", false},
        {"qZk+NkcGgWq6PiVxeFDCbJzQ2J0", false},
        {"qZk+NkcGgWq6\r\nPiVxeFDCbJzQ2J0=", false},
        {"qZk+NkcGgWq6PiVxeFDCbJzQ2J1=\n", true},
        {"", true},
    };
    for (sCase const& c : cases)
    {
        // Set anew for each case, since an accepted dialog writes the current hash over it.
        preferences->setPreference("ContentHash", c.stored);
        dialog->shown = 0;
        EXPECT_TRUE(dialog->displayIfNecessary()) << c.stored;
        EXPECT_EQ(dialog->shown, c.shown ? 1 : 0) << c.stored;
    }
}

TEST_F(HashedContentDialog, AMissingFileIsAcceptedAndAnUnreadableOneAskedEveryTime)
{
    dialog->setContentPath(zopIO::cUNCPath(folder.path("missing.html")));
    EXPECT_TRUE(dialog->displayIfNecessary()) << "nothing to agree to";
    EXPECT_EQ(dialog->shown, 0);
    EXPECT_EQ(stored(), "(none)");

    // Here folder.html is a directory: it exists, unlike the missing file above, but has no
    // content to hash. Accepting it returns true without settling the matter for the next call.
    folder.write("folder.html/inside", "x");
    dialog->setContentPath(zopIO::cUNCPath(folder.path("folder.html")));
    for (int time = 1; time <= 2; ++time)
    {
        EXPECT_TRUE(dialog->displayIfNecessary());
        EXPECT_EQ(dialog->shown, time) << "an unreadable file is asked about each time";
        EXPECT_EQ(stored(), "");
    }
    EXPECT_EQ(errors, 0);

    // With no path set the answer is false, unlike a path whose file is missing.
    dialog->setContentPath({});
    EXPECT_FALSE(dialog->displayIfNecessary());
}

TEST_F(HashedContentDialog, AWorkerThreadWaitsForTheDialogOnTheMainThread)
{
    // Guards answer and done, which the worker writes and the main thread reads.
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool answer = false;
    // Counted as serving before the worker starts, so that its hand-over runs
    // even if it comes before the wait below begins.
    zopCore::cMainThreadServing serving;
    std::thread worker(
        [&]
        {
            // Called before the lock is taken: the main thread needs the mutex for its wait while
            // it also serves the dialog.
            bool const accepted = dialog->displayIfNecessary();
            std::lock_guard lock(mutex);
            answer = accepted;
            done = true;
            changed.notify_all();
        });
    {
        std::unique_lock lock(mutex);
        // EXPECT and not ASSERT, so that the join below is reached after a failure too. Destroying
        // a thread that is still joinable ends the process.
        EXPECT_TRUE(zopCore::waitServingMainThread(lock, changed, [&] { return done; }));
    }
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_TRUE(dialog->shownOnMainThread);
    EXPECT_EQ(stored(), kHashOfABC);
}

// A save panel that answers as scripted and remembers the name it proposed.
class cScriptedChooser : public zopUI::cFileChooser
{
public:
    zopCore::ExitStatus answer = zopCore::kExitStatusCancel;
    zopIO::cUNCPath proposed;
    using zopUI::cFileChooser::showSaveAsDialog;
    // Declaring this overload would hide others of the same name in the base class, which the
    // using declaration keeps visible.
    zopCore::ExitStatus showSaveAsDialog(zopUI::cComponent*, zopIO::cUNCPath const& suggested) override
    {
        proposed = suggested;
        return answer;
    }
};

TEST(EULADialog, SavesThePDFCopyOnlyWhenTheSavePanelIsConfirmed)
{
    TempFolder folder;
    folder.write("copy.pdf", "%PDF-1.4");
    auto const dialog = cEULADialog::create();
    EXPECT_EQ(dialog->getPreferenceKey(), "EULAHash");
    EXPECT_TRUE(zopIO::cFile(dialog->getContentPath()).exists()) << dialog->getContentPath().text();
    EXPECT_TRUE(zopIO::cFile(dialog->getPDFPath()).exists()) << dialog->getPDFPath().text();
    auto const chooser = std::make_shared<cScriptedChooser>();
    // Hands out the same chooser on each call, so the test can change its answer between saves and
    // read what was proposed.
    dialog->setFileChooserFactory([chooser] { return chooser; });
    // Read before setPDFPath replaces the path that the name comes from.
    zopCore::cString const proposedName = dialog->getPDFPath().getPath().getLastComponent();
    dialog->setPDFPath(zopIO::cUNCPath(folder.path("copy.pdf")));

    // The chooser still answers Cancel. The panel was nevertheless given a suggestion, the bare
    // file name without its folder.
    EXPECT_FALSE(dialog->savePDF());
    EXPECT_EQ(proposedName, "Nolvane End User License Agreement.pdf");
    EXPECT_EQ(chooser->proposed.toString(), "copy.pdf");

    chooser->answer = zopCore::kExitStatusConfirmed;
    chooser->setSelectedFiles({zopIO::cFile(folder.path("saved.pdf"))});
    EXPECT_TRUE(dialog->savePDF());
    EXPECT_EQ(folder.read("saved.pdf"), "%PDF-1.4");
}

// The save panel asked before a file of that name is replaced: the copy then
// replaces it. A place the user may not write is told with the system's
// reason, and nothing is written there.
TEST(EULADialog, ThePDFCopyReplacesAChosenFileAndARefusalGivesItsReason)
{
    TempFolder folder;
    folder.write("copy.pdf", "%PDF-1.4");
    folder.write("saved.pdf", "an older copy");
    std::filesystem::create_directories(folder.path("locked"));
    // Without the write bit the folder can be listed and entered, but no file can be created in
    // it.
    std::filesystem::permissions(folder.path("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto const dialog = cEULADialog::create();
    dialog->setPDFPath(zopIO::cUNCPath(folder.path("copy.pdf")));
    auto const chooser = std::make_shared<cScriptedChooser>();
    chooser->answer = zopCore::kExitStatusConfirmed;
    dialog->setFileChooserFactory([chooser] { return chooser; });
    std::vector<std::shared_ptr<zopCore::cError>> errors;
    dialog->getErrorEvent().connect(&errors, [&errors](auto const& error) { errors.push_back(error); });

    chooser->setSelectedFiles({zopIO::cFile(folder.path("saved.pdf"))});
    EXPECT_TRUE(dialog->savePDF());
    EXPECT_EQ(folder.read("saved.pdf"), "%PDF-1.4");

    std::string const refused = folder.path("locked/agreement.pdf");
    chooser->setSelectedFiles({zopIO::cFile(refused)});
    {
        // A privileged process may write regardless of the mode bits, so the refusal is tested
        // under this guard, which lasts for this one call.
        cWithoutFileModeOverride const asUser;
        EXPECT_FALSE(dialog->savePDF());
    }
    // Exactly one error also shows that the successful save before raised none. ASSERT protects
    // the indexing below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->getMessage().toStdString(),
              "The agreement could not be saved to \"" + refused + "\".");
    EXPECT_EQ(errors[0]->getDetail().toStdString(),
              "Cannot open the file \"" + refused +
                  "\" for writing: Permission denied. No file was written.");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("locked")));
}

} // namespace
