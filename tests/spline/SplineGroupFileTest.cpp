/*
 * Takes spline groups through their JSON file format: text is written to a temporary folder, read
 * into a group, linked through a database, saved, and read again. Attachments name their parent
 * spline by id and may point into another group, so they are resolved in a second step,
 * createSplinedStructure, once the database holds the groups involved. The failure test pins the
 * exact messages and shows which faults appear on reading and which on linking.
 */
#include "geometry/tubes/cCylindricalSpline.h"
#include "spline/SplineGroupJSON.h"
#include "spline/cSplineDatabase.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using zopSpline::cSplineDatabase;
using zopSpline::cSplineGroup;

// Builds the JSON of one spline with four control points at x = 0 to 3 and the given y. The extra
// text goes in just before the closing brace, so it must start with its own comma, as in ",
// \"flipped\": true".
std::string splineText(char const* uuid, int anatomyId, float y, std::string const& extra = "")
{
    std::string points;
    for (int i = 0; i < 4; ++i)
        points += std::string(i ? "," : "") + "{\"point\": [" + std::to_string(i) + ", " + std::to_string(y) +
                  ", 0], \"radius\": 1, \"up\": [0, 1, 0]}";
    return std::string("{\"id\": \"") + uuid + "\", \"anatomyId\": " + std::to_string(anatomyId) +
           ", \"controlPoints\": [" + points + "]" + extra + "}";
}

struct sFixture
{
    TempFolder mFolder;
    std::shared_ptr<zopMorphidex::cMorphidex> mMorphidex = std::make_shared<zopMorphidex::cMorphidex>();

    sFixture()
    {
        mMorphidex->addStructure(std::make_shared<zopMorphidex::cStructure>(7, "Vein", "V", 0));
        mMorphidex->addStructure(std::make_shared<zopMorphidex::cStructure>(8, "Artery", "A", 0));
    }

    // Writes the content under the given name and reads it back as a group. An existing file of
    // that name is replaced, and exceptions from the reader pass through to the caller.
    std::shared_ptr<cSplineGroup> read(std::string const& name, std::string const& content)
    {
        mFolder.write(name, content);
        return zopSpline::readSplineGroupFile(zopIO::cFile(mFolder.path(name).c_str()), mMorphidex);
    }
};

