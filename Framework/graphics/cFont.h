#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "platform/graphics2d/Canvas.h"

#include <functional>
#include <memory>
#include <optional>

namespace zopGraphics
{

class cFont;

// What the system-font factories hand their adjusting function.
struct sFontDescriptor
{
    bool mBold = false;
    bool mItalic = false;
    zopCore::cString mName;
    int32_t mSize = 0;
};

// The platform half of a font: the face built from the font's description on
// first use and dropped whenever name, size, bold or italic change.
class cNativeFont
{
public:
    using PlatformFont = platform::graphics2d::sTextStyle;

    explicit cNativeFont(cFont& owner);
    virtual ~cNativeFont();
    cNativeFont(cNativeFont const&) = delete;
    cNativeFont& operator=(cNativeFont const&) = delete;

    PlatformFont const& getPlatformFont();
    void setPlatformFont(PlatformFont const& font) { mPlatformFont = font; }

    virtual void onNameChanged(zopCore::cString const& name) { mPlatformFont.reset(); }
    virtual void onSizeChanged(int32_t size) { mPlatformFont.reset(); }

private:
    cFont& mOwner;
    std::optional<PlatformFont> mPlatformFont;
};

// A font description: family name (empty: the default family), size in points,
// bold and italic, each announced when it changes.
class cFont
{
public:
    using Adjust = std::function<void(sFontDescriptor&)>;

    cFont();
    cFont(zopCore::cString const& name, int32_t size, bool bold, bool italic);
    cFont(cFont const& other);
    cFont& operator=(cFont const& other);
    virtual ~cFont() = default;

    zopCore::cString const& getName() const { return mName; }
    int32_t getSize() const { return mSize; }
    bool isBold() const { return mBold; }
    bool isItalic() const { return mItalic; }
    std::shared_ptr<cNativeFont> getNativeFont() const { return mNativeFont; }

    void setName(zopCore::cString const& name);
    // Listeners of the size-changing event may alter the proposal.
    void setSize(int32_t size);
    void setBold(bool bold);
    void setItalic(bool italic);

    bool isSameFace(cFont const& other) const;
    bool operator==(cFont const& other) const { return isSameFace(other) && mSize == other.mSize; }

    static std::shared_ptr<cFont> makeSystemFont(Adjust const& adjust = {});
    static std::shared_ptr<cFont> makeBoldSystemFont(Adjust const& adjust = {});

    zopCore::EventBase<bool> mBoldChangedEvent;
    zopCore::EventBase<zopCore::cString> mNameChangedEvent;
    zopCore::EventBase<bool> mItalicChangedEvent;
    zopCore::EventBase<int32_t> mSizeChangedEvent;
    zopCore::EventBase<int32_t&, int32_t> mSizeChangingEvent;

private:
    static std::shared_ptr<cFont> makeFromSystem(bool bold, Adjust const& adjust);

    bool mBold = false;
    zopCore::cString mName;
    bool mItalic = false;
    int32_t mSize = 12;
    std::shared_ptr<cNativeFont> mNativeFont;
};

} // namespace zopGraphics
