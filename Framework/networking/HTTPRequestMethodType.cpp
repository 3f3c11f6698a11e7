/*
 * Looks up a method's name in a table ordered like the enum, so a new method needs its name at the
 * matching position.
 */
#include "networking/HTTPRequestMethodType.h"

namespace zopNetworking
{

char const* getMethodName(HTTPRequestMethodType method)
{
    static char const* const kNames[] = {"",        "CONNECT", "DELETE", "GET", "HEAD",
                                         "OPTIONS", "PATCH",   "POST",   "PUT", "TRACE"};
    // Values outside the range share entry 0, so the result is never null.
    return method >= kMethodCONNECT && method <= kMethodTRACE ? kNames[method] : kNames[0];
}

} // namespace zopNetworking
