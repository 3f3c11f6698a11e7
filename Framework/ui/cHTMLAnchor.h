#pragma once

#include "core/cString.h"
#include "io/cURI.h"

namespace zopUI
{

// A link of a page: the address it points to.
class cHTMLAnchor
{
public:
    cHTMLAnchor() = default;
    explicit cHTMLAnchor(zopIO::cURI href) : mHREF(std::move(href)) {}
    virtual ~cHTMLAnchor() = default;
    cHTMLAnchor(cHTMLAnchor const&) = default;
    cHTMLAnchor& operator=(cHTMLAnchor const&) = default;

    zopIO::cURI href() const { return mHREF; }
    void setHREF(zopIO::cURI const& href) { mHREF = href; }
    // The address's full text; empty for an empty address.
    zopCore::cString toString() const { return mHREF.isEmpty() ? zopCore::cString() : mHREF.toString(); }

private:
    zopIO::cURI mHREF;
};

} // namespace zopUI
