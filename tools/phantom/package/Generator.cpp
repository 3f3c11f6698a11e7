/*
 * Produces the output tree of the generator: the datasets, their truth files, the term files, the
 * deployment preferences and, on request, fixtures and a variant of the body. generateAll is the
 * entry point and runs the parts in order. For the body and the head it hands a specification to
 * cDatasetWriter, which classifies the body on a voxel grid and derives volumes, meshes, rays,
 * pins and planes from that one classification. What is written is recorded alongside as truth, so
 * a reader's results can be compared with it. Signing and copying come after the datasets' files,
 * and random values are seeded from the options.
 */
#include "tools/phantom/package/Generator.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "json11.hpp"
#include "tools/phantom/anatomy/Body.h"
#include "tools/phantom/anatomy/Classifier.h"
#include "tools/phantom/core/Output.h"
#include "tools/phantom/core/Random.h"
#include "tools/phantom/formats/MeshFiles.h"
#include "tools/phantom/formats/Png.h"
#include "tools/phantom/formats/Splines.h"
#include "tools/phantom/formats/VolumeFile.h"
#include "tools/phantom/mesh/Mesh.h"
#include "tools/phantom/package/Signing.h"
#include "tools/phantom/raster/Volumes.h"
#include "tools/phantom/terms/Terms.h"

namespace phantom
{

using json11::Json;

// The grid counts and the voxel size change together so that the covered space stays about the
// same: 96 * 7, 192 * 3.5 and 384 * 1.75 are all 672, and tiny comes to 675. The head cube keeps a
// side of 256, from 64 * 4 up to 256 * 1. An unknown name throws, which main uses as its check.
sPreset preset(std::string const& name)
{
    if (name == "tiny")
        return {"tiny", 45, 30, 120, 15, 2, 8, 64, 4, false};
    if (name == "small")
        return {"small", 96, 64, 256, 7, 3, 5, 128, 2, false};
    if (name == "medium")
        return {"medium", 192, 128, 512, 3.5, 3, 3, 128, 2, false};
    if (name == "large")
        return {"large", 384, 256, 1024, 1.75, 4, 1.5, 256, 1, true};
    throw std::invalid_argument("unknown preset: " + name);
}

namespace
{

// FNV-1a: the same value on every platform, unlike std::hash.
uint64_t textHash(std::string const& text)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// Follows the rule of std::filesystem that an absolute second path replaces the first, so b has to
// be relative.
std::string joinPath(std::string const& a, std::string const& b)
{
    return (std::filesystem::path(a) / b).string();
}

// The coordinates pass through float and floatText and back, so the JSON holds the numbers as that
// text form gives them rather than with the full digits of a double.
Json vec(sVec3 v)
{
    return Json::array{std::stod(floatText(float(v.x))), std::stod(floatText(float(v.y))),
                       std::stod(floatText(float(v.z)))};
}

Json rgb(sRGB c)
{
    return Json::array{int(c.r), int(c.g), int(c.b)};
}

Json boxJson(sBox const& b)
{
    return Json::object{{"min", vec(b.min)}, {"max", vec(b.max)}};
}

// Four digits with leading zeros: object 7 becomes m0007.iv.
char const* const kModelName = "m%04d.iv";

std::string modelFile(int objectId)
{
    char name[32];
    std::snprintf(name, sizeof name, kModelName, objectId);
    return name;
}

// The quaternion [x, y, z, w] that turns +x onto the unit direction n.
Json quaternionTo(sVec3 n)
{
    sVec3 x{1, 0, 0};
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    double c = std::clamp(dot(x, n), -1.0, 1.0);
    sVec3 axis = cross(x, n);
    // For parallel vectors the cross product gives no axis. Direction +x needs no turn; for -x a
    // half turn about y is chosen.
    if (length(axis) < 1e-9)
        return c > 0 ? Json::array{0, 0, 0, 1} : Json::array{0, 1, 0, 0};
    axis = normalized(axis);
    // A quaternion holds half the angle: for n = +y the axis is +z and the angle 90 degrees, which
    // gives about [0, 0, 0.7071, 0.7071].
    double half = std::acos(c) / 2;
    sVec3 q = axis * std::sin(half);
    return Json::array{std::stod(floatText(q.x)), std::stod(floatText(q.y)), std::stod(floatText(q.z)),
                       std::stod(floatText(std::cos(half)))};
}

// The mesh vertex nearest to a landmark, with its normal: a pin's place on a surface.
std::pair<sVec3, sVec3> surfacePoint(sMesh const& mesh, sVec3 landmark)
{
    // The mesh needs at least one vertex, because index 0 is read at the end even when the loop
    // found nothing. Of equally near vertices the first one wins.
    size_t best = 0;
    double bestDistance = 1e30;
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
    {
        double d = length(mesh.vertices[v] - landmark);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = v;
        }
    }
    return {mesh.vertices[best], normalized(mesh.normals[best])};
}

// The window of a 16-bit volume from the histogram of its voxels' high bytes.
std::pair<int, int> greyWindow(std::vector<int16_t> const& voxels)
{
    std::vector<uint32_t> histogram(256, 0);
    // The high byte as an unsigned index: -1000 is 0xFC18 and is counted in bin 0xFC, which the
    // loop below reads back as -4.
    for (auto v : voxels)
        ++histogram[(uint16_t(v) >> 8) & 0xFF];
    uint32_t count = uint32_t(voxels.size());
    // A tenth of the average bin: 256000 voxels average 1000 per bin, so a bin counts as used from
    // 101 voxels on. Below 256 voxels the integer division gives 0 and one voxel is enough.
    int threshold = int(float(count / 256) * 0.1f);
    int low = 256, high = 0;
    bool found = false;
    // Walks the bins in signed order, so low ends up as the most negative used bin and high as the
    // largest.
    for (int value = -128; value <= 127; ++value)
    {
        if (int(histogram[size_t(uint8_t(int8_t(value)))]) > threshold)
        {
            if (!found)
                low = value;
            found = true;
            high = value;
        }
    }
    // Turns bin numbers back into voxel values: the middle of the two bins times 256, and their
    // distance times 256. With low = -4 and high = 3 the level is -128 and the width 1792.
    int16_t level = int16_t(uint16_t((low + high) * 128));
    int16_t width = int16_t(uint16_t((high - low) * 256));
    return {level, width};
}

// Describes one voxel dataset for cDatasetWriter. The grid's origin is what separates body space
// from the dataset's own space, in which voxel (0, 0, 0) lies at zero. The head flag selects the
// clipped skin, other pins and a square thumbnail, and leaves out the heart plane.
struct sDatasetSpec
{
    std::string identifier, name, description;
    sGrid grid; // origin: the body-space position of voxel (0, 0, 0)
    int colourLevels;
    int streamedLevels;
    double meshSpacing;
    bool head;
};

struct sObjectTruth
{
    sMesh mesh;
};

// The two flags choose between alternative key names for the pin's own id and for its structure.
// Every call draws a uuid, so the order in which pins are made decides which id each one gets.
Json pinJson(cRandom& random, int structureId, sVec3 position, Json direction, Json colour, Json label,
             bool useIdentifier, bool useId)
{
    Json::object pin{{useIdentifier ? "identifier" : "pinId", random.uuid()},
                     {useId ? "id" : "structureId", structureId},
                     {"isStructureAvailable", true},
                     {"position", vec(position)},
                     {"direction", direction},
                     {"color", colour}};
    // Without a label the key is left out altogether instead of being written as null.
    if (!label.is_null())
        pin["label"] = label;
    return pin;
}

Json labelJson(std::string const& name)
{
    return Json::object{{"name", name}, {"visible", true}, {"isStructureText", true}};
}

// Writes one dataset folder and its truth file. write() fills the classification first, and the
// private steps read it and add their findings to mTruth and mObjectTruth. An instance is meant
// for a single run, since mObjects is appended to and not cleared.
class cDatasetWriter
{
public:
    // Members are initialised in the order of their declaration, so mSpec is complete when the
    // body, the folder and the random generator read it. Mixing the identifier into the seed makes
    // the pin ids independent of which other datasets are generated.
    cDatasetWriter(sOptions const& options, sPreset const& p, sDatasetSpec spec)
        : mOptions(options), mPreset(p), mSpec(std::move(spec)), mBody(mSpec.grid.size),
          mFolder(joinPath(joinPath(options.out, "datasets"), mSpec.identifier)),
          mRandom(options.seed ^ textHash(mSpec.identifier))
    {
    }

