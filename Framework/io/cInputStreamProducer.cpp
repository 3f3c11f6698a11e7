/*
 * Maps URI schemes to producer factories in one registry shared by the process and picks a
 * producer for a URI. The registry fills in its built-in factories when first used, so those come
 * before any registered later. openURI works on a copy of the scheme's list, and the stream
 * version opens with whichever producer was chosen.
 */
#include "io/cInputStreamProducer.h"

#include "io/cFileInputStreamProducer.h"
#include "io/cResourceInputStreamProducer.h"

#include <map>
#include <mutex>
#include <vector>

namespace zopIO
{

namespace
{

struct sRegistry
{
    sRegistry();

    std::mutex mMutex;
    std::map<std::string, std::vector<cInputStreamProducer::Factory>> mFactories;
};

sRegistry::sRegistry()
{
    mFactories["file"].push_back(
        [](cURI const& uri) -> std::shared_ptr<cInputStreamProducer>
        {
            if (uri.getPath().isEmpty())
                return nullptr;
            return cFileInputStreamProducer::create(rootPath());
        });
    mFactories["resource"].push_back([](cURI const&) -> std::shared_ptr<cInputStreamProducer>
                                     { return cResourceInputStreamProducer::create(); });
}

sRegistry& registry()
{
    // Made on first use and initialised only once even with several threads, so factories can be
    // registered during static initialisation.
    static sRegistry instance;
    return instance;
}

std::vector<cInputStreamProducer::Factory> factoriesFor(std::string const& scheme)
{
    auto& r = registry();
    std::lock_guard lock(r.mMutex);
    auto found = r.mFactories.find(scheme);
    // Returning a copy lets the factories run without the mutex; one that calls registerFactory
    // itself would otherwise deadlock. Using find keeps lookups of unknown schemes from adding
    // empty entries.
    return found == r.mFactories.end() ? std::vector<cInputStreamProducer::Factory>() : found->second;
}

} // namespace

void cInputStreamProducer::registerFactory(std::string const& scheme, Factory factory)
{
    auto& r = registry();
    std::lock_guard lock(r.mMutex);
    r.mFactories[scheme].push_back(std::move(factory));
}

bool cInputStreamProducer::openURI(cURI const& uri, std::shared_ptr<cInputStreamProducer>& producer)
{
    std::shared_ptr<cInputStreamProducer> first;
    for (auto const& factory : factoriesFor(uri.getScheme().toStdString()))
    {
        auto candidate = factory(uri);
        if (!candidate)
            continue;
        if (candidate->canOpen(uri))
        {
            producer = candidate;
            return true;
        }
        // Remembered as a fallback: if no candidate can open the URI, the caller still gets the
        // first one and true, so true does not promise that open will succeed.
        if (!first)
            first = candidate;
    }
    producer = first;
    return producer != nullptr;
}

std::unique_ptr<cInputStream> cInputStreamProducer::openURI(cURI const& uri)
{
    std::shared_ptr<cInputStreamProducer> producer;
    return openURI(uri, producer) ? producer->open(uri) : nullptr;
}

} // namespace zopIO
