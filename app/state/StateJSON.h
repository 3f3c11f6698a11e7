#pragma once

// Reading the values of a state's JSON form. States come from bookmarks, share
// links and lesson pages, so every value is treated as untrusted: a member of
// the wrong type reads as the empty or zero value, and a number that is not
// finite reads as 0.

#include "core/cString.h"
#include "core/cVersion.h"
#include "io/cFile.h"
#include "math/Point2.h"
#include "math/Vector3.h"

#include "json11.hpp"

#include <cstdint>
#include <string>

namespace Quoravex
{

// The member is there and not null.
bool isPresent(json11::Json const& object, std::string const& key);

zopCore::cString jsonText(json11::Json const& value);
// The dotted text of a version; the version with no components is ".0".
std::string versionText(zopCore::cVersion const& version);
// The version of a dotted text; ".0" reads back as the version with no
// components, so that a version is written again as it was read.
zopCore::cVersion jsonVersion(json11::Json const& value);

// A finite number that fits a float; anything else is 0.
float jsonFloat(json11::Json const& value);
// The integer part of a number in the range of int; anything else is 0.
int jsonInt(json11::Json const& value);
// A vector whose components are finite; any other component is 0.
zopMath::Vector3<float> jsonVector(json11::Json const& value);

// A number in the 16-bit range of structure ids (its integer part is the id).
bool isStructureIdNumber(json11::Json const& value);

// The width and height of a camera's visible plane. A width of 0 means that an
// older writer left them out: both become the extent of the 45 degree view at
// the target's distance.
zopMath::Point2<float> readViewPlaneDimensions(json11::Json const& value,
                                               zopMath::Vector3<float> const& position,
                                               zopMath::Vector3<float> const& target);
// The same rule for dimensions computed here, so that they read back as they are.
zopMath::Point2<float> viewPlaneDimensions(zopMath::Point2<float> dimensions,
                                           zopMath::Vector3<float> const& position,
                                           zopMath::Vector3<float> const& target);

// Identifiers of outside states name files in the bookmark store: only
// letters, digits and "-" are accepted.
bool isSafeIdentifier(zopCore::cString const& identifier);
// The last path component of a thumbnail location from outside; empty when
// that is "." or "..".
zopCore::cString thumbnailBaseName(zopCore::cString const& location);

// Whether the application's pin features are on (on unless switched off).
bool arePinsEnabled();

// One line in the system log about a state member that was skipped.
void logStateProblem(std::string const& text);

// At most this many entries are read from one list of a state: more structure
// ids than the 16-bit range, colour groups or view panes than that can only
// repeat themselves.
inline constexpr size_t kMaximumStateListEntries = 65536;
inline constexpr size_t kMaximumViewPanes = 64;

// A state document is a few kilobytes; one larger than this is refused before
// it is parsed, since the parse takes up to about thirty times the text's size
// in memory, and a document made to hold a million view panes would take
// gigabytes before the bounds above are ever looked at.
inline constexpr int64_t kMaximumStateDocumentBytes = int64_t(8) << 20;

// The state document of the text; throws zopCore::cExceptionBase with a message
// for the user when the text is over the bound or does not parse.
json11::Json parseStateDocument(std::string const& text);
// The same for a file, whose size is checked before it is read.
json11::Json readStateDocument(zopIO::cFile const& file);

// Whether the list holds at most the bound's entries; a longer one is refused
// with a line in the system log naming the list.
bool isListWithinBound(json11::Json const& list, size_t bound, std::string const& name);

// A state's name or description is a line or a few paragraphs typed by the
// user; a longer text (in bytes) is left out, with a line in the system log,
// before it is made into the state's text and shown.
inline constexpr size_t kMaximumStateTextBytes = size_t(1) << 20;
// Whether the value is a text of at most that many bytes; a longer one is
// logged as refused, naming the member.
bool isTextWithinBound(json11::Json const& value, std::string const& name);

} // namespace Quoravex
