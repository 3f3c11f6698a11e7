/*
 * Turns a printf-style format and its typed arguments into UTF-16 text. formatText builds one
 * cFormatter, whose run copies plain characters and sends what follows a percent sign through
 * parseConversion and then emit. Emit checks the argument's kind, has a helper make the text, and
 * lets pad or padText append it to mOut. The positions mPos and mNext only move forward, so a "*"
 * width, a "*" precision and the value must come in that order among the arguments. A format or
 * argument error is thrown, and the partial text is lost.
 */
#include "core/cFormatArgument.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace zopCore
{

// Signed values are stored sign-extended to 64 bits, so the bits above the argument's own size are
// masked off: an int of -1 gives 0xFFFFFFFF, which is 4294967295.
uint64_t cFormatArgument::unsignedValue() const
{
    // Eight-byte values must skip the mask, because shifting a 64-bit integer by 64 is undefined.
    if (!mSigned || mSize >= 8)
        return mBits;
    return mBits & ((uint64_t(1) << (mSize * 8)) - 1);
}

namespace
{

struct sConversion
{
    bool mLeft = false;
    bool mPlus = false;
    bool mSpace = false;
    bool mZero = false;
    bool mAlternate = false;
    int mWidth = 0;
    int mPrecision = -1; // -1: none given
    char16_t mType = 0;
};

// The text of one number, split so that padding can go between sign and digits.
struct sNumberText
{
    std::u16string mPrefix; // sign, "0x"
    std::u16string mDigits;
    // False where zeros before the digits would be wrong; pad then uses spaces.
    bool mZeroPadAllowed = true;
};

std::u16string asciiToUTF16(std::string_view ascii)
{
    // Widens each char to one UTF-16 unit, which is right for ASCII only.
    return std::u16string(ascii.begin(), ascii.end());
}

// Upper-cases ASCII letters only, whatever the global locale says.
void toUpperASCII(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

std::u16string textToUTF16(cFormatArgument::Text const& text)
{
    if (auto const* utf8 = std::get_if<std::string_view>(&text))
        return utf8ToUTF16(*utf8);
    if (auto const* wide = std::get_if<std::wstring_view>(&text))
        return wideToUTF16(*wide);
    return std::u16string(std::get<std::u16string_view>(text));
}

void appendCodePoint(std::u16string& out, uint64_t value)
{
    // Surrogates and values from 0x110000 up become U+FFFD. The test uses all 64 bits, before
    // narrowing to wchar_t could turn a huge value into a valid one.
    bool valid = value < 0x110000 && (value < 0xD800 || value > 0xDFFF);
    out += wideToUTF16(std::wstring(1, static_cast<wchar_t>(valid ? value : 0xFFFD)));
}

// Widths and precisions beyond this are cut to it, so that no field overflows.
constexpr int kLargestField = 1 << 24;

// The state of one formatting call. Since run moves the result out, an object serves for a single
// run, and the viewed format and arguments must outlive it.
class cFormatter
{
public:
    cFormatter(std::u16string_view format, std::span<cFormatArgument const> args)
        : mFormat(format), mArgs(args)
    {
    }

    std::u16string run()
    {
        while (mPos < mFormat.size())
        {
            // "%%" counts only when the signs are adjacent: "%5%" ends in the
            // unsupported-conversion error. Arguments left over at the end are ignored.
            char16_t c = mFormat[mPos++];
            if (c != u'%')
                mOut.push_back(c);
            else if (peek() == u'%')
                mOut.push_back(mFormat[mPos++]);
            else
                emit(parseConversion());
        }
        return std::move(mOut);
    }

private:
    // NUL at the end matches no flag, digit or modifier, so the parsing loops stop there.
    char16_t peek() const { return mPos < mFormat.size() ? mFormat[mPos] : u'\0'; }

    cFormatArgument const& nextArgument()
    {
        if (mNext >= mArgs.size())
            throw cExceptionBase("Too few arguments for the format");
        return mArgs[mNext++];
    }

    // A "*" width or precision, limited like written ones.
    int nextIntArgument()
    {
        int64_t value = argumentOf(cFormatArgument::Kind::Integer).signedValue();
        // Clamping before the cast turns 5000000000 into 16777216 instead of a wrapped value, and
        // the symmetric limits let a negative width be negated without overflow.
        return static_cast<int>(std::clamp<int64_t>(value, -kLargestField, kLargestField));
    }

    // Gives 0 when no digit follows, so "%.f" has precision 0, not the default. Capping after each
    // digit keeps the intermediate value at 167772169 or less, inside int.
    int parseNumber()
    {
        int value = 0;
        while (peek() >= u'0' && peek() <= u'9')
            value = std::min(value * 10 + (mFormat[mPos++] - u'0'), kLargestField);
        return value;
    }

    sConversion parseConversion()
    {
        sConversion conversion;
        parseFlags(conversion);
        if (peek() == u'*')
        {
            ++mPos;
            int width = nextIntArgument();
            // A negative "*" width acts as the "-" flag with the absolute value: -8 pads on the
            // right to 8.
            conversion.mLeft = conversion.mLeft || width < 0;
            conversion.mWidth = width < 0 ? -width : width;
        }
        else
        {
            conversion.mWidth = parseNumber();
        }
        if (peek() == u'.')
        {
            ++mPos;
            if (peek() == u'*')
            {
                ++mPos;
                int precision = nextIntArgument();
                conversion.mPrecision = precision < 0 ? -1 : precision;
            }
            else
            {
                conversion.mPrecision = parseNumber();
            }
        }
        while (peek() != u'\0' && std::u16string_view(u"hlLqjzt").find(peek()) != std::u16string_view::npos)
            ++mPos;
        // The format ended before a type letter, as in "abc%" or "%5l".
        if (mPos >= mFormat.size())
            throw cExceptionBase("Unsupported conversion in format");
        conversion.mType = mFormat[mPos++];
        return conversion;
    }

    void parseFlags(sConversion& conversion)
    {
        // Taking "0" before the width makes "%08d" a zero flag with width 8; in "%10d" the 1 ends
        // the flags, so its 0 belongs to the width.
        for (;; ++mPos)
        {
            switch (peek())
            {
            case u'-':
                conversion.mLeft = true;
                break;
            case u'+':
                conversion.mPlus = true;
                break;
            case u' ':
                conversion.mSpace = true;
                break;
            case u'0':
                conversion.mZero = true;
                break;
            case u'#':
                conversion.mAlternate = true;
                break;
            default:
                return;
            }
        }
    }

    // Nothing is converted between kinds: "%d" with a double throws, and so does "%f" with an int.
    void emit(sConversion const& conversion)
    {
        switch (conversion.mType)
        {
        case u'd':
        case u'i':
        case u'u':
        case u'o':
        case u'x':
        case u'X':
            return pad(conversion, integerText(conversion, argumentOf(cFormatArgument::Kind::Integer)));
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            return pad(conversion, floatingText(conversion, argumentOf(cFormatArgument::Kind::Floating)));
        case u'c':
            return padText(conversion, characterText(argumentOf(cFormatArgument::Kind::Integer)));
        case u's':
            return padText(conversion, stringText(conversion, argumentOf(cFormatArgument::Kind::Text)));
        default:
            throw cExceptionBase("Unsupported conversion in format");
        }
    }

    cFormatArgument const& argumentOf(cFormatArgument::Kind kind)
    {
        cFormatArgument const& arg = nextArgument();
        if (arg.kind() != kind)
            throw cExceptionBase("Format argument does not match its conversion");
        return arg;
    }

    static sNumberText integerText(sConversion const& conversion, cFormatArgument const& arg)
    {
        sNumberText text;
        bool isSignedConversion = conversion.mType == u'd' || conversion.mType == u'i';
        bool negative = isSignedConversion && arg.isSigned() && arg.signedValue() < 0;
        // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
        // counterpart does not fit that type. A large uint64_t under "%d" counts as not negative
        // and keeps its full value through both casts.
        uint64_t magnitude = !isSignedConversion ? arg.unsignedValue()
                             : negative          ? uint64_t(0) - static_cast<uint64_t>(arg.signedValue())
                                                 : static_cast<uint64_t>(arg.signedValue());
        int base = conversion.mType == u'o'                                 ? 8
                   : (conversion.mType == u'x' || conversion.mType == u'X') ? 16
                                                                            : 10;
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base).ptr;
        std::string digits(buffer, end);
        if (conversion.mPrecision == 0 && magnitude == 0)
            digits.clear();
        if (conversion.mPrecision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<size_t>(conversion.mPrecision) - digits.size(), '0');
        // Runs after the precision zeros so that a leading zero is not doubled: 8 gives "010" with
        // both "%#o" and "%#.3o".
        if (conversion.mAlternate && base == 8 && (digits.empty() || digits[0] != '0'))
            digits.insert(0, 1, '0');
        if (conversion.mType == u'X')
            toUpperASCII(digits);
        if (negative)
            text.mPrefix = u'-';
        else if (isSignedConversion && conversion.mPlus)
            text.mPrefix = u'+';
        else if (isSignedConversion && conversion.mSpace)
            text.mPrefix = u' ';
        if (conversion.mAlternate && base == 16 && magnitude != 0)
            text.mPrefix += conversion.mType == u'X' ? u"0X" : u"0x";
        text.mDigits = asciiToUTF16(digits);
        // A given precision already fixes the digits, so the "0" flag is ignored: "%05.2d" of 7
        // gives three spaces and "07".
        text.mZeroPadAllowed = conversion.mPrecision < 0;
        return text;
    }

    static sNumberText floatingText(sConversion const& conversion, cFormatArgument const& arg)
    {
        if (conversion.mAlternate)
            throw cExceptionBase("Unsupported conversion in format");
        double value = arg.floatingValue();
        char16_t type = conversion.mType;
        // Setting bit 0x20 lower-cases an ASCII letter: 'F' (0x46) becomes 'f' (0x66).
        char lower = static_cast<char>(type | 0x20);
        // The largest double has 309 digits before the point in "%f"; 400 leaves room for them,
        // the point and the default precision of 6, and a given precision is added on top.
        std::string digits(400 + static_cast<size_t>(std::max(conversion.mPrecision, 0)), '\0');
        std::to_chars_result result;
        char* first = digits.data();
        char* last = digits.data() + digits.size();
        if (lower == 'a' && conversion.mPrecision < 0)
            result = std::to_chars(first, last, std::fabs(value), std::chars_format::hex);
        else
        {
            auto format = lower == 'f'   ? std::chars_format::fixed
                          : lower == 'e' ? std::chars_format::scientific
                          : lower == 'g' ? std::chars_format::general
                                         : std::chars_format::hex;
            int precision = conversion.mPrecision < 0 ? 6 : conversion.mPrecision;
            result = std::to_chars(first, last, std::fabs(value), format, precision);
        }
        digits.resize(static_cast<size_t>(result.ptr - first));
        bool finite = std::isfinite(value);
        if (lower == 'a' && finite)
            digits.insert(0, "0x");
        if (type != lower)
            toUpperASCII(digits);
        sNumberText text;
        // The sign bit, unlike a comparison with 0, also catches -0.0, which gives "-0.000000"
        // with "%f".
        if (std::signbit(value))
            text.mPrefix = u'-';
        else if (conversion.mPlus)
            text.mPrefix = u'+';
        else if (conversion.mSpace)
            text.mPrefix = u' ';
        text.mDigits = asciiToUTF16(digits);
        // Zeros would turn infinity into "00inf".
        text.mZeroPadAllowed = finite;
        return text;
    }

    static std::u16string characterText(cFormatArgument const& arg)
    {
        std::u16string text;
        // The unsigned value makes a signed char of -23 the code point 0xE9.
        appendCodePoint(text, arg.unsignedValue());
        return text;
    }

    static std::u16string stringText(sConversion const& conversion, cFormatArgument const& arg)
    {
        std::u16string text = textToUTF16(arg.text());
        if (conversion.mPrecision >= 0 && static_cast<size_t>(conversion.mPrecision) < text.size())
        {
            // The precision counts UTF-16 units. For "a" and a surrogate pair, precision 2 would
            // end on the pair's first half, so just "a" is kept.
            size_t cut = static_cast<size_t>(conversion.mPrecision);
            // Never keep half of a surrogate pair.
            if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
                --cut;
            text.resize(cut);
        }
        return text;
    }

    // "%+06d" of 42 has length 3 and fill 3, giving "+00042"; without the "0" flag the spaces go
    // before the sign. "-" is tested first and so wins over "0".
    void pad(sConversion const& conversion, sNumberText const& number)
    {
        size_t length = number.mPrefix.size() + number.mDigits.size();
        size_t fill = conversion.mWidth > static_cast<int>(length) ? conversion.mWidth - length : 0;
        if (conversion.mLeft)
        {
            mOut += number.mPrefix + number.mDigits;
            mOut.append(fill, u' ');
        }
        else if (conversion.mZero && number.mZeroPadAllowed)
        {
            mOut += number.mPrefix;
            mOut.append(fill, u'0');
            mOut += number.mDigits;
        }
        else
        {
            mOut.append(fill, u' ');
            mOut += number.mPrefix + number.mDigits;
        }
    }

    void padText(sConversion const& conversion, std::u16string const& text)
    {
        // Comparing before subtracting keeps the unsigned difference from wrapping; text longer
        // than the width is not cut.
        size_t fill = conversion.mWidth > static_cast<int>(text.size()) ? conversion.mWidth - text.size() : 0;
        if (!conversion.mLeft)
            mOut.append(fill, u' ');
        mOut += text;
        if (conversion.mLeft)
            mOut.append(fill, u' ');
    }

    std::u16string_view mFormat;
    std::span<cFormatArgument const> mArgs;
    size_t mPos = 0;
    size_t mNext = 0;
    std::u16string mOut;
};

} // namespace

std::u16string formatText(std::u16string_view format, std::span<cFormatArgument const> args)
{
    return cFormatter(format, args).run();
}

} // namespace zopCore