    void write();

private:
    sVec3 world(sVec3 body) const { return body - mSpec.grid.origin; }
    void writeVolumes();
    void writeModels();
    void writeRays();
    void writePins();
    void writeConfiguration();
    void writeThumbnail();
    void writePlanes();
    void file(std::string const& relative, std::string const& bytes)
    {
        writeFile(joinPath(mFolder, relative), bytes);
    }

    // Held by reference, so the options must outlive the writer.
    sOptions const& mOptions;
    sPreset mPreset;
    sDatasetSpec mSpec;
    cBody mBody;
    std::string mFolder;
    cRandom mRandom;
    // Set at the start of write(); the other steps depend on it for labels, counts and interior
    // voxels.
    sClassVolume mClasses;
    std::unique_ptr<cClassifier> mClassifier;
    std::vector<int> mObjects; // present object ids, ascending
    // Filled by writeModels in dataset coordinates, rounded to float as in the model files. Rays
    // and pins are computed from these meshes so that their truth fits what a reader loads.
    std::map<int, sMesh> mMeshes;
    Json::object mTruth;
    // Facts per object, added to by several steps and copied into mTruth near the end of write().
    std::map<int, Json::object> mObjectTruth;
};

void cDatasetWriter::write()
{
    sGrid const& g = mSpec.grid;
    mClasses = classifyVolume(mBody, g);
    // Extends past the grid by one voxel at the low end and up to index n at the high end, so that
    // points somewhat off the centres of the outer voxels still lie in the region.
    sBox region{g.origin - sVec3{g.size, g.size, g.size}, g.centre(g.nx, g.ny, g.nz)};
    mClassifier = std::make_unique<cClassifier>(mBody, region);
    // Label 0 means no structure, so the ids start at 1. Collecting them in ascending order fixes
    // the order of the objects in the output.
    for (int o = 1; o < 256; ++o)
        if (mClasses.voxelCount[size_t(o)] > 0)
            mObjects.push_back(o);

    mTruth["generator"] = Json::object{{"version", kGeneratorVersion},
                                       {"seed", std::to_string(mOptions.seed)},
                                       {"preset", mPreset.name},
                                       {"texture", mOptions.mildTexture ? "mild" : "flat"}};
    mTruth["identifier"] = mSpec.identifier;
    for (int o : mObjects)
    {
        auto const& s = mBody.byObject(o);
        int i = mClasses.interior[0][size_t(o)], j = mClasses.interior[1][size_t(o)],
            k = mClasses.interior[2][size_t(o)];
        // The interior voxel comes from the classification. Its point is the index times the voxel
        // size, already relative to the grid's origin: index 10 at size 7 is 70.
        mObjectTruth[o] = Json::object{{"objectId", o},
                                       {"structureId", s.id},
                                       {"name", s.name},
                                       {"nameEs", s.nameEs},
                                       {"side", s.side},
                                       {"tissueColour", rgb(s.colour)},
                                       {"voxelCount", double(mClasses.voxelCount[size_t(o)])},
                                       {"interiorVoxel", Json::array{i, j, k}},
                                       {"interiorPoint", vec(sVec3{i * g.size, j * g.size, k * g.size})},
                                       {"interiorDepth", std::stod(floatText(mClasses.depth[size_t(o)]))},
                                       {"greyValue", s.grey}};
    }
    // The order matters: writeModels fills the meshes that writeRays and writePins read, and the
    // volume and model steps must have added their facts before the objects are copied into the
    // truth below.
    writeVolumes();
    writeModels();
    writeRays();
    writePins();
    writePlanes();
    writeThumbnail();
    writeConfiguration();

    Json colours = colourTable(mBody, mObjects);
    Json::array objects;
    for (int o : mObjects)
    {
        sRGB resolved;
        // Resolves each object through the finished table just as a reader would and compares it
        // with the tissue colour. A mismatch throws before the table or the truth file is written.
        if (!resolveColour(mBody, colours, o, resolved) || !(resolved == mBody.byObject(o).colour))
            throw std::logic_error("colour table does not resolve to the tissue colour of " +
                                   mBody.byObject(o).name);
        mObjectTruth[o]["resolvedColour"] = rgb(resolved);
        objects.push_back(mObjectTruth[o]);
    }
    mTruth["objects"] = objects;
    file("colortable.json", jsonText(colours));
    file("structure-map.json", jsonText(structureMap(mObjects)));
    // Stored beside the datasets and not within the dataset's folder, so copies of that folder do
    // not carry the truth along.
    writeFile(joinPath(joinPath(mOptions.out, "truth"), mSpec.identifier + ".json"), jsonText(mTruth));
}

// Writes the label volume, the colour levels and, if wanted, the grey volume, and measures for
// each object what a reader should find in them. The labels at full resolution are the reference
// for the coarser levels as well.
void cDatasetWriter::writeVolumes()
{
    sGrid const& g = mSpec.grid;
    std::array<uint32_t, 3> size{uint32_t(g.nx), uint32_t(g.ny), uint32_t(g.nz)};
    float s = float(g.size);

    std::vector<uint16_t> labels(g.count());
    for (size_t v = 0; v < labels.size(); ++v)
        labels[v] = mClasses.label(v);
    sVolumeHeader labelHeader;
    labelHeader.size = size;
    labelHeader.voxelSize = {s, s, s};
    labelHeader.version = 3;
    std::vector<sValueBound> bounds;
    // The value bounds come back through the pointer, so the truth lists the very ones stored in
    // the file.
    file("volumes/labels.vol", labelVolumeFile(labelHeader, labels, &bounds));

    Json::array boundsJson;
    for (auto const& b : bounds)
        boundsJson.push_back(Json::array{int(b.label), int(b.min[0]), int(b.min[1]), int(b.min[2]),
                                         int(b.max[0]), int(b.max[1]), int(b.max[2])});
    Json::array volumes;
    volumes.push_back(Json::object{{"file", "volumes/labels.vol"},
                                   {"type", "VariableBitBrickVolume"},
                                   {"version", 3},
                                   {"brickEdge", 8},
                                   {"size", Json::array{g.nx, g.ny, g.nz}},
                                   {"offset", Json::array{0, 0, 0}},
                                   {"voxelSize", g.size},
                                   {"valueBounds", boundsJson}});
    // Voxel boxes per object.
    std::map<int, std::array<int, 6>> boxes;
    for (int k = 0; k < g.nz; ++k)
        for (int j = 0; j < g.ny; ++j)
            for (int i = 0; i < g.nx; ++i)
            {
                int c = labels[g.index(i, j, k)];
                if (!c)
                    continue;
                // The first voxel of an object serves as both corners of its box, and later ones
                // widen it. Both corners are inclusive: a single voxel at (3, 4, 5) gives [3, 4,
                // 5, 3, 4, 5].
                auto [it, fresh] = boxes.emplace(c, std::array<int, 6>{i, j, k, i, j, k});
                if (!fresh)
                {
                    auto& b = it->second;
                    b = {std::min(b[0], i), std::min(b[1], j), std::min(b[2], k),
                         std::max(b[3], i), std::max(b[4], j), std::max(b[5], k)};
                }
            }
    for (int o : mObjects)
    {
        auto const& b = boxes[o];
        mObjectTruth[o]["voxelBox"] = Json::array{b[0], b[1], b[2], b[3], b[4], b[5]};
    }

    // Colour levels.
    sColourOptions colourOptions{mOptions.mildTexture, mOptions.seed};
    Json::array levels;
    std::map<int, Json::array> meanColours, errors, deep;
    for (int level = 0; level < mSpec.colourLevels; ++level)
    {
        int factor = 1 << level;
        // Rounds up so that a partial last voxel is kept: 45 voxels at factor 2 become 23. The
        // origin stays the same while the voxel size grows, so voxel i of the level sits at voxel
        // i * factor of the full grid.
        sGrid lg{(g.nx + factor - 1) / factor, (g.ny + factor - 1) / factor, (g.nz + factor - 1) / factor,
                 g.size * factor, g.origin};
        auto model = colourVolume(*mClassifier, mClasses, lg, factor, colourOptions);
        std::array<uint32_t, 3> lsize{uint32_t(lg.nx), uint32_t(lg.ny), uint32_t(lg.nz)};
        auto packed = packColourVolume(lsize, model);
        sVolumeHeader h;
        h.size = lsize;
        h.voxelSize = {float(lg.size), float(lg.size), float(lg.size)};
        h.version = 4;
        h.brickIndex = true;
        h.text = "phantom-gen " + std::string(kGeneratorVersion) + " seed " + std::to_string(mOptions.seed) +
                 " preset " + mPreset.name + " level " + std::to_string(level);
        // Level 0 has no suffix; the others carry their factor, as in color_2.vol and color_4.vol.
        std::string name =
            level == 0 ? "volumes/color.vol" : "volumes/color_" + std::to_string(factor) + ".vol";
        file(name, colourVolumeFile(h, packed));
        levels.push_back(Json::object{{"file", name},
                                      {"type", "Color6BitBrickVolume"},
                                      {"version", 4},
                                      {"brickEdge", 8},
                                      {"size", Json::array{lg.nx, lg.ny, lg.nz}},
                                      {"offset", Json::array{0, 0, 0}},
                                      {"voxelSize", lg.size}});
        // Per object: mean decoded colour, largest quantisation error and whether the interior
        // point's voxel of this level lies wholly inside the object.
        std::map<int, std::array<double, 4>> sums;
        std::map<int, int> worst;
        for (int k = 0; k < lg.nz; ++k)
            for (int j = 0; j < lg.ny; ++j)
                for (int i = 0; i < lg.nx; ++i)
                {
                    // Takes the label at the full-resolution voxel on the same position. The index
                    // stays in range: with 45 voxels at factor 2 the last one is 22 * 2 = 44.
                    int c = labels[g.index(i * factor, j * factor, k * factor)];
                    if (!c)
                        continue;
                    size_t v = lg.index(i, j, k);
                    sRGB d = packed.decoded[v], m = model[v];
                    auto& sum = sums[c];
                    sum[0] += d.r;
                    sum[1] += d.g;
                    sum[2] += d.b;
                    sum[3] += 1;
                    // The largest difference in any one channel between the colour before packing
                    // and the colour the bricks give back.
                    int e = std::max({std::abs(d.r - m.r), std::abs(d.g - m.g), std::abs(d.b - m.b)});
                    worst[c] = std::max(worst[c], e);
                }
        for (int o : mObjects)
        {
            auto sum = sums[o];
            // A small object may own no sampled voxel on a coarse level. The sums are then zero,
            // and dividing by 1 gives a mean of [0, 0, 0] and not NaN.
            double n = std::max(sum[3], 1.0);
            meanColours[o].push_back(Json::array{int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)),
                                                 int(std::lround(sum[2] / n))});
            errors[o].push_back(worst[o]);
            sVec3 p{mClasses.interior[0][size_t(o)] * g.size, mClasses.interior[1][size_t(o)] * g.size,
                    mClasses.interior[2][size_t(o)] * g.size};
            // Rounds to the nearest voxel of this level: a point at 70 with voxels of 14 falls on
            // index 5, and one at 77 goes up to 6.
            int ci = int(std::floor(p.x / lg.size + 0.5)), cj = int(std::floor(p.y / lg.size + 0.5)),
                ck = int(std::floor(p.z / lg.size + 0.5));
            // The rounding can run past the end: 46 voxels halve to 23, and voxel 45 rounds to 23,
            // one more than the last index. Such an object is reported as not exact.
            bool all = ci < lg.nx && cj < lg.ny && ck < lg.nz;
            sVec3 centre = lg.centre(ci, cj, ck);
            double q = lg.size / 4;
            // Samples eight points a quarter of a voxel away from the centre, one towards each
            // corner. The colour at the interior point is marked as exact only when all eight
            // belong to the object.
            for (int sIndex = 0; all && sIndex < 8; ++sIndex)
                all = mClassifier->classify(
                          centre + sVec3{sIndex & 1 ? q : -q, sIndex & 2 ? q : -q, sIndex & 4 ? q : -q}) == o;
            deep[o].push_back(all);
        }
    }
    for (int o : mObjects)
    {
        mObjectTruth[o]["meanColour"] = meanColours[o];
        mObjectTruth[o]["quantisationError"] = errors[o];
        mObjectTruth[o]["interiorExact"] = deep[o];
    }
    Json::object colourVolume{{"levels", levels}};

    Json::object grey;
    if (mOptions.ct)
    {
        auto voxels = greyVolume(*mClassifier, mClasses, mOptions.seed);
        sVolumeHeader h;
        // This volume is stored voxel by voxel without bricks, so the header carries an edge of 0
        // in place of the default 8.
        h.edge = 0;
        h.size = size;
        h.voxelSize = {s, s, s};
        h.version = 3;
        file("volumes/ct.vol", uncompressedVolumeFile(h, voxels));
        auto [level, width] = greyWindow(voxels);
        grey =
            Json::object{{"file", "volumes/ct.vol"}, {"type", "UncompressedVolume"}, {"version", 3},
                         {"voxelFormat", 1},         {"windowLevel", level},         {"windowWidth", width}};
    }
    // With the grey volume switched off, the entry stays in the truth as an empty object.
    mTruth["volumes"] = Json::object{{"labels", volumes[0]}, {"colour", colourVolume}, {"grey", grey}};
}

