#include "ui/native/cNativeAboutWindow.h"

namespace zopUI
{

cNativeAboutWindow::cNativeAboutWindow(cComponent& window) : cGtkWindow(window, 0)
{
    if (auto* model = dynamic_cast<cAboutWindow*>(&window))
        model->activeChanged.connect(activeKey(), [this](bool active) { activeChanged(active); });
}

cNativeAboutWindow::~cNativeAboutWindow()
{
    if (auto window = getWindow())
        window->activeChanged.disconnect(activeKey());
}

void cNativeAboutWindow::showAboutWindow()
{
    if (auto window = getWindow())
    {
        window->setVisible(true);
        window->setDisplayable(true);
    }
}

void cNativeAboutWindow::hideAboutWindow()
{
    if (auto window = getWindow())
    {
        window->setVisible(false);
        window->setDisplayable(false);
    }
}

void cNativeAboutWindow::visibleChanged(bool visible)
{
    cGtkWindow::visibleChanged(visible);
    if (visible && getToolkitWindow())
    {
        toFront();
        repaint();
    }
}

// The window's own peer brings an activated window to the front; losing the
// active state hides a window that hides when inactive.
void cNativeAboutWindow::activeChanged(bool active)
{
    auto const window = std::dynamic_pointer_cast<cAboutWindow>(getWindow());
    if (!active && window && window->hidesWhenInactive())
        window->setVisible(false);
}

} // namespace zopUI
