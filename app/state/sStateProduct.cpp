/*
 * Converts the product details to JSON and back, with the platform number written as a name.
 */
#include "app/state/sStateProduct.h"

#include "app/state/StateJSON.h"

#include <array>

namespace Quoravex
{

namespace
{

// The index plus one is the platform number in both directions, so the order must not change.
std::array<char const*, 4> const kPlatformNames{"Windows", "Mac", "UWP", "Quest"};

} // namespace

json11::Json sStateProduct::toJSON() const
{
    bool named = mPlatform >= 1 && mPlatform <= static_cast<int>(kPlatformNames.size());
    return json11::Json::object{
        {"platform", named ? kPlatformNames[mPlatform - 1] : ""},
        {"name", mName.toStdString()},
        {"identifier", mIdentifier.toStdString()},
        {"version", versionText(mVersion)},
    };
}

sStateProduct sStateProduct::fromJSON(json11::Json const& json)
{
    sStateProduct product;
    std::string const& platform = json["platform"].string_value();
    // An unknown or empty name leaves mPlatform at 0, and toJSON writes 0 as an empty name again.
    for (size_t i = 0; i < kPlatformNames.size(); ++i)
        if (platform == kPlatformNames[i])
            product.mPlatform = static_cast<int>(i) + 1;
    product.mName = jsonText(json["name"]);
    product.mIdentifier = jsonText(json["identifier"]);
    product.mVersion = jsonVersion(json["version"]);
    return product;
}

} // namespace Quoravex
