#include "platform/toolkit/GLView.h"

#include <EGL/egl.h>
#include <gtk/gtk.h>

namespace platform::toolkit
{

struct GLView::sWidget
{
    GtkWidget mParent;
    GLView* mOwner;
};

unsigned long GLView::widgetType()
{
    struct sWidgetClass
    {
        GtkWidgetClass mParentClass;
    };
    static GType const type = g_type_register_static_simple(
        GTK_TYPE_WIDGET, "QrxGLView", sizeof(sWidgetClass),
        [](gpointer klass, gpointer)
        {
            GTK_WIDGET_CLASS(klass)->snapshot = [](GtkWidget* widget, GtkSnapshot* snapshot)
            { GLView::snapshot(widget, snapshot); };
        },
        sizeof(sWidget), nullptr, GTypeFlags(0));
    return type;
}

GLView::GLView() : View(GTK_WIDGET(g_object_new(widgetType(), nullptr)))
{
    reinterpret_cast<sWidget*>(widget())->mOwner = this;
    gtk_widget_set_hexpand(widget(), TRUE);
    gtk_widget_set_vexpand(widget(), TRUE);
}

GLView::~GLView()
{
    reinterpret_cast<sWidget*>(widget())->mOwner = nullptr;
    if (mTickId)
        gtk_widget_remove_tick_callback(widget(), mTickId);
    if (mTexture)
        g_object_unref(mTexture);
}

void GLView::requestFrame()
{
    if (mTickId)
        return;
    mRequested = std::chrono::steady_clock::now();
    mTickId = gtk_widget_add_tick_callback(
        widget(),
        [](GtkWidget* w, GdkFrameClock*, gpointer) -> gboolean
        {
            GLView* self = reinterpret_cast<sWidget*>(w)->mOwner;
            if (!self)
                return G_SOURCE_REMOVE;
            // A view not laid out yet draws on the first frame that has its size.
            if (gtk_widget_get_width(w) <= 0 || gtk_widget_get_height(w) <= 0)
                return G_SOURCE_CONTINUE;
            self->mTickId = 0;
            self->produceFrame();
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

void releaseForeignGLContext()
{
    if (EGLDisplay display = eglGetCurrentDisplay(); display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool runOutsideToolkitGL(std::function<bool()> const& action)
{
    gdk_gl_context_clear_current();
    bool const answer = action();
    releaseForeignGLContext();
    return answer;
}

void GLView::produceFrame()
{
    int const scale = gtk_widget_get_scale_factor(widget());
    int const width = gtk_widget_get_width(widget()) * scale;
    int const height = gtk_widget_get_height(widget()) * scale;
    if (!mProvider || width <= 0 || height <= 0)
        return;
    sFrame frame;
    // GDK and EGL each remember which of their contexts is current, while the
    // GL calls go to whichever was bound last. Neither may be left bound across
    // the other: GDK would draw with the provider's context, and a provider
    // whose EGL context still counts as current would not bind it again.
    gdk_gl_context_clear_current();
    releaseForeignGLContext();
    bool const drawn = mProvider(uint32_t(width), uint32_t(height), double(scale), frame);
    releaseForeignGLContext();
    if (!drawn || frame.mPixels.size() < frame.mRowBytes * frame.mHeight)
        return;
    GBytes* bytes = g_bytes_new(frame.mPixels.data(), frame.mPixels.size());
    GdkTexture* texture =
        gdk_memory_texture_new(int(frame.mWidth), int(frame.mHeight),
                               frame.mOrder == sFrame::Order::kBGRA ? GDK_MEMORY_B8G8R8A8_PREMULTIPLIED
                                                                    : GDK_MEMORY_R8G8B8A8_PREMULTIPLIED,
                               bytes, frame.mRowBytes);
    g_bytes_unref(bytes);
    if (mTexture)
        g_object_unref(mTexture);
    mTexture = texture;
    mNewFrame = true;
    gtk_widget_queue_draw(widget());
}

void GLView::snapshot(GtkWidget* widget, void* snapshot)
{
    GLView* self = reinterpret_cast<sWidget*>(widget)->mOwner;
    if (!self || !self->mTexture)
        return;
    graphene_rect_t const bounds =
        GRAPHENE_RECT_INIT(0, 0, float(gtk_widget_get_width(widget)), float(gtk_widget_get_height(widget)));
    gtk_snapshot_append_texture(static_cast<GtkSnapshot*>(snapshot), GDK_TEXTURE(self->mTexture), &bounds);
    if (self->mNewFrame)
        self->painted();
}

void GLView::painted()
{
    mNewFrame = false;
    ++mFramesShown;
    mLastLatency = std::chrono::steady_clock::now() - mRequested;
    if (mOnFrameShown)
        mOnFrameShown();
}

} // namespace platform::toolkit
