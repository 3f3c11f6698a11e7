#include "platform/gpu/StageSelection.h"

#include <cctype>
#include <string_view>

namespace platform::gpu
{

namespace
{

bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The stage word at position at, when the word there is "vertex" or "fragment"
// followed by white space.
char const* stageWordAt(std::string const& text, size_t at)
{
    for (char const* word : {"vertex", "fragment"})
    {
        size_t const length = std::char_traits<char>::length(word);
        if (text.compare(at, length, word) == 0 && at + length < text.size() &&
            (text[at + length] == ' ' || text[at + length] == '\t'))
            return word;
    }
    return nullptr;
}

// One past the brace that closes the first block opened at or after from;
// comments are skipped. The end of the text when the block does not close.
size_t blockEnd(std::string const& text, size_t from)
{
    int depth = 0;
    for (size_t at = from; at < text.size(); ++at)
    {
        if (text.compare(at, 2, "//") == 0)
            at = std::min(text.find('\n', at), text.size() - 1);
        else if (text.compare(at, 2, "/*") == 0)
            at = std::min(text.find("*/", at + 2) + 1, text.size() - 1);
        else if (text[at] == '{')
            ++depth;
        else if (text[at] == '}' && --depth == 0)
            return at + 1;
        else if (text[at] == ';' && depth == 0)
            return at + 1;
    }
    return text.size();
}

} // namespace

std::string selectStage(std::string const& source, ShaderStage stage)
{
    char const* const own = stage == ShaderStage::Vertex ? "vertex" : "fragment";
    std::string text = source;
    size_t lineStart = 0;
    while (lineStart < text.size())
    {
        size_t at = lineStart;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        char const* word =
            (at == lineStart || !isIdentifierChar(text[at - 1])) ? stageWordAt(text, at) : nullptr;
        if (!word)
        {
            size_t const next = text.find('\n', lineStart);
            lineStart = next == std::string::npos ? text.size() : next + 1;
            continue;
        }
        size_t const wordLength = std::char_traits<char>::length(word);
        if (std::string_view(word) == own)
        {
            text.replace(at, wordLength, std::string(wordLength, ' '));
            lineStart = at + wordLength;
            continue;
        }
        size_t const end = blockEnd(text, at);
        for (size_t index = at; index < end; ++index)
            if (text[index] != '\n')
                text[index] = ' ';
        lineStart = end;
    }
    return text;
}

} // namespace platform::gpu
