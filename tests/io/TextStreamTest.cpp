/*
 * Runs text and binary through the stream classes in memory, through small stream doubles and
 * through real files. Reader tests feed bytes in with streamOf and check both the values and where
 * the reader stands afterwards, since a failed read must leave its token for the next call. Writer
 * tests compare exact bytes, taken back with textOf or read from a temporary folder. The file
 * tests depend on scope: an output made for a file puts its text in place when it is closed or
 * destroyed normally, and a failed or interrupted one must leave the old file as it was.
 */
#include "TempFolder.h"
#include "io/cBinaryStreamReader.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cTextOutput.h"
#include "io/cTextStreamReader.h"
#include "io/cTextStreamWriter.h"

#include "DecimalCommaLocale.h"
#include "ExceptionMessage.h"
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <vector>

using zopIO::cTextStreamReader;

namespace
{

// The length is passed along with the pointer, so bytes after an embedded NUL still reach the
// reader.
std::shared_ptr<zopIO::cInputStream> streamOf(std::string const& bytes)
{
    return std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer>(
        reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size())));
}

// Built from pointer and size because UTF-16 output contains zero bytes, which would end a C
// string early.
std::string textOf(zopIO::cBufferOutputStream& out)
{
    auto buffer = out.getBuffer();
    return std::string(reinterpret_cast<char const*>(buffer->getData()), buffer->getSize());
}

// Takes at most a fixed number of bytes.
class ShortStream : public zopIO::cOutputStream
{
public:
    // Reports success for two bytes at most, so a longer print sees a count below what it asked
    // for, without any exception from the stream.
    int write(void const*, int n) override { return std::min(n, 2); }
};

// Hands out its bytes a few at a time, as a pipe or socket may.
class TrickleStream : public zopIO::cInputStream
{
public:
    explicit TrickleStream(std::string bytes) : mBytes(std::move(bytes)) {}
    int64_t available() override { return static_cast<int64_t>(mBytes.size() - mAt); }
    int read(void* buffer, int n) override
    {
        // Read sizes run 1, 2, 3 up to 13 and then start again at 1, capped by the room in the
        // caller's buffer and by what is left. Once everything is handed out the count is 0, which
        // marks the end of the stream.
        size_t const count = std::min({static_cast<size_t>(n), mBytes.size() - mAt, 1 + mReads++ % 13});
        std::memcpy(buffer, mBytes.data() + mAt, count);
        mAt += count;
        return static_cast<int>(count);
    }

private:
    std::string mBytes;
    size_t mAt = 0;
    size_t mReads = 0;
};

} // namespace

TEST(cTextStreamReader, TokenKinds)
{
    // The escape \0 ends before the x, so the text holds a NUL between "{" and "x", which the
    // reader must skip like a blank. Taking sizeof text - 1 keeps that NUL and drops the
    // terminating one.
    char const text[] = "name_1 +.5 1e-3 0x1F \"a b\" -7 {\0x\n  , 3.25E2";
    cTextStreamReader reader(streamOf(std::string(text, sizeof text - 1)));
    struct
    {
        // A number counts as 3 once it has a decimal point and as 2 without one, even with an
        // exponent: 1e-3 is 2, 3.25E2 is 3. Hex is 5, a quoted string 4, a name 1 and a lone
        // character 0.
        int kind;
        char const* text;
    } const expected[] = {{1, "name_1"}, {3, "+.5"}, {2, "1e-3"}, {5, "0x1F"}, {4, "\"a b\""},
                          {2, "-7"},     {0, "{"},   {1, "x"},    {0, ","},    {3, "3.25E2"}};
    for (auto const& e : expected)
    {
        ASSERT_TRUE(reader.hasMoreTokens()) << e.text;
        EXPECT_EQ(reader.getTokenType(), e.kind) << e.text;
        EXPECT_EQ(reader.getToken().toStdString(), e.text);
        // Asking for the type and the text leaves the token in place; this call consumes it and so
        // moves the loop on. It accepts the text of a token of whatever kind is in the table, not
        // just names.
        EXPECT_TRUE(reader.tryKeyword(e.text));
    }
    EXPECT_FALSE(reader.hasMoreTokens());
}

