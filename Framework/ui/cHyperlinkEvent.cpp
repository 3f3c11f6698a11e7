/*
 * Builds the one-line text of a hyperlink event, leaving out the address and the anchor when there
 * is none.
 */
#include "ui/cHyperlinkEvent.h"

namespace zopUI
{

namespace
{
char const* actionText(HyperlinkEventAction action)
{
    // The answers kHyperlinkNotHandled and kHyperlinkAbort share the values 0 and 1, so they
    // cannot have cases of their own.
    switch (action)
    {
    case kHyperlinkActivated:
        return "Activated";
    case kHyperlinkEntered:
        return "Entered";
    case kHyperlinkExiting:
        return "Exiting";
    case kHyperlinkExited:
        return "Exited";
    }
    return "";
}
} // namespace

zopCore::cString cHyperlinkEvent::toString() const
{
    zopCore::cString text(actionText(mAction));
    text += " -";
    if (!mURI.isEmpty())
    {
        text += " URI: ";
        text += mURI.toString();
    }
    if (mAnchor)
    {
        text += " Anchor: ";
        text += mAnchor->toString();
    }
    return text;
}

} // namespace zopUI
