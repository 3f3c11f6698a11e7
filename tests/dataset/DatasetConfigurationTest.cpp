/*
 * Checks how the JSON of a dataset and of a models index becomes configuration values:
 * orientations, defaults, volume lists and the limits on paths. Tests hand literal JSON to the
 * readers and look at the resulting fields, so the files named in it need not exist. A name or
 * description of the wrong type falls back to empty text, while orientations without a usable
 * direction and paths that leave the dataset throw, and messageOf turns that into text to compare.
 */
#include "dataset/DatasetConfiguration.h"

#include "ExceptionMessage.h"
#include "JsonText.h"

#include <gtest/gtest.h>

#include <string>

using zopImaging::readDatasetConfiguration;
using zopImaging::readModelsIndex;
using zopImaging::sDatasetConfiguration;
using Quaternion = zopMath::QuaternionT<float>;

namespace
{

sDatasetConfiguration read(std::string const& text)
{
    return readDatasetConfiguration(parseJson(text));
}

// Compares the components with their signs. A quaternion and its negative are the same rotation
// but fail here, so a caller has to allow for the sign itself.
void expectNear(Quaternion const& actual, Quaternion const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    EXPECT_NEAR(actual.w, expected.w, 1e-6f);
}

// The name 'o' stands in for the configuration key and comes back in the error text.
Quaternion orientation(char const* right, char const* up)
{
    return zopImaging::readOrientation(json11::Json::object{{"right", right}, {"up", up}}, "o");
}

TEST(DatasetConfiguration, orientationLettersAndWords)
{
    sDatasetConfiguration defaults = read("{}");
    expectNear(orientation("L", "A"), defaults.mTransverseOrientation);
    expectNear(orientation("L", "S"), defaults.mCoronalOrientation);
    // Full words give the same rotation as the single letters.
    expectNear(orientation("Left", "Superior"), defaults.mCoronalOrientation);
    expectNear(orientation("P", "S"), Quaternion(0.5f, -0.5f, 0.5f, -0.5f));

    // The stored default is the same rotation as the letters give, all signs reversed.
    Quaternion sagittal = orientation("P", "S");
    Quaternion stored = defaults.mSagittalOrientation;
    expectNear(sagittal, Quaternion(-stored.x, -stored.y, -stored.z, -stored.w));
}

TEST(DatasetConfiguration, orientationWithoutDirectionIsRefused)
{
    // 'A' with 'A' is one direction twice, and 'R' with 'L' are two ends of one axis; neither pair
    // fixes a rotation. The other two pairs hold unknown names: words in lower case are not
    // accepted.
    for (auto const& [right, up] : {std::pair{"A", "A"}, {"R", "L"}, {"left", "superior"}, {"L", "up"}})
        EXPECT_EQ(messageOf([&] { orientation(right, up); }),
                  "Orientation 'o' must give two directions that are known and not parallel.")
            << right << " " << up;
    // A direction can be absent in three ways: no key, empty text, or a number in place of text.
    // All three give this message and not the one about unknown directions, and it names the key
    // at fault.
    for (char const* text :
         {R"({"coronalOrientation":{"up":"S"}})", R"({"coronalOrientation":{"right":"","up":"S"}})",
          R"({"coronalOrientation":{"right":"L","up":5}})"})
        EXPECT_EQ(messageOf([&] { read(text); }),
                  "Orientation 'coronalOrientation' must give the directions 'right' and 'up'.")
            << text;
}

TEST(DatasetConfiguration, readsKeysAndDefaults)
{
    sDatasetConfiguration c = read(R"({"name":"Body","description":5,"identifier":"body","version":"2.1",
        "thumbnail":"img/t.png","partialKey":"k","partialKeyIdentifier":"kid","encryptionKeySalt":"salt.bin",
        "transverseOrientation":{"right":"R","up":"A"},"maskVolume":"mask.vol","models":"models/index.json",
        "colorTable":"colors.json","structureIdentifiableObjectIdMap":"map.json","pins":"pins/","extra":[1]})");
    EXPECT_EQ(c.mName.toStdString(), "Body");
    // The description in the JSON is the number 5, and a value that is not text is read as empty.
    EXPECT_EQ(c.mDescription.toStdString(), "");
    EXPECT_EQ(c.mReference.getIdentifier().toStdString(), "body");
    EXPECT_EQ(c.mReference.getVersion().toString().toStdString(), "2.1");
    EXPECT_EQ(c.mThumbnail->text(), "img/t.png");
    EXPECT_EQ(*c.mPartialKey, "k");
    EXPECT_EQ(c.mPartialKeyIdentifier->toStdString(), "kid");
    EXPECT_EQ(c.mEncryptionKeySalt->text(), "salt.bin");
    expectNear(c.mTransverseOrientation, orientation("R", "A"));
    EXPECT_TRUE(c.mColorVolumes.empty());
    EXPECT_EQ(c.mMaskVolume.text(), "mask.vol");
    EXPECT_EQ(c.mModels.text(), "models/index.json");
    EXPECT_EQ(c.mColorTable.text(), "colors.json");
    EXPECT_EQ(c.mStructureMap.text(), "map.json");
    EXPECT_EQ(c.mPins.text(), "pins/");
    // The 'version' key went into the reference above. The dataset version is a separate value and
    // keeps its default here.
    EXPECT_EQ(c.mDatasetVersion.toStdString(), "1.0");
    // Keys that the reader has no field for stay reachable through the kept document.
    EXPECT_TRUE(c.mDocument["extra"].is_array());

