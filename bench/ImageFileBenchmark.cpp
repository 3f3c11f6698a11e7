// Image files beside the libraries that decode them: a 2000 x 4000 RGB picture
// stored as PNG and as JPEG (quality 90), read from its file into an image by the
// framework's readers and into a plain buffer by libpng and libjpeg-turbo used
// directly. Compare the times (goal: at most 1.2x the library) and the counter
// "peak_MiB", the most heap memory held during one read (goal: at most 1.2x).
// Set-up checks that every pixel equals the library's.

#include "imaging/PlatformImageStreamIO.h"
#include "imaging/cImage.h"
#include "io/cFileInputStream.h"
#include "platform/graphics2d/ImageCodecs.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <malloc.h>
#include <png.h>
#include <unistd.h>

// Heap memory held through operator new, and its peak since the last reset: the
// pixels, the file's bytes and every buffer of the C++ code. The libraries'
// own small working memory (malloc) is the same on both sides and not counted.
namespace
{

// Constant-initialised, so both counters are valid for allocations made while other static objects
// are still being constructed. Atomics, because operator new may run on several threads at once.
std::atomic<int64_t> gHeld{0};
std::atomic<int64_t> gPeak{0};

// Counts the usable size of the block malloc really gave, not the size asked for, because
// release() can read that same number back from the pointer alone: what is added here is exactly
// what is taken off there.
void* allocate(size_t size)
{
    // malloc(0) may return null, which operator new must not do, so an empty request takes one
    // byte.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    int64_t const held = gHeld += static_cast<int64_t>(malloc_usable_size(memory));
    int64_t peak = gPeak.load();
    // Raises the peak without losing a higher value from another thread. A failed exchange reloads
    // peak: with held 100 and peak 80, if another thread stores 120 first, the exchange fails,
    // peak becomes 120 and the loop ends.
    while (held > peak && !gPeak.compare_exchange_weak(peak, held))
    {
    }
    return memory;
}

void release(void* memory)
{
    if (memory == nullptr)
        return;
    // The size must be read before free(), while the block still belongs to the program.
    gHeld -= static_cast<int64_t>(malloc_usable_size(memory));
    std::free(memory);
}

} // namespace

// These replacements serve the whole program, so buffers that linked C++ code takes through these
// operators are counted too.
void* operator new(size_t size)
{
    return allocate(size);
}
void* operator new[](size_t size)
{
    return allocate(size);
}
void operator delete(void* memory) noexcept
{
    release(memory);
}
void operator delete[](void* memory) noexcept
{
    release(memory);
}
// The sized forms ignore the size passed in, as the counter works with usable sizes.
void operator delete(void* memory, size_t) noexcept
{
    release(memory);
}
void operator delete[](void* memory, size_t) noexcept
{
    release(memory);
}

namespace
{

constexpr unsigned kWidth = 2000;
constexpr unsigned kHeight = 4000;

// A picture that compresses like a photograph: smooth gradients with fine texture.
platform::graphics2d::sBitmap picture()
{
    platform::graphics2d::sBitmap bitmap;
    bitmap.mWidth = kWidth;
    bitmap.mHeight = kHeight;
    bitmap.mChannels = 3;
    bitmap.mPixels.resize(size_t{kWidth} * kHeight * 3);
    // A fixed seed gives the same picture, and so the same files to decode, on each run.
    uint32_t noise = 12345;
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x)
        {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* pixel = bitmap.mPixels.data() + (size_t{y} * kWidth + x) * 3;
            // The product wraps at 32 bits by design. The grain comes from the top bits, as the
            // low bits of such a generator repeat after short cycles; it lies in 0 to 7.
            unsigned const grain = (noise >> 28) & 7;
            // No channel overflows its byte: at x = 1999 the gradient is 199, at most 206 with
            // grain, and the third channel reaches at most 31 * 6 + 7 = 193.
            pixel[0] = static_cast<uint8_t>(x * 200 / kWidth + grain);
            pixel[1] = static_cast<uint8_t>(y * 200 / kHeight + grain);
            pixel[2] = static_cast<uint8_t>(((x / 16 + y / 16) % 32) * 6 + grain);
        }
    return bitmap;
}

