// The folder chooser of a web import: its rows, the progress it follows and
// when OK may be pressed; and a web import cancelled in it, over a local server.
#include "PublishedStoreFixture.h"

#include "app/bookmarkviews/cSelectBookmarkDialog.h"
#include "cRawHTTPServer.h"
#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cDialogButton.h"
#include "ui/cLabel.h"
#include "ui/cTablePane.h"
#include "utilities/cConcreteProgress.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

using Quoravex::cSelectBookmarkDialog;

// Tests that open a dialog, directly or through an import, keep it in mDialog, so TearDown can
// close it even when a failed ASSERT ends the test early.
class SelectBookmarkDialog : public PublishedStoreFixture
{
protected:
    // The order matters: the dialog is hidden and released first, then the main loop runs what is
    // still queued while the store is still published, and the base fixture unpublishes it last.
    void TearDown() override
    {
        // Null in a test that opens no dialog, such as RowsIndentFoldersByDepth.
        if (mDialog)
            mDialog->setDisplayable(false);
        mDialog.reset();
        platform::foundation::MainLoop::main().runUntilIdle();
        PublishedStoreFixture::TearDown();
    }
    std::shared_ptr<cSelectBookmarkDialog> show()
    {
        mDialog = cSelectBookmarkDialog::create(cSelectBookmarkDialog::kAllFolders);
        mDialog->setDisplayable(true);
        return mDialog;
    }
    static void runSteps() { platform::foundation::MainLoop::main().runUntilIdle(); }

    std::shared_ptr<cSelectBookmarkDialog> mDialog;
};

TEST_F(SelectBookmarkDialog, RowsIndentFoldersByDepth)
{
    cSelectBookmarkDialog::cSelectBookmarkDataSource rows(cSelectBookmarkDialog::kAllFolders);
    std::vector<std::string> texts;
    for (size_t row = 0; row < rows.getNumberOfRows(); ++row)
        texts.push_back(rows.getText(zopUI::IndexPath(row), 0).toStdString());
    // The root's row is a localized text; below it each level adds five spaces, so "Arm" at depth
    // 1 has five and "Heel" at depth 2 has ten.
    EXPECT_EQ(texts, (std::vector<std::string>{zopCore::cNativeLocalization::getString(669).toStdString(),
                                               "     Arm", "          Heel", "     Leg"}));
    EXPECT_EQ(rows.getDirectoryAt(2).text(), "/Arm/Heel/");
    // The four rows have the indices 0 to 3, so 4 is one past the end and gives an empty path.
    EXPECT_TRUE(rows.getDirectoryAt(4).isEmpty());

    // Without kAllFolders there is no row at all, not even the root's.
    cSelectBookmarkDialog::cSelectBookmarkDataSource other(0);
    EXPECT_EQ(other.getNumberOfRows(), 0u);
}

TEST_F(SelectBookmarkDialog, OKWaitsForAFolderAndACompleteDownload)
{
    auto const dialog = show();
    // Shown, the root is chosen.
    EXPECT_EQ(dialog->getSelectedDirectory().text(), "/");
    auto const progress = std::make_shared<zopUtilities::cConcreteProgress>(zopCore::cString("Get a.qbm"), 1);
    dialog->setProgress(progress);
    // The root is already chosen, so the unfinished progress alone keeps OK off.
    EXPECT_FALSE(dialog->getOKButton()->isEnabled());

    // The fractions lie on both sides of a half percent to show rounding to the nearest: 0.424 is
    // 42.4 and shows 42, 0.426 is 42.6 and shows 43. At 1.0 a localized text takes the number's
    // place.
    struct
    {
        float mFraction;
        std::string mShown;
    } const steps[] = {{0.424f, "Get a.qbm - 42"},
                       {0.426f, "Get a.qbm - 43"},
                       {1.0f, "Get a.qbm - " + zopCore::cNativeLocalization::getString(830).toStdString()}};
    for (auto const& step : steps)
    {
        progress->setProgress(step.mFraction);
        // The label is compared after the main loop has run dry, so an update queued there has
        // arrived.
        runSteps();
        EXPECT_EQ(progress->getMessage().toStdString(), step.mShown);
        EXPECT_EQ(dialog->getProgressLabel()->text().toStdString(), step.mShown);
    }
    EXPECT_TRUE(dialog->getOKButton()->isEnabled());

    // The rows are "/", "/Arm/", "/Arm/Heel/" and "/Leg/", so index 3 is "/Leg/".
    dialog->getTable()->setSelectedIndices({zopUI::IndexPath(size_t{3})});
    EXPECT_EQ(dialog->getSelectedDirectory().text(), "/Leg/");
    dialog->getTable()->clearSelection();
    EXPECT_TRUE(dialog->getSelectedDirectory().isEmpty());
    // The progress still stands at 1.0; the missing folder alone turns OK off.
    EXPECT_FALSE(dialog->getOKButton()->isEnabled());

    // A complete but indeterminate progress keeps OK off.
    dialog->getTable()->setSelectedIndices({zopUI::IndexPath(size_t{0})});
    progress->setIndeterminate(true);
    // The progress is already at 1.0 from the steps above, so it goes down to 0.9 first to make
    // the second 1.0 a change.
    progress->setProgress(0.9f);
    progress->setProgress(1.0f);
    runSteps();
    EXPECT_FALSE(dialog->getOKButton()->isEnabled());
}

