/*
 * Finds the text numbers that C++ sources pass to the look-ups getString and getLocalizedString,
 * and the places where they do so. Each source goes through codeOnly and tokenize into an sFile,
 * and cScan's constructor then works on the tokens in passes, without real parsing. It gathers
 * definitions, functions and structs, learns which functions hand a parameter on to a look-up, and
 * follows the arguments of such calls back to numbers. Fields met on the way are resolved last,
 * from the braced tables of their structs. The passes share maps keyed by bare names, so their
 * order matters and scopes are not told apart.
 */
#include "TextNumberScan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

namespace textNumbers
{

namespace
{

// Smaller numbers are not taken for texts and are dropped by use: 99 is left out, 100 is reported.
constexpr int kSmallestText = 100;
// Bounds the recursion of resolve, which could otherwise go on without end, as with a function
// whose return statement calls the function itself. Depths 0 to 6 are worked on, depth 7 returns
// at once.
constexpr int kDeepestResolve = 6;

// The words of a list separated by spaces.
std::set<std::string> words(std::string_view list)
{
    std::set<std::string> found;
    for (size_t begin = 0; begin < list.size();)
    {
        size_t end = list.find(' ', begin);
        if (end == std::string_view::npos)
            end = list.size();
        // emplace is needed because a string_view does not turn into a std::string by itself. Two
        // spaces in a row would add an empty word.
        found.emplace(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return found;
}

bool isIdentifierStart(char c)
{
    // The cast matters because std::isalpha is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isIdentifierPart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// ---------------------------------------------------------------- tokens

enum class Kind
{
    kIdentifier,
    kNumber,
    kPunctuation
};

struct sToken
{
    Kind mKind;
    std::string mText;
    int mLine;
};

// Expects the result of codeOnly, so comments are gone and a string is just two quote tokens.
// Lines count from 1, and a token carries the line it starts on.
std::vector<sToken> tokenize(std::string const& code)
{
    // These pairs become one token each. The halves of :: would otherwise pass for the colon of a
    // conditional, an initializer list or a range-for, and kName == 5 would look like a
    // definition. >> is left as two tokens, so that each can close one template list.
    static std::set<std::string_view> const pairs = {"::", "->", "==", "!=", "<=", ">=", "&&", "||"};
    std::vector<sToken> tokens;
    int line = 1;
    for (size_t i = 0; i < code.size();)
    {
        char const c = code[i];
        if (c == '\n')
        {
            ++line;
            ++i;
        }
        else if (std::isspace(static_cast<unsigned char>(c)))
            ++i;
        else if (isIdentifierStart(c))
        {
            size_t end = i;
            while (end < code.size() && isIdentifierPart(code[end]))
                ++end;
            tokens.push_back({Kind::kIdentifier, code.substr(i, end - i), line});
            i = end;
        }
        else if (std::isdigit(static_cast<unsigned char>(c)))
        {
            size_t end = i;
            // Letters and points are taken in as well, so 0x1F, 100u and 1.5f are one token each
            // and isWholeNumber can turn them down as a whole.
            while (end < code.size() && (isIdentifierPart(code[end]) || code[end] == '.'))
                ++end;
            tokens.push_back({Kind::kNumber, code.substr(i, end - i), line});
            i = end;
        }
        else
        {
            size_t const length =
                i + 1 < code.size() && pairs.contains(std::string_view(code).substr(i, 2)) ? 2 : 1;
            tokens.push_back({Kind::kPunctuation, code.substr(i, length), line});
            i += length;
        }
    }
    return tokens;
}

// Decimal digits alone pass: 150 does, while 150u, 0x96 and 1.5 do not.
bool isWholeNumber(sToken const& token)
{
    return token.mKind == Kind::kNumber &&
           std::all_of(token.mText.begin(), token.mText.end(), [](char c) { return std::isdigit(c); });
}

// Needs a k followed by a capital: kTitle passes, key and a lone k do not. The size test comes
// first so that name[1] exists.
bool isConstantName(std::string const& name)
{
    return name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1]));
}

// Words that may stand before a bracket or a name without making it a call or a declaration: if
// (x) calls nothing, and in return text(5) the word before text is no type.
bool isKeyword(std::string const& name)
{
    static std::set<std::string> const keywords = words(
        "if for while switch catch return sizeof alignof decltype throw else case new delete co_return "
        "static_assert noexcept requires operator do static_cast reinterpret_cast const_cast dynamic_cast");
    return keywords.contains(name);
}

// Works on single tokens, so unsigned long counts through either word and std::int32_t through its
// last token.
bool isIntegerType(std::string const& name)
{
    static std::set<std::string> const types =
        words("int unsigned long short int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t");
    return types.contains(name);
}

// ---------------------------------------------------------------- one file

struct sRange
{
    size_t mBegin = 0; // first token
    size_t mEnd = 0;   // one past the last
    bool empty() const { return mBegin >= mEnd; }
    size_t size() const { return mEnd - mBegin; }
};

struct sFile
{
    std::string mName;
    bool mSource = false;
    std::vector<sToken> mTokens;
    std::vector<size_t> mMatch;    // the partner of each bracket, else npos
    std::vector<size_t> mBindings; // the opening brackets of range-for bindings: [a, b] :

