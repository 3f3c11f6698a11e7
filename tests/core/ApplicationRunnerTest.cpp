#include "core/ApplicationRunner.h"
#include "core/ProcessServices.h"
#include "core/cApplication.h"
#include "core/cNativeApplicationBase.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Spawn.h"
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace zopCore;

namespace
{
struct sRecord
{
    std::vector<std::string> mCalls;
    std::vector<std::string> mReported;
    cArray<cString> mArguments;
};

class cRecordingNative : public cNativeApplicationBase
{
public:
    explicit cRecordingNative(sRecord& record, bool otherInstance)
        : mRecord(record), mOtherInstance(otherInstance)
    {
    }

    ExitStatus initialize() override
    {
        // Recorded before the base class does its work, and the base's status is passed on
        // unchanged.
        mRecord.mCalls.push_back("initialize");
        return cNativeApplicationBase::initialize();
    }
    ExitStatus run() override
    {
        mRecord.mCalls.push_back("run");
        // Differs from the OK that start-up returns, so a test can tell which of the two statuses
        // the sequence hands back.
        return kExitStatusCancel;
    }
    bool isMultipleInstance() const override { return mOtherInstance; }
    void shutdown() override { mRecord.mCalls.push_back("shutdown"); }
    void reportError(cExceptionBase const& failure) override
    {
        mRecord.mReported.push_back(failure.getMessage().toStdString());
    }

private:
    sRecord& mRecord;
    bool mOtherInstance;
};

class cScriptedApplication : public cApplication
{
public:
    cScriptedApplication(sRecord& record, std::function<ExitStatus()> startUp, bool single)
        : mRecord(record), mStartUp(std::move(startUp)), mSingle(single)
    {
    }
    // Puts the destruction into the same list as the calls, so that its place after the shutdown
    // can be checked.
    ~cScriptedApplication() override { mRecord.mCalls.push_back("application destroyed"); }
    ExitStatus run() override
    {
        // Copied during start-up, because the application no longer exists when the test looks at
        // its arguments.
        mRecord.mArguments = getArguments();
        mRecord.mCalls.push_back("start-up");
        return mStartUp();
    }
    bool allowsMultipleInstances() const override { return !mSingle; }

private:
    sRecord& mRecord;
    std::function<ExitStatus()> mStartUp;
    bool mSingle;
};

class ApplicationRunnerTest : public ::testing::Test
{
protected:
    // The factories and the log writer capture the fixture. Left installed, they would refer to a
    // destroyed object in the next test.
    ~ApplicationRunnerTest() override
    {
        cApplication::setFactory(nullptr);
        cNativeApplicationBase::setFactory(nullptr);
        platform::foundation::setSystemLogWriter(nullptr);
    }

    // With single set, the application refuses further instances, and otherInstance makes the
    // native layer report that one is running. The start-up function supplies the status of the
    // application's run, or throws.
    ExitStatus runWith(std::function<ExitStatus()> startUp, bool single = false, bool otherInstance = false)
    {
        cNativeApplicationBase::setFactory(
            [this, otherInstance] { return std::make_shared<cRecordingNative>(record, otherInstance); });
        cApplication::setFactory([this, startUp, single]
                                 { return std::make_shared<cScriptedApplication>(record, startUp, single); });
        platform::foundation::setSystemLogWriter([this](std::string const& line) { logged.push_back(line); });
        cArray<cString> arguments;
        arguments.append(cString("/usr/bin/quoravex"));
        arguments.append(cString("-url"));
        return runApplicationSequence(arguments);
    }

    sRecord record;
    std::vector<std::string> logged;
};
} // namespace

TEST(ExitCodeTest, StatusMapping)
{
    EXPECT_EQ(exitCodeForStatus(kExitStatusOK), 0);
    EXPECT_EQ(exitCodeForStatus(kExitStatusFailure), 1);
    EXPECT_EQ(exitCodeForStatus(kExitStatusCancel), 2);
    EXPECT_EQ(exitCodeForStatus(kExitStatusConfirmed), 0);
    EXPECT_EQ(exitCodeForStatus(kExitStatusNone), -1);
    // A value outside the enumeration gives -1, as kExitStatusNone does.
    EXPECT_EQ(exitCodeForStatus(static_cast<ExitStatus>(9)), -1);
}

