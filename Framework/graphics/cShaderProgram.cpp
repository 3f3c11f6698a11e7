/*
 * Keeps the source texts, declared arguments and texture bindings of a shader program. An argument
 * must be declared with addArgument before a value is set; the setArgumentValue overloads then go
 * through storeValues, which finds the argument by name, copies raw 4-byte values into it and
 * raises argumentChanged.
 */
#include "graphics/cShaderProgram.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstring>

namespace zopGraphics
{

using zopCore::cString;

cShaderProgram::cShaderProgram(cString name) : cNode(kShaderProgramNode, std::move(name)) {}

cString cShaderProgram::describe(char const* prefix, cString const&) const
{
    return cString::format("%s %s", prefix, "No program");
}

void cShaderProgram::replaceSource(cString& stored, cString const& source)
{
    // An equal text returns early and so keeps the compiled program, which makes it cheap to set
    // the same source again and again.
    if (stored == source)
        return;
    setContextObject(nullptr);
    stored = source;
}

void cShaderProgram::setPixelShaderSource(cString const& source)
{
    replaceSource(mPixelSource, source);
}

void cShaderProgram::setVertexShaderSource(cString const& source)
{
    replaceSource(mVertexSource, source);
}

void cShaderProgram::setThirdShaderSource(cString const& source)
{
    replaceSource(mThirdSource, source);
}

void cShaderProgram::setCompilerMessages(cString const& messages)
{
    mCompilerMessages = messages;
    messagesChanged.fire(this, mCompilerMessages);
}

ShaderArgument* cShaderProgram::findArgument(cString const& name) const
{
    // A linear search in order of declaration. The result points into mArguments, so it should not
    // be kept while further arguments are added.
    for (ShaderArgument const& argument : mArguments)
        if (argument.name.equalsIgnoreCase(name))
            return const_cast<ShaderArgument*>(&argument);
    return nullptr;
}

void cShaderProgram::addArgument(cString const& name, int valueType, int componentCount, int elementCount)
{
    if (findArgument(name))
        throw zopCore::cExceptionBase(cString::format("Attempt to add duplicate argument '%s'.", name));
    ShaderArgument argument;
    argument.name = name;
    argument.valueType = valueType;
    argument.componentCount = componentCount;
    argument.elementCount = elementCount;
    // Three components by two elements give six zeroed values; a zero or negative product gives
    // none, and storeValues then has nothing to fill.
    argument.values.assign(static_cast<size_t>(std::max(0, componentCount * elementCount)), 0);
    mArguments.append(std::move(argument));
}

ShaderArgument& cShaderProgram::getArgument(cString const& name)
{
    ShaderArgument* argument = findArgument(name);
    if (!argument)
        throw zopCore::cExceptionBase(cString::format("Unknown argument '%s'.", name));
    return *argument;
}

ShaderArgument const& cShaderProgram::getArgument(cString const& name) const
{
    // The cast only reuses the search and the throw; the other overload changes nothing itself.
    return const_cast<cShaderProgram*>(this)->getArgument(name);
}

void cShaderProgram::storeValues(cString const& name, void const* values, bool single)
{
    ShaderArgument& argument = getArgument(name);
    // An argument without values skips the copy, yet the event still fires. The bits are stored as
    // they come, with no check against valueType, and a caller passing a pointer must supply
    // values.size() values: twelve for 4 components by 3 elements.
    if (!argument.values.empty())
    {
        size_t const count = single ? 1 : argument.values.size();
        std::memcpy(argument.values.data(), values, count * sizeof(uint32_t));
    }
    argumentChanged.fire(argument);
}

void cShaderProgram::setArgumentValue(cString const& name, float value)
{
    storeValues(name, &value, true);
}

void cShaderProgram::setArgumentValue(cString const& name, int32_t value)
{
    storeValues(name, &value, true);
}

void cShaderProgram::setArgumentValue(cString const& name, uint32_t value)
{
    storeValues(name, &value, true);
}

void cShaderProgram::setArgumentValue(cString const& name, float const* values)
{
    storeValues(name, values, false);
}

void cShaderProgram::setArgumentValue(cString const& name, int32_t const* values)
{
    storeValues(name, values, false);
}

void cShaderProgram::setArgumentValue(cString const& name, uint32_t const* values)
{
    storeValues(name, values, false);
}

void cShaderProgram::setTexture(int unit, cString const& samplerName, std::shared_ptr<cTexture> texture)
{
    mTextures.push_back({unit, samplerName, std::move(texture)});
}

void cShaderProgram::replaceTexture(int unit, cString const& samplerName, std::shared_ptr<cTexture> texture)
{
    // Only the first match changes. With bindings for units 1, 2 and 1, replacing unit 1 rewrites
    // the first and leaves the third alone.
    for (sShaderTextureBinding& binding : mTextures)
        if (binding.unit == unit)
        {
            binding.samplerName = samplerName;
            binding.texture = std::move(texture);
            return;
        }
    setTexture(unit, samplerName, std::move(texture));
}

} // namespace zopGraphics
