/*
 * Takes small generated images through the writers and readers for PNG, JPEG, BMP, BC1 and KTX and
 * compares pixels, header fields or error messages with known answers. In-memory round trips go
 * through the helpers write and read, where the extension of a made-up name picks the format;
 * other tests use real files in a temporary folder. Layout tests index the encoded bytes directly,
 * so a mistake shared by writer and reader still shows. Damage tests patch or cut a valid file and
 * expect an exact message. The resource test changes an environment variable of the process and
 * puts it back at its end.
 */
#include "imaging/ImageFiles.h"
#include "imaging/CompressedImageStreamIO.h"
#include "imaging/PlatformImageStreamIO.h"
#include "imaging/cBitmapStreamIO.h"
#include "imaging/cImageConversion.h"
#include "imaging/cMacCGImage.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <typeinfo>
#include <unistd.h>
#include <vector>

using namespace zopImaging;

namespace
{

using Bytes = std::vector<unsigned char>;

// Covers row bytes times height and so leaves out spare bytes behind the last row: a decoded 2 x 3
// RGB image has 18 bytes of rows in 24 of data.
Bytes bytesOf(cImage const& image)
{
    size_t const used = size_t{image.getRowBytes()} * image.getHeight();
    return {image.getConstData(), image.getConstData() + used};
}

Bytes write(cImage const& image, char const* name, uint32_t options = 0)
{
    zopIO::cBufferOutputStream out;
    writeImage(image, out, name, options);
    auto buffer = out.getBuffer();
    return {buffer->getData(), buffer->getData() + out.getSize()};
}

std::unique_ptr<cImage> read(Bytes const& bytes, char const* name)
{
    auto buffer = std::make_shared<zopIO::ByteBuffer>(bytes.data(), static_cast<int>(bytes.size()));
    zopIO::cBufferInputStream in(buffer);
    return readImage(in, name);
}

// 37 is odd, so the values do not repeat within 256 bytes and neighbouring channels differ;
// swapped channels or rows then show up in a comparison. Spare bytes are filled too.
cImage pattern(cImage::Size size, ColorSpace space)
{
    cImage image(size, space, kComponentUInt8);
    for (uint32_t i = 0; i < image.getDataSize(); ++i)
        image.getData()[i] = static_cast<unsigned char>(i * 37 + 11);
    return image;
}

// Reads in host order, so it matches little-endian files on a little-endian machine. memcpy allows
// offsets that are not aligned, such as 2. The caller keeps offset + 4 within the bytes.
uint32_t at32(Bytes const& bytes, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

cCompressedImage bc1Image(cImage::Size size)
{
    cCompressedImage image(cCompressedImage::kBC1);
    image.resize(size, kColorSpaceRGBA, kComponentUInt8, false);
    // The data size is known only after resize. BC1 stores each 4 x 4 block in 8 bytes, with the
    // sides rounded up: 10 x 6 gives 3 x 2 blocks and 48 bytes.
    Bytes blocks(image.getDataSize());
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<unsigned char>(i * 5 + 1);
    image.setData(blocks.data());
    return image;
}

} // namespace

TEST(ImageFiles, ExtensionSelectsFormat)
{
    EXPECT_EQ(typeid(*createImageStreamIO("a.PNG")), typeid(cPngStreamIO));
    EXPECT_EQ(typeid(*createImageStreamIO("b.Jpeg")), typeid(cJpegStreamIO));
    EXPECT_EQ(typeid(*createImageStreamIO("c.jpg")), typeid(cJpegStreamIO));
    EXPECT_EQ(typeid(*createImageStreamIO("d.bmp")), typeid(cBitmapStreamIO));
    EXPECT_EQ(typeid(*createImageStreamIO("e.bc1")), typeid(cBC1StreamIO));
    EXPECT_EQ(typeid(*createImageStreamIO("f.KTX")), typeid(cKTXStreamIO));
    // Only the text after the last dot counts, so a second extension or a query string spoils a
    // name that contains .png.
    for (char const* name : {"g.gif", "h.png.txt", "file:///i.png?x=1"})
        EXPECT_EQ(messageOf([&] { createImageStreamIO(name); }), "Unrecognized image extension.") << name;
}

TEST(ImageFiles, SemiTransparentPngSurvivesRepeatedCycles)
{
    cImage image({7, 5}, kColorSpaceRGBA, kComponentUInt8);
    for (uint32_t i = 0; i < image.getDataSize(); i += 4)
    {
        // Alpha runs from 1 to 137 here, so no pixel is opaque. Storing such pixels premultiplied
        // would ruin them: at alpha 1, a red of 200 becomes 1 and comes back as 255.
        unsigned char const pixel[4] = {200, static_cast<unsigned char>(i), 40,
                                        static_cast<unsigned char>(i % 200 + 1)};
        std::memcpy(image.getData() + i, pixel, 4);
    }
    Bytes const original = bytesOf(image);
    std::unique_ptr<cImage> current = std::make_unique<cImage>(image);
    for (int cycle = 0; cycle < 10; ++cycle)
        current = read(write(*current, "x.png"), "x.png");
    EXPECT_EQ(current->getColorSpace(), kColorSpaceRGBA);
    EXPECT_EQ(current->getRowOrder(), cImage::kTopDown);
    EXPECT_EQ(bytesOf(*current), original);
}

TEST(ImageFiles, PngLayoutsAndOptions)
{
    // BGR and bottom-up images are written as they look.
    cImage const bgr = pattern({3, 2}, kColorSpaceBGR);
    EXPECT_EQ(bytesOf(*read(write(bgr, "a.png"), "a.png")),
              bytesOf(*cImageConversion::convert(kColorSpaceRGB, bgr)));
    cImage const rgb = pattern({3, 2}, kColorSpaceRGB);
    cImage bottomUp(cImage::kBottomUp, {3, 2}, kColorSpaceRGB, kComponentUInt8);
    // The picture stays that of rgb while its rows lie in the opposite order in memory, so equal
    // bytes after reading prove that the order was turned on the way.
    bottomUp.copyPixels(rgb, 255);
    EXPECT_EQ(bytesOf(*read(write(bottomUp, "a.png"), "a.png")), bytesOf(rgb));

    auto dropped =
        read(write(pattern({2, 2}, kColorSpaceRGBA), "b.png", cImageStreamIO::kDropAlpha), "b.png");
    EXPECT_EQ(dropped->getColorSpace(), kColorSpaceRGB);

    Bytes const png = write(pattern({2, 3}, kColorSpaceRGB), "c.png");
    auto buffer = std::make_shared<zopIO::ByteBuffer>(png.data(), static_cast<int>(png.size()));
    zopIO::cBufferInputStream in(buffer);
    cPngStreamIO io;
    auto flipped = io.readImage(in, cImageStreamIO::kFlipForTexture);
    auto plain = read(png, "c.png");
    // Two RGB pixels make a 6-byte row, so bytes 12 to 17 of the plain image are its last row,
    // which the flipped image has first.
    EXPECT_EQ(Bytes(flipped->getConstData(), flipped->getConstData() + 6),
              Bytes(plain->getConstData() + 12, plain->getConstData() + 18));
    // Decoded straight into the image, whose spare bytes after the rows are zero
    // as in any new image.
    ASSERT_EQ(plain->getDataSize(), 24u);
    EXPECT_EQ(Bytes(plain->getConstData() + 18, plain->getConstData() + 24), Bytes(6, 0));

    // Reading into an existing image replaces it with the decoded picture.
    zopIO::cBufferInputStream again(buffer);
    // Starts with another size and colour space, so both have to be replaced along with the
    // pixels.
    cImage target({1, 1}, kColorSpaceG, kComponentUInt8);
    cPngStreamIO().readImage(target, again, 0);
    EXPECT_EQ(bytesOf(target), bytesOf(*plain));
}

TEST(ImageFiles, JpegRoundTripWithinTolerance)
{
    cImage image({16, 16}, kColorSpaceRGBA, kComponentUInt8);
    // The alpha of 128 must not affect the colours: the values expected below are the plain ones,
    // so alpha is dropped and not blended, which over black would give about 15, 70 and 110.
    unsigned char const pixel[4] = {30, 140, 220, 128};
    image.fill(pixel);
    auto back = read(write(image, "p.jpg"), "p.jpg");
    ASSERT_EQ(back->getColorSpace(), kColorSpaceRGB);
    ASSERT_EQ(back->getSize(), image.getSize());
    for (uint32_t i = 0; i < 16 * 16 * 3; i += 3)
    {
        EXPECT_NEAR(back->getConstData()[i], 30, 4);
        EXPECT_NEAR(back->getConstData()[i + 1], 140, 4);
        EXPECT_NEAR(back->getConstData()[i + 2], 220, 4);
    }
    EXPECT_EQ(messageOf([&] { cJpegStreamIO().writeScanlines(image); }),
              "JpegStreamIO::writeScanlines not supported on this platform, must use writeImage");
    EXPECT_EQ(messageOf([] { read(Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, "q.jpg"); }), "Error reading stream.");
}

// An independent reading of the BMP layout: what another program would see.
TEST(ImageFiles, BmpIsValidBottomUpBgrWithPaddedRows)
{
    cImage const image = pattern({3, 2}, kColorSpaceRGB);
    Bytes const bmp = write(image, "r.bmp");
    // 14 bytes of file header and 40 of info header make 54. A row of 3 x 3 = 9 bytes is padded to
    // 12.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(at32(bmp, 2), bmp.size());
    EXPECT_EQ(at32(bmp, 10), 54u);
    EXPECT_EQ(at32(bmp, 18), 3u);
    EXPECT_EQ(at32(bmp, 22), 2u);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(at32(bmp, 34), 24u);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 3; ++x)
        {
            // Stored rows run from the bottom, so the picture's top row, y = 0, begins at 54 + 12
            // = 66.
            unsigned char const* stored = bmp.data() + 54 + (1 - y) * 12 + x * 3;
            unsigned char const* pixel = image.getConstData() + y * image.getRowBytes() + x * 3;
            EXPECT_EQ(Bytes(stored, stored + 3), (Bytes{pixel[2], pixel[1], pixel[0]})) << x << "," << y;
        }

