/*
 * Puts a renderer's frames into a GTK window by one of two routes, fixed when the view is made. On
 * the direct route requestFrame queues a render of a GtkGLArea, and renderDirect fills the
 * framebuffer GTK has bound. On the read-back route a tick callback runs produceFrame, which turns
 * the provider's pixels into a GdkTexture for snapshot to paint. Both routes set mNewFrame, and
 * the frame clock's after-paint signal then leads to painted, which counts the frame and takes its
 * latency.
 */
#include "platform/toolkit/GLView.h"

#include "platform/toolkit/SharedGLContext.h"

#include <EGL/egl.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <gtk/gtk.h>

namespace platform::toolkit
{

// Instance of the read-back route's widget only. The direct route's widget is a GtkGLArea, which
// must not be cast to this.
struct GLView::sWidget
{
    // GObject needs the parent instance first, so that a pointer to this struct also serves as a
    // GtkWidget pointer.
    GtkWidget mParent;
    // Null until the constructor sets it, as GObject zero-fills instances, and null again once the
    // view is gone; callbacks test it before use.
    GLView* mOwner;
};

// The direct path's texture for frames that come as pixels, in the toolkit's
// context.
struct GLView::sDirect
{
    GLuint mTexture = 0;
    GLuint mFramebuffer = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;

    // Needs the context that made the objects to be current. Resetting the struct zeroes names and
    // size, so a second call deletes nothing and the next show allocates afresh.
    void release()
    {
        if (mFramebuffer)
            glDeleteFramebuffers(1, &mFramebuffer);
        if (mTexture)
            glDeleteTextures(1, &mTexture);
        *this = {};
    }

