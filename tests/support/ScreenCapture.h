#pragma once

// The whole X screen as a person sees it, composed from windows of every
// depth (ImageMagick's import; xwd leaves 32-bit windows out), saved as
// <build>/screenshots/<name>.png and read back as pixels.

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ui_test
{

struct sScreen
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mBGRA;

    bool empty() const { return mBGRA.empty(); }
    // The red, green and blue of a pixel (the capture is opaque).
    std::array<int, 3> at(int x, int y) const
    {
        uint8_t const* const p = mBGRA.data() + (size_t(y) * size_t(mWidth) + size_t(x)) * 4;
        return {p[2], p[1], p[0]};
    }
};

// Captures the screen; empty when import failed. The capture runs in a child
// process while the main loop waits for it, so that the windows go on drawing.
inline sScreen captureScreen(std::string const& name)
{
    std::filesystem::create_directories(QRX_SCREENSHOT_DIR);
    std::string const path = std::string(QRX_SCREENSHOT_DIR) + "/" + name + ".png";
    gchar* argv[] = {const_cast<gchar*>("import"), const_cast<gchar*>("-window"), const_cast<gchar*>("root"),
                     const_cast<gchar*>(path.c_str()), nullptr};
    GPid pid = 0;
    if (!g_spawn_async(nullptr, argv, nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                       nullptr, nullptr, &pid, nullptr))
        return {};
    int status = -1;
    bool done = false;
    std::pair<int*, bool*> state{&status, &done};
    g_child_watch_add(
        pid,
        +[](GPid child, gint result, gpointer data)
        {
            auto* const seen = static_cast<std::pair<int*, bool*>*>(data);
            *seen->first = result;
            *seen->second = true;
            g_spawn_close_pid(child);
        },
        &state);
    while (!done)
        g_main_context_iteration(nullptr, TRUE);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    GdkTexture* const texture = gdk_texture_new_from_filename(path.c_str(), nullptr);
    if (!texture)
        return {};
    sScreen screen;
    screen.mWidth = gdk_texture_get_width(texture);
    screen.mHeight = gdk_texture_get_height(texture);
    screen.mBGRA.resize(size_t(screen.mWidth) * size_t(screen.mHeight) * 4);
    // Cairo's layout: blue, green, red, alpha in memory.
    gdk_texture_download(texture, screen.mBGRA.data(), size_t(screen.mWidth) * 4);
    g_object_unref(texture);
    return screen;
}

} // namespace ui_test