    sDatasetConfiguration bare = read(R"({"name":3,"partialKey":"k","partialKeyIdentifier":null})");
    EXPECT_EQ(bare.mName.toStdString(), "");
    // A partial key counts only together with its identifier: that is null here, so the key is
    // dropped although it is given.
    EXPECT_FALSE(bare.mPartialKey);
    EXPECT_FALSE(bare.mEncryptionKeySalt);
    EXPECT_FALSE(bare.mThumbnail);
}

TEST(DatasetConfiguration, prosectionDatasetSkipsVolumeKeys)
{
    sDatasetConfiguration c = read(R"({"prosections":["a/series.json",4],"colorVolume":"c.vol",
        "transverseOrientation":{"right":"R","up":"A"},"pins":"p.json"})");
    // An array under 'prosections' decides the kind of dataset. The colour volume and the
    // orientation are then ignored, which leaves the identity rotation, while the pins are still
    // read.
    EXPECT_TRUE(c.mIsProsectionDataset);
    ASSERT_EQ(c.mProsections.size(), 2u);
    EXPECT_EQ(c.mProsections[0].text(), "a/series.json");
    // The number 4 is no path but keeps its place as an empty one, so positions still match the
    // JSON array.
    EXPECT_TRUE(c.mProsections[1].isEmpty());
    EXPECT_TRUE(c.mColorVolumes.empty());
    expectNear(c.mTransverseOrientation, Quaternion(0, 0, 0, 1));
    EXPECT_EQ(c.mPins.text(), "p.json");

    sDatasetConfiguration notSeries = read(R"({"prosections":"a.json","colorVolume":"c.vol"})");
    // Text in place of the array doesn't count, so this is an ordinary dataset and its colour
    // volume is read.
    EXPECT_FALSE(notSeries.mIsProsectionDataset);
    EXPECT_EQ(notSeries.mColorVolumes.size(), 1u);
}

TEST(DatasetConfiguration, colorVolumeEntries)
{
    struct sCase
    {
        char const* json;
        size_t count;
    };
    // A 'colorVolume' that is present and not null hides the list: text gives one volume, and the
    // number 7 gives none without falling back. With null the list is used, where the text and the
    // object count and true does not, which makes 2. An object in place of the list gives none.
    for (sCase const& c : {sCase{R"({"colorVolume":"c.vol","colorVolumes":["a.vol","b.vol"]})", 1},
                           sCase{R"({"colorVolume":7,"colorVolumes":["a.vol","b.vol"]})", 0},
                           sCase{R"({"colorVolume":null,"colorVolumes":["a.vol",true,{}]})", 2},
                           sCase{R"({"colorVolumes":{"file":"a.vol"}})", 0}})
        EXPECT_EQ(read(c.json).mColorVolumes.size(), c.count) << c.json;

    sDatasetConfiguration c =
        read(R"({"colorVolumes":[{"name":"Photo","file":"vol/body.vol","streamedLevels":3.7,
        "transform":{"translation":[1,2,3]}},{"name":"Empty"}]})");
    ASSERT_EQ(c.mColorVolumes.size(), 2u);
    EXPECT_EQ(c.mColorVolumes[0].mName.toStdString(), "Photo");
    EXPECT_EQ(c.mColorVolumes[0].mFile.text(), "vol/body.vol");
    // The fraction is cut off: 3.7 becomes 3 and not 4.
    EXPECT_EQ(c.mColorVolumes[0].mStreamedLevels, 3);
    EXPECT_EQ(c.mColorVolumes[0].mTransform.getTranslation().z, 3.0f);
    // An entry without a file is kept with an empty path and no streamed levels, so indices still
    // match the list.
    EXPECT_TRUE(c.mColorVolumes[1].mFile.isEmpty());
    EXPECT_EQ(c.mColorVolumes[1].mStreamedLevels, 0);
}

