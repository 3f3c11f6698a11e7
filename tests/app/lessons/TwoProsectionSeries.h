/*
 * Writes two JSON descriptions into the caller's folder and loads them from there, so tests work
 * on series that went through the real loader.
 */
#pragma once

// Two prosection series in a temporary folder: "Upper" with Thorax/Deep and a
// prosection at its top, "Lower" with Abdomen/Renal.

#include "TempFolder.h"
#include "io/cFile.h"
#include "volumeapp/cProsectionSeries.h"

#include <memory>
#include <vector>

// The result follows the list of file names, so index 0 is "Upper" and index 1 "Lower"; tests use
// these numbers in directories such as "/1/".
inline std::vector<std::shared_ptr<zopVolumeApp::cProsectionSeries>>
writeTwoProsectionSeries(TempFolder const& folder)
{
    // Skull is named by no directory and so belongs to the top, while Deep is an empty folder.
    folder.write("upper.json", R"({"name": "Upper", "prosections": [
        {"identifier": "h", "name": "Heart", "description": "Chambers"},
        {"identifier": "l", "name": "Lung", "description": "Left lobe"},
        {"identifier": "s", "name": "Skull", "description": "Bone"}],
        "directories": [{"name": "Thorax", "prosections": ["h", "l"],
                         "directories": [{"name": "Deep"}]}]})");
    // The odd capitals in "THORacic" let a search for "th" find Kidney by its description alone,
    // whatever the case.
    folder.write("lower.json", R"({"name": "Lower", "prosections": [
        {"identifier": "k", "name": "Kidney", "description": "THORacic border"},
        {"identifier": "r", "name": "Renal pelvis", "description": "Urine"}],
        "directories": [{"name": "Abdomen", "prosections": ["k"],
                         "directories": [{"name": "Renal", "prosections": ["r"]}]}]})");
    std::vector<std::shared_ptr<zopVolumeApp::cProsectionSeries>> series;
    for (char const* name : {"upper.json", "lower.json"})
        series.push_back(zopVolumeApp::cProsectionSeries::load(zopIO::cFile(folder.path(name))));
    return series;
}