void cDatasetWriter::writeModels()
{
    // A negative option means that none was given and the preset decides; 1 selects binary and 0
    // text.
    bool binary = mOptions.binaryModels < 0 ? mPreset.binaryModels : mOptions.binaryModels == 1;
    sGrid const& g = mSpec.grid;
    Json::array ids;
    for (int o : mObjects)
    {
        auto const& s = mBody.byObject(o);
        sMesh mesh;
        // The head's skin is the body surface cut by a box lying 2 units within the grid on each
        // side, which closes it at the cut. Other structures are not clipped and keep their whole
        // mesh even where it leaves the grid.
        if (o == 1 && mSpec.head)
        {
            sBox region{g.origin, g.centre(g.nx - 1, g.ny - 1, g.nz - 1)};
            Shape clip = roundBox((region.min + region.max) * 0.5,
                                  (region.max - region.min) * 0.5 - sVec3{2, 2, 2}, 0);
            mesh = closedSurface(*intersect(mBody.bodySurface(), clip), mSpec.meshSpacing);
        }
        else
            mesh = structureMesh(s, *mBody.bodySurface(), mSpec.meshSpacing);
        // An object that has voxels must also have a model, so an empty mesh stops the run instead
        // of producing an empty file.
        if (mesh.triangles.empty())
            throw std::runtime_error("no surface left for " + s.name + " (object " + std::to_string(o) + ")");
        // Shifted before the rounding to float below, because the file stores the shifted
        // coordinates and these are the ones to round.
        mesh.translate(-g.origin);
        // The file holds floats: keep the mesh as the file gives it back.
        for (auto& v : mesh.vertices)
            v = {float(v.x), float(v.y), float(v.z)};
        file("models/" + modelFile(o), inventorFile(mesh, s.colour, binary));
        // Counts, bounds and volume are taken from the rounded mesh, so they describe the file's
        // coordinates and not the more precise ones before it.
        mObjectTruth[o]["meshFile"] = "models/" + modelFile(o);
        mObjectTruth[o]["vertexCount"] = int(mesh.vertices.size());
        mObjectTruth[o]["triangleCount"] = int(mesh.triangles.size());
        mObjectTruth[o]["meshBounds"] = boxJson(mesh.bounds());
        mObjectTruth[o]["meshClosed"] = mesh.isClosed();
        mObjectTruth[o]["meshVolume"] = std::stod(floatText(mesh.signedVolume6() / 6));
        // Moving has to come last, since it leaves the local mesh without its data.
        mMeshes[o] = std::move(mesh);
        ids.push_back(o);
    }
    file("models/models.json",
         jsonText(Json::object{{"skinModelId", 1}, {"modelIds", ids}, {"modelIndexFilename", "models.pms"}}));
}

