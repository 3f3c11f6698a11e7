// Mesh file reading beside its floor: a generated model of 1,000,000 triangles
// read as binary PLY and binary Inventor against reading the same bytes from
// disk, and read as OBJ and Inventor text against parsing the same numbers with
// std::from_chars. The OBJ read's peer is Debian's tinyobjloader reading the
// same file (its shapes' vertex and index arrays); where they are installed
// (scripts/install-deps --peers), Assimp reads the same PLY file and Coin the
// same Inventor files.

#include "graphics/cIvMeshIO.h"
#include "graphics/cObjMeshIO.h"
#include "graphics/cPlyMeshIO.h"
#include "io/StreamUtilities.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#if QRX_ASSIMP_PEER
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif
#if QRX_COIN_PEER
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSubNode.h>
#endif

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#if QRX_COIN_PEER
// Outside the anonymous namespace: Coin's node macros define members that
// nothing here calls.
namespace coinPeer
{

// Our Inventor files say "#Inventor V3.0" and hold their triangles in an
// "IndexedTriangleSet" (coordIndex in threes, no -1 ends); Coin knows neither,
// so the peer registers both headers and that node as an indexed face set
// under the file's name, which reads the same fields.
class IndexedTriangleSet : public SoIndexedFaceSet
{
    SO_NODE_HEADER(IndexedTriangleSet);

public:
    static void initClass() { SO_NODE_INIT_CLASS(IndexedTriangleSet, SoIndexedFaceSet, "IndexedFaceSet"); }
    // Written as a node Coin knows (no field descriptions), as our files write it.
    IndexedTriangleSet()
    {
        SO_NODE_CONSTRUCTOR(IndexedTriangleSet);
        isBuiltIn = true;
    }

private:
    ~IndexedTriangleSet() override = default;
};

SO_NODE_SOURCE(IndexedTriangleSet);

} // namespace coinPeer
#endif

namespace
{

constexpr uint32_t kGrid = 708; // 707 x 707 quads x 2 = 999,698 triangles
constexpr uint32_t kTriangles = (kGrid - 1) * (kGrid - 1) * 2;

struct sModel
{
    std::string mFolder;
    std::string mPly;
    std::string mObj;
    std::string mIvText;
    std::string mIvBinary;

