#include "utilities/TextResources.h"

#include "core/cExceptionBase.h"
#include "io/cFileInputStream.h"
#include "io/cInputStreamProducer.h"
#include "utilities/TextDecoding.h"

#include <memory>
#include <string>

namespace zopUtilities
{

namespace
{

std::unique_ptr<zopIO::cInputStream> openText(zopCore::cString const& name, zopCore::cString const& group,
                                              bool fallBackToFile)
{
    zopCore::cString path = group.isEmpty() ? name : group + "/" + name;
    auto stream = zopIO::cInputStreamProducer::openURI(zopIO::cURI("resource:///" + path));
    if (!stream && fallBackToFile)
        stream = std::make_unique<zopIO::cFileInputStream>(zopIO::cFile(name));
    return stream;
}

std::string readAll(zopIO::cInputStream& in)
{
    std::string bytes;
    char buffer[65536];
    int n;
    while ((n = in.read(buffer, sizeof(buffer))) > 0)
        bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
}

} // namespace

zopCore::cString loadTextResource(zopCore::cString const& name, zopCore::cString const& group,
                                  bool fallBackToFile, zopCore::cString* encoding)
{
    std::string bytes;
    try
    {
        if (auto stream = openText(name, group, fallBackToFile))
            bytes = readAll(*stream);
    }
    catch (zopCore::cExceptionBase const&)
    {
        bytes.clear();
    }
    std::string used;
    zopCore::cString text = decodeText(bytes, &used);
    if (encoding)
        *encoding = zopCore::cString(used);
    return text;
}

zopCore::cString readResourceText(zopCore::cString const& name)
{
    return loadTextResource(name);
}

} // namespace zopUtilities
