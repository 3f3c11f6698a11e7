#pragma once

#include "app/lessons/cLessonView.h"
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

    virtual void showPage(zopIO::cURI const& address) = 0;
    virtual void indexLoaded() {}
};

// The main window's lesson pane: the lesson view, taking the pages its scripts ask for.
class cMainLessonView : public cLessonView, public cLessonPage
{
public:
    using cLessonView::cLessonView;

    // Once: a container initializes the children it holds again while it has no
    // native peer, and the lesson view connects its pane and window only once.
    void initialize() override
    {
        if (mInitialized)
            return;
        mInitialized = true;
        cLessonView::initialize();
    }
    void showPage(zopIO::cURI const& address) override { setPage(address); }
    void indexLoaded() override { onIndexLoaded(); }

private:
    bool mInitialized = false;
};

} // namespace Quoravex
