/*
 * Passes plain text between the toolkit's clipboard calls and the desktop's, converting the string
 * type each way; a read that yields no text gives nullopt.
 */
#include "ui/native/cGtkPasteboard.h"

#include "platform/toolkit/Desktop.h"

namespace zopUI
{

void cGtkPasteboard::writeString(zopCore::cString const& text)
{
    platform::toolkit::setClipboardText(text.toStdString());
}

std::optional<zopCore::cString> cGtkPasteboard::readString()
{
    auto const text = platform::toolkit::clipboardText(kReadTimeoutMilliseconds);
    if (!text)
        return std::nullopt;
    return zopCore::cString(text->c_str());
}

} // namespace zopUI
