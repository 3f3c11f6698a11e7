#include "cLoopbackServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace qrxTest
{

namespace
{

struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertificatePointer = std::unique_ptr<X509, CertificateFree>;

void check(bool ok, char const* what)
{
    if (!ok)
    {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension made here is freed here.
void addExtension(X509* certificate, int nid, char const* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A P-256 key and a self-signed certificate valid for a day, naming the loopback
// host both ways so that host verification passes once the certificate is trusted.
CertificatePointer makeCertificate(EVP_PKEY* key)
{
    CertificatePointer certificate(X509_new());
    check(certificate != nullptr, "allocation");
    X509* cert = certificate.get();
    // The field counts from zero: 2 means X.509 version 3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour back keeps the certificate valid for a clock that runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    addExtension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    // Signing comes last, as the signature covers all the fields set above.
    check(X509_sign(cert, key, EVP_sha256()) > 0, "signature");
    return certificate;
}

void writeCertificate(X509* certificate, std::string const& path)
{
    FILE* file = std::fopen(path.c_str(), "w");
    check(file != nullptr, "file");
    bool const written = PEM_write_X509(file, certificate) == 1;
    // Closed before the result is checked, so that a failed write does not leak the file when
    // check() throws.
    std::fclose(file);
    check(written, "PEM");
}

std::filesystem::path makeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qrx-loopback-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards the pattern holds the path of the created
    // folder.
    check(::mkdtemp(pattern.data()) != nullptr, "folder");
    return pattern;
}

} // namespace

cLoopbackServer::cLoopbackServer(Security security) : mSecurity(security)
{
    if (security == Security::kPlain)
    {
        mServer = std::make_unique<httplib::Server>();
    }
    else
    {
        KeyPointer key(EVP_EC_gen("P-256"));
        check(key != nullptr, "key");
        CertificatePointer certificate = makeCertificate(key.get());
        mFolder = makeFolder();
        mCertificateFile = (mFolder / "loopback.pem").string();
        writeCertificate(certificate.get(), mCertificateFile);
        // The server context takes its own references to both.
        mServer = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
    }
    mServer->set_keep_alive_timeout(1);
}

cLoopbackServer::~cLoopbackServer()
{
    // The thread uses mServer and must be joined before the members go: destroying a joinable
    // std::thread ends the program.
    stop();
    if (!mFolder.empty())
    {
        // The overload with an error code reports a failed removal without throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
}

void cLoopbackServer::start()
{
    mPort = mServer->bind_to_any_port("127.0.0.1");
    if (mPort <= 0)
    {
        throw std::runtime_error("loopback server: no port");
    }
    // Connections wait in the listening queue until the thread accepts them. The
    // server only takes a stop request once it runs, so start() waits for that.
    mThread = std::thread([this] { mServer->listen_after_bind(); });
    auto const limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!mServer->is_running() && std::chrono::steady_clock::now() < limit)
    {
        std::this_thread::yield();
    }
}

void cLoopbackServer::stop()
{
    {
        // Setting the flag under the lock keeps a waiter from missing the wake-up between its test
        // and its sleep. This comes before the join, which would otherwise wait for hanging
        // handlers to time out. A repeated call finds no joinable thread and skips the rest.
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mStopped.notify_all();
    if (mThread.joinable())
    {
        mServer->stop();
        mThread.join();
    }
}

std::string cLoopbackServer::getBaseURL() const
{
    return std::string(mSecurity == Security::kTLS ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(mPort);
}

void cLoopbackServer::waitUntilStopped(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mMutex);
    // The predicate ends the wait at once when stop() came first, and ignores spurious wake-ups.
    mStopped.wait_for(lock, limit, [this] { return mStopping; });
}

void cLoopbackServer::addHangingRoute(std::string const& path, std::function<void()> afterFirstByte)
{
    mServer->Get(path,
                 [this, afterFirstByte](httplib::Request const&, httplib::Response& response)
                 {
                     response.set_chunked_content_provider(
                         "text/plain",
                         [this, afterFirstByte](size_t, httplib::DataSink& sink)
                         {
                             sink.write("x", 1);
                             if (afterFirstByte)
                             {
                                 afterFirstByte();
                             }
                             waitUntilStopped(std::chrono::seconds(5));
                             // Answering false cancels the response without its closing chunk, so
                             // the client sees a body cut off after one byte.
                             return false;
                         });
                 });
}

} // namespace qrxTest
