#include "io/cPackedFileCollection.h"

#include "ZipTestSupport.h"
#include "core/cExceptionBase.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zip_test;
using zopIO::cPackedFileCollection;

namespace
{

void put64(Bytes& out, uint64_t value)
{
    zopIO::zip::put32(out, static_cast<uint32_t>(value));
    zopIO::zip::put32(out, static_cast<uint32_t>(value >> 32));
}

struct sPacked
{
    std::string mName;
    Bytes mData;
};

// A container with the entries' data after the index, in order. Offsets of the
// index fields: 26 + for each earlier entry (20 + name length).
Bytes pack(std::vector<sPacked> const& entries)
{
    Bytes out = bytesOf("ZOP_PackedFile");
    zopIO::zip::put32(out, 1);
    put64(out, entries.size());
    std::size_t dataAt = out.size();
    for (auto const& e : entries)
        dataAt += 20 + e.mName.size();
    for (auto const& e : entries)
    {
        zopIO::zip::put32(out, static_cast<uint32_t>(e.mName.size()));
        out.insert(out.end(), e.mName.begin(), e.mName.end());
        put64(out, dataAt);
        put64(out, e.mData.size());
        dataAt += e.mData.size();
    }
    for (auto const& e : entries)
        out.insert(out.end(), e.mData.begin(), e.mData.end());
    return out;
}

void set64(Bytes& bytes, std::size_t at, uint64_t value)
{
    set32(bytes, at, static_cast<uint32_t>(value));
    set32(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

std::string openingMessage(Bytes const& bytes)
{
    return messageOf([&] { cPackedFileCollection packed(streamOf(bytes)); });
}

} // namespace

TEST(cPackedFileCollection, ListsAndOpensEntries)
{
    cPackedFileCollection packed(streamOf(
        pack({{"meshes/a.ply", bytesOf("ply data")}, {"empty", {}}, {"N\xc3\xa4me.json", bytesOf("{}")}})));
    std::vector<zopCore::cString> names = packed.getNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "meshes/a.ply");
    EXPECT_EQ(names[2], "N\xc3\xa4me.json");
    EXPECT_EQ(readAll(*packed.openEntry("meshes/a.ply")), bytesOf("ply data"));
    EXPECT_TRUE(readAll(*packed.openEntry("empty")).empty());
    EXPECT_EQ(readAll(*packed.openEntry("N\xc3\xa4me.json")), bytesOf("{}"));
    EXPECT_EQ(packed.openEntry("MESHES/A.PLY"), nullptr);
    EXPECT_EQ(packed.openEntry("missing"), nullptr);
    EXPECT_EQ(openingMessage(pack({})), "(no exception)");
}

TEST(cPackedFileCollection, RefusesDamagedContainers)
{
    Bytes const good = pack({{"a", bytesOf("12345")}, {"b", bytesOf("678")}});
    // Fields: count at 18; first entry's name length at 26, offset at 31, size at 39.
    auto changed = [&](std::function<void(Bytes&)> const& change)
    {
        Bytes bytes = good;
        change(bytes);
        return bytes;
    };
    std::string const damaged = "Packed file is damaged: ";
    std::pair<Bytes, std::string> const cases[] = {
        {bytesOf("ZOP_Packed"), "Not a packed file"},
        {changed([](Bytes& b) { b[0] = 'X'; }), "Not a packed file"},
        {changed([](Bytes& b) { set32(b, 14, 2); }), "Unsupported packed file version"},
        {changed([](Bytes& b) { set64(b, 18, 1ull << 40); }),
         damaged + "more entries than the file can hold"},
        {changed([](Bytes& b) { set64(b, 18, 3); }), damaged + "more entries than the file can hold"},
        {changed([](Bytes& b) { set32(b, 26, 0xffffffff); }), damaged + "index past the end of the file"},
        {changed([&](Bytes& b) { set64(b, 31, good.size()); }), damaged + "entry past the end of the file"},
        {changed([](Bytes& b) { set64(b, 39, 6 + 3 + 1); }), damaged + "entry past the end of the file"},
        {changed([](Bytes& b) { set64(b, 31, ~0ull - 2); }), damaged + "entry past the end of the file"},
        {changed([](Bytes& b) { set64(b, 39, ~0ull); }), damaged + "entry past the end of the file"},
        {Bytes(good.begin(), good.end() - 1), damaged + "entry past the end of the file"},
        {pack({{"../x", {}}}), damaged + "entry name leaves the container"},
        {pack({{"/x", {}}}), damaged + "entry name leaves the container"},
        {pack({{"\xff\xfe", {}}}), damaged + "entry name is not UTF-8"},
    };
    for (auto const& [bytes, message] : cases)
        EXPECT_EQ(openingMessage(bytes), message);
}
