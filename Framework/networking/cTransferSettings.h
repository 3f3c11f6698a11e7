#pragma once

#include <string>

namespace zopNetworking
{

// Process-wide settings every transfer reads when it starts.
class cTransferSettings
{
public:
    // When set, transfers go direct instead of through the system proxy. Off at start.
    static void setProxyDisabled(bool disabled);
    static bool isProxyDisabled();

    // When set, transfers log their progress and headers to the standard error
    // stream, with the values of credential headers masked. Off at start.
    static void setVerbose(bool verbose);
    static bool isVerbose();

    // A PEM file of certificate authorities trusted instead of the system's;
    // empty (the default) uses the system's. Peer and host verification stay on.
    static void setCertificateAuthorityFile(std::string const& path);
    static std::string getCertificateAuthorityFile();
};

} // namespace zopNetworking