void cDatasetWriter::writeRays()
{
    // Ids that have no mesh in this dataset are skipped in the loop, so the head gets fewer rays
    // than the body from the same list.
    static int const targets[] = {96, 97, 98, 99, 153, 154, 16, 25, 140, 143, 139, 157, 135, 136, 81, 86, 2};
    static sVec3 const directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Json::array rays;
    for (int target : targets)
    {
        if (!mMeshes.count(target))
            continue;
        sGrid const& g = mSpec.grid;
        sVec3 through{mClasses.interior[0][size_t(target)] * g.size,
                      mClasses.interior[1][size_t(target)] * g.size,
                      mClasses.interior[2][size_t(target)] * g.size};
        for (auto const& d : directions)
        {
            // Steps back 2500 from the interior point, more than the longest side of the grid (120
            // * 15 = 1800), so the ray starts outside it.
            sVec3 origin = through - d * 2500;
            int hit = 0;
            double best = -1;
            for (auto const& [o, mesh] : mMeshes)
            {
                if (o == 1)
                    continue; // the skin is not picked
                double t = intersectRay(mesh, origin, d);
                // Keeps the nearest hit over the meshes other than the skin. This can be another
                // object than the target when something lies in front. On equal distances the
                // lower id stays, as the map is walked in ascending order.
                if (t > 0 && (best < 0 || t < best))
                {
                    best = t;
                    hit = o;
                }
            }
            // A ray without a hit is recorded with object 0 and distance -1.
            rays.push_back(Json::object{{"through", target},
                                        {"origin", vec(origin)},
                                        {"direction", vec(d)},
                                        {"firstObject", hit},
                                        {"distance", std::stod(floatText(best))}});
        }
    }
    mTruth["rays"] = rays;
}

