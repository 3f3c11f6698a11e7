#include "platform/graphics2d/ImageCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace platform::graphics2d
{
namespace
{

bool isConsistent(sBitmap const& bitmap)
{
    return bitmap.mWidth > 0 && bitmap.mHeight > 0 && bitmap.mChannels >= 1 && bitmap.mChannels <= 4 &&
           bitmap.mPixels.size() >= bitmap.getRowBytes() * bitmap.mHeight;
}

// Frees the simplified-interface state however the read ends.
struct sPngRead
{
    png_image mImage;
    sPngRead()
    {
        std::memset(&mImage, 0, sizeof mImage);
        mImage.version = PNG_IMAGE_VERSION;
    }
    ~sPngRead() { png_image_free(&mImage); }
    sPngRead(sPngRead const&) = delete;
    sPngRead& operator=(sPngRead const&) = delete;
};

eDecodeResult decodePng(uint8_t const* bytes, size_t size, PixelTarget const& target)
{
    sPngRead read;
    png_image& image = read.mImage;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        return eDecodeResult::kUnreadable;
    if (uint64_t(image.width) * image.height > kMaxDecodedPixels)
        return eDecodeResult::kTooLarge;
    // The 8-bit sRGB formats of the simplified interface keep alpha straight.
    bool const alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    uint8_t* pixels = target(image.width, image.height, alpha ? 4 : 3);
    return pixels != nullptr && png_image_finish_read(&image, nullptr, pixels, 0, nullptr) != 0
               ? eDecodeResult::kDecoded
               : eDecodeResult::kUnreadable;
}

struct sJpegError
{
    jpeg_error_mgr mManager;
    std::jmp_buf mJump;
};

void onJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<sJpegError*>(info->err)->mJump, 1);
}

void ignoreJpegMessage(j_common_ptr) {}

// Warnings (level -1) mark corrupt or truncated data, which the library would
// otherwise fill with grey and report as a success.
void onJpegWarning(j_common_ptr info, int level)
{
    if (level < 0)
        onJpegError(info);
}

jpeg_error_mgr* installErrorHandler(sJpegError& error)
{
    jpeg_error_mgr* manager = jpeg_std_error(&error.mManager);
    manager->error_exit = onJpegError;
    manager->output_message = ignoreJpegMessage;
    manager->emit_message = onJpegWarning;
    return manager;
}

// Runs the decompressor; kept apart from objects with destructors because of
// the long jump out of the library on errors.
eDecodeResult runJpegDecode(jpeg_decompress_struct& info, uint8_t const* bytes, size_t size,
                            PixelTarget const& target)
{
    sJpegError error;
    info.err = installErrorHandler(error);
    if (setjmp(error.mJump))
        return eDecodeResult::kUnreadable;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return eDecodeResult::kUnreadable;
    if (uint64_t(info.image_width) * info.image_height > kMaxDecodedPixels)
        return eDecodeResult::kTooLarge;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    uint8_t* const pixels = target(info.output_width, info.output_height, 3);
    if (pixels == nullptr)
        return eDecodeResult::kUnreadable;
    size_t const rowBytes = size_t{info.output_width} * 3;
    // Several rows a call: the decoder hands out whole row groups at once.
    constexpr unsigned kRowsPerCall = 16;
    JSAMPROW rows[kRowsPerCall];
    while (info.output_scanline < info.output_height)
    {
        unsigned const count = std::min(kRowsPerCall, info.output_height - info.output_scanline);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = pixels + rowBytes * (info.output_scanline + i);
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    return eDecodeResult::kDecoded;
}

// Destroys the decompressor however the decode ends (the target may throw).
struct sJpegDecompressor
{
    jpeg_decompress_struct mInfo{};
    sJpegDecompressor() = default;
    ~sJpegDecompressor() { jpeg_destroy_decompress(&mInfo); }
    sJpegDecompressor(sJpegDecompressor const&) = delete;
    sJpegDecompressor& operator=(sJpegDecompressor const&) = delete;
};

eDecodeResult decodeJpeg(uint8_t const* bytes, size_t size, PixelTarget const& target)
{
    sJpegDecompressor decompressor;
    return runJpegDecode(decompressor.mInfo, bytes, size, target);
}

bool runJpegEncode(jpeg_compress_struct& info, sBitmap const& bitmap, int quality,
                   std::vector<uint8_t> const& rows, unsigned char*& out, unsigned long& outSize)
{
    sJpegError error;
    info.err = installErrorHandler(error);
    if (setjmp(error.mJump))
        return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    bool const grey = bitmap.mChannels <= 2;
    info.image_width = bitmap.mWidth;
    info.image_height = bitmap.mHeight;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    size_t const rowBytes = static_cast<size_t>(bitmap.mWidth) * info.input_components;
    while (info.next_scanline < info.image_height)
    {
        auto row = const_cast<JSAMPROW>(rows.data() + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// The bitmap's colour channels without alpha, packed.
std::vector<uint8_t> withoutAlpha(sBitmap const& bitmap)
{
    if (!bitmap.hasAlpha())
        return bitmap.mPixels;
    unsigned const kept = bitmap.mChannels - 1;
    size_t const count = static_cast<size_t>(bitmap.mWidth) * bitmap.mHeight;
    std::vector<uint8_t> rows(count * kept);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(rows.data() + i * kept, bitmap.mPixels.data() + i * bitmap.mChannels, kept);
    return rows;
}

} // namespace

eDecodeResult decodeImageInto(uint8_t const* bytes, size_t size, PixelTarget const& target)
{
    static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes == nullptr)
        return eDecodeResult::kUnreadable;
    if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
        return decodePng(bytes, size, target);
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return decodeJpeg(bytes, size, target);
    return eDecodeResult::kUnreadable;
}

std::optional<sBitmap> decodeImage(uint8_t const* bytes, size_t size)
{
    sBitmap bitmap;
    auto const intoBitmap = [&bitmap](unsigned width, unsigned height, unsigned channels)
    {
        bitmap.mWidth = width;
        bitmap.mHeight = height;
        bitmap.mChannels = channels;
        bitmap.mPixels.resize(bitmap.getRowBytes() * height);
        return bitmap.mPixels.data();
    };
    if (decodeImageInto(bytes, size, intoBitmap) != eDecodeResult::kDecoded)
        return std::nullopt;
    return bitmap;
}

std::optional<std::vector<uint8_t>> encodePng(sBitmap const& bitmap)
{
    if (!isConsistent(bitmap))
        return std::nullopt;
    static constexpr png_uint_32 kFormats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB,
                                               PNG_FORMAT_RGBA};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = bitmap.mWidth;
    image.height = bitmap.mHeight;
    image.format = kFormats[bitmap.mChannels - 1];
    auto const stride = static_cast<png_int_32>(bitmap.getRowBytes());
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.mPixels.data(), stride, nullptr))
        return std::nullopt;
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap.mPixels.data(), stride, nullptr))
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

std::optional<std::vector<uint8_t>> encodeJpeg(sBitmap const& bitmap, int quality)
{
    if (!isConsistent(bitmap))
        return std::nullopt;
    std::vector<uint8_t> const rows = withoutAlpha(bitmap);
    jpeg_compress_struct info{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    bool const ok =
        runJpegEncode(info, bitmap, quality < 1 ? 1 : (quality > 100 ? 100 : quality), rows, out, outSize);
    jpeg_destroy_compress(&info);
    std::optional<std::vector<uint8_t>> result;
    if (ok)
        result.emplace(out, out + outSize);
    std::free(out);
    return result;
}

} // namespace platform::graphics2d
