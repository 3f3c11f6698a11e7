/*
 * Wraps a GtkApplication and turns its GLib signals into calls of the handlers stored on the
 * object. The constructor connects the signals, run() enters the main loop in which they arrive,
 * and the destructor disconnects those that carry the object's pointer. A handler that was not set
 * is skipped, and a command line then answers 0.
 */
#include "platform/toolkit/Application.h"

#include "platform/toolkit/Popover.h"
#include "platform/toolkit/SharedGLContext.h"
#include "platform/toolkit/Window.h"

#include <gtk/gtk.h>

namespace platform::toolkit
{

namespace
{
// The flags are separate bits and can be combined: kNonUnique | kHandlesOpen is 3 and sets both
// GLib flags.
GApplicationFlags toGFlags(unsigned flags)
{
    unsigned result = G_APPLICATION_DEFAULT_FLAGS;
    if (flags & Application::kNonUnique)
        result |= G_APPLICATION_NON_UNIQUE;
    if (flags & Application::kHandlesOpen)
        result |= G_APPLICATION_HANDLES_OPEN;
    if (flags & Application::kHandlesCommandLine)
        result |= G_APPLICATION_HANDLES_COMMAND_LINE;
    return GApplicationFlags(result);
}
} // namespace

Application::Application(std::string const& identifier, unsigned flags)
    : mApplication(ObjectRef<GtkApplication>::adopt(gtk_application_new(identifier.c_str(), toGFlags(flags))))
{
    GtkApplication* application = gtkApplication();
    // With the display open, the GPU device is made on the toolkit's context,
    // so that GL views draw straight into the window; on a software rasteriser
    // the windows paint their widgets with cairo; popovers follow whether the
    // display composites, and make way for modal windows.
    g_signal_connect(application, "startup",
                     G_CALLBACK(+[](GApplication*, gpointer)
                                {
                                    // GTK's own startup handler runs before this one and opens the
                                    // display, so the default display exists by now.
                                    useToolkitGLForDevices();
                                    paintWidgetsWithCairoOnSoftwareGL();
                                    drawPopoversForCompositing(gdk_display_get_default());
                                    keepModalWindowsAbovePopovers();
                                }),
                     nullptr);
    // The unary plus turns the capture-free lambda into a plain function pointer that G_CALLBACK
    // can cast. The object arrives as the last argument.
    g_signal_connect(application, "activate",
                     G_CALLBACK(+[](GApplication*, Application* self)
                                {
                                    if (self->mOnActivate)
                                        self->mOnActivate();
                                }),
                     this);
    g_signal_connect(application, "open",
                     G_CALLBACK(+[](GApplication*, GFile** files, int count, char const*, Application* self)
                                {
                                    std::vector<std::string> paths;
                                    for (int i = 0; i < count; ++i)
                                    {
                                        // A file without a local path gives null and becomes an
                                        // empty string, so the list keeps one entry per file, in
                                        // order.
                                        char* path = g_file_get_path(files[i]);
                                        paths.emplace_back(path ? path : "");
                                        g_free(path);
                                    }
                                    if (self->mOnOpen)
                                        self->mOnOpen(paths);
                                }),
                     this);
    g_signal_connect(
        application, "command-line",
        G_CALLBACK(+[](GApplication*, GApplicationCommandLine* commandLine, Application* self)
                   {
                       int count = 0;
                       // The array is a fresh copy owned by this handler, so it is freed once its
                       // strings are in mArguments.
                       char** argv = g_application_command_line_get_arguments(commandLine, &count);
                       CommandLine line;
                       line.mArguments.assign(argv, argv + count);
                       line.mRemote = g_application_command_line_get_is_remote(commandLine) != 0;
                       g_strfreev(argv);
                       // The directory can be null, which leaves mDirectory empty. The string
                       // belongs to the command line object and is not freed here.
                       if (char const* directory = g_application_command_line_get_cwd(commandLine))
                           line.mDirectory = directory;
                       return self->mOnCommandLine ? self->mOnCommandLine(line) : 0;
                   }),
        this);
}

Application::~Application()
{
    // GLib may keep the application object alive longer than this wrapper, and its signals would
    // then reach a destroyed object. The startup handler carries no pointer to it and stays
    // connected.
    g_signal_handlers_disconnect_by_data(mApplication.get(), this);
}

bool Application::openDisplay()
{
    // gtk_init_check answers true once GTK is initialised, whether or not its
    // first call found a display: the display itself says whether one is open.
    return gtk_init_check() && gdk_display_get_default() != nullptr;
}

GtkApplication* Application::gtkApplication() const
{
    return mApplication.get();
}

bool Application::runsElsewhere()
{
    GApplication* const application = G_APPLICATION(gtkApplication());
    // Registration happens once; later calls only read the answer, and run() does not register
    // again.
    if (!g_application_get_is_registered(application))
    {
        // GLib runs the application alone, quietly, when the bus cannot be
        // reached. Any other failure is reported by run(), which tries again.
        GError* error = nullptr;
        if (!g_application_register(application, nullptr, &error))
        {
            g_error_free(error);
            return false;
        }
    }
    return g_application_get_is_remote(application) != 0;
}

int Application::run(std::vector<std::string> const& arguments)
{
    // The pointers borrow the strings of arguments, which outlive the run. The closing null is not
    // counted: two arguments give a count of 2 and three pointers.
    std::vector<char*> argv;
    for (std::string const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return g_application_run(G_APPLICATION(gtkApplication()), int(arguments.size()), argv.data());
}

void Application::quit()
{
    // Holds and open windows do not delay this: run() returns once control is back in the main
    // loop.
    g_application_quit(G_APPLICATION(gtkApplication()));
}

void Application::hold()
{
    // Holds are counted, so two of them need two calls of release().
    g_application_hold(G_APPLICATION(gtkApplication()));
}

void Application::release()
{
    g_application_release(G_APPLICATION(gtkApplication()));
}

void Application::addWindow(Window& window)
{
    // GTK drops the window from the application by itself when the window is destroyed.
    gtk_application_add_window(gtkApplication(), window.gtkWindow());
}

} // namespace platform::toolkit
