#include "io/cTextStreamReader.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <strings.h>
#include <type_traits>

namespace zopIO
{

namespace
{

constexpr size_t kMaxLine = 4095;
// Bytes asked of the stream at a time; a chunk always holds a whole line.
constexpr size_t kChunk = 64 * 1024;
static_assert(kChunk > kMaxLine);

enum CharacterClass : uint8_t
{
    kBlank = 1,
    kLetter = 2,
    kDigit = 4,
    kHexDigit = 8,
};

constexpr std::array<uint8_t, 256> makeClasses()
{
    std::array<uint8_t, 256> classes{};
    for (unsigned char c : {' ', '\t', '\r', '\n', '\v', '\f', '\0'})
        classes[c] = kBlank;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = kLetter;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] = kLetter;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = kDigit | kHexDigit;
    for (int c = 'a'; c <= 'f'; ++c)
        classes[c] |= kHexDigit;
    for (int c = 'A'; c <= 'F'; ++c)
        classes[c] |= kHexDigit;
    return classes;
}

constexpr std::array<uint8_t, 256> kClasses = makeClasses();

bool is(char c, uint8_t kinds)
{
    return (kClasses[static_cast<unsigned char>(c)] & kinds) != 0;
}
bool isBlank(char c)
{
    return is(c, kBlank);
}
bool isDigit(char c)
{
    return is(c, kDigit);
}
bool isHexDigit(char c)
{
    return is(c, kHexDigit);
}
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char const* kindName(int kind)
{
    static char const* const names[] = {"Character",      "Identifier", "Integer",
                                        "Floating point", "String",     "Hex"};
    return names[kind];
}

// Where a number token's digits start: past a leading "+", which the
// locale-independent number reader does not take.
char const* withoutPlus(std::string_view token)
{
    return token.data() + (!token.empty() && token.front() == '+' ? 1 : 0);
}

// What a float token too large or too small for a float stands for: an infinity
// or zero of its sign, as the C library's reader answers.
float outOfRangeFloat(std::string_view token)
{
    bool const tiny =
        token.find("e-") != std::string_view::npos || token.find("E-") != std::string_view::npos;
    float const magnitude = tiny ? 0.0f : std::numeric_limits<float>::infinity();
    return !token.empty() && token.front() == '-' ? -magnitude : magnitude;
}

// The length of a number token at the text's start (0 when there is none) and
// whether it holds a ".".
size_t numberLength(char const* const text, char const* const end, bool& hasDot)
{
    char const* at = text;
    if (at < end && (*at == '+' || *at == '-'))
        ++at;
    char const* const digitsStart = at;
    hasDot = false;
    for (; at < end; ++at)
    {
        if (isDigit(*at))
            continue;
        if (*at != '.' || hasDot)
            break;
        hasDot = true;
    }
    if (at - digitsStart == (hasDot ? 1 : 0))
        return 0; // no digit at all
    if (at < end && (*at == 'e' || *at == 'E'))
    {
        char const* exponent = at + 1;
        if (exponent < end && (*exponent == '-' || *exponent == '+'))
            ++exponent;
        if (exponent < end && isDigit(*exponent))
        {
            while (exponent < end && isDigit(*exponent))
                ++exponent;
            at = exponent;
        }
    }
    return static_cast<size_t>(at - text);
}

// The powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMostExactPower = 22;
constexpr uint64_t kMostExactDigits = uint64_t(1) << 53;
// The bits of a double's fraction below a float's: a float's halfway point
// has exactly the top one of them set.
constexpr uint64_t kBelowFloat = (uint64_t(1) << 29) - 1;
constexpr uint64_t kFloatHalfway = uint64_t(1) << 28;

// A float written with up to 15 or so digits ("-12.375", "328.517181", "5e-3")
// in the number reader's form, read in one pass: its digits form an integer a
// double holds exactly, scaled by an exact power of ten in one double
// operation, which rounds correctly. Rounding that double to a float then
// rounds as the full reader does, unless the double lies on a float's halfway
// point, where the exact value may lie on either side of it. Where the number
// ends; null for a text that needs the full reader (long digit strings, large
// scales, halfway points, values beyond a float's normal range).
char const* shortFloat(char const* at, char const* const end, float& value)
{
    bool const negative = at < end && *at == '-';
    at += negative ? 1 : 0;
    uint64_t digits = 0;
    int count = 0;
    int scale = 0;
    for (; at < end && isDigit(*at); ++at, ++count)
        digits = digits * 10 + uint64_t(*at - '0');
    if (at < end && *at == '.')
        for (++at; at < end && isDigit(*at); ++at, ++count, --scale)
            digits = digits * 10 + uint64_t(*at - '0');
    if (count == 0 || count > 19 || digits > kMostExactDigits)
        return nullptr;
    if (at < end && lowerAscii(*at) == 'e')
    {
        char const* exponent = at + 1;
        bool const below = exponent < end && *exponent == '-';
        exponent += exponent < end && (*exponent == '-' || *exponent == '+') ? 1 : 0;
        int power = 0;
        char const* const first = exponent;
        for (; exponent < end && isDigit(*exponent) && exponent - first < 3; ++exponent)
            power = power * 10 + (*exponent - '0');
        if (exponent < end && isDigit(*exponent))
            return nullptr;
        if (exponent > first)
        {
            scale += below ? -power : power;
            at = exponent;
        }
    }
    if (scale < -kMostExactPower || scale > kMostExactPower)
        return nullptr;
    double const exact =
        scale >= 0 ? double(digits) * kExactPowersOfTen[scale] : double(digits) / kExactPowersOfTen[-scale];
    uint64_t bits = 0;
    std::memcpy(&bits, &exact, sizeof bits);
    if (exact != 0 && (exact < std::numeric_limits<float>::min() ||
                       exact > std::numeric_limits<float>::max() || (bits & kBelowFloat) == kFloatHalfway))
        return nullptr;
    value = static_cast<float>(negative ? -exact : exact);
    return at;
}

// A plain decimal number at the text's start (an optional sign, digits and,
// for a float, a fraction and an exponent), read in one pass: its length, and
// its value in `value`. 0 for anything else, for a number out of range, and
// where the token might end elsewhere ("0x1F", "1e5" or "1.5" as an integer):
// those go through the token's kind and its checks.
template <typename T>
size_t plainNumber(char const* const text, char const* const end, T& value)
{
    char const* digits = text;
    if (digits < end && (*digits == '-' || *digits == '+'))
        ++digits;
    if (digits == end || !(isDigit(*digits) || (std::is_floating_point_v<T> && *digits == '.')))
        return 0;
    char const* const number = text + (*text == '+' ? 1 : 0);
    char const* stop = nullptr;
    if constexpr (std::is_same_v<T, float>)
        stop = shortFloat(number, end, value);
    if (!stop)
    {
        auto const [read, error] = std::from_chars(number, end, value);
        if (error != std::errc())
            return 0;
        stop = read;
    }
    if (stop < end && (*stop == '.' || lowerAscii(*stop) == 'e' || lowerAscii(*stop) == 'x'))
        return 0;
    return static_cast<size_t>(stop - text);
}

} // namespace

