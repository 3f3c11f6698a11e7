#pragma once

// Counts the warnings and criticals that GTK, GDK and GObject (a cast of a
// freed object) print while a test runs, so that a test of a whole session
// fails on one. The messages are still printed as usual.

#include <glib.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace ui_test
{

class GtkWarnings
{
public:
    GtkWarnings()
    {
        // GLib takes one writer for the whole process: it is installed once and
        // counts for whichever watch is current.
        static std::once_flag installed;
        std::call_once(installed, [] { g_log_set_writer_func(&GtkWarnings::write, nullptr, nullptr); });
        std::lock_guard lock(mutex());
        current() = this;
    }
    ~GtkWarnings()
    {
        std::lock_guard lock(mutex());
        current() = nullptr;
    }
    GtkWarnings(GtkWarnings const&) = delete;
    GtkWarnings& operator=(GtkWarnings const&) = delete;

    int count() const { return mCount; }
    // The first message counted, with its domain.
    std::string first() const
    {
        std::lock_guard lock(mutex());
        return mFirst;
    }

private:
    static GLogWriterOutput write(GLogLevelFlags level, GLogField const* fields, gsize count, gpointer data)
    {
        if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))
        {
            char const* domain = "";
            char const* message = "";
            for (gsize i = 0; i < count; ++i)
            {
                if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
                    domain = static_cast<char const*>(fields[i].value);
                else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
                    message = static_cast<char const*>(fields[i].value);
            }
            if (std::strcmp(domain, "Gtk") == 0 || std::strcmp(domain, "Gdk") == 0 ||
                std::strcmp(domain, "GLib-GObject") == 0)
            {
                std::lock_guard lock(mutex());
                if (GtkWarnings* const watch = current(); watch && watch->mCount++ == 0)
                    watch->mFirst = std::string(domain) + ": " + message;
            }
        }
        return g_log_writer_default(level, fields, count, data);
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static GtkWarnings*& current()
    {
        static GtkWarnings* watch = nullptr;
        return watch;
    }

    std::atomic<int> mCount{0};
    std::string mFirst;
};

} // namespace ui_test