void cDatasetWriter::writePins()
{
    Json::array truthPins;
    // Looks for the vertex nearest to a point 300 units out from the object's interior, which
    // picks a spot on the side facing that way. An object without a mesh makes at() throw.
    auto place = [&](int o, sVec3 outward)
    {
        sGrid const& g = mSpec.grid;
        sVec3 interior{mClasses.interior[0][size_t(o)] * g.size, mClasses.interior[1][size_t(o)] * g.size,
                       mClasses.interior[2][size_t(o)] * g.size};
        return surfacePoint(mMeshes.at(o), interior + outward * 300);
    };
    // The truth copy gains the direction as a plain vector, because the pin itself may store it as
    // a quaternion.
    auto record = [&](Json const& pin, sVec3 direction)
    {
        Json::object t = pin.object_items();
        t["directionVector"] = vec(direction);
        truthPins.push_back(t);
    };
    // The body's pins come in two files with different notations: the organs use a quaternion and
    // named colour channels, the bones a direction vector and a colour array.
    if (!mSpec.head)
    {
        struct sOrganPin
        {
            int object;
            sVec3 outward;
            bool label;
        };
        sOrganPin const organs[] = {{140, {0, 1, 0}, true},  {99, {0, 1, 0}, true},  {136, {-1, 0, 0}, true},
                                    {153, {0, -1, 0}, true}, {139, {0, 1, 0}, true}, {157, {0, 1, 0}, true},
                                    {143, {1, 0, 0}, false}};
        Json::array pins;
        for (auto const& p : organs)
        {
            auto const& s = mBody.byObject(p.object);
            auto [position, normal] = place(p.object, p.outward);
            Json colour =
                Json::object{{"red", int(s.colour.r)}, {"green", int(s.colour.g)}, {"blue", int(s.colour.b)}};
            Json pin = pinJson(mRandom, s.id, position, quaternionTo(normal), colour,
                               p.label ? labelJson(s.name) : Json(), false, false);
            pins.push_back(pin);
            record(pin, normal);
        }
        // This pin does not come from a structure of the body: its id, position and label are
        // fixed. The identity quaternion leaves +x in place, so +x is recorded as its direction.
        Json unknown = pinJson(mRandom, 9999, {336, 400, 900}, Json::array{0, 0, 0, 1},
                               Json::object{{"red", 255}, {"green", 255}, {"blue", 255}},
                               labelJson("Unknown structure"), false, false);
        pins.push_back(unknown);
        record(unknown, {1, 0, 0});
        file("pins/organs.json", jsonText(Json::object{{"version", "1.0"}, {"pins", pins}}));

        struct sBonePin
        {
            int object;
            sVec3 outward;
        };
        sBonePin const bones[] = {{2, {0, 0, -1}},  {71, {1, 0, 0}},  {31, {0, 1, 0}},
                                  {25, {0, -1, 0}}, {70, {-1, 0, 0}}, {62, {-1, 0, 0}}};
        Json::array bonePins;
        for (size_t n = 0; n < std::size(bones); ++n)
        {
            auto const& s = mBody.byObject(bones[n].object);
            auto [position, normal] = place(bones[n].object, bones[n].outward);
            // The second pin writes its own id under "identifier" and the third writes its
            // structure under "id", so one file contains both spellings of each key.
            Json pin = pinJson(mRandom, s.id, position, vec(normal), rgb(s.colour), labelJson(s.name), n == 1,
                               n == 2);
            bonePins.push_back(pin);
            record(pin, normal);
        }
        file("pins/skeleton/bones.json", jsonText(Json::object{{"version", "1.0"}, {"pins", bonePins}}));
    }
    else
    {
        Json::array pins;
        for (auto [o, outward] : {std::pair<int, sVec3>{2, {0, 0, -1}}, {86, {0, 1, 0}}})
        {
            // The head grid may not contain the object, so a missing mesh is skipped here, while
            // the body's pins above require theirs.
            if (!mMeshes.count(o))
                continue;
            auto const& s = mBody.byObject(o);
            auto [position, normal] = place(o, outward);
            Json pin =
                pinJson(mRandom, s.id, position, vec(normal), rgb(s.colour), labelJson(s.name), false, false);
            pins.push_back(pin);
            record(pin, normal);
        }
        file("pins/head.json", jsonText(Json::object{{"version", "1.0"}, {"pins", pins}}));
    }
    mTruth["pins"] = truthPins;
}

// Records slices through the label volume: how many voxels of each label a slice contains, and a
// few single voxels to look up. The histogram includes label 0, so its counts add up to the whole
// slice.
void cDatasetWriter::writePlanes()
{
    sGrid const& g = mSpec.grid;
    int ci = g.nx / 2, cj = g.ny / 2, ck = g.nz / 2;
    Json::array planes;
    auto plane = [&](char const* name, int axis, int index)
    {
        std::map<int, double> histogram;
        Json::array probes;
        // The two directions within the slice: y and z for axis 0, x and z for axis 1, x and y for
        // axis 2. The index expressions below map u and v back accordingly.
        int nu = axis == 0 ? g.ny : g.nx, nv = axis == 2 ? g.ny : g.nz;
        for (int v = 0; v < nv; ++v)
            for (int u = 0; u < nu; ++u)
            {
                int i = axis == 0 ? index : u,
                    j = axis == 0   ? u
                        : axis == 1 ? index
                                    : v,
                    k = axis == 2 ? index : v;
                ++histogram[mClasses.label(g.index(i, j, k))];
            }
        // Seven probes along the slice's diagonal at eighths of its sides, leaving out the border:
        // with 96 by 256 voxels the third one is at (36, 96).
        for (int n = 1; n <= 7; ++n)
        {
            int u = nu * n / 8, v = nv * n / 8;
            int i = axis == 0 ? index : u,
                j = axis == 0   ? u
                    : axis == 1 ? index
                                : v,
                k = axis == 2 ? index : v;
            probes.push_back(Json::object{{"voxel", Json::array{i, j, k}},
                                          {"point", vec(sVec3{i * g.size, j * g.size, k * g.size})},
                                          {"label", int(mClasses.label(g.index(i, j, k)))}});
        }
        Json::object h;
        for (auto const& [label, count] : histogram)
            h[std::to_string(label)] = count;
        planes.push_back(Json::object{
            {"name", name}, {"axis", axis}, {"index", index}, {"histogram", h}, {"probes", probes}});
    };
    plane("sagittal", 0, ci);
    plane("coronal", 1, cj);
    plane("transverse", 2, ck);
    // The extra slice passes through the interior voxel of object 96. A negative index there
    // leaves the slice out.
    if (!mSpec.head && mClasses.interior[2][96] >= 0)
        plane("heart", 2, mClasses.interior[2][96]);
    mTruth["planes"] = planes;
    mTruth["centre"] = Json::object{{"voxel", Json::array{ci, cj, ck}},
                                    {"point", vec(sVec3{ci * g.size, cj * g.size, ck * g.size})}};
}

void cDatasetWriter::writeThumbnail()
{
    sGrid const& g = mSpec.grid;
    int width = 128, height = mSpec.head ? 128 : 256;
    std::vector<sRGB> pixels(size_t(width) * height);
    for (int v = 0; v < height; ++v)
        for (int u = 0; u < width; ++u)
        {
            // Picks the nearest lower voxel by integer division: column 64 of 128 on a grid of 96
            // gives 48. Row 0 shows z = 0, which is the upper end, since toProsection negates z to
            // get the superior direction.
            int i = u * g.nx / width, k = v * g.nz / height;
            // The first voxel inside the body seen from the front, in its tissue colour, darker
            // the further back it lies.
            for (int j = g.ny - 1; j >= 0; --j)
            {
                int code = mClasses.codes[g.index(i, j, k)];
                if (code == kAir)
                    continue;
                sRGB c = mClassifier->colour(code);
                // Runs from 0.55 at the back to 1.0 at the front layer. The max keeps a grid with
                // a single layer from dividing by zero.
                double shade = 0.55 + 0.45 * j / std::max(1, g.ny - 1);
                pixels[size_t(v) * width + u] = {(unsigned char)(c.r * shade), (unsigned char)(c.g * shade),
                                                 (unsigned char)(c.b * shade)};
                break;
            }
        }
    file("thumbnail.png", pngFile(width, height, pixels));
}

