/*
 * Checks the dataset variant that keeps its models in one packed file. The plain dataset in the
 * same generated tree serves as the reference: its model names and bytes are collected first, then
 * compared with what cPackedFileCollection lists and reads back. The rest confirms that the
 * variant describes itself correctly and that its manifest is signed with the key from the
 * deployment preferences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "crypto/cJWS.h"
#include "io/StreamUtilities.h"
#include "io/cFileInputStream.h"
#include "io/cPackedFileCollection.h"
#include "json11.hpp"
#include "tools/phantom/core/Output.h"

using namespace phantom;
namespace fs = std::filesystem;

// The packed-file container is written by the generator's own writer; the
// project's reader must list and read back every model of the plain dataset.
TEST(PhantomPakVariant, PackedFileReaderListsAndReadsEveryModel)
{
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    ASSERT_NE(dir, nullptr) << "QRX_PHANTOM_DIR is not set";
    fs::path const plain = fs::path(dir) / "datasets" / "phantom-body" / "models";
    fs::path const variant = fs::path(dir) / "variants" / "phantom-body-pak";

    std::vector<std::string> expected;
    for (auto const& entry : fs::directory_iterator(plain))
        if (entry.path().extension() == ".iv")
            expected.push_back(entry.path().filename().string());
    // A directory is iterated in no fixed order. The names from the container are compared without
    // sorting, so it must list them in ascending order.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected.size(), 160u);

    zopIO::cPackedFileCollection pak(std::make_shared<zopIO::cFileInputStream>(
        zopCore::cString((variant / "models" / "models.pak").string())));
    std::vector<std::string> names;
    for (zopCore::cString const& name : pak.getNames())
        names.push_back(name.toStdString());
    EXPECT_EQ(names, expected);
    for (std::string const& name : expected)
    {
        // Each entry gets its own stream, and a null one ends the test here, before it is
        // dereferenced.
        std::unique_ptr<zopIO::cInputStream> stream = pak.openEntry(zopCore::cString(name));
        ASSERT_NE(stream, nullptr) << name;
        zopIO::ByteBuffer const bytes = zopIO::readAll(*stream);
        // The size is passed so that a zero byte in a model doesn't cut the comparison short.
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(bytes.getData()), size_t(bytes.getSize())),
                  readFile((plain / name).string()))
            << name;
    }
    // A name that is not in the container gives a null stream rather than an exception.
    EXPECT_EQ(pak.openEntry(zopCore::cString("m9999.iv")), nullptr);

    // The models are only in the container, found by their names.
    for (auto const& entry : fs::directory_iterator(variant / "models"))
        EXPECT_NE(entry.path().extension(), ".iv") << entry.path();
    std::string error;
    auto description = json11::Json::parse(readFile((variant / "models" / "models.json").string()), error);
    // The description leads a reader to the container by its file name and, as the next check
    // shows, carries no list of model ids.
    EXPECT_EQ(description["file"].string_value(), "models.pak");
    EXPECT_TRUE(description["modelIds"].is_null());
    EXPECT_EQ(
        json11::Json::parse(readFile((variant / "quoravex-dataset.json").string()), error)["identifier"],
        "phantom-body-pak");
    std::string const certificate =
        json11::Json::parse(readFile(std::string(dir) + "/config/deployment-preferences.json"),
                            error)["secureDocumentCertificateKey"]
            .string_value();
    zopCrypto::cJWS manifest{zopCore::cString(readFile((variant / "manifest.jwt").string()))};
    EXPECT_TRUE(manifest.verify(zopCore::cString(certificate)));
}