    Bytes const withAlpha = write(pattern({1, 1}, kColorSpaceBGRA), "s.bmp");
    EXPECT_EQ(withAlpha[28], 32);
}

// Another program's BMP reader (GDK Pixbuf's thumbnailer, which converts to PNG)
// sees the pixels we wrote, for widths with and without row padding.
TEST(ImageFiles, OurBmpOpensInAnotherReader)
{
    char const* const tool = "/usr/bin/gdk-pixbuf-thumbnailer";
    if (::access(tool, X_OK) != 0)
        GTEST_SKIP() << tool << " is not installed";
    TempFolder folder;
    // Rows of 9, 12 and 15 bytes need 3, 0 and 1 bytes of padding.
    for (cImage::Size size : {cImage::Size{3, 2}, cImage::Size{4, 3}, cImage::Size{5, 1}})
    {
        cImage const image = pattern(size, kColorSpaceRGB);
        Bytes const bmp = write(image, "a.bmp");
        folder.write("a.bmp", std::string(bmp.begin(), bmp.end()));
        // The larger side is passed as the thumbnail size, so the tool has no reason to scale and
        // the pixels can be compared one to one.
        std::string const command = std::string(tool) + " -s " + std::to_string(std::max(size.x, size.y)) +
                                    " " + folder.path("a.bmp") + " " + folder.path("a.png");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string const png = folder.read("a.png");
        auto const seen = read(Bytes(png.begin(), png.end()), "a.png");
        ASSERT_EQ(seen->getWidth(), size.x);
        ASSERT_EQ(seen->getHeight(), size.y);
        for (uint32_t y = 0; y < size.y; ++y)
            for (uint32_t x = 0; x < size.x; ++x)
            {
                unsigned char expected[4] = {};
                unsigned char actual[4] = {};
                image.getPixel(x, y, expected);
                seen->getPixel(x, y, actual);
                EXPECT_EQ(0, std::memcmp(expected, actual, 3))
                    << size.x << "x" << size.y << " at " << x << "," << y;
            }
    }
}

