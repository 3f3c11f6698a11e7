#include "io/cTextStreamReader.h"

#include "core/cExceptionBase.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <limits>
#include <strings.h>

namespace zopIO
{

namespace
{

constexpr size_t kMaxLine = 4095;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0;
}
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char const* kindName(int kind)
{
    static char const* const names[] = {"Character",      "Identifier", "Integer",
                                        "Floating point", "String",     "Hex"};
    return names[kind];
}

// Where a number token's digits start: past a leading "+", which the
// locale-independent number reader does not take.
char const* withoutPlus(std::string const& token)
{
    return token.data() + (!token.empty() && token.front() == '+' ? 1 : 0);
}

// What a float token too large or too small for a float stands for: an infinity
// or zero of its sign, as the C library's reader answers.
float outOfRangeFloat(std::string const& token)
{
    bool const tiny = token.find("e-") != std::string::npos || token.find("E-") != std::string::npos;
    float const magnitude = tiny ? 0.0f : std::numeric_limits<float>::infinity();
    return !token.empty() && token.front() == '-' ? -magnitude : magnitude;
}

// The length of a number token at the text's start (0 when there is none) and
// whether it holds a ".".
size_t numberLength(std::string_view text, bool& hasDot)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    hasDot = false;
    for (; i < text.size(); ++i)
    {
        if (isDigit(text[i]))
            ++digits;
        else if (text[i] == '.' && !hasDot)
            hasDot = true;
        else
            break;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (j < text.size() && isDigit(text[j]))
        {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

cTextStreamReader::cTextStreamReader(std::shared_ptr<cInputStream> stream) : mStream(std::move(stream))
{
    if (!mStream)
        throw zopCore::cExceptionBase("Stream must not be null.");
    mBuffer.resize(4096);
    readLine();
    skipBlanks();
}

int cTextStreamReader::fillBuffer()
{
    mBufferStart = 0;
    mBufferEnd =
        static_cast<size_t>(std::max(0, mStream->read(mBuffer.data(), static_cast<int>(mBuffer.size()))));
    return static_cast<int>(mBufferEnd);
}

bool cTextStreamReader::readLine()
{
    mLineStart = mBytesRead;
    mLine.clear();
    mCursor = 0;
    bool any = false;
    while (mLine.size() < kMaxLine)
    {
        if (mBufferStart == mBufferEnd && fillBuffer() == 0)
            break;
        char c = mBuffer[mBufferStart++];
        ++mBytesRead;
        any = true;
        if (c == '\n')
        {
            if (!mLine.empty() && mLine.back() == '\r')
                mLine.pop_back();
            break;
        }
        mLine.push_back(c);
    }
    if (any)
        ++mLineNumber;
    return any;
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

int cTextStreamReader::getTokenType() const
{
    if (!hasMoreTokens())
        return kOther;
    std::string_view rest(mLine.data() + mCursor, mLine.size() - mCursor);
    char c = rest.front();
    if (isLetter(c))
        return kIdentifier;
    if (c == '"')
        return kString;
    if (rest.size() > 2 && c == '0' && (rest[1] == 'x' || rest[1] == 'X') && isHexDigit(rest[2]))
        return kHex;
    bool hasDot = false;
    if (numberLength(rest, hasDot) > 0)
        return hasDot ? kFloatingPoint : kInteger;
    return kOther;
}

size_t cTextStreamReader::tokenLength() const
{
    if (!hasMoreTokens())
        return 0;
    std::string_view rest(mLine.data() + mCursor, mLine.size() - mCursor);
    size_t i = 1;
    bool hasDot = false;
    switch (getTokenType())
    {
    case kIdentifier:
        while (i < rest.size() && (isLetter(rest[i]) || isDigit(rest[i]) || rest[i] == '_'))
            ++i;
        return i;
    case kString:
    {
        auto close = rest.find('"', 1);
        return close == std::string_view::npos ? rest.size() : close + 1;
    }
    case kHex:
        i = 2;
        while (i < rest.size() && isHexDigit(rest[i]))
            ++i;
        return i;
    case kInteger:
    case kFloatingPoint:
        return numberLength(rest, hasDot);
    default:
        return 1;
    }
}

std::string cTextStreamReader::currentToken() const
{
    return mLine.substr(mCursor, tokenLength());
}

void cTextStreamReader::fail(std::string const& format, std::string const& second) const
{
    std::string rest = mLine.substr(std::min(mCursor, mLine.size()));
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

std::string cTextStreamReader::takeToken(int expected)
{
    if (!hasMoreTokens() || getTokenType() != expected)
        fail("Parsing encountered token '%s', expected '%s'", kindName(expected));
    std::string token = currentToken();
    advance(token.size());
    return token;
}

bool cTextStreamReader::tryKeyword(std::string const& word)
{
    if (!hasMoreTokens() || word.empty())
        return false;
    if (getTokenType() != kOther && tokenLength() != word.size())
        return false;
    if (mLine.size() - mCursor < word.size() ||
        strncasecmp(mLine.data() + mCursor, word.data(), word.size()) != 0)
        return false;
    advance(word.size());
    return true;
}

void cTextStreamReader::expectKeyword(std::string const& word)
{
    if (!tryKeyword(word))
        fail("Parsing encountered '%s', expected '%s'", word);
}

bool cTextStreamReader::tryCharacter(char c)
{
    if (!hasMoreTokens() || strncasecmp(mLine.data() + mCursor, &c, 1) != 0)
        return false;
    advance(1);
    return true;
}

void cTextStreamReader::expectCharacter(char c)
{
    if (!tryCharacter(c))
        fail("Parsing encountered '%s', expected '%s'", std::string(1, c));
}

long cTextStreamReader::readIntegerWithin(long lowest, long highest)
{
    if (!hasMoreTokens() || getTokenType() != kInteger)
        fail("Parsing encountered token '%s', expected '%s'", kindName(kInteger));
    std::string token = currentToken();
    long value = 0;
    auto const [end, error] = std::from_chars(withoutPlus(token), token.data() + token.size(), value);
    if (end != token.data() + token.size())
        fail("Parsing encountered token '%s', expected '%s'", kindName(kInteger));
    if (error == std::errc::result_out_of_range || value < lowest || value > highest)
        fail("Value out of range.");
    advance(token.size());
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
    int kind = getTokenType();
    if (!hasMoreTokens() || (kind != kInteger && kind != kFloatingPoint))
        fail("Parsing encountered token '%s', expected '%s'", kindName(kFloatingPoint));
    std::string token = currentToken();
    float value = 0;
    auto const [end, error] = std::from_chars(withoutPlus(token), token.data() + token.size(), value);
    if (end != token.data() + token.size())
        fail("Parsing encountered token '%s', expected '%s'", kindName(kFloatingPoint));
    if (error == std::errc::result_out_of_range)
        value = outOfRangeFloat(token);
    advance(token.size());
    return value;
}

zopCore::cString cTextStreamReader::readIdentifier()
{
    return zopCore::cString(takeToken(kIdentifier));
}

zopCore::cString cTextStreamReader::readString()
{
    return zopCore::cString(takeToken(kString));
}

unsigned cTextStreamReader::readHex()
{
    std::string token = currentToken();
    if (!hasMoreTokens() || getTokenType() != kHex)
        fail("Parsing encountered token '%s', expected '%s'", kindName(kHex));
    errno = 0;
    unsigned long value = std::strtoul(token.c_str() + 2, nullptr, 16);
    if (errno == ERANGE || value > UINT_MAX)
        fail("Value out of range.");
    advance(token.size());
    return static_cast<unsigned>(value);
}

zopCore::cString cTextStreamReader::readWord()
{
    size_t end = mCursor;
    while (end < mLine.size() && !isBlank(mLine[end]))
        ++end;
    std::string word = mLine.substr(mCursor, end - mCursor);
    advance(word.size());
    return zopCore::cString(word);
}

zopCore::cString cTextStreamReader::readToCharacter(char c, bool consume)
{
    size_t end = mLine.find(c, mCursor);
    if (end == std::string::npos)
        end = mLine.size();
    std::string text = mLine.substr(mCursor, end - mCursor);
    advance(text.size() + (consume && end < mLine.size() ? 1 : 0));
    return zopCore::cString(text);
}

zopCore::cString cTextStreamReader::readRestOfLine()
{
    std::string text = mLine.substr(std::min(mCursor, mLine.size()));
    mCursor = mLine.size();
    skipBlanks();
    return zopCore::cString(text);
}

} // namespace zopIO
