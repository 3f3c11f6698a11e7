#pragma once

#include "core/cString.h"
#include "ui/cJavascriptInterface.h"

#include <memory>
#include <vector>

namespace Quoravex
{

// The application's functions for the scripts of an HTML pane: the product
// identity, the credits page, the index-loaded notice and the update check. One
// object per pane, registering on the pane's script interface for as long as it
// lives; the credits and index-loaded functions stay registered after it, as
// they use nothing of it.
//
// The functions answer the pages the origins allow: without origins only the
// application's own pages (files of its resource folder); a pane showing the
// lesson site passes lessonOrigins().
class cJavascriptAPI
{
public:
    explicit cJavascriptAPI(std::shared_ptr<zopUI::cJavascriptInterface> scriptInterface,
                            std::vector<zopCore::cString> origins = {});
    virtual ~cJavascriptAPI();

    cJavascriptAPI(cJavascriptAPI const&) = delete;
    cJavascriptAPI& operator=(cJavascriptAPI const&) = delete;

    // The host of the configured lesson index address (an https address), else none.
    static std::vector<zopCore::cString> lessonOrigins();
    // The identifier of the product, its version text and name.
    static zopCore::cString productIdentifier();
    static zopCore::cString productVersion();
    static zopCore::cString productName();

private:
    std::shared_ptr<zopUI::cJavascriptInterface> mJavascriptInterface;
};

} // namespace Quoravex
