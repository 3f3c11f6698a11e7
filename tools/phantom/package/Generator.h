#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace phantom
{

struct sPreset
{
    std::string name;
    int nx, ny, nz;
    double voxel;
    int colourLevels;
    double meshSpacing;
    int head;          // head volume edge in voxels
    double headVoxel;  // and its voxel size
    bool binaryModels; // default model encoding
};

// tiny, small, medium, large; throws std::invalid_argument for another name.
sPreset preset(std::string const& name);

struct sOptions
{
    std::string out = "build/phantom";
    std::string presetName = "small";
    uint64_t seed = 20261217;
    std::vector<std::string> datasets{"body", "head", "prosections"};
    bool mildTexture = true;
    int binaryModels = -1; // -1: the preset's choice
    bool ct = true;
    bool fixtures = false;
    std::string baseUrl = "http://127.0.0.1:9/";
    std::string keyFolder; // signs the datasets' manifests when set
    bool disk = false;     // also writes disk/<identifier>/ with "manifest.xml"
    bool variants = false; // also writes variants/ (so far the body of format version 3.7)
    // Stage G2b, run on the output folder after the datasets and before their manifests; set by
    // the program when it links the project's readers.
    std::function<void(std::string const&)> storePartitions;
};

// Writes everything `phantom-gen all` writes below options.out.
void generateAll(sOptions const& options);

// Writes the term database files and views into a resource folder (stage G1 alone).
void generateTerms(std::string const& folder);

constexpr char const* kGeneratorVersion = "1.0";

} // namespace phantom
