#include "tools/phantom/containers/EncVariant.h"
#include "tools/phantom/containers/BodyVariant.h"

#include <filesystem>
#include <vector>

#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "crypto/cPartialEncryptionKey.h"
#include "json11.hpp"
#include "platform/security/Random.h"
#include "tools/phantom/core/Output.h"
#include "tools/phantom/package/Signing.h"

namespace phantom
{

namespace fs = std::filesystem;

namespace
{

// Key derivation strength of the enciphered mask: a 32-byte key, AES-256.
constexpr int kMaskKeyStrength = 2;

std::string randomText(std::size_t bytes)
{
    platform::security::Bytes const random = platform::security::randomBytes(bytes);
    return base64(std::string(random.begin(), random.end()), true);
}

// The mask's cipher key as the dataset puts it together: the pieces' bytes are the pass
// phrase, derived with the salt.
zopCrypto::cNEEncryptionKey maskKey(std::string const& partialKey, std::string const& salt)
{
    zopCrypto::cPartialEncryptionKey pieces;
    pieces.addKeyPiece(zopCrypto::Bytes(partialKey.begin(), partialKey.end()));
    zopCrypto::cNEEncryptionKey key(pieces.getKeyBytes());
    key.setSalt(zopCrypto::Bytes(salt.begin(), salt.end()));
    key.deriveKey(kMaskKeyStrength);
    return key;
}

// Every model file m%04d.iv of the folder becomes m%04d.enc, a ZEF container of the same scene
// under the key the model loader derives (the same as the mask's); the plain files go.
void encipherModels(fs::path const& dataset, zopCrypto::cNEEncryptionKey const& key)
{
    for (fs::path const& file : bodyModelFiles(dataset))
    {
        std::string const plain = readFile(file.string());
        zopCrypto::Bytes const container = zopCrypto::cNEEncryptedFile::encrypt(
            &key, zopCrypto::ByteView(reinterpret_cast<unsigned char const*>(plain.data()), plain.size()),
            zopCrypto::cNEEncryptedFile::kAES256);
        fs::path enciphered = file;
        enciphered.replace_extension(".enc");
        writeFile(enciphered.string(), std::string(container.begin(), container.end()));
        fs::remove(file);
    }
}

} // namespace

void writeEncVariant(std::string const& out, std::string const& keyFolder)
{
    fs::path const target = copyBodyDataset(out, "phantom-body-enc");

    std::string const partialKey = randomText(32);
    platform::security::Bytes const saltBytes = platform::security::randomBytes(16);
    std::string const salt(saltBytes.begin(), saltBytes.end());
    writeFile((target / "key.salt").string(), salt);

    zopCrypto::cNEEncryptionKey const key = maskKey(partialKey, salt);
    std::string const plain = readFile((target / "volumes" / "labels.vol").string());
    zopCrypto::Bytes const container = zopCrypto::cNEEncryptedFile::encrypt(
        &key, zopCrypto::ByteView(reinterpret_cast<unsigned char const*>(plain.data()), plain.size()),
        zopCrypto::cNEEncryptedFile::kAES256);
    writeFile((target / "volumes" / "labels.enc").string(), std::string(container.begin(), container.end()));
    fs::remove(target / "volumes" / "labels.vol");
    encipherModels(target, key);

    editJsonObject(target / "quoravex-dataset.json",
                   [&](json11::Json::object& config)
                   {
                       config["identifier"] = "phantom-body-enc";
                       config["partialKey"] = partialKey;
                       config["partialKeyIdentifier"] = "phantom-test";
                       config["encryptionKeySalt"] = "key.salt";
                       config["maskVolume"] = "volumes/labels.enc";
                   });
    if (!keyFolder.empty())
        writeManifest(target.string(), "Phantom Body", keyFolder);
}

} // namespace phantom
