// The binary form of the Inventor-style scene files: node headers, strings padded
// to words, counts bounded by the bytes that remain, and fields skipped.

#include "graphics/IvMeshReading.h"
#include "graphics/cIvMeshIO.h"

#include <algorithm>

namespace zopGraphics
{

using namespace ivmesh;

std::string cIvMeshIO::readBinaryString()
{
    std::string text = mBinaryReader->readString().toStdString();
    int64_t const padding = (4 - static_cast<int64_t>(text.size() % 4)) % 4;
    if (padding > 0 && mStream->skip(padding) != padding)
        terminatedPrematurely();
    return text;
}

uint32_t cIvMeshIO::readCount(uint64_t bytesEach)
{
    uint32_t const count = mBinaryReader->readUInt32();
    if (static_cast<uint64_t>(count) * bytesEach >
        static_cast<uint64_t>(std::max<int64_t>(0, mStream->available())))
        terminatedPrematurely();
    return count;
}

cIvMeshIO::NodePtr cIvMeshIO::parseBinaryNode()
{
    if (mStream->isAtEnd())
        return nullptr;
    cDepthGuard const depth(mDepth);
    sNodeHeader header;
    header.mType = readBinaryString();
    if (same(header.mType, "DEF"))
    {
        header.mDefName = zopCore::cString(readBinaryString());
        header.mType = readBinaryString();
    }
    header.mGroup = mBinaryReader->readUInt32() == 2;
    if (header.mGroup)
    {
        mBinaryReader->readUInt32();
        // Every child takes at least a type-name string and a kind word.
        header.mGroupChildren = readCount(8);
    }
    if (same(header.mType, "HermiteSpline") || same(header.mType, "Weight"))
        fail(zopCore::cString::format("%s nodes cannot be read from binary files.", header.mType.c_str()));
    return readBody(header);
}

void cIvMeshIO::skipBinaryFields()
{
    uint32_t const fields = mBinaryReader->readUInt32();
    for (uint32_t i = 0; i < fields; ++i)
    {
        readBinaryString();
        mBinaryReader->readUInt32();
        mBinaryReader->readUInt32();
    }
}

} // namespace zopGraphics
