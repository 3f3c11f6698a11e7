#include "utilities/cPreferences.h"
#include "WaitFor.h"
#include "utilities/cPreferencesJSON.h"
#include "utilities/logUserDefaults.h"

#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "platform/foundation/SystemLog.h"

#include "ChildProcesses.h"
#include "FileOccupants.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zopUtilities;
using zopCore::cString;
namespace fs = std::filesystem;

namespace
{

class cPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = fs::temp_directory_path() / ("qrx-prefs-" + std::to_string(::getpid()));
        fs::remove_all(mFolder);
        for (char const* name : kVariables)
        {
            char const* value = std::getenv(name);
            mSaved.emplace_back(value ? value : "", value != nullptr);
        }
    }
    void TearDown() override
    {
        fs::remove_all(mFolder);
        for (size_t i = 0; i < std::size(kVariables); ++i)
        {
            if (mSaved[i].second)
                setenv(kVariables[i], mSaved[i].first.c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }

    fs::path file(char const* name = "Company/App/Preferences.json") const { return mFolder / name; }
    zopIO::cFile cfile(char const* name = "Company/App/Preferences.json") const
    {
        return zopIO::cFile(file(name).c_str());
    }

    static std::string read(fs::path const& path)
    {
        std::ifstream in(path);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static void write(fs::path const& path, std::string const& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static mode_t mode(fs::path const& path)
    {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    }

    // Runs the function in a child process and answers its exit code.
    template <typename Function>
    static int inChild(Function function)
    {
        pid_t child = ::fork();
        if (child == 0)
            ::_exit(function());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static constexpr char const* kVariables[] = {"QRX_RESOURCES_DIR", "XDG_DATA_HOME"};
    fs::path mFolder;
    std::vector<std::pair<std::string, bool>> mSaved;
};

} // namespace

TEST(cPreferences, DefaultFileName)
{
    EXPECT_EQ(cPreferences::getDefaultFileName(), "Preferences.json");
    struct
    {
        char const* name;
        char const* result;
    } const rows[] = {
        {"a.json", "a.json"}, {".json", "a.json"}, {"prefs.txt", "a.json"},
        {"X.JSON", "X.JSON"}, {"", "X.JSON"},      {"preferences-v6.json", "preferences-v6.json"},
    };
    for (auto const& row : rows)
    {
        cPreferences::setDefaultFileName(row.name);
        EXPECT_EQ(cPreferences::getDefaultFileName(), row.result) << row.name;
    }
}

TEST_F(cPreferencesTest, ValuesKeyPathsAndDefaults)
{
    write(file(), R"({"flag": true, "name": "x", "classrooms": {"accessKey": "secret", "n": 1}, "n": 3})");
    cPreferencesJSON store(cfile());
    EXPECT_TRUE(store.hasContent());
    EXPECT_TRUE(store.has("flag"));
    EXPECT_FALSE(store.has("missing"));
    EXPECT_TRUE(store.getBool("flag", false));
    EXPECT_TRUE(store.getBool("missing", true));
    EXPECT_FALSE(store.getBool("name", false)); // another type: the default
    EXPECT_EQ(store.getString("name", "d"), "x");
    EXPECT_EQ(store.getString("n", "d"), "d");
    EXPECT_EQ(store.getStringAtPath("classrooms/accessKey", ""), "secret");
    EXPECT_EQ(store.getStringAtPath("classrooms/n", "d"), "d");
    EXPECT_EQ(store.getStringAtPath("name/accessKey", "d"), "d");
    EXPECT_EQ(store.getStringAtPath("classrooms/missing", "d"), "d");
    EXPECT_TRUE(store.getJSON("missing").is_null());
    EXPECT_EQ(store.getJSON("n").int_value(), 3);
    EXPECT_FALSE(cPreferencesJSON(cfile("none.json")).hasContent());
}

TEST_F(cPreferencesTest, ValueSetInOneProcessIsReadInAnother)
{
    int written = inChild(
        [this]
        {
            cPreferencesJSON store(cfile());
            store.setBool("datasetsLoaded", true);
            store.setPreference("EULAHash", "abc");
            return 0;
        });
    ASSERT_EQ(written, 0);
    cPreferencesJSON store(cfile());
    EXPECT_TRUE(store.getBool("datasetsLoaded", false));
    EXPECT_EQ(store.getString("EULAHash", ""), "abc");
    // Private to the user.
    EXPECT_EQ(mode(file()), 0600u);
    EXPECT_EQ(mode(file().parent_path()), 0700u);
    EXPECT_EQ(mode(file().parent_path().parent_path()), 0700u);
}

TEST_F(cPreferencesTest, InterruptedSaveLeavesTheOldFileIntact)
{
    cPreferencesJSON(cfile()).setPreference("kept", "old");
    std::string before = read(file());

    // The child may write only a few bytes per file: the save fails halfway.
    int result = inChild(
        [this]
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{16, 16};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            cPreferencesJSON store(cfile());
            std::atomic<int> told = 0;
            store.setProblemListener([&](cString const&) { ++told; });
            store.setPreference("big", cString(std::string(4096, 'x')));
            int failures = 0;
            for (int save = 0; save < 2; ++save)
            {
                try
                {
                    store.flush();
                }
                catch (zopCore::cExceptionBase const&)
                {
                    ++failures;
                }
            }
            if (failures != 2)
                return 1;
            return store.has("big") && told == 1 ? 3 : 2;
        });
    EXPECT_EQ(result, 3); // reported, told once, and the value kept for the next save
    EXPECT_EQ(read(file()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
}

// A save makes the file private on the file it writes: an older file that
// others could read becomes private, and a link in the file's place (here to a
// JSON file outside the folder) is replaced by a private file holding what it
// led to and the change, while the file it led to keeps its mode and bytes.
TEST_F(cPreferencesTest, SaveMakesItsOwnFilePrivateAndLeavesALinksTargetAlone)
{
    fs::path const outside = mFolder / "elsewhere" / "settings.json";
    write(outside, R"({"theirs": "1"})");
    fs::permissions(outside, fs::perms(0644));
    write(file(), R"({"older": "1"})");
    fs::permissions(file(), fs::perms(0644));
    cPreferencesJSON(cfile()).setPreference("added", "1");
    EXPECT_EQ(mode(file()), 0600u) << "an older file";

    fs::remove(file());
    fs::create_symlink(outside, file());
    cPreferencesJSON(cfile()).setPreference("added", "1");
    EXPECT_EQ(mode(outside), 0644u);
    EXPECT_EQ(read(outside), R"({"theirs": "1"})");
    ASSERT_FALSE(fs::is_symlink(file()));
    EXPECT_EQ(mode(file()), 0600u);
    cPreferencesJSON reread(cfile());
    EXPECT_EQ(reread.getString("theirs", ""), "1");
    EXPECT_EQ(reread.getString("added", ""), "1");
}

TEST_F(cPreferencesTest, ConcurrentSettersLoseNothing)
{
    cPreferencesJSON store(cfile());
    std::thread other(
        [&]
        {
            for (int i = 0; i < 20; ++i)
                store.setPreference(cString("a") + cString(i), "1");
        });
    for (int i = 0; i < 20; ++i)
        store.setPreference(cString("b") + cString(i), "1");
    other.join();
    store.flush();
    EXPECT_EQ(cPreferencesJSON(cfile()).getValues().size(), 40u);
}

TEST_F(cPreferencesTest, DamagedFileIsKeptAside)
{
    write(file(), "{not json");
    cPreferencesJSON store(cfile());
    EXPECT_FALSE(store.hasContent());
    store.setBool("a", true);
    EXPECT_EQ(read(file().string() + ".damaged"), "{not json");
    EXPECT_EQ(store.takeLoadProblem(),
              cString("The preferences file \"" + file().string() +
                      "\" is damaged, so it was not read. It was kept as \"" + file().string() +
                      ".damaged\", and the default settings are used."));
}

// A JSON object of exactly that many bytes under "kept" and "pad".
std::string objectOfSize(int64_t size)
{
    std::string const head = R"({"kept": "1", "pad": ")";
    return head + std::string(size_t(size) - head.size() - 2, 'p') + "\"}";
}

// A file past the bound is not read: it is set aside with its bytes, the store
// starts from the defaults, saves a fresh file and tells so once; a file of
// the bound's size is read.
TEST_F(cPreferencesTest, AFileLargerThanTheBoundIsSetAsideAndTold)
{
    std::string const atTheBound = objectOfSize(cPreferencesJSON::kMaximumFileBytes);
    write(file(), atTheBound);
    {
        cPreferencesJSON store(cfile());
        EXPECT_EQ(store.getString("kept", ""), "1");
        EXPECT_EQ(store.takeLoadProblem(), cString());
    }

    std::string const past = objectOfSize(cPreferencesJSON::kMaximumFileBytes + 1);
    write(file(), past);
    std::vector<std::string> lines;
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    cPreferencesJSON store(cfile());
    platform::foundation::setSystemLogWriter(previous);
    std::string const kept = file().string() + ".damaged";
    EXPECT_FALSE(store.hasContent());
    EXPECT_TRUE(read(kept) == past) << "the file's bytes are kept";
    EXPECT_EQ(lines,
              std::vector<std::string>{"Preferences file " + file().string() +
                                       " is larger than 4 MiB; kept as " + kept + ", starting empty."});
    EXPECT_EQ(store.takeLoadProblem().toStdString(),
              "The preferences file \"" + file().string() +
                  "\" is larger than 4 MiB, so it was not read. It was kept as \"" + kept +
                  "\", and the default settings are used.");
    EXPECT_EQ(store.takeLoadProblem(), cString()) << "told once";
    store.setBool("a", true);
    store.flush();
    EXPECT_EQ(read(file()), R"({"a": true})");
    EXPECT_TRUE(read(kept) == past);
}

// No save writes a file that the next start would set aside: a change that
// would take the file past the bound is dropped and its key goes back to its
// saved value, while the changes saved with it and after it are kept; the user
// is told once.
TEST_F(cPreferencesTest, AChangePastTheBoundIsDroppedAndTheOthersAreSaved)
{
    cPreferencesJSON store(cfile());
    std::mutex toldMutex; // the saver thread may be the one that tells
    std::vector<std::string> told;
    store.setProblemListener(
        [&](cString const& problem)
        {
            std::lock_guard lock(toldMutex);
            told.push_back(problem.toStdString());
        });
    store.setPreference("kept", "1");
    store.flush();
    cString const huge(std::string(size_t(cPreferencesJSON::kMaximumFileBytes), 'x'));
    store.setPreference("kept", huge);
    store.setPreference("big", huge);
    store.setPreference("small", "2");
    EXPECT_NO_THROW(store.flush());
    EXPECT_EQ(read(file()), R"({"kept": "1", "small": "2"})");
    EXPECT_EQ(store.getString("kept", ""), "1") << "back to its saved value";
    EXPECT_FALSE(store.has("big"));
    // A small change after the refused ones is saved, and so is the next one.
    store.setPreference("later", "3");
    store.flush();
    EXPECT_EQ(read(file()), R"({"kept": "1", "later": "3", "small": "2"})");
    store.setPreference("big", huge);
    store.flush();
    EXPECT_FALSE(store.has("big"));
    std::lock_guard lock(toldMutex);
    ASSERT_EQ(told.size(), 1u) << "told once";
    EXPECT_EQ(told[0],
              "A change to your preferences could not be kept: with it the preferences file \"" +
                  file().string() +
                  "\" would take 5 MiB, more than the 4 MiB it may hold. That setting keeps the value it "
                  "had; your other changes were saved.");
}

// A save that the system refuses is told once, with the folder and the system's
// reason; the change is kept and saved once the folder takes files again, and
// the next failure after that success is told again.
TEST_F(cPreferencesTest, ASaveThatFailsIsToldOnceWithItsReasonAndTriedAgain)
{
    cPreferencesJSON store(cfile());
    std::mutex toldMutex; // the saver thread may be the one that tells
    std::vector<std::string> told;
    store.setProblemListener(
        [&](cString const& problem)
        {
            std::lock_guard lock(toldMutex);
            told.push_back(problem.toStdString());
        });
    store.setPreference("kept", "1");
    store.flush();
    // A file where the folder was: no file can be made in it, whoever runs.
    fs::path const folder = file().parent_path();
    fs::remove_all(folder);
    write(folder, "mine");
    for (char const* value : {"2", "3"})
    {
        store.setPreference("kept", value);
        EXPECT_ANY_THROW(store.flush());
    }
    {
        std::lock_guard lock(toldMutex);
        ASSERT_EQ(told.size(), 1u) << "told once";
        EXPECT_NE(told[0].find("Your preferences could not be saved: "), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("\"" + folder.string() + "\""), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("Not a directory"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("Saving is tried again at the next change."), std::string::npos) << told[0];
    }
    EXPECT_EQ(read(folder), "mine") << "the file in the folder's place is left as it is";
    fs::remove(folder);
    fs::create_directories(folder);
    store.setPreference("later", "4");
    store.flush();
    EXPECT_EQ(read(file()), R"({"kept": "3", "later": "4"})");
    fs::remove_all(folder);
    write(folder, "mine");
    store.setPreference("kept", "5");
    EXPECT_ANY_THROW(store.flush());
    std::lock_guard lock(toldMutex);
    EXPECT_EQ(told.size(), 2u) << "a failure after a success is told again";
}

// What is no file, in the file's place, is set aside whole: the store starts
// from the defaults and saves a fresh file. A file the user may not read is
// left as it is: the store starts from the defaults, keeps its changes in
// memory and saves nothing. Either is told; the store opens in every case.
TEST_F(cPreferencesTest, WhatIsNoFileIsSetAsideAndAnUnreadableFileIsLeftAlone)
{
    std::string const content = R"({"kept": "1"})";
    for (file_occupants::sCase const& c : file_occupants::kCases)
    {
        SCOPED_TRACE(c.mName);
        fs::remove_all(mFolder);
        if (!file_occupants::make(file(), c.mKind, content))
        {
            ASSERT_NE(::geteuid(), 0u) << "could not make it";
            continue; // another user's file needs root
        }
        std::string problem;
        {
            cWithoutFileModeOverride const asAUser;
            cPreferencesJSON store(cfile());
            EXPECT_FALSE(store.hasContent());
            problem = store.takeLoadProblem().toStdString();
            store.setBool("changed", true);
            EXPECT_TRUE(store.getBool("changed", false)) << "the change holds while the store lives";
            EXPECT_NO_THROW(store.flush());
        }
        std::string const named = "The preferences file \"" + file().string() + "\" " + c.mTold;
        EXPECT_EQ(problem.rfind(named, 0), 0u) << problem;
        if (c.mSetAside)
        {
            std::string const kept = file().string() + ".damaged";
            EXPECT_TRUE(file_occupants::isWhole(kept, c.mKind, content));
            EXPECT_NE(problem.find("It was kept as \"" + kept + "\""), std::string::npos) << problem;
            EXPECT_EQ(read(file()), R"({"changed": true})");
        }
        else
        {
            EXPECT_TRUE(file_occupants::isWhole(file(), c.mKind, content));
            EXPECT_NE(problem.find("It was left as it is: the default settings are used, and changes to them "
                                   "are not saved."),
                      std::string::npos)
                << problem;
            EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()),
                      1);
        }
    }
}

// A folder the user may not read cannot be locked: the store opens empty,
// tells why and saves nothing.
TEST_F(cPreferencesTest, AFolderThatCannotBeReadLeavesTheStoreEmpty)
{
    write(file(), R"({"kept": "1"})");
    fs::permissions(file().parent_path(), fs::perms::none);
    std::string problem;
    {
        cWithoutFileModeOverride const asAUser;
        cPreferencesJSON store(cfile());
        EXPECT_FALSE(store.hasContent());
        problem = store.takeLoadProblem().toStdString();
        store.setBool("changed", true);
        EXPECT_NO_THROW(store.flush());
    }
    fs::permissions(file().parent_path(), fs::perms::owner_all);
    EXPECT_EQ(problem.rfind("The preferences file \"" + file().string() + "\" cannot be read: ", 0), 0u)
        << problem;
    EXPECT_EQ(read(file()), R"({"kept": "1"})");
}

TEST_F(cPreferencesTest, ConfigurationStoreIsReadOnlyAndComesFromTheResources)
{
    write(mFolder / "Config.json", R"({"secureDocumentCertificateKey": "CERT"})");
    setenv("QRX_RESOURCES_DIR", mFolder.c_str(), 1);
    auto store = cPreferences::getPreferences(cPreferences::kConfigurationLocation, "Config.json");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store, cPreferences::getPreferences(0, "Config.json"));
    EXPECT_EQ(store->getString("secureDocumentCertificateKey", ""), "CERT");
    EXPECT_THROW(store->setBool("secureDocumentCertificateKey", true), zopCore::cExceptionBase);
    EXPECT_EQ(store->getString("secureDocumentCertificateKey", ""), "CERT");
    EXPECT_EQ(read(mFolder / "Config.json"), R"({"secureDocumentCertificateKey": "CERT"})");
}

TEST_F(cPreferencesTest, RegisteredStoreIsReturned)
{
    auto store = std::make_shared<cPreferencesJSON>(cfile());
    cPreferences::registerPreferences(7, "x.json", store);
    EXPECT_EQ(cPreferences::getPreferences(7, "x.json"), store);
    EXPECT_EQ(cPreferences::getPreferences(7, "y.json"), nullptr);
}

TEST_F(cPreferencesTest, LogUserDefaultsMasksSecrets)
{
    write(file(), R"({"a": "text", "classrooms": {"accessKey": "SECRET", "list": [1, true]}, "token": "T"})");
    cPreferencesJSON store(cfile());
    markSecretPreference("token");
    std::vector<std::string> lines;
    auto previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    logUserDefaults(store);
    platform::foundation::setSystemLogWriter(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"a: text", "classrooms:", "\taccessKey: <hidden>",
                                               "\tlist:", "\t\t0: 1", "\t\t1: true", "token: <hidden>"}));
}

