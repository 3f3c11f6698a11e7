#pragma once

#include "crypto/cKeyStore.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace zopCrypto
{

// A key store kept in one file that only its owner may read or write (mode
// 0600, in a folder of mode 0700). Every change takes the folder's lock (across
// processes), re-reads the file, changes its item and rewrites the file through a
// temporary file and a rename, so several processes saving at once lose no item
// and a failed write leaves the old file intact. Temporary files a killed
// process left behind (copies of the secrets) are removed when the store opens
// and at every change. Only a regular file of at most kMaximumFileSize bytes is
// read. Layout: docs/formats/keystore.md.
class cFileKeyStore : public cKeyStore
{
public:
    static constexpr std::size_t kMaximumFileSize = 4 * 1024 * 1024;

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
