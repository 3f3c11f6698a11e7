/*
 * Reads the model files of each dataset back from disk and stores them as partitioned mesh sets
 * beside their sources. For each folder one pass handles the model index and another the
 * prosections; they are independent and both end in writeSet. A dataset without the JSON file that
 * drives a pass is skipped by that pass, whereas JSON that does not parse stops the run with an
 * exception. The model files must therefore be complete before writeStoredPartitions is called.
 */
#include "tools/phantom/partitions/StoredPartitions.h"

#include "geometry/cPartitionedMeshSet.h"
#include "graphics/cIvMeshIO.h"
#include "graphics/cMeshIO.h"
#include "graphics/cObjMeshIO.h"
#include "graphics/cTriangleMeshNode.h"
#include "io/cFileOutputStream.h"

#include "json11.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace phantom
{
namespace
{

namespace fs = std::filesystem;
using MeshPtr = std::shared_ptr<kwrGeometry::cTriangleMesh>;

// A file that cannot be opened leaves the text empty, which json11 rejects, so it ends in the same
// exception as malformed JSON, with the path in the message.
json11::Json readJson(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    json11::Json json = json11::Json::parse(text.str(), error);
    if (!error.empty())
        throw std::runtime_error(path.string() + ": " + error);
    return json;
}

// The meshes are handed on in the order given, so the callers are responsible for a reproducible
// order.
void writeSet(std::vector<MeshPtr> const& meshes, uint32_t limit, fs::path const& path)
{
    zopCore::cArray<kwrGeometry::MeshPtr> shared;
    for (auto const& mesh : meshes)
        shared.append(mesh);
    auto set = kwrGeometry::cPartitionedMeshSet::build(shared, limit, nullptr, false);
    zopIO::cFileOutputStream stream(zopIO::cFile(zopCore::cString(path.string())),
                                    zopIO::cFileOutputStream::kTruncate, 65536);
    set->write(stream);
    stream.close();
}

// The model loader's read: the file into a new mesh, then the mesh's finishing operation.
MeshPtr readModel(fs::path const& path)
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    zopGraphics::cMeshIO::readMeshFile(*mesh, zopCore::cString(path.string()), nullptr, nullptr);
    mesh->update();
    return mesh;
}

void writeModelIndex(fs::path const& dataset)
{
    fs::path const description = dataset / "models" / "models.json";
    if (!fs::exists(description))
        return;
    json11::Json const models = readJson(description);
    std::string const name = models["modelIndexFilename"].string_value();
    // A missing key reads as an empty string in json11, so a dataset that names no index file gets
    // none.
    if (name.empty())
        return;
    std::vector<int> ids;
    json11::Json const listed = models["modelIds"];
    // A missing skinModelId reads as 0, in which case an id of 0 would be the one left out.
    for (auto const& id : listed.array_items())
        if (id.int_value() != models["skinModelId"].int_value())
            ids.push_back(id.int_value());
    // Makes the set independent of the order in the JSON list. Duplicates are not removed; such a
    // model would be read and stored twice.
    std::sort(ids.begin(), ids.end());
    std::vector<MeshPtr> meshes;
    for (int id : ids)
    {
        char file[32];
        // Four digits are a minimum: 7 gives "m0007.iv" and 12345 gives "m12345.iv". The buffer
        // has room for any int.
        std::snprintf(file, sizeof file, "m%04d.iv", id);
        meshes.push_back(readModel(dataset / "models" / file));
    }
    writeSet(meshes, 100, dataset / "models" / name);
}

// A prosection model's meshes as the prosection loading reads them, normals computed where missing.
std::vector<MeshPtr> readProsectionModel(fs::path const& path)
{
    // The extension picks the reader, compared case-sensitively: .ply and .iv give one mesh each,
    // and anything else is read as an OBJ scene, which may give several or none.
    std::vector<MeshPtr> meshes;
    std::string const extension = path.extension().string();
    if (extension == ".ply")
        meshes.push_back(readModel(path));
    else if (extension == ".iv")
    {
        // A prosection scene holds one separator per part: they append to one mesh.
        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        zopGraphics::readInventorScene(*mesh, zopCore::cString(path.string()), true);
        meshes.push_back(mesh);
    }
    else
    {
        auto root = zopGraphics::cObjMeshIO::readScene(zopIO::cPath(zopCore::cString(path.string())), nullptr,
                                                       nullptr, nullptr);
        // A null scene is replaced by an empty array. Only the root's direct children are looked
        // at, and those that are not triangle mesh nodes are passed over.
        for (auto const& child : root ? root->getNodes() : zopGraphics::cNode::NodeArray())
            if (auto node = std::dynamic_pointer_cast<zopGraphics::cTriangleMeshNode>(child))
                meshes.push_back(node->getTriangleMesh());
    }
    for (auto const& mesh : meshes)
        if (!mesh->hasNormals())
            mesh->computeVertexNormals();
    return meshes;
}

void writeProsectionPartitions(fs::path const& folder, std::string const& model)
{
    fs::path const path = folder / model;
    // The test for an empty name is needed besides exists(): folder / "" is the folder itself,
    // which does exist. A named model that is not on disk is skipped silently.
    if (model.empty() || !fs::exists(path))
        return;
    fs::path target = path;
    // "heart.obj" becomes "heart.pms", so two models in one folder that differ only in extension
    // would write to the same target.
    target.replace_extension(".pms");
    writeSet(readProsectionModel(path), 10, target);
}

void writeProsections(fs::path const& dataset)
{
    fs::path const series = dataset / "series.json";
    if (!fs::exists(series))
        return;
    // Values are held here: the items of a temporary would not outlive the loop's start.
    json11::Json const prosections = readJson(series)["prosections"];
    for (auto const& entry : prosections.array_items())
    {
        // An entry is either an inline object, whose model path is relative to the dataset, or the
        // path of a document, whose models are relative to that document's own folder.
        if (entry.is_object())
        {
            writeProsectionPartitions(dataset, entry["model"]["name"].string_value());
            continue;
        }
        fs::path const document = dataset / entry.string_value();
        // Unlike a missing model, a missing document throws, because readJson rejects it.
        json11::Json const models = readJson(document)["models"];
        for (auto const& model : models.array_items())
            writeProsectionPartitions(document.parent_path(), model["name"].string_value());
    }
}

} // namespace

void writeStoredPartitions(std::string const& out)
{
    fs::path const datasets = fs::path(out) / "datasets";
    if (!fs::exists(datasets))
        return;
    std::vector<fs::path> folders;
    for (auto const& entry : fs::directory_iterator(datasets))
        folders.push_back(entry.path());
    // Directory iteration order is unspecified; sorting fixes the order of work. Plain files among
    // the entries do no harm, as neither JSON file can exist below them.
    std::sort(folders.begin(), folders.end());
    for (auto const& folder : folders)
    {
        writeModelIndex(folder);
        writeProsections(folder);
    }
}

} // namespace phantom
