#include "io/cTextStreamWriter.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace zopIO
{

cTextStreamWriter::cTextStreamWriter(std::shared_ptr<cOutputStream> stream) : mStream(std::move(stream))
{
    if (!mStream)
        throw zopCore::cExceptionBase("Stream must not be null.");
}

int cTextStreamWriter::printf(char const* format, ...)
{
    va_list values;
    va_start(values, format);
    va_list again;
    va_copy(again, values);
    int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    if (length <= 0)
    {
        va_end(again);
        return 0;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    return mStream->write(text.data(), length);
}

} // namespace zopIO
