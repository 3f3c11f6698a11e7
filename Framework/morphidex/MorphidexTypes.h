#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

namespace zopMorphidex
{

class cStructure;
class cRelationship;
class cRelationshipIndex;

// Structure ids and identifiable-object ids are unsigned 16-bit; 0 means none.
using StructureId = uint16_t;
using ObjectId = uint16_t;
// A relationship type id; 0 means no type.
using RelationshipType = int;

using StructurePtr = std::shared_ptr<cStructure>;
using StructureList = std::vector<StructurePtr>;
using RelationshipPtr = std::shared_ptr<cRelationship>;
using RelationshipTypeList = std::vector<RelationshipType>;

// One bit per possible 16-bit id. Walks over relationships keep one of these so
// that a cycle in the relationship files ends the walk instead of the stack.
using StructureIdSet = std::bitset<65536>;

// The low 16 bits of an id read from a document.
inline uint16_t lowSixteenBits(int value)
{
    return static_cast<uint16_t>(static_cast<unsigned>(value) & 0xFFFFu);
}

} // namespace zopMorphidex
