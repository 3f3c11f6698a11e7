#include "networking/cCurlRequest.h"

#include "core/SystemReason.h"
#include "core/cExceptionBase.h"
#include "networking/HTTPStatusCode.h"
#include "networking/cTransferSettings.h"
#include "platform/system/Proxy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <strings.h>

namespace zopNetworking
{

namespace
{

constexpr long kMaximumRedirects = 5;
// Larger reads than libcurl's 16 KiB default cut the calls per megabyte.
constexpr long kReceiveBufferSize = 256 * 1024;

void initialiseLibcurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    {
        text.remove_suffix(1);
    }
    return text;
}

bool isSecretHeader(std::string_view name)
{
    static char const* const kSecret[] = {"Authorization", "Proxy-Authorization",  "Cookie",
                                          "Set-Cookie",    "X-Amz-Security-Token", "X-Api-Key"};
    for (char const* secret : kSecret)
    {
        if (name.size() == std::string_view(secret).size() &&
            ::strncasecmp(name.data(), secret, name.size()) == 0)
        {
            return true;
        }
    }
    return false;
}

// Header blocks as libcurl logs them, with the values of credential headers
// replaced, line by line.
std::string maskSecrets(std::string_view block)
{
    std::string masked;
    while (!block.empty())
    {
        size_t const end = block.find('\n');
        std::string_view line = block.substr(0, end == std::string_view::npos ? block.size() : end + 1);
        block.remove_prefix(line.size());
        size_t const colon = line.find(':');
        if (colon != std::string_view::npos && isSecretHeader(trim(line.substr(0, colon))))
        {
            masked.append(line.substr(0, colon)).append(": ****\n");
        }
        else
        {
            masked.append(line);
        }
    }
    return masked;
}

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void*)
{
    char const* prefix = nullptr;
    switch (type)
    {
    case CURLINFO_TEXT:
        prefix = "* ";
        break;
    case CURLINFO_HEADER_IN:
        prefix = "< ";
        break;
    case CURLINFO_HEADER_OUT:
        prefix = "> ";
        break;
    default:
        return 0; // bodies and TLS records are not logged
    }
    std::string const text = maskSecrets(std::string_view(data, size));
    std::clog << prefix << text << std::flush;
    return 0;
}

// Request bodies come only from setBody and addFormPart: a request without one
// sends none instead of libcurl's default, which reads standard input.
size_t noBody(char*, size_t, size_t, void*)
{
    return 0;
}

