#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "json11.hpp"

namespace phantom
{

// Little-endian bytes, built up in memory and written as one file.
class cBytes
{
public:
    void u8(unsigned v) { mData.push_back(static_cast<char>(v & 0xFF)); }
    void u16(unsigned v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void u64(uint64_t v)
    {
        u32(uint32_t(v));
        u32(uint32_t(v >> 32));
    }
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void text(std::string const& s) { mData += s; }
    void zeros(size_t n) { mData.append(n, '\0'); }
    std::string const& data() const { return mData; }
    std::string& data() { return mData; }
    size_t size() const { return mData.size(); }

private:
    std::string mData;
};

// Writes bytes to a file, making its folders; throws std::runtime_error when it cannot.
void writeFile(std::string const& path, std::string const& bytes);
std::string readFile(std::string const& path);

// JSON as the generator writes every document: two-space indentation, keys in byte order
// (json11 objects are ordered maps), integers as integers and other numbers with "%.9g".
std::string jsonText(json11::Json const& value);

// A float written with "%.9g", which reads back as the same float.
std::string floatText(double v);

} // namespace phantom
