/*
 * Checks how a file on disk becomes the name and bytes of a ZIP entry, with files written into the
 * fixture's temporary folder.
 */
#include "io/cZipEntryFileOutput.h"

#include "cTempFolderTest.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

class cZipEntryFileOutputTest : public cTempFolderTest
{
};

TEST_F(cZipEntryFileOutputTest, TakesTheFileNameAndBytes)
{
    writeFile(mFolder / "thumb.png", {1, 2, 3});
    zopIO::cFile file(zopCore::cString((mFolder / "thumb.png").string()));
    zopIO::cZipEntryFileOutput unnamed(file, true);
    // Without a given name the entry takes the last part of the file's path and none of its
    // folders.
    EXPECT_EQ(unnamed.getName(), "thumb.png");
    EXPECT_EQ(unnamed.loadData(), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(zopIO::cZipEntryFileOutput(file, true, "thumbnails/1.png").getName(), "thumbnails/1.png");
    // A default cFile gives an empty optional and no exception.
    EXPECT_FALSE(zopIO::cZipEntryFileOutput(zopIO::cFile(), true).loadData().has_value());
}

TEST_F(cZipEntryFileOutputTest, RefusesFilesAbove2GiB)
{
    std::filesystem::path big = mFolder / "big.bin";
    writeFile(big, {});
    // 0x80000000 is 2147483648 bytes, one more than a signed 32-bit size can hold.
    std::filesystem::resize_file(big, 0x80000000ull); // sparse: takes no disk space
    zopIO::cZipEntryFileOutput output(zopIO::cFile(zopCore::cString(big.string())), true);
    try
    {
        output.loadData();
        // Reached only when loadData returns; without it a missing exception would let the test
        // pass.
        ADD_FAILURE();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "cZipEntryFileOutput::loadFile - File size too big");
    }
}
