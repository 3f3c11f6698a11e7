#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace zopCore
{

// One argument of a printf-style format, captured with its type so that the
// formatter can check it against its conversion instead of trusting the format.
// Texts are viewed, not copied: an argument lives only for the formatting call.
class cFormatArgument
{
public:
    enum class Kind
    {
        Integer,
        Floating,
        Text
    };
    using Text = std::variant<std::string_view, std::u16string_view, std::wstring_view>;

    template <std::integral T>
    cFormatArgument(T value)
        : mKind(Kind::Integer), mSigned(std::is_signed_v<T>), mSize(sizeof(T)),
          mBits(static_cast<uint64_t>(
              static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(value)))
    {
    }
    // Enumerations format as their underlying integer, as printf sees them.
    template <typename T>
    requires std::is_enum_v<T> cFormatArgument(T value)
        : cFormatArgument(static_cast<std::underlying_type_t<T>>(value))
    {
    }
    template <std::floating_point T>
    cFormatArgument(T value) : mKind(Kind::Floating), mFloating(static_cast<double>(value))
    {
    }
    // A null C string formats as the empty text.
    cFormatArgument(char const* utf8) : mKind(Kind::Text), mText(std::string_view(utf8 ? utf8 : "")) {}
    cFormatArgument(std::string const& utf8) : mKind(Kind::Text), mText(std::string_view(utf8)) {}
    cFormatArgument(std::string_view utf8) : mKind(Kind::Text), mText(utf8) {}
    cFormatArgument(wchar_t const* wide) : mKind(Kind::Text), mText(std::wstring_view(wide ? wide : L"")) {}
    cFormatArgument(std::wstring const& wide) : mKind(Kind::Text), mText(std::wstring_view(wide)) {}
    cFormatArgument(std::u16string_view utf16) : mKind(Kind::Text), mText(utf16) {}
    cFormatArgument(char16_t const* utf16)
        : mKind(Kind::Text), mText(std::u16string_view(utf16 ? utf16 : u""))
    {
    }

    Kind kind() const { return mKind; }
    bool isSigned() const { return mSigned; }
    // The integer as its own type holds it: signed values sign-extended.
    int64_t signedValue() const { return static_cast<int64_t>(mBits); }
    // The integer's bits reinterpreted as unsigned at its own width, as printf's
    // "%u" and "%x" show a negative value.
    uint64_t unsignedValue() const;
    double floatingValue() const { return mFloating; }
    Text const& text() const { return mText; }

private:
    Kind mKind;
    bool mSigned = false;
    int mSize = 0;
    uint64_t mBits = 0;
    double mFloating = 0;
    Text mText;
};

// Formats the arguments by a printf-style format into UTF-16 text. Supported:
// flags "-+ 0#" ("#" with integer conversions only), width and precision (also
// "*"), length modifiers (accepted and ignored: each argument keeps its own
// type), conversions d i u o x X c s f F e E g G a A and "%%". "%s" and "%ls"
// take any text argument. Numbers never depend on the C or C++ global locale.
// Throws cExceptionBase when an argument is missing, does not fit its
// conversion, or a conversion is not supported.
std::u16string formatText(std::u16string_view format, std::span<cFormatArgument const> args);

} // namespace zopCore
