/*
 * Publishes native functions to a pane's scripts by wrapping lambdas without arguments in handlers
 * and registering them by name on the script interface. The handlers capture nothing of the object
 * that registers them: they fetch the application, the lesson pane and the product data anew on
 * each call, so a script sees the state of that moment. Functions that act instead of answering
 * return an empty Json, also when their target is absent. The destructor takes back the names in
 * kOwnedFunctions through the interface, which the object shares.
 */
#include "app/shell/cJavascriptAPI.h"

#include "app/base/QRXProperty.h"
#include "app/lessons/cLessonPage.h"
#include "app/shell/cQuoravex.h"
#include "app/shell/cURLSchemeHandler.h"
#include "app/uimanager/cUIManager.h"
#include "io/cURI.h"
#include "ui/cComponent.h"
#include "ui/cUIApplication.h"

#include <functional>
#include <utility>

namespace Quoravex
{

namespace
{
// The address the credits function shows in the lesson pane.
constexpr char kCreditsAddress[] = "about:credits";

// The functions the object removes again when it goes, in this order.
constexpr char const* kOwnedFunctions[] = {"getProduct", "getProductIdentifier", "getProductName",
                                           "getProductVersion", "checkForUpdates"};

// The UI manager's lesson pane when it takes pages; null otherwise.
cLessonPage* lessonPage()
{
    auto const manager = QRXPropertyStore::getProperty<std::shared_ptr<cUIManager>>(QRXProperty::kUIManager);
    // dynamic_cast passes null through, so a missing view and a view that is no cLessonPage both
    // end as null and callers need a single test.
    return manager ? dynamic_cast<cLessonPage*>(manager->getLessonView().get()) : nullptr;
}

// A handler that ignores the script's arguments.
zopUI::cJavascriptInterface::Handler handler(std::function<json11::Json()> result)
{
    return [result = std::move(result)](json11::Json const&, zopCore::cString&) { return result(); };
}

std::string text(zopCore::cString const& value)
{
    return value.toStdString();
}
} // namespace

cJavascriptAPI::cJavascriptAPI(std::shared_ptr<zopUI::cJavascriptInterface> scriptInterface,
                               std::vector<zopCore::cString> origins)
    : mJavascriptInterface(std::move(scriptInterface))
{
    // The reference captures hold only because add is called inside the constructor; each
    // registered handler owns its own lambda.
    auto const add = [&](char const* name, std::function<json11::Json()> result)
    { mJavascriptInterface->registerJavaScriptFunction(name, handler(std::move(result)), origins, false); };
    add("getProduct",
        []
        {
            return json11::Json::object{{"version", text(productVersion())},
                                        {"name", text(productName())},
                                        {"identifier", text(productIdentifier())}};
        });
    add("getProductIdentifier", [] { return text(productIdentifier()); });
    add("getProductName", [] { return text(productName()); });
    add("getProductVersion", [] { return text(productVersion()); });
    add("showCEFCredits",
        []
        {
            if (auto* const page = lessonPage())
                page->showPage(zopIO::cURI(kCreditsAddress));
            return json11::Json();
        });
    add("indexLoaded",
        []
        {
            if (auto* const page = lessonPage())
                page->indexLoaded();
            return json11::Json();
        });
    add("checkForUpdates",
        []
        {
            // A missing application and one that is not a cUIApplication both give null here, and
            // the call then does nothing.
            if (auto const application =
                    std::dynamic_pointer_cast<zopUI::cUIApplication>(zopCore::cApplication::getApplication()))
                application->checkForUpdates();
            return json11::Json();
        });
}

cJavascriptAPI::~cJavascriptAPI()
{
    // A new function whose lambda uses this object must be listed in kOwnedFunctions, or scripts
    // could still call it after the object is gone.
    for (char const* name : kOwnedFunctions)
        mJavascriptInterface->removeJavascriptFunction(name);
}

std::vector<zopCore::cString> cJavascriptAPI::lessonOrigins()
{
    if (!QRXPropertyStore::hasProperty(QRXProperty::kLessonIndexAddress))
        return {};
    zopIO::cURI const address(
        QRXPropertyStore::getProperty<zopCore::cString>(QRXProperty::kLessonIndexAddress));
    // The scheme is compared without regard to case, so HTTPS passes like https, while http or a
    // missing host gives the same empty list as no address at all.
    if (!address.getScheme().equalsIgnoreCase("https") || address.getHost().isEmpty())
        return {};
    return {address.getHost()};
}

zopCore::cString cJavascriptAPI::productIdentifier()
{
    return zopCore::cString(cURLSchemeHandler::getApplicationId(cURLSchemeHandler::kDesktopEntry));
}

zopCore::cString cJavascriptAPI::productVersion()
{
    auto const application = zopCore::cApplication::getApplication();
    // Scripts get the text "0" while there is no application object.
    return application ? application->applicationVersion().toString(1) : zopCore::cString("0");
}

zopCore::cString cJavascriptAPI::productName()
{
    return cQuoravex::getInstance()->getProductName();
}

} // namespace Quoravex
