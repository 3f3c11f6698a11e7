#pragma once

#include "core/EventBase.h"
#include "io/cURI.h"
#include "ui/cHyperlinkEvent.h"

#include <cstdint>

namespace zopUI
{

// The answer to whether a link that wants a new window leaves the application.
enum HyperlinkNewWindowAction : int32_t
{
    // Open outside, in the desktop's browser (also when nobody answers).
    kHyperlinkOpenOutside = 0,
    // Keep it in the pane and ask the next listener.
    kHyperlinkKeepAndAskNext = 1,
    // Any other value keeps it in the pane and ends the asking.
    kHyperlinkKeep = 2,
};

enum HyperlinkErrorType : int32_t
{
    kHyperlinkErrorGeneral = 0,
    // A secure connection failed, or the page may not be loaded from the network.
    kHyperlinkErrorSecurity = 1,
};

// The hyperlink events of an HTML pane. The asking operations ask the member
// connections first, then the listener functions, each in the order they were
// added, and stop at the first answer that ends the question. While the events
// are disabled they answer their defaults without asking anybody.
class cHyperlinkEventProducer
{
public:
    cHyperlinkEventProducer() = default;
    virtual ~cHyperlinkEventProducer() = default;
    cHyperlinkEventProducer(cHyperlinkEventProducer const&) = delete;
    cHyperlinkEventProducer& operator=(cHyperlinkEventProducer const&) = delete;

    zopCore::EventBase<cHyperlinkEvent const&, HyperlinkEventAction&> abortableHyperlinkEvent;
    zopCore::EventBase<cHyperlinkEvent const&> hyperlinkEvent;
    zopCore::EventBase<zopIO::cURI const&, HyperlinkErrorType, zopIO::cURI&> hyperlinkErrorEvent;
    zopCore::EventBase<zopIO::cURI const&, HyperlinkNewWindowAction&> newWindowEvent;
    // Told whether or not the events are enabled.
    zopCore::EventBase<cHyperlinkEvent const&> alwaysToldHyperlinkEvent;

    // The action the last asked listener left; 1 aborts.
    HyperlinkEventAction fireAbortableHyperlinkEvent(cHyperlinkEvent const& event);
    void fireHyperlinkEvent(cHyperlinkEvent const& event);
    // The replacement address a listener gave; empty when none did.
    zopIO::cURI fireHyperlinkError(zopIO::cURI const& uri, HyperlinkErrorType type);
    // True: open the address outside.
    bool fireOpenURIInNewWindowCheck(zopIO::cURI const& uri);

    bool hyperlinkEventsEnabled() const { return mHyperlinkEventsEnabled; }
    void setHyperlinkEventsEnabled(bool enabled) { mHyperlinkEventsEnabled = enabled; }

private:
    bool mHyperlinkEventsEnabled = true;
};

} // namespace zopUI
