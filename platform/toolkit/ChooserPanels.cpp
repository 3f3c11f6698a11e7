/*
 * Runs file panels, a replace question and a colour panel on GTK's dialogs. The file panel and the
 * question block their caller: they show a dialog, run a nested GLib loop and read the response
 * that the signal handler stored in sModalRun before it stopped the loop. Options are applied
 * before a file panel is shown, and the choice is read before it is destroyed. The colour panel
 * returns at once and reports through callbacks instead.
 */
#include "platform/toolkit/ChooserPanels.h"

#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/Popover.h"
#include "platform/toolkit/Window.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <utility>

namespace platform::toolkit
{
namespace
{
GtkFileChooserAction actionOf(sFilePanelOptions::Kind kind)
{
    switch (kind)
    {
    case sFilePanelOptions::Kind::kSave:
        return GTK_FILE_CHOOSER_ACTION_SAVE;
    case sFilePanelOptions::Kind::kFolder:
        return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    default:
        return GTK_FILE_CHOOSER_ACTION_OPEN;
    }
}

// Null for a null widget, for one not yet placed in a window, and for one whose root is not a
// window. The panels then open without a parent.
GtkWindow* windowOf(GtkWidget* widget)
{
    GtkRoot* root = widget ? gtk_widget_get_root(widget) : nullptr;
    return root && GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr;
}

void applyOptions(GtkFileChooser* chooser, sFilePanelOptions const& options)
{
    // Saving names a single file, so the multiple option has no effect for kSave.
    gtk_file_chooser_set_select_multiple(chooser,
                                         options.multiple && options.kind != sFilePanelOptions::Kind::kSave);
    // One filter covers all the extensions, which are given without a dot. "png" and "jpg" with
    // the name "Images" show as "Images (*.png, *.jpg)", and without a name as "*.png, *.jpg".
    if (!options.extensions.empty())
    {
        GtkFileFilter* filter = gtk_file_filter_new();
        std::string patterns;
        for (auto const& extension : options.extensions)
        {
            gtk_file_filter_add_suffix(filter, extension.c_str());
            patterns += (patterns.empty() ? "*." : ", *.") + extension;
        }
        // The panel lists its filters by name: an unnamed one shows as "(None)".
        std::string const name =
            options.extensionsName.empty() ? patterns : options.extensionsName + " (" + patterns + ")";
        gtk_file_filter_set_name(filter, name.c_str());
        gtk_file_chooser_add_filter(chooser, filter);
        gtk_file_chooser_set_filter(chooser, filter);
        // The chooser holds its own reference by now.
        g_object_unref(filter);
    }
    if (!options.formats.empty())
    {
        // The index of a format serves as its id: three formats get "0", "1" and "2", and choiceOf
        // turns the chosen id back into a number.
        std::vector<std::string> ids;
        for (size_t i = 0; i < options.formats.size(); ++i)
            ids.push_back(std::to_string(i));
        // The pointers are taken only after ids is complete. Growing that vector moves its
        // strings, and a short string keeps its text inside the object, so earlier pointers would
        // dangle.
        std::vector<char const*> idTexts, labels;
        for (size_t i = 0; i < ids.size(); ++i)
        {
            idTexts.push_back(ids[i].c_str());
            labels.push_back(options.formats[i].c_str());
        }
        // GTK finds the end of both arrays by their closing null.
        idTexts.push_back(nullptr);
        labels.push_back(nullptr);
        gtk_file_chooser_add_choice(chooser, "format", "Format:", idTexts.data(), labels.data());
        gtk_file_chooser_set_choice(chooser, "format", "0");
    }
    if (!options.folder.empty())
    {
        GFile* folder = g_file_new_for_path(options.folder.c_str());
        // No error is asked for, so a folder the chooser refuses goes unreported and the panel
        // opens anyway.
        gtk_file_chooser_set_current_folder(chooser, folder, nullptr);
        g_object_unref(folder);
    }
    if (!options.name.empty() && options.kind == sFilePanelOptions::Kind::kSave)
        gtk_file_chooser_set_current_name(chooser, options.name.c_str());
}

// Must run while the chooser still exists. withFormats has to match what applyOptions was given,
// because the "format" choice is added only when there are formats.
sFilePanelChoice choiceOf(GtkFileChooser* chooser, bool withFormats)
{
    sFilePanelChoice choice;
    GListModel* files = gtk_file_chooser_get_files(chooser);
    for (guint i = 0; i < g_list_model_get_n_items(files); ++i)
    {
        // The list hands out a new reference for each item. A file without a local path is left
        // out, so there can be fewer paths than selected files.
        auto* file = static_cast<GFile*>(g_list_model_get_item(files, i));
        if (char* path = g_file_get_path(file))
        {
            choice.paths.emplace_back(path);
            g_free(path);
        }
        g_object_unref(file);
    }
    g_object_unref(files);
    if (withFormats)
        if (char const* id = gtk_file_chooser_get_choice(chooser, "format"))
            choice.format = std::atoi(id);
    return choice;
}

// The window's menu bar keeps no keyboard focus once the panel is gone: the
// focus the closing leaves there would let the next Return or Space open the
// bar's first menu by itself.
void keepFocusOffMenuBar(GtkWindow* window)
{
    // The focus may be on the bar itself or on an item inside it, hence the look at the ancestors.
    // A null window is ignored.
    GtkWidget* focus = window ? gtk_root_get_focus(GTK_ROOT(window)) : nullptr;
    if (focus &&
        (GTK_IS_POPOVER_MENU_BAR(focus) || gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER_MENU_BAR)))
        gtk_window_set_focus(window, nullptr);
}

// The window's title, or null to leave the desktop to name the window.
// A command's text ends with an ellipsis where it opens a window; the
// window's title does not.
std::string windowTitleOf(std::string title)
{
    // The ellipsis is one character but three bytes in UTF-8, and size() counts the bytes: "Open…"
    // becomes "Open". Three separate full stops are left alone.
    std::string const ellipsis = "\u2026";
    if (title.ends_with(ellipsis))
        title.erase(title.size() - ellipsis.size());
    return title;
}

// The result points into text, so callers keep the title in a local variable while GTK reads it.
char const* orNull(std::string const& text)
{
    return text.empty() ? nullptr : text.c_str();
}

// Shared by a nested loop and the handler that ends it. The response starts as cancel, so a loop
// that stops without an answer counts as cancelled.
struct sModalRun
{
    GMainLoop* loop;
    int response = GTK_RESPONSE_CANCEL;
};
} // namespace

