#include "io/cTextStreamWriter.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace zopIO
{

namespace
{

// Switches the calling thread to the C locale while it lives, so that numbers
// are written with a decimal point whatever locale the process has set.
class cClassicLocaleScope
{
public:
    cClassicLocaleScope() : mPrevious(uselocale(classic())) {}
    ~cClassicLocaleScope() { uselocale(mPrevious); }
    cClassicLocaleScope(cClassicLocaleScope const&) = delete;
    cClassicLocaleScope& operator=(cClassicLocaleScope const&) = delete;

private:
    static locale_t classic()
    {
        static locale_t const locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return locale;
    }

    locale_t mPrevious;
};

} // namespace

cTextStreamWriter::cTextStreamWriter(std::shared_ptr<cOutputStream> stream) : mStream(std::move(stream))
{
    if (!mStream)
        throw zopCore::cExceptionBase("Stream must not be null.");
}

int cTextStreamWriter::printf(char const* format, ...)
{
    cClassicLocaleScope const classic;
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
