/*
 * Forwards page operations to the peer, which is looked up anew on each call, and answers with
 * empty values while there is none. An address set before the peer exists waits in mPendingURI
 * until initialize hands it over.
 */
#include "ui/cHTMLPane.h"

#include "ui/SetterPatterns.h"
#include "ui/cHTMLPanePeer.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

cHTMLPane::cHTMLPane() : cComponent(false) {}

cHTMLPane::~cHTMLPane() = default;

void cHTMLPane::initialize()
{
    cComponent::initialize();
    // A handler set earlier is kept. Otherwise the pointer made here shares ownership with the
    // peer, which therefore lives at least as long as it is the handler. This comes before the
    // waiting address, so that load finds a handler in place.
    if (!mNavigationHandler)
        if (auto peer = getHTMLPanePeer())
            setNavigationHandler(NavigationHandlerPtr(peer, static_cast<cNavigationHandler*>(peer.get())));
    // The exchange empties the field before setPage runs; should there still be no peer, setPage
    // stores the address again.
    if (!mPendingURI.isEmpty())
        setPage(std::exchange(mPendingURI, {}));
}

std::shared_ptr<cNativeComponent> cHTMLPane::createNativeComponent()
{
    return cNativeComponentFactory::get().createHTMLPane(*this);
}

void cHTMLPane::callJavaScript(zopCore::cString const& script, Completion completion)
{
    // Without a peer the completion is dropped uncalled.
    if (auto peer = getHTMLPanePeer())
        peer->callJavaScript(script, std::move(completion));
}

void cHTMLPane::setPage(zopIO::cURI const& uri)
{
    if (auto peer = getHTMLPanePeer())
        peer->setPage(uri);
    else
        mPendingURI = uri;
}

zopIO::cURI cHTMLPane::page() const
{
    auto peer = getHTMLPanePeer();
    return peer ? peer->page() : zopIO::cURI();
}

zopCore::cString cHTMLPane::text() const
{
    auto peer = getHTMLPanePeer();
    return peer ? peer->text() : zopCore::cString();
}

bool cHTMLPane::isLoaded() const
{
    auto peer = getHTMLPanePeer();
    return peer && peer->isLoaded();
}

void cHTMLPane::reload()
{
    if (auto peer = getHTMLPanePeer())
        peer->reload(false);
}

void cHTMLPane::setNavigationHandler(NavigationHandlerPtr handler)
{
    if (handler == mNavigationHandler)
        return;
    // Listeners already find the new handler in place, while the local pointer keeps the previous
    // one alive until they return.
    NavigationHandlerPtr old = std::exchange(mNavigationHandler, std::move(handler));
    navigationHandlerChanged.fire(mNavigationHandler, old);
}

void cHTMLPane::setUserAgent(zopCore::cString const& suffix)
{
    changeProperty(mUserAgent, suffix, userAgentChanged);
}

void cHTMLPane::addPostParameter(zopCore::cString const& name, zopCore::cString const& value)
{
    mPostParameters.emplace(name, value);
}

std::shared_ptr<cHTMLPanePeer> cHTMLPane::getHTMLPanePeer() const
{
    // Null without a peer and also for a peer of another type; callers treat both alike.
    return std::dynamic_pointer_cast<cHTMLPanePeer>(getNativeComponent());
}

} // namespace zopUI
