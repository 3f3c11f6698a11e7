#include "utilities/TextResources.h"

#include "core/cExceptionBase.h"
#include "io/StreamUtilities.h"
#include "io/cFileInputStream.h"
#include "io/cInputStreamProducer.h"
#include "utilities/TextDecoding.h"

#include <memory>
#include <string>
#include <string_view>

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

} // namespace

zopCore::cString loadTextResource(zopCore::cString const& name, zopCore::cString const& group,
                                  bool fallBackToFile, zopCore::cString* encoding)
{
    zopIO::ByteBuffer bytes;
    try
    {
        if (auto stream = openText(name, group, fallBackToFile))
            bytes = zopIO::readAll(*stream);
    }
    catch (zopCore::cExceptionBase const&)
    {
        // Unreadable: the empty text.
    }
    std::string used;
    zopCore::cString text = decodeText(std::string_view(reinterpret_cast<char const*>(bytes.getData()),
                                                        static_cast<size_t>(bytes.getSize())),
                                       &used);
    if (encoding)
        *encoding = zopCore::cString(used);
    return text;
}

zopCore::cString readResourceText(zopCore::cString const& name)
{
    return loadTextResource(name);
}

} // namespace zopUtilities
