#include "ui/native/cNativeOptionPane.h"

#include "core/cNativeLocalization.h"
#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/Window.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"

#include <gtk/gtk.h>

namespace zopUI
{
namespace
{
constexpr int kFirstResponse = 1000;

// One open box: the request, the dialog and its check box. The box holds a
// reference of its own on the dialog: closing the dialog (Escape, the window's
// close button) destroys it right after its response, before the box is done
// with it.
struct sOpenBox
{
    std::shared_ptr<cOptionPaneOptions> mOptions;
    platform::toolkit::ObjectRef<GtkWidget> mHeld;
    GtkWidget* mDialog = nullptr;
    GtkWidget* mCheckBox = nullptr;
    int mResponse = GTK_RESPONSE_NONE;
    GMainLoop* mLoop = nullptr;
};

// The GTK window of the window, when that window is on screen.
GtkWindow* shownGtkWindow(std::shared_ptr<cWindow> const& window)
{
    auto const native = window ? window->getNativeWindow() : nullptr;
    auto* const widget = native ? static_cast<GtkWidget*>(native->getNativeHandle()) : nullptr;
    if (!widget)
        return nullptr;
    auto* const root = gtk_widget_get_root(widget);
    return root && GTK_IS_WINDOW(root) && gtk_widget_get_visible(GTK_WIDGET(root)) ? GTK_WINDOW(root)
                                                                                   : nullptr;
}

// The GTK window the request belongs to: its parent window's, when that window
// is on screen. A box of such a window answers through its callback.
GtkWindow* parentWindow(cOptionPaneOptions const& options)
{
    return shownGtkWindow(std::dynamic_pointer_cast<cWindow>(options.parentComponent()));
}

// The window the box stands over: the request's, else the main window on
// screen, so that a box without a parent of its own still belongs to the
// application's window.
GtkWindow* transientWindow(cOptionPaneOptions const& options)
{
    if (GtkWindow* const parent = parentWindow(options))
        return parent;
    auto* const application =
        dynamic_cast<cUIApplication*>(zopCore::cApplication::existingApplication().get());
    return application ? shownGtkWindow(application->getMainWindow()) : nullptr;
}

GtkWidget* buildDialog(cOptionPaneOptions const& options, GtkWindow* parent, GtkWidget** checkBox)
{
    GtkMessageType const style =
        options.messageType() == kMessageError || options.messageType() == kMessageWarning ? GTK_MESSAGE_ERROR
                                                                                           : GTK_MESSAGE_INFO;
    GtkWidget* dialog =
        gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               style, GTK_BUTTONS_NONE, "%s", options.title().getUTF8());
    platform::toolkit::titleBoxAfter(GTK_WINDOW(dialog), parent);
    // A box with a heading only shows no empty line under it.
    if (!options.message().isEmpty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                                 options.message().getUTF8());
    auto const set = getOptionSet(options.optionType());
    for (int i = 0; i < set.mCount; ++i)
    {
        auto const title = zopCore::cNativeLocalization::getString(set.mButtons[i].mTitleId);
        gtk_dialog_add_button(GTK_DIALOG(dialog), title.getUTF8(), kFirstResponse + i);
    }
    // Return answers with the first button. GTK gives Return to the focused
    // button, so the focus stays on the first one.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), kFirstResponse);
    *checkBox = nullptr;
    if (!options.checkBoxMessage().isEmpty())
    {
        *checkBox = gtk_check_button_new_with_label(options.checkBoxMessage().getUTF8());
        gtk_check_button_set_active(GTK_CHECK_BUTTON(*checkBox), options.checked());
        gtk_box_append(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))), *checkBox);
    }
    return dialog;
}

// The closing steps: the check box's state goes back into the request and the
// response becomes the answer of its position. Destroying a dialog that its
// closing destroyed already does nothing.
UserOption close(sOpenBox& box)
{
    if (box.mCheckBox)
        box.mOptions->setChecked(gtk_check_button_get_active(GTK_CHECK_BUTTON(box.mCheckBox)));
    gtk_window_destroy(GTK_WINDOW(box.mDialog));
    auto const set = getOptionSet(box.mOptions->optionType());
    int const position = box.mResponse - kFirstResponse;
    return position >= 0 && position < set.mCount ? set.mButtons[position].mAnswer : 0;
}

void onResponse(GtkDialog*, int response, sOpenBox* box)
{
    box->mResponse = response;
    if (box->mLoop)
    {
        g_main_loop_quit(box->mLoop);
        return;
    }
    // A box attached to its window: it answers through the callback.
    std::unique_ptr<sOpenBox> const owned(box);
    UserOption const answer = close(*owned);
    owned->mOptions->completionHandler()(answer);
}
} // namespace

UserOption cNativeOptionPane::showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options)
{
    auto box = std::make_unique<sOpenBox>();
    box->mOptions = options;
    GtkWindow* const parent = parentWindow(*options);
    box->mDialog = buildDialog(*options, transientWindow(*options), &box->mCheckBox);
    box->mHeld = platform::toolkit::ObjectRef<GtkWidget>::share(box->mDialog);
    auto const callback = options->completionHandler();
    if (callback && parent)
    {
        g_signal_connect(box->mDialog, "response", G_CALLBACK(onResponse), box.get());
        gtk_window_present(GTK_WINDOW(box->mDialog));
        box.release();
        return 0;
    }
    // Modal: a nested loop until a button (or closing the box) answers.
    box->mLoop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(box->mDialog, "response", G_CALLBACK(onResponse), box.get());
    gtk_window_present(GTK_WINDOW(box->mDialog));
    g_main_loop_run(box->mLoop);
    g_main_loop_unref(box->mLoop);
    UserOption const answer = close(*box);
    if (callback)
        callback(answer);
    return answer;
}

} // namespace zopUI
