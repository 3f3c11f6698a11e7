#pragma once

// What the files of the Inventor-style scene reader share: the vector types its
// arrays hold, the limits it keeps and its small parsing helpers.

#include "core/cArray.h"
#include "core/cString.h"
#include "geometry/cTriangleMesh.h"
#include "io/cInputStream.h"
#include "io/cTextStreamReader.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <string>

namespace zopGraphics::ivmesh
{

using Vector2 = zopMath::Vector2<float>;
using Vector3 = zopMath::Vector3<float>;
using Triangles = zopCore::cArray<kwrGeometry::cTriangleSimplex>;

// Deeper nesting than any scene needs; it keeps a damaged file from exhausting the stack.
constexpr int kMaxDepth = 256;
constexpr int kStreamBuffer = 65536;

// Node types and attribute names compare without case.
bool same(std::string const& a, char const* b);
[[noreturn]] void fail(zopCore::cString const& message);
[[noreturn]] void terminatedPrematurely();
// Reads the stream through a buffer large enough for the big arrays of a scene.
void raiseBuffer(zopIO::cInputStream& stream);
// After a list element: true when another one follows. A list ends with "]",
// optionally after a trailing ",".
bool continueList(zopIO::cTextStreamReader& reader);

// Counts the nesting of node reads and refuses what no scene needs.
class cDepthGuard
{
public:
    explicit cDepthGuard(int& depth) : mDepth(depth)
    {
        if (mDepth >= kMaxDepth)
            fail("Scene nodes are nested too deeply.");
        ++mDepth;
    }
    ~cDepthGuard() { --mDepth; }
    cDepthGuard(cDepthGuard const&) = delete;
    cDepthGuard& operator=(cDepthGuard const&) = delete;

private:
    int& mDepth;
};

} // namespace zopGraphics::ivmesh