TEST(cTextStreamReader, LinesPositionsAndReads)
{
    cTextStreamReader reader(streamOf("v 1 2.5 -3\r\nf 0x10 \"s\"\nname: rest of line\nkeyWORD;x,y\n"));
    EXPECT_EQ(reader.getLineNumber(), 1);
    EXPECT_TRUE(reader.tryKeyword("V"));
    // Taking a token also skips the blanks behind it: "v" ends at offset 1, but the reader already
    // stands at 2, on the "1".
    EXPECT_EQ(reader.getPosition(), 2);
    EXPECT_EQ(reader.readInteger(), 1);
    EXPECT_FLOAT_EQ(reader.readFloat(), 2.5f);
    EXPECT_FLOAT_EQ(reader.readFloat(), -3.0f);
    EXPECT_EQ(reader.getLineNumber(), 2);
    EXPECT_EQ(reader.getPosition(), 12);
    // A keyword must match the whole token, and a mismatch consumes nothing, so "f" is still there
    // for the next call.
    EXPECT_FALSE(reader.tryKeyword("fx"));
    EXPECT_EQ(reader.readIdentifier().toStdString(), "f");
    EXPECT_EQ(reader.readHex(), 16u);
    EXPECT_EQ(reader.readString().toStdString(), "\"s\"");
    // By default the delimiter is consumed along with the text before it, and the blank after it
    // is skipped, so the next read starts at "rest".
    EXPECT_EQ(reader.readToCharacter(':').toStdString(), "name");
    EXPECT_EQ(reader.readRestOfLine().toStdString(), "rest of line");
    EXPECT_TRUE(reader.tryKeyword("keyword"));
    EXPECT_TRUE(reader.tryCharacter(';'));
    EXPECT_FALSE(reader.tryCharacter('y'));
    // Letters match without regard to case here, as they do for keywords: 'X' takes the "x".
    EXPECT_TRUE(reader.tryCharacter('X'));
    // Passing false leaves the delimiter unread, so 'y' is the current character and can still be
    // expected below.
    EXPECT_EQ(reader.readToCharacter('y', false).toStdString(), ",");
    EXPECT_EQ(reader.getCurrentCharacter(), 'y');
    reader.expectCharacter('y');
    EXPECT_FALSE(reader.hasMoreTokens());
    // The four lines have 12, 11, 19 and 12 bytes, line ends included, which makes 54.
    EXPECT_EQ(reader.getBytesRead(), 54);
}

TEST(cTextStreamReader, LongLinesSplitAt4095Bytes)
{
    cTextStreamReader reader(streamOf(std::string(5000, 'a') + "\nb"));
    EXPECT_EQ(reader.readWord().toStdString().size(), 4095u);
    EXPECT_EQ(reader.getLineNumber(), 2);
    EXPECT_EQ(reader.readWord().toStdString().size(), 905u);
    EXPECT_EQ(reader.readWord().toStdString(), "b");
    EXPECT_EQ(reader.getLineNumber(), 3);
}

