/*
 * Takes the application through its start-up stages and checks what each leaves behind. initialize
 * reads the first-pass options, publishes the managers in the property store and opens the
 * preferences; processCommandLine then walks the arguments, and applicationStarted tells the user
 * about problems held back until then. The application made by the fixture records what it tells,
 * sees and receives in mTold, mSeen and mErrors. Tests without the fixture cover colour parsing
 * and the error class. A test that needs several applications must release one and destroy the
 * instance before making the next.
 */
#include "../../support/ExceptionMessage.h"
#include "FileOccupants.h"
#include "ShellTestApplication.h"
#include "WaitFor.h"
#include "app/base/QRXProperty.h"
#include "app/base/cQuoravexError.h"
#include "app/shell/CommandLineOptions.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cXRStateController.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "math/Color3.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cPreferences.h"
#include "utilities/cPreferencesJSON.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using shelltest::cShellTest;

namespace
{

using ApplicationTest = cShellTest;

TEST_F(ApplicationTest, InitializePublishesTheManagersInOrderAfterTheDefaultsAndNamesThePreferencesFile)
{
    std::vector<int> published;
    std::vector<QRXProperty> const followed = {QRXProperty::kTableLayout,
                                               QRXProperty::kPlaneManager,
                                               QRXProperty::kSharedStateManager,
                                               QRXProperty::kFavoritesManager,
                                               QRXProperty::kClassroomManager,
                                               QRXProperty::kPinManager,
                                               QRXProperty::kSynchronizedStateClient,
                                               QRXProperty::kXRStateController};
    // Connected before the application is made, so that no publication is missed. The fixture's
    // address serves as the key for disconnecting below.
    for (QRXProperty id : followed)
        QRXPropertyStore::getPropertyEvent(id).connect(this, [&](QRXProperty changed, boost::any)
                                                       { published.push_back(static_cast<int>(changed)); });
    std::vector<std::string> lines;
    // The writer refers to the local list, so the previous one is put back as soon as initialize
    // returns.
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    auto app = application();
    EXPECT_TRUE(app->initialize(zopCore::cString()));
    platform::foundation::setSystemLogWriter(previous);
    // The store outlives this test and its handlers refer to the local vector, so they have to be
    // taken out before it goes.
    for (QRXProperty id : followed)
        QRXPropertyStore::getPropertyEvent(id).disconnect(this);

    // Eight properties are followed but nine events arrive, because the one numbered 58 is
    // published twice. The numbers are enumerator values, so renumbering QRXProperty changes this
    // list even if the order of start-up stays the same.
    EXPECT_EQ(published, (std::vector<int>{58, 58, 33, 35, 30, 27, 44, 36, 43}));
    EXPECT_TRUE(app->getPlaneManager());
    EXPECT_EQ(
        QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cPlaneManager>>(QRXProperty::kPlaneManager),
        app->getPlaneManager());
    EXPECT_EQ(lines, std::vector<std::string>()) << "nothing is missing from the build";
    EXPECT_TRUE(QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cXRStateController>>(
        QRXProperty::kXRStateController));
    EXPECT_EQ(zopUtilities::cPreferences::getDefaultFileName(), zopCore::cString("preferences-v6.json"));
    auto const file = zopUtilities::cPreferences::getUserPreferences()->getFile();
    // The configuration folder lies inside the test's own folder, so the user's real preferences
    // are not touched.
    EXPECT_EQ(file.localPath(), mFolder.path("XDG_CONFIG_HOME/Quoravex/preferences-v6.json"));
    EXPECT_EQ(Quoravex::cQuoravex::getInstance(), app);
}

TEST_F(ApplicationTest, FirstPassOptionsOverrideTheDefaults)
{
    // "-lesson-index" is followed by another option instead of an address. The property then
    // becomes an empty string, not the default address, and "-develop" is not swallowed as its
    // value.
    application({"-debug", "-disable-thumbnails", "-xr-lite-support", "-lesson-index", "-develop",
                 "-background-color", "#FF8000"})
        ->initialize(zopCore::cString());
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kDebugOptions));
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kThumbnails));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kHeadsetBudgetReadout));
    EXPECT_EQ(QRXPropertyStore::getProperty<zopCore::cString>(QRXProperty::kLessonIndexAddress),
              zopCore::cString());
    auto const color = QRXPropertyStore::getProperty<zopMath::Color3<float>>(QRXProperty::kBackgroundColor);
    EXPECT_FLOAT_EQ(color.red, 1.0f);
    // 0x80 is 128, and 128 / 255 gives 0.50196; FF gives 1 and 00 gives 0.
    EXPECT_NEAR(color.green, 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(color.blue, 0.0f);
}

