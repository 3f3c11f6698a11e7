/*
 * Converts a view arrangement to and from JSON, using tables in which the position of a name is
 * its numeric value. The touch kind is written as an array of visible panes, the other kinds as
 * text such as "full:sagittal". Reading accepts both forms, and also touch arrangements given as
 * text. Unknown names become 0 instead of failing, so callers must expect a kind or area of 0.
 */
#include "app/state/cViewState.h"

#include <array>
#include <utility>

namespace Quoravex
{

namespace
{

// Indexed by the kViewKind constants, so the order must match them: "crossSection" stands at 4,
// the value of kViewKindCrossSection.
constexpr std::array<std::string_view, 7> kKindNames = {"",   "full", "atlas", "classic", "crossSection",
                                                        "3d", "touch"};
// Indexed by the kArea constants; position 2, "transverse", is kAreaAxial.
constexpr std::array<std::string_view, 9> kAreaNames = {
    "",          "dissection",     "transverse",  "coronal",
    "sagittal",  "aux-transverse", "aux-coronal", "aux-sagittal",
    "prosection"};
constexpr std::array<std::string_view, 8> kTouchTypeNames = {"",           "all", "mpr_3d", "3d_lesson",
                                                             "mpr_lesson", "3d",  "mpr",    "lesson"};
// Parallel to kTouchTypeNames and TouchViewType. Entry 2, "mpr_3d", is 12, the section bit 8 plus
// the 3D bit 4. The auxiliary bit appears in none of them.
constexpr std::array<uint32_t, 8> kTouchTypeFlags = {0, 14, 12, 6, 10, 4, 8, 2};

template <size_t N>
std::string_view nameOf(std::array<std::string_view, N> const& names, int value)
{
    // The sign is tested before the cast, since a negative value would turn into a huge index.
    return value > 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)]
                                                       : std::string_view();
}

template <size_t N>
int valueOf(std::array<std::string_view, N> const& names, std::string_view name)
{
    // Starts at 1 because position 0 stands for no match, which is also the result when the loop
    // finds nothing.
    for (size_t i = 1; i < N; ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return 0;
}

bool hasPane(TouchViewType type, uint32_t flag)
{
    return (getTouchViewFlags(type) & flag) != 0;
}

json11::Json pane(std::string const& name)
{
    return json11::Json::object{{"name", name}, {"visible", true}};
}

} // namespace

std::string_view getViewKindName(int kind)
{
    return nameOf(kKindNames, kind);
}

int getViewKindFromName(std::string_view name)
{
    return valueOf(kKindNames, name);
}

std::string_view getAreaName(int area)
{
    return nameOf(kAreaNames, area);
}

int getAreaFromName(std::string_view name)
{
    return name == "axial" ? kAreaAxial : valueOf(kAreaNames, name);
}

std::string_view getTouchViewTypeName(TouchViewType type)
{
    return nameOf(kTouchTypeNames, static_cast<int>(type));
}

TouchViewType getTouchViewTypeFromName(std::string_view name)
{
    return static_cast<TouchViewType>(valueOf(kTouchTypeNames, name));
}

uint32_t getTouchViewFlags(TouchViewType type)
{
    int const value = static_cast<int>(type);
    return value > 0 && static_cast<size_t>(value) < kTouchTypeFlags.size()
               ? kTouchTypeFlags[static_cast<size_t>(value)]
               : 0;
}

TouchViewType getTouchViewTypeOfFlags(uint32_t flags)
{
    // Removes the auxiliary bit and any bits above the four known ones: 13 becomes 12 and matches
    // kMPR3D. A word with no pane left gives kNone.
    uint32_t const panes = flags & ~kViewFlagAuxMPR & 15u;
    for (size_t i = 1; i < kTouchTypeFlags.size(); ++i)
        if (kTouchTypeFlags[i] == panes)
            return static_cast<TouchViewType>(i);
    return TouchViewType::kNone;
}

// The kind starts at 0 here, overriding the member default of kViewKindFull, so JSON that is
// neither array nor string gives no known kind.
cViewState::cViewState(json11::Json const& json) : mViewKind(0)
{
    if (json.is_array())
        readPanes(json.array_items());
    else if (json.is_string())
        readText(json.string_value());
}

