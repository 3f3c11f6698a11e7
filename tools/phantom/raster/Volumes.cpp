/*
 * Samples a body into voxel volumes. classifyVolume comes first: it gives each voxel a class code
 * and gathers counts and a deepest voxel per object. colourVolume and greyVolume then derive their
 * values from those codes, the former asking the classifier again only where classes meet. Codes
 * above 0 are objects, with 1 handled separately as skin, and codes from 0 down are fillers. Noise
 * comes from hashes of seed and position, not from a running generator, so the order in which
 * voxels are visited does not matter.
 */
#include "tools/phantom/raster/Volumes.h"

#include <algorithm>
#include <cmath>

#include "tools/phantom/core/Parallel.h"
#include "tools/phantom/core/Random.h"

namespace phantom
{

namespace
{

// With a box given, voxels outside it keep their codes. Each slice writes only its own elements,
// so the slices need no locking.
void classifyInto(cClassifier const& classifier, sClassVolume& out, sBox const* only)
{
    sGrid const& g = out.grid;
    parallelFor(g.nz,
                [&](int k)
                {
                    for (int j = 0; j < g.ny; ++j)
                        for (int i = 0; i < g.nx; ++i)
                        {
                            sVec3 p = g.centre(i, j, k);
                            if (only && !only->contains(p))
                                continue;
                            out.codes[g.index(i, j, k)] = int16_t(classifier.classify(p));
                        }
                });
}

// Blends hashed values at the eight corners of a lattice cell 40 units wide. At p.x = 50, q.x is
// 1.25, so corners 1 and 2 weigh 0.75 and 0.25. Using floor instead of truncation keeps this right
// below zero: -10 lies between corners -1 and 0 with weights 0.25 and 0.75.
double valueNoise(uint64_t seed, sVec3 const& p)
{
    sVec3 q = p / 40.0;
    double fx = std::floor(q.x), fy = std::floor(q.y), fz = std::floor(q.z);
    double tx = q.x - fx, ty = q.y - fy, tz = q.z - fz;
    double sum = 0;
    for (int c = 0; c < 8; ++c)
    {
        int dx = c & 1, dy = (c >> 1) & 1, dz = (c >> 2) & 1;
        double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty) * (dz ? tz : 1 - tz);
        sum += w * hashUnit(seed, int64_t(fx) + dx, int64_t(fy) + dy, int64_t(fz) + dz);
    }
    // The weights add up to 1, so hashes in 0..1 end up in -1..1.
    return sum * 2 - 1;
}

} // namespace