TEST_F(ApplicationTest, WithoutOptionsThePropertiesKeepTheirDefaults)
{
    application()->initialize(zopCore::cString());
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kDebugOptions));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kThumbnails));
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowLabels));
    EXPECT_FLOAT_EQ(QRXPropertyStore::getProperty<float>(QRXProperty::kSliceWidth), 300.0f);
    // The default address applies when the option is absent; a bare "-lesson-index", as in the
    // test before, replaces it with an empty string.
    EXPECT_EQ(QRXPropertyStore::getProperty<zopCore::cString>(QRXProperty::kLessonIndexAddress),
              zopCore::cString("https://www.quoravex.org/"));
}

TEST(BackgroundColorTest, OnlyHashAndSixOrEightHexDigitsAreAccepted)
{
    auto const color = Quoravex::backgroundColorFromText(zopCore::cString("#FF800080"));
    // Case does not matter, and the last two of eight digits have no effect on the colour.
    EXPECT_EQ(color, Quoravex::backgroundColorFromText(zopCore::cString("#ff8000")));
    // The seventh and eighth characters are not even checked for being hexadecimal. The first six
    // give 0x33 = 51, 0x66 = 102 and 0x99 = 153, which over 255 are 0.2, 0.4 and 0.6.
    auto const ignored = Quoravex::backgroundColorFromText(zopCore::cString("#336699ZZ"));
    EXPECT_FLOAT_EQ(ignored.red, 0.2f);
    EXPECT_FLOAT_EQ(ignored.green, 0.4f);
    EXPECT_FLOAT_EQ(ignored.blue, 0.6f);
    // In turn: no hash, four digits, empty text, a wrong digit among the first six, nine digits,
    // and eight digits without the hash. The message repeats the refused text unchanged.
    for (char const* bad : {"FF8000", "#FF80", "", "#GG8000", "#FF8000800", "FF800080"})
        EXPECT_EQ(messageOf([&] { Quoravex::backgroundColorFromText(zopCore::cString(bad)); }),
                  std::string("Invalid color string: ") + bad);
}

// An option nothing reads is named on standard error, once, and the program
// goes on; "--help" and "--version" are answered and end it with 0.
TEST_F(ApplicationTest, TheCommandLineAnswersHelpVersionAndNamesUnknownOptions)
{
    auto const answer = [](std::vector<std::string> const& list, std::string& out, std::string& err)
    {
        zopCore::cArray<zopCore::cString> arguments;
        // The first argument is the program's path; its last part, "quoravex", is the name that
        // appears in the messages.
        arguments.append(zopCore::cString("/usr/bin/quoravex"));
        for (std::string const& argument : list)
            arguments.append(zopCore::cString(argument));
        std::ostringstream outStream;
        std::ostringstream errStream;
        auto const code = Quoravex::answerCommandLine(
            arguments, [] { return std::string("1.2.3"); }, outStream, errStream);
        // Both texts are replaced on each call, so a check sees the output of the latest call
        // alone.
        out = outStream.str();
        err = errStream.str();
        return code;
    };
    std::string out;
    std::string err;
    // "640" belongs to "-winW", and "x" and "file.qbm" are not options, so none of them is
    // reported. The second "-frobnicate" adds no second line. An empty optional means the program
    // should go on, while a number is the code to exit with.
    EXPECT_EQ(answer({"-winW", "640", "-frobnicate", "x", "file.qbm", "-frobnicate",
                      "--display-monitor-names", "-Debug", "-url", "-not-an-option"},
                     out, err),
              std::nullopt);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "quoravex: unknown option -frobnicate ignored (quoravex --help lists the options)\n"
                   "quoravex: unknown option -Debug ignored (quoravex --help lists the options)\n")
        << "names are exact; what follows -url is the link";
    EXPECT_EQ(answer({"-debug", "--", "--frobnicate", "--help"}, out, err), std::nullopt)
        << "after -- come files and links";
    EXPECT_EQ(err, "");
    // The request is found behind another option, and the version text comes from the function
    // passed in.
    EXPECT_EQ(answer({"-debug", "--version"}, out, err), 0);
    EXPECT_EQ(out, "Quoravex 1.2.3\n");
    // "es" is taken as the value of "-locale", and "-h" is answered with the usage text.
    EXPECT_EQ(answer({"-locale", "es", "-h"}, out, err), 0);
    EXPECT_EQ(out, Quoravex::usageText("quoravex"));
    EXPECT_NE(out.find("\n  -lesson-index ADDRESS"), std::string::npos) << out;
}

