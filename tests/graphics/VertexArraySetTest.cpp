/*
 * Checks how a Metal vertex array set packs separate attribute arrays into one interleaved vertex
 * buffer plus an index buffer, and how it updates, releases and draws them. The fixture holds a
 * small mesh of two vertices and builds sets from it through two helpers, one handing back the set
 * and the other the text of the exception. Results are read back as plain floats and indices, from
 * the GPU buffers or from the CPU copy that a set of usage 2 keeps.
 */
#include "graphics/cMetalVertexArraySet.h"
#include "graphics/cNativeContext3DMetal.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace zopGraphics;
using kwrGeometry::cTriangleSimplex;
using zopMath::Vector2;
using zopMath::Vector3;
using zopMath::Vector4;

namespace
{

template <typename T>
zopCore::cArray<T> arrayOf(std::initializer_list<T> values)
{
    zopCore::cArray<T> array;
    for (T const& value : values)
        array.append(value);
    return array;
}

// Reads the bytes as packed 32-bit floats. Up to three trailing bytes would be dropped by the
// division.
std::vector<float> floatsOf(std::vector<uint8_t> const& bytes)
{
    std::vector<float> floats(bytes.size() / 4);
    std::memcpy(floats.data(), bytes.data(), floats.size() * 4);
    return floats;
}

std::vector<float> floatsOf(platform::gpu::cBuffer const& buffer)
{
    std::vector<float> floats(buffer.length() / 4);
    std::memcpy(floats.data(), buffer.contents(), floats.size() * 4);
    return floats;
}

// Takes the indices as 32 bits wide, so a buffer of 12 bytes gives three entries.
std::vector<uint32_t> indicesOf(platform::gpu::cBuffer const& buffer)
{
    std::vector<uint32_t> indices(buffer.length() / 4);
    std::memcpy(indices.data(), buffer.contents(), indices.size() * 4);
    return indices;
}

class VertexArraySetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContext = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
        ASSERT_TRUE(mContext->getDevice());
    }

    // Builds from the ready index list, and the unique_ptr takes over the raw pointer. The usage
    // decides whether getVertexData() still has the vertices after the upload: 2 keeps them, 0
    // does not.
    std::unique_ptr<cMetalVertexArraySet> shared(int32_t usage, sVertexAttributeArrays const& arrays)
    {
        return std::unique_ptr<cMetalVertexArraySet>(
            cMetalVertexArraySet::makeIndexed(*mContext, usage, mPositions, mIndices, arrays));
    }

    // Turns the outcome of a build into a string, so that messages and success are compared alike.
    // A set that does get built is destroyed at once; an exception of another type passes through
    // and fails the test.
    std::string failure(sVertexAttributeArrays const& arrays,
                        zopCore::cArray<cTriangleSimplex> const& triangles)
    {
        try
        {
            std::unique_ptr<cMetalVertexArraySet>(
                cMetalVertexArraySet::make(*mContext, 2, mPositions, triangles, arrays));
        }
        catch (zopCore::cExceptionBase const& error)
        {
            return error.getMessage().toStdString();
        }
        return "(nothing thrown)";
    }

    std::shared_ptr<cNativeContext3DMetal> mContext;
    // Two positions, so the per-vertex arrays below have two entries as well. The mismatch test
    // relies on this count when it passes arrays with one entry.
    zopCore::cArray<Vector3<float>> mPositions = arrayOf<Vector3<float>>({{1, 2, 3}, {4, 5, 6}});
    zopCore::cArray<uint32_t> mIndices = arrayOf<uint32_t>({0, 1, 1});
    zopCore::cArray<Vector3<float>> mNormals = arrayOf<Vector3<float>>({{0, 0, 1}, {0, 1, 0}});
    zopCore::cArray<Vector2<float>> mTextures = arrayOf<Vector2<float>>({{0.25f, 0.5f}, {0.75f, 1}});
    zopCore::cArray<Vector4<float>> mTangents = arrayOf<Vector4<float>>({{1, 0, 0, 1}, {0, 0, 1, -1}});
    zopCore::cArray<Vector3<float>> mColors =
        arrayOf<Vector3<float>>({{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}});
};