    sModel()
    {
        mFolder = (std::filesystem::temp_directory_path() / "qrx-bench-mesh").string();
        std::filesystem::create_directories(mFolder);
        mPly = mFolder + "/model.ply";
        mObj = mFolder + "/model.obj";
        mIvText = mFolder + "/model.iv";
        mIvBinary = mFolder + "/binary.iv";
        kwrGeometry::cTriangleMesh mesh(kGrid * kGrid, (kGrid - 1) * (kGrid - 1) * 2);
        uint32_t const faces = (kGrid - 1) * (kGrid - 1) * 2;
        std::string ply = "ply\nformat binary_little_endian 1.0\nelement vertex ";
        ply += std::to_string(kGrid * kGrid);
        ply += "\nproperty float x\nproperty float y\nproperty float z\nelement face ";
        ply += std::to_string(faces);
        ply += "\nproperty list uchar int vertex_indices\nend_header\n";
        std::string obj;
        char line[96];
        for (uint32_t y = 0; y < kGrid; ++y)
            for (uint32_t x = 0; x < kGrid; ++x)
            {
                float const p[3] = {x * 0.01f, y * 0.01f, (x * y % 97) * 0.001f};
                ply.append(reinterpret_cast<char const*>(p), 12);
                mesh.addVertex({p[0], p[1], p[2]});
                obj.append(line, std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", p[0], p[1], p[2]));
            }
        auto face = [&](uint32_t a, uint32_t b, uint32_t c)
        {
            int32_t const index[3] = {static_cast<int32_t>(a), static_cast<int32_t>(b),
                                      static_cast<int32_t>(c)};
            ply += char(3);
            ply.append(reinterpret_cast<char const*>(index), 12);
            obj.append(line, std::snprintf(line, sizeof line, "f %u %u %u\n", a + 1, b + 1, c + 1));
            mesh.addTriangle(a, b, c);
        };
        for (uint32_t y = 0; y + 1 < kGrid; ++y)
            for (uint32_t x = 0; x + 1 < kGrid; ++x)
            {
                uint32_t const i = y * kGrid + x;
                face(i, i + 1, i + kGrid);
                face(i + 1, i + kGrid + 1, i + kGrid);
            }
        std::ofstream(mPly, std::ios::binary) << ply;
        std::ofstream(mObj, std::ios::binary) << obj;
        zopGraphics::writeInventorMesh(mesh, zopCore::cString(mIvText), false, "");
        zopGraphics::writeInventorMesh(mesh, zopCore::cString(mIvBinary), true, "");
    }
    ~sModel() { std::filesystem::remove_all(mFolder); }
};

sModel const& model()
{
    static sModel const instance;
    return instance;
}

void BM_ReadPlyBytes(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
        benchmark::DoNotOptimize(zopIO::readFile(zopIO::cFile(zopCore::cString(files.mPly))));
}

void BM_ReadPly(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
    {
        kwrGeometry::cTriangleMesh mesh;
        zopGraphics::cPlyMeshIO::readMesh(mesh, zopCore::cString(files.mPly));
        benchmark::DoNotOptimize(mesh.getTriangleCount());
    }
}

#if QRX_ASSIMP_PEER
// The peer reads the same file by its path with no post-processing steps
// (flags 0): like our reader it gives the file's vertices and triangles as
// they stand, no normals made, no vertices joined or split, no validation pass
// (the "vertices" counter shows the file's shared vertices kept).
void BM_ReadPlyAssimp(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    Assimp::Importer importer;
    uint64_t vertices = 0;
    for (auto _ : state)
    {
        aiScene const* const scene = importer.ReadFile(files.mPly, 0);
        uint64_t triangles = 0;
        vertices = 0;
        for (unsigned m = 0; scene && m < scene->mNumMeshes; ++m)
        {
            triangles += scene->mMeshes[m]->mNumFaces;
            vertices += scene->mMeshes[m]->mNumVertices;
        }
        if (triangles != kTriangles)
            state.SkipWithError("Assimp did not read the model whole");
        importer.FreeScene();
    }
    state.counters["vertices"] = double(vertices);
}
#endif

// The floor of a text read: every number of the OBJ file parsed once.
void BM_ParseObjNumbers(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
    {
        zopIO::ByteBuffer const bytes = zopIO::readFile(zopIO::cFile(zopCore::cString(files.mObj)));
        char const* at = reinterpret_cast<char const*>(bytes.getData());
        char const* const end = at + bytes.getSize();
        double sum = 0;
        while (at < end)
        {
            while (at < end && (*at == ' ' || *at == '\n' || *at == 'v' || *at == 'f'))
                ++at;
            float value = 0;
            auto const result = std::from_chars(at, end, value);
            at = result.ptr == at ? at + 1 : result.ptr;
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ReadObj(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
    {
        kwrGeometry::cTriangleMesh mesh;
        zopGraphics::cObjMeshIO::readMesh(mesh, zopIO::cPath(files.mObj), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(mesh.getTriangleCount());
    }
}

void BM_ReadObjTinyObjLoader(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
    {
        tinyobj::ObjReaderConfig config;
        config.triangulate = false;
        tinyobj::ObjReader reader;
        if (!reader.ParseFromFile(files.mObj, config))
            state.SkipWithError("tinyobjloader could not read the file");
        benchmark::DoNotOptimize(reader.GetShapes().front().mesh.indices.size());
    }
}

void BM_ReadIvBinaryBytes(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
        benchmark::DoNotOptimize(zopIO::readFile(zopIO::cFile(zopCore::cString(files.mIvBinary))));
}

void BM_ReadIvBinary(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
    {
        kwrGeometry::cTriangleMesh mesh;
        zopGraphics::readInventorScene(mesh, zopCore::cString(files.mIvBinary), false);
        if (mesh.getTriangleCount() != kTriangles)
            state.SkipWithError("the model did not read whole");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(files.mIvBinary));
}

#if QRX_COIN_PEER
void initCoin()
{
    static bool const ready = []
    {
        SoDB::init();
        SoDB::registerHeader("#Inventor V3.0 ascii", false, 3.0f, nullptr, nullptr);
        SoDB::registerHeader("#Inventor V3.0 binary", true, 3.0f, nullptr, nullptr);
        coinPeer::IndexedTriangleSet::initClass();
        return true;
    }();
    (void)ready;
}

// The first node of a type below root, or none.
SoNode* firstNode(SoNode* root, SoType type)
{
    SoSearchAction search;
    search.setType(type);
    search.apply(root);
    return search.getPath() ? search.getPath()->getTail() : nullptr;
}

// Whether the scene holds every point and triangle of the model.
bool readWhole(SoNode* root)
{
    auto const* const points = static_cast<SoCoordinate3*>(firstNode(root, SoCoordinate3::getClassTypeId()));
    auto const* const triangles =
        static_cast<SoIndexedFaceSet*>(firstNode(root, coinPeer::IndexedTriangleSet::getClassTypeId()));
    return points && triangles && points->point.getNum() == int(kGrid * kGrid) &&
           triangles->coordIndex.getNum() == int(kTriangles * 3);
}

// The scene of an Inventor file as Coin reads it from memory, referenced (null if
// it could not read the bytes).
SoSeparator* readCoinScene(zopIO::ByteBuffer const& bytes)
{
    SoInput input;
    input.setBuffer(bytes.getData(), bytes.getSize());
    SoSeparator* const root = SoDB::readAll(&input);
    if (root)
        root->ref();
    return root;
}

// Coin reads binary files only in the big-endian words of its own format, and
// our binary file's words are little-endian: its binary peer reads the same
// scene as Coin writes it, from our text file, in its binary form (file size
// in the "bytes" counter).
std::string const& coinBinaryFile()
{
    static std::string const path = []
    {
        initCoin();
        std::string const written = model().mFolder + "/coin-binary.iv";
        SoSeparator* const root =
            readCoinScene(zopIO::readFile(zopIO::cFile(zopCore::cString(model().mIvText))));
        SoOutput output;
        if (root && output.openFile(written.c_str()))
        {
            output.setBinary(true);
            SoWriteAction(&output).apply(root);
            output.closeFile();
        }
        if (root)
            root->unref();
        return written;
    }();
    return path;
}

// The file read into memory, as our reader does, and parsed by SoDB::readAll;
// the scene must hold every point and triangle.
void readIvCoin(benchmark::State& state, std::string const& path)
{
    initCoin();
    for (auto _ : state)
    {
        SoSeparator* const root = readCoinScene(zopIO::readFile(zopIO::cFile(zopCore::cString(path))));
        if (!root || !readWhole(root))
            state.SkipWithError("Coin did not read the model whole");
        if (!root)
            break;
        root->unref();
    }
    std::error_code unknown;
    state.counters["bytes"] = double(std::filesystem::file_size(path, unknown));
}

void BM_ReadIvBinaryCoin(benchmark::State& state)
{
    readIvCoin(state, coinBinaryFile()); // written before the timing starts
}

void BM_ReadIvTextCoin(benchmark::State& state)
{
    readIvCoin(state, model().mIvText); // written before the timing starts
}
#endif

// The floor of the Inventor text read: every number of the file parsed once.
void BM_ParseIvNumbers(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
    {
        zopIO::ByteBuffer const bytes = zopIO::readFile(zopIO::cFile(zopCore::cString(files.mIvText)));
        char const* at = reinterpret_cast<char const*>(bytes.getData());
        char const* const end = at + bytes.getSize();
        double sum = 0;
        while (at < end)
        {
            if ((*at < '0' || *at > '9') && *at != '-' && *at != '.')
            {
                ++at;
                continue;
            }
            float value = 0;
            auto const result = std::from_chars(at, end, value);
            at = result.ptr == at ? at + 1 : result.ptr;
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ReadIvText(benchmark::State& state)
{
    sModel const& files = model(); // written before the timing starts
    for (auto _ : state)
    {
        kwrGeometry::cTriangleMesh mesh;
        zopGraphics::readInventorScene(mesh, zopCore::cString(files.mIvText), false);
        if (mesh.getTriangleCount() != kTriangles)
            state.SkipWithError("the model did not read whole");
    }
}

} // namespace

BENCHMARK(BM_ReadPlyBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPly)->Unit(benchmark::kMillisecond);
#if QRX_ASSIMP_PEER
BENCHMARK(BM_ReadPlyAssimp)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_ParseObjNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadObjTinyObjLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIvBinaryBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIvBinary)->Unit(benchmark::kMillisecond);
#if QRX_COIN_PEER
BENCHMARK(BM_ReadIvBinaryCoin)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_ParseIvNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIvText)->Unit(benchmark::kMillisecond);
#if QRX_COIN_PEER
BENCHMARK(BM_ReadIvTextCoin)->Unit(benchmark::kMillisecond);
#endif
