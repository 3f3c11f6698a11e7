#include "io/XML.h"

#include "core/cExceptionBase.h"
#include "io/StreamUtilities.h"

namespace zopIO
{

std::shared_ptr<tinyxml2::XMLDocument> parseXMLFile(cFile const& file)
{
    auto bytes = readFile(file);
    auto document = std::make_shared<tinyxml2::XMLDocument>();
    if (document->Parse(reinterpret_cast<char const*>(bytes.getData()),
                        static_cast<size_t>(bytes.getSize())) != tinyxml2::XML_SUCCESS)
        throw zopCore::cExceptionBase("Failed to parse file '" + file.getAbsolutePath().text() + "' (" +
                                      document->ErrorStr() + ")");
    return document;
}

} // namespace zopIO
