#pragma once

// Signed dataset manifests made inside a test: the payload's file list with
// sizes and SHA-1 hashes, signed RS512 with a test key whose certificate goes
// into the configuration.

#include "RsaTestKeys.h"
#include "core/cString.h"
#include "crypto/cNEHash.h"
#include "utilities/cBase64.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace datasetTest
{

inline std::string base64(std::string_view bytes, bool url)
{
    zopUtilities::cBase64 coder;
    coder.encode(reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), 0);
    std::string text = coder.getText().toStdString();
    if (url)
    {
        std::replace(text.begin(), text.end(), '+', '-');
        std::replace(text.begin(), text.end(), '/', '_');
        text.erase(text.find_last_not_of('=') + 1);
    }
    return text;
}

inline std::string sha1Base64(std::string_view content)
{
    auto hash = zopCrypto::cNEHash::create(zopCrypto::cNEHash::kSHA1);
    hash->update(zopCrypto::ByteView(reinterpret_cast<unsigned char const*>(content.data()), content.size()));
    return hash->getDigestText().toStdString();
}

// The certificate text the configuration holds for the key.
inline std::string certificateText(test_keys::RsaKeyPair const& key)
{
    test_keys::Bytes const der = key.certificate();
    return base64(std::string_view(reinterpret_cast<char const*>(der.data()), der.size()), false);
}

// A compact JWS of the payload.
inline std::string signManifest(test_keys::RsaKeyPair const& key, std::string const& payload)
{
    std::string const input = base64(R"({"alg":"RS512","typ":"JWT"})", true) + "." + base64(payload, true);
    test_keys::Bytes const signature = key.sign(input);
    return input + "." +
           base64(std::string_view(reinterpret_cast<char const*>(signature.data()), signature.size()), true);
}

// The payload listing the files (url → content) with their sizes and hashes.
inline std::string manifestPayload(std::string const& name, std::map<std::string, std::string> const& files)
{
    std::string list;
    for (auto const& [url, content] : files)
        list += std::string(list.empty() ? "" : ", ") + R"({"url": ")" + url + R"(", "size": )" +
                std::to_string(content.size()) + R"(, "hash": ")" + sha1Base64(content) + R"("})";
    return R"({"name": ")" + name + R"(", "files": [)" + list + "]}";
}

} // namespace datasetTest