TEST(cTextStreamReader, LinesAndTokensCrossReadBorders)
{
    // Numbered lines well past one read of the stream, with a line longer than
    // 4095 bytes across the first border and a carriage return cut off from its
    // line feed by the 4095-byte limit.
    constexpr int kLines = 9000;
    std::string text;
    std::vector<int64_t> starts;
    int longBefore = -1;
    for (int i = 0; i < kLines; ++i)
    {
        // Happens once, at the first numbered line starting beyond 63000 bytes, because longBefore
        // is no longer negative afterwards.
        if (longBefore < 0 && text.size() > 63000)
        {
            longBefore = i;
            text += std::string(5000, 'w') + "\n" + std::string(4094, 'a') + "\r\n";
        }
        // Recorded after the long lines are inserted, so starts[i] is the offset of the "k" of
        // line i even where they precede it.
        starts.push_back(static_cast<int64_t>(text.size()));
        text += "k " + std::to_string(i) + ".5 -" + std::to_string(i) + ",\r\n";
    }
    // The same text is read once from memory and once in scraps of up to 13 bytes; results, line
    // numbers and offsets must not depend on how the bytes arrive.
    std::shared_ptr<zopIO::cInputStream> const streams[] = {streamOf(text),
                                                            std::make_shared<TrickleStream>(text)};
    for (auto const& stream : streams)
    {
        cTextStreamReader reader(stream);
        int line = 1;
        for (int i = 0; i < kLines; ++i)
        {
            if (i == longBefore)
            {
                EXPECT_EQ(reader.readWord().toStdString(), std::string(4095, 'w'));
                EXPECT_EQ(reader.readWord().toStdString(), std::string(905, 'w'));
                // The 4094 letters and the carriage return fill a 4095-byte piece exactly. With
                // its line feed in the next piece, the return is no longer part of a line end and
                // stays in the text.
                EXPECT_EQ(reader.readRestOfLine().toStdString(), std::string(4094, 'a') + "\r");
                line += 4; // the empty line left by the cut comes in between
            }
            ASSERT_EQ(reader.getLineNumber(), line) << i;
            ASSERT_EQ(reader.getPosition(), starts[i]) << i;
            reader.expectKeyword("k");
            // Exact comparison works because i stays below 9000, where a float holds every half
            // exactly.
            ASSERT_EQ(reader.readFloat(), i + 0.5f) << i;
            ASSERT_EQ(reader.readInteger(), -i) << i;
            reader.expectCharacter(',');
            ++line;
        }
        EXPECT_FALSE(reader.hasMoreTokens());
        EXPECT_EQ(reader.getBytesRead(), static_cast<int64_t>(text.size()));
    }
}

TEST(cTextStreamReader, FailuresNameTheRestOfTheLineAndItsNumber)
{
    EXPECT_EQ(messageOf([] { cTextStreamReader r(nullptr); }), "Stream must not be null.");
    cTextStreamReader reader(streamOf("\nabc def\n40000 99999999999\n"));
    EXPECT_EQ(messageOf([&] { reader.readInteger(); }),
              "Parsing encountered token 'abc def', expected 'Integer'at line # 2.");
    // The same rest of the line appears in all these messages because none of the failed reads
    // moves the reader.
    EXPECT_EQ(messageOf([&] { reader.expectKeyword("xyz"); }),
              "Parsing encountered 'abc def', expected 'xyz'at line # 2.");
    EXPECT_EQ(messageOf([&] { reader.expectCharacter('!'); }),
              "Parsing encountered 'abc def', expected '!'at line # 2.");
    EXPECT_EQ(messageOf([&] { reader.readFloat(); }),
              "Parsing encountered token 'abc def', expected 'Floating point'at line # 2.");
    reader.readRestOfLine();
    // 40000 is above 32767, the largest short. The refusal leaves the token unread, so the integer
    // read below still gets it; 99999999999 then exceeds an int in the same way.
    EXPECT_EQ(messageOf([&] { reader.readShort(); }), "Value out of range.at line # 3.");
    EXPECT_EQ(reader.readInteger(), 40000);
    EXPECT_EQ(messageOf([&] { reader.readInteger(); }), "Value out of range.at line # 3.");

    struct
    {
        // All three reads are brought to one signature so that a single loop can check them, which
        // is why the hex number is turned into text.
        zopCore::cString (*read)(cTextStreamReader&);
        char const* kind;
    } const kinds[] = {
        {[](cTextStreamReader& r) { return r.readIdentifier(); }, "Identifier"},
        {[](cTextStreamReader& r) { return r.readString(); }, "String"},
        {[](cTextStreamReader& r) { return zopCore::cString(std::to_string(r.readHex())); }, "Hex"},
    };
    for (auto const& k : kinds)
    {
        // A plus sign followed by a blank is a lone character, so it fits none of the three kinds.
        cTextStreamReader other(streamOf("+ 1"));
        EXPECT_EQ(messageOf([&] { k.read(other); }),
                  std::string("Parsing encountered token '+ 1', expected '") + k.kind + "'at line # 1.");
    }
}

