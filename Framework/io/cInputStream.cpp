/*
 * Implements skipping for streams with and without a settable position.
 */
#include "io/cInputStream.h"

#include <algorithm>

namespace zopIO
{

int64_t cInputStream::skip(int64_t n)
{
    if (n <= 0)
        return 0;
    if (canSetPosition())
    {
        // Bounding the step by available() keeps the seek within the data: skipping 50 with 20
        // left moves and returns 20.
        int64_t step = std::min(n, available());
        return setPosition(getPosition() + step) ? step : 0;
    }
    char piece[4096];
    int64_t skipped = 0;
    while (skipped < n)
    {
        int got = read(piece, static_cast<int>(std::min<int64_t>(sizeof piece, n - skipped)));
        if (got <= 0)
            break;
        skipped += got;
    }
    return skipped;
}

} // namespace zopIO