std::string schemeOf(std::string const& url)
{
    size_t const colon = url.find("://");
    return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

// Only web addresses are fetched: a "file:" or other scheme could read local
// files or reach other services on the caller's behalf.
bool isWebScheme(std::string scheme)
{
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

struct sOrigin
{
    std::string mScheme;
    std::string mHost;
    std::string mPort;
};

// The scheme, host and port of an address, resolved against a base address
// when it is relative, read with the rules libcurl follows a redirect with
// (spaces allowed and encoded); none when the address cannot be read.
std::optional<sOrigin> originOf(std::string const& base, std::string const& address)
{
    constexpr unsigned kRedirectRules = CURLU_URLENCODE | CURLU_ALLOW_SPACE;
    CURLU* const url = curl_url();
    if (!url)
        return std::nullopt;
    std::optional<sOrigin> origin;
    if ((base.empty() || curl_url_set(url, CURLUPART_URL, base.c_str(), kRedirectRules) == CURLUE_OK) &&
        curl_url_set(url, CURLUPART_URL, address.c_str(), kRedirectRules) == CURLUE_OK)
    {
        auto const part = [&](CURLUPart which, unsigned flags)
        {
            char* text = nullptr;
            std::string value;
            if (curl_url_get(url, which, &text, flags) == CURLUE_OK && text)
                value = text;
            curl_free(text);
            std::transform(value.begin(), value.end(), value.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return value;
        };
        origin = sOrigin{part(CURLUPART_SCHEME, 0), part(CURLUPART_HOST, 0),
                         part(CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    }
    curl_url_cleanup(url);
    return origin;
}

// An address from a server as it may be shown in a message: control
// characters percent-encoded, and cut after a line's worth.
std::string printable(std::string_view address)
{
    constexpr size_t kShown = 200;
    std::string shown;
    for (unsigned char c : address.substr(0, kShown))
    {
        if (c < 0x20 || c == 0x7f)
        {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            shown += code;
        }
        else
            shown += static_cast<char>(c);
    }
    return address.size() > kShown ? shown + "..." : shown;
}

// The answers whose Location libcurl follows: every status from 300 to 399,
// whatever it means (300, 304, 305 and the unassigned ones included), and no
// other.
bool isRedirectStatus(long status)
{
    return status >= 300 && status <= 399;
}

bool isChunked(HeaderList const& headers)
{
    for (auto const& [name, value] : headers)
    {
        if (::strcasecmp(name.c_str(), "Transfer-Encoding") == 0 &&
            std::string_view(value).find("chunked") != std::string_view::npos)
        {
            return true;
        }
    }
    return false;
}

} // namespace

TransferError transferErrorFromCurl(int code)
{
    switch (static_cast<CURLcode>(code))
    {
    case CURLE_OK:
        return kTransferNoError;
    case CURLE_WRITE_ERROR:
        return kTransferWriteError;
    case CURLE_OPERATION_TIMEDOUT:
        return kTransferTimeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kTransferHostResolveError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return kTransferSSLError;
    default:
        return kTransferGenericError;
    }
}

TransferError sTransferResult::getError() const
{
    TransferError const error = transferErrorFromCurl(mCode);
    if (error == kTransferNoError && mStatus >= 400)
    {
        return kTransferGenericError;
    }
    return error;
}

std::string sTransferResult::describeFailure() const
{
    if (mCode == CURLE_OK && mStatus < 400)
        return {};
    // An error answer reads as the server's, also where its refused body ended
    // the transfer.
    if (mStatus >= 400)
    {
        std::string text = "The server answered ";
        text += std::to_string(mStatus);
        if (char const* const phrase = getStatusPhrase(static_cast<int>(mStatus)); *phrase)
        {
            text += ' ';
            text += phrase;
        }
        return text;
    }
    switch (static_cast<CURLcode>(mCode))
    {
    case CURLE_COULDNT_CONNECT:
    {
        std::string text = "The server could not be reached";
        if (mSystemError != 0)
        {
            text += ": ";
            text += zopCore::systemReason(static_cast<int>(mSystemError)).toStdString();
        }
        return text;
    }
    case CURLE_COULDNT_RESOLVE_HOST:
        return "The server's name could not be found";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "The proxy server's name could not be found";
    case CURLE_PEER_FAILED_VERIFICATION:
        return "The server's certificate was refused";
    case CURLE_OPERATION_TIMEDOUT:
        return "The server did not answer in time";
    case CURLE_GOT_NOTHING:
        return "The server closed the connection without an answer";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return "The connection to the server broke off";
    case CURLE_TOO_MANY_REDIRECTS:
        return "The server sent the request on too many times";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "Only http and https addresses can be fetched";
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_FILESIZE_EXCEEDED:
        // The request's own refusals and a callback's failure are sentences already.
        if (!mMessage.empty())
            return mMessage;
        break;
    default:
        if (transferErrorFromCurl(mCode) == kTransferSSLError)
            return "No secure connection to the server could be made";
        break;
    }
    std::string text = "The transfer failed: ";
    text += curl_easy_strerror(static_cast<CURLcode>(mCode));
    return text;
}

// The libcurl objects of a request and what its callbacks learn during one transfer.
struct cCurlRequest::sHandles
{
    CURL* mHandle = nullptr;
    curl_slist* mHeaderList = nullptr;
    curl_mime* mForm = nullptr;
    char mErrorText[CURL_ERROR_SIZE] = {};

    int64_t mBodyBytes = 0;
    curl_off_t mMoved = 0;
    std::chrono::steady_clock::time_point mLastActivity;
    bool mIdle = false;     // no byte moved for the idle time-out
    bool mTooLarge = false; // the body passed the maximum size
    std::string mFailure;   // the message of an exception a callback threw
    bool mFailed = false;

    void reset()
    {
        mErrorText[0] = '\0';
        mBodyBytes = 0;
        mMoved = 0;
        mLastActivity = std::chrono::steady_clock::now();
        mIdle = false;
        mTooLarge = false;
        mFailure.clear();
        mFailed = false;
    }
};

// The C callbacks libcurl calls. No exception may cross libcurl's C frames: each
// catches everything, keeps the message and stops the transfer.
struct cCurlRequest::sCallbacks
{
    template <typename Function, typename Result>
    static Result guarded(cCurlRequest& request, Result failure, Function const& function)
    {
        try
        {
            return function();
        }
        catch (...)
        {
            request.mHandles->mFailure = zopCore::currentExceptionAsBase().getMessage().toStdString();
            request.mHandles->mFailed = true;
            return failure;
        }
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto& request = *static_cast<cCurlRequest*>(self);
        return guarded(request, size_t{0},
                       [&] { return request.takeHeader(std::string_view(data, size * count)); });
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto& request = *static_cast<cCurlRequest*>(self);
        return guarded(request, size_t{CURL_WRITEFUNC_ERROR},
                       [&] { return request.takeBody(data, size * count); });
    }

    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
                          curl_off_t uploaded)
    {
        auto& request = *static_cast<cCurlRequest*>(self);
        return guarded(request, 1,
                       [&] { return request.takeProgress(downloadTotal, downloaded, uploaded) ? 0 : 1; });
    }
};

cCurlRequest::cCurlRequest() : mHandles(std::make_unique<sHandles>())
{
    initialiseLibcurl();
    mHandles->mHandle = curl_easy_init();
}

cCurlRequest::~cCurlRequest()
{
    curl_mime_free(mHandles->mForm);
    curl_slist_free_all(mHandles->mHeaderList);
    curl_easy_cleanup(mHandles->mHandle);
}

void cCurlRequest::setLowSpeedLimit(long bytesPerSecond, long seconds)
{
    mLowSpeedBytes = std::max(bytesPerSecond, 0L);
    mLowSpeedSeconds = std::max(seconds, 1L);
}

bool sTransferResult::isTooLarge() const
{
    return mCode == CURLE_FILESIZE_EXCEEDED;
}

cCurlRequest::BodySink cCurlRequest::collectInto(std::string& body)
{
    return [&body](char const* data, size_t size)
    {
        if (size > static_cast<size_t>(std::numeric_limits<int>::max()) - body.size())
        {
            return false;
        }
        body.append(data, size);
        return true;
    };
}

void cCurlRequest::setURL(std::string const& url)
{
    mURL = url;
    curl_easy_setopt(mHandles->mHandle, CURLOPT_URL, url.c_str());
}

void cCurlRequest::setMethod(HTTPRequestMethodType method)
{
    switch (method)
    {
    case kMethodGET:
        curl_easy_setopt(mHandles->mHandle, CURLOPT_HTTPGET, 1L);
        break;
    case kMethodHEAD:
        curl_easy_setopt(mHandles->mHandle, CURLOPT_NOBODY, 1L);
        break;
    case kMethodPOST:
        curl_easy_setopt(mHandles->mHandle, CURLOPT_POST, 1L);
        break;
    default:
        curl_easy_setopt(mHandles->mHandle, CURLOPT_CUSTOMREQUEST, getMethodName(method));
        break;
    }
}

void cCurlRequest::addHeader(std::string const& name, std::string const& value)
{
    // "Name;" is libcurl's way of sending a header with an empty value ("Name:"
    // would remove the header instead).
    std::string const line = value.empty() ? name + ";" : name + ": " + value;
    mHandles->mHeaderList = curl_slist_append(mHandles->mHeaderList, line.c_str());
}

void cCurlRequest::setBody(std::string body, std::string const& contentType)
{
    curl_easy_setopt(mHandles->mHandle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(mHandles->mHandle, CURLOPT_COPYPOSTFIELDS, body.c_str());
    addHeader("Content-Type", contentType);
}

void cCurlRequest::addFormPart(std::string const& name, std::string const& contentType, void const* data,
                               size_t size)
{
    if (mHandles->mForm == nullptr)
    {
        mHandles->mForm = curl_mime_init(mHandles->mHandle);
        curl_easy_setopt(mHandles->mHandle, CURLOPT_MIMEPOST, mHandles->mForm);
    }
    curl_mimepart* part = curl_mime_addpart(mHandles->mForm);
    curl_mime_name(part, name.c_str());
    curl_mime_type(part, contentType.c_str());
    curl_mime_data(part, static_cast<char const*>(data), size);
}

void cCurlRequest::setConnectTimeout(long milliseconds)
{
    curl_easy_setopt(mHandles->mHandle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
}

void cCurlRequest::setTimeout(long milliseconds)
{
    curl_easy_setopt(mHandles->mHandle, CURLOPT_TIMEOUT_MS, milliseconds);
}

void cCurlRequest::setRangeFrom(int64_t offset)
{
    // A plain range rather than libcurl's resume option: the caller checks the
    // answer itself and takes a full body (200) as well.
    std::string const range = std::to_string(offset) + "-";
    curl_easy_setopt(mHandles->mHandle, CURLOPT_RANGE, range.c_str());
}

void cCurlRequest::applyProxy()
{
    // An explicit empty proxy keeps libcurl from reading the environment itself.
    if (cTransferSettings::isProxyDisabled())
    {
        curl_easy_setopt(mHandles->mHandle, CURLOPT_PROXY, "");
        return;
    }
    platform::system::ProxySettings const settings = platform::system::systemProxyFor(schemeOf(mURL));
    curl_easy_setopt(mHandles->mHandle, CURLOPT_PROXY, settings.mProxy.c_str());
    curl_easy_setopt(mHandles->mHandle, CURLOPT_NOPROXY, settings.mNoProxy.c_str());
}

void cCurlRequest::applySettings()
{
    CURL* const handle = mHandles->mHandle;
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, mHandles->mErrorText);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never gives up the encryption the request started with.
    bool const secure = schemeOf(mURL) == "https";
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(mHandles->mHandle, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string const authorities = cTransferSettings::getCertificateAuthorityFile();
    if (!authorities.empty())
    {
        curl_easy_setopt(mHandles->mHandle, CURLOPT_CAINFO, authorities.c_str());
    }
    curl_easy_setopt(mHandles->mHandle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_MAXREDIRS, kMaximumRedirects);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, mLowSpeedBytes);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, mLowSpeedBytes > 0 ? mLowSpeedSeconds : 0L);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mMaximumBodySize));
    curl_easy_setopt(mHandles->mHandle, CURLOPT_HTTPHEADER, mHandles->mHeaderList);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_HEADERFUNCTION, &sCallbacks::onHeader);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_WRITEFUNCTION, &sCallbacks::onBody);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_READFUNCTION, &noBody);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_XFERINFOFUNCTION, &sCallbacks::onProgress);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_XFERINFODATA, this);
    bool const verbose = cTransferSettings::isVerbose();
    curl_easy_setopt(mHandles->mHandle, CURLOPT_VERBOSE, verbose ? 1L : 0L);
    curl_easy_setopt(mHandles->mHandle, CURLOPT_DEBUGFUNCTION, verbose ? &onDebug : nullptr);
    applyProxy();
}

