#include "ui/cNativeKeyMap.h"

#include "ui/NativeEvent.h"
#include "ui/cKeyType.h"

#include <algorithm>
#include <array>

namespace zopUI
{

namespace
{
struct sMapping
{
    int mKeyType;
    int mCharacter;
    // Whether the character leads back to the key type.
    bool mReverse;
};

constexpr std::array<sMapping, 20> kMappings{{
    {kKeyAmpersand, 38, false},
    {kKeyAsterisk, 42, true},
    {kKeyCaret, 94, true},
    {kKeyComma, 44, false},
    {kKeyDollar, 36, true},
    {kKeyDown, kNativeDownArrowKey, true},
    {kKeyExclamation, 33, true},
    {kKeyGreater, 62, false},
    {kKeyLeft, kNativeLeftArrowKey, true},
    {kKeyLeftParenthesis, 40, true},
    {kKeyLess, 60, false},
    {kKeyNumberSign, 35, true},
    {kKeyPeriod, 46, false},
    {kKeyPlus, 43, true},
    {kKeyQuestion, 63, false},
    {kKeyQuote, 34, true},
    {kKeyRight, kNativeRightArrowKey, true},
    {kKeyRightParenthesis, 41, true},
    {kKeySlash, 47, false},
    {kKeyUp, kNativeUpArrowKey, true},
}};
} // namespace

int cNativeKeyMap::getCharacter(int keyType)
{
    auto const found =
        std::find_if(kMappings.begin(), kMappings.end(),
                     [keyType](sMapping const& mapping) { return mapping.mKeyType == keyType; });
    return found != kMappings.end() ? found->mCharacter : cKeyType::getCharacter(keyType);
}

int cNativeKeyMap::getKeyType(int character)
{
    auto const found = std::find_if(kMappings.begin(), kMappings.end(),
                                    [character](sMapping const& mapping)
                                    { return mapping.mReverse && mapping.mCharacter == character; });
    return found != kMappings.end() ? found->mKeyType : cKeyType::fromCharacter(character);
}

} // namespace zopUI
