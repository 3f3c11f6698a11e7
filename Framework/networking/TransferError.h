#pragma once

namespace zopNetworking
{

// Why a transfer failed, by number. An HTTP status of 400 or above counts as
// kTransferGenericError.
enum TransferError
{
    kTransferWriteError = 0,       // the local file or buffer could not be written
    kTransferTimeout = 1,          // connect, total or stall time-out
    kTransferHostResolveError = 2, // the host (or proxy) name did not resolve
    kTransferSSLError = 3,         // TLS handshake or certificate verification failed
    kTransferGenericError = 4,     // any other failure
    kTransferNoError = 5
};

// "write error", "timeout", "host resolve error", "ssl error", "generic error";
// "no error" for any other number.
char const* getTransferErrorText(int error);

} // namespace zopNetworking