sTransferResult cCurlRequest::perform()
{
    sTransferResult result;
    mStatus = 0;
    mHeaders.clear();
    mHandles->reset();
    if (mHandles->mHandle == nullptr)
    {
        result.mCode = CURLE_FAILED_INIT;
        return result;
    }
    if (!isWebScheme(schemeOf(mURL)))
    {
        result.mCode = CURLE_UNSUPPORTED_PROTOCOL;
        result.mMessage = "Only http and https addresses can be fetched";
        return result;
    }
    applySettings();
    result.mCode = curl_easy_perform(mHandles->mHandle);
    result.mMessage = mHandles->mErrorText;
    curl_easy_getinfo(mHandles->mHandle, CURLINFO_OS_ERRNO, &result.mSystemError);
    // A cancelled transfer may also end as a write error, from the body callback.
    if (mCancelled)
    {
        result.mCode = CURLE_ABORTED_BY_CALLBACK;
    }
    else if (mHandles->mFailed)
    {
        result.mCode = CURLE_ABORTED_BY_CALLBACK;
        result.mMessage = mHandles->mFailure;
    }
    else if (mHandles->mIdle)
    {
        result.mCode = CURLE_OPERATION_TIMEDOUT;
        result.mMessage = "No data moved for " + std::to_string(mIdleTimeout) + " ms";
    }
    else if (mHandles->mTooLarge)
    {
        result.mCode = CURLE_FILESIZE_EXCEEDED;
        result.mMessage = "The answer is larger than " + std::to_string(mMaximumBodySize) + " bytes";
    }
    result.mStatus = mStatus;
    result.mHeaders = mHeaders;
    result.mChunked = isChunked(mHeaders);
    curl_off_t length = -1;
    if (curl_easy_getinfo(mHandles->mHandle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
    {
        result.mContentLength = length;
    }
    return result;
}

size_t cCurlRequest::takeHeader(std::string_view line)
{
    if (line.starts_with("HTTP/"))
    {
        // A new answer (after a redirect or an interim 1xx) replaces the last one.
        mHeaders.clear();
        long status = 0;
        curl_easy_getinfo(mHandles->mHandle, CURLINFO_RESPONSE_CODE, &status);
        mStatus = status;
        return line.size();
    }
    size_t const colon = line.find(':');
    if (colon != std::string_view::npos)
    {
        mHeaders.emplace_back(std::string(trim(line.substr(0, colon))),
                              std::string(trim(line.substr(colon + 1))));
        if (isRedirectStatus(mStatus) && ::strcasecmp(mHeaders.back().first.c_str(), "Location") == 0 &&
            !mayFollow(mHeaders.back().second))
        {
            return 0;
        }
    }
    else if (!trim(line).empty() && !mHeaders.empty() && std::isspace(static_cast<unsigned char>(line[0])))
    {
        // A folded line continues the previous header's value.
        mHeaders.back().second.append(" ").append(trim(line));
    }
    return line.size();
}

// A redirect is followed only to the host (and, on the same scheme, the port) the request was for: the
// request's headers, signing and credentials among them, go with it, and an
// answer from another host would be taken for this one's. Addresses of other
// schemes are left to libcurl, which refuses them; one that cannot be read is
// not followed at all, so that no reading of it can lead elsewhere.
bool cCurlRequest::mayFollow(std::string const& location)
{
    char* current = nullptr;
    curl_easy_getinfo(mHandles->mHandle, CURLINFO_EFFECTIVE_URL, &current);
    std::string const base = current ? current : mURL;
    std::optional<sOrigin> const from = originOf({}, base);
    std::optional<sOrigin> const to = originOf(base, location);
    if (!from || !to)
    {
        mHandles->mFailed = true;
        mHandles->mFailure = "The server sent the request on to an address that cannot be read (" +
                             printable(location) + "), where it is not followed";
        return false;
    }
    bool const samePlace =
        to->mHost == from->mHost && (to->mScheme != from->mScheme || to->mPort == from->mPort);
    if (!isWebScheme(to->mScheme) || samePlace)
        return true;
    mHandles->mFailed = true;
    mHandles->mFailure =
        "The server sent the request on to another host (" + to->mHost + "), where it is not followed";
    return false;
}

size_t cCurlRequest::takeBody(char const* data, size_t bytes)
{
    if (mCancelled)
    {
        return CURL_WRITEFUNC_ERROR;
    }
    mHandles->mBodyBytes += static_cast<int64_t>(bytes);
    if (mMaximumBodySize > 0 && mHandles->mBodyBytes > mMaximumBodySize)
    {
        mHandles->mTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (mSink && !mSink(data, bytes))
    {
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

bool cCurlRequest::takeProgress(int64_t total, int64_t downloaded, int64_t uploaded)
{
    if (mCancelled)
    {
        return false;
    }
    auto const now = std::chrono::steady_clock::now();
    curl_off_t const moved = downloaded + uploaded;
    if (moved != mHandles->mMoved)
    {
        mHandles->mMoved = moved;
        mHandles->mLastActivity = now;
    }
    else if (mIdleTimeout > 0 && now - mHandles->mLastActivity > std::chrono::milliseconds(mIdleTimeout))
    {
        mHandles->mIdle = true;
        return false;
    }
    return !mProgress || mProgress(downloaded, total);
}

} // namespace zopNetworking
