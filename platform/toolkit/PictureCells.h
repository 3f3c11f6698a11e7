#pragma once

#include <memory>
#include <vector>

typedef struct _GtkPicture GtkPicture;
typedef struct _GtkWidget GtkWidget;

namespace platform::toolkit
{

// 8-bit RGBA pixels, top row first.
struct sPixels
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<unsigned char> mRGBA;
};

// The pictures of a button or toggle cell drawn as a picture: the normal one,
// and those it shows while pressed and while the pointer is over it (none
// keeps the normal one). No normal picture draws nothing.
struct sCellPictures
{
    std::shared_ptr<sPixels const> mNormal;
    std::shared_ptr<sPixels const> mPressed;
    std::shared_ptr<sPixels const> mHover;
};

// A click in a picture cell, with the cell and the data it was made with.
using PictureClick = void (*)(GtkWidget* cell, void* data);

// A cell of the column views that shows its pictures at their own size,
// centred, switching to the pressed and mouse-over pictures as the pointer
// does; a click released in it is reported.
GtkWidget* newPictureCell(PictureClick clicked, void* data);
void showCellPictures(GtkWidget* cell, sCellPictures const& pictures);
// Shows the pixels in the picture; none, or no pixels, clears it.
void showPicture(GtkPicture* picture, std::shared_ptr<sPixels const> const& pixels);

} // namespace platform::toolkit