    // An index past the end gives an empty string, which equals no token. Since i is unsigned, i -
    // 1 wraps to a huge index for i = 0 and lands there too, so callers of at and is may look one
    // token back without a test. Reading mTokens[i - 1] directly has no such guard.
    std::string const& at(size_t i) const
    {
        static std::string const none;
        return i < mTokens.size() ? mTokens[i].mText : none;
    }
    bool is(size_t i, char const* text) const { return i < mTokens.size() && mTokens[i].mText == text; }
    std::string where(size_t i) const
    {
        return mName + ":" + std::to_string(i < mTokens.size() ? mTokens[i].mLine : 0);
    }
    // Keeps the folder: a/b.cpp and a/b.h both give a/b, while c/b.h does not, so nearest pairs a
    // source only with a header beside it.
    std::string stem() const
    {
        size_t const dot = mName.rfind('.');
        return dot == std::string::npos ? mName : mName.substr(0, dot);
    }
    // Names without a slash give the empty string and so count as one folder.
    std::string folder() const
    {
        size_t const slash = mName.rfind('/');
        return slash == std::string::npos ? std::string() : mName.substr(0, slash);
    }
};

// Works with a stack: a closing bracket is paired with the last one still open, without comparing
// their shapes, so the code is taken to be balanced. A closing bracket with none open is passed
// over, and one that is not closed keeps npos. Angle brackets stay unmatched, because < may also
// be a comparison.
void matchBrackets(sFile& file)
{
    file.mMatch.assign(file.mTokens.size(), std::string::npos);
    std::vector<size_t> open;
    for (size_t i = 0; i < file.mTokens.size(); ++i)
    {
        std::string const& t = file.mTokens[i].mText;
        if (file.mTokens[i].mKind != Kind::kPunctuation)
            continue;
        if (t == "(" || t == "[" || t == "{")
            open.push_back(i);
        else if ((t == ")" || t == "]" || t == "}") && !open.empty())
        {
            file.mMatch[open.back()] = i;
            file.mMatch[i] = open.back();
            // resolveBinding relies on this colon when it takes the range to start two tokens
            // after the closing bracket.
            if (t == "]" && i + 1 < file.mTokens.size() && file.mTokens[i + 1].mText == ":")
                file.mBindings.push_back(open.back());
            open.pop_back();
        }
    }
}

// The parts of a bracketed list (the tokens between open and its partner) at
// its top level, split at commas.
std::vector<sRange> splitList(sFile const& file, size_t open)
{
    std::vector<sRange> parts;
    size_t const close = file.mMatch[open];
    // A bracket without a partner and one with nothing inside both give no parts, so f() has no
    // arguments rather than one empty argument.
    if (close == std::string::npos || close == open + 1)
        return parts;
    size_t begin = open + 1;
    for (size_t i = open + 1; i < close; ++i)
    {
        // Inner brackets are jumped over with their commas: (a, f(b, c)) has the parts a and f(b,
        // c). npos is the largest size_t, so it must be ruled out before the comparison.
        if (file.mMatch[i] != std::string::npos && file.mMatch[i] > i)
            i = file.mMatch[i];
        else if (file.is(i, ","))
        {
            parts.push_back({begin, i});
            begin = i + 1;
        }
    }
    // Added even when empty, so {1, 2,} gives three parts with the last one empty. Whoever takes a
    // part has to allow for that, as resolve does.
    parts.push_back({begin, close});
    return parts;
}

// ---------------------------------------------------------------- the scan

struct sParameter
{
    std::string mName;
    bool mInteger = false;
};

// The look-up maps know functions by name alone, so overloads and methods of different classes
// that share a name are treated together.
struct sFunction
{
    size_t mFile = 0;
    std::string mName;
    bool mLocal = false; // defined in a source file without a class name: seen there only
    std::vector<sParameter> mParameters;
    sRange mBody; // with a constructor's member initializers
};

struct sDefinition
{
    size_t mFile = 0;
    size_t mToken = 0; // the value's token, or the opening brace of an array
};

// A whole-number member and the place of its value in a braced initializer: mIndex 1 and mCount 3
// mean the second of three elements.
struct sField
{
    std::string mStruct;
    size_t mIndex = 0;
    size_t mCount = 0;
};

class cScan
{
public:
    // Does the whole scan. mFiles must not change after the first loop, because the other tables
    // hold indices into it and references to its elements are kept while resolving.
    explicit cScan(std::map<std::string, std::string> const& sources)
    {
        for (auto const& [name, text] : sources)
        {
            sFile file;
            file.mName = name;
            file.mSource = name.ends_with(".cpp");
            file.mTokens = tokenize(codeOnly(text));
            matchBrackets(file);
            mFiles.push_back(std::move(file));
        }
        // Has to be finished for all headers before findFunctions runs, which asks mDeclared
        // whether a function in a source file may be called from elsewhere.
        for (sFile const& file : mFiles)
            if (!file.mSource)
                findDeclaredNames(file);
        for (size_t f = 0; f < mFiles.size(); ++f)
        {
            findDefinitions(f);
            findFunctions(f);
            findStructs(f);
        }
        for (size_t index = 0; index < mFunctions.size(); ++index)
            mFunctionsByName[mFunctions[index].mName].push_back(index);
        // The order of these steps is fixed: resolveCalls needs the complete wrappers, and
        // resolveFields needs the field names that resolveCalls leaves in mFields.
        findWrappers();
        for (size_t f = 0; f < mFiles.size(); ++f)
            resolveCalls(f);
        resolveFields();
    }

    std::vector<sUse> mUses;

private:
    // ------------------------------------------------------------ definitions

    void findDefinitions(size_t f)
    {
        sFile const& file = mFiles[f];
        for (size_t i = 0; i + 2 < file.mTokens.size(); ++i)
        {
            std::string const& name = file.at(i);
            // After a point or an arrow the name is a member of some object, so an assignment to
            // it defines no constant.
            if (file.mTokens[i].mKind != Kind::kIdentifier || !isConstantName(name) || file.is(i - 1, ".") ||
                file.is(i - 1, "->"))
                continue;
            // Takes kName = 150 if a comma, semicolon or closing brace follows, which covers
            // variables and enumerators, and kName{150} if the brace closes at once. kName = 150 +
            // 1 is left out because of the + after the number, and negative values are left out
            // too.
            size_t value = i + 1;
            if (file.is(value, "=") || file.is(value, "{"))
            {
                bool const braced = file.is(value, "{");
                ++value;
                bool const negative = file.is(value, "-");
                if (negative)
                    ++value;
                std::string const& after = file.at(value + 1);
                // When the tokens end with the minus sign, value lies one past them. The index is
                // then clamped to the minus itself, which is no number.
                if (isWholeNumber(file.mTokens[std::min(value, file.mTokens.size() - 1)]) &&
                    (braced ? after == "}" : after == "," || after == ";" || after == "}") && !negative)
                    mConstants[name].push_back({f, value});
            }
            // An array or aggregate: kName[...] = { ... } or kName{ ... }.
            size_t open = i + 1;
            if (file.is(open, "[") && file.mMatch[open] != std::string::npos)
                open = file.mMatch[open] + 1;
            if (file.is(open, "="))
                ++open;
            // kName{150} lands here as well as in mConstants. The bare name is looked up there,
            // kName[i] and the range of a range-for here.
            if (file.is(open, "{") && file.mMatch[open] != std::string::npos)
                mArrays[name].push_back({f, open});
        }
    }

