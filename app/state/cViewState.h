#pragma once

#include "json11.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quoravex
{

// The pane arrangement of the touch template: its view flags without the
// auxiliary bit, condensed to one value.
enum class TouchViewType : int
{
    kNone = 0,
    kAll = 1,       // main section panes, 3D and lesson
    kMPR3D = 2,     // main section panes and 3D
    k3DLesson = 3,  // 3D and lesson
    kMPRLesson = 4, // main section panes and lesson
    k3D = 5,
    kMPR = 6,
    kLesson = 7,
};

// Bits of the touch template's view flag word.
inline constexpr uint32_t kViewFlagAuxMPR = 1; // the auxiliary cross-section set
inline constexpr uint32_t kViewFlagLesson = 2; // the lesson pane
inline constexpr uint32_t kViewFlag3D = 4;     // the 3D dissection area
inline constexpr uint32_t kViewFlagMPR = 8;    // the main cross-section set
inline constexpr uint32_t kInitialViewFlags = kViewFlagMPR | kViewFlag3D | kViewFlagLesson;

// View-template kinds.
inline constexpr int kViewKindFull = 1;
inline constexpr int kViewKindAtlas = 2;
inline constexpr int kViewKindClassic = 3;
inline constexpr int kViewKindCrossSection = 4;
inline constexpr int kViewKind3D = 5;
inline constexpr int kViewKindTouch = 6;

// Ids of the main window's work areas.
inline constexpr int kAreaDissection = 1;
inline constexpr int kAreaAxial = 2;
inline constexpr int kAreaCoronal = 3;
inline constexpr int kAreaSagittal = 4;
inline constexpr int kAreaAuxAxial = 5;
inline constexpr int kAreaAuxCoronal = 6;
inline constexpr int kAreaAuxSagittal = 7;
inline constexpr int kAreaProsection = 8;

// Names as the saved view state writes them; a value outside the tables has the
// empty name and a name outside them (compared exactly) reads as 0.
std::string_view getViewKindName(int kind);
int getViewKindFromName(std::string_view name);
std::string_view getAreaName(int area);
int getAreaFromName(std::string_view name); // "axial" also reads as the transverse area
std::string_view getTouchViewTypeName(TouchViewType type);
TouchViewType getTouchViewTypeFromName(std::string_view name);

// The view flags a touch view type shows (0 for a type outside the table), and
// the type of a flag word (the auxiliary bit ignored).
uint32_t getTouchViewFlags(TouchViewType type);
TouchViewType getTouchViewTypeOfFlags(uint32_t flags);

// How the main window's views are arranged: the active view template's kind and,
// per kind, the work area shown or the touch template's pane arrangement. Saved
// and restored as JSON by the application state.
class cViewState
{
public:
    cViewState() = default;
    explicit cViewState(int kind) : mViewKind(kind) {}
    cViewState(int kind, int area) : mViewKind(kind), mArea(area) {}
    cViewState(int kind, TouchViewType type, int expandedArea)
        : mViewKind(kind), mTouchViewType(type), mExpandedArea(expandedArea)
    {
    }
    // Reads the JSON form; the JSON comes from stored or shared states, so any
    // shape is accepted and what does not fit is left 0 or false.
    explicit cViewState(json11::Json const& json);

    int getViewKind() const { return mViewKind; }
    void setViewKind(int kind) { mViewKind = kind; }
    int getArea() const { return mArea; }
    void setArea(int area) { mArea = area; }
    TouchViewType getTouchViewType() const { return mTouchViewType; }
    void setTouchViewType(TouchViewType type) { mTouchViewType = type; }
    int getExpandedArea() const { return mExpandedArea; }
    void setExpandedArea(int area) { mExpandedArea = area; }
    bool isProsection() const { return mProsection; }
    void setProsection(bool prosection) { mProsection = prosection; }
    bool isAuxMPR() const { return mAuxMPR; }
    void setAuxMPR(bool auxMPR) { mAuxMPR = auxMPR; }

    // The touch template's flag word for this state; 0 for the other kinds.
    uint32_t getViewFlags() const;

    json11::Json toJSON() const;

    bool operator==(cViewState const&) const = default;

private:
    void readPanes(json11::Json::array const& panes);
    void readText(std::string const& text);
    json11::Json touchPanesToJSON() const;
    std::string textToJSON() const;

    int mViewKind = kViewKindFull;
    int mArea = 0;
    TouchViewType mTouchViewType = TouchViewType::kNone;
    int mExpandedArea = 0;
    bool mProsection = false;
    bool mAuxMPR = false;
};

} // namespace Quoravex
