/*
 * Holds the settings in file-level globals that any thread may read or change: the two flags are
 * atomics, and the path, being a string, needs a mutex.
 */
#include "networking/cTransferSettings.h"

#include <atomic>
#include <mutex>

namespace zopNetworking
{

namespace
{

std::atomic<bool> gProxyDisabled{false};
std::atomic<bool> gVerbose{false};
std::mutex gMutex;
std::string gCertificateAuthorityFile;

} // namespace

void cTransferSettings::setProxyDisabled(bool disabled)
{
    gProxyDisabled = disabled;
}

bool cTransferSettings::isProxyDisabled()
{
    return gProxyDisabled;
}

void cTransferSettings::setVerbose(bool verbose)
{
    gVerbose = verbose;
}

bool cTransferSettings::isVerbose()
{
    return gVerbose;
}

void cTransferSettings::setCertificateAuthorityFile(std::string const& path)
{
    std::lock_guard lock(gMutex);
    gCertificateAuthorityFile = path;
}

std::string cTransferSettings::getCertificateAuthorityFile()
{
    // The copy is made while the lock is held, so a later change of the path cannot affect the
    // caller's string.
    std::lock_guard lock(gMutex);
    return gCertificateAuthorityFile;
}

} // namespace zopNetworking