TEST_F(VertexArraySetTest, VerticesAreInterleavedByLayout)
{
    struct sCase
    {
        sVertexAttributeArrays arrays;
        uint32_t layout;
        std::vector<float> first;
    };
    // The arrays given pick the layout. Tangents without texture coordinates still give layout 2,
    // with zeros for both, while colours beside texture coordinates are left out. Colours alone
    // give layout 4 but add no floats to the vertex.
    std::vector<sCase> const cases = {
        {{nullptr, &mTextures, nullptr, nullptr}, 0, {1, 2, 3, 0.25f, 0.5f}},
        {{&mNormals, &mTextures, nullptr, nullptr}, 1, {1, 2, 3, 0, 0, 1, 0.25f, 0.5f}},
        {{&mNormals, &mTextures, &mTangents, nullptr}, 2, {1, 2, 3, 0, 0, 1, 0.25f, 0.5f, 1, 0, 0, 1}},
        {{&mNormals, nullptr, &mTangents, nullptr}, 2, {1, 2, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {{&mNormals, nullptr, nullptr, nullptr}, 3, {1, 2, 3, 0, 0, 1}},
        {{nullptr, nullptr, nullptr, &mColors}, 4, {1, 2, 3}},
        {{&mNormals, nullptr, nullptr, &mColors}, 5, {1, 2, 3, 0, 0, 1, 0.1f, 0.2f, 0.3f}},
        {{&mNormals, &mTextures, nullptr, &mColors}, 1, {1, 2, 3, 0, 0, 1, 0.25f, 0.5f}},
    };
    for (sCase const& c : cases)
    {
        auto set = shared(2, c.arrays);
        EXPECT_EQ(set->getVertexLayout(), c.layout);
        std::vector<float> const floats = floatsOf(set->getVertexData());
        // With two vertices, layout 1 and its eight floats per vertex must give 16. Asserting the
        // size first keeps the iterators below within the vector.
        ASSERT_EQ(floats.size(), 2 * c.first.size()) << c.layout;
        EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + c.first.size()), c.first) << c.layout;
        EXPECT_EQ(floatsOf(*set->getVertexBuffer()), floats);
        EXPECT_EQ(indicesOf(*set->getIndexBuffer()), (std::vector<uint32_t>{0, 1, 1}));
    }
    // Usage 0 keeps no CPU copy once uploaded.
    EXPECT_TRUE(shared(0, {&mNormals, nullptr, nullptr, nullptr})->getVertexData().empty());
}

TEST_F(VertexArraySetTest, TheUnifyingBuildMakesOneVertexPerDistinctCorner)
{
    auto positions = arrayOf<Vector3<float>>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    auto normals = arrayOf<Vector3<float>>({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}});
    auto textures = arrayOf<Vector2<float>>({{0.5f, 0.5f}, {1, 1}});
    // A corner is a triple of position, normal and texture index, taken from the same place in the
    // three lists. The first triangle gives (3,1,0), (0,0,1) and (1,0,1) as vertices 0 to 2; the
    // second reuses 0 and adds (0,2,1) and (2,0,1) as 3 and 4. The third is dropped for its
    // position index 0xFFFFFFFF.
    auto triangles = arrayOf<cTriangleSimplex>({{3, 0, 1}, {3, 0, 2}, {0xFFFFFFFFu, 1, 2}});
    auto normalTriangles = arrayOf<cTriangleSimplex>({{1, 0, 0}, {1, 2, 0}, {0, 0, 0}});
    auto textureTriangles = arrayOf<cTriangleSimplex>({{0xFFFFFFFFu, 1, 1}, {0xFFFFFFFFu, 1, 1}, {0, 0, 0}});
    std::unique_ptr<cMetalVertexArraySet> set(cMetalVertexArraySet::make(
        *mContext, 2, positions, triangles,
        {&normals, &normalTriangles, &textures, &textureTriangles, nullptr, nullptr, nullptr}));
    // (3,1,0) is shared, (0,2,1) differs from (0,0,1) in its normal only; the
    // dropped triangle adds nothing.
    EXPECT_EQ(set->getVertexCount(), 5u);
    EXPECT_EQ(indicesOf(*set->getIndexBuffer()), (std::vector<uint32_t>{0, 1, 2, 0, 3, 4}));
    std::vector<float> const floats = floatsOf(set->getVertexData());
    // A texture index of -1 reads texture coordinate 0.
    EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + 8),
              (std::vector<float>{3, 0, 0, 0, 1, 0, 0.5f, 0.5f}));
    // Each vertex has eight floats with the normal after the position, so 3 * 8 + 3 is the x of
    // that normal, and only normal 2 has x = 1.
    EXPECT_EQ(floats[3 * 8 + 3], 1.0f); // the fourth vertex has normal 2

    // Without separate index triangles the dropped triangle leaves the list.
    std::unique_ptr<cMetalVertexArraySet> plain(
        cMetalVertexArraySet::make(*mContext, 2, positions, triangles, {}));
    // Here the position indices are used as they are, with no renumbering by first use.
    EXPECT_EQ(indicesOf(*plain->getIndexBuffer()), (std::vector<uint32_t>{3, 0, 1, 3, 0, 2}));
    EXPECT_EQ(plain->getVertexCount(), 4u);
}

