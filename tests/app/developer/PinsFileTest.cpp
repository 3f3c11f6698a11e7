/*
 * Exercises writing, repairing and batch processing of pins files on real files. writePinsFile
 * makes a document from pin objects, processPinFile reads one, mends its pins and writes it back,
 * and processPinFiles and convertGLTFFolder work through several files and may ask whether to go
 * on. One rule runs through the tests: whatever fails, the file on disk is the old document or a
 * complete new one. Questions are caught either by a callback or by a replaced component factory.
 */
#include "app/developer/PinsFile.h"
#include "../../morphidex/MorphidexTestSupport.h"
#include "app/base/QRXProperty.h"
#include "app/developer/GLTFPins.h"
#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cQuestionOptions.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

// Gives each test a folder named after it, so that tests do not meet each other's files, and
// publishes the small anatomy, against whose structure names the repair compares labels.
class PinsFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QRXPropertyStore::setProperty(QRXProperty::kMorphidex,
                                      morphidexFixtures::loadDatabase(morphidexFixtures::smallAnatomy()));
        mFolder = std::filesystem::temp_directory_path() /
                  ("qrx-pins-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override
    {
        QRXPropertyStore::removeProperty(QRXProperty::kMorphidex);
        std::filesystem::remove_all(mFolder);
    }

    zopIO::cFile file(std::string const& name) const
    {
        return zopIO::cFile((mFolder / name).string().c_str());
    }
    void write(std::string const& name, std::string const& text) const
    {
        std::ofstream(mFolder / name) << text;
    }
    std::string read(std::string const& name) const
    {
        // A file that cannot be opened reads as an empty string, so comparing with expected text
        // also fails when the file is missing.
        std::ifstream in(mFolder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the repair with one file as both input and output, so the document has to be read in
    // full before it is replaced. A reported message fails the test. The returned text can be
    // passed in again to check that a second run is stable.
    std::string repair(std::string const& source)
    {
        write("in.json", source);
        std::string message;
        EXPECT_TRUE(Quoravex::processPinFile(file("in.json"), file("in.json"),
                                             [&](zopCore::cString const& m) { message = m.toStdString(); }));
        EXPECT_EQ(message, "");
        return read("in.json");
    }

    std::filesystem::path mFolder;
};

TEST_F(PinsFileTest, WritesTheIndentedDocument)
{
    json11::Json::array const pins{json11::Json::object{{"color", json11::Json::array{255, 0, 0}},
                                                        {"direction", json11::Json::array{0, 0, 0.5, 1}},
                                                        {"identifier", "A"},
                                                        {"label", json11::Json::object{{"name", "Tip"}}},
                                                        {"position", json11::Json::array{1, 2.5, 3}},
                                                        {"structureId", 6}}};
    ASSERT_TRUE(Quoravex::writePinsFile(pins, file("out.json")));
    // Arrays of numbers stay on one line, while objects and the list of pins are broken up. Keys
    // come out in alphabetical order, which puts "pins" before "version", and no line break
    // follows the last brace.
    EXPECT_EQ(read("out.json"), "{\n"
                                "  \"pins\": [\n"
                                "    {\n"
                                "      \"color\": [255, 0, 0],\n"
                                "      \"direction\": [0, 0, 0.5, 1],\n"
                                "      \"identifier\": \"A\",\n"
                                "      \"label\": {\n"
                                "        \"name\": \"Tip\"\n"
                                "      },\n"
                                "      \"position\": [1, 2.5, 3],\n"
                                "      \"structureId\": 6\n"
                                "    }\n"
                                "  ],\n"
                                "  \"version\": \"1.0\"\n"
                                "}");
    // No pins still make a complete document with an empty list, not an empty file.
    ASSERT_TRUE(Quoravex::writePinsFile({}, file("out.json")));
    EXPECT_EQ(read("out.json"), "{\n  \"pins\": [],\n  \"version\": \"1.0\"\n}");
}

// An output that is a link is replaced by the written file; the file it
// pointed to is left as it was.
TEST_F(PinsFileTest, AnOutputThatIsALinkIsReplacedNotWrittenThrough)
{
    // Had the write followed the link, this text would have been overwritten with the pins
    // document.
    write("victim.json", "mine");
    std::filesystem::create_symlink(mFolder / "victim.json", mFolder / "out.json");
    ASSERT_TRUE(Quoravex::writePinsFile({}, file("out.json")));
    EXPECT_EQ(read("victim.json"), "mine");
    // is_symlink looks at the entry itself and not at its target, so this shows that the link is
    // gone.
    EXPECT_FALSE(std::filesystem::is_symlink(mFolder / "out.json"));
    EXPECT_EQ(read("out.json"), "{\n  \"pins\": [],\n  \"version\": \"1.0\"\n}");
}

// Writes killed at random moments leave the old document or the new one, whole,
// and the next write removes the temporaries they left.
// QRX_PINS_KILL_RUNS sets the number of runs (the default keeps the suite short).
TEST_F(PinsFileTest, KilledWritesLeaveAWholeDocument)
{
    char const* text = std::getenv("QRX_PINS_KILL_RUNS");
    int const runs = text ? std::atoi(text) : 10;
    ASSERT_TRUE(Quoravex::writePinsFile({}, file("out.json")));
    for (int run = 0; run < runs; ++run)
    {
        // The child sends one byte through this pipe after its first write. The parent waits for
        // it, so the kill falls among the later writes and not in the child's start-up.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            json11::Json::array pins;
            // The loop has no end of its own: the child writes documents that grow by one pin a
            // round until it is killed, so it cannot run on into the parent's part of the test.
            for (int n = 0;; ++n)
            {
                pins.push_back(
                    json11::Json::object{{"identifier", "P" + std::to_string(n)}, {"structureId", 6}});
                Quoravex::writePinsFile(pins, file("out.json"));
                // _exit ends the child without the exit handlers and static destructors it
                // inherited from the test program.
                if (n == 0 && ::write(ready[1], "r", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own write end by now. If the child died before sending, the
        // read therefore returns 0 and fails the check instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "run " << run;
        ::close(ready[0]);
        // Spreads the kills over 0 to just under 20 milliseconds, the same way each time: runs 0
        // to 3 wait 0, 7919, 15838 and 3757 microseconds.
        std::this_thread::sleep_for(std::chrono::microseconds((run * 7919) % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so nothing writes to the file while it is read.
        std::string error;
        json11::Json const document = json11::Json::parse(read("out.json"), error);
        ASSERT_TRUE(error.empty() && document["pins"].is_array()) << "run " << run << ": " << error;
    }
    ASSERT_TRUE(Quoravex::writePinsFile({}, file("out.json")));
    for (auto const& entry : std::filesystem::directory_iterator(mFolder))
        EXPECT_EQ(entry.path().filename().string(), "out.json");
}

TEST_F(PinsFileTest, RepairGivesIdentifiersAndDropsLabelsThatFollowTheStructure)
{
    std::string const first = repair(R"({"other": 1, "pins": [
        {"identifier": "KEEP", "structureId": 6, "label": {"name": "Heart"}, "extra": true},
        {"identifier": 7, "structureId": 6, "label": {"name": "My heart"}},
        {"structureId": 65542, "label": {"name": "Heart"}, "position": [1, 2.5, 3]},
        {"structureId": 999},
        {"structureId": 7},
        "not a pin"]})");
    json11::Json const document = zopIO::parseJSONString(first);
    auto const& pins = document["pins"].array_items();
    // The string among the pins is kept as a pin with empty fields, so six entries go in and six
    // come out.
    ASSERT_EQ(pins.size(), 6u);
    // Only the pins are carried over: other keys of the document are lost, as is the "extra" key
    // of the first pin.
    EXPECT_TRUE(document["other"].is_null());
    // A missing colour, direction or position is written as null, but a dropped label leaves no
    // key at all. This label went because "Heart" is the name of structure 6.
    EXPECT_EQ(
        pins[0].dump(),
        R"({"color": null, "direction": null, "identifier": "KEEP", "position": null, "structureId": 6})");
    std::regex const uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    // Starts at 1 because the first pin keeps its own identifier. The second had the number 7,
    // which is no string and is replaced like a missing one.
    for (size_t i = 1; i < pins.size(); ++i)
        EXPECT_TRUE(std::regex_match(pins[i]["identifier"].string_value(), uuid)) << i;
    // This label differs from the structure's name, so it is somebody's own text and must survive.
    EXPECT_EQ(pins[1]["label"]["name"].string_value(), "My heart");
    // 65542 is looked up as 6 (16 bits) and written back unchanged.
    EXPECT_TRUE(pins[2]["label"].is_null());
    EXPECT_EQ(pins[2]["structureId"].int_value(), 65542);
    EXPECT_NE(first.find("\"position\": [1, 2.5, 3]"), std::string::npos);
    // No label, or an unknown structure: a label whose name is null.
    EXPECT_TRUE(pins[3]["label"].is_object());
    EXPECT_TRUE(pins[3]["label"]["name"].is_null());
    // No label on a known structure: the label follows it.
    EXPECT_TRUE(pins[4]["label"].is_null());
    EXPECT_TRUE(pins[5]["structureId"].is_null());
    // A second run changes nothing.
    EXPECT_EQ(repair(first), first);
}

TEST_F(PinsFileTest, FailuresAreReportedAndLeaveTheFile)
{
    std::string message;
    auto const keep = [&](zopCore::cString const& m) { message = m.toStdString(); };
    // A folder under the output's name makes the save fail, as a file cannot take its place.
    std::filesystem::create_directory(mFolder / "folder.json");
    EXPECT_FALSE(Quoravex::writePinsFile({}, file("folder.json"), keep));
    std::string const path = (mFolder / "folder.json").string();
    EXPECT_EQ(message, "The pin file \"" + path +
                           "\" was not saved; the file is as it was. Cannot open the file \"" + path +
                           "\" for writing: Is a directory.");

    write("broken.json", "{\"pins\": [");
    // Failing to read is thrown, whereas failing to write returns false and passes a message to
    // the callback. A caller has to handle both.
    EXPECT_THROW(Quoravex::processPinFile(file("broken.json"), file("broken.json"), keep),
                 zopCore::cExceptionBase);
    EXPECT_EQ(read("broken.json"), "{\"pins\": [");
}

// The message boxes of the pins files: each is answered with the last button of
// its option set, and its headline and set are kept.
class cLastButtonPanes : public zopUI::cNativeComponentFactory
{
public:
    // Records the box before answering it. The last button of a Yes and No set is No, which ends a
    // run over several files; a set without buttons is answered with 0.
    int showOptionPane(std::shared_ptr<zopUI::cOptionPaneOptions> const& options) override
    {
        mShown.emplace_back(options->title().toStdString(), options->optionType());
        zopUI::sOptionSet const set = zopUI::getOptionSet(options->optionType());
        return set.mCount > 0 ? set.mButtons[set.mCount - 1].mAnswer : 0;
    }
    std::vector<std::pair<std::string, int>> mShown;
};

// A failed save of a single file and a file that cannot be read are told with
// one OK button; a failed save in a run over several files asks Yes or No, and
// No stops the run.
TEST_F(PinsFileTest, TheBoxesOfferTheAnswersTheirMessagesTake)
{
    auto const panes = std::make_shared<cLastButtonPanes>();
    // The calls below pass no callback, so their boxes go through the factory and reach this
    // recorder.
    zopUI::cNativeComponentFactory::set(panes);
    constexpr int kOK = 4;
    constexpr int kYesNo = 2;

    std::filesystem::create_directory(mFolder / "folder.json");
    EXPECT_FALSE(Quoravex::writePinsFile({}, file("folder.json")));

    std::filesystem::path const root = mFolder / "gltf";
    std::filesystem::create_directories(root);
    // Folders stand where a-pins.json and b-pins.json would be written, so either conversion would
    // fail to save. Only one question is expected all the same: the answer No ends the run at the
    // first failure, whichever file comes first.
    for (char const* name : {"a", "b"})
    {
        std::ofstream(root / (std::string(name) + ".gltf")) << R"({"nodes": []})";
        std::filesystem::create_directory(root / (std::string(name) + "-pins.json"));
    }
    Quoravex::convertGLTFFolder(root);

    write("broken.json", "{\"pins\": [");
    Quoravex::processPinFiles({file("broken.json")});
    // Reset before the check, since the factory is shared and would otherwise serve later tests
    // too.
    zopUI::cNativeComponentFactory::set(nullptr);

    EXPECT_EQ(panes->mShown,
              (std::vector<std::pair<std::string, int>>{
                  {"Save Pin Error", kOK}, {"Save Pin Error - Continue?", kYesNo}, {"Pin File Error", kOK}}));
}

TEST_F(PinsFileTest, AddIdentifierStopsAtAFileItCannotRead)
{
    // The order matters: this file is finished before the broken one is met, and c.json comes
    // after it.
    write("a.json", R"({"pins": [{"identifier": "A", "structureId": 6, "label": {"name": "Heart"}}]})");
    write("b.json", "{\"pins\": [");
    write("c.json", R"({"pins": [{"structureId": 6}], "other": 1})");
    std::vector<std::string> questions;
    Quoravex::processPinFiles({file("a.json"), file("b.json"), file("c.json")},
                              [&](zopCore::cString const& headline, zopCore::cString const&, int)
                              {
                                  questions.push_back(headline.toStdString());
                                  return 1;
                              });
    EXPECT_EQ(questions, (std::vector<std::string>{"Pin File Error"}));
    EXPECT_NE(read("a.json").find("\"identifier\": \"A\""), std::string::npos);
    // The label repeated the structure's name, so its absence proves that this file was processed.
    EXPECT_EQ(read("a.json").find("label"), std::string::npos);
    EXPECT_EQ(read("b.json"), "{\"pins\": [");
    // A repair would have dropped this key; that it is still there shows the run never reached
    // c.json.
    EXPECT_NE(read("c.json").find("other"), std::string::npos);
}

// Pins files and glTF files past the bounds are refused with a message before
// their pins are made (a million pins took gigabytes), and nothing is written.
TEST_F(PinsFileTest, DocumentsPastTheBoundsAreRefusedUnread)
{
    // Joins copies of an item with commas: "{}" three times gives "{},{},{}". The reserve counts
    // one more character per copy for the comma, which saves regrowing the string over a million
    // rounds.
    auto const repeated = [](std::string const& item, size_t count)
    {
        std::string items;
        items.reserve((item.size() + 1) * count);
        for (size_t i = 0; i < count; ++i)
            items.append(i == 0 ? "" : ",").append(item);
        return items;
    };
    // Has just what a node needs to count as a pin, a rotation and a scale.
    std::string const pinNode = R"({"rotation": [0, 0, 0, 1], "scale": [1, 1, 1]})";
    // One more than allowed, the smallest count that must be refused.
    size_t const overCount = Quoravex::kMaximumPinsInADocument + 1;
    struct sCase
    {
        char const* mName;
        std::string mText;
        std::string mMessage;
    };
    // Two bounds are tried in both formats. A million items break the size bound: {"structureId":
    // 3} is 18 characters, so with commas big.json takes about 19 million bytes. The other two
    // files have to stay below that size, or the message about the number of pins would not be the
    // one that comes.
    sCase const cases[] = {
        {"big.json", R"({"pins": [)" + repeated(R"({"structureId": 3})", 1000000) + "]}",
         "MiB a pins document may take"},
        {"many.json", R"({"pins": [)" + repeated("{}", overCount) + "]}",
         "holds " + std::to_string(overCount) + " pins"},
        {"big.gltf", R"({"nodes": [)" + repeated(pinNode, 1000000) + "]}", "MiB a pins document may take"},
        {"many.gltf", R"({"nodes": [)" + repeated(pinNode, overCount) + "]}",
         "holds " + std::to_string(overCount) + " pins"},
    };
    for (sCase const& c : cases)
    {
        write(c.mName, c.mText);
        // The refusal arrives as an exception, whose text is compared below.
        std::string const message = messageOf(
            [&]
            {
                if (std::string_view(c.mName).ends_with(".gltf"))
                    Quoravex::convertGLTFFile(file(c.mName), file("out.json"));
                else
                    Quoravex::processPinFile(file(c.mName), file(c.mName));
            });
        EXPECT_NE(message.find(c.mMessage), std::string::npos) << c.mName << ": " << message;
        // The message has to begin with the full path, which tells the user which file of a run
        // was refused.
        EXPECT_EQ(message.rfind((mFolder / c.mName).string(), 0), 0u) << c.mName << ": " << message;
        // An unchanged size stands for an untouched file, without reading megabytes back.
        EXPECT_EQ(std::filesystem::file_size(mFolder / c.mName), c.mText.size()) << c.mName;
    }
    // Neither glTF case may leave an output, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(mFolder / "out.json"));
}

} // namespace
