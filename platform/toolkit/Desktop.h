#pragma once

#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/ObjectRef.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _GdkMonitor GdkMonitor;
typedef struct _GtkWidget GtkWidget;

namespace platform::toolkit
{

// One monitor of the display: its area and the part of it windows may use
// (the work area where the desktop reports one, else the whole area), in the
// desktop's points with the origin at the top-left of the desktop, and its
// scale. The monitor object is its identity.
struct sMonitor
{
    sRect mFrame;
    sRect mVisibleFrame;
    int mScaleFactor = 1;
    std::string mConnector;
    ObjectRef<GdkMonitor> mMonitor;
};

std::vector<sMonitor> monitors();
// The monitor the widget's window shows on; null while it is on none.
GdkMonitor* monitorOfWidget(GtkWidget* widget);

// Pixels as 8-bit RGBA rows, top first, straight alpha.
struct sPixels
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mRgba;
};

// The icon the desktop shows for the application's windows: set on every
// window now and on each window shown later; none gives the desktop's default.
void setApplicationIcon(std::optional<sPixels> const& icon);
// The icon the desktop's theme has for files of the name's type (found from
// the name through GIO's content types), at the size in pixels; none when the
// theme has no picture for it.
std::optional<sPixels> fileTypeIcon(std::string const& fileName, int size);
// A named icon of the desktop's theme ("process-stop-symbolic") as pixels of
// the size, symbolic icons in black (as template images); none when the theme
// has no such icon.
std::optional<sPixels> themeIcon(std::string const& name, int size);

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
