/*
 * Tests the phantom generator from its geometry to its written files. Some tests run it
 * in-process, into temporary folders or directly on a cBody, while one reads a dataset generated
 * beforehand, found through QRX_PHANTOM_DIR. The geometric tests rest on one convention: the body
 * surface function is negative inside the body and grows towards the outside. The last test looks
 * at the repository itself and scans its tracked files for private key headers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "JsonText.h"
#include "TempFolder.h"
#include "json11.hpp"
#include "tools/phantom/anatomy/Body.h"
#include "tools/phantom/core/Output.h"
#include "tools/phantom/mesh/Mesh.h"
#include "tools/phantom/package/Generator.h"
#include "tools/phantom/raster/Volumes.h"
#include "tools/phantom/terms/Terms.h"

using namespace phantom;
namespace fs = std::filesystem;

namespace
{

// Maps each path relative to root to the file's bytes, so that runs in different folders can be
// compared key by key.
std::map<std::string, std::string> filesBelow(std::string const& root)
{
    std::map<std::string, std::string> files;
    for (auto const& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = readFile(entry.path().string());
    return files;
}

sOptions tinyOptions(std::string const& out, uint64_t seed)
{
    sOptions options;
    options.out = out;
    options.presetName = "tiny";
    options.seed = seed;
    options.datasets = {"body", "prosections"};
    return options;
}

} // namespace

TEST(PhantomGenerator, SameSeedGivesTheSameBytes)
{
    TempFolder first, second, other;
    generateAll(tinyOptions(first.path(), 7));
    generateAll(tinyOptions(second.path(), 7));
    auto otherOptions = tinyOptions(other.path(), 8);
    // Only files of the body dataset are compared with this run, so the prosections are not
    // generated again.
    otherOptions.datasets = {"body"};
    generateAll(otherOptions);
    auto a = filesBelow(first.path()), b = filesBelow(second.path()), c = filesBelow(other.path());
    // The lower bound keeps two empty outputs from counting as equal. Equal sizes, together with
    // every name of the first run being found in the second, mean that both runs wrote the same
    // set of files.
    ASSERT_GT(a.size(), 170u);
    ASSERT_EQ(a.size(), b.size());
    for (auto const& [name, bytes] : a)
        EXPECT_TRUE(b.count(name) && b[name] == bytes) << name;
    // The seed drives the colour texture and the pin identifiers.
    EXPECT_NE(a["datasets/phantom-body/volumes/color.vol"], c["datasets/phantom-body/volumes/color.vol"]);
    EXPECT_NE(a["datasets/phantom-body/pins/organs.json"], c["datasets/phantom-body/pins/organs.json"]);
}

// Every structure keeps the skin and the subcutaneous fat over it: its mesh at each preset's grid,
// measured by the body function (large, on a finer grid still, is cut the same way), and the
// labels of the voxels (the implicit model as rastered).
class PhantomPreset : public ::testing::TestWithParam<char const*>
{
};

TEST_P(PhantomPreset, EveryObjectHasAClosedOutwardMeshUnderTheSkinAndFat)
{
    sPreset const p = preset(GetParam());
    cBody body(p.voxel);
    cShape const& skin = *body.bodySurface();
    for (auto const& s : body.structures())
    {
        // Structures with object id 0 are no objects of their own and get no mesh check.
        if (!s.objectId)
            continue;
        sMesh mesh = structureMesh(s, skin, p.meshSpacing);
        EXPECT_TRUE(mesh.isClosed()) << s.name << " " << s.objectId;
        // The sign follows the winding of the triangles: a closed mesh whose faces point inward
        // would give a negative value.
        EXPECT_GT(mesh.signedVolume6(), 0) << s.name << " " << s.objectId;
        // Object 1 may reach into the skin and fat, so only the two checks above apply to it. The
        // voxel test below likewise counts only labels greater than 1.
        if (s.objectId == 1)
            continue;
        // The largest value over the vertices belongs to the point nearest the surface. If
        // kFatDepth were 3, a vertex at -2 would raise the maximum to -2 and fail, while one at
        // exactly -3 would still pass.
        double shallowest = -1e9;
        for (auto const& v : mesh.vertices)
            shallowest = std::max(shallowest, skin.eval(v));
        EXPECT_LE(shallowest, -cBody::kFatDepth) << s.name << " " << s.objectId;
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, PhantomPreset, ::testing::Values("tiny", "small", "medium"));

TEST(PhantomGenerator, NoVoxelInTheSkinAndFatHoldsAnObject)
{
    for (char const* name : {"tiny", "small"})
    {
        sPreset const p = preset(name);
        cBody body(p.voxel);
        sGrid const grid{p.nx, p.ny, p.nz, p.voxel, {}};
        sClassVolume const classes = classifyVolume(body, grid);
        size_t layer = 0, objects = 0;
        for (int k = 0; k < grid.nz; ++k)
            for (int j = 0; j < grid.ny; ++j)
                for (int i = 0; i < grid.nx; ++i)
                {
                    double const f = body.bodySurface()->eval(grid.centre(i, j, k));
                    // Keeps the voxels whose centre lies in the layer, -kFatDepth < f <= 0. The
                    // inner limit is left out because an object may touch it, as in the mesh test.
                    if (f <= -cBody::kFatDepth || f > 0)
                        continue;
                    ++layer;
                    objects += classes.label(grid.index(i, j, k)) > 1;
                }
        // Without enough voxels in the layer, the zero count below would prove nothing.
        EXPECT_GT(layer, 1000u) << name;
        EXPECT_EQ(objects, 0u) << name;
    }
}

TEST(PhantomGenerator, GeneratedDatasetGivesEveryObjectVoxels)
{
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    ASSERT_NE(dir, nullptr) << "QRX_PHANTOM_DIR is not set";
    auto truth = parseJson(readFile(std::string(dir) + "/truth/phantom-body.json"));
    auto const& objects = truth["objects"].array_items();
    ASSERT_EQ(objects.size(), 160u);
    double total = 0;
    for (auto const& o : objects)
    {
        // json11 reads a missing key as null and its number as 0, so an object without a count
        // fails here too.
        EXPECT_GT(o["voxelCount"].number_value(), 0) << o["name"].string_value();
        EXPECT_TRUE(o["meshClosed"].bool_value()) << o["name"].string_value();
        EXPECT_EQ(o["resolvedColour"], o["tissueColour"]) << o["name"].string_value();
        total += o["voxelCount"].number_value();
    }
    auto const& size = truth["volumes"]["labels"]["size"].array_items();
    // Strictly less, so some voxels must remain that no object counts. The product is taken in
    // doubles and can't overflow an int.
    EXPECT_LT(total, size[0].number_value() * size[1].number_value() * size[2].number_value());
}

TEST(PhantomGenerator, TermFilesAreTheApplicationResources)
{
    // The term database in resources/ is generated; it must match what the generator writes now.
    cBody body(7);
    // Compares the exact text, so a change in formatting alone also calls for the resource files
    // to be generated again.
    for (auto const& [name, document] : termFiles(body))
        EXPECT_EQ(readFile(std::string(QRX_RESOURCES_DIR) + "/" + name), jsonText(document)) << name;
    // A copy of the array, so it doesn't depend on how long the result of termFiles lives.
    auto structures = termFiles(body)["morphidex.json"].array_items();
    EXPECT_EQ(structures.size(), 209u);
    std::set<int> ids;
    for (auto const& s : structures)
    {
        // insert reports false for an id that is already in the set, so a duplicate fails.
        EXPECT_TRUE(ids.insert(s["id"].int_value()).second);
        EXPECT_LT(s["id"].int_value(), 15000);
    }
}

TEST(PhantomRepository, NoTrackedFileHoldsAPrivateKey)
{
    // With -z, git ends each path with a NUL and doesn't quote unusual names. Paths are relative
    // to the folder given by -C, the same folder that root names below.
    std::string command = "git -C \"" + std::string(QRX_RESOURCES_DIR) + "/..\" ls-files -z 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        listing.append(buffer, n);
    pclose(pipe);
    if (listing.empty())
        GTEST_SKIP() << "not a git checkout";
    std::string root = std::string(QRX_RESOURCES_DIR) + "/../";
    // Joined at run time, so that this source file doesn't contain the whole header and match
    // itself.
    std::string const header = std::string("-----BEGIN ") + "PRIVATE KEY";
    std::string const rsaHeader = std::string("-----BEGIN RSA ") + "PRIVATE KEY";
    std::string const ecHeader = std::string("-----BEGIN EC ") + "PRIVATE KEY";
    size_t files = 0;
    // Each path ends at its NUL, the last one included: "a\0b\0" gives "a" from 0 to 1, then "b"
    // from 2 to 3, and the search from 4 finds nothing and ends the loop.
    for (size_t start = 0, end; (end = listing.find('\0', start)) != std::string::npos; start = end + 1)
    {
        std::string path = root + listing.substr(start, end - start);
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        ++files;
        EXPECT_EQ(text.find(header), std::string::npos) << path;
        EXPECT_EQ(text.find(rsaHeader), std::string::npos) << path;
        EXPECT_EQ(text.find(ecHeader), std::string::npos) << path;
    }
    EXPECT_GT(files, 10u);
}
