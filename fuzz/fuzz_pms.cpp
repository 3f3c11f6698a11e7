// The partition-stream reader of the partitioned mesh set. The first byte picks
// the form: odd, the bytes are the whole stream; even, they follow a valid
// header for the fixed meshes below, so the fuzzer works on the tree itself.

#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "io/cBufferOutputStream.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

#include <vector>

namespace
{

zopCore::cArray<kwrGeometry::MeshPtr> const& meshes()
{
    static zopCore::cArray<kwrGeometry::MeshPtr> const result = []
    {
        zopCore::cArray<kwrGeometry::MeshPtr> list;
        for (int m = 0; m < 3; ++m)
        {
            auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
            for (int i = 0; i < 12; ++i)
                mesh->addVertex({float(m + i % 3), float(i / 3), float((i * 7) % 5)});
            for (uint32_t t = 0; t < 10; ++t)
                mesh->addTriangle(t, t + 1, t + 2);
            list.append(mesh);
        }
        return list;
    }();
    return result;
}

std::vector<unsigned char> const& header()
{
    static std::vector<unsigned char> const bytes = []
    {
        auto set = kwrGeometry::cPartitionedMeshSet::build(meshes(), 4, nullptr, false);
        zopIO::cBufferOutputStream out;
        set->write(out);
        auto buffer = out.getBuffer();
        // Tag, version, counts and the object records.
        size_t length = 19 + 1 + 8 + 16 * meshes().count();
        return std::vector<unsigned char>(buffer->getData(), buffer->getData() + length);
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::vector<unsigned char> input;
    if ((data[0] & 1) == 0)
        input = header();
    input.insert(input.end(), data + 1, data + size);
    try
    {
        kwrGeometry::cPartitionedMeshSet set(meshes());
        set.initialize(4);
        auto stream = fuzzStream(input.data(), input.size());
        if (set.read(*stream))
        {
            int32_t triangle = 0;
            float distance = 0;
            set.intersect({-1, -1, -1}, {1, 0.9f, 0.8f}, triangle, distance);
            zopIO::cBufferOutputStream out;
            set.write(out);
        }
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
