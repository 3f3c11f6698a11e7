/*
 * Creates the process-wide store on first request, under a mutex so that concurrent first callers
 * share one.
 */
#include "crypto/cKeyStore.h"

#include "crypto/cFileKeyStore.h"

#include <mutex>

namespace zopCrypto
{

namespace
{

std::mutex gInstanceMutex;
std::shared_ptr<cKeyStore> gInstance;

} // namespace

std::shared_ptr<cKeyStore> cKeyStore::getInstance()
{
    std::lock_guard lock(gInstanceMutex);
    if (!gInstance)
        gInstance = std::make_shared<cFileKeyStore>(cFileKeyStore::defaultLocation());
    return gInstance;
}

void cKeyStore::setInstance(std::shared_ptr<cKeyStore> store)
{
    std::lock_guard lock(gInstanceMutex);
    // After an empty pointer, the next getInstance creates a file store again.
    gInstance = std::move(store);
}

} // namespace zopCrypto