namespace
{
// The underscore marks the letter that works together with Alt.
char const* acceptLabelOf(sFilePanelOptions::Kind kind)
{
    switch (kind)
    {
    case sFilePanelOptions::Kind::kSave:
        return "_Save";
    case sFilePanelOptions::Kind::kFolder:
        return "_Select";
    default:
        return "_Open";
    }
}

// GtkDialog and GtkNativeDialog both emit "response" with the same arguments, so one handler
// serves both. It keeps the address of run, which must therefore stay in place as long as the
// panel can respond.
void stopOnResponse(GObject* panel, sModalRun& run)
{
    g_signal_connect(panel, "response",
                     G_CALLBACK(+[](GObject*, int response, sModalRun* state)
                                {
                                    state->response = response;
                                    g_main_loop_quit(state->loop);
                                }),
                     &run);
}

// A panel with an accessory is the toolkit's own dialog: the desktop's panel
// may run in another process, which cannot show a widget of this one.
std::optional<sFilePanelChoice> runDialogWithAccessory(sFilePanelOptions const& options, sModalRun& run)
{
    std::string const title = windowTitleOf(options.title);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        orNull(title), windowOf(options.parent), actionOf(options.kind), "_Cancel", GTK_RESPONSE_CANCEL,
        acceptLabelOf(options.kind), GTK_RESPONSE_ACCEPT, nullptr);
    // Held to the end: Escape destroys the dialog right after its response.
    auto const held = ObjectRef<GtkWidget>::share(dialog);
    applyOptions(GTK_FILE_CHOOSER(dialog), options);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    GtkWidget* const content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    // gtk_box_append needs a widget without a parent, so the accessory must not sit in another
    // container at this point.
    gtk_box_append(GTK_BOX(content), options.accessory);
    stopOnResponse(G_OBJECT(dialog), run);
    gtk_window_present(GTK_WINDOW(dialog));
    // Blocks here while the nested loop keeps handling events, until the response handler quits
    // it.
    g_main_loop_run(run.loop);

