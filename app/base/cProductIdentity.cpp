/*
 * Builds the identity record in a function-local static: the first caller fills it, callers on
 * other threads wait for that, and later calls return a reference to the same object.
 */
#include "app/base/cProductIdentity.h"

namespace Quoravex
{

namespace
{

constexpr char const* kMakerWebsite = "https://nolvane.example";

sProductIdentity makeIdentity()
{
    zopIO::cURI const website(kMakerWebsite);
    return sProductIdentity{"Nolvane", "Quoravex", "Quoravex", website,
                            zopIO::cURI(website, "/support/quoravex")};
}

} // namespace

sProductIdentity const& getProductIdentity()
{
    static sProductIdentity const identity = makeIdentity();
    return identity;
}

} // namespace Quoravex
