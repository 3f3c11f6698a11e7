#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "json11.hpp"
#include "networking/cMultipartInput.h"
#include "networking/cRepresentationScheme.h"
#include "webservices/cRESTResponse.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zopNetworking
{
class cCurlRequest;
}

namespace zopWebServices
{

// Calls to a web service below a base address. A call's path is appended to the
// base address as it is (the base "https://host" and "/bookmarks" give
// "https://host/bookmarks"), so no path can change the host; identifiers taken
// from outside go through encodePathSegment first. Every call is one transfer of
// at most 10,000 ms, sends an empty "Expect" header and answers a response,
// never throws for network failures. A body larger than the maximum response
// size fails the call. Setting the cancel flag to true fires the
// cancel event and aborts the transfer in progress; while the flag is set, calls
// fail at once.
class cRESTClient
{
public:
    static constexpr long kTimeoutMilliseconds = 10000;
    // JSON answers are small; a larger body is an error, not a reason to grow memory.
    static constexpr int64_t kDefaultMaximumResponseSize = 16 * 1024 * 1024;

    cRESTClient() = default;
    explicit cRESTClient(zopIO::cURI base) : mBase(std::move(base)) {}
    cRESTClient(cRESTClient const&) = delete;
    cRESTClient& operator=(cRESTClient const&) = delete;

    void setBaseURI(zopIO::cURI base) { mBase = std::move(base); }
    zopIO::cURI const& getBaseURI() const { return mBase; }
    // Bytes; a body beyond it fails the call with "response too large".
    void setMaximumResponseSize(int64_t bytes) { mMaximumResponseSize = bytes; }
    int64_t getMaximumResponseSize() const { return mMaximumResponseSize; }

    // A GET that accepts the listed representations ("*/*" when the list is
    // empty) and names its own representation "*/*" in "Content-Type".
    std::shared_ptr<cRESTResponse> get(zopCore::cString const& path,
                                       std::vector<zopNetworking::cRepresentationScheme> const& accept = {});
    // A POST of the serialised JSON with the representation as its "Content-Type";
    // a null body fails with "Invalid Json object" and sends nothing.
    std::shared_ptr<cRESTResponse> post(zopCore::cString const& path, json11::Json const& body,
                                        zopNetworking::cRepresentationScheme const& representation);
    // A POST of the parts as "multipart/form-data".
    std::shared_ptr<cRESTResponse> post(zopCore::cString const& path,
                                        zopNetworking::cMultipartInput const& form);

    void setCancelled(bool cancelled);
    bool isCancelled() const { return mCancelled; }
    zopCore::EventBase<>& getCancelEvent() { return mCancelEvent; }

    // The text percent-encoded (UTF-8) except for letters, digits and "-._~", so
    // that it stays one path segment.
    static zopCore::cString encodePathSegment(zopCore::cString const& text);

private:
    std::string urlFor(zopCore::cString const& path) const;
    std::shared_ptr<cRESTResponse> perform(zopNetworking::cCurlRequest& request);

    zopIO::cURI mBase;
    std::atomic<int64_t> mMaximumResponseSize{kDefaultMaximumResponseSize};
    std::atomic<bool> mCancelled{false};
    zopCore::EventBase<> mCancelEvent;
    std::mutex mMutex;
    zopNetworking::cCurlRequest* mCurrent = nullptr; // guarded by mMutex
};

} // namespace zopWebServices
