/*
 * Translates between key identifiers, characters and display texts using one constant table in
 * which a key's position is its identity. Going from key to character or text is a range check and
 * an array read, while going from character to key uses a map derived from the same table on first
 * use. The display text combines both columns: the row's own text if it has one, else its
 * character encoded as UTF-8. Nothing changes once the map is built.
 */
#include "ui/cKeyType.h"

#include <array>
#include <map>
#include <string>

namespace zopUI
{
namespace
{
// A row does not store its key: key k sits at index k - 1, so inserting or moving a row renumbers
// others and must go together with the KeyType enumerators. A row missing at the end would still
// compile and become character 0 with a null text.
struct sRow
{
    int character;
    char const* text;
};

// KeyType 1 to 183 in order.
constexpr std::array<sRow, cKeyType::kKeyCount> kRows{
    {{0, ""},          {18, "\u2325"},  {38, ""},         {42, ""},         {64, ""},        {0, ""},
     {92, ""},         {8, ""},         {24, ""},         {20, ""},         {94, ""},        {12, ""},
     {58, ""},         {44, ""},        {0, "\u2318"},    {17, "\u2303"},   {0, ""},         {127, ""},
     {247, "\u00f7"},  {36, ""},        {0, ""},          {0, ""},          {25, ""},        {3, ""},
     {13, ""},         {61, ""},        {27, ""},         {33, ""},         {8, ""},         {96, ""},
     {62, ""},         {0, ""},         {0, ""},          {0, ""},          {0, ""},         {0, ""},
     {0, ""},          {0, ""},         {123, ""},        {40, ""},         {91, ""},        {60, ""},
     {45, ""},         {215, "\u00d7"}, {0, ""},          {35, ""},         {0, ""},         {0, ""},
     {37, ""},         {46, ""},        {124, ""},        {43, ""},         {0, ""},         {63, ""},
     {39, ""},         {34, ""},        {0, ""},          {125, ""},        {41, ""},        {93, ""},
     {0, ""},          {59, ""},        {16, "\u21e7"},   {47, ""},         {32, ""},        {1, ""},
     {26, ""},         {0, ""},         {22, ""},         {9, ""},          {126, ""},       {95, ""},
     {0, ""},          {0, ""},         {0, ""},          {0, ""},          {0, ""},         {0, ""},
     {0, ""},          {0, ""},         {0, ""},          {0, ""},          {0, ""},         {0, ""},
     {0, ""},          {0, ""},         {0, ""},          {0, ""},          {0, ""},         {0, ""},
     {0, ""},          {0, ""},         {0, ""},          {0, ""},          {0, ""},         {0, ""},
     {0, ""},          {0, ""},         {0, ""},          {0, ""},          {0, ""},         {0, ""},
     {0, ""},          {0, ""},         {0, ""},          {0, ""},          {0, ""},         {48, ""},
     {49, ""},         {50, ""},        {51, ""},         {52, ""},         {53, ""},        {54, ""},
     {55, ""},         {56, ""},        {57, ""},         {65, ""},         {97, ""},        {66, ""},
     {98, ""},         {67, ""},        {99, ""},         {68, ""},         {100, ""},       {69, ""},
     {101, ""},        {70, ""},        {102, ""},        {71, ""},         {103, ""},       {72, ""},
     {104, ""},        {73, ""},        {105, ""},        {74, ""},         {106, ""},       {75, ""},
     {107, ""},        {76, ""},        {108, ""},        {77, ""},         {109, ""},       {78, ""},
     {110, ""},        {79, ""},        {111, ""},        {80, ""},         {112, ""},       {81, ""},
     {113, ""},        {82, ""},        {114, ""},        {83, ""},         {115, ""},       {84, ""},
     {116, ""},        {85, ""},        {117, ""},        {86, ""},         {118, ""},       {87, ""},
     {119, ""},        {88, ""},        {120, ""},        {89, ""},         {121, ""},       {90, ""},
     {122, ""},        {183, "\u00b7"}, {8226, "\u2022"}, {8730, "\u221a"}, {960, "\u03c0"}, {182, "\u00b6"},
     {9651, "\u25b2"}, {163, "\u00a3"}, {162, "\u00a2"},  {8364, "\u20ac"}, {165, "\u00a5"}, {176, "\u00b0"},
     {191, "\u00bf"},  {161, "\u00a1"}, {8212, "\u2014"}}};

// Built on the first call, which C++ guards against concurrent callers. Keys are inserted in
// ascending order and emplace keeps an existing entry, so character 8, held by rows 8 and 29, maps
// to key 8.
std::map<int, int> const& characterIndex()
{
    static std::map<int, int> const index = []
    {
        std::map<int, int> built;
        for (int key = 1; key <= cKeyType::kKeyCount; ++key)
            built.emplace(kRows[size_t(key - 1)].character, key);
        return built;
    }();
    return index;
}

bool inTable(int key)
{
    return key >= 1 && key <= cKeyType::kKeyCount;
}

// The UTF-8 text of one UTF-16 unit.
std::string utf8(int unit)
{
    std::string text;
    auto const u = static_cast<unsigned>(unit);
    // Unit 0 takes the first branch and gives a string of one NUL byte, not an empty one. Unit 163
    // (0xa3) becomes the two bytes c2 a3, and 8364 (0x20ac) the three bytes e2 82 ac.
    if (u < 0x80)
        text += static_cast<char>(u);
    else if (u < 0x800)
    {
        text += static_cast<char>(0xc0 | (u >> 6));
        text += static_cast<char>(0x80 | (u & 0x3f));
    }
    else
    {
        text += static_cast<char>(0xe0 | (u >> 12));
        text += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (u & 0x3f));
    }
    return text;
}
} // namespace

// A result of 0 means a valid key whose row has no character; -1 means the key is outside the
// table.
int cKeyType::getCharacter(int key)
{
    return inTable(key) ? kRows[size_t(key - 1)].character : -1;
}

zopCore::cString cKeyType::getText(int key)
{
    return inTable(key) ? zopCore::cString(kRows[size_t(key - 1)].text) : zopCore::cString();
}

// Character 0 is itself in the table, so it finds key 1, the first such row, and not kKeyNone.
int cKeyType::fromCharacter(int character)
{
    auto const found = characterIndex().find(character);
    return found == characterIndex().end() ? kKeyNone : found->second;
}

zopCore::cString cKeyType::getCharacterText(int key)
{
    // The mask keeps the value within the three bytes that utf8 can produce.
    return inTable(key) ? zopCore::cString(utf8(getCharacter(key) & 0xffff)) : zopCore::cString();
}

// Key 15 has its own text, U+2318, and returns that; key 118 has none and returns "A".
zopCore::cString cKeyType::getDisplayText(int key)
{
    zopCore::cString const text = getText(key);
    return text.isEmpty() ? getCharacterText(key) : text;
}

} // namespace zopUI