// Changes the body: the labelDilation added for small structures stays in it after the return.
// Object ids must be below 256, the size of the per-object tables.
sClassVolume classifyVolume(cBody& body, sGrid const& grid)
{
    sClassVolume out;
    out.grid = grid;
    out.codes.assign(grid.count(), 0);
    // Reaches beyond the voxel centres on both sides; the upper corner is the centre of index (nx,
    // ny, nz), one past the last voxel.
    sBox region{grid.origin - sVec3{grid.size, grid.size, grid.size}, grid.centre(grid.nx, grid.ny, grid.nz)};
    {
        cClassifier classifier(body, region);
        classifyInto(classifier, out, nullptr);
    }
    // Structures too small to catch a voxel centre are widened by half a voxel per round, by at
    // most 4 voxels in total. Since a widened structure can take the last voxel of another, each
    // round counts all objects again. An object still without voxels after eight rounds stays that
    // way.
    for (int round = 0; round < 8; ++round)
    {
        std::vector<size_t> counts(256, 0);
        for (auto c : out.codes)
            if (c > 0)
                ++counts[size_t(c)];
        sBox redo;
        for (auto& s : body.structures())
            if (s.objectId && counts[size_t(s.objectId)] == 0)
            {
                sBox b = s.labelShape->box();
                if (b.max.x < region.min.x || b.min.x > region.max.x || b.max.y < region.min.y ||
                    b.min.y > region.max.y || b.max.z < region.min.z || b.min.z > region.max.z)
                    continue; // outside this volume: it has no voxels to own here
                s.labelDilation += 0.5 * grid.size;
                // All widened structures share one box, with a voxel to spare, so only that part
                // is classified again.
                redo.add(b.grown(s.labelDilation + grid.size));
            }
        out.voxelCount = counts;
        if (redo.empty())
            break;
        // Built anew after the dilations have changed.
        cClassifier classifier(body, region);
        classifyInto(classifier, out, &redo);
    }
    // The eighth round may reclassify after its count was taken, so the counts are made again from
    // the final codes.
    out.voxelCount.assign(256, 0);
    for (auto c : out.codes)
        if (c > 0)
            ++out.voxelCount[size_t(c)];

    // The deepest voxel of each object, by its own function (ties: the first in voxel order).
    std::vector<Shape> shapes(256);
    // Depth is measured on shape, not on the dilated labelShape. Every positive code in the volume
    // needs an entry here, as it is dereferenced below without a check.
    for (auto const& s : body.structures())
        if (s.objectId)
            shapes[size_t(s.objectId)] = s.shape;
    // One table per slice lets the slices run in parallel without sharing. The merge goes through
    // k in ascending order with a strict comparison, which keeps the first voxel on ties.
    std::vector<std::vector<std::pair<double, size_t>>> best(
        size_t(grid.nz), std::vector<std::pair<double, size_t>>(256, {1e30, 0}));
    parallelFor(grid.nz,
                [&](int k)
                {
                    for (int j = 0; j < grid.ny; ++j)
                        for (int i = 0; i < grid.nx; ++i)
                        {
                            size_t v = grid.index(i, j, k);
                            int c = out.codes[v];
                            if (c <= 0)
                                continue;
                            double f = shapes[size_t(c)]->eval(grid.centre(i, j, k));
                            if (f < best[size_t(k)][size_t(c)].first)
                                best[size_t(k)][size_t(c)] = {f, v};
                        }
                });
    // -1 marks an object that owns no voxel.
    for (auto& axis : out.interior)
        axis.assign(256, -1);
    out.depth.assign(256, 0);
    for (int c = 1; c < 256; ++c)
    {
        std::pair<double, size_t> b{1e30, 0};
        for (int k = 0; k < grid.nz; ++k)
            if (best[size_t(k)][size_t(c)].first < b.first)
                b = best[size_t(k)][size_t(c)];
        if (b.first < 1e29)
        {
            // Undoes index = i + nx * (j + ny * k). With nx = 10 and ny = 8, voxel 437 gives i =
            // 7, j = 43 % 8 = 3 and k = 437 / 80 = 5.
            out.interior[0][size_t(c)] = int(b.second % size_t(grid.nx));
            out.interior[1][size_t(c)] = int(b.second / size_t(grid.nx) % size_t(grid.ny));
            out.interior[2][size_t(c)] = int(b.second / (size_t(grid.nx) * grid.ny));
            // Negative if even the best voxel lies outside the shape, which can happen to an
            // object that got its voxels by dilation.
            out.depth[size_t(c)] = -b.first;
        }
    }
    return out;
}

// The texture depends only on seed and position, so a point gets the same colour at whatever level
// it is sampled.
sRGB sampleColour(cClassifier const& classifier, int code, sVec3 const& p, sColourOptions const& options)
{
    sRGB c = classifier.colour(code);
    if (code == kAir || !options.mild)
        return c;
    // One factor for all three channels, within 5 percent, varies the brightness and largely keeps
    // the hue.
    double brightness = 1 + 0.05 * valueNoise(options.seed, p);
    // Positions are rounded to quarter units, so points that round alike share their speckle: x =
    // 1.1 gives 4 and 1.2 gives 5.
    int64_t qx = std::llround(p.x * 4), qy = std::llround(p.y * 4), qz = std::llround(p.z * 4);
    unsigned char out[3];
    unsigned char in[3] = {c.r, c.g, c.b};
    for (int ch = 0; ch < 3; ++ch)
    {
        // Gives whole steps from -3 to 3, hashed separately per channel. A channel of 200 at
        // brightness 1.05 with speckle 3 becomes 213. The lower clamp of 1 keeps textured tissue
        // from turning black.
        double speckle = std::floor(hashUnit(options.seed + 1 + uint64_t(ch), qx, qy, qz) * 7) - 3;
        out[ch] = (unsigned char)std::clamp(int(std::lround(in[ch] * brightness + speckle)), 1, 255);
    }
    return {out[0], out[1], out[2]};
}

