/*
 * Creates an RSA key with a matching self-signed certificate on disk, and turns a dataset folder
 * into a signed list of its files. The key and certificate files are the only state shared between
 * calls, so makeSigningKey has to run before writeManifest, which loads the key, and before
 * certificateBase64, which loads the certificate. Everything that goes into a manifest passes
 * through the one base64 encoder, in its padded or its URL form. Failures of key handling and
 * signing surface as std::runtime_error.
 */
#include "tools/phantom/package/Signing.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include "json11.hpp"
#include "tools/phantom/core/Output.h"

namespace phantom
{

namespace fs = std::filesystem;

namespace
{

// The writer and the reader of the key both take the name from here, so they cannot drift apart.
std::string keyPath(std::string const& folder)
{
    return (fs::path(folder) / "signing-key.pem").string();
}

std::string certificatePath(std::string const& folder)
{
    return (fs::path(folder) / "certificate.der").string();
}

struct sKeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, sKeyDeleter>;

Key readKey(std::string const& folder)
{
    FILE* file = std::fopen(keyPath(folder).c_str(), "rb");
    if (!file)
        throw std::runtime_error("no signing key in " + folder + " (run phantom-gen keygen)");
    // The null callback is enough because makeSigningKey stores the key without a passphrase.
    Key key(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
    // Closed before the check, so the file is released on the failing path too.
    std::fclose(file);
    if (!key)
        throw std::runtime_error("unreadable signing key in " + folder);
    return key;
}

// RS512 is RSA with PKCS#1 v1.5 padding over SHA-512; that padding is OpenSSL's default for RSA
// keys, so none is set. The key is only borrowed. A 3072-bit key gives 384 signature bytes.
std::string signRS512(EVP_PKEY* key, std::string const& message)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t length = 0;
    // With a null buffer EVP_DigestSign only reports the largest possible size; the second call
    // signs and sets the length really used, hence the resize afterwards.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha512(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length,
                       reinterpret_cast<unsigned char const*>(message.data()), message.size()) != 1)
        throw std::runtime_error("signing failed");
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<unsigned char const*>(message.data()), message.size()) != 1)
        throw std::runtime_error("signing failed");
    signature.resize(length);
    return signature;
}

} // namespace

// Encodes three bytes as four characters. The URL form swaps the last two alphabet characters and
// drops the padding, as JWS requires. Empty input gives an empty string.
std::string base64(std::string const& bytes, bool url)
{
    static char const* const standard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static char const* const safe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    char const* alphabet = url ? safe : standard;
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3)
    {
        // The uint8_t casts keep bytes from 0x80 up from being sign-extended over their
        // neighbours' bits.
        uint32_t v =
            uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += alphabet[(v >> shift) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest)
    {
        // One or two bytes are left. "M" (0x4D) gives the sextets 19 and 16, so "TQ==" or, for
        // URLs, "TQ"; "Ma" gives "TWE=" or "TWE".
        uint32_t v =
            uint32_t(uint8_t(bytes[i])) << 16 | (rest == 2 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        if (rest == 2)
            out += alphabet[(v >> 6) & 63];
        if (!url)
            out += rest == 2 ? "=" : "==";
    }
    return out;
}

void makeSigningKey(std::string const& folder)
{
    // Both files must be there: if one is missing, both are made anew, since a certificate only
    // fits the key it was made from.
    if (fs::exists(keyPath(folder)) && fs::exists(certificatePath(folder)))
        return;
    fs::create_directories(folder);
    Key key(EVP_RSA_gen(3072));
    if (!key)
        throw std::runtime_error("RSA key generation failed");
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<unsigned char const*>("Quoravex phantom test signing"), -1,
                               -1, 0);
    // Issuer equal to subject makes it self-signed. All fields have to be set before X509_sign,
    // because the signature covers them.
    X509_set_issuer_name(certificate.get(), subject);
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("certificate signing failed");

    // The private key is readable by its owner only.
    int fd = ::open(keyPath(folder).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file)
        throw std::runtime_error("cannot write the signing key in " + folder);
    bool written = PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    if (!written)
        throw std::runtime_error("cannot write the signing key in " + folder);
    // A null pointer makes i2d_X509 allocate the buffer itself, which is why OPENSSL_free releases
    // it.
    unsigned char* der = nullptr;
    int length = i2d_X509(certificate.get(), &der);
    if (length <= 0)
        throw std::runtime_error("cannot encode the certificate");
    writeFile(certificatePath(folder), std::string(reinterpret_cast<char*>(der), size_t(length)));
    OPENSSL_free(der);
}

std::string certificateBase64(std::string const& keyFolder)
{
    return base64(readFile(certificatePath(keyFolder)), false);
}

// Sizes and hashes are taken from the disk at this moment, so call it after the last change to the
// folder.
void writeManifest(std::string const& datasetFolder, std::string const& name, std::string const& keyFolder)
{
    std::vector<std::string> paths;
    for (auto const& entry : fs::recursive_directory_iterator(datasetFolder))
        if (entry.is_regular_file())
        {
            std::string relative = fs::relative(entry.path(), datasetFolder).generic_string();
            // Leaves out the result of an earlier run. Only the top-level file is skipped; one of
            // that name in a subfolder is listed.
            if (relative != "manifest.jwt")
                paths.push_back(relative);
        }
    // Directory iteration has no defined order; sorting keeps the payload the same for the same
    // files.
    std::sort(paths.begin(), paths.end());
    json11::Json::array files;
    for (auto const& path : paths)
    {
        std::string bytes = readFile((fs::path(datasetFolder) / path).string());
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), digest);
        // The size goes in as a double, exact up to 2^53, beyond the range of json11's int. The
        // hash encodes the 20 raw digest bytes, not hex text, which gives 28 characters.
        files.push_back(json11::Json::object{
            {"url", path},
            {"size", double(bytes.size())},
            {"hash", base64(std::string(reinterpret_cast<char*>(digest), sizeof digest), false)}});
    }
    std::string header = base64(R"({"alg":"RS512","typ":"JWT"})", true);
    std::string payload =
        base64(json11::Json(json11::Json::object{{"name", name}, {"files", files}}).dump(), true);
    Key key = readKey(keyFolder);
    // The signature covers the encoded text including the dot, so exactly this string must be both
    // signed and written.
    std::string signingInput = header + "." + payload;
    writeFile((fs::path(datasetFolder) / "manifest.jwt").string(),
              signingInput + "." + base64(signRS512(key.get(), signingInput), true));
}

} // namespace phantom
