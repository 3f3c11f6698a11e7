#include "app/datasets/LocalizedText.h"

#include "core/cNativeLocalization.h"

namespace Quoravex
{

zopCore::cString localizedStringReplace(int number, zopCore::cString const& placeholder,
                                        zopCore::cString const& value)
{
    return zopCore::cNativeLocalization::getString(number).replace(placeholder, value);
}

} // namespace Quoravex