TEST_F(VertexArraySetTest, CountMismatchesFailBeforeAnythingIsBuilt)
{
    // Against two positions, an attribute array of one entry is one short. Likewise an index array
    // of two triangles does not fit the single position triangle.
    auto one = arrayOf<Vector3<float>>({{0, 0, 1}});
    auto oneTexture = arrayOf<Vector2<float>>({{0, 0}});
    auto triangles = arrayOf<cTriangleSimplex>({{0, 1, 1}});
    auto twoTriangles = arrayOf<cTriangleSimplex>({{0, 0, 0}, {0, 0, 0}});
    zopCore::cArray<cTriangleSimplex> const none;
    EXPECT_EQ(failure({&one, nullptr, nullptr, nullptr}, triangles),
              "Count of normals must equal vertex count.");
    EXPECT_EQ(failure({nullptr, &oneTexture, nullptr, nullptr}, triangles),
              "Count of texture coordinates must equal vertex count.");
    EXPECT_EQ(failure({&mNormals, nullptr, nullptr, &one}, triangles),
              "Count of vertex colors must equal vertex count.");
    EXPECT_EQ(failure({&mNormals, &twoTriangles, nullptr, nullptr, nullptr, nullptr, nullptr}, triangles),
              "The size of the normals index array differs from the vertex coordinate index array.");
    EXPECT_EQ(
        failure({nullptr, nullptr, &mTextures, &twoTriangles, nullptr, nullptr, nullptr}, triangles),
        "The size of the texture coordinate index array differs from the vertex coordinate index array.");
    // An empty normal triangle array counts as absent.
    EXPECT_EQ(failure({&mNormals, &none, nullptr, nullptr, nullptr, nullptr, nullptr}, triangles),
              "(nothing thrown)");
    // Only positions 0 and 1 exist, so corner 9 is caught during the build and never becomes an
    // index for the GPU.
    EXPECT_EQ(failure({}, arrayOf<cTriangleSimplex>({{0, 1, 9}})), "Index outside of array bounds");

    // A failed rebuild leaves the set as it was.
    auto set = shared(2, {&mNormals, nullptr, nullptr, nullptr});
    EXPECT_THROW(set->buildVertices(*mContext, mPositions, nullptr, 0, {&one, nullptr, nullptr, nullptr}),
                 zopCore::cExceptionBase);
    // Position and normal make six floats, so the stride is still 6 * 4 = 24 bytes.
    EXPECT_EQ(set->getVertexLayout(), 3u);
    EXPECT_EQ(set->getStride(), 24u);
}

