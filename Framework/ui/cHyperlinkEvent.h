#pragma once

#include "core/cString.h"
#include "io/cURI.h"
#include "ui/cHTMLAnchor.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

// What happened to a link or a page of an HTML pane. Listeners of the asking
// hyperlink event answer with the same type: 0 passes the question on, 1
// aborts the navigation, any other value ends the asking.
enum HyperlinkEventAction : int32_t
{
    kHyperlinkActivated = 0,
    kHyperlinkEntered = 1,
    kHyperlinkExiting = 2,
    kHyperlinkExited = 3,

    kHyperlinkNotHandled = 0,
    kHyperlinkAbort = 1,
};

// A link activated in an HTML pane, or the pane leaving or entering a page.
class cHyperlinkEvent
{
public:
    using AnchorPtr = std::shared_ptr<cHTMLAnchor>;

    cHyperlinkEvent(HyperlinkEventAction action, zopIO::cURI uri, zopIO::cURI targetURI = {})
        : mURI(std::move(uri)), mAction(action), mTargetURI(std::move(targetURI))
    {
    }
    cHyperlinkEvent(HyperlinkEventAction action, zopIO::cURI uri, AnchorPtr anchor)
        : mURI(std::move(uri)), mAction(action), mAnchor(std::move(anchor))
    {
    }
    virtual ~cHyperlinkEvent() = default;
    cHyperlinkEvent(cHyperlinkEvent const&) = default;
    cHyperlinkEvent& operator=(cHyperlinkEvent const&) = default;

    zopIO::cURI getURI() const { return mURI; }
    HyperlinkEventAction getAction() const { return mAction; }
    // The page about to be opened (with "Exiting"); empty otherwise.
    zopIO::cURI getTargetURI() const { return mTargetURI; }
    AnchorPtr getAnchor() const { return mAnchor; }

    // "Exited - URI: <uri> Anchor: <href>"; the target is not printed.
    zopCore::cString toString() const;

private:
    zopIO::cURI mURI;
    HyperlinkEventAction mAction;
    zopIO::cURI mTargetURI;
    AnchorPtr mAnchor;
};

} // namespace zopUI
