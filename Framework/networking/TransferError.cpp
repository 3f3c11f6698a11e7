/*
 * Maps an error number to a fixed English text; the results are string literals, so they stay
 * valid throughout and are not freed.
 */
#include "networking/TransferError.h"

namespace zopNetworking
{

char const* getTransferErrorText(int error)
{
    switch (error)
    {
    case kTransferWriteError:
        return "write error";
    case kTransferTimeout:
        return "timeout";
    case kTransferHostResolveError:
        return "host resolve error";
    case kTransferSSLError:
        return "ssl error";
    case kTransferGenericError:
        return "generic error";
    default:
        return "no error";
    }
}

} // namespace zopNetworking
