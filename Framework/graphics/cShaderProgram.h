#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/cString.h"
#include "graphics/cNode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zopGraphics
{

class cTexture;

// A named uniform argument of a shader program with its values (component
// count x element count 4-byte values, zeroed when declared).
struct ShaderArgument
{
    enum : int
    {
        kFloat = 0,
        kSignedInteger = 1,
        kUnsignedInteger = 2
    };

    zopCore::cString name;
    int valueType = kFloat;
    int componentCount = 1;
    int elementCount = 1;
    std::vector<uint32_t> values;

    int getValueCount() const { return componentCount * elementCount; }
};

// One texture binding of a program: unit, sampler name and texture node.
struct sShaderTextureBinding
{
    int unit = 0;
    zopCore::cString samplerName;
    std::shared_ptr<cTexture> texture;
};

// The state node that makes a GPU program current for the geometry after it:
// its source texts, named arguments with values, and texture bindings. The
// renderer compiles it per context on first use; changing a source text drops
// the compiled program so that the next use compiles the new text.
class cShaderProgram : public cNode
{
public:
    zopCore::EventBase<cShaderProgram*, zopCore::cString const&> messagesChanged;
    zopCore::EventBase<cShaderProgram*, uint32_t> activated;
    zopCore::EventBase<cShaderProgram*, uint32_t> deactivated;
    zopCore::EventBase<ShaderArgument&> argumentChanged;

    explicit cShaderProgram(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;

    zopCore::cString getPixelShaderSource() const { return mPixelSource; }
    zopCore::cString getVertexShaderSource() const { return mVertexSource; }
    zopCore::cString getThirdShaderSource() const { return mThirdSource; }
    void setPixelShaderSource(zopCore::cString const& source);
    void setVertexShaderSource(zopCore::cString const& source);
    void setThirdShaderSource(zopCore::cString const& source);

    bool isStandAlone() const { return mStandAlone; }
    void setStandAlone(bool standAlone) { mStandAlone = standAlone; }

    zopCore::cString getCompilerMessages() const { return mCompilerMessages; }
    // Stores the text and raises messagesChanged, also when it is unchanged.
    void setCompilerMessages(zopCore::cString const& messages);

    // Declares an argument with zeroed values; a name already declared (ignoring
    // case) throws "Attempt to add duplicate argument '%s'.".
    void addArgument(zopCore::cString const& name, int valueType, int componentCount, int elementCount);
    // Throws "Unknown argument '%s'." for an undeclared name (ignoring case).
    ShaderArgument& getArgument(zopCore::cString const& name);
    ShaderArgument const& getArgument(zopCore::cString const& name) const;
    // A single value goes into the first value; a pointer gives the argument's
    // value count of values. Each raises argumentChanged.
    void setArgumentValue(zopCore::cString const& name, float value);
    void setArgumentValue(zopCore::cString const& name, int32_t value);
    void setArgumentValue(zopCore::cString const& name, uint32_t value);
    void setArgumentValue(zopCore::cString const& name, float const* values);
    void setArgumentValue(zopCore::cString const& name, int32_t const* values);
    void setArgumentValue(zopCore::cString const& name, uint32_t const* values);
    zopCore::cArray<ShaderArgument> const& getArguments() const { return mArguments; }

    // Appends a binding; earlier bindings of the same unit or name stay.
    void setTexture(int unit, zopCore::cString const& samplerName, std::shared_ptr<cTexture> texture);
    // Replaces the first binding of the unit (appends when there is none), so a
    // texture that changes often keeps one binding.
    void replaceTexture(int unit, zopCore::cString const& samplerName, std::shared_ptr<cTexture> texture);
    std::vector<sShaderTextureBinding> const& getTextures() const { return mTextures; }

    void setNamedText(zopCore::cString const& key, zopCore::cString const& text) { mNamedTexts[key] = text; }
    std::map<zopCore::cString, zopCore::cString> const& getNamedTexts() const { return mNamedTexts; }

private:
    void replaceSource(zopCore::cString& stored, zopCore::cString const& source);
    void storeValues(zopCore::cString const& name, void const* values, bool single);
    ShaderArgument* findArgument(zopCore::cString const& name) const;

    bool mStandAlone = false;
    zopCore::cString mPixelSource;
    zopCore::cString mVertexSource;
    zopCore::cString mThirdSource;
    zopCore::cString mCompilerMessages;
    zopCore::cArray<ShaderArgument> mArguments;
    std::vector<sShaderTextureBinding> mTextures;
    std::map<zopCore::cString, zopCore::cString> mNamedTexts;
};

} // namespace zopGraphics
