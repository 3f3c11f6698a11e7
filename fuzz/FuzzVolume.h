#pragma once

// Reads a handful of voxels and a small slice of a volume, as the slice views do.

#include "imaging/c3DImage.h"

#include <cstdint>

inline void probeVolume(zopImaging::c3DImage const& volume)
{
    auto const& d = volume.getDimensions();
    uint8_t voxel[16];
    uint32_t const xs[] = {0, d.x / 2, d.x - 1};
    for (uint32_t x : xs)
        for (uint32_t y : {0u, d.y / 2, d.y - 1})
            for (uint32_t z : {0u, d.z / 2, d.z - 1})
                volume.getVoxelRel(x, y, z, voxel);
    uint8_t slice[8 * 8 * 4];
    volume.extractSlice(slice, 4, {0.5f, 0.5f, float(d.z) / 2}, {float(d.x) / 8, 0, 0},
                        {0, float(d.y) / 8, 0}, 8, 0, 8, zopImaging::kTrilinear, nullptr);
}
