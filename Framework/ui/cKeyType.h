#pragma once

#include "core/cString.h"

#include <cstdint>

namespace zopUI
{

// The toolkit's key identifiers: 0 is no key, 1 to 183 are the rows of the key
// table. Rows without a fixed name have no enumerator.
enum KeyType : int32_t
{
    kKeyNone = 0,
    kKeyOption = 2,
    kKeyAmpersand = 3,
    kKeyAsterisk = 4,
    kKeyAt = 5,
    kKeyBackslash = 7,
    kKeyBackspace = 8,
    kKeyControlX = 9,
    kKeyCapsLock = 10,
    kKeyCaret = 11,
    kKeyClear = 12,
    kKeyColon = 13,
    kKeyComma = 14,
    kKeyCommand = 15,
    kKeyControl = 16,
    kKeyDelete = 18,
    kKeyDivide = 19,
    kKeyDollar = 20,
    kKeyDown = 21,
    kKeyEnd = 22,
    kKeyControlY = 23,
    kKeyControlC = 24,
    kKeyEnter = 25,
    kKeyEquals = 26,
    kKeyEscape = 27,
    kKeyExclamation = 28,
    kKeyGrave = 30,
    kKeyGreater = 31,
    kKeyHome = 32,
    kKeyLeft = 38,
    kKeyLeftBrace = 39,
    kKeyLeftParenthesis = 40,
    kKeyLeftBracket = 41,
    kKeyLess = 42,
    kKeyMinus = 43,
    kKeyMultiply = 44,
    kKeyNumberSign = 46,
    kKeyPageDown = 47,
    kKeyPageUp = 48,
    kKeyPercent = 49,
    kKeyPeriod = 50,
    kKeyPipe = 51,
    kKeyPlus = 52,
    kKeyQuestion = 54,
    kKeyQuote = 55,
    kKeyDoubleQuote = 56,
    kKeyRight = 57,
    kKeyRightBrace = 58,
    kKeyRightParenthesis = 59,
    kKeyRightBracket = 60,
    kKeySemicolon = 62,
    kKeyShift = 63,
    kKeySlash = 64,
    kKeySpace = 65,
    kKeyControlA = 66,
    kKeyControlZ = 67,
    kKeyControlV = 69,
    kKeyTab = 70,
    kKeyTilde = 71,
    kKeyUnderscore = 72,
    kKeyUp = 73,
    kKeyDigit0 = 108,
    kKeyDigit1 = 109,
    kKeyDigit2 = 110,
    kKeyDigit3 = 111,
    kKeyDigit4 = 112,
    kKeyDigit5 = 113,
    kKeyDigit6 = 114,
    kKeyDigit7 = 115,
    kKeyDigit8 = 116,
    kKeyDigit9 = 117,
    kKeyLetterA = 118,
    kKeyLetterSmallA = 119,
    kKeyLetterB = 120,
    kKeyLetterSmallB = 121,
    kKeyLetterC = 122,
    kKeyLetterSmallC = 123,
    kKeyLetterD = 124,
    kKeyLetterSmallD = 125,
    kKeyLetterE = 126,
    kKeyLetterSmallE = 127,
    kKeyLetterF = 128,
    kKeyLetterSmallF = 129,
    kKeyLetterG = 130,
    kKeyLetterSmallG = 131,
    kKeyLetterH = 132,
    kKeyLetterSmallH = 133,
    kKeyLetterI = 134,
    kKeyLetterSmallI = 135,
    kKeyLetterJ = 136,
    kKeyLetterSmallJ = 137,
    kKeyLetterK = 138,
    kKeyLetterSmallK = 139,
    kKeyLetterL = 140,
    kKeyLetterSmallL = 141,
    kKeyLetterM = 142,
    kKeyLetterSmallM = 143,
    kKeyLetterN = 144,
    kKeyLetterSmallN = 145,
    kKeyLetterO = 146,
    kKeyLetterSmallO = 147,
    kKeyLetterP = 148,
    kKeyLetterSmallP = 149,
    kKeyLetterQ = 150,
    kKeyLetterSmallQ = 151,
    kKeyLetterR = 152,
    kKeyLetterSmallR = 153,
    kKeyLetterS = 154,
    kKeyLetterSmallS = 155,
    kKeyLetterT = 156,
    kKeyLetterSmallT = 157,
    kKeyLetterU = 158,
    kKeyLetterSmallU = 159,
    kKeyLetterV = 160,
    kKeyLetterSmallV = 161,
    kKeyLetterW = 162,
    kKeyLetterSmallW = 163,
    kKeyLetterX = 164,
    kKeyLetterSmallX = 165,
    kKeyLetterY = 166,
    kKeyLetterSmallY = 167,
    kKeyLetterZ = 168,
    kKeyLetterSmallZ = 169,
    kKeyMiddleDot = 170,
    kKeyBullet = 171,
    kKeySquareRoot = 172,
    kKeyPi = 173,
    kKeyPilcrow = 174,
    kKeyTriangle = 175,
    kKeyPound = 176,
    kKeyCent = 177,
    kKeyEuro = 178,
    kKeyYen = 179,
    kKeyDegree = 180,
    kKeyInvertedQuestion = 181,
    kKeyInvertedExclamation = 182,
    kKeyEmDash = 183,
};

// One key: the character it stands for (a UTF-16 unit, 0 for none) and its
// display text (a glyph for the modifiers and a few symbols, else empty).
// The static lookups read the process-wide key table and the character index
// derived from it, in which the lowest key wins for a shared character.
class cKeyType
{
public:
    static constexpr int kKeyCount = 183;

    cKeyType() = default;
    cKeyType(int character, zopCore::cString text) : mCharacter(character), mText(std::move(text)) {}
    virtual ~cKeyType() = default;

    int character() const { return mCharacter; }
    zopCore::cString const& text() const { return mText; }

    // -1 (or empty) outside 1..183.
    static int getCharacter(int key);
    static zopCore::cString getText(int key);
    // The key of a character; 0 when none has it.
    static int fromCharacter(int character);
    // The one-character string of the key's character (as a 16-bit unit);
    // empty outside the table.
    static zopCore::cString getCharacterText(int key);
    // The display text: the table's text, else the key's character.
    static zopCore::cString getDisplayText(int key);

private:
    int mCharacter = -1;
    zopCore::cString mText;
};

} // namespace zopUI
