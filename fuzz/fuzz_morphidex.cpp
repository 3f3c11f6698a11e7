// The term database's files over the shipped structures. The first byte picks
// the file: a structure file, a relationship file (then every structure's
// related structures are walked, recursively) or a terms file.

#include "morphidex/RelationshipTypes.h"
#include "morphidex/cStructure.h"

#include "FuzzMorphidex.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    json11::Json const document = fuzzJson(data + 1, size - 1);
    try
    {
        switch (data[0] % 3)
        {
        case 0:
            if (auto morphidex = zopMorphidex::cMorphidex::create(document))
                morphidex->toJSON();
            break;
        case 1:
        {
            auto morphidex = shippedMorphidex();
            morphidex->loadRelationships(document);
            auto const types = zopMorphidex::getRelationshipTypes();
            for (auto const& structure : morphidex->getStructureList())
                structure->getRelatedStructures(types, nullptr, true);
            break;
        }
        default:
            shippedMorphidex()->loadTerms(document);
        }
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
