#pragma once

namespace zopNetworking
{

// Request methods by number; kMethodGET is 3.
enum HTTPRequestMethodType
{
    kMethodUnknown = 0,
    kMethodCONNECT,
    kMethodDELETE,
    kMethodGET, // 3
    kMethodHEAD,
    kMethodOPTIONS,
    kMethodPATCH,
    kMethodPOST,
    kMethodPUT,
    kMethodTRACE
};

// "GET", "POST", ...; empty for kMethodUnknown.
char const* getMethodName(HTTPRequestMethodType method);

} // namespace zopNetworking
