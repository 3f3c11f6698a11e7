#pragma once

// The dataset server inside the test: "/v3.6/<identifier>/<file>" answered from
// "<folder>/<identifier>/<file>", with an ETag and byte ranges so that transfers
// resume, files whose bytes can be replaced or that are refused, and files whose
// first answer stops halfway as a dropped connection does.

#include "cLoopbackServer.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace datasetTest
{

class cDatasetServer
{
public:
    explicit cDatasetServer(std::filesystem::path folder) : mFolder(std::move(folder))
    {
        mServer.getServer().Get(R"(/v3\.6/(.+))",
                                [this](httplib::Request const& request, httplib::Response& response)
                                { answer(request, response); });
        mServer.start();
    }

    // The catalogue's base address of this server.
    std::string baseURL() const { return mServer.url("/"); }

    // The path's first answer stops after half the file.
    void dropOnce(std::string const& path)
    {
        std::lock_guard lock(mMutex);
        mDropOnce.insert(path);
    }
    // The path's answers send a chunk every 20 ms.
    void slow(std::string const& path)
    {
        std::lock_guard lock(mMutex);
        mSlow.insert(path);
    }
    // Answers the path with these bytes instead of the file's.
    void replace(std::string const& path, std::string content)
    {
        std::lock_guard lock(mMutex);
        mReplaced[path] = std::move(content);
    }
    // Answers the path with 404, as a server that lost the file.
    void refuse(std::string const& path)
    {
        std::lock_guard lock(mMutex);
        mRefused.insert(path);
    }
    // The Range header of every request of the path ("" for a whole file).
    std::vector<std::string> requests(std::string const& path) const
    {
        std::lock_guard lock(mMutex);
        auto it = mRequests.find(path);
        return it == mRequests.end() ? std::vector<std::string>() : it->second;
    }
    size_t fileRequests() const
    {
        std::lock_guard lock(mMutex);
        size_t count = 0;
        for (auto const& [path, ranges] : mRequests)
            if (path.find("manifest.jwt") == std::string::npos)
                count += ranges.size();
        return count;
    }

private:
    void answer(httplib::Request const& request, httplib::Response& response)
    {
        std::string const path = request.matches[1];
        std::string content;
        bool drop = false;
        bool slow = false;
        {
            std::lock_guard lock(mMutex);
            mRequests[path].push_back(request.get_header_value("Range"));
            drop = mDropOnce.erase(path) > 0;
            slow = mSlow.contains(path);
            auto replaced = mReplaced.find(path);
            if (replaced != mReplaced.end())
                content = replaced->second;
            else if (mRefused.contains(path) || !read(mFolder / path, content))
            {
                response.status = 404;
                return;
            }
        }
        response.set_header("ETag", "\"" + std::to_string(content.size()) + "\"");
        auto body = std::make_shared<std::string>(std::move(content));
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [body, drop, slow](size_t offset, size_t length, httplib::DataSink& sink)
            {
                size_t const stop = drop ? body->size() / 2 : offset + length;
                for (size_t at = offset; at < std::min(stop, offset + length);)
                {
                    size_t const chunk = std::min<size_t>(65536, std::min(stop, offset + length) - at);
                    if (!sink.write(body->data() + at, chunk))
                        return false;
                    at += chunk;
                }
                return !drop;
            });
    }

    static bool read(std::filesystem::path const& file, std::string& content)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in || std::filesystem::is_directory(file))
            return false;
        content.assign(std::istreambuf_iterator<char>(in), {});
        return true;
    }

    std::filesystem::path mFolder;
    mutable std::mutex mMutex;
    std::set<std::string> mDropOnce;
    std::set<std::string> mSlow;
    std::set<std::string> mRefused;
    std::map<std::string, std::string> mReplaced;
    std::map<std::string, std::vector<std::string>> mRequests;
    qrxTest::cLoopbackServer mServer; // last: stops before the members its handlers use
};

} // namespace datasetTest
