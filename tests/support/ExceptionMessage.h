#pragma once

#include "core/cExceptionBase.h"

#include <string>

// The message of the cExceptionBase that the action throws, or "(no exception)".
template <typename Action>
std::string messageOf(Action&& action)
{
    try
    {
        action();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        return e.getMessage().toStdString();
    }
    return "(no exception)";
}
