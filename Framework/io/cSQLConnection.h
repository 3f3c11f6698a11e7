#pragma once

#include "core/cExceptionBase.h"
#include "core/cString.h"

namespace zopIO
{

// No database access exists on this platform: the SQL classes only throw.
class cSQLConnection
{
public:
    cSQLConnection() { throw zopCore::cExceptionBase("cSQLConnection not implemented on this platform."); }
    void open(zopCore::cString const& database, zopCore::cString const& server) {}
};

} // namespace zopIO