TEST(ImageFiles, BC1ContainerRoundTrip)
{
    cCompressedImage const image = bc1Image({10, 6});
    Bytes const file = write(image, "t.bc1");
    ASSERT_EQ(file.size(), 16u + 48u);
    // Width, height, bytes in a row of blocks (3 x 8) and bytes in all (6 x 8).
    EXPECT_EQ((std::vector<uint32_t>{at32(file, 0), at32(file, 4), at32(file, 8), at32(file, 12)}),
              (std::vector<uint32_t>{10, 6, 24, 48}));
    auto back = read(file, "t.bc1");
    EXPECT_EQ(back->getCompressionType(), cCompressedImage::kBC1);
    EXPECT_EQ(back->getSize(), image.getSize());
    EXPECT_EQ(back->getColorSpace(), kColorSpaceRGBA);
    EXPECT_EQ(Bytes(back->getConstData(), back->getConstData() + 48), Bytes(file.begin() + 16, file.end()));
}

TEST(ImageFiles, KtxRoundTripAndByteSwappedHeader)
{
    cCompressedImage const image = bc1Image({8, 8});
    Bytes const file = write(image, "u.ktx");
    // A 64-byte header, 24 bytes of key and value data, a 4-byte image size and 2 x 2 blocks of 8
    // bytes. That puts the size word at 88 and the blocks at 92.
    ASSERT_EQ(file.size(), 64u + 24u + 4u + 32u);
    EXPECT_EQ(at32(file, 60), 24u);
    EXPECT_EQ(at32(file, 88), 32u);
    auto back = read(file, "u.ktx");
    EXPECT_EQ(back->getCompressionType(), cCompressedImage::kBC1);
    EXPECT_EQ(Bytes(back->getConstData(), back->getConstData() + back->getDataSize()),
              Bytes(file.begin() + 92, file.end()));

    Bytes swapped = file;
    // The 12-byte identifier is a byte string and stays. Every header word after it is reversed,
    // and so is the image size further down. BC1 data is defined in bytes and is not swapped.
    for (size_t offset = 12; offset < 64; offset += 4)
        std::reverse(swapped.begin() + offset, swapped.begin() + offset + 4);
    std::reverse(swapped.begin() + 88, swapped.begin() + 92);
    EXPECT_EQ(read(swapped, "u.ktx")->getSize(), image.getSize());

    cImage const plain({4, 4}, kColorSpaceRGBA, kComponentUInt8);
    EXPECT_EQ(messageOf([&] { write(plain, "v.ktx"); }),
              "KTX files hold only BC1 or ASTC 8x8 compressed images.");
}

