#pragma once

namespace zopNetworking
{

// HTTP statuses as the framework numbers them: 1 to 39 stand, in order, for 100,
// 101, 200-206, 300-305, 307, 400-416 and 500-505. kStatusUnknown (0) covers every
// other number; responses keep the number they received beside it.
enum HTTPStatusCode
{
    kStatusUnknown = 0,
    kStatusContinue = 1,
    kStatusSwitchingProtocols,
    kStatusOK, // 3
    kStatusCreated,
    kStatusAccepted,
    kStatusNonAuthoritativeInformation,
    kStatusNoContent,
    kStatusResetContent,
    kStatusPartialContent,
    kStatusMultipleChoices,
    kStatusMovedPermanently,
    kStatusFound,
    kStatusSeeOther,
    kStatusNotModified,
    kStatusUseProxy,
    kStatusTemporaryRedirect,
    kStatusBadRequest,
    kStatusUnauthorized,
    kStatusPaymentRequired,
    kStatusForbidden,
    kStatusNotFound, // 21
    kStatusMethodNotAllowed,
    kStatusNotAcceptable,
    kStatusProxyAuthenticationRequired,
    kStatusRequestTimeout,
    kStatusConflict,
    kStatusGone,
    kStatusLengthRequired,
    kStatusPreconditionFailed,
    kStatusRequestEntityTooLarge,
    kStatusRequestURITooLong,
    kStatusUnsupportedMediaType,
    kStatusRequestedRangeNotSatisfiable,
    kStatusInternalServerError,
    kStatusNotImplemented,
    kStatusBadGateway,
    kStatusServiceUnavailable,
    kStatusGatewayTimeout,
    kStatusHTTPVersionNotSupported // 39
};

// The listed status for an HTTP number, kStatusUnknown when it is not listed.
HTTPStatusCode getStatusCodeForNumber(int number);
// The HTTP number of a listed status; 0 outside 1 to 39.
int getStatusNumber(HTTPStatusCode code);
// The standard reason phrase of a listed number ("Not Found" for 404); "" for
// a number that is not listed.
char const* getStatusPhrase(int number);

} // namespace zopNetworking
