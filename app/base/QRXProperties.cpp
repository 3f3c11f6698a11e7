/*
 * Fills the property store with start values and lets stored preferences override a few of the
 * flags. storeDefaults writes its values without looking at what is there, so it has to run before
 * applyPreferenceFlags, or the preferences would be lost. A table links each flag property to its
 * preference key.
 */
#include "app/base/QRXProperties.h"

#include "core/cNativeLocalization.h"
#include "math/Color3.h"
#include "math/Color4.h"
#include "platform/foundation/SystemMemory.h"
#include "uibase/cColorPalette.h"
#include "utilities/cPreferences.h"

#include <memory>
#include <utility>
#include <vector>

namespace Quoravex
{

namespace
{

using NamedColors = std::vector<std::pair<zopMath::Color3<float>, zopCore::cString>>;

struct sFlagKey
{
    QRXProperty mId;
    char const* mKey;
};

// The keys are looked up as spelled here, mixed capitals included. The key of kShowHideCheck says
// the opposite of the property, which applyPreferenceFlags makes up for.
constexpr sFlagKey kFlagKeys[] = {
    {QRXProperty::kExportImages, "ExportImages"},
    {QRXProperty::kStereo, "Stereo"},
    {QRXProperty::kStateSharing, "StateSharing"},
    {QRXProperty::kPronunciations, "pronunciations"},
    {QRXProperty::kForceUpdateCheck, "ForceUpdateCheck"},
    {QRXProperty::kDisableUpdates, "DisableUpdates"},
    {QRXProperty::kShowHideCheck, "DisableHideCheck"},
    {QRXProperty::kDebugOptions, "DebugOptions"},
    {QRXProperty::kTableGestures, "TableGestures"},
    {QRXProperty::kTableLayout, "TableLayout"},
    {QRXProperty::kTavlon, "Tavlon"},
    {QRXProperty::kFullscreen, "Fullscreen"},
    {QRXProperty::kLoadAllDatasetsOnStartup, "loadAllDatasetsOnStartup"},
    {QRXProperty::kUnloadDatasetOnSwitch, "unloadDatasetOnSwitch"},
};

NamedColors namedBackgroundColors()
{
    struct sNamed
    {
        int mTextId;
        zopMath::Color3<float> mColor;
    };
    sNamed const named[] = {
        {770, {0.0f, 0.0f, 0.0f}},
        {771, {0.2f, 0.2f, 0.2f}},
        {772, {0.7019608f, 0.7019608f, 0.7019608f}},
        {769, {1.0f, 1.0f, 1.0f}},
        {773, {0.2745098f, 0.42352942f, 0.5019608f}},
        {774, {0.2745098f, 0.5019608f, 0.48235294f}},
    };
    // Each name is looked up once, at this call, and stored as text, so it does not follow a later
    // change of language.
    NamedColors colors;
    for (sNamed const& entry : named)
        colors.emplace_back(entry.mColor, zopCore::cNativeLocalization::getString(entry.mTextId));
    return colors;
}

std::shared_ptr<zopUI::cColorPalette> defaultPalette()
{
    using Color = zopUI::cColorPalette::Color;
    auto palette = std::make_shared<zopUI::cColorPalette>(zopCore::cString("Default Colors"));
    palette->setColors(
        std::vector<Color>{Color::fromBytes(0, 192, 199, 255), Color::fromBytes(81, 68, 211, 255),
                           Color::fromBytes(232, 135, 26, 255), Color::fromBytes(218, 52, 144, 255),
                           Color::fromBytes(144, 137, 250, 255), Color::fromBytes(71, 226, 111, 255),
                           Color::fromBytes(39, 128, 235, 255), Color::fromBytes(111, 56, 177, 255),
                           Color::fromBytes(223, 191, 3, 255), Color::fromBytes(203, 111, 16, 255),
                           Color::fromBytes(38, 141, 108, 255), Color::fromBytes(155, 236, 84, 255)});
    return palette;
}

// boost::any keeps the exact type of the argument: a plain 0 is held as int, and text has to be
// made a cString first. Code that takes the value out must ask for that same type.
void set(QRXProperty id, boost::any const& value)
{
    QRXPropertyStore::setProperty(id, value);
}

} // namespace

// Answers an empty string for a property without an entry in the table.
zopCore::cString getPreferenceFlagKey(QRXProperty id)
{
    for (sFlagKey const& entry : kFlagKeys)
        if (entry.mId == id)
            return zopCore::cString(entry.mKey);
    return zopCore::cString();
}

// True below the limit and false from it on: 8 GiB is 4,194,304 units and gives true, 16 GiB is
// 8,388,608 units and gives false.
bool unloadsDatasetOnSwitch(uint64_t physicalMemoryBytes)
{
    // 12,000,000,000 bytes is 5,859,375 units of 2048 bytes exactly.
    return (physicalMemoryBytes >> 11) < 5859375u;
}

void storeDefaults()
{
    storeDefaults(platform::foundation::physicalMemoryBytes());
}

void storeDefaults(uint64_t physicalMemoryBytes)
{
    set(QRXProperty::kSelectedCrossSectionArea, 0);
    set(QRXProperty::kLessonIndexAddress, zopCore::cString(kHomePageAddress));
    set(QRXProperty::kPlaneDrawStateZero, false);
    set(QRXProperty::kThumbnails, true);
    set(QRXProperty::kBackgroundColor, zopMath::Color3<float>::kBlack);
    set(QRXProperty::kBackgroundColors, namedBackgroundColors());
    // The list and the current palette share this one object, so an edit through either is seen in
    // both.
    auto palette = defaultPalette();
    set(QRXProperty::kColorPalettes, std::vector<std::shared_ptr<zopUI::cColorPalette>>{palette});
    set(QRXProperty::kCurrentColorPalette, palette);
    set(QRXProperty::kHighlightColor, zopMath::Color4<unsigned char>::kClear);
    set(QRXProperty::kLoadAllDatasetsOnStartup, false);
    set(QRXProperty::kUnloadDatasetOnSwitch, unloadsDatasetOnSwitch(physicalMemoryBytes));
    set(QRXProperty::kExportImages, true);
    set(QRXProperty::kStereo, false);
    set(QRXProperty::kStateSharing, true);
    set(QRXProperty::kPronunciations, true);
    set(QRXProperty::kDisableUpdates, false);
    set(QRXProperty::kShowHideCheck, true);
    set(QRXProperty::kDebugOptions, false);
    set(QRXProperty::kTableGestures, false);
    set(QRXProperty::kTableLayout, false);
    set(QRXProperty::kTavlon, false);
    set(QRXProperty::kFullscreen, false);
    set(QRXProperty::kPinFeatures, true);
    set(QRXProperty::kTableLayout, true);
}

void applyPreferenceFlags(zopUtilities::cPreferences const& store, int group)
{
    // A group that matches neither test leaves the list empty and changes nothing.
    std::vector<QRXProperty> ids;
    if (group == kDeploymentFlags)
        ids = {QRXProperty::kExportImages, QRXProperty::kDisableUpdates, QRXProperty::kShowHideCheck};
    else if (group == kUserFlags || group == kResourceFlags)
        ids = {QRXProperty::kLoadAllDatasetsOnStartup, QRXProperty::kUnloadDatasetOnSwitch};
    for (QRXProperty id : ids)
    {
        zopCore::cString const key = getPreferenceFlagKey(id);
        // A missing key leaves the property as it stands; otherwise the fallback of getBool would
        // overwrite a default of true.
        if (!store.has(key))
            continue;
        // The hide check is stored inverted: "DisableHideCheck" set to true makes kShowHideCheck
        // false.
        bool const value = store.getBool(key, false);
        set(id, id == QRXProperty::kShowHideCheck ? !value : value);
    }
}

} // namespace Quoravex