TEST_F(SelectBookmarkDialog, ACancelledWebImportLeavesNothing)
{
    qrxTest::cRawHTTPServer server(
        "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    std::vector<std::string> results;
    mStore->importFavorites(
        zopIO::cURI(std::string_view(server.url("/a.qbm"))), [&](bool imported, int count)
        { results.push_back((imported ? "imported " : "not imported ") + std::to_string(count)); });
    mDialog = std::dynamic_pointer_cast<cSelectBookmarkDialog>(mStore->getImportDialog());
    // Taken before the cancel, since the path is needed afterwards to check that the file is gone.
    zopIO::cFile const download(mDialog->getFile());
    mDialog->cancelPressed();
    // The main loop does not run between the cancel and this check, so the callback has to be
    // called from within cancelPressed().
    EXPECT_EQ(results, std::vector<std::string>{"not imported 0"});
    EXPECT_FALSE(std::filesystem::exists(download.getPath().toString().toStdString()));
    // Heart, Lung, Hand and Knee; the three folders do not count.
    EXPECT_EQ(mStore->getFavorites().size(), 4u);
}

TEST_F(SelectBookmarkDialog, AWebImportFillsTheChosenFolderAndDeletesTheDownload)
{
    // The archive of the folder "Arm" (Hand and the empty "Heel"), served once.
    std::string const archive = mFolder.path("arm.qbm");
    mStore->exportFavoritesToZip(zopIO::cFile(archive), {zopIO::cPath("/Arm/")});
    std::string const bytes = mFolder.read("arm.qbm");
    // The length is taken from the bytes read, and joining std::string objects keeps zero bytes
    // inside the archive, which a C string would cut off.
    qrxTest::cRawHTTPServer server("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " +
                                   std::to_string(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes);
    // The download reports to the main thread through the application.
    sHeadlessApplication const application;
    // Shared with the callback, which may still run from the main loop in TearDown if an ASSERT
    // has ended the test body before.
    auto const results = std::make_shared<std::vector<std::string>>();
    mStore->importFavorites(
        zopIO::cURI(std::string_view(server.url("/shared/arm.qbm"))), [results](bool imported, int count)
        { results->push_back((imported ? "imported " : "not imported ") + std::to_string(count)); });
    mDialog = std::dynamic_pointer_cast<cSelectBookmarkDialog>(mStore->getImportDialog());
    ASSERT_TRUE(mDialog);
    zopIO::cFile const download(mDialog->getFile());
    EXPECT_TRUE(download.getPath().toString().endsWith(".qbm"));

    // OK waits for the whole archive.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // No row is selected before this wait: the dialog starts with the root chosen, so OK depends
    // on the download alone. The deadline turns a stalled download into a failed check instead of
    // a hang.
    while (!mDialog->getOKButton()->isEnabled() && std::chrono::steady_clock::now() < deadline)
        platform::foundation::MainLoop::main().runOnce(platform::foundation::kDefaultMode,
                                                       std::chrono::milliseconds(10));
    ASSERT_TRUE(mDialog->getOKButton()->isEnabled());
    mDialog->getTable()->setSelectedIndices({zopUI::IndexPath(size_t{3})}); // "/Leg/"
    mDialog->okPressed();
    // The archive is read on a worker and merged through the main loop.
    auto const limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (results->empty() && std::chrono::steady_clock::now() < limit)
        platform::foundation::MainLoop::main().runOnce(platform::foundation::kDefaultMode,
                                                       std::chrono::milliseconds(10));

    // The count covers bookmarks only: Hand is the 1, while the folders "Arm" and "Heel" are
    // created without being counted.
    EXPECT_EQ(*results, std::vector<std::string>{"imported 1"});
    // The exported folder itself is recreated below the chosen one, so "/Arm/" arrives as
    // "/Leg/Arm/" with Hand in it.
    EXPECT_EQ(mStore->favoritesInDirectory("/Leg/Arm/", false).size(), 1u);
    EXPECT_TRUE(mStore->directoryExists("/Leg/Arm/Heel/", false));
    EXPECT_NE(storeText().find("importIdentifier"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(download.getPath().toString().toStdString()));
}

// A port of this machine that nobody listens on.
int closedPort()
{
    // The address is zero-initialized, so bind() gets port 0 and the system picks a free one.
    // listen() is never called, and the port must be read with getsockname() before close() gives
    // it up.
    int const socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    // The port is in network byte order; on a little-endian machine 8080 (0x1F90) would otherwise
    // read as 36895 (0x901F).
    return ntohs(address.sin_port);
}

// A failed download ends the web import with a message that names the link
// and gives the server's answer or why it was not reached, in words; the
// download goes and the bookmarks are as they were.
TEST_F(SelectBookmarkDialog, AFailedDownloadEndsTheWebImportWithItsReason)
{
    // The body "Not here." is the nine bytes announced. It is expected nowhere in the message,
    // whose reason comes from the status line.
    qrxTest::cRawHTTPServer server(
        "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot here.");
    struct
    {
        std::string mAddress;
        std::string mReason;
    } const cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/gone.qbm",
         "The server could not be reached: Connection refused."},
        {server.url("/missing.qbm"), "The server answered 404 Not Found."},
    };
    // One snapshot serves both cases, as neither may change the store.
    std::string const before = storeText();
    sHeadlessApplication const application;
    for (auto const& c : cases)
    {
        // Emptied for each case, so that the single message expected below belongs to this
        // download.
        mErrors.clear();
        mTold.clear();
        auto const results = std::make_shared<std::vector<std::string>>();
        mStore->importFavorites(
            zopIO::cURI(std::string_view(c.mAddress)), [results](bool imported, int count)
            { results->push_back((imported ? "imported " : "not imported ") + std::to_string(count)); });
        mDialog = std::dynamic_pointer_cast<cSelectBookmarkDialog>(mStore->getImportDialog());
        ASSERT_TRUE(mDialog);
        zopIO::cFile const download(mDialog->getFile());
        auto const limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (results->empty() && std::chrono::steady_clock::now() < limit)
            platform::foundation::MainLoop::main().runOnce(platform::foundation::kDefaultMode,
                                                           std::chrono::milliseconds(10));

        EXPECT_EQ(*results, std::vector<std::string>{"not imported 0"}) << c.mAddress;
        // An ASSERT, because the next checks index the first element.
        ASSERT_EQ(mTold.size(), 1u) << c.mAddress;
        EXPECT_EQ(mTold[0]->getMessage().toStdString(),
                  "The bookmarks could not be downloaded from " + c.mAddress + ".");
        EXPECT_EQ(mTold[0]->getDetail().toStdString(),
                  c.mReason + " Nothing was imported; your bookmarks are as they were.");
        // The test presses neither OK nor Cancel; the failure itself closes the dialog.
        EXPECT_FALSE(mDialog->isDisplayable());
        EXPECT_FALSE(std::filesystem::exists(download.getPath().toString().toStdString()));
        EXPECT_EQ(storeText(), before);
    }
}

TEST(FavoritesDownloadExtension, KeepsOnlyPlainExtensions)
{
    // An extension is kept with its letter case, as "ZIP" shows. A missing, empty or overlong one
    // (here 11 letters) gives "qbm", and so does one with an escape: "%2F" stands for a slash,
    // which would split a file name.
    struct
    {
        char const* mAddress;
        char const* mExtension;
    } const rows[] = {{"https://host/a/b.qbm", "qbm"},
                      {"https://host/a/b.ZIP", "ZIP"},
                      {"https://host/a/b", "qbm"},
                      {"https://host/a/b.q%2Fbm", "qbm"},
                      {"https://host/a/b.verylongext", "qbm"},
                      {"https://host/a/b.", "qbm"}};
    for (auto const& row : rows)
        EXPECT_EQ(Quoravex::cFavoritesManager::downloadExtension(zopIO::cURI(std::string_view(row.mAddress)))
                      .toStdString(),
                  row.mExtension)
            << row.mAddress;
}

} // namespace
