// Mesh file reading beside its floor: a generated model of 1,000,000 triangles
// read as binary PLY and binary Inventor against reading the same bytes from
// disk, and read as OBJ and Inventor text against parsing the same numbers with
// std::from_chars. The OBJ read's peer is Debian's tinyobjloader reading the
// same file (its shapes' vertex and index arrays).

#include "graphics/cIvMeshIO.h"
#include "graphics/cObjMeshIO.h"
#include "graphics/cPlyMeshIO.h"
#include "io/StreamUtilities.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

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
        std::string ply = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                          std::to_string(kGrid * kGrid) +
                          "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                          std::to_string(faces) + "\nproperty list uchar int vertex_indices\nend_header\n";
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
}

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
BENCHMARK(BM_ParseObjNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadObjTinyObjLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIvBinaryBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIvBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseIvNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIvText)->Unit(benchmark::kMillisecond);
