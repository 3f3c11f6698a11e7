#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit RGBA image (rows top to bottom) as a PNG file; false when the
// file cannot be written.
bool writeRgbaPng(std::string const& path, uint32_t width, uint32_t height, std::vector<uint8_t> const& rgba);
