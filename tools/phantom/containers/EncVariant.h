#pragma once

#include <string>

namespace phantom
{

// The body dataset with enciphered content, written into variants/phantom-body-enc: the key
// pieces "partialKey" (43 random characters) and "partialKeyIdentifier" in the configuration,
// 16 random salt bytes in "key.salt", the mask as "volumes/labels.enc" and every model as
// "models/m%04d.enc", ZEF containers enciphered with the key the dataset derives from the pieces
// and the salt. The pieces and the
// salt are new on every run and live only in the output folder. Signed when a key folder is given.
void writeEncVariant(std::string const& out, std::string const& keyFolder);

} // namespace phantom
