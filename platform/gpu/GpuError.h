#pragma once

#include <stdexcept>
#include <string>

namespace platform::gpu
{

// A failure of the GPU layer itself (a context that cannot be made current,
// a device used from a thread that does not own its context).
class GpuError : public std::runtime_error
{
public:
    explicit GpuError(std::string const& message) : std::runtime_error(message) {}
};

} // namespace platform::gpu
