#pragma once

#include "core/cString.h"
#include "io/cInputStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zopIO
{

// A tokenizer over a byte stream, read line by line.
//
// The stream is read in large chunks; the current line is a view into the chunk
// buffer, and every token is classified in a single pass over its characters.
//
// A line holds at most 4095 bytes: a longer one is cut there and its rest is
// read as the next line, so a token or a UTF-8 sequence that straddles the cut
// is split in two. A line feed ends a line and a carriage return right before it
// is dropped; every line read raises the line number by 1.
//
// White space and NUL bytes separate tokens, and a token never spans lines.
// Kinds: 1 Identifier (a letter, then letters, digits and "_"), 2 Integer and
// 3 Floating point (optional sign, digits with at most one "." that may lead, an
// optional exponent "e"/"E" with an optional sign and digits; with a "." the
// token is Floating point), 4 String (double-quoted, kept with its quotes), 5 Hex
// ("0x" and hex digits), 0 any other single character.
//
// After every step the blanks up to the next token are skipped, so the current
// token always starts at the next unread character: `getPosition` is both.
//
// Failures throw zopCore::cExceptionBase whose text is the message, formatted
// with the rest of the current line from the current token as its first value,
// followed directly by "at line # <n>.".
class cTextStreamReader
{
public:
    enum TokenType
    {
        kOther = 0,
        kIdentifier = 1,
        kInteger = 2,
        kFloatingPoint = 3,
        kString = 4,
        kHex = 5,
    };

    // Throws "Stream must not be null." for a null stream.
    explicit cTextStreamReader(std::shared_ptr<cInputStream> stream);

    bool hasMoreTokens() const { return mCursor < mLine.size(); }
    int getTokenType() const;
    // The current token's text; empty when there is none.
    zopCore::cString getToken() const { return zopCore::cString(currentToken()); }
    // The current token's first character; 0 when there is none.
    char getCurrentCharacter() const { return hasMoreTokens() ? mLine[mCursor] : '\0'; }
    int getLineNumber() const { return mLineNumber; }
    // The byte position of the current token in the stream.
    int64_t getPosition() const { return mLineStart + static_cast<int64_t>(mCursor); }
    // The bytes taken from the stream so far.
    int64_t getBytesRead() const { return mBytesRead; }

    // Consumes the current token when it equals the word ignoring case over the
    // word's length (tokens of kinds other than 0 must have exactly its length).
    bool tryKeyword(std::string_view word);
    void expectKeyword(std::string_view word);
    // Consumes the next character when it equals the given one ignoring case.
    bool tryCharacter(char c);
    void expectCharacter(char c);

    int readInteger();
    // An Integer token that fits 16 bits; "Value out of range." otherwise.
    int16_t readShort();
    float readFloat();
    zopCore::cString readIdentifier();
    // The String token with its quotes.
    zopCore::cString readString();
    unsigned readHex();

    // The text from the current token up to the next white space.
    zopCore::cString readWord();
    // The text from the current token up to the character, or to the line end
    // when the line has none; with `consume` (the default) the character is
    // skipped too.
    zopCore::cString readToCharacter(char c, bool consume = true);
    // The text from the current token to the line end; moves to the next line.
    zopCore::cString readRestOfLine();

private:
    // The current token's kind and length in bytes.
    struct sToken
    {
        int mKind = kOther;
        size_t mLength = 0;
    };

    bool readLine();
    // Moves the unread bytes to the buffer's front and appends what the stream
    // gives; false at the stream's end.
    bool fillBuffer();
    void skipBlanks();
    void advance(size_t count);
    sToken scanToken() const;
    std::string_view currentToken() const;
    zopCore::cString takeToken(int expected);
    // The next count bytes of the line as text; moves on past them.
    zopCore::cString take(size_t count);
    // The Integer token; "Value out of range." outside [lowest, highest].
    long readIntegerWithin(long lowest, long highest);
    [[noreturn]] void fail(std::string const& format, std::string_view second = {}) const;

    std::shared_ptr<cInputStream> mStream;
    std::vector<char> mBuffer;
    size_t mBufferStart = 0;
    size_t mBufferEnd = 0;
    // The current line, inside mBuffer; valid until the next line is read.
    std::string_view mLine;
    size_t mCursor = 0;
    int64_t mLineStart = 0;
    int64_t mBytesRead = 0;
    int mLineNumber = 0;
};

} // namespace zopIO