    // The nearest definition of the name for a use in the file: the file's own,
    // its header's or source's, its folder's, else any.
    std::vector<sDefinition> nearest(std::vector<sDefinition> const& all, size_t f) const
    {
        // The rules go from the closest outward, and the first with a match decides and returns
        // all its matches. For a use in a/x.cpp with kTitle defined in a/x.h and a/y.h, the first
        // rule finds nothing and the second returns a/x.h alone. The first rule compares
        // addresses, so it has to be given the elements of mFiles and not copies.
        for (auto const& rule :
             std::vector<std::function<bool(sFile const&)>>{
                 [&](sFile const& d) { return &d == &mFiles[f]; },
                 [&](sFile const& d) { return d.stem() == mFiles[f].stem(); },
                 [&](sFile const& d) { return d.folder() == mFiles[f].folder(); }})
        {
            std::vector<sDefinition> found;
            for (sDefinition const& d : all)
                if (rule(mFiles[d.mFile]))
                    found.push_back(d);
            if (!found.empty())
                return found;
        }
        return all;
    }

    // ------------------------------------------------------------ functions

    // The names of the functions a header declares or defines: Type name(.
    void findDeclaredNames(sFile const& file)
    {
        // A name right after a type is declared, whereas return name(...) is a call, which the
        // keyword test keeps out. The loop starts at 1 because it reads the token before.
        for (size_t i = 1; i + 1 < file.mTokens.size(); ++i)
            if (file.mTokens[i].mKind == Kind::kIdentifier && file.is(i + 1, "(") &&
                ((file.mTokens[i - 1].mKind == Kind::kIdentifier && !isKeyword(file.at(i - 1))) ||
                 file.is(i - 1, ">") || file.is(i - 1, "*") || file.is(i - 1, "&")))
                mDeclared.insert(file.at(i));
    }

    void findFunctions(size_t f)
    {
        sFile const& file = mFiles[f];
        for (size_t i = 0; i + 1 < file.mTokens.size(); ++i)
        {
            if (!file.is(i + 1, "(") || file.mTokens[i].mKind != Kind::kIdentifier || isKeyword(file.at(i)))
                continue;
            size_t const close = file.mMatch[i + 1];
            if (close == std::string::npos)
                continue;
            // What comes before the name: a type, a class name, or a statement's end.
            std::string const& before = file.at(i - 1);
            bool const qualified = i > 0 && before == "::";
            bool const declared = i > 0 && (file.mTokens[i - 1].mKind == Kind::kIdentifier || before == ">" ||
                                            before == "*" || before == "&" || before == "~" || qualified ||
                                            before == ";" || before == "}" || before == "{");
            // Keeps out else name(...) and return name(...), where an identifier token stands
            // before the name but is no type. For i = 0 declared is false, so the token before is
            // not read.
            if (!declared || (file.mTokens[i - 1].mKind == Kind::kIdentifier && isKeyword(before)))
                continue;
            size_t body = close + 1;
            while (file.is(body, "const") || file.is(body, "override") || file.is(body, "noexcept") ||
                   file.is(body, "final") || file.is(body, "&") || file.is(body, "&&"))
                ++body;
            // Set before the initializer list is skipped, so that mBody covers the list and
            // findWrappers sees the calls made in it.
            size_t begin = body;
            if (file.is(body, ":"))
            {
                // Member initializers: name(...) or name{...}, separated by commas.
                size_t j = body + 1;
                // For : mA(1), mB{2} { this goes from mA past (1), continues at the comma with mB,
                // and stops after {2} at the body's brace. Only the comma tells that another
                // initializer follows, since a member's braces look like those of the body.
                while (j < file.mTokens.size())
                {
                    while (file.mTokens[j].mKind == Kind::kIdentifier || file.is(j, "::") ||
                           file.is(j, "<") || file.is(j, ">") || file.is(j, ","))
                        ++j;
                    if ((file.is(j, "(") || file.is(j, "{")) && file.mMatch[j] != std::string::npos)
                    {
                        size_t const next = file.mMatch[j] + 1;
                        if (file.is(next, ","))
                        {
                            j = next + 1;
                            continue;
                        }
                        j = next;
                    }
                    break;
                }
                body = j;
            }
            // Without a brace this is a mere declaration or a call, and there is no body to
            // search.
            if (!file.is(body, "{") || file.mMatch[body] == std::string::npos)
                continue;
            sFunction function;
            function.mFile = f;
            function.mName = file.at(i);
            // A name that some header declares counts as shared, even if this function is a
            // different one with the same name.
            function.mLocal = file.mSource && !qualified && !mDeclared.contains(function.mName);
            for (sRange const& part : splitList(file, i + 1))
            {
                sParameter parameter;
                // Cuts off a default value: in int number = 5 the last token before the sign is
                // number, the parameter's name.
                size_t end = part.mEnd;
                for (size_t k = part.mBegin; k < part.mEnd; ++k)
                    if (file.is(k, "="))
                    {
                        end = k;
                        break;
                    }
                bool pointer = false;
                for (size_t k = part.mBegin; k < end; ++k)
                {
                    parameter.mInteger = parameter.mInteger || isIntegerType(file.at(k));
                    pointer = pointer || file.is(k, "*");
                }
                parameter.mInteger = parameter.mInteger && !pointer;
                if (end > part.mBegin && file.mTokens[end - 1].mKind == Kind::kIdentifier)
                    parameter.mName = file.at(end - 1);
                function.mParameters.push_back(parameter);
            }
            function.mBody = {begin, file.mMatch[body] + 1};
            mFunctions.push_back(std::move(function));
        }
        // Lambdas kept in a name: auto name = [...](params) { ... };
        for (size_t i = 0; i + 3 < file.mTokens.size(); ++i)
        {
            if (file.mTokens[i].mKind != Kind::kIdentifier || !file.is(i + 1, "=") || !file.is(i + 2, "["))
                continue;
            size_t const capture = file.mMatch[i + 2];
            if (capture == std::string::npos || !file.is(capture + 1, "(") ||
                file.mMatch[capture + 1] == std::string::npos)
                continue;
            // Skips what may stand between the parameters and the body, such as mutable or a
            // return type. A semicolon before the brace ends the search.
            size_t body = file.mMatch[capture + 1] + 1;
            while (body < file.mTokens.size() && !file.is(body, "{") && !file.is(body, ";"))
                ++body;
            if (!file.is(body, "{") || file.mMatch[body] == std::string::npos)
                continue;
            sFunction function;
            function.mFile = f;
            function.mName = file.at(i);
            function.mLocal = true;
            for (sRange const& part : splitList(file, capture + 1))
            {
                sParameter parameter;
                for (size_t k = part.mBegin; k < part.mEnd; ++k)
                    parameter.mInteger = parameter.mInteger || isIntegerType(file.at(k));
                if (!part.empty() && file.mTokens[part.mEnd - 1].mKind == Kind::kIdentifier)
                    parameter.mName = file.at(part.mEnd - 1);
                function.mParameters.push_back(parameter);
            }
            function.mBody = {body, file.mMatch[body] + 1};
            mFunctions.push_back(std::move(function));
        }
    }

