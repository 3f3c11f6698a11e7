#include "networking/cFileDownloader.h"

#include "networking/cCurlRequest.h"
#include "networking/makeResponse.h"

#include <string>

namespace zopNetworking
{

void cFileDownloader::addHeader(std::shared_ptr<cHTTPHeader const> header)
{
    if (header)
    {
        mHeaders.push_back(std::move(header));
    }
}

void cFileDownloader::run()
{
    cCurlRequest request;
    request.setURL(mURL.text());
    for (auto const& header : mHeaders)
    {
        request.addHeader(header->getName().toStdString(), header->getValue().toStdString());
    }
    request.setTimeout(mTimeout);
    std::string body;
    request.setBodySink(cCurlRequest::collectInto(body));
    sTransferResult const result = request.perform();
    mData = std::make_shared<Buffer>(reinterpret_cast<unsigned char const*>(body.data()),
                                     static_cast<int>(body.size()));
    mResponse = makeResponse(result);
    mError = result.getError();
}

} // namespace zopNetworking
