/*
 * Fixes the origin before taking the reading, so the first call gives about zero, not a negative
 * value.
 */
#include "core/sStopwatch.h"

#include <chrono>

namespace zopCore
{

double sStopwatch::now()
{
    static auto const first = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
}

} // namespace zopCore
