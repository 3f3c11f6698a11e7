/*
 * Builds the window style from the component and keeps the title and status bar in step with the
 * frame's signals. The bar is a label in the content view plus a bottom inset, and updateStatusBar
 * creates, changes or removes both together. It runs when the window is about to show and on each
 * status text change, while boundsChanged only places an existing label again. The label lives no
 * longer than the window is displayable.
 */
#include "ui/native/cNativeFrame.h"

#include "imaging/cImage.h"
#include "platform/toolkit/FrameContainer.h"
#include "platform/toolkit/Snapshot.h"
#include "ui/native/GtkImages.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

namespace zopUI
{

namespace
{
// A component that is no cWindow counts as not closable. The result goes to the base constructor,
// so this cannot be a member that reads the peer.
unsigned frameStyle(cComponent& frame)
{
    auto const* window = dynamic_cast<cWindow*>(&frame);
    unsigned const closable = window && window->isClosable() ? unsigned(cGtkWindow::kClosable) : 0u;
    return cGtkWindow::kTitled | closable | cGtkWindow::kMinimizable | cGtkWindow::kResizable;
}
} // namespace

cNativeFrame::cNativeFrame(cComponent& frame) : cGtkWindow(frame, frameStyle(frame))
{
    // For a component that is no cFrame nothing is connected; getFrame then gives null, so the
    // shown title stays empty and no status bar appears.
    if (auto* model = dynamic_cast<cFrame*>(&frame))
    {
        model->titleVisibleChanged.connect(this, [this](bool) { applyTitle(); });
        model->statusTextChanged.connect(this, [this](zopCore::cString const&) { updateStatusBar(); });
    }
}

cNativeFrame::~cNativeFrame()
{
    if (auto frame = getFrame())
    {
        frame->titleVisibleChanged.disconnect(this);
        frame->statusTextChanged.disconnect(this);
    }
    if (mStatusField)
        mStatusField->removeFromSuperview();
}

std::shared_ptr<cFrame> cNativeFrame::getFrame() const
{
    return std::dynamic_pointer_cast<cFrame>(getComponent());
}

// The desktop shows no title where the frame hides it.
zopCore::cString cNativeFrame::shownTitle() const
{
    auto const frame = getFrame();
    return frame && frame->isTitleVisible() ? frame->getTitle() : zopCore::cString();
}

std::shared_ptr<zopImaging::cImage> cNativeFrame::createWindowImage(int width)
{
    auto* const window = getToolkitWindow();
    if (!window)
        return nullptr;
    auto* const widget = GTK_WIDGET(window->gtkWindow());
    int const shownWidth = gtk_widget_get_width(widget);
    int const shownHeight = gtk_widget_get_height(widget);
    if (shownWidth <= 0 || shownHeight <= 0)
        return nullptr;
    int const scale = gtk_widget_get_scale_factor(widget);
    int const capturedWidth = shownWidth * scale;
    int const targetWidth = width > 0 ? width : capturedWidth;
    // The height follows the window's proportions. A window of 800 by 600 at scale 2 is captured
    // as 1600 by 1200, so a width of 400 gives a height of 300; a width of 0 or less keeps the
    // full 1600 by 1200.
    int const targetHeight = int(double(shownHeight * scale) * targetWidth / capturedWidth);
    return imageOfTexture(platform::toolkit::snapshotWidget(widget, targetWidth, targetHeight).get());
}

void cNativeFrame::displayableWillChange(bool& displayable)
{
    // The base goes first because it can change the flag through the reference.
    cGtkWindow::displayableWillChange(displayable);
    if (displayable)
        updateStatusBar();
}

void cNativeFrame::displayableChanged(bool displayable)
{
    if (!displayable && mStatusField)
    {
        // The label leaves the content view before the base handles the change; the next show
        // builds a new one.
        mStatusField->removeFromSuperview();
        mStatusField.reset();
    }
    cGtkWindow::displayableChanged(displayable);
}

void cNativeFrame::updateStatusBar()
{
    auto const frame = getFrame();
    auto* const content = toolkitView<platform::toolkit::FrameContainer>(*this);
    if (!frame || !content)
        return;
    zopCore::cString const text = frame->getStatusText();
    if (text.isEmpty())
    {
        setInsets({});
        if (mStatusField)
            mStatusField->removeFromSuperview();
        mStatusField.reset();
        return;
    }
    setInsets({0, 0, 0, kStatusBarHeight});
    if (!mStatusField)
    {
        mStatusField = std::make_unique<platform::toolkit::Label>(std::string());
        content->addSubview(*mStatusField);
        // A new label has no place yet, and boundsChanged may not come until the next resize.
        placeStatusField(frame->getBounds().width);
    }
    mStatusField->setText(text.toStdString());
}

// 15 points from the left edge and 7 short of the right, 4 above the bottom.
void cNativeFrame::placeStatusField(int width)
{
    // A width of 300 gives a label 278 wide that ends at 293. Its 14 units of height from 4 to 18
    // fit in the bar's 22.
    if (mStatusField)
        mStatusField->setFrame({15, 4, double(width - 22), 14});
}

void cNativeFrame::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    cGtkWindow::boundsChanged(bounds, old);
    placeStatusField(bounds.width);
}

} // namespace zopUI