TEST(cTextStreamReader, AnIntegerReadTakesTheWholeToken)
{
    cTextStreamReader reader(streamOf("1e5 +7 +2.5e1 1e-60 -1e60\n"));
    EXPECT_EQ(reader.getTokenType(), cTextStreamReader::kInteger);
    // The token counts as an integer because it has no decimal point, yet an integer read refuses
    // it: stopping after the 1 would leave "e5" behind. It stays unread, and the float read takes
    // it as 100000.
    EXPECT_EQ(messageOf([&] { reader.readInteger(); }),
              "Parsing encountered token '1e5 +7 +2.5e1 1e-60 -1e60', expected 'Integer'at line # 1.");
    EXPECT_FLOAT_EQ(reader.readFloat(), 1e5f);
    EXPECT_EQ(reader.readInteger(), 7);
    EXPECT_FLOAT_EQ(reader.readFloat(), 25.0f);
    // Beyond a float: zero and an infinity of the token's sign.
    EXPECT_EQ(reader.readFloat(), 0.0f);
    EXPECT_EQ(reader.readFloat(), -std::numeric_limits<float>::infinity());
}

// Where a number read ends, and what it refuses: a number ends where its token
// ends, whatever follows it on the line.
TEST(cTextStreamReader, ANumberReadEndsWhereItsTokenEnds)
{
    // Each row gives the text, which read to use, the expected value and the token left in front
    // afterwards. An "e" without digits behind it is no exponent, so "7e+x" reads as 7 and leaves
    // "e", and "1.5.25" stops at the second point and leaves ".25".
    struct
    {
        char const* text;
        bool integer;
        float value; // NaN: the read fails
        char const* next;
    } const cases[] = {
        {"3,4", true, 3, ","},          {"5]", false, 5, "]"},        {"-2.5e-1}", false, -0.25f, "}"},
        {"1.5.25", false, 1.5f, ".25"}, {"2e", false, 2, "e"},        {"7e+x", true, 7, "e"},
        {"-0x1F", true, 0, "x1F"},      {"0x1F", false, NAN, "0x1F"}, {"1.5", true, NAN, "1.5"},
        {"-inf", false, NAN, "-"},      {"+-1", false, NAN, "+"},     {"nan", false, NAN, "nan"},
        {".5", true, NAN, ".5"},        {"+.5", false, 0.5f, ""},     {"-", false, NAN, "-"},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.text);
        cTextStreamReader reader(streamOf(c.text));
        // Both branches must have one type, so the integer is converted to float; the values are
        // small enough to stay exact.
        auto const read = [&] { return c.integer ? float(reader.readInteger()) : reader.readFloat(); };
        // NaN compares unequal to everything, itself included, so the failure rows have to be
        // picked out with isnan.
        if (std::isnan(c.value))
            EXPECT_THROW(read(), zopCore::cExceptionBase);
        else
            EXPECT_EQ(read(), c.value);
        // Checked after success and failure alike: a refused number must still be in front, and at
        // the end of the text the token is empty.
        EXPECT_EQ(reader.getToken().toStdString(), c.next);
    }
}