    std::optional<sFilePanelChoice> choice;
    // Any response but accept leaves the choice empty, which tells the caller that the panel was
    // cancelled.
    if (run.response == GTK_RESPONSE_ACCEPT)
        choice = choiceOf(GTK_FILE_CHOOSER(dialog), !options.formats.empty());
    // The accessory belongs to the caller and outlives the dialog.
    gtk_box_remove(GTK_BOX(content), options.accessory);
    gtk_window_destroy(GTK_WINDOW(dialog));
    return choice;
}

std::optional<sFilePanelChoice> runNativePanel(sFilePanelOptions const& options, sModalRun& run)
{
    std::string const title = windowTitleOf(options.title);
    // The native chooser is a plain object, not a widget. Destroying it takes the panel away but
    // does not release the reference made here, so both calls are needed at the end. The null
    // labels leave the button texts to GTK.
    GtkFileChooserNative* native = gtk_file_chooser_native_new(orNull(title), windowOf(options.parent),
                                                               actionOf(options.kind), nullptr, nullptr);
    applyOptions(GTK_FILE_CHOOSER(native), options);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    stopOnResponse(G_OBJECT(native), run);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    g_main_loop_run(run.loop);

    std::optional<sFilePanelChoice> choice;
    if (run.response == GTK_RESPONSE_ACCEPT)
        choice = choiceOf(GTK_FILE_CHOOSER(native), !options.formats.empty());
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native));
    g_object_unref(native);
    return choice;
}
} // namespace

std::optional<sFilePanelChoice> runFilePanel(sFilePanelOptions const& options)
{
    std::optional<sFilePanelChoice> choice;
    {
        // The desktop's panel may be a window of another process.
        ModalScope const modal;
        // The loop is made and released here; the two runners only borrow it.
        sModalRun run{g_main_loop_new(nullptr, FALSE)};
        choice = options.accessory ? runDialogWithAccessory(options, run) : runNativePanel(options, run);
        g_main_loop_unref(run.loop);
    }
    if (GtkWindow* window = windowOf(options.parent))
    {
        keepFocusOffMenuBar(window);
        // Again once the window has the keyboard back.
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            +[](gpointer data)
            {
                // The idle source owns a reference to the window and releases it when it is
                // removed, so the pointer stays valid even if the window is closed first.
                // G_SOURCE_REMOVE makes this run once.
                keepFocusOffMenuBar(GTK_WINDOW(data));
                return G_SOURCE_REMOVE;
            },
            g_object_ref(window), g_object_unref);
    }
    return choice;
}

