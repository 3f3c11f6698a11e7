// Saves killed at random moments never lose the bookmarks: a load afterwards
// finds the store as it was before or after the interrupted save, and nothing
// of the interrupted save is left in the data folder.
#include "FavoritesFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using Quoravex::cFavoritesManager;
using FavoritesCrashSafety = FavoritesFixture;

// QRX_BOOKMARK_KILL_RUNS sets the number of runs (the default keeps the suite short).
int runs()
{
    char const* text = std::getenv("QRX_BOOKMARK_KILL_RUNS");
    return text ? std::atoi(text) : 10;
}

TEST_F(FavoritesCrashSafety, KilledSavesLeaveALoadableStore)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "forks a child that is killed; a file-system test, not a thread test";
#endif
    std::mt19937 random(7);
    size_t stored = 0;
    for (int run = 0; run < runs(); ++run)
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            cFavoritesManager store(mPreferences);
            store.loadFavorites();
            for (int n = 0;; ++n)
            {
                store.addFavorite(
                    bookmark("b" + std::to_string(n), "F" + std::to_string(run) + "X" + std::to_string(n)),
                    "/", -1);
                // After the first save the parent starts its clock.
                if (n == 0 && ::write(ready[1], "r", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "run " << run;
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        cFavoritesManager store(mPreferences);
        store.loadFavorites();
        // Every run only adds: the store never shrinks.
        ASSERT_GE(store.getFavorites().size(), stored) << "run " << run;
        for (auto const& entry : std::filesystem::directory_iterator(store.getDataFolder()))
        {
            std::string const name = entry.path().filename().string();
            ASSERT_FALSE(name.ends_with(".new") || name.find(".saving-") != std::string::npos)
                << "run " << run << " left " << name;
        }
        stored = store.getFavorites().size();
    }
    EXPECT_GT(stored, 0u);
    RecordProperty("bookmarks", static_cast<int>(stored));
}

} // namespace