    // The look-ups and the functions that pass a parameter on to one, with the
    // positions of those parameters; a local one only in its own file.
    std::set<size_t> const* positions(std::string const& name, size_t f) const
    {
        // A local wrapper hides a global one of the same name within its file. Null means that the
        // name is not known as a wrapper, which can still change while findWrappers runs.
        auto const local = mLocalWrappers.find({name, f});
        if (local != mLocalWrappers.end())
            return &local->second;
        auto const global = mWrappers.find(name);
        return global == mWrappers.end() ? nullptr : &global->second;
    }

    struct sCall
    {
        std::string mName;
        size_t mOpen = 0; // the opening bracket of the arguments
    };

    // The calls in the range: name(...), name<...>(...), make_shared<name>(...),
    // and the declarations Name [const] variable(...) or {...}. A declaration of a
    // variable through a call (std::string text(...)) is no call of text.
    std::vector<sCall> calls(sFile const& file, sRange range) const
    {
        std::vector<sCall> found;
        for (size_t i = range.mBegin; i + 1 < range.mEnd; ++i)
        {
            if (file.mTokens[i].mKind != Kind::kIdentifier || isKeyword(file.at(i)))
                continue;
            std::string const& name = file.at(i);
            size_t open = i + 1;
            if (name == "make_shared" && file.is(open, "<"))
            {
                // The last token before > is taken as the class, so make_shared<ui::cLabel>(150)
                // counts as a call of cLabel with 150.
                size_t close = open + 1;
                while (close < range.mEnd && !file.is(close, ">"))
                    ++close;
                if (file.is(close + 1, "(") && close > open + 1)
                    found.push_back({file.at(close - 1), close + 1});
                continue;
            }
            if (file.is(open, "<"))
            {
                // As < may also be a comparison, the search for > gives up at a semicolon or after
                // a dozen tokens. open then stays at the < and no call is recorded.
                size_t close = open + 1;
                while (close < range.mEnd && close < open + 12 && !file.is(close, ">") &&
                       !file.is(close, ";"))
                    ++close;
                if (file.is(close, ">"))
                    open = close + 1;
            }
            if (file.is(open, "(") && file.mMatch[open] != std::string::npos)
            {
                // In cLabel text(150) the type before text marks a declaration. One token earlier
                // the end of this loop has already recorded it as a call of cLabel, which is how a
                // constructor's arguments are found.
                bool const declaration =
                    i > 0 && ((file.mTokens[i - 1].mKind == Kind::kIdentifier && !isKeyword(file.at(i - 1)) &&
                               file.at(i - 1) != "const") ||
                              file.is(i - 1, ">") || file.is(i - 1, "&") || file.is(i - 1, "*"));
                if (!declaration)
                    found.push_back({name, open});
                continue;
            }
            // Name [const] variable(...) or Name [const] variable{...}.
            size_t variable = i + 1;
            if (file.is(variable, "const"))
                ++variable;
            // If const is the last token, variable lies one past the end, so the index is clamped.
            if (file.mTokens[std::min(variable, file.mTokens.size() - 1)].mKind == Kind::kIdentifier &&
                (file.is(variable + 1, "(") || file.is(variable + 1, "{")) &&
                file.mMatch[variable + 1] != std::string::npos)
                found.push_back({name, variable + 1});
        }
        return found;
    }

    // The expressions the argument's value may come from: the branches of its
    // conditionals, without brackets around them.
    std::vector<sRange> leaves(sFile const& file, sRange range) const
    {
        // Peels only brackets that enclose the whole expression. In (a) + (b) the partner of the
        // first is not the last token, so nothing is taken off.
        while (range.size() >= 2 && file.is(range.mBegin, "(") && file.mMatch[range.mBegin] == range.mEnd - 1)
            range = {range.mBegin + 1, range.mEnd - 1};
        int depth = 0;
        for (size_t i = range.mBegin; i < range.mEnd; ++i)
        {
            if (file.mMatch[i] != std::string::npos && file.mMatch[i] > i)
            {
                i = file.mMatch[i];
                continue;
            }
            if (!file.is(i, "?"))
                continue;
            // Finds the colon of this ? by counting the conditionals nested before it. In a ? b ?
            // 150 : 160 : 170 the second ? raises depth to 1, the first colon lowers it to 0, and
            // the second colon matches. The halves b ? 150 : 160 and 170 are split in turn, giving
            // 150, 160 and 170; the conditions are dropped.
            for (size_t j = i + 1; j < range.mEnd; ++j)
            {
                if (file.mMatch[j] != std::string::npos && file.mMatch[j] > j)
                    j = file.mMatch[j];
                else if (file.is(j, "?"))
                    ++depth;
                else if (file.is(j, ":") && depth-- == 0)
                {
                    std::vector<sRange> found = leaves(file, {i + 1, j});
                    std::vector<sRange> other = leaves(file, {j + 1, range.mEnd});
                    found.insert(found.end(), other.begin(), other.end());
                    return found;
                }
            }
            break;
        }
        // Without a complete conditional the expression is its own single leaf, even when it is
        // empty.
        return {range};
    }

