/*
 * Puts an HTML pane's questions and notices to its listeners. Each question starts from a default
 * answer that listeners change by reference, and the function passed to fire tells whether the
 * asking goes on.
 */
#include "ui/cHyperlinkEventProducer.h"

namespace zopUI
{

HyperlinkEventAction cHyperlinkEventProducer::fireAbortableHyperlinkEvent(cHyperlinkEvent const& event)
{
    HyperlinkEventAction action = kHyperlinkNotHandled;
    if (mHyperlinkEventsEnabled)
        abortableHyperlinkEvent.fire([&] { return action == kHyperlinkNotHandled; }, event, action);
    return action;
}

void cHyperlinkEventProducer::fireHyperlinkEvent(cHyperlinkEvent const& event)
{
    // Fired ahead of the enabled test, so these listeners hear the event even while the others are
    // silenced.
    alwaysToldHyperlinkEvent.fire(event);
    if (mHyperlinkEventsEnabled)
        hyperlinkEvent.fire(event);
}

zopIO::cURI cHyperlinkEventProducer::fireHyperlinkError(zopIO::cURI const& uri, HyperlinkErrorType type)
{
    zopIO::cURI replacement;
    if (mHyperlinkEventsEnabled)
        hyperlinkErrorEvent.fire([&] { return replacement.isEmpty(); }, uri, type, replacement);
    return replacement;
}

bool cHyperlinkEventProducer::fireOpenURIInNewWindowCheck(zopIO::cURI const& uri)
{
    HyperlinkNewWindowAction action = kHyperlinkOpenOutside;
    if (!mHyperlinkEventsEnabled)
        return true;
    // An answer of 1 passes the question on; 0 and 2 end it, and only 0 yields true.
    newWindowEvent.fire([&] { return action == kHyperlinkKeepAndAskNext; }, uri, action);
    return action == kHyperlinkOpenOutside;
}

} // namespace zopUI