TEST_F(cPreferencesTest, UserStoreLivesInTheUserFolderOfTheApplication)
{
    setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
    EXPECT_THROW(cPreferences::getUserPreferences(), zopCore::cExceptionBase);
    zopCore::cApplication::setFactory(
        []
        {
            auto application = std::make_shared<zopCore::cApplication>();
            application->setCompanyName("Company");
            application->setApplicationName("App");
            return application;
        });
    cPreferences::setDefaultFileName("preferences-v6.json");
    int written = inChild(
        []
        {
            cPreferences::getUserPreferences()->setBool("first time user", false);
            cPreferences::getUserPreferences()->flush(); // _exit skips the save at exit
            return 0;
        });
    ASSERT_EQ(written, 0);
    auto store = cPreferences::getUserPreferences();
    EXPECT_EQ(store, cPreferences::getUserPreferences());
    EXPECT_EQ(store->getFile().localPath(), file("Company/App/preferences-v6.json").string());
    EXPECT_FALSE(store->getBool("first time user", true));
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
}

TEST_F(cPreferencesTest, SeveralProcessesSavingAtOnceLoseNoKey)
{
    constexpr int kProcesses = 4;
    constexpr int kKeys = 10;
    fs::create_directories(file().parent_path());
    runInChildProcesses(kProcesses,
                        [&](int p)
                        {
                            cPreferencesJSON store(cfile());
                            for (int i = 0; i < kKeys; ++i)
                            {
                                store.setPreference(cString(std::to_string(p) + "-" + std::to_string(i)),
                                                    "v");
                                store.flush();
                            }
                        });
    EXPECT_EQ(cPreferencesJSON(cfile()).getValues().size(), size_t{kProcesses * kKeys});
}

