#pragma once

#include <cstdint>
#include <string>

namespace phantom
{

// The generator's only source of randomness: SplitMix64 from one seed, so a seed gives the same
// files on every machine.
class cRandom
{
public:
    explicit cRandom(uint64_t seed) : mState(seed) {}

    uint64_t next()
    {
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }

    // A version-4 UUID in canonical 8-4-4-4-12 form.
    std::string uuid()
    {
        uint64_t a = next(), b = next();
        a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
        b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
        char text[37];
        std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(a >> 32),
                      unsigned((a >> 16) & 0xFFFF), unsigned(a & 0xFFFF), unsigned(b >> 48),
                      static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
        return text;
    }

private:
    uint64_t mState;
};

// A hash of integers to [0, 1), for noise that must not depend on evaluation order.
inline double hashUnit(uint64_t seed, int64_t a, int64_t b, int64_t c)
{
    uint64_t h = seed ^ (uint64_t(a) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(b) * 0xC2B2AE3D27D4EB4Full) ^
                 (uint64_t(c) * 0x165667B19E3779F9ull);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return (h >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace phantom