// Floats read as the locale-independent reader reads them, to the bit: short
// and long digit strings, fractions, exponents, signs.
TEST(cTextStreamReader, FloatsReadToTheBitAsTheNumberReaderReadsThem)
{
    // A fixed seed gives the same sequence in each run, so a failing number can be reproduced.
    std::mt19937 random(7);
    auto digits = [&](int most)
    {
        std::string text;
        // The length is anything from 0 to most, so either side of the point may come out empty.
        for (int i = int(random() % unsigned(most + 1)); i > 0; --i)
            text += char('0' + random() % 10);
        return text;
    };
    std::vector<std::string> numbers;
    while (numbers.size() < 20000)
    {
        std::string number = random() % 3 == 0 ? "-" : "";
        std::string const whole = digits(9);
        std::string const fraction = random() % 4 ? "." + digits(9) : "";
        // Rejects text without a single digit: nothing at all, or just a point. Forms such as "5."
        // and ".5" remain.
        if (whole.empty() && fraction.size() < 2)
            continue;
        number += whole + fraction;
        // Exponents reach from -13 to 13, on about a third of the numbers.
        if (random() % 3 == 0)
            number += std::string("e") + (random() % 2 ? "-" : "") + std::to_string(random() % 14);
        numbers.push_back(number);
    }
    // Halfway between two floats, beyond a float, and decimals whose nearest
    // double is a float's halfway point though they are not.
    for (char const* tie : {"16777217", "16777219", "-33554434", "1.00000005960464477539062", "2.5e-45",
                            "3.4028235e38", "2.126234005245264e+18", "1.574012962592732e+19",
                            "-1.684925648288822e+19", "2.628679221064499e+16"})
        numbers.push_back(tie);
    std::string text;
    for (std::string const& number : numbers)
        text += number + (random() % 2 ? " " : ",\n");
    cTextStreamReader reader(streamOf(text));
    for (std::string const& number : numbers)
    {
        // from_chars ignores the locale and rounds to the nearest float, ties to the even one:
        // 16777217 lies midway between 16777216 and 16777218 and becomes 16777216. Rounding to
        // double first and to float second can miss this for decimals close to a midpoint.
        float expected = 0;
        std::from_chars(number.data(), number.data() + number.size(), expected);
        float const read = reader.readFloat();
        // Bytes are compared because == would take -0 for 0 and miss a lost sign.
        ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << number << " read as " << read;
        // About half the numbers are followed by a comma and a line end, the others by a blank;
        // without a comma the call does nothing.
        reader.tryCharacter(',');
    }
}

TEST(TextStreams, NumbersIgnoreADecimalCommaLocale)
{
    // Has to live through both the writing and the reading. Under such a locale the C library's
    // printf would give "1,50".
    DecimalCommaLocale const comma;
    if (!comma.available())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    auto out = std::make_shared<zopIO::cBufferOutputStream>();
    zopIO::cTextStreamWriter(out).printf("%.2f %g %d\n", 1.5, 0.25, 3);
    std::string const text = textOf(*out);
    EXPECT_EQ(text, "1.50 0.25 3\n");
    cTextStreamReader reader(streamOf(text));
    EXPECT_FLOAT_EQ(reader.readFloat(), 1.5f);
    EXPECT_FLOAT_EQ(reader.readFloat(), 0.25f);
    EXPECT_EQ(reader.readInteger(), 3);
}

TEST(cTextStreamWriter, WritesTheFormattedCharactersAlone)
{
    EXPECT_EQ(messageOf([] { zopIO::cTextStreamWriter w(nullptr); }), "Stream must not be null.");
    auto out = std::make_shared<zopIO::cBufferOutputStream>();
    zopIO::cTextStreamWriter writer(out);
    // Text from elsewhere goes in as an argument, not as the format, so its percent signs must
    // come out unchanged.
    std::string outside = "%s%n%x";
    writer.printf("v %d %.2f %s\n", 3, 1.5, outside.c_str());
    std::string big(10000, 'z');
    // A result of 10000 shows that long output is neither cut nor miscounted.
    EXPECT_EQ(writer.printf("%s", big.c_str()), 10000);
    EXPECT_EQ(textOf(*out), "v 3 1.50 %s%n%x\n" + big);
}

