#pragma once

#include "platform/gpu/Pipeline.h"

#include <string>

namespace platform::gpu
{

// A library text holds both stages, as one source file of stage functions: a
// function whose declaration starts with the word "vertex" belongs to the vertex
// stage, one that starts with "fragment" to the fragment stage. The text one
// stage compiles keeps its own functions without the word and blanks out the
// other stage's functions (line breaks stay, so compiler messages keep their
// line numbers).
std::string selectStage(std::string const& source, ShaderStage stage);

} // namespace platform::gpu
