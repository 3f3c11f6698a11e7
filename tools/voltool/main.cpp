// voltool info FILE               prints the header, the brick counts and the centre voxel
// voltool slice FILE AXIS INDEX OUT.png
//                                 writes slice INDEX across AXIS (x, y or z) as an RGBA PNG
#include "PngWriter.h"

#include "core/cExceptionBase.h"
#include "imaging/cBrickVolume.h"
#include "imaging/cVolumeDataIO.h"
#include "io/cFileInputStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace zopImaging;

namespace
{

// Returns the exit status for a malformed command line, 2, distinct from the 1 used for failures
// while working.
int usage()
{
    std::fprintf(stderr, "usage: voltool info FILE\n       voltool slice FILE x|y|z INDEX OUT.png\n");
    return 2;
}

// Opens the file twice: reading the header advances the first stream, while readVolume needs one
// that begins at the start of the file.
int info(char const* path)
{
    zopIO::cFileInputStream header{zopIO::cFile(path)};
    cVolumeDataIO::sHeader h;
    std::string type;
    bool reversed = false;
    // rfind with position 0 is a prefix test, so a type such as "NRRD0004" skips the header
    // printout; the volume details below are still printed.
    if (cVolumeDataIO::readHeader(header, type, h, reversed) && type.rfind("NRRD", 0) != 0)
    {
        // The offsets are cast to signed so that a negative one prints as such and not as a huge
        // number.
        std::printf("type %s\nversion %d%s\nbrick edge %u\nsize %u x %u x %u\noffset %d, %d, %d\n",
                    type.c_str(), int(h.mVersion), reversed ? " (byte-reversed)" : "", h.mBrickEdge,
                    h.mSize[0], h.mSize[1], h.mSize[2], int32_t(h.mOffset[0]), int32_t(h.mOffset[1]),
                    int32_t(h.mOffset[2]));
        std::printf("voxel size %g, %g, %g\nx axis %g, %g, %g\ny axis %g, %g, %g\nz axis %g, %g, %g\n",
                    h.mVoxelSize[0], h.mVoxelSize[1], h.mVoxelSize[2], h.mXAxis[0], h.mXAxis[1], h.mXAxis[2],
                    h.mYAxis[0], h.mYAxis[1], h.mYAxis[2], h.mZAxis[0], h.mZAxis[1], h.mZAxis[2]);
        std::printf("brick index tables %s\n", h.mBrickIndexFlag ? "yes" : "no");
    }
    zopIO::cFileInputStream stream{zopIO::cFile(path)};
    auto const volume = cVolumeDataIO::readVolume(stream, nullptr);
    Vector3u const d = volume->getDimensions();
    std::printf("dimensions %u x %u x %u, %d bytes per voxel\n", d.x, d.y, d.z,
                int(volume->getBytesPerVoxel()));
    // Brick counts exist only for this volume class; for another one the cast gives null and the
    // line is left out.
    if (auto const* bricks = dynamic_cast<cBrickVolume const*>(volume.get()))
    {
        Vector3u const c = bricks->getBrickCounts();
        std::printf("bricks %u x %u x %u (%u)\n", c.x, c.y, c.z, bricks->getBrickTotal());
    }
    uint8_t voxel[8] = {};
    // Halving rounds down, so a size of 5 picks index 2. Nothing is printed when the voxel can't
    // be fetched.
    if (volume->getVoxelRel(d.x / 2, d.y / 2, d.z / 2, voxel))
    {
        std::printf("voxel (%u, %u, %u):", d.x / 2, d.y / 2, d.z / 2);
        if (volume->getBytesPerVoxel() == 2)
        {
            // Two-byte voxels are one number in the machine's byte order; memcpy reads it without
            // alignment or aliasing trouble. Other sizes print the first three bytes, and the
            // zeroed buffer supplies 0 for bytes not filled in.
            uint16_t value;
            std::memcpy(&value, voxel, 2);
            std::printf(" %u\n", value);
        }
        else
            std::printf(" %u %u %u\n", voxel[0], voxel[1], voxel[2]);
    }
    return 0;
}

// Returns 0 once the image is written, 2 for an unknown axis name and 1 for an index out of range
// or an output that can't be written. The axis is checked before the volume is read, which may be
// slow.
int slice(char const* path, char const* axisName, char const* indexText, char const* out)
{
    int const axis = std::strcmp(axisName, "x") == 0   ? 0
                     : std::strcmp(axisName, "y") == 0 ? 1
                     : std::strcmp(axisName, "z") == 0 ? 2
                                                       : -1;
    if (axis < 0)
        return usage();
    zopIO::cFileInputStream stream{zopIO::cFile(path)};
    auto const volume = cVolumeDataIO::readVolume(stream, nullptr);
    Vector3u const d = volume->getDimensions();
    long const index = std::strtol(indexText, nullptr, 10);
    // Negative values are rejected first, so the unsigned cast can't turn one into a large index.
    if (index < 0 || uint64_t(index) >= d[axis])
    {
        std::fprintf(stderr, "voltool: index %ld outside 0..%u\n", index, d[axis] - 1);
        return 1;
    }
    // The two remaining axes in ascending order, the first running along the image's width: x
    // gives (1, 2), y gives (0, 2), z gives (0, 1). A 100 x 80 x 60 volume cut across y thus
    // yields a 100 x 60 image.
    uint8_t const axes[2] = {uint8_t(axis == 0 ? 1 : 0), uint8_t(axis == 2 ? 1 : 2)};
    int8_t const steps[2] = {1, 1};
    uint32_t const width = d[axes[0]], height = d[axes[1]];
    Vector3i start{0, 0, 0};
    start[axis] = int32_t(index);
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    // The second argument matches the size of a buffer element: 4 bytes for an RGBA pixel here, 2
    // for a uint16_t below.
    if (volume->getBytesPerVoxel() == 3)
        volume->extractAxisSlice(rgba.data(), 4, width, height, axes, steps, 0, height, start);
    else
    {
        // Labels and grey values: the low byte as grey, opaque.
        std::vector<uint16_t> values(size_t(width) * height);
        volume->extractAxisSlice(values.data(), 2, width, height, axes, steps, 0, height, start);
        for (size_t p = 0; p < values.size(); ++p)
        {
            // Spreads neighbouring labels apart: 1 becomes 37, 2 becomes 74, and 7 wraps from 259
            // to 3. As 37 is odd, values 0 to 255 all get different greys, while values 256 apart
            // share one.
            uint8_t const grey = uint8_t(values[p] * 37);
            rgba[4 * p] = rgba[4 * p + 1] = rgba[4 * p + 2] = grey;
            rgba[4 * p + 3] = 255;
        }
    }
    if (!writeRgbaPng(out, width, height, rgba))
    {
        std::fprintf(stderr, "voltool: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

} // namespace

// Each command needs its exact argument count, otherwise the usage text is shown. The commands let
// library exceptions pass up to here, where they become one line naming the file and status 1.
int main(int argc, char** argv)
{
    try
    {
        if (argc == 3 && std::strcmp(argv[1], "info") == 0)
            return info(argv[2]);
        if (argc == 6 && std::strcmp(argv[1], "slice") == 0)
            return slice(argv[2], argv[3], argv[4], argv[5]);
        return usage();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        std::fprintf(stderr, "voltool: %s: %s\n", argc > 2 ? argv[2] : "",
                     e.getMessage().toStdString().c_str());
        return 1;
    }
}