    void findWrappers()
    {
        // The starting points of the search: for both look-ups the number is the argument at index
        // 0.
        mWrappers["getString"] = {0};
        mWrappers["getLocalizedString"] = {0};
        // Each function's calls with their arguments, found once.
        std::vector<std::vector<std::pair<std::string, std::vector<sRange>>>> bodies;
        // bodies is filled in the order of mFunctions, so one index fits both.
        for (sFunction const& function : mFunctions)
        {
            sFile const& file = mFiles[function.mFile];
            bodies.emplace_back();
            for (sCall const& call : calls(file, function.mBody))
                bodies.back().emplace_back(call.mName, splitList(file, call.mOpen));
        }
        // Repeats until a sweep adds nothing, because a function may come before the wrapper it
        // calls. If title(int id) calls getString(id) and page(std::string name, int id) calls
        // title(id), title gets position 0 and page position 1, in the same sweep or the next. The
        // sets only grow and hold nothing but parameter positions, so this ends.
        for (bool changed = true; changed;)
        {
            changed = false;
            for (size_t index = 0; index < mFunctions.size(); ++index)
            {
                sFunction const& function = mFunctions[index];
                sFile const& file = mFiles[function.mFile];
                for (auto const& [name, arguments] : bodies[index])
                {
                    std::set<size_t> const* wanted = positions(name, function.mFile);
                    if (!wanted)
                        continue;
                    // The set walked here can be the one that table refers to below, when a
                    // function calls itself with its parameters in another order. This works
                    // because inserting into a std::set or std::map leaves iterators and
                    // references valid; a vector would not allow it.
                    for (size_t position : *wanted)
                    {
                        if (position >= arguments.size())
                            continue;
                        for (sRange const& leaf : leaves(file, arguments[position]))
                        {
                            // A parameter counts only when passed on as it is; with id + 1 the
                            // caller's number would not be the text's number.
                            if (leaf.size() != 1)
                                continue;
                            for (size_t p = 0; p < function.mParameters.size(); ++p)
                                if (function.mParameters[p].mInteger &&
                                    function.mParameters[p].mName == file.at(leaf.mBegin))
                                {
                                    auto& table = function.mLocal
                                                      ? mLocalWrappers[{function.mName, function.mFile}]
                                                      : mWrappers[function.mName];
                                    // The insert has to stand before the ||, or it would be
                                    // skipped once changed is true.
                                    changed = table.insert(p).second || changed;
                                }
                        }
                    }
                }
            }
        }
    }

    // ------------------------------------------------------------ resolving

    void use(size_t f, size_t token, std::string const& where)
    {
        // The token holds digits only, as the callers or findDefinitions have checked. Repeats are
        // kept, so a number reached in two ways is listed twice.
        int const number = std::atoi(mFiles[f].at(token).c_str());
        if (number >= kSmallestText)
            mUses.push_back({number, where});
    }

    void resolveCalls(size_t f)
    {
        sFile const& file = mFiles[f];
        // Covers the whole file and not just function bodies, so initializers outside functions
        // count too. In a wrapper's own call the argument is its parameter, and the numbers for it
        // come from the calls of the wrapper. The place reported is that of the call's bracket,
        // however far resolve has to go for the value.
        for (sCall const& call : calls(file, {0, file.mTokens.size()}))
        {
            std::set<size_t> const* wanted = positions(call.mName, f);
            if (!wanted)
                continue;
            std::vector<sRange> const arguments = splitList(file, call.mOpen);
            for (size_t position : *wanted)
                if (position < arguments.size())
                    resolve(f, arguments[position], file.where(call.mOpen), 0);
        }
    }

    // Every number the expression may stand for.
    void resolve(size_t f, sRange range, std::string const& where, int depth)
    {
        if (depth > kDeepestResolve)
            return;
        sFile const& file = mFiles[f];
        for (sRange leaf : leaves(file, range))
        {
            // A class or namespace before the name says nothing here.
            while (leaf.size() > 2 && file.mTokens[leaf.mBegin].mKind == Kind::kIdentifier &&
                   file.is(leaf.mBegin + 1, "::"))
                leaf.mBegin += 2;
            // Trailing commas and a plain return; lead to empty ranges.
            if (leaf.empty())
                continue;
            size_t const first = leaf.mBegin;
            std::string const& name = file.at(first);
            // The order of the tests matters. kTitle is an identifier as well and must be caught
            // as a constant first. kTable[i].mText begins like an array access, but its bracket
            // does not close at the end, so it goes on to the test for fields. An expression such
            // as 150 + 1 fits no case and gives nothing.
            if (leaf.size() == 1 && isWholeNumber(file.mTokens[first]))
                use(f, first, where);
            else if (leaf.size() == 1 && isConstantName(name))
                resolveConstant(f, name, where);
            else if (leaf.size() == 1 && file.mTokens[first].mKind == Kind::kIdentifier)
            {
                resolveBinding(f, first, where, depth);
                resolveLocal(f, first, where, depth);
            }
            else if (isConstantName(name) && file.is(first + 1, "[") &&
                     file.mMatch[first + 1] == leaf.mEnd - 1)
                resolveArray(f, name, where, depth);
            else if (leaf.size() >= 3 && (file.is(leaf.mEnd - 2, ".") || file.is(leaf.mEnd - 2, "->")))
                mFields.insert(file.at(leaf.mEnd - 1));
            else if (file.mTokens[first].mKind == Kind::kIdentifier && file.is(first + 1, "(") &&
                     file.mMatch[first + 1] == leaf.mEnd - 1)
                resolveReturns(f, name, where, depth);
        }
    }

