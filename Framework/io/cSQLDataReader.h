#pragma once

#include "core/cExceptionBase.h"
#include "core/cString.h"

namespace zopIO
{

// No database access exists on this platform: the SQL classes only throw.
class cSQLDataReader
{
public:
    cSQLDataReader() { throw zopCore::cExceptionBase("cSQLDataReader not implemented on this platform."); }

    bool next() { return false; }
    int getInt(zopCore::cString const& column) const { return 0; }
    float getFloat(zopCore::cString const& column) const { return 0; }
    zopCore::cString getString(zopCore::cString const& column) const { return {}; }
};

} // namespace zopIO
