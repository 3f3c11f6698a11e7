/*
 * Checks the signed manifests of a dataset tree generated beforehand, found through
 * QRX_PHANTOM_DIR. The key for every signature comes from the tree's own deployment preferences.
 * The first test follows each manifest from its signature to the size and hash of the files it
 * lists; the second checks two variant datasets and the zip container that holds the models of one
 * of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/cString.h"
#include "crypto/Base64Text.h"
#include "crypto/cJWS.h"
#include "crypto/cZipFile.h"
#include "json11.hpp"
#include "platform/security/Digest.h"
#include "tools/phantom/core/Output.h"

using namespace phantom;
namespace fs = std::filesystem;

namespace
{

std::string phantomDir()
{
    // An unset variable becomes an empty text, which each test asserts against first, before it
    // builds paths from it.
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    return dir ? dir : "";
}

json11::Json parse(std::string const& text)
{
    // The error text is dropped: a failed parse gives a null value, whose fields read as empty, so
    // the checks on the content fail instead.
    std::string error;
    return json11::Json::parse(text, error);
}

} // namespace

// The manifests are signed by the generator's own code and checked here by the project's JWS
// reader, Base64 and SHA-1: a real cross-check of both.
TEST(PhantomManifests, EveryDatasetManifestVerifiesAndListsItsFiles)
{
    ASSERT_FALSE(phantomDir().empty()) << "QRX_PHANTOM_DIR is not set";
    auto preferences = parse(readFile(phantomDir() + "/config/deployment-preferences.json"));
    std::string certificate = preferences["secureDocumentCertificateKey"].string_value();
    ASSERT_FALSE(certificate.empty());
    ASSERT_EQ(preferences["datasets"].array_items().size(), 3u);
    for (auto const& entry : preferences["datasets"].array_items())
    {
        std::string folder = phantomDir() + "/datasets/" + entry["id"].string_value() + "/";
        std::string text = readFile(folder + "manifest.jwt");
        zopCrypto::cJWS jws{zopCore::cString(text)};
        EXPECT_TRUE(jws.verify(zopCore::cString(certificate))) << folder;
        // The disk folder carries the same signed text under the name manifest.xml, byte for byte.
        EXPECT_EQ(readFile(phantomDir() + "/disk/" + entry["id"].string_value() + "/manifest.xml"), text);

        auto files = jws.getPayload().getJSON()["files"].array_items();
        // The manifest is left out of the count because it can't contain its own hash. Equal
        // counts catch a file on disk that is not listed, and the loop below catches a listed file
        // whose content differs.
        size_t onDisk = 0;
        for (auto const& f : fs::recursive_directory_iterator(folder))
            onDisk += f.is_regular_file() && f.path().filename() != "manifest.jwt";
        EXPECT_EQ(files.size(), onDisk) << folder;
        for (auto const& f : files)
        {
            std::string bytes = readFile(folder + f["url"].string_value());
            // JSON numbers are doubles, so the byte count is converted for the comparison.
            EXPECT_EQ(f["size"].number_value(), double(bytes.size())) << f["url"].string_value();
            auto sha1 = platform::security::digest(platform::security::DigestKind::SHA1,
                                                   platform::security::asBytes(bytes));
            // The hash field is Base64 of the raw digest bytes, not of their hexadecimal text.
            EXPECT_EQ(f["hash"].string_value(),
                      zopCrypto::encodeBase64(sha1, zopCrypto::Base64Alphabet::Standard));
        }

        // One changed payload character breaks the signature.
        size_t dot = text.find('.');
        // In header.payload.signature, the first dot ends the header, so dot + 5 is the fifth
        // payload character. Choosing between A and B makes sure that the character really
        // changes. The text is altered only after the comparisons that need it intact.
        text[dot + 5] = text[dot + 5] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(zopCrypto::cJWS(zopCore::cString(text)).verify(zopCore::cString(certificate)));
    }
}

TEST(PhantomManifests, VariantsAreSignedAndTheZipVariantHoldsEveryModel)
{
    ASSERT_FALSE(phantomDir().empty()) << "QRX_PHANTOM_DIR is not set";
    std::string certificate =
        parse(readFile(phantomDir() + "/config/deployment-preferences.json"))["secureDocumentCertificateKey"]
            .string_value();
    for (char const* variant : {"phantom-body-zip", "phantom-body-v37"})
    {
        std::string folder = phantomDir() + "/variants/" + variant + "/";
        zopCrypto::cJWS jws{zopCore::cString(readFile(folder + "manifest.jwt"))};
        EXPECT_TRUE(jws.verify(zopCore::cString(certificate))) << variant;
        // A variant names itself in its description, and that name must equal its folder's.
        EXPECT_EQ(parse(readFile(folder + "quoravex-dataset.json"))["identifier"].string_value(), variant);
    }
    std::string zip = phantomDir() + "/variants/phantom-body-zip/";
    zopIO::cZipFile models(zopIO::cFile((zip + "models/models.zip").c_str()));
    // One entry for each of the 160 objects that the truth file lists.
    EXPECT_EQ(models.getEntries().size(), 160u);
    EXPECT_NE(models.findEntry(zopCore::cString("m0001.iv"), zopCore::cString("")), nullptr);
    // With the models in a zip file, the description gives no list of ids; json11 reads an absent
    // key as null.
    EXPECT_TRUE(parse(readFile(zip + "models/models.json"))["modelIds"].is_null());
    // Compares JSON values, so the version must be the string "3.7"; a number 3.7 would not be
    // equal.
    EXPECT_EQ(
        parse(readFile(phantomDir() + "/variants/phantom-body-v37/quoravex-dataset.json"))["datasetVersion"],
        "3.7");
}
