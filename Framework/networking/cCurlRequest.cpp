#include "networking/cCurlRequest.h"

#include "networking/cTransferSettings.h"
#include "platform/system/Proxy.h"

#include <cctype>
#include <iostream>
#include <limits>
#include <mutex>
#include <string_view>
#include <strings.h>

namespace zopNetworking
{

namespace
{

constexpr long kStallSeconds = 60;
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

} // namespace

TransferError transferErrorFromCurl(CURLcode code)
{
    switch (code)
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

cCurlRequest::cCurlRequest()
{
    initialiseLibcurl();
    mHandle = curl_easy_init();
}

cCurlRequest::~cCurlRequest()
{
    curl_mime_free(mForm);
    curl_slist_free_all(mHeaderList);
    curl_easy_cleanup(mHandle);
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
    curl_easy_setopt(mHandle, CURLOPT_URL, url.c_str());
}

void cCurlRequest::setMethod(HTTPRequestMethodType method)
{
    switch (method)
    {
    case kMethodGET:
        curl_easy_setopt(mHandle, CURLOPT_HTTPGET, 1L);
        break;
    case kMethodHEAD:
        curl_easy_setopt(mHandle, CURLOPT_NOBODY, 1L);
        break;
    case kMethodPOST:
        curl_easy_setopt(mHandle, CURLOPT_POST, 1L);
        break;
    default:
        curl_easy_setopt(mHandle, CURLOPT_CUSTOMREQUEST, getMethodName(method));
        break;
    }
}

void cCurlRequest::addHeader(std::string const& name, std::string const& value)
{
    // "Name;" is libcurl's way of sending a header with an empty value ("Name:"
    // would remove the header instead).
    std::string const line = value.empty() ? name + ";" : name + ": " + value;
    mHeaderList = curl_slist_append(mHeaderList, line.c_str());
}

void cCurlRequest::setBody(std::string body, std::string const& contentType)
{
    curl_easy_setopt(mHandle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(mHandle, CURLOPT_COPYPOSTFIELDS, body.c_str());
    addHeader("Content-Type", contentType);
}

void cCurlRequest::addFormPart(std::string const& name, std::string const& contentType, void const* data,
                               size_t size)
{
    if (mForm == nullptr)
    {
        mForm = curl_mime_init(mHandle);
        curl_easy_setopt(mHandle, CURLOPT_MIMEPOST, mForm);
    }
    curl_mimepart* part = curl_mime_addpart(mForm);
    curl_mime_name(part, name.c_str());
    curl_mime_type(part, contentType.c_str());
    curl_mime_data(part, static_cast<char const*>(data), size);
}

void cCurlRequest::setConnectTimeout(long milliseconds)
{
    curl_easy_setopt(mHandle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
}

void cCurlRequest::setTimeout(long milliseconds)
{
    curl_easy_setopt(mHandle, CURLOPT_TIMEOUT_MS, milliseconds);
}

void cCurlRequest::setRangeFrom(int64_t offset)
{
    // A plain range rather than libcurl's resume option: the caller checks the
    // answer itself and takes a full body (200) as well.
    std::string const range = std::to_string(offset) + "-";
    curl_easy_setopt(mHandle, CURLOPT_RANGE, range.c_str());
}

void cCurlRequest::applyProxy()
{
    // An explicit empty proxy keeps libcurl from reading the environment itself.
    if (cTransferSettings::isProxyDisabled())
    {
        curl_easy_setopt(mHandle, CURLOPT_PROXY, "");
        return;
    }
    platform::system::ProxySettings const settings = platform::system::systemProxyFor(schemeOf(mURL));
    curl_easy_setopt(mHandle, CURLOPT_PROXY, settings.mProxy.c_str());
    curl_easy_setopt(mHandle, CURLOPT_NOPROXY, settings.mNoProxy.c_str());
}

void cCurlRequest::applySettings()
{
    curl_easy_setopt(mHandle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(mHandle, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    curl_easy_setopt(mHandle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(mHandle, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string const authorities = cTransferSettings::getCertificateAuthorityFile();
    if (!authorities.empty())
    {
        curl_easy_setopt(mHandle, CURLOPT_CAINFO, authorities.c_str());
    }
    curl_easy_setopt(mHandle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(mHandle, CURLOPT_MAXREDIRS, kMaximumRedirects);
    curl_easy_setopt(mHandle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(mHandle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(mHandle, CURLOPT_HTTPHEADER, mHeaderList);
    curl_easy_setopt(mHandle, CURLOPT_HEADERFUNCTION, &cCurlRequest::onHeader);
    curl_easy_setopt(mHandle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(mHandle, CURLOPT_WRITEFUNCTION, &cCurlRequest::onBody);
    curl_easy_setopt(mHandle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(mHandle, CURLOPT_READFUNCTION, &noBody);
    curl_easy_setopt(mHandle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(mHandle, CURLOPT_XFERINFOFUNCTION, &cCurlRequest::onProgress);
    curl_easy_setopt(mHandle, CURLOPT_XFERINFODATA, this);
    bool const verbose = cTransferSettings::isVerbose();
    curl_easy_setopt(mHandle, CURLOPT_VERBOSE, verbose ? 1L : 0L);
    curl_easy_setopt(mHandle, CURLOPT_DEBUGFUNCTION, verbose ? &onDebug : nullptr);
    applyProxy();
}

sTransferResult cCurlRequest::perform()
{
    sTransferResult result;
    mStatus = 0;
    mHeaders.clear();
    if (mHandle == nullptr)
    {
        result.mCode = CURLE_FAILED_INIT;
        return result;
    }
    applySettings();
    result.mCode = curl_easy_perform(mHandle);
    // A cancelled transfer may also end as a write error, from the body callback.
    if (mCancelled)
    {
        result.mCode = CURLE_ABORTED_BY_CALLBACK;
    }
    result.mStatus = mStatus;
    result.mHeaders = mHeaders;
    curl_off_t length = -1;
    if (curl_easy_getinfo(mHandle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
    {
        result.mContentLength = length;
    }
    return result;
}

size_t cCurlRequest::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* request = static_cast<cCurlRequest*>(self);
    std::string_view const line(data, size * count);
    if (line.starts_with("HTTP/"))
    {
        // A new answer (after a redirect or an interim 1xx) replaces the last one.
        request->mHeaders.clear();
        long status = 0;
        curl_easy_getinfo(request->mHandle, CURLINFO_RESPONSE_CODE, &status);
        request->mStatus = status;
        return line.size();
    }
    size_t const colon = line.find(':');
    if (colon != std::string_view::npos)
    {
        request->mHeaders.emplace_back(std::string(trim(line.substr(0, colon))),
                                       std::string(trim(line.substr(colon + 1))));
    }
    else if (!trim(line).empty() && !request->mHeaders.empty() &&
             std::isspace(static_cast<unsigned char>(line[0])))
    {
        // A folded line continues the previous header's value.
        request->mHeaders.back().second.append(" ").append(trim(line));
    }
    return line.size();
}

size_t cCurlRequest::onBody(char* data, size_t size, size_t count, void* self)
{
    auto* request = static_cast<cCurlRequest*>(self);
    size_t const bytes = size * count;
    if (request->mCancelled)
    {
        return CURL_WRITEFUNC_ERROR;
    }
    if (request->mSink && !request->mSink(data, bytes))
    {
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

int cCurlRequest::onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
                             curl_off_t)
{
    auto* request = static_cast<cCurlRequest*>(self);
    if (request->mCancelled)
    {
        return 1;
    }
    if (request->mProgress && !request->mProgress(downloaded, downloadTotal))
    {
        return 1;
    }
    return 0;
}

} // namespace zopNetworking