std::vector<sRGB> colourVolume(cClassifier const& classifier, sClassVolume const& classes, sGrid const& grid,
                               int levelFactor, sColourOptions const& options)
{
    std::vector<sRGB> out(grid.count());
    sGrid const& fine = classes.grid;
    // Factor 1 looks at 3 x 3 x 3 fine voxels; factor 2 has reach 2, so coarse index 5 covers the
    // fine indices 8 to 12.
    int reach = levelFactor / 2 + 1; // fine voxels around a sample that decide whether it is uniform
    parallelFor(
        grid.nz,
        [&](int k)
        {
            for (int j = 0; j < grid.ny; ++j)
                for (int i = 0; i < grid.nx; ++i)
                {
                    int fi = i * levelFactor, fj = j * levelFactor, fk = k * levelFactor;
                    // The classes found around the voxel in the finest grid are the only ones its
                    // samples can take.
                    std::vector<int> objects;
                    int fillers = 0, filler = kAir;
                    bool skin = false;
                    for (int dk = -reach; dk <= reach; ++dk)
                        for (int dj = -reach; dj <= reach; ++dj)
                            for (int di = -reach; di <= reach; ++di)
                            {
                                // At the border the outermost voxels are read repeatedly instead
                                // of reading outside the grid.
                                int a = std::clamp(fi + di, 0, fine.nx - 1),
                                    b = std::clamp(fj + dj, 0, fine.ny - 1),
                                    c = std::clamp(fk + dk, 0, fine.nz - 1);
                                int code = classes.codes[fine.index(a, b, c)];
                                if (code > 1)
                                {
                                    if (std::find(objects.begin(), objects.end(), code) == objects.end())
                                        objects.push_back(code);
                                }
                                else if (code == 1)
                                    skin = true;
                                else if (!(fillers & (1 << -code)))
                                {
                                    // One bit per filler kind: code 0 sets bit 0 and code -2 sets
                                    // bit 2. Filler codes must therefore stay above -31.
                                    fillers |= 1 << -code;
                                    filler = code;
                                }
                            }
                    // Clearing the lowest set bit leaves something only if two or more filler
                    // kinds were seen.
                    bool mixedFiller = skin || (fillers & (fillers - 1)) != 0;
                    // True for exactly one object and nothing else, or one filler kind and nothing
                    // else. One object beside one filler adds up to 2, and two filler kinds to 3,
                    // so both are classified per sample.
                    bool uniform = objects.size() + (mixedFiller ? 2 : 0) + (fillers ? 1 : 0) == 1 && !skin;
                    int first = objects.empty() ? filler : objects[0];
                    std::sort(objects.begin(), objects.end(),
                              [&](int a, int b) { return classifier.rank(a) < classifier.rank(b); });
                    sVec3 centre = grid.centre(i, j, k);
                    // A quarter voxel either way puts the eight samples at the centres of the
                    // voxel's octants.
                    double q = grid.size / 4;
                    int sum[3] = {0, 0, 0};
                    for (int n = 0; n < 8; ++n)
                    {
                        sVec3 p = centre + sVec3{n & 1 ? q : -q, n & 2 ? q : -q, n & 4 ? q : -q};
                        // Uniform surroundings save the costly classification, but each sample
                        // still takes its own texture.
                        int code = uniform ? first
                                           : classifier.classifyAmong(p, objects, mixedFiller || fillers == 0,
                                                                      filler);
                        sRGB c = sampleColour(classifier, code, p, options);
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                    }
                    // Adding 4 rounds to the nearest value: a sum of 20 gives 3. A sum of 3 gives
                    // 0, the case the next test catches.
                    sRGB mean{(unsigned char)((sum[0] + 4) / 8), (unsigned char)((sum[1] + 4) / 8),
                              (unsigned char)((sum[2] + 4) / 8)};
                    // A voxel that holds any tissue is never black: black means "no data".
                    if (mean == sRGB{0, 0, 0} && (sum[0] || sum[1] || sum[2]))
                        mean = {1, 1, 1};
                    out[grid.index(i, j, k)] = mean;
                }
        });
    return out;
}

// Works at the resolution of the class volume and puts noise on every voxel, fillers included.
std::vector<int16_t> greyVolume(cClassifier const& classifier, sClassVolume const& classes, uint64_t seed)
{
    sGrid const& g = classes.grid;
    std::vector<int16_t> out(g.count());
    for (int k = 0; k < g.nz; ++k)
        for (int j = 0; j < g.ny; ++j)
            for (int i = 0; i < g.nx; ++i)
            {
                size_t v = g.index(i, j, k);
                // Whole steps from -10 to 10 for a hash in 0..1. The seed offset of 7 sets it
                // apart from the colour speckle, which uses 1 to 3.
                int noise = int(std::floor(hashUnit(seed + 7, i, j, k) * 21)) - 10;
                out[v] = int16_t(classifier.grey(classes.codes[v]) + noise);
            }
    return out;
}

} // namespace phantom
