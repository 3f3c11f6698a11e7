/*
 * Checks how textures track the image rows waiting for upload, and how shader programs keep their
 * sources and arguments. A texture gathers changed rows from its image into one range, and taking
 * that range empties it, so the order of takes and changes matters in these tests. Attaching a
 * counting context object shows when a program lets go of what was built for it. Arguments are
 * found by name and keep their values as raw 32-bit words.
 */
#include "ExceptionMessage.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTexture.h"

#include "CountingContextObject.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <vector>

using zopGraphics::cNode;
using zopGraphics::cShaderProgram;
using zopGraphics::cTexture;
using zopImaging::cImage;

namespace
{

std::shared_ptr<cImage> rgbaImage(unsigned width, unsigned height)
{
    return std::make_shared<cImage>(cImage::Size{width, height}, zopImaging::kColorSpaceRGBA,
                                    zopImaging::kComponentUInt8);
}

// Taking also resets the range, so a second call without a change in between returns kNoRow and 0.
std::pair<uint32_t, uint32_t> take(cTexture& texture)
{
    uint32_t first = 0;
    uint32_t last = 0;
    texture.takeChangedRows(first, last);
    return {first, last};
}

// Writes one pixel in the first and one in the last row only; rows in between are not touched.
void changeRows(cImage& image, unsigned first, unsigned last)
{
    uint8_t const pixel[4] = {1, 2, 3, 4};
    image.setPixel(0, first, pixel);
    image.setPixel(0, last, pixel);
    image.setModified(false);
}

} // namespace

TEST(TextureTest, DefaultsAndChangedRows)
{
    cTexture texture;
    EXPECT_EQ(texture.getWrapS(), cTexture::kRepeat);
    EXPECT_EQ(texture.getMipmapLevelCount(), 1);
    EXPECT_EQ(texture.getImageRelease(), 1);

    auto image = rgbaImage(4, 16);
    texture.setImage(image);
    // A newly set image counts as changed throughout, here rows 0 to 15.
    EXPECT_EQ(take(texture), (std::pair<uint32_t, uint32_t>{0, 15}));
    EXPECT_EQ(take(texture), (std::pair<uint32_t, uint32_t>{cTexture::kNoRow, 0}));
    changeRows(*image, 3, 4);
    changeRows(*image, 10, 12);
    // Two separate changes merge into one range from the lowest to the highest row, so the
    // untouched rows 5 to 9 are included.
    EXPECT_EQ(take(texture), (std::pair<uint32_t, uint32_t>{3, 12}));

    // A replaced image no longer reaches the node.
    texture.setImage(rgbaImage(2, 2));
    // Clears the rows reported for the new image; otherwise they would hide whether the old image
    // still reaches the texture.
    take(texture);
    changeRows(*image, 1, 2);
    EXPECT_EQ(take(texture), (std::pair<uint32_t, uint32_t>{cTexture::kNoRow, 0}));
}

TEST(TextureTest, CopiesOwnTheirImage)
{
    cTexture texture(rgbaImage(512, 256), "Color");
    texture.setUpdateMode(cTexture::kUpdateRows);
    texture.setMagnifyFilter(cTexture::kNearest);
    cTexture copy(texture);
    ASSERT_NE(copy.getImage(), nullptr);
    EXPECT_NE(copy.getImage(), texture.getImage());
    // The copy keeps the filter but not the update mode, which goes back to kUploadOnce. Its whole
    // image is pending, so the last row is 256 - 1 = 255.
    EXPECT_EQ(copy.getUpdateMode(), cTexture::kUploadOnce);
    EXPECT_EQ(copy.getMagnifyFilter(), cTexture::kNearest);
    EXPECT_EQ(take(copy).second, 255u);

    auto properties = texture.getProperties(false);
    EXPECT_EQ(properties[properties.size() - 5], cNode::Property("dimensions", "(512, 256)"));
    EXPECT_EQ(properties[properties.size() - 4], cNode::Property("components", "4"));
    EXPECT_EQ(properties[properties.size() - 3], cNode::Property("compressionType", "None"));
    EXPECT_EQ(
        texture.describe("", "|"),
        "  filename: |  dimensions: 512 X 256, 4 components|  minifyFilter: Linear|  magnifyFilter: Nearest");

    cTexture empty;
    properties = empty.getProperties(false);
    // Without an image this one entry stands in for dimensions, components and compression type,
    // and filename comes directly before it.
    EXPECT_EQ(properties[properties.size() - 3], cNode::Property("NO IMAGE", ""));
    EXPECT_EQ(properties[properties.size() - 4].first, "filename");
}