TEST_F(VertexArraySetTest, UpdatesRewriteInPlaceWhenTheSizeHolds)
{
    auto set = shared(2, {&mNormals, nullptr, nullptr, &mColors});
    auto buffer = set->getVertexBuffer();

    // Moved positions go in place; the same array with the check is skipped.
    mPositions[0] = {7, 8, 9};
    // With false as the last argument the data is written even though mPositions is the array the
    // set was built from.
    set->updatePositions(*mContext, mPositions, false);
    EXPECT_EQ(set->getVertexBuffer(), buffer);
    EXPECT_EQ(floatsOf(*buffer)[0], 7.0f);
    // The checked update does not notice this edit, so the buffer still starts with 7. The full
    // update further down is what brings in 1, 1, 1.
    mPositions[0] = {1, 1, 1};
    set->updatePositions(*mContext, mPositions, true);
    EXPECT_EQ(floatsOf(*buffer)[0], 7.0f);

    // New normals keep the colours.
    auto normals = arrayOf<Vector3<float>>({{1, 0, 0}, {1, 0, 0}});
    set->updateVertices(*mContext, mPositions, {&normals, nullptr, nullptr, nullptr});
    EXPECT_EQ(set->getVertexBuffer(), buffer);
    EXPECT_EQ(set->getVertexLayout(), 5u);
    // Layout 5 has nine floats per vertex, 18 in all. The colours were not passed to this update
    // and come from what the set already held.
    EXPECT_EQ(floatsOf(*buffer),
              (std::vector<float>{1, 1, 1, 1, 0, 0, 0.1f, 0.2f, 0.3f, 4, 5, 6, 1, 0, 0, 0.4f, 0.5f, 0.6f}));

    // More positions need a new buffer.
    mPositions.append({10, 11, 12});
    // The check does not skip an array whose count has changed, even when it is the same object.
    set->updatePositions(*mContext, mPositions, true);
    EXPECT_NE(set->getVertexBuffer(), buffer);
    EXPECT_EQ(set->getVertexCount(), 3u);

    // Index lists of the same length are copied into the buffer they have.
    auto indexBuffer = set->getIndexBuffer();
    auto indices = arrayOf<uint32_t>({2, 1, 0});
    set->updateIndices(*mContext, indices, true);
    EXPECT_EQ(set->getIndexBuffer(), indexBuffer);
    EXPECT_EQ(indicesOf(*indexBuffer), (std::vector<uint32_t>{2, 1, 0}));
    set->release(cNodeContextObject::kAllContexts);
    // After a release for all contexts, an update with false does not bring the index buffer back.
    set->updateIndices(*mContext, indices, false);
    EXPECT_FALSE(set->getIndexBuffer());
}

TEST_F(VertexArraySetTest, DrawsBindTheVerticesAndReadIndicesFromTheirOffset)
{
    auto set = shared(0, {});
    auto device = mContext->getDevice();
    ASSERT_TRUE(mContext->beginFrameWithTarget({4, 4}, {0, 0, 0, 1}, nullptr));
    // Recording starts after the frame has begun and stops before finish(), so the list holds the
    // calls of the two draws alone.
    device->setRecording(true);
    set->draw(*mContext, 7, false, 3, 0);
    // The start of six indices, at four bytes each, becomes the byte offset 24 in the recorded
    // call. Mode 1 is recorded as primitive type 1, whereas mode 7 of the draw above is recorded
    // as type 3.
    set->draw(*mContext, 1, true, 2, 6);
    device->setRecording(false);
    mContext->finish();
    std::vector<std::string> const expected = {"setVertexBuffer 0 0", "drawPrimitives 3 0 3",
                                               "setVertexBuffer 0 0", "drawIndexedPrimitives 1 2 1 24"};
    std::vector<std::string> recorded = device->takeRecordedCalls();
    // The device may add notes about skipped draws to its list. They are erased so that the
    // comparison sees just the binds and the draws.
    recorded.erase(std::remove(recorded.begin(), recorded.end(), "drawPrimitives skipped"), recorded.end());
    recorded.erase(std::remove(recorded.begin(), recorded.end(), "drawIndexedPrimitives skipped"),
                   recorded.end());
    EXPECT_EQ(recorded, expected);

    // Having no positions and no triangles is valid input: it gives an empty set, not an
    // exception.
    std::unique_ptr<cMetalVertexArraySet> empty(
        cMetalVertexArraySet::make(*mContext, 0, zopCore::cArray<Vector3<float>>(), {}, {}));
    EXPECT_EQ(empty->getVertexCount(), 0u);
    EXPECT_EQ(empty->getIndexCount(), 0u);
}

} // namespace
