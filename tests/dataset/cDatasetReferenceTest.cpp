/*
 * Checks how dataset references are read from JSON catalogue entries, compared and judged empty. A
 * table of entries runs through one parameterised test, which pins the defaults and the way the
 * manifest address is put together. The remaining tests cover the manifest name's extension,
 * equality of identifier and version, and what the network reference adds to its base.
 */
#include "dataset/cNetworkDatasetReference.h"

#include <gtest/gtest.h>

#include <string>

using zopCore::cString;
using zopCore::cVersion;
using zopImaging::cDatasetReference;
using zopImaging::cNetworkDatasetReference;

namespace
{

// The parse error is dropped: json11 returns a null value for malformed text, so a typing mistake
// in a test shows up as empty fields, not as a parse failure.
cNetworkDatasetReference fromJSON(std::string const& text)
{
    std::string error;
    return cNetworkDatasetReference(json11::Json::parse(text, error));
}

// One input and the five values expected from it. The cases fill the fields by position, so their
// order must match.
struct sEntryCase
{
    char const* json;
    char const* identifier;
    char const* manifestURI;
    char const* baseURI;
    char const* manifestFileName;
    char const* datasetFileName;
};

class NetworkReferenceFromJSON : public testing::TestWithParam<sEntryCase>
{
};

TEST_P(NetworkReferenceFromJSON, readsEntry)
{
    sEntryCase const& c = GetParam();
    cNetworkDatasetReference reference = fromJSON(c.json);
    EXPECT_EQ(reference.getIdentifier().toStdString(), c.identifier);
    EXPECT_EQ(reference.getManifestURI().text(), c.manifestURI);
    EXPECT_EQ(reference.getBaseURI().text(), c.baseURI);
    EXPECT_EQ(reference.getManifestFileName().toStdString(), c.manifestFileName);
    EXPECT_EQ(reference.getDatasetFileName().toStdString(), c.datasetFileName);
    EXPECT_TRUE(reference.getVersion().isEmpty());
}

// A url already ending in .jwt is kept, even beside another manifest name; otherwise the manifest
// name is appended as it is, with no slash added. Without a url the manifest URI stays empty.
// Numbers where text is expected count as absent: id 7 gives an empty identifier, filename 3 the
// default name.
INSTANTIATE_TEST_SUITE_P(
    Entries, NetworkReferenceFromJSON,
    testing::Values(
        sEntryCase{R"({"id":"Body","baseUrl":"https://h.example/d/"})", "Body", "", "https://h.example/d/",
                   "manifest.jwt", "quoravex-dataset.json"},
        sEntryCase{R"({"id":"B","url":"https://h.example/b/"})", "B", "https://h.example/b/manifest.jwt", "",
                   "manifest.jwt", "quoravex-dataset.json"},
        sEntryCase{R"({"id":"B","url":"https://h.example/b"})", "B", "https://h.example/bmanifest.jwt", "",
                   "manifest.jwt", "quoravex-dataset.json"},
        sEntryCase{
            R"({"id":"B","url":"https://h.example/m.jwt","baseUrl":"https://h.example/","manifest":"x"})",
            "B", "https://h.example/m.jwt", "https://h.example/", "x.jwt", "quoravex-dataset.json"},
        sEntryCase{R"({"id":"B","url":"https://h.example/b/","manifest":"list.JwT","filename":"c.json"})",
                   "B", "https://h.example/b/list.JwT", "", "list.JwT", "c.json"},
        sEntryCase{R"({"id":7,"manifest":"a.b.txt","filename":3})", "", "", "", "a.b.jwt",
                   "quoravex-dataset.json"}));

TEST(NetworkDatasetReference, manifestNameTakesJwtExtension)
{
    cNetworkDatasetReference reference;
    // Only the last extension is replaced, an existing .jwt keeps its case, and a name that is all
    // extension, such as ".sig", becomes ".jwt".
    for (auto const& [given, stored] : {std::pair{"manifest", "manifest.jwt"}, std::pair{"m.JWT", "m.JWT"},
                                        std::pair{"a.b.c", "a.b.jwt"}, std::pair{".sig", ".jwt"}})
    {
        reference.setManifestFileName(cString(given));
        EXPECT_EQ(reference.getManifestFileName().toStdString(), stored) << given;
    }
}

TEST(DatasetReference, equalityIgnoresCaseAndTrailingZeros)
{
    cDatasetReference a(cString("Body-Male"), cVersion(cString("2.1")));
    EXPECT_EQ(a, cDatasetReference(cString("body-MALE"), cVersion(cString("2.1.0.0"))));
    EXPECT_NE(a, cDatasetReference(cString("body-male"), cVersion(cString("2.1.1"))));
    EXPECT_NE(a, cDatasetReference(cString("body"), cVersion(cString("2.1"))));
    EXPECT_TRUE(a.identifierContains(cString("y-ma")));
    EXPECT_FALSE(a.identifierContains(cString("female")));
}

TEST(DatasetReference, catalogueEntryCarriesNoVersion)
{
    // Catalogue entries give no version, so they match only unversioned references.
    cNetworkDatasetReference entry = fromJSON(R"({"id":"Body","baseUrl":"https://h.example/"})");
    // The casts to the base compare identifier and version alone, so the entry's base address
    // plays no part.
    EXPECT_NE(static_cast<cDatasetReference const&>(entry),
              cDatasetReference(cString("body"), cVersion(cString("2"))));
    EXPECT_EQ(static_cast<cDatasetReference const&>(entry), cDatasetReference(cString("BODY"), cVersion()));
}

TEST(DatasetReference, emptiness)
{
    EXPECT_TRUE(cDatasetReference().isEmpty());
    EXPECT_FALSE(cDatasetReference(cString(), cVersion(cString("1"))).isEmpty());
    EXPECT_FALSE(cDatasetReference(cString("x"), cVersion()).isEmpty());
    EXPECT_TRUE(cNetworkDatasetReference().isEmpty());
    cNetworkDatasetReference network(cString(), cVersion(), zopIO::cURI("https://h.example/m.jwt"));
    EXPECT_FALSE(network.isEmpty());
    cDatasetReference const& base = network;
    // Identifier and version are both empty, so the base reference must still reach the network
    // class's own check, which counts the URI.
    EXPECT_FALSE(base.isEmpty());
}

} // namespace