TEST(cTextOutput, EncodingsAndByteOrderMarks)
{
    TempFolder folder;
    // One character each of one, two and four bytes in UTF-8. The last lies beyond 16 bits, so
    // UTF-16 needs the pair D83D DE00 for it.
    zopCore::cString text(u"A\u00e9\U0001F600");
    struct
    {
        // In these rows 1 and 2 give UTF-8, 3 little-endian and 4 big-endian UTF-16.
        int encoding;
        // Mode 0 writes a byte order mark and 1 leaves it out. With 2 it depends on the encoding:
        // none for encoding 2, one for encoding 3.
        int mode;
        // The UTF-16 rows pass their length explicitly because the text contains zero bytes. Some
        // literals are split so that a hex escape does not swallow the letter A behind it as a
        // further digit.
        std::string bytes;
    } const cases[] = {
        {2, 2, "A\xC3\xA9\xF0\x9F\x98\x80\n"},
        {1, 0,
         "\xEF\xBB\xBF"
         "A\xC3\xA9\xF0\x9F\x98\x80\n"},
        {3, 2,
         std::string("\xFF\xFE"
                     "A\0\xE9\0\x3D\xD8\x00\xDE\n\0",
                     12)},
        {4, 1, std::string("\0A\0\xE9\xD8\x3D\xDE\x00\0\n", 10)},
        {4, 0, std::string("\xFE\xFF\0A\0\xE9\xD8\x3D\xDE\x00\0\n", 12)},
    };
    for (auto const& c : cases)
    {
        zopIO::cFile file(folder.path("out.txt").c_str());
        {
            // The inner block destroys the output, which completes the file before it is read
            // back.
            auto output = zopIO::cTextOutput::createForFile(file, c.encoding, c.mode);
            output->printLine(text);
        }
        EXPECT_EQ(folder.read("out.txt"), c.bytes) << c.encoding << "/" << c.mode;
    }
    auto plain = std::make_shared<zopIO::cBufferOutputStream>();
    // An output built directly on a stream adds no mark by itself.
    zopIO::cTextOutput output(plain);
    output.print("no mark");
    EXPECT_EQ(textOf(*plain), "no mark");
    EXPECT_THROW(output.setEncoding(9), zopCore::cExceptionBase);
}

TEST(cTextOutput, ShortWritesAndInterruptedSaves)
{
    zopIO::cTextOutput lenient(std::make_shared<ShortStream>());
    // An output built on a stream lets a short write pass silently until throwing is switched on.
    lenient.print("longer than two");
    lenient.setThrowOnError(true);
    EXPECT_EQ(messageOf([&] { lenient.print("longer than two"); }), "The text could not be written whole.");

    TempFolder folder;
    folder.write("pins.json", "old pins");
    zopIO::cFile file(folder.path("pins.json").c_str());
    try
    {
        auto output = zopIO::cTextOutput::createForFile(file, 2, 2);
        output->print("half of the new");
        // The exception unwinds through the output. Its destructor must tell this from a normal
        // end and drop the half-written text instead of replacing the old file.
        throw std::runtime_error("interrupted");
    }
    catch (std::runtime_error const&)
    {
    }
    EXPECT_EQ(folder.read("pins.json"), "old pins");
    auto output = zopIO::cTextOutput::make(file, 2, 2);
    output->print("new pins");
    // The output is still in scope at the next check, so it has to be closed for the new text to
    // be in place.
    output->close();
    EXPECT_EQ(folder.read("pins.json"), "new pins");
    // This device refuses each write as if the disk were full, but not every system has it.
    if (std::filesystem::exists("/dev/full"))
    {
        zopIO::cTextOutput full(std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile("/dev/full"), 0));
        full.setThrowOnError(true);
        EXPECT_EQ(messageOf([&] { full.print("x"); }),
                  "Cannot write the file \"/dev/full\": No space left on device.");
    }
}