cTextStreamReader::cTextStreamReader(std::shared_ptr<cInputStream> stream) : mStream(std::move(stream))
{
    if (!mStream)
        throw zopCore::cExceptionBase("Stream must not be null.");
    mBuffer.resize(kChunk);
    readLine();
    skipBlanks();
}

bool cTextStreamReader::fillBuffer()
{
    if (mBufferStart > 0)
    {
        std::memmove(mBuffer.data(), mBuffer.data() + mBufferStart, mBufferEnd - mBufferStart);
        mBufferEnd -= mBufferStart;
        mBufferStart = 0;
    }
    int const got = mStream->read(mBuffer.data() + mBufferEnd, static_cast<int>(mBuffer.size() - mBufferEnd));
    if (got <= 0)
        return false;
    mBufferEnd += static_cast<size_t>(got);
    return true;
}

bool cTextStreamReader::readLine()
{
    mLineStart = mBytesRead;
    mLine = {};
    mCursor = 0;
    // The bytes of the unread part already searched for a line feed.
    size_t searched = 0;
    for (;;)
    {
        char const* const begin = mBuffer.data() + mBufferStart;
        size_t const limit = std::min(mBufferEnd - mBufferStart, kMaxLine);
        if (auto const* feed =
                static_cast<char const*>(std::memchr(begin + searched, '\n', limit - searched)))
        {
            size_t length = static_cast<size_t>(feed - begin);
            mBufferStart += length + 1;
            mBytesRead += static_cast<int64_t>(length + 1);
            if (length > 0 && begin[length - 1] == '\r')
                --length;
            mLine = std::string_view(begin, length);
            break;
        }
        // A full line without a line feed, or the stream's last bytes.
        if (limit == kMaxLine || !fillBuffer())
        {
            if (limit == 0)
                return false;
            char const* const start = mBuffer.data() + mBufferStart;
            mBufferStart += limit;
            mBytesRead += static_cast<int64_t>(limit);
            mLine = std::string_view(start, limit);
            break;
        }
        searched = limit;
    }
    ++mLineNumber;
    return true;
}

