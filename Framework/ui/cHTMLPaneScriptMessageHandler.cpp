/*
 * Takes what page scripts post, runs the named function through the pane and sends back a script
 * that settles the page's promise. A message is checked in stages: name and page, then body and
 * promiseId, then arguments. Until a string promiseId is found there is nothing to answer to, so
 * refusals before that point are silent, while later failures are reported to the page.
 */
#include "ui/cHTMLPaneScriptMessageHandler.h"

#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "ui/HTMLPaneRules.h"
#include "ui/cHTMLPane.h"
#include "ui/cHTMLPanePeer.h"
#include "utilities/cSystemLog.h"

#include <optional>

namespace zopUI
{

namespace
{
// The posted value as an object; nothing when it is not JSON or not an object.
std::optional<json11::Json> parseBody(std::string const& body)
{
    try
    {
        json11::Json value = zopIO::parseJSONString(body);
        if (value.is_object())
            return value;
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return std::nullopt;
}

std::string numberText(json11::Json const& value)
{
    // A page may post any number: one no line number can be (1e300, NaN) is 0.
    if (value.is_number())
    {
        double const number = value.number_value();
        // The bounds lie just inside the range of long long (about 9.22e18), beyond which the cast
        // is undefined. NaN fails both comparisons and gives 0; 12.9 is cut to 12.
        bool const representable = number > -9.2e18 && number < 9.2e18;
        return std::to_string(representable ? static_cast<long long>(number) : 0LL);
    }
    // atoll reads the leading digits, so "12px" gives 12 and "abc" gives 0.
    if (value.is_string())
        return std::to_string(std::atoll(value.string_value().c_str()));
    return "0";
}

// The call's arguments: null when absent; nothing when they are not JSON text.
std::optional<json11::Json> parseArguments(json11::Json const& args)
{
    // A missing "args" key reads as null in json11, so absent, null and empty text all mean a call
    // without arguments.
    if (args.is_null())
        return json11::Json();
    if (!args.is_string())
        return std::nullopt;
    if (args.string_value().empty())
        return json11::Json();
    try
    {
        return zopIO::parseJSONString(args.string_value());
    }
    catch (zopCore::cExceptionBase const&)
    {
        return std::nullopt;
    }
}
} // namespace

void cHTMLPaneScriptMessageHandler::didReceiveScriptMessage(zopCore::cString const& name,
                                                            std::string const& body, zopIO::cURI const& page)
{
    // Handled before the pane is looked up, so script errors are logged without any registered
    // function.
    if (name == cJavascriptInterface::kLogErrorHandlerName)
    {
        logError(body);
        return;
    }
    auto pane = mPeer.getHTMLPane();
    if (!pane || !pane->hasRegisteredJavascriptFunction(name, page))
        return;
    auto const message = parseBody(body);
    if (!message || !(*message)["promiseId"].is_string())
        return;
    std::string const promiseId = (*message)["promiseId"].string_value();
    auto const arguments = parseArguments((*message)["args"]);
    if (!arguments)
    {
        mPeer.callJavaScript(failureAnswer(promiseId, "The arguments are not valid JSON."), {});
        return;
    }
    zopCore::cString error;
    json11::Json const result = pane->handleJavascriptFunction(page, name, *arguments, error);
    // The result travels as JSON text inside a string literal, so a returned object reaches
    // resolvePromise as text, not as an object. A non-empty error discards the result.
    std::string const answer = error.isEmpty() ? successAnswer(promiseId, result.dump())
                                               : failureAnswer(promiseId, error.toStdString());
    mPeer.callJavaScript(answer, {});
}

std::string cHTMLPaneScriptMessageHandler::successAnswer(std::string const& promiseId,
                                                         std::string const& data)
{
    return "zopAPI.resolvePromise(" + javascriptStringLiteral(promiseId) + ", " +
           javascriptStringLiteral(data) + ", null);";
}

std::string cHTMLPaneScriptMessageHandler::failureAnswer(std::string const& promiseId,
                                                         std::string const& error)
{
    return "zopAPI.resolvePromise(" + javascriptStringLiteral(promiseId) + ", null, " +
           javascriptStringLiteral(error) + ");";
}

void cHTMLPaneScriptMessageHandler::logError(std::string const& body)
{
    auto const message = parseBody(body);
    if (!message)
        return;
    // Text fields that are missing or not strings read as empty, and missing numbers as 0, so a
    // partial report still produces a line.
    json11::Json const& fields = *message;
    zopUtilities::cSystemLog().log(
        zopCore::cString(logSafeText(fields["url"].string_value(), kLogTextLimit) + ": " +
                         logSafeText(fields["msg"].string_value(), kLogTextLimit) + " - " +
                         numberText(fields["lineNo"]) + ":" + numberText(fields["columnNo"])));
}

} // namespace zopUI