    void resolveConstant(size_t f, std::string const& name, std::string const& where)
    {
        auto const found = mConstants.find(name);
        if (found == mConstants.end())
            return;
        // The value's token belongs to the file of the definition, hence d.mFile, while where
        // remains the place of the call.
        for (sDefinition const& d : nearest(found->second, f))
            use(d.mFile, d.mToken, where);
    }

    void resolveArray(size_t f, std::string const& name, std::string const& where, int depth)
    {
        auto const found = mArrays.find(name);
        if (found == mArrays.end())
            return;
        // The index is not evaluated, so kTitles[i] stands for every element. Elements are
        // resolved in the file that defines the array, so that names in them find the constants
        // nearest to it.
        for (sDefinition const& d : nearest(found->second, f))
            for (sRange const& element : elements(mFiles[d.mFile], d.mToken))
                resolve(d.mFile, element, where, depth + 1);
    }

    // The elements of a braced list; a list that holds one braced list (an
    // array's double braces) gives that one's.
    std::vector<sRange> elements(sFile const& file, size_t open) const
    {
        // {{150, 160}} has one part, which is itself a whole braced list, so 150 and 160 come back
        // instead of the inner list.
        std::vector<sRange> parts = splitList(file, open);
        if (parts.size() == 1 && file.is(parts[0].mBegin, "{") &&
            file.mMatch[parts[0].mBegin] == parts[0].mEnd - 1)
            return elements(file, parts[0].mBegin);
        return parts;
    }

    void resolveReturns(size_t f, std::string const& name, std::string const& where, int depth)
    {
        auto const named = mFunctionsByName.find(name);
        if (named == mFunctionsByName.end())
            return;
        for (size_t index : named->second)
        {
            sFunction const& function = mFunctions[index];
            // A local function of another file merely shares the name and cannot be the one
            // called.
            if (function.mLocal && function.mFile != f)
                continue;
            sFile const& file = mFiles[function.mFile];
            for (size_t i = function.mBody.mBegin; i < function.mBody.mEnd; ++i)
            {
                if (!file.is(i, "return"))
                    continue;
                // Each return in the body counts, whichever of them a run would reach.
                size_t end = i + 1;
                while (end < function.mBody.mEnd && !file.is(end, ";"))
                    ++end;
                resolve(function.mFile, {i + 1, end}, where, depth + 1);
            }
        }
    }

    // A variable given its value where it is declared: int const name = ...;
    void resolveLocal(size_t f, size_t token, std::string const& where, int depth)
    {
        sFile const& file = mFiles[f];
        std::string const& name = file.at(token);
        // Searches the whole file without regard to scope, so variables of the same name in other
        // functions add their numbers too. The name must follow const, auto or an integer type; a
        // later plain assignment is not followed.
        for (size_t i = 1; i + 1 < file.mTokens.size(); ++i)
        {
            if (file.at(i) != name || !file.is(i + 1, "=") ||
                !(file.is(i - 1, "const") || file.is(i - 1, "auto") || isIntegerType(file.at(i - 1))))
                continue;
            size_t end = i + 2;
            // A comma also ends the value, as in int a = 150, b = 160, but commas inside brackets
            // are jumped over with them.
            while (end < file.mTokens.size() && !file.is(end, ";") && !file.is(end, ","))
            {
                if (file.mMatch[end] != std::string::npos && file.mMatch[end] > end)
                    end = file.mMatch[end];
                ++end;
            }
            resolve(f, {i + 2, end}, where, depth + 1);
        }
    }

    // A name bound by a range-for: for (auto [a, name] : kTable) or : {{...}}.
    void resolveBinding(size_t f, size_t token, std::string const& where, int depth)
    {
        sFile const& file = mFiles[f];
        std::string const& name = file.at(token);
        // For auto [key, number] : kTable with kTable = {{1, 150}, {2, 160}}, the name number has
        // index 1, so the second part of each row is resolved and gives 150 and 160.
        for (size_t i : mFiles[f].mBindings)
        {
            size_t const close = file.mMatch[i];
            std::vector<sRange> const bound = splitList(file, i);
            for (size_t index = 0; index < bound.size(); ++index)
            {
                if (bound[index].size() != 1 || file.at(bound[index].mBegin) != name)
                    continue;
                // Skips the closing bracket and the colon that matchBrackets found after it.
                size_t const range = close + 2;
                std::vector<std::pair<size_t, size_t>> lists; // (file, opening brace)
                if (file.is(range, "{"))
                    lists.push_back({f, range});
                else if (auto const found = mArrays.find(file.at(range)); found != mArrays.end())
                    for (sDefinition const& d : nearest(found->second, f))
                        lists.push_back({d.mFile, d.mToken});
                for (auto const& [inFile, open] : lists)
                    for (sRange const& element : elements(mFiles[inFile], open))
                    {
                        sFile const& table = mFiles[inFile];
                        // The row's brace may follow a type name, as in sRow{1, 150}. An element
                        // without a brace cannot be taken apart and is skipped.
                        size_t brace = element.mBegin;
                        while (brace < element.mEnd && !table.is(brace, "{"))
                            ++brace;
                        if (brace == element.mEnd)
                            continue;
                        std::vector<sRange> const parts = splitList(table, brace);
                        // A row may leave out its last members, so it can be shorter than the
                        // binding.
                        if (index < parts.size())
                            resolve(inFile, parts[index], where, depth + 1);
                    }
            }
        }
    }

    // ------------------------------------------------------------ tables