TEST(ImageFiles, DamagedBlockFilesFailCleanly)
{
    Bytes const ktx = write(bc1Image({8, 8}), "w.ktx");
    auto withField = [&](size_t offset, uint32_t value)
    {
        Bytes changed = ktx;
        std::memcpy(changed.data() + offset, &value, 4);
        return changed;
    };
    struct sCase
    {
        Bytes mFile;
        char const* mName;
        std::string mMessage;
    };
    Bytes const bc1 = write(bc1Image({10, 6}), "x.bc1");
    Bytes hugeBc1 = bc1;
    // 15000 x 15000 blocks of 8 bytes are 1.8 billion bytes, which still fit a signed 32-bit size,
    // so no overflow gives this away: the stored 48 has to be compared with it.
    uint32_t const huge[2] = {60000, 60000};
    std::memcpy(hugeBc1.data(), huge, 8);
    Bytes lyingSize = bc1;
    uint32_t const tooLarge = 1 << 20;
    std::memcpy(lyingSize.data() + 12, &tooLarge, 4);
    // The cut at 70 bytes ends inside the key and value data and the one at 6 inside the height
    // word; the other two lose block data.
    std::vector<sCase> const cases = {
        {withField(44, 1), "a.ktx", "KTX file must have depth = 0."},
        {withField(48, 2), "a.ktx", "KTX file must have arrayElementCount = 0."},
        {withField(52, 6), "a.ktx", "KTX file must have faceCount = 1."},
        {withField(56, 3), "a.ktx", "KTX file must have mipmapCount = 1."},
        {withField(28, 0x8C00), "a.ktx",
         "Currently only support KTX image files with BC1 or ASTC 8x8 compression."},
        {withField(0, 0), "a.ktx", "File is not valid KTX file."},
        {withField(88, 1 << 30), "a.ktx", "Compressed image data size does not match its dimensions."},
        {withField(36, 60000), "a.ktx", "Compressed image data size does not match its dimensions."},
        {Bytes(ktx.begin(), ktx.end() - 1), "a.ktx", "Error reading stream."},
        {Bytes(ktx.begin(), ktx.begin() + 70), "a.ktx", "Error reading stream."},
        {Bytes(bc1.begin(), bc1.end() - 5), "b.bc1", "Error reading stream."},
        {Bytes(bc1.begin(), bc1.begin() + 6), "b.bc1", "Error reading stream."},
        {lyingSize, "b.bc1", "Compressed image data size does not match its dimensions."},
        {hugeBc1, "b.bc1", "Compressed image data size does not match its dimensions."},
    };
    for (sCase const& c : cases)
        EXPECT_EQ(messageOf([&] { read(c.mFile, c.mName); }), c.mMessage) << c.mMessage;
}

