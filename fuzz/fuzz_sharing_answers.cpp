// What the peers answer: the classroom registry's list of servers (first byte
// even) and the sharing service's answers (first byte odd): an upload's answer,
// whose link is kept only when it is a share link of the site, and the list of
// shared states kept in the preferences. Nothing may crash, and a server kept
// from the registry has a port that was given as a port.

#include "app/sharing/ShareLinks.h"
#include "app/sharing/cClassroomManager.h"
#include "core/cExceptionBase.h"

#include "json11.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

class cAnsweredClassrooms : public Quoravex::cClassroomManager
{
public:
    void answer(std::string const& reply) { setServersFromReply(reply, nullptr); }

protected:
    void requestClassroomRegistry(zopIO::cURI const&, zopCore::cString const&) override {}
    zopIO::cURI registryBaseAddress() const override { return {}; }
    zopCore::cString registryIdentifier() const override { return {}; }
};

void registryAnswer(std::string const& body)
{
    cAnsweredClassrooms manager;
    manager.answer(body);
    // A server is kept for each record whose port, when given as a number, is
    // a whole number of 0 to 65535: a larger one would wrap to another port.
    std::string error;
    json11::Json const reply = json11::Json::parse(body, error);
    size_t expected = 0;
    if (error.empty() && reply.is_object())
        for (json11::Json const& record : reply["servers"].array_items())
        {
            json11::Json const& port = record["port"];
            double const value = port.number_value();
            expected += !port.is_number() || (value >= 0 && value <= 65535 && value == double(int(value)));
        }
    if (manager.getServers().size() != expected)
    {
        std::fprintf(stderr, "%zu servers kept, %zu records with a port\n", manager.getServers().size(),
                     expected);
        std::abort();
    }
}

void sharingAnswer(std::string const& body)
{
    Quoravex::sShareLinkSettings site;
    site.mSiteBase = zopIO::cURI("https://share.example.org/", true);
    std::string error;
    json11::Json const answer = json11::Json::parse(body, error);
    zopIO::cURI const link(zopCore::cString(answer["url"].string_value()), true);
    if (Quoravex::isSiteShareLink(link, site) && !link.getHost().equalsIgnoreCase("share.example.org"))
    {
        std::fprintf(stderr, "a link of another host kept: %s\n", link.text().c_str());
        std::abort();
    }
    Quoravex::sharedStatesFromJSON(answer);
    Quoravex::sharedStatesFromJSON(answer["sharedStates"]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string const body(reinterpret_cast<char const*>(data + 1), size - 1);
    try
    {
        if (data[0] % 2 == 0)
            registryAnswer(body);
        else
            sharingAnswer(body);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