TEST(DatasetConfiguration, pathsMustStayInsideTheDataset)
{
    // Paths are checked while the JSON is read, also those inside lists. 'a/../../c.vol' enters a,
    // comes back and then goes one step too far.
    for (char const* text : {R"({"maskVolume":"/etc/passwd"})", R"({"colorVolume":"../other/c.vol"})",
                             R"({"colorVolumes":[{"file":"a/../../c.vol"}]})", R"({"pins":"../pins"})",
                             R"({"prosections":["/x.json"]})", R"({"encryptionKeySalt":"../s"})",
                             R"({"thumbnail":"../../t.png"})"})
        EXPECT_NE(messageOf([&] { read(text); }).find("leaves the dataset folder"), std::string::npos)
            << text;
    // Dots that stay inside are resolved: '.' is dropped and 'b/..' cancels out, which leaves
    // 'a/mask.vol'.
    EXPECT_EQ(read(R"({"maskVolume":"a/./b/../mask.vol"})").mMaskVolume.text(), "a/mask.vol");
    EXPECT_EQ(zopImaging::resolveDatasetPath(zopIO::cPath("/data/set/"), "v/c.vol").text(),
              "/data/set/v/c.vol");
    EXPECT_THROW(zopImaging::resolveDatasetPath(zopIO::cPath("/data/set/"), "../x"), zopCore::cExceptionBase);
}

TEST(DatasetConfiguration, streamedLevelNames)
{
    zopIO::cPath file("vol/body.vol");
    // The suffix is 2 to the power of the level, so levels 1, 2 and 3 give _2, _4 and _8. It goes
    // before the extension, or at the end of a name that has none.
    EXPECT_EQ(zopImaging::streamedLevelPath(file, 1).text(), "vol/body_2.vol");
    EXPECT_EQ(zopImaging::streamedLevelPath(file, 2).text(), "vol/body_4.vol");
    EXPECT_EQ(zopImaging::streamedLevelPath(zopIO::cPath("body"), 3).text(), "body_8");
}

TEST(ModelsIndex, readsKeysAndDefaults)
{
    zopImaging::sModelsIndex index = readModelsIndex(parseJson(R"({"modelIds":[12,3],"skinModelId":9})"),
                                                     zopIO::cPath("models/index.json"));
    EXPECT_FALSE(index.mArchive);
    EXPECT_EQ(index.mSkinModelId, 9);
    // The default index file is placed in the folder of the JSON file, here 'models'.
    EXPECT_EQ(index.mModelIndexFile.text(), "models/index.pms");
    // The ids keep the order of the JSON and are not sorted.
    EXPECT_EQ(index.mModelIds, (std::vector<int>{12, 3}));

    index = readModelsIndex(parseJson(R"({"file":"m.zip","modelIndexFilename":"all.pms"})"),
                            zopIO::cPath("models/index.json"));
    // Both names are taken relative to the folder of the JSON file, not to the top of the dataset.
    EXPECT_EQ(index.mArchive->text(), "models/m.zip");
    EXPECT_EQ(index.mModelIndexFile.text(), "models/all.pms");
    // The extension .pak is accepted as well, and an index in the top folder adds no prefix.
    EXPECT_EQ(readModelsIndex(parseJson(R"({"file":"m.pak"})"), zopIO::cPath("i.json")).mArchive->text(),
              "m.pak");
}

TEST(ModelsIndex, refusesOtherArchivesAndEscapingPaths)
{
    zopIO::cPath indexPath("models/index.json");
    // The extension is compared with its case, so 'm.ZIP' is refused although 'm.zip' passes.
    for (char const* text : {R"({"file":"m.ZIP"})", R"({"file":"m.tar"})"})
        EXPECT_EQ(messageOf([&] { readModelsIndex(parseJson(text), indexPath); }),
                  "If specified, models file name must be zip.");
    // Leaving the index file's folder is allowed while the result stays in the dataset:
    // 'models/../shared.zip' is 'shared.zip', whereas '../../m.zip' would end up one level above
    // the top.
    EXPECT_EQ(readModelsIndex(parseJson(R"({"file":"../shared.zip"})"), indexPath).mArchive->text(),
              "shared.zip");
    for (char const* text :
         {R"({"file":"../../m.zip"})", R"({"file":"/m.zip"})", R"({"modelIndexFilename":"/x.pms"})"})
        EXPECT_THROW(readModelsIndex(parseJson(text), indexPath), zopCore::cExceptionBase) << text;
}

} // namespace
