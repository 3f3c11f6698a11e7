#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "graphics/cFont.h"
#include "graphics/cShadow.h"
#include "math/Color4.h"
#include "math/Rectangle.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

// Where text sits in its box: one horizontal and one vertical bit. Right wins
// over centre, bottom over centre; no horizontal bit is left, no vertical top.
enum Alignment : int32_t
{
    kAlignLeft = 1,
    kAlignHorizontalCenter = 2,
    kAlignRight = 4,
    kAlignTop = 8,
    kAlignVerticalCenter = 0x10,
    kAlignBottom = 0x20,
};

// A block of text with its font, colours, box, alignment, word wrap, visibility
// and shadow. Every change fires its own event and then the changed event.
class cTextRegion
{
public:
    using Color = zopMath::Color4<float>;

    cTextRegion() : cTextRegion(static_cast<Alignment>(kAlignLeft | kAlignBottom)) {}
    explicit cTextRegion(Alignment alignment);
    cTextRegion(std::shared_ptr<cFont> font, Alignment alignment, Color const& textColor,
                Color const& backgroundColor, Color const& borderColor);
    // Copies every setting with copies of its own of the font and the shadow.
    cTextRegion(cTextRegion const& other);
    cTextRegion& operator=(cTextRegion const&) = delete;
    virtual ~cTextRegion() = default;

    zopCore::cString const& getText() const { return mText; }
    std::shared_ptr<cFont> getFont() const { return mFont; }
    zopMath::Rectangle<float> getBounds() const;
    Alignment getAlignment() const { return mAlignment; }
    Color const& getTextColor() const { return mTextColor; }
    Color const& getBackgroundColor() const { return mBackgroundColor; }
    Color const& getBorderColor() const { return mBorderColor; }
    Color const& getClearColor() const { return mClearColor; }
    bool isVisible() const { return mVisible; }
    bool getWordWrap() const { return mWordWrap; }
    bool isBoundsFixed() const { return mBoundsFixed; }
    std::shared_ptr<cShadow> getShadow() const { return mShadow; }
    int32_t getPadding() const { return mPadding; }
    bool getFlag() const { return mFlag; }
    bool getDebugOutline() const { return mDebugOutline; }
    static bool getDebugOutlines() { return sDebugOutlines; }
    // Counts the changes made through the setters: a drawing of the region
    // stays right while it and the font's face and size are unchanged.
    uint64_t getRevision() const { return mRevision; }

    void setText(zopCore::cString const& text);
    void setAlignment(Alignment alignment);
    void setTextColor(Color const& color);
    void setBackgroundColor(Color const& color);
    void setBorderColor(Color const& color);
    void setClearColor(Color const& color);
    void setVisible(bool visible);
    void setWordWrap(bool wrap);
    void setPadding(int32_t padding);
    void setFlag(bool flag);
    // Ignored for a null font or the current one.
    void setFont(std::shared_ptr<cFont> font);
    // Stores the rectangle truncated toward zero; nothing when every value and
    // the fixed flag already match.
    void setBounds(zopMath::Rectangle<float> const& bounds, bool fixed);
    void setShadow(std::shared_ptr<cShadow> shadow);
    void setDebugOutline(bool on)
    {
        mRevision += on != mDebugOutline;
        mDebugOutline = on;
    }
    static void setDebugOutlines(bool on) { sDebugOutlines = on; }

    // 0 for empty text, 1 without word wrap, else the lines between CR and LF.
    uint32_t getLineCount() const;

    zopCore::EventBase<Color> mBackgroundColorChangedEvent;
    zopCore::EventBase<Color> mBorderColorChangedEvent;
    zopCore::EventBase<Color> mClearColorChangedEvent;
    zopCore::EventBase<bool> mVisibilityChangedEvent;
    zopCore::EventBase<bool> mFlagChangedEvent;
    zopCore::EventBase<std::shared_ptr<cFont>, std::shared_ptr<cFont>> mFontChangedEvent;
    zopCore::EventBase<bool> mWordWrapChangedEvent;
    zopCore::EventBase<zopMath::Rectangle<float>> mBoundsChangedEvent;
    zopCore::EventBase<std::shared_ptr<cShadow>> mShadowChangedEvent;
    zopCore::EventBase<zopCore::cString> mTextChangedEvent;
    zopCore::EventBase<Alignment> mAlignmentChangedEvent;
    zopCore::EventBase<Color> mTextColorChangedEvent;
    zopCore::EventBase<int32_t> mPaddingChangedEvent;
    zopCore::EventBase<> mChangedEvent;

private:
    template <typename T, typename Event>
    void change(T& field, T const& value, Event& event);

    static inline bool sDebugOutlines = false;

    Color mBackgroundColor = Color::kClear;
    Color mBorderColor = Color::kClear;
    Color mClearColor = Color::kClear;
    bool mVisible = true;
    bool mFlag = false;
    std::shared_ptr<cFont> mFont;
    bool mWordWrap = false;
    zopMath::Rectangle<int32_t> mBounds;
    bool mBoundsFixed = false;
    std::shared_ptr<cShadow> mShadow;
    zopCore::cString mText;
    Alignment mAlignment;
    Color mTextColor = Color::kWhite;
    int32_t mPadding = 0;
    bool mDebugOutline = false;
    uint64_t mRevision = 0;
};

} // namespace zopGraphics