TEST_F(cPreferencesTest, KilledSaveLeavesAWholeFileAndNoStrayCopyAfterTheNextOpen)
{
    cPreferencesJSON(cfile()).setPreference("kept", "old");
    pid_t child = ::fork();
    if (child == 0)
    {
        cPreferencesJSON store(cfile());
        for (int i = 0;; ++i)
        {
            store.setPreference("big", cString(std::string(100000 + i, 'x')));
            store.flush();
        }
    }
    // Killed once it has saved and goes on saving: somewhere in a save.
    EXPECT_TRUE(waitFor([&] { return read(file()).find("\"big\"") != std::string::npos; }));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // A save killed halfway, planted so that the test does not hang on timing.
    write(file().parent_path() / ".Preferences.json.saving-Ab12Cd", "{\"half");

    cPreferencesJSON store(cfile());
    EXPECT_EQ(store.getString("kept", ""), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
}

// An empty file held no setting: the defaults apply, nothing is set aside as
// damaged and the empty file does not outlive the open.
TEST_F(cPreferencesTest, EmptyFileFromAnInterruptedFirstSaveStartsFromTheDefaults)
{
    write(file(), "");
    cPreferencesJSON store(cfile());
    EXPECT_FALSE(store.hasContent());
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 0);
    store.setPreference("a", "b");
    store.flush();
    EXPECT_EQ(mode(file()), 0600u);
}

