#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace platform::toolkit
{

// The desktop's file panel (GtkFileChooserNative), run modally; with an
// accessory, the toolkit's file dialog showing it below the file list.
struct sFilePanelOptions
{
    enum class Kind
    {
        kOpen,
        kSave,
        kFolder
    };
    Kind kind = Kind::kOpen;
    bool multiple = false;
    // Extensions without the dot; empty admits every file. Matched ignoring case.
    std::vector<std::string> extensions;
    // The name the panel's list of filters shows for them.
    std::string extensionsName;
    // Offered as the "Format:" choice when not empty.
    std::vector<std::string> formats;
    std::string folder;
    std::string name;
    // The window's title: the text of the command that opens the panel, whose
    // ellipsis the title drops. Empty leaves the desktop to name the window.
    std::string title;
    // A widget of the window the panel belongs to, or null.
    GtkWidget* parent = nullptr;
    // A widget without a parent, or null; it is taken out again when the panel
    // closes.
    GtkWidget* accessory = nullptr;
};

struct sFilePanelChoice
{
    std::vector<std::string> paths;
    // The index of the chosen format; -1 without a format choice.
    int format = -1;
};

// Runs the panel in a nested main loop; none when the user cancelled.
std::optional<sFilePanelChoice> runFilePanel(sFilePanelOptions const& options);

// Asks, in the save panel's own words, whether the existing file at the path
// may be replaced, modally over the parent's window; true for Replace.
bool confirmReplace(std::string const& path, GtkWidget* parent);

// The desktop's colour panel (GtkColorChooserDialog), not modal: shown until the
// user picks or closes it.
class ColorPanel
{
public:
    using Rgba = std::array<float, 4>;
    struct sNamedColor
    {
        std::string name;
        Rgba color;
    };

    ColorPanel();
    ~ColorPanel();
    ColorPanel(ColorPanel const&) = delete;
    ColorPanel& operator=(ColorPanel const&) = delete;

    // Shows (or brings forward) the panel with the colour, the opacity control
    // and a list of fixed colours (none when empty).
    void show(Rgba const& color, bool showsAlpha, std::vector<sNamedColor> const& list, GtkWidget* parent);
    void close();
    bool isShown() const { return mDialog != nullptr; }
    // The user chose a colour (the panel then closes).
    void setOnPicked(std::function<void(Rgba const&)> handler) { mOnPicked = std::move(handler); }
    void setOnClosed(std::function<void()> handler) { mOnClosed = std::move(handler); }

private:
    void finished(int response);

    GtkWidget* mDialog = nullptr;
    std::function<void(Rgba const&)> mOnPicked;
    std::function<void()> mOnClosed;
};

} // namespace platform::toolkit