std::vector<uint8_t> fileBytes(std::string const& path)
{
    // Opened at the end, so that tellg() gives the file's size before the seek back to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

struct sDecoded
{
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    std::unique_ptr<uint8_t[]> mPixels;
};

// libpng's own interface, reading from memory.
struct sPngSource
{
    std::vector<uint8_t> const* mBytes;
    // Never passes the end of the bytes, which keeps the subtraction in readPngBytes from
    // wrapping.
    size_t mPosition = 0;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<sPngSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp of libpngDecode, so the copy below runs
    // only when enough bytes are left.
    if (source->mBytes->size() - source->mPosition < count)
        png_error(png, "truncated");
    std::memcpy(out, source->mBytes->data() + source->mPosition, count);
    source->mPosition += count;
}

bool libpngDecode(std::vector<uint8_t> const& bytes, sDecoded& decoded)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    sPngSource source{&bytes};
    // Declared before setjmp, so that a jump out of libpng skips no destructor; the vector is
    // freed by the ordinary return. Its fixed length is why only pictures of kHeight rows are
    // accepted below.
    std::vector<png_bytep> rows(kHeight);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readPngBytes);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    // Must follow the transformations above: only then does png_get_rowbytes tell the size of the
    // rows as they will be delivered.
    png_read_update_info(png, info);
    decoded.mWidth = png_get_image_width(png, info);
    decoded.mHeight = png_get_image_height(png, info);
    size_t const rowBytes = png_get_rowbytes(png, info);
    if (decoded.mHeight != kHeight)
        png_error(png, "unexpected size");
    // Plain new[] leaves the bytes unset, where make_unique would clear 24,000,000 of them first
    // and add to the measured time.
    decoded.mPixels.reset(new uint8_t[rowBytes * kHeight]);
    for (unsigned y = 0; y < kHeight; ++y)
        rows[y] = decoded.mPixels.get() + rowBytes * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// libjpeg-turbo's libjpeg interface, reading from memory.
void failJpeg(j_common_ptr info)
{
    // libjpeg's error_exit must not return, and its default ends the process; this goes back to
    // the setjmp whose buffer client_data points to.
    std::longjmp(*static_cast<std::jmp_buf*>(info->client_data), 1);
}

