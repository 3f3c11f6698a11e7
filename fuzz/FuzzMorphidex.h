#pragma once

// A fresh term database of the shipped structures, for readers that need one.

#include "morphidex/cMorphidex.h"

#include "FuzzJson.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

inline std::shared_ptr<zopMorphidex::cMorphidex> shippedMorphidex()
{
    static json11::Json const structures = []
    {
        std::ifstream in(QRX_RESOURCES_DIR "/morphidex.json");
        std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return fuzzJson(reinterpret_cast<unsigned char const*>(text.data()), text.size());
    }();
    return zopMorphidex::cMorphidex::create(structures);
}