// Blocks like the file panels and answers true only for Replace; Cancel and Escape answer false.
// Whether the file exists is not checked here, so the caller decides when to ask.
bool confirmReplace(std::string const& path, GtkWidget* parent)
{
    // The toolkit's own texts, so the question reads as the save panel's.
    char const* const domain = "gtk40";
    std::filesystem::path const file(path);
    // For "/data/maps/a.txt" the question names "a.txt" and the folder "maps"; for "/a.txt" it
    // names the folder "/".
    std::string const name = file.filename().string();
    // The folder by its name; the root by its path.
    std::string const folder = file.parent_path().has_filename() ? file.parent_path().filename().string()
                                                                 : file.parent_path().string();
    GtkWindow* const window = windowOf(parent);
    // The message ids must match GTK's catalogue to the letter, curly quotes and double spaces
    // included, or the text stays English. The name is passed as an argument, so a percent sign in
    // it is not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(
        window, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), GTK_MESSAGE_QUESTION,
        GTK_BUTTONS_NONE, g_dgettext(domain, "A file named “%s” already exists.  Do you want to replace it?"),
        name.c_str());
    gtk_message_dialog_format_secondary_text(
        GTK_MESSAGE_DIALOG(dialog),
        g_dgettext(domain, "The file already exists in “%s”.  Replacing it will overwrite its contents."),
        folder.c_str());
    titleBoxAfter(GTK_WINDOW(dialog), window);
    gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext(domain, "_Cancel"), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext(domain, "_Replace"), GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // Held to the end: Escape destroys the dialog right after its response.
    auto const held = ObjectRef<GtkWidget>::share(dialog);
    sModalRun run{g_main_loop_new(nullptr, FALSE)};
    stopOnResponse(G_OBJECT(dialog), run);
    gtk_window_present(GTK_WINDOW(dialog));
    g_main_loop_run(run.loop);
    g_main_loop_unref(run.loop);
    // GTK ignores this call when Escape has already destroyed the dialog; the held reference keeps
    // the pointer valid for it.
    gtk_window_destroy(GTK_WINDOW(dialog));
    if (window)
        keepFocusOffMenuBar(window);
    return run.response == GTK_RESPONSE_ACCEPT;
}

ColorPanel::ColorPanel() = default;

ColorPanel::~ColorPanel()
{
    // Cleared first, so that close() does not call back while the panel is being destroyed.
    mOnClosed = nullptr;
    close();
}

// The dialog is made on the first call and reused while it is open. The list and the parent count
// only when it is made; the colour and the alpha setting are applied on every call.
void ColorPanel::show(Rgba const& color, bool showsAlpha, std::vector<sNamedColor> const& list,
                      GtkWidget* parent)
{
    if (!mDialog)
    {
        mDialog = gtk_color_chooser_dialog_new(nullptr, windowOf(parent));
        g_signal_connect(
            mDialog, "response",
            G_CALLBACK(+[](GtkDialog*, int response, ColorPanel* self) { self->finished(response); }), this);
        // The first palette added replaces GTK's default colours, so an empty list keeps those.
        if (!list.empty())
        {
            std::vector<GdkRGBA> colors;
            // Only the colours are passed on, not their names. With eight to a row, ten entries
            // fill one row and start a second with two.
            for (auto const& entry : list)
                colors.push_back({entry.color[0], entry.color[1], entry.color[2], entry.color[3]});
            gtk_color_chooser_add_palette(GTK_COLOR_CHOOSER(mDialog), GTK_ORIENTATION_HORIZONTAL, 8,
                                          int(colors.size()), colors.data());
        }
    }
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(mDialog), showsAlpha);
    GdkRGBA const rgba{color[0], color[1], color[2], color[3]};
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(mDialog), &rgba);
    gtk_window_present(GTK_WINDOW(mDialog));
}

void ColorPanel::close()
{
    // A repeated call ends here, so mOnClosed runs once per dialog.
    if (!mDialog)
        return;
    // mDialog is emptied before the callback runs, so a show() from within mOnClosed makes a new
    // dialog instead of using the destroyed one.
    GtkWidget* dialog = std::exchange(mDialog, nullptr);
    // Disconnected first, so that destroying the dialog cannot lead back into finished().
    g_signal_handlers_disconnect_by_data(dialog, this);
    gtk_window_destroy(GTK_WINDOW(dialog));
    if (mOnClosed)
        mOnClosed();
}

void ColorPanel::finished(int response)
{
    // OK reports the colour before the panel closes; other responses only close it.
    if (response == GTK_RESPONSE_OK && mDialog)
    {
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(mDialog), &rgba);
        if (mOnPicked)
            mOnPicked({rgba.red, rgba.green, rgba.blue, rgba.alpha});
    }
    // If mOnPicked has already closed the panel, this does nothing more.
    close();
}

} // namespace platform::toolkit
