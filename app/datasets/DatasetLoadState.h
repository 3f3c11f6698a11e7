#pragma once

#include <cstdint>

namespace Quoravex
{

// How far a dataset has loaded. Callers compare the values by order: a dataset
// counts as loaded from kLoaded on.
enum DatasetLoadState : int32_t
{
    kNotLoaded = 0,
    kLoading = 1,
    kVolumesLoaded = 2,
    kLoaded = 3,
    kStateApplied = 4
};

} // namespace Quoravex
