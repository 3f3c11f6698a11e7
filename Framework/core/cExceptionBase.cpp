/*
 * Turns whatever exception is being handled into a cExceptionBase, so callers deal with one type.
 */
#include "core/cExceptionBase.h"

#include <string>

namespace zopCore
{

cExceptionBase currentExceptionAsBase()
{
    try
    {
        // Rethrows the current exception to sort it by type; call this only while one is being
        // handled, as a bare throw otherwise terminates the program.
        throw;
    }
    catch (cExceptionBase const& e)
    {
        return e;
    }
    catch (std::exception const& e)
    {
        return cExceptionBase(cString(e.what()));
    }
    catch (std::string const& message)
    {
        return cExceptionBase(cString(message));
    }
    catch (...)
    {
        return cExceptionBase(cString("Unknown failure"));
    }
}

} // namespace zopCore