    // The data members of each struct or class, in order, with whether each is
    // a whole number, and which types each member's type names.
    void findStructs(size_t f)
    {
        sFile const& file = mFiles[f];
        // i is not moved past a struct's body, so structs nested in it get records of their own.
        for (size_t i = 0; i + 2 < file.mTokens.size(); ++i)
        {
            if ((!file.is(i, "struct") && !file.is(i, "class")) ||
                file.mTokens[i + 1].mKind != Kind::kIdentifier)
                continue;
            // Passes base classes on the way to the body. A semicolon ends a forward declaration,
            // and a round bracket or > shows that the word stood in a parameter or template list,
            // as in template <class T>.
            size_t open = i + 2;
            while (open < file.mTokens.size() && !file.is(open, "{") && !file.is(open, ";") &&
                   !file.is(open, "(") && !file.is(open, ")") && !file.is(open, ">"))
                ++open;
            if (!file.is(open, "{") || file.mMatch[open] == std::string::npos)
                continue;
            sStruct record;
            record.mName = file.at(i + 1);
            size_t const close = file.mMatch[open];
            size_t begin = open + 1;
            bool function = false;
            for (size_t j = open + 1; j <= close; ++j)
            {
                if (j < close && (file.is(j, "public") || file.is(j, "private") || file.is(j, "protected")) &&
                    file.is(j + 1, ":"))
                {
                    ++j;
                    begin = j + 1;
                    continue;
                }
                // A bracket after a name makes the statement a function, which is not recorded as
                // a member.
                if (j < close && file.is(j, "(") && j > begin &&
                    file.mTokens[j - 1].mKind == Kind::kIdentifier && !isPointerDeclarator(file, j))
                    function = true;
                // Has to come before the general jump over brackets. A method's body needs no
                // semicolon after it, so without the new begin the next member would be joined to
                // the method.
                if (j < close && file.is(j, "{") && function)
                {
                    j = file.mMatch[j];
                    begin = j + 1;
                    function = false;
                    continue;
                }
                // Jumps over initializers and nested types in one step, so that semicolons inside
                // them do not end the statement.
                if (j < close && file.mMatch[j] != std::string::npos && file.mMatch[j] > j)
                {
                    j = file.mMatch[j];
                    continue;
                }
                if (j == close || file.is(j, ";"))
                {
                    if (!function && j > begin)
                        addMember(file, {begin, j}, record);
                    begin = j + 1;
                    function = false;
                }
            }
            mStructs.push_back(std::move(record));
        }
    }

    struct sStruct
    {
        std::string mName;
        // Members of other types are kept too, since a member's index and the total have to match
        // the elements of a braced initializer.
        std::vector<std::pair<std::string, bool>> mMembers; // name, whole number
        std::set<std::string> mTypes;                       // identifiers of the members' types
    };

    // (Class::*name) or (*name): a pointer, not a function's parameters.
    static bool isPointerDeclarator(sFile const& file, size_t open)
    {
        // The shortest form, (*name), puts the closing bracket three tokens after the opening one.
        size_t const close = file.mMatch[open];
        return close != std::string::npos && close >= open + 3 && file.is(close - 2, "*") &&
               file.mTokens[close - 1].mKind == Kind::kIdentifier;
    }

    static void addMember(sFile const& file, sRange statement, sStruct& record)
    {
        // Statements that begin with these words, such as static members, aliases and nested
        // types, take no place in a braced initializer.
        static std::set<std::string> const skipped =
            words("static using friend typedef enum struct class template virtual explicit constexpr inline");
        if (skipped.contains(file.at(statement.mBegin)) || file.is(statement.mBegin, "~"))
            return;
        // The name is the last token before a default value, an initializer or an array bound: in
        // int mCount[4] = {} it is mCount.
        size_t end = statement.mEnd;
        for (size_t k = statement.mBegin; k < statement.mEnd; ++k)
            if (file.is(k, "=") || file.is(k, "{") || file.is(k, "["))
            {
                end = k;
                break;
            }
            else if (file.is(k, "(") && isPointerDeclarator(file, k))
            {
                record.mMembers.emplace_back(file.at(file.mMatch[k] - 1), false);
                return;
            }
        if (end <= statement.mBegin + 1 || file.mTokens[end - 1].mKind != Kind::kIdentifier)
            return;
        bool integer = false;
        // Stops before the name, so mTypes gets only words of the type. For std::vector<sRow>
        // mRows these include sRow, which lets resolveFields see that this struct holds sRow.
        for (size_t k = statement.mBegin; k + 1 < end; ++k)
        {
            integer = integer || isIntegerType(file.at(k));
            if (file.mTokens[k].mKind == Kind::kIdentifier)
                record.mTypes.insert(file.at(k));
        }
        record.mMembers.emplace_back(file.at(end - 1), integer);
    }

    void resolveFields()
    {
        // Fields are matched by name alone, because resolve does not know the type of the object
        // before the point or arrow. Each struct with a whole-number member of that name is
        // therefore followed.
        std::vector<sField> fields;
        for (sStruct const& record : mStructs)
            for (size_t index = 0; index < record.mMembers.size(); ++index)
                if (record.mMembers[index].second && mFields.contains(record.mMembers[index].first))
                    fields.push_back({record.mName, index, record.mMembers.size()});
        for (sField const& field : fields)
        {
            // The struct and the types that hold it, as far as they go.
            std::set<std::string> holders = {field.mStruct};
            // Repeats because a holder may be held in turn, as sRow by sPage and sPage by sBook.
            // The insert stands before the || so that it is carried out even when grown is already
            // true.
            for (bool grown = true; grown;)
            {
                grown = false;
                for (sStruct const& record : mStructs)
                    for (std::string const& type : record.mTypes)
                        if (holders.contains(type))
                            grown = holders.insert(record.mName).second || grown;
            }
            for (size_t f = 0; f < mFiles.size(); ++f)
                for (size_t open : tablesOf(mFiles[f], holders))
                    resolveTable(f, open, field);
        }
    }

