#include "ui/cTabbedPane.h"

#include "ui/cCardLayoutManager.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

cTabbedPane::cTabbedPane() : cContainer(false), mCards(std::make_shared<cCardLayoutManager>())
{
    componentRemoved.addConnection(this, &cTabbedPane::onPageRemoved);
}

cTabbedPane::~cTabbedPane()
{
    componentRemoved.removeConnection(this, &cTabbedPane::onPageRemoved);
}

// The card layout needs the pane in a shared pointer, so it is installed here
// rather than in the constructor.
void cTabbedPane::initialize()
{
    cContainer::initialize();
    if (getLayoutManager() != mCards)
        setLayoutManager(mCards);
}

void cTabbedPane::setLayoutManager(std::shared_ptr<cLayoutManager> manager)
{
    auto cards = std::dynamic_pointer_cast<cCardLayoutManager>(manager);
    if (!cards)
        return;
    mCards = cards;
    cards->setVisibleComponent(mSelectedIndex);
    cContainer::setLayoutManager(std::move(cards));
}

void cTabbedPane::addTab(ComponentPtr const& component, zopCore::cString const& title)
{
    insertTab(getComponents().size(), component, title);
}

void cTabbedPane::insertTab(size_t index, ComponentPtr const& component, zopCore::cString const& title)
{
    if (!component || index > getComponents().size())
        return;
    mTitles.emplace(component, title);
    addComponent(component, index);
    // Keeps the selected page selected; no selection (-1, unsigned) wraps to 0.
    if (mSelectedIndex >= index)
        setSelectedIndex(mSelectedIndex + 1);
}

zopCore::cString cTabbedPane::tabText(ComponentPtr const& component) const
{
    auto const found = mTitles.find(component);
    return found == mTitles.end() ? zopCore::cString() : found->second;
}

void cTabbedPane::setSelectedIndex(unsigned long index)
{
    if (index == mSelectedIndex)
        return;
    selectionChanging.fire(index, mSelectedIndex);
    if (index == mSelectedIndex)
        return;
    mSelectedIndex = index;
    selectionChanged.fire(index);
    mCards->setVisibleComponent(index);
}

void cTabbedPane::selectComponent(ComponentPtr const& component)
{
    size_t const index = getComponentIndex(component);
    if (index != kAppend)
        setSelectedIndex(index);
}

// A removed page gives up its title, which would otherwise keep it alive.
void cTabbedPane::onPageRemoved(ComponentPtr const& component, size_t)
{
    mTitles.erase(component);
}

std::shared_ptr<cNativeComponent> cTabbedPane::createNativeComponent()
{
    return cNativeComponentFactory::get().createTabbedPane(*this);
}

} // namespace zopUI
