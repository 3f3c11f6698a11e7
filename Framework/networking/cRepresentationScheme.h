#pragma once

#include "core/cString.h"
#include "core/cVersion.h"

#include <vector>

namespace zopNetworking
{

// Top-level media types by number.
enum RepresentationKind
{
    kRepresentationApplication = 0,
    kRepresentationAudio,
    kRepresentationFont,
    kRepresentationImage,
    kRepresentationMultipart,
    kRepresentationText,
    kRepresentationVideo,
    kRepresentationAny // "*"
};

// A media type with an optional version and quality, as sent in "Accept" and
// "Content-Type": "type/subtype", then "; version=<version>" when there is one,
// then "; q=<quality>" (one significant digit) when the quality is not 1.
class cRepresentationScheme
{
public:
    // "*/*".
    cRepresentationScheme();
    cRepresentationScheme(RepresentationKind kind, zopCore::cString subtype, zopCore::cVersion version = {},
                          float quality = 1.0f);

    RepresentationKind getKind() const { return mKind; }
    zopCore::cString const& getSubtype() const { return mSubtype; }
    zopCore::cVersion const& getVersion() const { return mVersion; }
    float getQuality() const { return mQuality; }

    zopCore::cString toString() const;
    // The texts of the list joined by ", ".
    static zopCore::cString toString(std::vector<cRepresentationScheme> const& list);

private:
    RepresentationKind mKind;
    zopCore::cString mSubtype;
    zopCore::cVersion mVersion;
    float mQuality;
};

} // namespace zopNetworking