bool libjpegDecode(std::vector<uint8_t> const& bytes, sDecoded& decoded)
{
    // Zeroed, so that jpeg_destroy_decompress finds nothing to free if jpeg_create_decompress
    // itself fails. The error manager and client_data are set before that call for the same
    // reason.
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    info.err = jpeg_std_error(&errors);
    errors.error_exit = failJpeg;
    info.client_data = &jump;
    std::vector<JSAMPROW> rows(kHeight);
    if (setjmp(jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.client_data = &jump;
    // The library reads straight from these bytes without copying them, so they must outlive the
    // decoding.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Takes effect only between reading the header and starting the decompression.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    decoded.mWidth = info.output_width;
    decoded.mHeight = info.output_height;
    size_t const rowBytes = size_t{info.output_width} * 3;
    if (decoded.mHeight != kHeight)
        failJpeg(reinterpret_cast<j_common_ptr>(&info));
    decoded.mPixels.reset(new uint8_t[rowBytes * kHeight]);
    for (unsigned y = 0; y < kHeight; ++y)
        rows[y] = decoded.mPixels.get() + rowBytes * y;
    // One call may deliver fewer rows than asked for; the library advances output_scanline, which
    // also picks the next row pointer.
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows.data() + info.output_scanline,
                            info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct sFiles
{
    std::filesystem::path mFolder;
    std::string mPng;
    std::string mJpeg;

    sFiles()
    {
        // The process id keeps benchmark processes running at the same time out of each other's
        // folder.
        mFolder = std::filesystem::temp_directory_path() / ("qrx-bench-images-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder);
        mPng = (mFolder / "picture.png").string();
        mJpeg = (mFolder / "picture.jpg").string();
        platform::graphics2d::sBitmap const bitmap = picture();
        auto const png = platform::graphics2d::encodePng(bitmap);
        auto const jpeg = platform::graphics2d::encodeJpeg(bitmap, 90);
        // The temporary stream is closed, and its data flushed, at the end of the statement,
        // before any read of the file.
        std::ofstream(mPng, std::ios::binary)
            .write(reinterpret_cast<char const*>(png->data()), static_cast<std::streamsize>(png->size()));
        std::ofstream(mJpeg, std::ios::binary)
            .write(reinterpret_cast<char const*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
    }
    ~sFiles() { std::filesystem::remove_all(mFolder); }
    sFiles(sFiles const&) = delete;
    sFiles& operator=(sFiles const&) = delete;
};

sFiles const& files()
{
    // Encoded once, on first use, and shared by all four benchmarks; the folder is removed when
    // the process exits.
    static sFiles const instance;
    return instance;
}

std::unique_ptr<zopImaging::cImage> frameworkRead(zopImaging::cImageStreamIO& reader, std::string const& path)
{
    zopIO::cFileInputStream stream{zopCore::cString(path)};
    return reader.readImage(stream, 0);
}

bool peerRead(bool jpeg, std::string const& path, sDecoded& decoded)
{
    // The whole file stays in memory while it is decoded, so the library's peak holds the
    // compressed bytes beside the pixels.
    std::vector<uint8_t> const bytes = fileBytes(path);
    return jpeg ? libjpegDecode(bytes, decoded) : libpngDecode(bytes, decoded);
}

// The framework's pixels equal the library's, row by row.
bool samePixels(zopImaging::cImage const& image, sDecoded const& decoded)
{
    if (image.getWidth() != decoded.mWidth || image.getHeight() != decoded.mHeight ||
        image.getBytesPerPixel() != 3 || !image.getConstData())
        return false;
    // The library's rows are packed, 6000 bytes for 2000 pixels, while the image's rows may be
    // longer: only the pixel bytes are compared, never the padding.
    size_t const rowBytes = size_t{decoded.mWidth} * 3;
    for (unsigned y = 0; y < decoded.mHeight; ++y)
        if (std::memcmp(image.getConstData() + size_t{y} * image.getRowBytes(),
                        decoded.mPixels.get() + rowBytes * y, rowBytes) != 0)
            return false;
    return true;
}

void reportPeak(benchmark::State& state, int64_t before)
{
    // Heap held before the loop is subtracted, leaving what the reads added. The pixels alone take
    // 24,000,000 bytes, about 22.9 MiB.
    state.counters["peak_MiB"] = static_cast<double>(gPeak.load() - before) / (1024.0 * 1024.0);
    // An item is a pixel: 8,000,000 per read.
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

void decodeWithFramework(benchmark::State& state, bool jpeg)
{
    // The first call of files() writes the pictures, so it has to come before the baseline is
    // taken, or encoding would count towards the peak.
    std::string const& path = jpeg ? files().mJpeg : files().mPng;
    zopImaging::cPngStreamIO png;
    zopImaging::cJpegStreamIO jpg;
    zopImaging::cImageStreamIO& reader = jpeg ? static_cast<zopImaging::cImageStreamIO&>(jpg) : png;
    sDecoded reference;
    if (!peerRead(jpeg, path, reference) || !samePixels(*frameworkRead(reader, path), reference))
    {
        state.SkipWithError("the framework's pixels differ from the library's");
        return;
    }
    reference.mPixels.reset();
    int64_t const before = gHeld.load();
    // Drops the peak left by the encoding, the check above and earlier benchmarks.
    gPeak = before;
    for (auto _ : state)
        benchmark::DoNotOptimize(frameworkRead(reader, path));
    reportPeak(state, before);
}

void decodeWithLibrary(benchmark::State& state, bool jpeg)
{
    std::string const& path = jpeg ? files().mJpeg : files().mPng;
    int64_t const before = gHeld.load();
    gPeak = before;
    for (auto _ : state)
    {
        // Lives for one iteration, so the pixels of two reads are never held together and the peak
        // is that of a single read.
        sDecoded decoded;
        if (!peerRead(jpeg, path, decoded))
        {
            state.SkipWithError("the library could not read the file");
            return;
        }
        benchmark::DoNotOptimize(decoded.mPixels.get());
    }
    reportPeak(state, before);
}

void BM_PngFramework(benchmark::State& state)
{
    decodeWithFramework(state, false);
}
void BM_PngLibpng(benchmark::State& state)
{
    decodeWithLibrary(state, false);
}
void BM_JpegFramework(benchmark::State& state)
{
    decodeWithFramework(state, true);
}
void BM_JpegLibjpegTurbo(benchmark::State& state)
{
    decodeWithLibrary(state, true);
}

BENCHMARK(BM_PngFramework)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegFramework)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibjpegTurbo)->Unit(benchmark::kMillisecond);

} // namespace
