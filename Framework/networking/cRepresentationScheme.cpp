/*
 * Turns media types into header text. The list form calls the single form for each entry, so
 * version and quality are written the same way in both.
 */
#include "networking/cRepresentationScheme.h"

#include <cstdio>

namespace zopNetworking
{

namespace
{

char const* kindName(RepresentationKind kind)
{
    // The order must match RepresentationKind, whose values index this table; a value outside the
    // enum's range gives "*".
    static char const* const kNames[] = {"application", "audio", "font",  "image",
                                         "multipart",   "text",  "video", "*"};
    return kind >= kRepresentationApplication && kind <= kRepresentationAny ? kNames[kind] : "*";
}

} // namespace

cRepresentationScheme::cRepresentationScheme() : mKind(kRepresentationAny), mSubtype("*"), mQuality(1.0f) {}

cRepresentationScheme::cRepresentationScheme(RepresentationKind kind, zopCore::cString subtype,
                                             zopCore::cVersion version, float quality)
    : mKind(kind), mSubtype(std::move(subtype)), mVersion(std::move(version)), mQuality(quality)
{
}

zopCore::cString cRepresentationScheme::toString() const
{
    std::string text = std::string(kindName(mKind)) + "/" + mSubtype.toStdString();
    if (!mVersion.isEmpty())
    {
        text += "; version=" + mVersion.toString().toStdString();
    }
    // A quality of exactly 1 is left out. For example, kind text, subtype "html", no version and
    // quality 0.5 give "text/html; q=0.5".
    if (mQuality != 1.0f)
    {
        char quality[32];
        std::snprintf(quality, sizeof(quality), "%.1g", static_cast<double>(mQuality));
        text += std::string("; q=") + quality;
    }
    return text;
}

zopCore::cString cRepresentationScheme::toString(std::vector<cRepresentationScheme> const& list)
{
    std::string text;
    for (cRepresentationScheme const& scheme : list)
    {
        // The separator goes before every entry but the first, so an empty list gives an empty
        // text.
        if (!text.empty())
        {
            text += ", ";
        }
        text += scheme.toString().toStdString();
    }
    return text;
}

} // namespace zopNetworking