TEST(ImageFiles, FilesByPathAndResourceUris)
{
    TempFolder folder;
    cImage const image = pattern({4, 3}, kColorSpaceRGB);
    writeImage(image, folder.path("pic.png"), 0);
    EXPECT_EQ(bytesOf(*readImage(zopIO::cFile(folder.path("pic.png")), 0)), bytesOf(image));
    cImage target;
    readImage(target, folder.path("pic.png"), 0);
    EXPECT_EQ(bytesOf(target), bytesOf(image));
    auto fromUri = readImage(zopIO::cURI(zopCore::cString("file://" + folder.path("pic.png"))));
    EXPECT_EQ(bytesOf(*fromUri), bytesOf(image));
    EXPECT_THROW(readImage(zopIO::cFile(folder.path("missing.png")), 0), zopCore::cExceptionBase);
    EXPECT_EQ(messageOf([] { readImage(zopIO::cURI("gopher://host/a.png")); }),
              "Unable to construct cInputStreamProducer from 'gopher://host/a.png.'");
}

TEST(ImageFiles, ResourceImagesPreferTheDoubleResolutionVariant)
{
    TempFolder folder;
    char const* previous = std::getenv("QRX_RESOURCES_DIR");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards previous only
    // tells whether the variable was set.
    std::string const saved = previous ? previous : "";
    ::setenv("QRX_RESOURCES_DIR", folder.path().c_str(), 1);
    writeImage(pattern({2, 2}, kColorSpaceRGB), folder.path("both.png"), 0);
    writeImage(pattern({4, 4}, kColorSpaceRGB), folder.path("both@2x.png"), 0);
    writeImage(pattern({3, 3}, kColorSpaceRGB), folder.path("single.png"), 0);

    bool isRetina = false;
    auto both = readResourceImageWithRetina("both", isRetina);
    EXPECT_TRUE(isRetina);
    EXPECT_EQ(both->getWidth(), 4u);
    EXPECT_EQ(both->getRowOrder(), cImage::kTopDown);
    auto single = readResourceImageWithRetina("single", isRetina);
    // isRetina is still true from the call before, so it has to be cleared and not just left
    // alone.
    EXPECT_FALSE(isRetina);
    EXPECT_EQ(single->getWidth(), 3u);
    EXPECT_TRUE(resourceImageExists("single.png"));
    EXPECT_FALSE(resourceImageExists("missing"));

    // EXPECT checks do not leave the test early, so a failed one still gets here and the variable
    // is restored or removed.
    if (previous)
        ::setenv("QRX_RESOURCES_DIR", saved.c_str(), 1);
    else
        ::unsetenv("QRX_RESOURCES_DIR");
}