void cTextStreamReader::skipBlanks()
{
    for (;;)
    {
        while (mCursor < mLine.size() && isBlank(mLine[mCursor]))
            ++mCursor;
        if (mCursor < mLine.size() || !readLine())
            return;
    }
}

void cTextStreamReader::advance(size_t count)
{
    mCursor = std::min(mLine.size(), mCursor + count);
    skipBlanks();
}

cTextStreamReader::sToken cTextStreamReader::scanToken() const
{
    if (!hasMoreTokens())
        return {};
    char const* const begin = mLine.data() + mCursor;
    char const* const end = mLine.data() + mLine.size();
    char const c = *begin;
    char const* at = begin + 1;
    if (is(c, kLetter))
    {
        while (at < end && (is(*at, kLetter | kDigit) || *at == '_'))
            ++at;
        return {kIdentifier, static_cast<size_t>(at - begin)};
    }
    if (c == '"')
    {
        auto const* close = static_cast<char const*>(std::memchr(at, '"', static_cast<size_t>(end - at)));
        return {kString, static_cast<size_t>((close ? close + 1 : end) - begin)};
    }
    if (c == '0' && end - begin > 2 && (begin[1] == 'x' || begin[1] == 'X') && isHexDigit(begin[2]))
    {
        at = begin + 3;
        while (at < end && isHexDigit(*at))
            ++at;
        return {kHex, static_cast<size_t>(at - begin)};
    }
    bool hasDot = false;
    if (size_t const length = numberLength(begin, end, hasDot))
        return {hasDot ? kFloatingPoint : kInteger, length};
    return {kOther, 1};
}

int cTextStreamReader::getTokenType() const
{
    return scanToken().mKind;
}

std::string_view cTextStreamReader::currentToken() const
{
    return mLine.substr(mCursor, scanToken().mLength);
}

void cTextStreamReader::fail(std::string const& format, std::string_view second) const
{
    std::string_view const rest = mLine.substr(std::min(mCursor, mLine.size()));
    std::string message;
    for (size_t i = 0, value = 0; i < format.size(); ++i)
    {
        if (format.compare(i, 2, "%s") == 0)
        {
            message += value++ == 0 ? rest : second;
            ++i;
        }
        else
            message.push_back(format[i]);
    }
    throw zopCore::cExceptionBase(message + "at line # " + std::to_string(mLineNumber) + ".");
}

zopCore::cString cTextStreamReader::takeToken(int expected)
{
    sToken const token = scanToken();
    if (!hasMoreTokens() || token.mKind != expected)
        fail("Parsing encountered token '%s', expected '%s'", kindName(expected));
    return take(token.mLength);
}

zopCore::cString cTextStreamReader::take(size_t count)
{
    // The text is copied before the move on, which may refill the buffer under the line.
    zopCore::cString text(mLine.substr(mCursor, count));
    advance(count);
    return text;
}

bool cTextStreamReader::tryKeyword(std::string_view word)
{
    if (!hasMoreTokens() || word.empty())
        return false;
    if (mLine.size() - mCursor < word.size() ||
        strncasecmp(mLine.data() + mCursor, word.data(), word.size()) != 0)
        return false;
    sToken const token = scanToken();
    if (token.mKind != kOther && token.mLength != word.size())
        return false;
    advance(word.size());
    return true;
}