TEST(SplineGroupFile, ReadBuildSaveAndReadAgain)
{
    sFixture f;
    EXPECT_EQ(nullptr, f.read("null.json", "null"));
    auto const other = f.read("other.json", "{\"splines\": [" + splineText("C-1", 8, 5) + "]}");
    // The head attachment names "a-1" while the spline is "A-1", so ids must match without regard
    // to case. The tail attachment names C-1, which lives in the other file. The third spline
    // repeats A-1 with another structure, and the first one wins.
    auto const group = f.read(
        "group.json",
        "{\"name\": \"Veins\", \"textureImageFile\": \"tex/vein.png\", \"textureRepeatLength\": 12.5, "
        "\"splines\": [" +
            splineText("A-1", 7, 0, ", \"flipped\": true") + "," +
            splineText(
                "B-1", 7, 2,
                ", \"headAttachment\": {\"id\": \"a-1\", \"t\": 0.5}, \"tailAttachment\": {\"id\": \"C-1\", "
                "\"t\": 0.25}") +
            "," + splineText("A-1", 8, 9) + "]}");
    ASSERT_TRUE(group);
    // Group ids count up by one in the order in which the groups are read.
    EXPECT_EQ(other->getId() + 1, group->getId());
    ASSERT_EQ(2u, group->getSplines().count()) << "the repeated id is dropped";
    EXPECT_TRUE(group->getSplines()[0]->isFlipped());
    EXPECT_FALSE(group->isModified());
    EXPECT_FLOAT_EQ(12.5f, group->getTextureRepeatLength());
    // The path in the file is relative to the folder of the group file, not to the working
    // directory.
    EXPECT_EQ(f.mFolder.path("tex/vein.png"), group->getTextureImageFile().localPath());

    cSplineDatabase database;
    database.setMorphidex(f.mMorphidex);
    zopCore::cArray<std::shared_ptr<cSplineGroup>> groups;
    groups.append(group);
    groups.append(other);
    // Must come before createSplinedStructure, which finds the parent C-1 of the other group
    // through the database.
    database.setGroups(groups, nullptr);
    group->createSplinedStructure(database);
    auto const b = group->getSplines()[1];
    float t = 0;
    EXPECT_EQ(group->getSplines()[0], group->getAttachedSpline(database, b, 0, t));
    EXPECT_FLOAT_EQ(0.5f, t);
    EXPECT_EQ(other->getSplines()[0], group->getAttachedSpline(database, b, 1));
    // End 0 is the head and 1 the tail; a number that is neither gives null instead of failing.
    EXPECT_EQ(nullptr, group->getAttachedSpline(database, b, 2));

    group->setModified(true);
    group->save(database);
    EXPECT_FALSE(group->isModified());
    std::string const saved = f.mFolder.read("group.json");
    auto const again =
        zopSpline::readSplineGroupFile(zopIO::cFile(f.mFolder.path("group.json").c_str()), f.mMorphidex);
    EXPECT_FLOAT_EQ(12.5f, again->getTextureRepeatLength());
    EXPECT_EQ(f.mFolder.path("tex/vein.png"), again->getTextureImageFile().localPath());
    ASSERT_EQ(2u, again->getSplines().count());
    // The saved file, read in place of the group, writes the same text again.
    zopCore::cArray<std::shared_ptr<cSplineGroup>> reloaded;
    reloaded.append(again);
    reloaded.append(other);
    // The database must hold the reloaded group before it is linked, since its attachments are
    // looked up there again.
    database.setGroups(reloaded, nullptr);
    again->createSplinedStructure(database);
    // Comparing whole texts works because json11 keeps object keys sorted, so equal content gives
    // equal text.
    EXPECT_EQ(saved, zopSpline::splineGroupToJSON(*again, database).dump());

    json11::Json const both = zopSpline::splineGroupsToJSON("All", reloaded, database);
    // Two splines from the reloaded group and one from the other.
    EXPECT_EQ(3u, both["splines"].array_items().size());
    again->getSplines()[1]->setSplineNumber(4);
    json11::Json const record = zopSpline::splineRecordToJSON(*again->getSplines()[1]);
    // A record identifies the spline by its number, unlike the group file, which uses the UUID
    // text.
    EXPECT_EQ(4, record["id"].int_value());
    EXPECT_EQ(again->getId(), record["groupId"].int_value());
    // The spline does have a head attachment, but a record leaves it out.
    EXPECT_TRUE(record["headAttachment"].is_null());
}

TEST(SplineGroupFile, Failures)
{
    sFixture f;
    struct sCase
    {
        std::string content;
        char const* message;
    };
    // The first two cases each lack one required field. The texture cases leave the group's folder
    // by a relative and by an absolute path, and the message must quote the path as the file gives
    // it.
    for (sCase const& c :
         {sCase{"{\"splines\": [{\"id\": \"x\"}]}", "Spline must have anatomyId"},
          sCase{"{\"splines\": [{\"anatomyId\": 7}]}", "Spline must have id"},
          sCase{"{\"splines\": [" + splineText("x", 99, 0) + "]}", "Structure with id 99 not found"},
          sCase{"{\"textureImageFile\": \"../escape.png\"}",
                "Texture image file '../escape.png' does not lie within the folder of the spline group."},
          sCase{"{\"textureImageFile\": \"/etc/passwd\"}",
                "Texture image file '/etc/passwd' does not lie within the folder of the spline group."}})
        EXPECT_EQ(c.message, messageOf([&] { f.read("bad.json", c.content); }));

    // Reading succeeds although no spline Z exists, because the parent could still come from
    // another group. The error is raised when the group is linked.
    auto const dangling = f.read(
        "dangling.json",
        "{\"splines\": [" + splineText("A", 7, 0, ", \"headAttachment\": {\"id\": \"Z\", \"t\": 0}") + "]}");
    cSplineDatabase database;
    zopCore::cArray<std::shared_ptr<cSplineGroup>> groups;
    groups.append(dangling);
    database.setGroups(groups, nullptr);
    EXPECT_EQ("Invalid Spline Attachment: parent spline with ID Z not found",
              messageOf([&] { dangling->createSplinedStructure(database); }));
    // A repeat length of the wrong JSON type is not an error: the string "12" is ignored and the
    // default of 100 stays.
    EXPECT_FLOAT_EQ(100.0f,
                    f.read("plain.json", "{\"textureRepeatLength\": \"12\"}")->getTextureRepeatLength());
}

} // namespace
