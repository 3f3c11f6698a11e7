#pragma once

// The peer of the pick benchmarks: the same triangles in an Embree 3 scene
// (Debian's libembree-dev), built with the library's default quality and cast
// one ray at a time.
//
// Embree's thread pool serves every device of the process with the largest
// thread count among the devices alive: a build's threads are what its row
// says only while no other device lives. The pick rows therefore hold their
// scene in pickPeer and release it in their Teardown (releasePickPeer), and a
// build row refuses to run beside another live device.

#include "geometry/cTriangleMeshBase.h"

#include <benchmark/benchmark.h>

#include <embree3/rtcore.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace embreePeer
{

class cScene
{
public:
    // threads: the builder's threads (0: all processors).
    explicit cScene(unsigned threads = 0)
    {
        std::string const config = threads == 0 ? "" : "threads=" + std::to_string(threads);
        mDevice = rtcNewDevice(config.c_str());
        if (!mDevice)
            throw std::runtime_error("Embree device not created");
        rtcSetDeviceMemoryMonitorFunction(mDevice, &cScene::count, this);
        mScene = rtcNewScene(mDevice);
        ++liveDevices();
    }
    ~cScene()
    {
        rtcReleaseScene(mScene);
        rtcReleaseDevice(mDevice);
        --liveDevices();
    }
    cScene(cScene const&) = delete;
    cScene& operator=(cScene const&) = delete;

    // The mesh's vertices and triangles, copied into Embree's own buffers.
    void add(kwrGeometry::cTriangleMeshBase const& mesh)
    {
        RTCGeometry geometry = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto const& vertices = mesh.getVertices();
        auto* vertexBuffer = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertices.count()));
        for (uint64_t i = 0; i < vertices.count(); ++i)
        {
            vertexBuffer[3 * i] = vertices[i].x;
            vertexBuffer[3 * i + 1] = vertices[i].y;
            vertexBuffer[3 * i + 2] = vertices[i].z;
        }
        uint32_t const count = mesh.getTriangleCount();
        auto* indexBuffer = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), count));
        for (uint32_t t = 0; t < count; ++t)
            mesh.getTriangle(t, indexBuffer[3 * t], indexBuffer[3 * t + 1], indexBuffer[3 * t + 2]);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(mScene, geometry);
        rtcReleaseGeometry(geometry);
    }

    // Builds the scene's index.
    void commit() { rtcCommitScene(mScene); }

    // A scene of every mesh of the list (shared pointers to meshes), built.
    template <typename Meshes>
    static std::unique_ptr<cScene> over(Meshes const& meshes, unsigned threads = 0)
    {
        auto scene = std::make_unique<cScene>(threads);
        for (auto const& mesh : meshes)
            scene->add(*mesh);
        scene->commit();
        return scene;
    }

    // The geometry hit first (in the order added) or -1, with its triangle and distance.
    int32_t pick(zopMath::Vector3<float> const& origin, zopMath::Vector3<float> const& direction,
                 int32_t& triangle, float& distance) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit query{};
        query.ray.org_x = origin.x;
        query.ray.org_y = origin.y;
        query.ray.org_z = origin.z;
        query.ray.dir_x = direction.x;
        query.ray.dir_y = direction.y;
        query.ray.dir_z = direction.z;
        query.ray.tnear = 0.0f;
        query.ray.tfar = std::numeric_limits<float>::infinity();
        query.ray.mask = 0xFFFFFFFF;
        query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(mScene, &context, &query);
        if (query.hit.geomID == RTC_INVALID_GEOMETRY_ID)
            return -1;
        triangle = static_cast<int32_t>(query.hit.primID);
        distance = query.ray.tfar;
        return static_cast<int32_t>(query.hit.geomID);
    }

    // Whether the ray meets any triangle.
    bool hits(zopMath::Vector3<float> const& origin, zopMath::Vector3<float> const& direction) const
    {
        int32_t triangle = 0;
        float distance = 0;
        return pick(origin, direction, triangle, distance) >= 0;
    }

    // The bytes the library holds for the scene: its copies of the meshes and its index.
    int64_t getMemorySize() const { return mBytes.load(); }

    // The devices alive in the process.
    static std::atomic<int>& liveDevices()
    {
        static std::atomic<int> count = 0;
        return count;
    }

private:
    static bool count(void* scene, ssize_t bytes, bool)
    {
        static_cast<cScene*>(scene)->mBytes += bytes;
        return true;
    }

    std::atomic<int64_t> mBytes = 0;
    RTCDevice mDevice = nullptr;
    RTCScene mScene = nullptr;
};

inline std::unique_ptr<cScene>& heldPickPeer()
{
    static std::unique_ptr<cScene> scene;
    return scene;
}

// The scene of the pick row that runs now, made by make() on the row's first
// call and kept for its later ones.
template <typename Make>
cScene const& pickPeer(Make const& make)
{
    std::unique_ptr<cScene>& held = heldPickPeer();
    if (!held)
        held = make();
    return *held;
}

// A pick row's Teardown: its scene's device goes with the row.
inline void releasePickPeer(benchmark::State const&)
{
    heldPickPeer().reset();
}

// Whether a build row may run: no other device may lend it its threads.
inline bool aloneForBuild(benchmark::State& state)
{
    if (cScene::liveDevices() == 0)
        return true;
    state.SkipWithError("another Embree device is alive: its threads would join this build");
    return false;
}

} // namespace embreePeer