// The paths are relative to the dataset's folder and must stay in step with the names the other
// steps write. For the colour volume only the finest file is named, together with the number of
// levels.
void cDatasetWriter::writeConfiguration()
{
    Json::array colourVolumes{
        Json::object{{"name", "Colour"},
                     {"file", "volumes/color.vol"},
                     {"streamedLevels", mSpec.streamedLevels},
                     {"transform", Json::object{{"center", Json::array{0, 0, 0}},
                                                {"rotation", Json::array{0, 0, 0, 1}},
                                                {"translation", Json::array{0, 0, 0}}}}}};
    // Follows the same option as writeVolumes, so the entry appears exactly when the file was
    // written.
    if (mOptions.ct)
        colourVolumes.push_back(Json::object{{"name", "CT"}, {"file", "volumes/ct.vol"}});
    Json config = Json::object{{"name", mSpec.name},
                               {"description", mSpec.description},
                               {"identifier", mSpec.identifier},
                               {"version", "1.0"},
                               {"datasetVersion", "3.6"},
                               {"thumbnail", "thumbnail.png"},
                               {"transverseOrientation", Json::object{{"right", "L"}, {"up", "A"}}},
                               {"coronalOrientation", Json::object{{"right", "L"}, {"up", "S"}}},
                               {"sagittalOrientation", Json::object{{"right", "P"}, {"up", "S"}}},
                               {"colorVolumes", colourVolumes},
                               {"maskVolume", "volumes/labels.vol"},
                               {"models", "models/models.json"},
                               {"colorTable", "colortable.json"},
                               {"structureIdentifiableObjectIdMap", "structure-map.json"},
                               {"pins", "pins/"}};
    file("quoravex-dataset.json", jsonText(config));
}

// The prosection frame: +x the patient's left, +y superior, +z anterior, centred on `centre`.
sVec3 toProsection(sVec3 p, sVec3 centre)
{
    // Maps an offset of (1, 2, 3) to (1, -3, 2). This is a rotation and not a mirror image, so the
    // triangles keep their winding and outward side.
    sVec3 d = p - centre;
    return {d.x, -d.z, d.y};
}

// Takes the mesh by value and returns the changed copy. The positions are rounded to float, as the
// file formats hold them.
sMesh prosectionMesh(sMesh mesh, sVec3 centre)
{
    for (auto& v : mesh.vertices)
    {
        sVec3 q = toProsection(v, centre);
        v = {float(q.x), float(q.y), float(q.z)};
    }
    // A zero centre leaves just the rotation, which is what a direction needs; subtracting the
    // real centre would spoil the normals.
    for (auto& n : mesh.normals)
        n = toProsection(n, {0, 0, 0});
    return mesh;
}

// Writes the prosection dataset from meshes alone, without a voxel grid: the heart as OBJ with its
// material file, the kidney as PLY with its vessels in an Inventor file, and a lumbar segment.
void writeProsections(sOptions const& options, sPreset const& p)
{
    std::string folder = joinPath(joinPath(options.out, "datasets"), "phantom-prosections");
    auto put = [&](std::string const& relative, std::string const& bytes)
    { writeFile(joinPath(folder, relative), bytes); };
    cBody body(p.voxel);
    // The constant gives these pins a random sequence of their own, separate from the one the
    // fixtures use.
    cRandom random(options.seed ^ 0x50524F53ull);
    double h = p.meshSpacing * 0.6;
    Json::object truth{{"generator", Json::object{{"version", kGeneratorVersion},
                                                  {"seed", std::to_string(options.seed)},
                                                  {"preset", p.name}}},
                       {"identifier", "phantom-prosections"}};

    // Heart: one OBJ with a group per chamber, the ascending aorta and the pulmonary trunk.
    sVec3 heartCentre{cBody::kMidline + 20, 250, 480};
    std::vector<sObjPart> parts;
    Json::array partTruth;
    // The pin loop below takes parts[k] as object 96 + k, so the four chambers must stay first and
    // in this order.
    for (int o : {96, 97, 98, 99, 100, 117})
    {
        auto const& s = body.byObject(o);
        parts.push_back(
            {s.name, prosectionMesh(structureMesh(s, *body.bodySurface(), h), heartCentre), s.colour});
        partTruth.push_back(Json::object{{"name", "Heart: " + s.name},
                                         {"objectId", o},
                                         {"vertexCount", int(parts.back().mesh.vertices.size())},
                                         {"triangleCount", int(parts.back().mesh.triangles.size())},
                                         {"colour", rgb(s.colour)}});
    }
    put("heart/heart.obj", objFile("Heart", "heart.mtl", parts));
    put("heart/heart.mtl", mtlFile(parts));
    Json::array heartPins, heartPinTruth;
    for (size_t k = 0; k < 4; ++k)
    {
        auto const& s = body.byObject(96 + int(k));
        // In the prosection frame +z is anterior, so the vertex nearest to a point 400 in front is
        // a spot on the front of the chamber.
        auto [position, normal] = surfacePoint(parts[k].mesh, sVec3{0, 0, 400});
        Json pin =
            pinJson(random, s.id, position, vec(normal), rgb(s.colour), labelJson(s.name), false, false);
        heartPins.push_back(pin);
        heartPinTruth.push_back(pin);
    }
    put("heart/pins.json", jsonText(Json::object{{"pins", heartPins}}));
    put("heart/prosection.json",
        jsonText(Json::object{
            {"identifier", "phantom-heart-anterior"},
            {"name", "Heart, anterior view"},
            {"description", "The four chambers with the ascending aorta and the pulmonary trunk"},
            {"thumbnail", "thumbnail.png"},
            {"models",
             Json::array{Json::object{{"name", "heart.obj"}, {"overlays", Json::array{"coronary"}}}}},
            {"pins", "pins.json"}}));
    std::vector<sRGB> thumb(64 * 64);
    // Diagonal bands 8 pixels wide: the row and column are added, and each run of 16 is split into
    // two colours.
    for (size_t n = 0; n < thumb.size(); ++n)
        thumb[n] = (n / 64 + n % 64) % 16 < 8 ? sRGB{140, 40, 45} : sRGB{165, 60, 62};
    put("heart/thumbnail.png", pngFile(64, 64, thumb));
    put("thumbnail.png", pngFile(64, 64, thumb));

    // Left kidney with its renal vessels and ureter.
    auto const& kidney = body.byObject(153);
    sVec3 kidneyCentre{cBody::kMidline + 75, 180, 720};
    sMesh kidneyMesh = prosectionMesh(structureMesh(kidney, *body.bodySurface(), h), kidneyCentre);
    put("kidney/kidney.ply", plyFile(kidneyMesh, kidney.colour));
    std::vector<std::pair<sMesh, sRGB>> vessels;
    // The order is relied on below, where vessels[2] is taken as object 155 for its pin.
    for (int o : {111, 126, 155})
        vessels.push_back(
            {prosectionMesh(structureMesh(body.byObject(o), *body.bodySurface(), h), kidneyCentre),
             body.byObject(o).colour});
    put("kidney/renal-vessels.iv", inventorScene(vessels));
    Json::array kidneyPins;
    // Holds pointers to the local mesh and into the vessels vector, which must not grow while they
    // are in use.
    for (auto [o, mesh] : {std::pair<int, sMesh const*>{153, &kidneyMesh}, {155, &vessels[2].first}})
    {
        auto const& s = body.byObject(o);
        // The landmark lies 400 behind the centre, so these pins sit on the posterior side,
        // opposite to those of the heart.
        auto [position, normal] = surfacePoint(*mesh, sVec3{0, 0, -400});
        kidneyPins.push_back(
            pinJson(random, s.id, position, vec(normal), rgb(s.colour), labelJson(s.name), false, false));
    }
    put("kidney/pins.json", jsonText(Json::object{{"pins", kidneyPins}}));
    put("kidney/prosection.json",
        jsonText(Json::object{{"identifier", "phantom-kidney-left"},
                              {"name", "Left kidney with renal vessels"},
                              {"description", "The left kidney, its renal artery and vein and its ureter"},
                              {"models", Json::array{Json::object{{"name", "kidney.ply"}},
                                                     Json::object{{"name", "renal-vessels.iv"}}}},
                              {"pins", "pins.json"}}));

    // Lumbar segment for the inline prosection of the series file.
    std::vector<std::pair<sMesh, sRGB>> lumbar;
    sVec3 lumbarCentre{cBody::kMidline, 185, 752};
    for (int o = 23; o <= 27; ++o)
        lumbar.push_back(
            {prosectionMesh(structureMesh(body.byObject(o), *body.bodySurface(), h), lumbarCentre),
             body.byObject(o).colour});
    put("spine/lumbar.iv", inventorScene(lumbar));

    Json directories = Json::array{
        Json::object{{"name", "Thorax"}, {"prosections", Json::array{"phantom-heart-anterior"}}},
        Json::object{{"name", "Abdomen"},
                     {"prosections", Json::array{"phantom-kidney-left", "phantom-lumbar-segment"}}}};
    // The list of prosections mixes two forms: paths to separate files and one entry described
    // inline, which names its model directly. The configuration further down lists only the two
    // that have files of their own.
    put("series.json",
        jsonText(Json::object{
            {"name", "Phantom Prosections"},
            {"version", "1.0"},
            {"thumbnail", "thumbnail.png"},
            {"data", Json::object{{"order", "regional"}}},
            {"prosections", Json::array{"heart/prosection.json", "kidney/prosection.json",
                                        Json::object{{"identifier", "phantom-lumbar-segment"},
                                                     {"name", "Lumbar segment"},
                                                     {"model", Json::object{{"name", "spine/lumbar.iv"}}}}}},
            {"directories", directories}}));
    put("quoravex-dataset.json",
        jsonText(Json::object{
            {"name", "Phantom Prosections"},
            {"identifier", "phantom-prosections"},
            {"version", "1.0"},
            {"datasetVersion", "3.6"},
            {"description", "Prepared dissections of the phantom"},
            {"thumbnail", "thumbnail.png"},
            {"prosections", Json::array{"heart/prosection.json", "kidney/prosection.json"}},
            {"directory",
             Json::object{
                 {"name", "Phantom Prosections"},
                 {"data", Json::object{{"order", "regional"}}},
                 {"directories",
                  Json::array{Json::object{{"name", "Thorax"},
                                           {"prosections", Json::array{"phantom-heart-anterior"}}},
                              Json::object{{"name", "Abdomen"},
                                           {"prosections", Json::array{"phantom-kidney-left"}}}}}}}}));
    truth["heart"] = Json::object{{"parts", partTruth}, {"pins", heartPinTruth}};
    truth["kidney"] = Json::object{{"vertexCount", int(kidneyMesh.vertices.size())},
                                   {"triangleCount", int(kidneyMesh.triangles.size())},
                                   {"pins", kidneyPins}};
    writeFile(joinPath(joinPath(options.out, "truth"), "phantom-prosections.json"), jsonText(truth));
}