// A colour that cannot be read leaves the default background; start-up goes on
// and the user is told, once, when the application has started.
TEST_F(ApplicationTest, ABadBackgroundColorIsRefusedAndStartUpGoesOn)
{
    for (std::vector<std::string> const& arguments :
         {std::vector<std::string>{"-background-color", "-debug"},
          std::vector<std::string>{"-background-color", "#GG0000"}})
    {
        auto app = application(arguments);
        EXPECT_TRUE(app->initialize(zopCore::cString()));
        // Black is the default, so the refused text has changed nothing.
        EXPECT_EQ(QRXPropertyStore::getProperty<zopMath::Color3<float>>(QRXProperty::kBackgroundColor),
                  zopMath::Color3<float>(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(app->mTold.empty()) << "told once the window is up";
        app->applicationStarted();
        // The second call checks that the message is dropped once told; without that the list
        // would hold two.
        app->applicationStarted();
        ASSERT_EQ(app->mTold.size(), 1u);
        EXPECT_EQ(app->mTold[0].first, "The background colour was not changed");
        EXPECT_NE(app->mTold[0].second.find("is not a colour"), std::string::npos);
        // The next round makes another application, so this one is released first and then the
        // process-wide instance is destroyed.
        app.reset();
        zopCore::cApplication::destroyApplication();
    }
}

// A preferences file that cannot be used (damaged, or past the store's bound)
// is kept beside a fresh one: start-up goes on with the defaults and the user is
// told, once, when the application has started.
TEST_F(ApplicationTest, APreferencesFileSetAsideIsToldOnceStarted)
{
    std::filesystem::path const file = mFolder.path("XDG_CONFIG_HOME/Quoravex/preferences-v6.json");
    struct sCase
    {
        std::string mContent;
        char const* mProblem;
    };
    sCase const cases[] = {
        {"{\"EULAHash\": damaged", "is damaged"},
        {"{\"EULAHash\": \"" + std::string(size_t(zopUtilities::cPreferencesJSON::kMaximumFileBytes), 'x') +
             "\"}",
         "is larger than 4 MiB"},
    };
    for (sCase const& c : cases)
    {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the application looks for it.
        std::ofstream(file) << c.mContent;
        auto app = application();
        EXPECT_TRUE(app->initialize(zopCore::cString()));
        EXPECT_FALSE(zopUtilities::cPreferences::getUserPreferences()->has("EULAHash")) << c.mProblem;
        EXPECT_TRUE(app->mTold.empty()) << "told once the window is up";
        app->applicationStarted();
        app->applicationStarted();
        ASSERT_EQ(app->mTold.size(), 1u) << c.mProblem;
        EXPECT_EQ(app->mTold[0].first, "Your preferences could not be read");
        EXPECT_NE(app->mTold[0].second.find(c.mProblem), std::string::npos) << app->mTold[0].second;
        std::ifstream kept(file.string() + ".damaged");
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of content.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == c.mContent) << "nothing is lost";
        // Removed so that the next round cannot pass by finding the copy set aside in this one.
        std::filesystem::remove(file.string() + ".damaged");
        app.reset();
        zopCore::cApplication::destroyApplication();
    }
}

// What cannot be read in the preferences file's place (no file, or a file the
// user may not read) does not stop the start-up: the defaults are used and the
// user is told once started, whether it was set aside or left as it was.
TEST_F(ApplicationTest, APreferencesFileThatCannotBeReadIsToldOnceStarted)
{
    std::filesystem::path const file = mFolder.path("XDG_CONFIG_HOME/Quoravex/preferences-v6.json");
    std::string const content = R"({"EULAHash": "kept"})";
    for (file_occupants::sCase const& c : file_occupants::kCases)
    {
        SCOPED_TRACE(c.mName);
        // Whatever occupied the place in the round before, set aside or not, is cleared away with
        // its folder.
        std::filesystem::remove_all(file.parent_path());
        if (!file_occupants::make(file, c.mKind, content))
        {
            // Run as root, every case has to be made, so a failure here fails the test; another
            // user skips the case.
            ASSERT_NE(::geteuid(), 0u) << "could not make it";
            continue; // another user's file needs root
        }
        {
            // Root passes over file mode bits on Linux, so an unreadable file would still open for
            // it. This object lives for the inner block alone, and the application is gone before
            // it ends; the check of the file comes afterwards.
            cWithoutFileModeOverride const asAUser;
            auto app = application();
            EXPECT_NO_THROW(app->initialize(zopCore::cString()));
            EXPECT_FALSE(zopUtilities::cPreferences::getUserPreferences()->has("EULAHash"));
            app->applicationStarted();
            ASSERT_EQ(app->mTold.size(), 1u);
            EXPECT_EQ(app->mTold[0].first, "Your preferences could not be read");
            EXPECT_NE(app->mTold[0].second.find(c.mTold), std::string::npos) << app->mTold[0].second;
            app.reset();
            zopCore::cApplication::destroyApplication();
        }
        // A case that is set aside is looked for under the ".damaged" name, the others at the
        // first path; in both the occupant has to be intact.
        EXPECT_TRUE(file_occupants::isWhole(c.mSetAside ? file.string() + ".damaged" : file.string(), c.mKind,
                                            content));
    }
}

// A preference change that a save drops (it would take the file past its
// bound) is told over the window, once, as the save finds it.
TEST_F(ApplicationTest, APreferenceChangeThatCannotBeKeptIsTold)
{
    auto app = application();
    app->initialize(zopCore::cString());
    auto const store = std::dynamic_pointer_cast<zopUtilities::cPreferencesJSON>(
        zopUtilities::cPreferences::getUserPreferences());
    ASSERT_TRUE(store);
    // The value alone is as long as the largest permitted file, so with its key and quotes it
    // cannot fit.
    std::string const huge(size_t(zopUtilities::cPreferencesJSON::kMaximumFileBytes), 'x');
    for (char const* key : {"first", "second"})
    {
        // Two changes are refused in two separate saves, yet a single message is expected below.
        store->setPreference(zopCore::cString(key), zopCore::cString(huge));
        store->flush();
    }
    // The saver thread may have saved first: what it told is handed to the
    // main loop.
    EXPECT_TRUE(waitFor(
        [&]
        {
            // A message handed over by the saver thread is delivered when the main loop runs, so
            // the loop is run on each try until something has been told.
            platform::foundation::MainLoop::main().runUntilIdle();
            return !app->mTold.empty();
        }));
    ASSERT_EQ(app->mTold.size(), 1u);
    EXPECT_EQ(app->mTold[0].first, "Your preferences could not be saved");
    EXPECT_NE(app->mTold[0].second.find("A change to your preferences could not be kept"), std::string::npos)
        << app->mTold[0].second;
}

TEST_F(ApplicationTest, SecondPassVisitsEveryArgumentUntilAHandlerConsumesTheRest)
{
    auto app = application({"a", "-url", "x-qrx://a", "b"});
    app->processCommandLine(app->getArguments(), false);
    // The program's name and the value after "-url" are visited like the other arguments; this
    // pass does not pair an option with its value by itself.
    EXPECT_EQ(app->mSeen, (std::vector<std::string>{"quoravex", "a", "-url", "x-qrx://a", "b"}));

    app->mSeen.clear();
    // Once the handler takes the rest at "-url", the link and "b" are no longer visited.
    app->mConsumeAfter = "-url";
    app->processCommandLine(app->getArguments(), false);
    EXPECT_EQ(app->mSeen, (std::vector<std::string>{"quoravex", "a", "-url"}));
}

TEST_F(ApplicationTest, AskCopiesTheSuppressionBoxBackAndTheBaseAnswersThreeUnasked)
{
    auto app = application();
    app->mTickBox = true;
    zopUI::cQuestionOptions options(zopCore::cString("message"), zopCore::cString("title"), 2, 4);
    // The answer 4 comes from the test application. The tick it sets must also reach the caller's
    // own options, which the next line reads.
    EXPECT_EQ(app->ask(options), 4);
    EXPECT_TRUE(options.checked());
    // The qualified name bypasses the override and calls the base version, which answers 3 without
    // asking.
    EXPECT_EQ(app->cQuoravex::askQuestion(options.clone()), 3);
}

TEST_F(ApplicationTest, EveryDispatchedErrorReachesTheSystemLogAndTheHandler)
{
    std::vector<std::string> lines;
    auto previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    auto app = application();
    app->initialize(zopCore::cString());
    // Lines written during start-up are dropped, so the list compared below holds the reported
    // error alone.
    lines.clear();
    zopCore::cErrorProducer producer;
    producer.reportError(zopCore::cString("disk full"));
    // Restored before the ASSERT, which can leave the test early and would leave a writer pointing
    // at a list that no longer exists.
    platform::foundation::setSystemLogWriter(previous);

    ASSERT_EQ(app->mErrors.size(), 1u);
    EXPECT_EQ(lines, (std::vector<std::string>{"disk full"}));
}

TEST(QuoravexErrorTest, DetailsAreSetOnlyWhenGivenAndCopiesKeepTheClass)
{
    // With -1 in third place the detail stays empty; with 418 in the same place, below, it becomes
    // a text. The message is looked up by its number, 327.
    Quoravex::cQuoravexError const numbered(2, 327, -1);
    EXPECT_EQ(numbered.getMessage(), zopCore::cNativeLocalization::getString(327));
    EXPECT_FALSE(numbered.getMessage().isEmpty());
    EXPECT_TRUE(numbered.getDetail().isEmpty());
    EXPECT_EQ(numbered.getCode(), -1);
    EXPECT_EQ(Quoravex::cQuoravexError(2, 327, 418).getDetail(), zopCore::cString("Quoravex"));

    Quoravex::cQuoravexError const texts(1, zopCore::cString("m"), zopCore::cString());
    EXPECT_TRUE(texts.getDetail().isEmpty());
    Quoravex::cQuoravexError const detailed(3, zopCore::cString("m"), zopCore::cString("d"));
    EXPECT_EQ(detailed.getDetail(), zopCore::cString("d"));

    auto const copy = detailed.copy();
    // copy() hands back a pointer to a more general type, so the cast is what proves that the
    // derived class survived along with its level and detail.
    EXPECT_TRUE(std::dynamic_pointer_cast<Quoravex::cQuoravexError>(copy));
    EXPECT_EQ(copy->getLevel(), 3);
    EXPECT_EQ(copy->getDetail(), zopCore::cString("d"));
    // An object built from a plain cError must copy as the derived class too.
    EXPECT_TRUE(std::dynamic_pointer_cast<Quoravex::cQuoravexError>(
        Quoravex::cQuoravexError(zopCore::cError(0, zopCore::cString("plain"))).copy()));
}

TEST_F(ApplicationTest, ProtectedTextsComeBackOnlyWithTheInstallationKey)
{
    auto app = application();
    // The accented letter makes the round trip cover text outside ASCII.
    zopCore::cString const secret("classroom key é");
    zopCore::cString const stored = app->protectText(secret);
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, secret);
    EXPECT_EQ(app->recoverText(stored), secret);

    // Input that cannot be recovered gives an empty text and no exception. The first is not
    // base64; the second is, but protectText did not produce it.
    EXPECT_TRUE(app->recoverText(zopCore::cString("not base64 !")).isEmpty());
    EXPECT_TRUE(app->recoverText(zopCore::cString("AAAA")).isEmpty());
    // A new, empty key store takes the place of the one that held the key, so the text that was
    // recovered above now comes back empty. This has to come last, as the earlier round trip needs
    // the first store.
    zopCrypto::cKeyStore::setInstance(std::make_shared<zopCrypto::cMemoryKeyStore>());
    EXPECT_TRUE(app->recoverText(stored).isEmpty());
}

} // namespace
