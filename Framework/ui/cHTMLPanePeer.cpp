/*
 * Keeps the page state that the navigation delegate reports and follows the pane's hyperlink
 * events from construction to destruction, so that the address changes when a page is entered.
 */
#include "ui/cHTMLPanePeer.h"

#include "ui/cHTMLPane.h"
#include "ui/cHyperlinkEvent.h"

namespace zopUI
{

cHTMLPanePeer::cHTMLPanePeer(cHTMLPane& pane) : cNativeComponent(pane)
{
    pane.hyperlinkEvent.addConnection(this, &cHTMLPanePeer::hyperlinkEventPerformed);
}

cHTMLPanePeer::~cHTMLPanePeer()
{
    // The pane may be gone before its peer; its connections need no removal then.
    if (auto pane = getHTMLPane())
        pane->hyperlinkEvent.removeConnection(this, &cHTMLPanePeer::hyperlinkEventPerformed);
}

std::shared_ptr<cHTMLPane> cHTMLPanePeer::getHTMLPane() const
{
    return std::dynamic_pointer_cast<cHTMLPane>(getComponent());
}

void cHTMLPanePeer::setDocumentComplete(bool complete, zopCore::cString const& source)
{
    mDocumentComplete = complete;
    mPageSource = source;
}

void cHTMLPanePeer::setIsLoaded(bool loaded)
{
    // Repeated calls with the same value stay silent, so listeners hear real changes only.
    if (loaded == mLoaded)
        return;
    mLoaded = loaded;
    if (auto pane = getHTMLPane())
        pane->loadedChanged.fire(loaded);
}

void cHTMLPanePeer::hyperlinkEventPerformed(cHyperlinkEvent const& event)
{
    if (event.getAction() == kHyperlinkEntered)
        mCurrentURI = event.getURI();
}

} // namespace zopUI
