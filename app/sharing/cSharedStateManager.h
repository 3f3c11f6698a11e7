#pragma once

#include "io/cURI.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quoravex
{

class cState;

// Shares application states as links of the sharing web service and opens such
// links. One manager per application, published under QRXProperty
// kSharedStateManager; every operation is called on the main thread.
class cSharedStateManager
{
public:
    using LoadDone = std::function<void(bool applied, std::shared_ptr<cState> state)>;
    using LinkDone = std::function<void(zopIO::cURI const& link)>;

    virtual ~cSharedStateManager() = default;

    // Captures the running application into a new state and shares it.
    virtual bool shareCurrentState() = 0;
    // Opens a share link: downloads its state and applies the parts the options
    // (ApplyStateOptions) select inside one undo group. done (may be empty) hears
    // (true, state) after a ready state was applied, (false, state) after an
    // unusable one was opened anyway, and (false, null) when the user cancelled.
    // An empty link does nothing.
    virtual void loadSharedState(zopIO::cURI const& link, int options, LoadDone done) = 0;
    // Shares one state (false for a null one); true once it has its link.
    virtual bool share(std::shared_ptr<cState> const& state) = 0;
    // Shares every state of the list that has no link yet; true when all have one.
    virtual bool shareStates(std::vector<std::shared_ptr<cState>> const& states) = 0;
    // Asks the user for a link (or a six-character identifier); done (may be
    // empty) gets the link, or an empty link when the user cancelled. With load
    // set the link is opened first.
    virtual void askUserForShareURL(LinkDone done, bool load) = 0;
};

} // namespace Quoravex