// Single-format fixtures from the tiny body: byte-reversed, version-2, edge-16 and cropped label
// volumes, colour files of version 3 and of version 4 without tables, a raw and an NRRD volume,
// and the spline files of the tubes.
void writeFixtures(sOptions const& options)
{
    std::string folder = joinPath(options.out, "fixtures");
    auto put = [&](std::string const& relative, std::string const& bytes)
    { writeFile(joinPath(folder, relative), bytes); };
    // The fixtures use the tiny grid whatever preset was chosen, which keeps them small; the
    // spline files at the end are the exception.
    sPreset tiny = preset("tiny");
    cBody body(tiny.voxel);
    sGrid g{tiny.nx, tiny.ny, tiny.nz, tiny.voxel, {}};
    auto classes = classifyVolume(body, g);
    sBox region{g.origin - sVec3{g.size, g.size, g.size}, g.centre(g.nx, g.ny, g.nz)};
    cClassifier classifier(body, region);
    std::vector<uint16_t> labels(g.count());
    for (size_t v = 0; v < labels.size(); ++v)
        labels[v] = classes.label(v);
    std::array<uint32_t, 3> size{uint32_t(g.nx), uint32_t(g.ny), uint32_t(g.nz)};
    float s = float(g.size);
    // The defaults give brick edge 8 and version 3. The variants below copy this header and change
    // one property each, so a failing reader points to that property.
    sVolumeHeader h;
    h.size = size;
    h.voxelSize = {s, s, s};
    put("volumes/labels.vol", labelVolumeFile(h, labels));
    sVolumeHeader reversed = h;
    reversed.byteReversed = true;
    put("volumes/labels-reversed.vol", labelVolumeFile(reversed, labels));
    sVolumeHeader v2 = h;
    v2.version = 2;
    put("volumes/labels-v2.vol", labelVolumeFile(v2, labels));
    sVolumeHeader edge16 = h;
    edge16.edge = 16;
    put("volumes/labels-edge16.vol", labelVolumeFile(edge16, labels));
    // Cropped to the body's voxel box, stored at an offset of (16, 8, 0).
    {
        // Cuts 16 voxels from the low and 8 from the high end of x, and 8 and 4 of y, turning 45 x
        // 30 x 120 into 21 x 18 x 120. The offset stored in the header equals the low cut, so the
        // voxels keep their place.
        std::array<uint32_t, 3> crop{uint32_t(g.nx - 16 - 8), uint32_t(g.ny - 8 - 4), uint32_t(g.nz)};
        std::vector<uint16_t> part(size_t(crop[0]) * crop[1] * crop[2]);
        for (uint32_t k = 0; k < crop[2]; ++k)
            for (uint32_t j = 0; j < crop[1]; ++j)
                for (uint32_t i = 0; i < crop[0]; ++i)
                    part[(size_t(k) * crop[1] + j) * crop[0] + i] =
                        labels[g.index(int(i + 16), int(j + 8), int(k))];
        sVolumeHeader c = h;
        c.size = crop;
        c.offset = {16, 8, 0};
        put("volumes/labels-offset.vol", labelVolumeFile(c, part));
    }
    auto colours = colourVolume(classifier, classes, g, 1, {options.mildTexture, options.seed});
    // The bricks are packed once and shared by the three colour files, which therefore differ in
    // header and tables but not in voxels.
    auto packed = packColourVolume(size, colours);
    sVolumeHeader c4 = h;
    c4.version = 4;
    c4.brickIndex = true;
    put("volumes/color.vol", colourVolumeFile(c4, packed));
    c4.brickIndex = false;
    put("volumes/color-v4-noindex.vol", colourVolumeFile(c4, packed));
    sVolumeHeader c3 = h;
    put("volumes/color-v3.vol", colourVolumeFile(c3, packed));
    auto grey = greyVolume(classifier, classes, options.seed);
    put("volumes/ct-raw.vol",
        rawVolumeFile({uint16_t(g.nx), uint16_t(g.ny), uint16_t(g.nz)}, {s, s, s}, grey));
    {
        // A cube of 32 starting at voxel (6, 0, 30). The tiny grid has only 30 voxels along y, so
        // the clamp repeats layer 29 for j = 30 and 31.
        std::vector<int16_t> piece(32 * 32 * 32);
        for (int k = 0; k < 32; ++k)
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 32; ++i)
                    piece[size_t((k * 32 + j) * 32 + i)] = grey[g.index(
                        std::min(i + 6, g.nx - 1), std::min(j, g.ny - 1), std::min(k + 30, g.nz - 1))];
        put("volumes/ct-piece.nrrd", nrrdFile({32, 32, 32}, {s, s, s}, piece));
    }
    put("views/filtered-layers.json", jsonText(filteredLayersView()));
    cRandom random(options.seed ^ 0x5350ull);
    // Built with the voxel size of the chosen preset, unlike the tiny body used for the volumes
    // above.
    cBody full(preset(options.presetName).voxel);
    put("splines/vessels.json", jsonText(splineGroup(full, random)));
    put("splines/vessels.txt", splinedStructureText(full));
}

} // namespace