TEST(cBinaryStreamReader, ValuesArraysAndStrings)
{
    EXPECT_EQ(messageOf([] { zopIO::cBinaryStreamReader r(nullptr, false); }), "Stream must not be null.");
    std::string bytes;
    // Appends the value in the machine's own byte order, so a reader made with false gives it back
    // unchanged and one made with true sees the bytes reversed.
    auto word = [&](uint32_t v) { bytes.append(reinterpret_cast<char const*>(&v), 4); };
    float f = 1.5f;
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    word(0x01020304);
    word(bits);
    word(7);
    // The bit pattern of -7 in 32 bits, read back below as a signed value.
    word(0xFFFFFFF9);
    // The string's length in bytes, not characters. The text has six bytes, the accented letter
    // taking two, and the resize drops the final "o" to leave exactly five.
    word(5);
    bytes += "h\xC3\xA9llo";
    bytes.resize(bytes.size() - 1);
    zopIO::cBinaryStreamReader reader(streamOf(bytes), false);
    EXPECT_EQ(reader.readUInt32(), 0x01020304u);
    EXPECT_FLOAT_EQ(reader.readFloat(), 1.5f);
    int32_t ints[2];
    EXPECT_TRUE(reader.readInt32s(ints, 2));
    EXPECT_EQ(ints[1], -7);
    EXPECT_EQ(reader.readString().toStdString(), "h\xC3\xA9ll");

    zopIO::cBinaryStreamReader swapped(streamOf(bytes), true);
    EXPECT_EQ(swapped.readUInt32(), 0x04030201u);

    zopIO::cBinaryStreamReader shortOne(streamOf("\x01\x02"), false);
    EXPECT_EQ(messageOf([&] { shortOne.readUInt32(); }), "File terminated prematurely.");
    float floats[4];
    // Twelve bytes hold three floats where four are asked for. An array read reports this by
    // returning false, while the single value above throws.
    zopIO::cBinaryStreamReader shortArray(streamOf(bytes.substr(0, 12)), false);
    EXPECT_FALSE(shortArray.readFloats(floats, 4));
    // A damaged length word asks for 4 GiB: refused before any allocation.
    zopIO::cBinaryStreamReader damaged(streamOf(std::string("\xFF\xFF\xFF\xFF"
                                                            "abc",
                                                            7)),
                                       false);
    EXPECT_EQ(messageOf([&] { damaged.readString(); }), "File terminated prematurely.");
}

TEST(cTextOutput, AMarkThatCannotBeWrittenThrows)
{
    TempFolder folder;
    zopIO::cFile file(folder.path("marked.txt").c_str());
    // Files may not grow at all while the output is made: the mark is the first
    // write to fail.
    std::string message;
    {
        FileSizeLimit none(0);
        // Encoding 3 with mode 0 starts with a two-byte mark, so creation itself already has to
        // write.
        message = messageOf([&] { zopIO::cTextOutput::createForFile(file, 3, 0); });
    }
    // The message names the path the caller asked for, and it is checked after the block so that
    // the size limit no longer applies.
    EXPECT_EQ(message, "Cannot write the file \"" + folder.path("marked.txt") + "\": File too large.");
    EXPECT_FALSE(file.exists());
}

TEST(cTextOutput, ACaughtPrintFailureNeverReplacesTheOldFile)
{
    TempFolder folder;
    folder.write("pins.json", "old pins");
    zopIO::cFile file(folder.path("pins.json").c_str());
    {
        FileSizeLimit small(4);
        auto output = zopIO::cTextOutput::createForFile(file, 2, 2);
        // The 20 characters exceed the limit of 4. An output made for a file throws on this
        // without being told to, unlike one built on a stream.
        EXPECT_EQ(messageOf([&] { output->print("more than four bytes"); }),
                  "Cannot write the file \"" + folder.path("pins.json") + "\": File too large.");
        // The caller reported the failure and lets the output go normally.
    }
    EXPECT_EQ(folder.read("pins.json"), "old pins");
    {
        FileSizeLimit small(4);
        auto output = zopIO::cTextOutput::createForFile(file, 2, 2);
        output->setThrowOnError(false);
        output->print("more than four bytes");
        // With throwing off, print says nothing, but the failure is remembered and close reports
        // it instead of putting the cut text in place.
        EXPECT_THROW(output->close(), zopCore::cExceptionBase);
    }
    EXPECT_EQ(folder.read("pins.json"), "old pins");
    // One entry means that the two failed saves left no partial file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}