void cViewState::readPanes(json11::Json::array const& panes)
{
    mViewKind = kViewKindTouch;
    bool section = false;
    bool threeD = false;
    bool lesson = false;
    // When a name occurs twice the later entry wins. An entry that is not an object has no name to
    // match and is passed over.
    for (json11::Json const& entry : panes)
    {
        json11::Json const& visibleMember = entry["visible"];
        // A pane without the member counts as visible; a value that is not a boolean counts as
        // hidden.
        bool const visible =
            visibleMember.is_null() || (visibleMember.is_bool() && visibleMember.bool_value());
        std::string const& name = entry["name"].string_value();
        if (name == "3d")
            threeD = visible;
        else if (name == "lesson")
            lesson = visible;
        else if (name == "mpr" || name == "prosection")
        {
            section = visible;
            // Both names stand for the section pane and share its flag, so this member alone tells
            // them apart.
            mProsection = name == "prosection";
            if (entry["expanded"].is_string())
                mExpandedArea = getAreaFromName(entry["expanded"].string_value());
        }
        else if (name == "auxMPR")
            mAuxMPR = visible;
    }
    // Visible "mpr" and "3d" panes give 8 | 4 = 12, hence kMPR3D. The auxiliary set is kept in
    // mAuxMPR instead.
    uint32_t const flags =
        (section ? kViewFlagMPR : 0) | (threeD ? kViewFlag3D : 0) | (lesson ? kViewFlagLesson : 0);
    mTouchViewType = getTouchViewTypeOfFlags(flags);
}

void cViewState::readText(std::string const& text)
{
    std::string_view const whole(text);
    size_t const colon = whole.find(':');
    // Without a colon the length is npos, so substr yields the whole text as the kind.
    mViewKind = getViewKindFromName(whole.substr(0, colon));
    if (colon == std::string_view::npos)
        return;
    std::string_view const rest = whole.substr(colon + 1);
    if (mViewKind != kViewKindTouch)
    {
        mArea = getAreaFromName(rest);
        return;
    }
    // For "touch:mpr_3d:coronal" the rest is "mpr_3d:coronal", which gives kMPR3D and the expanded
    // area kAreaCoronal. The last part may be missing.
    size_t const second = rest.find(':');
    mTouchViewType = getTouchViewTypeFromName(rest.substr(0, second));
    if (second != std::string_view::npos)
        mExpandedArea = getAreaFromName(rest.substr(second + 1));
}

uint32_t cViewState::getViewFlags() const
{
    if (mViewKind != kViewKindTouch)
        return 0;
    // Adds the auxiliary bit that the type leaves out: kMPR3D with the auxiliary set gives 12 | 1
    // = 13.
    return getTouchViewFlags(mTouchViewType) | (mAuxMPR ? kViewFlagAuxMPR : 0);
}

json11::Json cViewState::toJSON() const
{
    return mViewKind == kViewKindTouch ? touchPanesToJSON() : json11::Json(textToJSON());
}

// Writes visible panes only; readPanes takes an absent pane as hidden. The prosection pane
// replaces the "mpr" one, and an expanded area is written just for the latter.
json11::Json cViewState::touchPanesToJSON() const
{
    json11::Json::array panes;
    if (hasPane(mTouchViewType, kViewFlag3D))
        panes.push_back(pane("3d"));
    if (mProsection)
        panes.push_back(pane("prosection"));
    else if (hasPane(mTouchViewType, kViewFlagMPR))
    {
        json11::Json::object section{{"name", "mpr"}, {"visible", true}};
        if (mExpandedArea != 0)
            section["expanded"] = std::string(getAreaName(mExpandedArea));
        panes.push_back(std::move(section));
    }
    if (hasPane(mTouchViewType, kViewFlagLesson))
        panes.push_back(pane("lesson"));
    if (mAuxMPR)
        panes.push_back(pane("auxMPR"));
    return panes;
}

std::string cViewState::textToJSON() const
{
    std::string text(getViewKindName(mViewKind));
    // An area takes precedence over the touch type: kind 1 with area 4 gives "full:sagittal" and
    // ends there.
    if (mArea != 0)
        return text.append(":").append(getAreaName(mArea));
    if (mTouchViewType == TouchViewType::kNone)
        return text;
    text.append(":").append(getTouchViewTypeName(mTouchViewType));
    if (mExpandedArea != 0)
        text.append(":").append(getAreaName(mExpandedArea));
    return text;
}

} // namespace Quoravex