// Uses a fixed value of 7 for the body, so the term files do not depend on the preset and the
// terms command needs none.
void generateTerms(std::string const& folder)
{
    cBody body(7);
    for (auto const& [name, document] : termFiles(body))
        writeFile(joinPath(folder, name), jsonText(document));
}

// Runs the whole generation. The order counts: the datasets first, then the stored partitions,
// then manifests and disk copies, which work on finished folders, and lastly the preferences, the
// variant and the fixtures.
void generateAll(sOptions const& options)
{
    sPreset p = preset(options.presetName);
    generateTerms(joinPath(options.out, "resources"));
    writeFile(joinPath(joinPath(options.out, "truth"), "terms.json"), jsonText(termTruth(cBody(p.voxel))));
    // Compares whole names, so an entry in the list that matches none of the three is passed over
    // without an error.
    auto wants = [&](char const* name)
    { return std::find(options.datasets.begin(), options.datasets.end(), name) != options.datasets.end(); };
    // Lists the datasets generated in this run; the preferences and the signing loop below both
    // work from it.
    Json::array catalogue;
    if (wants("body"))
    {
        sDatasetSpec spec{"phantom-body",
                          "Phantom Body",
                          "Synthetic whole-body phantom (generated)",
                          sGrid{p.nx, p.ny, p.nz, p.voxel, {}},
                          p.colourLevels,
                          p.colourLevels,
                          p.meshSpacing,
                          false};
        cDatasetWriter(options, p, spec).write();
        catalogue.push_back(Json::object{
            {"id", "phantom-body"}, {"baseUrl", options.baseUrl}, {"filename", "quoravex-dataset.json"}});
    }
    if (wants("head"))
    {
        // Half the side of the head cube, 64 * 4 / 2 = 128 for the tiny preset. It centres the
        // cube on the midline in x and on 210 in y, while z starts at 0.
        double half = p.head * p.headVoxel / 2;
        sDatasetSpec spec{"phantom-head",
                          "Phantom Head",
                          "The phantom's head and neck (generated)",
                          sGrid{p.head, p.head, p.head, p.headVoxel, {cBody::kMidline - half, 210 - half, 0}},
                          2,
                          2,
                          p.meshSpacing * 0.6,
                          true};
        cDatasetWriter(options, p, spec).write();
        catalogue.push_back(Json::object{
            {"id", "phantom-head"}, {"baseUrl", options.baseUrl}, {"filename", "quoravex-dataset.json"}});
    }
    if (wants("prosections"))
    {
        writeProsections(options, p);
        catalogue.push_back(Json::object{{"id", "phantom-prosections"},
                                         {"baseUrl", options.baseUrl},
                                         {"filename", "quoravex-dataset.json"}});
    }
    // The hook is optional, and an empty one is skipped.
    if (options.storePartitions)
        options.storePartitions(options.out);
    Json::object preferences{{"datasets", catalogue}};
    if (!options.keyFolder.empty())
    {
        static std::map<std::string, std::string> const names{{"phantom-body", "Phantom Body"},
                                                              {"phantom-head", "Phantom Head"},
                                                              {"phantom-prosections", "Phantom Prosections"}};
        // The manifest is written before the disk copy so that the copy includes it and can rename
        // it. A dataset added to the catalogue also needs a display name in the map above, because
        // at() throws for an id without one.
        for (auto const& entry : catalogue)
        {
            std::string id = entry["id"].string_value();
            std::string folder = joinPath(joinPath(options.out, "datasets"), id);
            writeManifest(folder, names.at(id), options.keyFolder);
            if (options.disk)
            {
                // The chosen-folder disk layout: the same files, the manifest named "manifest.xml".
                std::string target = joinPath(joinPath(options.out, "disk"), id);
                std::filesystem::create_directories(target);
                std::filesystem::copy(folder, target, std::filesystem::copy_options::recursive);
                std::filesystem::rename(joinPath(target, "manifest.jwt"), joinPath(target, "manifest.xml"));
            }
        }
        preferences["secureDocumentCertificateKey"] = certificateBase64(options.keyFolder);
    }
    writeFile(joinPath(joinPath(options.out, "config"), "deployment-preferences.json"),
              jsonText(preferences));
    // The variant is a copy of the body's folder, so it is made only when the body was generated
    // in this run.
    if (options.variants && wants("body"))
    {
        // The body under a format version the first loading pass refuses.
        std::string target = joinPath(joinPath(options.out, "variants"), "phantom-body-v37");
        // Clears what an earlier run left: the recursive copy has no overwrite option and would
        // fail on files that already exist.
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        std::filesystem::copy(joinPath(joinPath(options.out, "datasets"), "phantom-body"), target,
                              std::filesystem::copy_options::recursive);
        // The copied manifest belongs to the unchanged folder. It is removed here, and a new one
        // is written below once the configuration has its new content.
        std::filesystem::remove(joinPath(target, "manifest.jwt"));
        std::string error;
        Json::object config =
            Json::parse(readFile(joinPath(target, "quoravex-dataset.json")), error).object_items();
        // Only the identifier and the format version are replaced; the remaining entries are
        // carried over from the copied configuration.
        config["identifier"] = "phantom-body-v37";
        config["datasetVersion"] = "3.7";
        writeFile(joinPath(target, "quoravex-dataset.json"), jsonText(config));
        if (!options.keyFolder.empty())
            writeManifest(target, "Phantom Body", options.keyFolder);
    }
    if (options.fixtures)
        writeFixtures(options);
}

} // namespace phantom
