#pragma once

#include "crypto/cKeyStore.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace zopCrypto
{

// A key store kept in one file that only its owner may read or write (mode
// 0600, in a folder of mode 0700). Every change rewrites the file through a
// temporary file and a rename, so a failed write leaves the old file intact.
// Layout: docs/formats/keystore.md.
class cFileKeyStore : public cKeyStore
{
public:
    explicit cFileKeyStore(std::filesystem::path file);

    // "keystore" in the "Quoravex" folder of $XDG_CONFIG_HOME (default ~/.config).
    static std::filesystem::path defaultLocation();

    std::shared_ptr<cKeyStoreItem> findItem(zopCore::cString const& name) const override;
    void setItem(zopCore::cString const& name, Bytes secret) override;

private:
    using Items = std::map<std::string, Bytes>;

    Items load() const;
    void save(Items const& items) const;

    std::filesystem::path mFile;
    mutable std::mutex mMutex;
};

} // namespace zopCrypto
