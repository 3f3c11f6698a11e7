#pragma once

#include <cstdint>
#include <vector>

#include "tools/phantom/anatomy/Classifier.h"

namespace phantom
{

// A voxel grid whose voxel (i, j, k) has its centre at origin + (i, j, k) x size in body space.
struct sGrid
{
    int nx = 0, ny = 0, nz = 0;
    double size = 1;
    sVec3 origin;

    size_t count() const { return size_t(nx) * ny * nz; }
    size_t index(int i, int j, int k) const { return (size_t(k) * ny + j) * nx + i; }
    sVec3 centre(int i, int j, int k) const { return origin + sVec3{i * size, j * size, k * size}; }
};

// The classes of every voxel centre (object ids and fillers), and for each object its deepest voxel.
struct sClassVolume
{
    sGrid grid;
    std::vector<int16_t> codes;
    std::vector<size_t> voxelCount; // by object id, 256 entries
    std::vector<int> interior[3];   // by object id: the voxel deepest inside the structure (-1: none)
    std::vector<double> depth;      // by object id: how far inside that voxel's centre lies

    uint16_t label(size_t v) const { return codes[v] > 0 ? uint16_t(codes[v]) : 0; }
};

// Classifies every voxel centre, widening structures that would own no voxel until they own some.
sClassVolume classifyVolume(cBody& body, sGrid const& grid);

struct sColourOptions
{
    bool mild = true;
    uint64_t seed = 0;
};

// The colour model sampled for one level: voxel (i, j, k) of a grid is the mean of 8 samples at its
// centre +- a quarter of its size. Uniform neighbourhoods of the finest classes take their colour
// directly.
std::vector<sRGB> colourVolume(cClassifier const& classifier, sClassVolume const& classes, sGrid const& grid,
                               int levelFactor, sColourOptions const& options);

// The colour of one sample of the model (noise included in mild mode).
sRGB sampleColour(cClassifier const& classifier, int code, sVec3 const& p, sColourOptions const& options);

// Signed 16-bit Hounsfield-like values with +-10 noise.
std::vector<int16_t> greyVolume(cClassifier const& classifier, sClassVolume const& classes, uint64_t seed);

} // namespace phantom