// Processes killed at random moments of their first and later saves: the next
// open finds no file or a whole one, and nothing else in the folder.
// QRX_PREFERENCES_KILL_RUNS sets the number of runs (the default keeps the suite short).
TEST_F(cPreferencesTest, KilledFirstSavesLeaveNoFileOrAWholeOne)
{
    char const* text = std::getenv("QRX_PREFERENCES_KILL_RUNS");
    int const runs = text ? std::atoi(text) : 10;
    for (int run = 0; run < runs; ++run)
    {
        fs::path const folder = mFolder / ("run" + std::to_string(run));
        fs::create_directories(folder);
        zopIO::cFile const target((folder / "Preferences.json").c_str());
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            cPreferencesJSON store(target);
            if (::write(ready[1], "r", 1) != 1)
                ::_exit(1);
            for (int i = 0;; ++i)
            {
                store.setPreference(cString("k") + cString(i), cString(std::string(1000, 'v')));
                store.flush();
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "run " << run;
        ::close(ready[0]);
        // Spread over the first few saves.
        std::this_thread::sleep_for(std::chrono::microseconds((run * 7919) % 3000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        cPreferencesJSON store(target);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                  store.hasContent() ? 1 : 0)
            << "run " << run;
        EXPECT_FALSE(fs::exists(folder / "Preferences.json.damaged")) << "run " << run;
    }
}

TEST_F(cPreferencesTest, EveryDamagedCopyIsKept)
{
    char const* const damaged[] = {"{one", "[2]", "three"};
    for (char const* text : damaged)
    {
        write(file(), text);
        EXPECT_FALSE(cPreferencesJSON(cfile()).hasContent()) << text;
    }
    EXPECT_EQ(read(file().string() + ".damaged"), "{one");
    EXPECT_EQ(read(file().string() + ".damaged.2"), "[2]");
    EXPECT_EQ(read(file().string() + ".damaged.3"), "three");
}

TEST_F(cPreferencesTest, BurstOfChangesIsOneSaveOffTheCallersThread)
{
    fs::create_directories(file().parent_path());
    // Renames onto the file are the saves; the close events in between keep the
    // system from merging two alike rename events into one.
    int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(::inotify_add_watch(watcher, file().parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    {
        cPreferencesJSON store(cfile());
        for (int i = 0; i < 200; ++i)
            store.setPreference(cString("key") + cString(i), "v");
        // The saver writes the burst without being asked.
        EXPECT_TRUE(waitFor([&] { return read(file()).find("key199") != std::string::npos; }));
        store.setBool("last", true); // saved by the destructor
    }
    alignas(inotify_event) char buffer[16384];
    int saves = 0;
    for (ssize_t n; (n = ::read(watcher, buffer, sizeof buffer)) > 0;)
    {
        for (char* p = buffer; p < buffer + n;)
        {
            auto const* event = reinterpret_cast<inotify_event const*>(p);
            saves += (event->mask & IN_MOVED_TO) != 0 && std::string(event->name) == "Preferences.json";
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watcher);
    EXPECT_GE(saves, 2); // the burst and the last change
    EXPECT_LE(saves, 3); // a very slow machine may split the burst once
    cPreferencesJSON reopened(cfile());
    EXPECT_EQ(reopened.getValues().size(), 201u);
}

TEST_F(cPreferencesTest, RegisteredStoreSavesItsChangesWhenTheProcessExits)
{
    int status = inChild(
        [this]
        {
            cPreferences::registerPreferences(9, "exit.json", std::make_shared<cPreferencesJSON>(cfile()));
            cPreferences::getPreferences(9, "exit.json")->setPreference("at exit", "saved");
            std::exit(0); // not _exit: the process ends normally
            return 1;
        });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(cPreferencesJSON(cfile()).getString("at exit", ""), "saved");
}
