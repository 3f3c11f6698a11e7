#pragma once

// Internal to the GPU layer: GLSL compilation of library texts.

#include "platform/gpu/Pipeline.h"

#include <string>

namespace platform::gpu
{

// Compiles one stage of a library text with the layer's prelude (version, stage
// define, binding helpers, the constants' defines) and, when entryPoint is not
// empty, a main that calls it. Answers the shader object, or 0 with the log.
// log also receives warnings of a successful compile.
unsigned compileStage(std::string const& source, ShaderStage stage, std::string const& constantDefines,
                      std::string const& entryPoint, std::string& log);

// The defines that give every function constant the value 0, for the check
// compile of a library.
std::string defaultConstantDefines();

} // namespace platform::gpu

namespace platform::gpu
{
class cFunction;
// Links a vertex and a fragment function; 0 with the log on failure.
unsigned linkProgram(cFunction const& vertex, cFunction const& fragment, std::string& log);
} // namespace platform::gpu
