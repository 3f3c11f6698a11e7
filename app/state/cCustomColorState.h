#pragma once

#include "math/Color4.h"

#include "json11.hpp"

#include <cstdint>
#include <map>

namespace Quoravex
{

// The colours the user gave to anatomy structures, by 16-bit structure id.
class cCustomColorState
{
public:
    using ColorMap = std::map<uint16_t, zopMath::Color4<unsigned char>>;

    cCustomColorState() = default;
    explicit cCustomColorState(json11::Json const& json) { readJSON(json); }
    // From a colour table's map object id -> colour and the object id ->
    // structure id map: the first object of a structure gives its colour.
    cCustomColorState(std::map<uint16_t, zopMath::Color4<unsigned char>> const& objectColors,
                      std::map<uint16_t, uint16_t> const& objectToStructure);

    // One element per distinct colour, in colour order, with its structure ids ascending.
    json11::Json toJSON() const;
    // An id outside the 16-bit range is refused (skipped with a log line); an
    // element whose colour came before is ignored; an id listed under several
    // colours keeps the first colour in colour order.
    void readJSON(json11::Json const& json);
    // From and to the current dataset's colour table (by its objects' structures).
    void saveState();
    void applyState() const;

    ColorMap mColors;
};

} // namespace Quoravex