TEST(TextureTest, ContextTextureIsTheContextObjectOfThatClass)
{
    std::vector<int> releases;
    auto texture = std::make_shared<cTexture>("t");
    EXPECT_EQ(texture->getContextTexture(), nullptr);
    texture->setContextObject(std::make_shared<CountingContextObject>(releases));
    // The getter returns null both when no object is set and when the object is of another class.
    EXPECT_EQ(texture->getContextTexture(), nullptr);
}

TEST(TextureTest, AttributeNodes)
{
    zopGraphics::cTextureCoordinates coordinates;
    EXPECT_EQ(coordinates.describe("", "|"), "  texture coordinate count: 0");
    zopGraphics::cNormals normals;
    normals.getNormals().append({0, 0, 1});
    EXPECT_EQ(normals.getProperties(false).back(), cNode::Property("normal count", "1"));
}

TEST(ShaderProgramTest, SourcesArgumentsAndTextures)
{
    std::vector<int> releases;
    cShaderProgram program("p");
    program.setPixelShaderSource("a");
    program.setContextObject(std::make_shared<CountingContextObject>(releases));
    program.setPixelShaderSource("a");
    // Setting the same source again must keep the context object, as nothing needs rebuilding.
    // Only a different source drops it, which is recorded as a single release.
    EXPECT_NE(program.getContextObject(), nullptr);
    program.setPixelShaderSource("b");
    EXPECT_EQ(program.getContextObject(), nullptr);
    EXPECT_EQ(releases, std::vector<int>{-1});

    program.addArgument("Color", zopGraphics::ShaderArgument::kFloat, 4, 1);
    // Argument names ignore case, so "color" collides with "Color". The message quotes the name as
    // it was passed in.
    EXPECT_EQ(messageOf([&] { program.addArgument("color", 0, 1, 1); }),
              "Attempt to add duplicate argument 'color'.");
    EXPECT_EQ(messageOf([&] { program.setArgumentValue("missing", 1.0f); }), "Unknown argument 'missing'.");

    program.addArgument("X", zopGraphics::ShaderArgument::kFloat, 3, 6);
    int changes = 0;
    program.argumentChanged.connect(&changes, [&](zopGraphics::ShaderArgument&) { ++changes; });
    // The argument was declared as 3 by 6, so setArgumentValue needs 18 floats behind the pointer
    // it is given.
    std::vector<float> values(18);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i + 1);
    program.setArgumentValue("x", values.data());
    auto const& argument = program.getArgument("X");
    EXPECT_EQ(argument.getValueCount(), 18);
    float last = 0;
    // The words hold the bit pattern of the float, so it has to be copied out; a plain conversion
    // of the integer would give another number.
    std::memcpy(&last, &argument.values[17], sizeof(float));
    EXPECT_EQ(last, 18);
    program.setArgumentValue("COLOR", 7);
    // The integer 7 is stored as it is, even in an argument declared as float; it is not turned
    // into the bits of 7.0.
    EXPECT_EQ(program.getArgument("Color").values[0], 7u);
    EXPECT_EQ(changes, 2);

    program.setTexture(0, "a", nullptr);
    program.setTexture(0, "b", nullptr);
    // Both entries stay although they use the same first argument 0, since their names differ.
    EXPECT_EQ(program.getTextures().size(), 2u);
    EXPECT_EQ(program.dumpTree(), "ShaderProgram (p)\r\n No program\r\n");
}
