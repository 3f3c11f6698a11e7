/*
 * Builds GTK picture widgets that act as buttons, and uploads raw pixels into them. Each widget
 * carries its own heap state: the pictures, two pointer flags and the click callback with its
 * data. The gesture and motion handlers flip a flag and redraw from that state, while
 * showCellPictures replaces the pictures and redraws the same way. Both routes end in showPicture,
 * which makes a new texture at each change.
 */
#include "platform/toolkit/PictureCells.h"

#include <gtk/gtk.h>

namespace platform::toolkit
{
namespace
{
// The pictures of a picture cell, the state it is in and whom it tells of clicks.
struct sPictureCell
{
    sCellPictures mPictures;
    bool mInside = false;
    bool mDown = false;
    PictureClick mClicked = nullptr;
    void* mData = nullptr;
};
char const* const kPictureCellKey = "qrx-picture-cell";

// Only for widgets from newPictureCell: the stored pointer is dereferenced without a check.
sPictureCell& pictureCell(GtkWidget* cell)
{
    return *static_cast<sPictureCell*>(g_object_get_data(G_OBJECT(cell), kPictureCellKey));
}

// Pressed wins over the pointer inside; a state without a picture shows the normal one.
void showPictureState(GtkWidget* cell)
{
    sPictureCell const& state = pictureCell(cell);
    sCellPictures const& pictures = state.mPictures;
    // Held down with the pointer inside but with no pressed picture, a cell falls to its hover
    // picture before the normal one.
    auto const& shown = state.mDown && pictures.mPressed   ? pictures.mPressed
                        : state.mInside && pictures.mHover ? pictures.mHover
                                                           : pictures.mNormal;
    showPicture(GTK_PICTURE(cell), shown);
}

// The controller must already be attached to a picture cell, since the cell is found through it.
void setPictureState(GtkEventController* controller, bool sPictureCell::*flag, bool value)
{
    GtkWidget* cell = gtk_event_controller_get_widget(controller);
    pictureCell(cell).*flag = value;
    showPictureState(cell);
}
} // namespace

// The callback must not be null, as a release calls it unconditionally.
GtkWidget* newPictureCell(PictureClick clicked, void* data)
{
    GtkWidget* picture = gtk_picture_new();
    gtk_picture_set_can_shrink(GTK_PICTURE(picture), FALSE);
    // Centring keeps the widget from being stretched over a larger cell; the line above only stops
    // it shrinking.
    gtk_widget_set_halign(picture, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(picture, GTK_ALIGN_CENTER);
    auto* state = new sPictureCell;
    state->mClicked = clicked;
    state->mData = data;
    // The widget owns the state, which is deleted with it.
    g_object_set_data_full(G_OBJECT(picture), kPictureCellKey, state,
                           [](gpointer held) { delete static_cast<sPictureCell*>(held); });
    GtkGesture* click = gtk_gesture_click_new();
    g_signal_connect(click, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double, double, gpointer) {
                         setPictureState(GTK_EVENT_CONTROLLER(gesture), &sPictureCell::mDown, true);
                     }),
                     nullptr);
    g_signal_connect(click, "released",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double, double, gpointer)
                                {
                                    auto* controller = GTK_EVENT_CONTROLLER(gesture);
                                    setPictureState(controller, &sPictureCell::mDown, false);
                                    GtkWidget* cell = gtk_event_controller_get_widget(controller);
                                    sPictureCell const& clickedCell = pictureCell(cell);
                                    // Called last, when the pressed flag is cleared and the
                                    // picture redrawn.
                                    clickedCell.mClicked(cell, clickedCell.mData);
                                }),
                     nullptr);
    // A stopped gesture drops the pressed picture without reporting a click.
    g_signal_connect(click, "stopped", G_CALLBACK(+[](GtkGestureClick* gesture, gpointer) {
                         setPictureState(GTK_EVENT_CONTROLLER(gesture), &sPictureCell::mDown, false);
                     }),
                     nullptr);
    gtk_widget_add_controller(picture, GTK_EVENT_CONTROLLER(click));
    GtkEventController* motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "enter",
                     G_CALLBACK(+[](GtkEventController* controller, double, double, gpointer)
                                { setPictureState(controller, &sPictureCell::mInside, true); }),
                     nullptr);
    g_signal_connect(motion, "leave", G_CALLBACK(+[](GtkEventController* controller, gpointer) {
                         setPictureState(controller, &sPictureCell::mInside, false);
                     }),
                     nullptr);
    gtk_widget_add_controller(picture, motion);
    return picture;
}

void showCellPictures(GtkWidget* cell, sCellPictures const& pictures)
{
    // The pointer flags stay, so new pictures under a resting pointer start with the hover one.
    pictureCell(cell).mPictures = pictures;
    showPictureState(cell);
}

void showPicture(GtkPicture* picture, std::shared_ptr<sPixels const> const& pixels)
{
    if (!pixels || pixels->mWidth <= 0 || pixels->mHeight <= 0)
    {
        gtk_picture_set_paintable(picture, nullptr);
        return;
    }
    // The bytes are copied, so the texture does not depend on the life of the pixels.
    GBytes* bytes = g_bytes_new(pixels->mRGBA.data(), pixels->mRGBA.size());
    // Rows are tightly packed: 16 by 16 pixels give a stride of 64 and need 1024 bytes.
    GdkTexture* texture = gdk_memory_texture_new(pixels->mWidth, pixels->mHeight, GDK_MEMORY_R8G8B8A8, bytes,
                                                 static_cast<gsize>(pixels->mWidth) * 4);
    g_bytes_unref(bytes);
    gtk_picture_set_paintable(picture, GDK_PAINTABLE(texture));
    // The picture holds its own reference.
    g_object_unref(texture);
}

} // namespace platform::toolkit
