/*
 * Keeps a toolkit tab strip in step with a tabbed pane, in both directions. The pane's signals for
 * added and removed pages and for its selection change the strip, while a tab the user picks is
 * first offered to the pane and then read back from it. The pane's selected index is thus the one
 * that counts. Until a view exists the signal handlers do nothing, because createView reads the
 * pages and the selection afresh.
 */
#include "ui/native/cNativeTabbedPane.h"

#include "platform/toolkit/TabStrip.h"
#include "ui/cTabbedPane.h"
#include "ui/native/cGtkView.h"

namespace zopUI
{

using platform::toolkit::TabStrip;

cNativeTabbedPane::cNativeTabbedPane(cTabbedPane& pane) : cNativeContainer(pane)
{
    pane.componentAdded.connect(this, [this](std::shared_ptr<cComponent> const& page, size_t index)
                                { pageAdded(page, index); });
    pane.componentRemoved.connect(this, [this](std::shared_ptr<cComponent> const&, size_t index)
                                  { pageRemoved(index); });
    pane.selectionChanged.connect(this, [this](unsigned long) { showSelection(); });
}

cNativeTabbedPane::~cNativeTabbedPane()
{
    // The pane may already be gone, and its signals with it; otherwise the lambdas, which capture
    // this, must be cut off here.
    if (auto const tabbed = pane())
    {
        tabbed->componentAdded.disconnect(this);
        tabbed->componentRemoved.disconnect(this);
        tabbed->selectionChanged.disconnect(this);
    }
}

std::shared_ptr<cTabbedPane> cNativeTabbedPane::pane() const
{
    return std::dynamic_pointer_cast<cTabbedPane>(getComponent());
}

TabStrip* cNativeTabbedPane::tabStrip() const
{
    return toolkitView<TabStrip>(*this);
}

std::unique_ptr<cNativeView> cNativeTabbedPane::createView()
{
    auto const tabbed = pane();
    if (!tabbed)
        return nullptr;
    auto strip = std::make_unique<TabStrip>();
    int index = 0;
    for (auto const& page : tabbed->getComponents())
        strip->insertTab(index++, tabbed->tabText(page).toStdString());
    Bounds const bounds = tabbed->getBounds();
    strip->setSize(bounds.width, bounds.height);
    // The tab row's height is known just once the strip exists, so the insets are set here and not
    // in the constructor.
    setInsets({kFrameEdge, strip->tabRowHeight(), kFrameEdge, kFrameEdge});
    strip->setOnTabChosen([this](int chosen) { tabChosen(chosen); });
    auto view = std::make_unique<cGtkView>(std::move(strip));
    // The strip has been moved into the view and is reached through it. The comparison also covers
    // a pane without pages, where no tab can be selected.
    if (auto* const made = view->viewAs<TabStrip>();
        made && tabbed->selectedIndex() < size_t(made->tabCount()))
        made->selectTab(int(tabbed->selectedIndex()));
    return view;
}

void cNativeTabbedPane::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    cNativeContainer::boundsChanged(bounds, old);
    if (auto* const strip = tabStrip())
        strip->setSize(bounds.width, bounds.height);
}

void cNativeTabbedPane::pageAdded(std::shared_ptr<cComponent> const& page, size_t index)
{
    auto const tabbed = pane();
    if (auto* const strip = tabStrip(); strip && tabbed)
        strip->insertTab(int(index), tabbed->tabText(page).toStdString());
}

void cNativeTabbedPane::pageRemoved(size_t index)
{
    if (auto* const strip = tabStrip(); strip && index < size_t(strip->tabCount()))
        strip->removeTab(int(index));
}

// An index past the tabs leaves the tabs as they are.
void cNativeTabbedPane::showSelection()
{
    auto const tabbed = pane();
    auto* const strip = tabStrip();
    if (strip && tabbed && tabbed->selectedIndex() < size_t(strip->tabCount()))
        strip->selectTab(int(tabbed->selectedIndex()));
}

void cNativeTabbedPane::tabChosen(int index)
{
    if (auto const tabbed = pane())
        tabbed->setSelectedIndex(static_cast<unsigned long>(index));
    showSelection();
}

} // namespace zopUI