TEST_F(ApplicationRunnerTest, SuccessfulStartUpRunsThenShutsDownAndDestroys)
{
    // Start-up gives OK, so the native run follows and its Cancel becomes the result.
    EXPECT_EQ(runWith([] { return kExitStatusOK; }), kExitStatusCancel);
    EXPECT_EQ(record.mCalls, (std::vector<std::string>{"initialize", "start-up", "run", "shutdown",
                                                       "application destroyed"}));
    ASSERT_EQ(record.mArguments.count(), 2u);
    // The application gets the whole list with the program path still at index 0, so the option is
    // at index 1.
    EXPECT_EQ(record.mArguments[1], "-url");
    // After the sequence no application is registered any more.
    EXPECT_FALSE(cApplication::existingApplication());
}

TEST_F(ApplicationRunnerTest, OtherStartUpStatusEndsWithoutRunning)
{
    // Confirmed is not OK, so the native run is left out and the start-up status is returned.
    // Shutdown and destruction still happen.
    EXPECT_EQ(runWith([] { return kExitStatusConfirmed; }), kExitStatusConfirmed);
    EXPECT_EQ(record.mCalls,
              (std::vector<std::string>{"initialize", "start-up", "shutdown", "application destroyed"}));
}

TEST_F(ApplicationRunnerTest, SingleInstanceEndsWhenAnotherRuns)
{
    // Start-up would return Failure, so the OK shows that it was never called. The native layer is
    // not initialized either, but it is shut down.
    EXPECT_EQ(runWith([] { return kExitStatusFailure; }, true, true), kExitStatusOK);
    EXPECT_EQ(record.mCalls, (std::vector<std::string>{"shutdown", "application destroyed"}));
}

TEST_F(ApplicationRunnerTest, FailuresOfEveryTypeGiveStatusTwo)
{
    // One failure for each kind of throw: the framework's exception, a standard one, a bare string
    // and an integer. The integer carries no text and is reported as "Unknown failure".
    std::vector<std::function<ExitStatus()>> const failures = {
        []() -> ExitStatus { throw cExceptionBase(cString("framework")); },
        []() -> ExitStatus { throw std::runtime_error("standard"); },
        []() -> ExitStatus { throw std::string("Duplicate identifier not allowed"); },
        []() -> ExitStatus { throw 5; },
    };
    // The record and the log are not emptied between the runs, so each list below holds four
    // entries in the order of the throws.
    for (auto const& failure : failures)
        EXPECT_EQ(runWith(failure), kExitStatusFailure);
    EXPECT_EQ(record.mReported,
              (std::vector<std::string>{"framework", "standard", "Duplicate identifier not allowed",
                                        "Unknown failure"}));
    EXPECT_EQ(logged, (std::vector<std::string>{"Error - framework", "Error - standard",
                                                "Error - Duplicate identifier not allowed",
                                                "Error - Unknown failure"}));
    // A throw during start-up does not skip the shutdown: four runs, four shutdowns.
    EXPECT_EQ(std::count(record.mCalls.begin(), record.mCalls.end(), "shutdown"), 4);
}

namespace
{
class cRecordingSpawner : public platform::foundation::Spawner
{
public:
    bool spawn(std::vector<std::string> const& arguments, bool newSession) override
    {
        mCalls.push_back(arguments);
        // Keeps the flag of the latest call only, while the argument lists of all calls are
        // collected.
        mNewSession = newSession;
        return true;
    }
    std::vector<std::vector<std::string>> mCalls;
    bool mNewSession = false;
};
} // namespace

TEST(ProcessServicesTest, OpenerAndRelaunchGetArgumentVectors)
{
    auto spawner = std::make_shared<cRecordingSpawner>();
    platform::foundation::setSpawner(spawner);
    // Contains spaces, quotes and characters that a shell would interpret. It must arrive
    // unchanged as a single argument.
    cString const address("https://example.org/a b?q=1&r=$(touch x);'\"");
    EXPECT_TRUE(openURL(address));
    EXPECT_FALSE(isRelaunchRequested());
    // Only marks the wish. The program is started by relaunch, so two spawns are counted in all.
    requestRelaunch();
    EXPECT_TRUE(isRelaunchRequested());
    EXPECT_TRUE(relaunch());
    platform::foundation::setSpawner(nullptr);

    ASSERT_EQ(spawner->mCalls.size(), 2u);
    EXPECT_EQ(spawner->mCalls[0], (std::vector<std::string>{"xdg-open", address.toStdString()}));
    // The relaunch passes the executable's path and no further arguments.
    EXPECT_EQ(spawner->mCalls[1], (std::vector<std::string>{platform::foundation::executablePath()}));
    // The flag comes from the last spawn, so it is the relaunch that asks for a new session.
    EXPECT_TRUE(spawner->mNewSession);
}