    // Copies the frame into the framebuffer, its top row at the top.
    void show(sFrame const& frame, GLuint target)
    {
        // glTextureStorage2D fixes a texture's size for good, so a frame of another size needs new
        // objects; frames of the same size reuse them.
        if (frame.mWidth != mWidth || frame.mHeight != mHeight)
        {
            release();
            glCreateTextures(GL_TEXTURE_2D, 1, &mTexture);
            glTextureStorage2D(mTexture, 1, GL_RGBA8, GLsizei(frame.mWidth), GLsizei(frame.mHeight));
            glCreateFramebuffers(1, &mFramebuffer);
            glNamedFramebufferTexture(mFramebuffer, GL_COLOR_ATTACHMENT0, mTexture, 0);
            mWidth = frame.mWidth;
            mHeight = frame.mHeight;
        }
        // GL counts the row length in pixels, here 4 bytes each: rows of 448 bytes give 112, so a
        // frame 100 pixels wide skips 12 pixels of padding per row.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(frame.mRowBytes / 4));
        glTextureSubImage2D(mTexture, 0, 0, 0, GLsizei(mWidth), GLsizei(mHeight),
                            frame.mOrder == sFrame::Order::kBGRA ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE,
                            frame.mPixels.data());
        // The setting stays with the context, which other drawing shares, so it returns to its
        // default, rows as long as the image is wide.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // The target's y runs backwards because GL counts rows from the bottom: in a frame 600
        // rows high, row 0 lands on row 599, the top. Both rectangles have the same size, so
        // nothing is scaled.
        glBlitNamedFramebuffer(mFramebuffer, target, 0, 0, GLint(mWidth), GLint(mHeight), 0, GLint(mHeight),
                               GLint(mWidth), 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
};

unsigned long GLView::widgetType()
{
    struct sWidgetClass
    {
        GtkWidgetClass mParentClass;
    };
    // Registered once per process, since GLib refuses a second type of the same name. The instance
    // size is that of sWidget, which makes room for mOwner.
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

GtkWidget* GLView::makeWidget(bool direct)
{
    if (!direct)
        return GTK_WIDGET(g_object_new(widgetType(), nullptr));
    GtkWidget* const area = gtk_gl_area_new();
    // The renderer draws into its own targets and copies the frame in: the
    // area needs neither depth nor alpha.
    gtk_gl_area_set_has_depth_buffer(GTK_GL_AREA(area), FALSE);
    // Every area draws with the one context the device lives on.
    g_signal_connect(area, "create-context",
                     G_CALLBACK(+[](GtkGLArea*, gpointer) -> GdkGLContext*
                                {
                                    // GTK takes over the returned reference, so the shared context
                                    // gets an extra one for each area.
                                    auto const shared = SharedGLContext::get();
                                    return shared ? GDK_GL_CONTEXT(g_object_ref(shared->gdkContext()))
                                                  : nullptr;
                                }),
                     nullptr);
    return area;
}

// mDirect is read from the widget just made, so it cannot disagree with the widget's real type.
GLView::GLView()
    : View(makeWidget(isDirectGLDrawing())), mDirect(GTK_IS_GL_AREA(widget())),
      mDirectState(std::make_unique<sDirect>())
{
    if (mDirect)
    {
        g_signal_connect(widget(), "render",
                         G_CALLBACK(+[](GtkGLArea*, GdkGLContext*, GLView* self) -> gboolean
                                    { return self->renderDirect(); }),
                         this);
        // This handler runs before GTK's own unrealize step gives up the context, so the GL
        // objects can still be deleted in it.
        g_signal_connect(widget(), "unrealize",
                         G_CALLBACK(+[](GtkGLArea* area, GLView* self)
                                    {
                                        gtk_gl_area_make_current(area);
                                        if (!gtk_gl_area_get_error(area))
                                            self->mDirectState->release();
                                    }),
                         this);
    }
    else
        reinterpret_cast<sWidget*>(widget())->mOwner = this;
    g_signal_connect_swapped(widget(), "realize",
                             G_CALLBACK(+[](GLView* self) { self->watchFrameClock(true); }), this);
    g_signal_connect_swapped(widget(), "unrealize",
                             G_CALLBACK(+[](GLView* self) { self->watchFrameClock(false); }), this);
    gtk_widget_set_hexpand(widget(), TRUE);
    gtk_widget_set_vexpand(widget(), TRUE);
}

GLView::~GLView()
{
    // The after-paint handler sits on the clock, not on the widget, so the disconnect by data
    // below would miss it and it would call a destroyed view.
    watchFrameClock(false);
    g_signal_handlers_disconnect_by_data(widget(), this);
    if (!mDirect)
        reinterpret_cast<sWidget*>(widget())->mOwner = nullptr;
    if (mTickId)
        gtk_widget_remove_tick_callback(widget(), mTickId);
    if (mTexture)
        g_object_unref(mTexture);
}

void GLView::requestFrame()
{
    // Latency runs from the first of several joined requests: with requests at 0 and 5 ms and a
    // paint ending at 16 ms, it is 16 ms.
    if (!mRequestOpen)
        mRequested = std::chrono::steady_clock::now();
    mRequestOpen = true;
    if (mDirect)
    {
        gtk_gl_area_queue_render(GTK_GL_AREA(widget()));
        return;
    }
    if (mTickId)
        return;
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
            // Cleared before drawing, so a request made from inside the provider can queue a new
            // tick.
            self->mTickId = 0;
            self->produceFrame();
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

void releaseForeignGLContext()
{
    if (gdk_gl_context_get_current())
        gdk_gl_context_clear_current();
    // EGL reports no display when no context is current, so there is nothing to unbind then.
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
    // GTK sizes are in logical units: a 400 by 300 view at scale 2 asks for 800 by 600 pixels.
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
    releaseForeignGLContext();
    bool const drawn = mProvider(uint32_t(width), uint32_t(height), double(scale), frame);
    releaseForeignGLContext();
    mRequestOpen = false;
    // The buffer must hold every row in full: 600 rows of 3200 bytes need 1,920,000 bytes. A frame
    // that falls short is dropped and the last texture stays.
    if (!drawn || frame.mPixels.size() < frame.mRowBytes * frame.mHeight)
        return;
    // g_bytes_new copies the pixels, so the texture outlives the local frame.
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

// Inside GTK's paint, with the toolkit's context current and the area's
// framebuffer bound.
bool GLView::renderDirect()
{
    GtkGLArea* const area = GTK_GL_AREA(widget());
    if (gtk_gl_area_get_error(area))
        return false;
    int const scale = gtk_widget_get_scale_factor(widget());
    auto const width = uint32_t(gtk_widget_get_width(widget()) * scale);
    auto const height = uint32_t(gtk_widget_get_height(widget()) * scale);
    GLint target = 0;
    // Read before any drawing, because the drawer or provider may bind another framebuffer.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    bool drawn = false;
    // A drawer takes precedence: the provider is not asked, even when the drawer answers false.
    if (mDrawer)
        drawn = mDrawer(width, height, double(scale), unsigned(target));
    else if (sFrame frame; mProvider && mProvider(width, height, double(scale), frame) &&
                           frame.mPixels.size() >= frame.mRowBytes * frame.mHeight)
    {
        gtk_gl_area_make_current(area);
        mDirectState->show(frame, GLuint(target));
        drawn = true;
    }
    // A drawer that bound a context of its own leaves the area's to be bound again.
    gtk_gl_area_make_current(area);
    if (!drawn)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    mRequestOpen = false;
    mNewFrame = true;
    return true;
}

void GLView::snapshot(GtkWidget* widget, void* snapshot)
{
    GLView* self = reinterpret_cast<sWidget*>(widget)->mOwner;
    if (!self || !self->mTexture)
        return;
    // The bounds are in logical units, so the device-pixel texture is fitted to the widget's
    // current size, even if that changed since the frame was made.
    graphene_rect_t const bounds =
        GRAPHENE_RECT_INIT(0, 0, float(gtk_widget_get_width(widget)), float(gtk_widget_get_height(widget)));
    gtk_snapshot_append_texture(static_cast<GtkSnapshot*>(snapshot), GDK_TEXTURE(self->mTexture), &bounds);
}

// A frame counts as shown once the window's paint that took it has ended.
void GLView::watchFrameClock(bool realized)
{
    // Letting go of the old clock first keeps repeated calls from connecting twice. The held
    // reference keeps the clock alive until the handler is disconnected.
    if (mFrameClock)
    {
        g_signal_handler_disconnect(mFrameClock, mAfterPaintId);
        g_object_unref(mFrameClock);
        mFrameClock = nullptr;
        mAfterPaintId = 0;
    }
    GdkFrameClock* const clock = realized ? gtk_widget_get_frame_clock(widget()) : nullptr;
    if (!clock)
        return;
    mFrameClock = g_object_ref(clock);
    mAfterPaintId = g_signal_connect_swapped(clock, "after-paint",
                                             G_CALLBACK(+[](GLView* self)
                                                        {
                                                            // The clock signals each paint of the window,
                                                            // including those caused by other widgets; the flag
                                                            // lets only a new frame count.
                                                            if (self->mNewFrame)
                                                                self->painted();
                                                        }),
                                             this);
}

void GLView::painted()
{
    mNewFrame = false;
    ++mFramesShown;
    // Taken before the handler runs, since a requestFrame made there restarts mRequested.
    mLastLatency = std::chrono::steady_clock::now() - mRequested;
    if (mOnFrameShown)
        mOnFrameShown();
}

} // namespace platform::toolkit