void cTextStreamReader::expectKeyword(std::string_view word)
{
    if (!tryKeyword(word))
        fail("Parsing encountered '%s', expected '%s'", word);
}

bool cTextStreamReader::tryCharacter(char c)
{
    if (!hasMoreTokens() || lowerAscii(mLine[mCursor]) != lowerAscii(c))
        return false;
    advance(1);
    return true;
}

void cTextStreamReader::expectCharacter(char c)
{
    if (!tryCharacter(c))
        fail("Parsing encountered '%s', expected '%s'", std::string_view(&c, 1));
}

long cTextStreamReader::readIntegerWithin(long lowest, long highest)
{
    long value = 0;
    if (size_t const length = plainNumber(mLine.data() + mCursor, mLine.data() + mLine.size(), value);
        length > 0 && value >= lowest && value <= highest)
    {
        advance(length);
        return value;
    }
    sToken const token = scanToken();
    if (token.mKind != kInteger)
        fail("Parsing encountered token '%s', expected '%s'", kindName(kInteger));
    std::string_view const text = mLine.substr(mCursor, token.mLength);
    auto const [end, error] = std::from_chars(withoutPlus(text), text.data() + text.size(), value);
    if (end != text.data() + text.size())
        fail("Parsing encountered token '%s', expected '%s'", kindName(kInteger));
    if (error == std::errc::result_out_of_range || value < lowest || value > highest)
        fail("Value out of range.");
    advance(token.mLength);
    return value;
}

int cTextStreamReader::readInteger()
{
    return static_cast<int>(readIntegerWithin(INT_MIN, INT_MAX));
}

int16_t cTextStreamReader::readShort()
{
    return static_cast<int16_t>(readIntegerWithin(INT16_MIN, INT16_MAX));
}

float cTextStreamReader::readFloat()
{
    float value = 0;
    if (size_t const length = plainNumber(mLine.data() + mCursor, mLine.data() + mLine.size(), value))
    {
        advance(length);
        return value;
    }
    sToken const token = scanToken();
    if (token.mKind != kInteger && token.mKind != kFloatingPoint)
        fail("Parsing encountered token '%s', expected '%s'", kindName(kFloatingPoint));
    std::string_view const text = mLine.substr(mCursor, token.mLength);
    auto const [end, error] = std::from_chars(withoutPlus(text), text.data() + text.size(), value);
    if (end != text.data() + text.size())
        fail("Parsing encountered token '%s', expected '%s'", kindName(kFloatingPoint));
    if (error == std::errc::result_out_of_range)
        value = outOfRangeFloat(text);
    advance(token.mLength);
    return value;
}

zopCore::cString cTextStreamReader::readIdentifier()
{
    return takeToken(kIdentifier);
}

zopCore::cString cTextStreamReader::readString()
{
    return takeToken(kString);
}

unsigned cTextStreamReader::readHex()
{
    sToken const token = scanToken();
    if (token.mKind != kHex)
        fail("Parsing encountered token '%s', expected '%s'", kindName(kHex));
    std::string_view const text = mLine.substr(mCursor, token.mLength);
    unsigned value = 0;
    if (std::from_chars(text.data() + 2, text.data() + text.size(), value, 16).ec != std::errc())
        fail("Value out of range.");
    advance(token.mLength);
    return value;
}

zopCore::cString cTextStreamReader::readWord()
{
    size_t end = mCursor;
    while (end < mLine.size() && !isBlank(mLine[end]))
        ++end;
    return take(end - mCursor);
}

zopCore::cString cTextStreamReader::readToCharacter(char c, bool consume)
{
    size_t end = mLine.find(c, mCursor);
    if (end == std::string_view::npos)
        end = mLine.size();
    zopCore::cString text(mLine.substr(mCursor, end - mCursor));
    advance(end - mCursor + (consume && end < mLine.size() ? 1 : 0));
    return text;
}

zopCore::cString cTextStreamReader::readRestOfLine()
{
    zopCore::cString text(mLine.substr(std::min(mCursor, mLine.size())));
    mCursor = mLine.size();
    skipBlanks();
    return text;
}

} // namespace zopIO
