// A developer's pins document repaired, and a glTF document turned into pins,
// each written in the pins file's text form. The shipped term database is
// published, so that structure ids find their names.

#include "app/base/QRXProperty.h"
#include "app/developer/PinDocuments.h"
#include "core/cExceptionBase.h"
#include "io/JSON.h"

#include "FuzzMorphidex.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kMorphidex, shippedMorphidex());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    try
    {
        json11::Json const document =
            zopIO::parseJSONString(std::string(reinterpret_cast<char const*>(data), size));
        json11::Json::array repaired;
        for (json11::Json const& pin : document["pins"].array_items())
            repaired.push_back(Quoravex::repairPin(pin));
        zopIO::formatIndentedJSON(json11::Json::object{{"pins", repaired}, {"version", "1.0"}});
        zopIO::formatIndentedJSON(json11::Json::object{{"pins", Quoravex::pinsFromGLTF(document)}});
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
