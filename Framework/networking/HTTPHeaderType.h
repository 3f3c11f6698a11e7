#pragma once

#include "core/cString.h"

namespace zopNetworking
{

// The header kinds the framework knows by number, in alphabetical order of their
// names. kOther stands for a header known only by its name.
enum HTTPHeaderType
{
    kHeaderAccept = 0,
    kHeaderAcceptCharset,
    kHeaderAcceptEncoding,
    kHeaderAcceptLanguage,
    kHeaderAcceptRanges,
    kHeaderAccessControlAllowOrigin,
    kHeaderAge,
    kHeaderAllow,
    kHeaderAuthorization, // 8
    kHeaderCacheControl,
    kHeaderConnection,
    kHeaderContentDisposition,
    kHeaderContentEncoding,
    kHeaderContentLanguage,
    kHeaderContentLength,
    kHeaderContentLocation,
    kHeaderContentMD5,
    kHeaderContentRange,
    kHeaderContentType, // 18
    kHeaderCookie,
    kHeaderDate,
    kHeaderETag,
    kHeaderExpect, // 22
    kHeaderExpires,
    kHeaderFrom,
    kHeaderHost,
    kHeaderIfMatch,
    kHeaderIfModifiedSince,
    kHeaderIfNoneMatch,
    kHeaderIfRange,
    kHeaderIfUnmodifiedSince,
    kHeaderLastModified,
    kHeaderLocation,
    kHeaderMaxForwards,
    kHeaderPragma,
    kHeaderProxyAuthenticate,
    kHeaderProxyAuthorization,
    kHeaderRange,
    kHeaderReferer,
    kHeaderRetryAfter,
    kHeaderServer,
    kHeaderSetCookie,
    kHeaderTE,
    kHeaderTrailer,
    kHeaderTransferEncoding,
    kHeaderUpgrade,
    kHeaderUserAgent,
    kHeaderVary,
    kHeaderVia,
    kHeaderWarning,
    kHeaderWWWAuthenticate,
    kHeaderOther
};

// The header's name as written on the wire; empty for kOther.
zopCore::cString getHeaderName(HTTPHeaderType type);
// The kind of a header name, compared without case; kOther when not listed.
HTTPHeaderType getHeaderType(zopCore::cString const& name);

} // namespace zopNetworking