    // The opening braces of the variables of those types: Type ... name[] = {.
    static std::vector<size_t> tablesOf(sFile const& file, std::set<std::string> const& types)
    {
        std::vector<size_t> found;
        for (size_t i = 0; i + 2 < file.mTokens.size(); ++i)
        {
            // Such a token follows the type where it is defined, constructed or used as a scope,
            // not where a variable of it is declared.
            if (!types.contains(file.at(i)) || file.is(i + 1, "(") || file.is(i + 1, "{") ||
                file.is(i + 1, "::"))
                continue;
            // From sRow in std::array<sRow, 2> const kRows = {...} this passes the rest of the
            // type until a name with a brace after it turns up, here kRows. Semicolons, round
            // brackets and a closing brace end the search.
            for (size_t j = i + 1; j < file.mTokens.size(); ++j)
            {
                std::string const& t = file.at(j);
                if (t == ";" || t == "(" || t == ")" || t == "}")
                    break;
                if (file.mTokens[j].mKind != Kind::kIdentifier)
                    continue;
                size_t open = j + 1;
                if (file.is(open, "[") && file.mMatch[open] != std::string::npos)
                    open = file.mMatch[open] + 1;
                if (file.is(open, "="))
                    ++open;
                if (file.is(open, "{") && file.mMatch[open] != std::string::npos)
                {
                    found.push_back(open);
                    break;
                }
            }
        }
        return found;
    }

    // Every braced list in the table with as many elements as the struct has
    // members gives its element at the member's place.
    void resolveTable(size_t f, size_t open, sField const& field)
    {
        sFile const& file = mFiles[f];
        // Visits nested braces too, since i is not moved past them. For a struct of two members
        // with the number second, {{"", 150}, {"", 160}} has two parts itself, but its second
        // begins with a brace and is passed over; the two rows then give 150 and 160.
        for (size_t i = open; i <= file.mMatch[open]; ++i)
        {
            if (!file.is(i, "{"))
                continue;
            std::vector<sRange> const parts = splitList(file, i);
            // The place reported is the row in the table, as the call that reads the field is no
            // longer known.
            if (parts.size() == field.mCount && !file.is(parts[field.mIndex].mBegin, "{"))
                resolve(f, parts[field.mIndex], file.where(i), 0);
        }
    }

    std::vector<sFile> mFiles;
    // Holds the definitions from all files under one name; nearest chooses among them for each
    // use.
    std::map<std::string, std::vector<sDefinition>> mConstants;
    std::map<std::string, std::vector<sDefinition>> mArrays;
    std::vector<sFunction> mFunctions;
    std::map<std::string, std::vector<size_t>> mFunctionsByName;
    std::vector<sStruct> mStructs;
    // For each function name, the indices of the arguments that reach a look-up.
    std::map<std::string, std::set<size_t>> mWrappers;
    // The same for local functions, with the index of their file as part of the key.
    std::map<std::pair<std::string, size_t>, std::set<size_t>> mLocalWrappers;
    // Names of members read in arguments, written by resolve and used by resolveFields.
    std::set<std::string> mFields;
    std::set<std::string> mDeclared;
};

} // namespace

std::string codeOnly(std::string const& source)
{
    // Newlines are kept in everything that is dropped, so the lines tokenize counts are those of
    // the source. A string becomes two quotes and a character becomes 0, which holds an argument's
    // place without its content being read as code.
    std::string code;
    code.reserve(source.size());
    bool lineStart = true;
    for (size_t i = 0; i < source.size();)
    {
        char const c = source[i];
        // Holds i by reference and moves it, so after a call the loop goes on at end.
        auto const skipTo = [&](size_t end)
        {
            for (size_t k = i; k < end && k < source.size(); ++k)
                if (source[k] == '\n')
                    code += '\n';
            i = end;
        };
        if (lineStart && c == '#')
        {
            // A newline with a backslash before it does not end the directive, so a macro over
            // several lines goes as a whole.
            size_t end = i;
            while (end < source.size() && (source[end] != '\n' || source[end - 1] == '\\'))
                ++end;
            skipTo(end);
            continue;
        }
        // A quote between digits separates them (1'000); any other starts a character.
        bool const separator =
            c == '\'' && i > 0 && std::isdigit(static_cast<unsigned char>(source[i - 1])) &&
            i + 1 < source.size() && std::isxdigit(static_cast<unsigned char>(source[i + 1]));
        // Spaces leave lineStart as it is, so an indented # still begins a directive.
        if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        if (c == '\n')
            lineStart = true;
        // Comments are tested before quotes, so an apostrophe in a comment opens no character. A
        // // inside a string is not met here, because strings are skipped in one go.
        if (source.compare(i, 2, "//") == 0)
        {
            size_t const end = source.find('\n', i);
            skipTo(end == std::string::npos ? source.size() : end);
        }
        else if (source.compare(i, 2, "/*") == 0)
        {
            size_t const end = source.find("*/", i + 2);
            skipTo(end == std::string::npos ? source.size() : end + 2);
        }
        else if (c == '"' && i > 0 && source[i - 1] == 'R')
        {
            // R"x(a)x" ends only at )x", so quotes and backslashes inside have no meaning. The R
            // has already been copied and stays as an identifier before the two quotes.
            size_t const paren = source.find('(', i);
            std::string const delimiter = ")" + source.substr(i + 1, paren - i - 1) + "\"";
            size_t const end = source.find(delimiter, paren);
            code += "\"\"";
            skipTo(end == std::string::npos ? source.size() : end + delimiter.size());
        }
        else if (c == '"' || (c == '\'' && !separator))
        {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. A newline ends one that was not closed, so the rest of the source is still
            // read as code.
            size_t end = i + 1;
            while (end < source.size() && source[end] != c && source[end] != '\n')
                end += source[end] == '\\' ? 2 : 1;
            code += c == '"' ? "\"\"" : "0";
            skipTo(std::min(end + 1, source.size()));
        }
        else if (separator)
            ++i;
        else
        {
            code += c;
            ++i;
        }
    }
    return code;
}

std::vector<sUse> scan(std::map<std::string, std::string> const& sources)
{
    // The constructor has finished the scan by the time mUses is read, and the list is moved out
    // of the temporary.
    return cScan(sources).mUses;
}

} // namespace textNumbers
