#pragma once

#include "io/cURI.h"

namespace Quoravex
{

// What page scripts ask of the lesson pane: showing an address and hearing that
// the lesson index page has loaded. The lesson pane the UI manager holds
// implements it.
class cLessonPage
{
public:
    virtual ~cLessonPage() = default;

    virtual void setPage(zopIO::cURI const& address) = 0;
    virtual void indexLoaded() {}
};

} // namespace Quoravex
