#pragma once

namespace zopUI
{

// Translates between the platform's key characters and the toolkit's key
// types: a fixed table of punctuation and the arrow keys' function-key
// characters first, the key table otherwise.
class cNativeKeyMap
{
public:
    virtual ~cNativeKeyMap() = default;

    // The platform character of a key type; -1 outside the key table.
    static int getCharacter(int keyType);
    // The key type of a platform character; 0 when no key has it.
    static int getKeyType(int character);
};

} // namespace zopUI
