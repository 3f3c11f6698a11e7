#pragma once

#include "platform/toolkit/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::toolkit
{

// One monitor of the display: its area in the desktop's points and its scale.
struct sMonitor
{
    sRect mFrame;
    int mScaleFactor = 1;
    std::string mConnector;
};

std::vector<sMonitor> monitors();

// Whether the desktop asks for dark colours, and the application's own choice.
bool prefersDarkTheme();
void setPrefersDarkTheme(bool dark);
// Whether the desktop's colours are dark: the application's choice or a
// theme named as a dark variant ("...-dark").
bool usesDarkTheme();

// A colour the GTK theme names (its "@define-color" entries, such as
// "theme_selected_bg_color"), in 0-1 components; nothing without a display or
// for a name the theme lacks.
struct sThemeColor
{
    double mRed = 0, mGreen = 0, mBlue = 0, mAlpha = 1;
};
std::optional<sThemeColor> themeColor(std::string const& name);

// Text on the clipboard; the reader is called later with the text, or nothing
// when the clipboard holds none.
void setClipboardText(std::string const& text);
void readClipboardText(std::function<void(std::optional<std::string> const&)> reader);
// The same at once: the text this program put there is read directly; another
// program's is awaited in a nested run of the main context, at most the
// timeout. Nothing without a display.
std::optional<std::string> clipboardText(int timeoutMilliseconds);

// Opens a link with the desktop's default handler for its scheme, through GIO
// (no shell). Answers whether a handler was started.
bool openLink(std::string const& uri);

} // namespace platform::toolkit
