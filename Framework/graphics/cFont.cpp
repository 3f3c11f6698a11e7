/*
 * Keeps a font description and the platform face made from it in step. The setters of cFont store
 * a changed value and fire its event; cNativeFont listens, drops its cached face and builds a new
 * one at the next getPlatformFont. The native half holds a plain reference to its font, so it must
 * not be used after the font is gone.
 */
#include "graphics/cFont.h"

namespace zopGraphics
{

cNativeFont::cNativeFont(cFont& owner) : mOwner(owner)
{
    owner.mNameChangedEvent.connect(this, [this](zopCore::cString const& name) { onNameChanged(name); });
    owner.mSizeChangedEvent.connect(this, [this](int32_t size) { onSizeChanged(size); });
    owner.mBoldChangedEvent.connect(this, [this](bool) { mPlatformFont.reset(); });
    owner.mItalicChangedEvent.connect(this, [this](bool) { mPlatformFont.reset(); });
}

cNativeFont::~cNativeFont()
{
    // The events are declared before mNativeFont in cFont, so they still exist when the font's
    // destruction releases its native half.
    mOwner.mNameChangedEvent.disconnect(this);
    mOwner.mSizeChangedEvent.disconnect(this);
    mOwner.mBoldChangedEvent.disconnect(this);
    mOwner.mItalicChangedEvent.disconnect(this);
}

cNativeFont::PlatformFont const& cNativeFont::getPlatformFont()
{
    if (!mPlatformFont)
    {
        PlatformFont font;
        font.mFamily = mOwner.getName().isEmpty() ? platform::graphics2d::getDefaultFamily()
                                                  : mOwner.getName().toStdString();
        font.mSize = mOwner.getSize();
        font.mBold = mOwner.isBold();
        font.mItalic = mOwner.isItalic();
        mPlatformFont = font;
    }
    return *mPlatformFont;
}

cFont::cFont() : mNativeFont(std::make_shared<cNativeFont>(*this)) {}

cFont::cFont(zopCore::cString const& name, int32_t size, bool bold, bool italic)
    : mBold(bold), mName(name), mItalic(italic), mSize(size),
      mNativeFont(std::make_shared<cNativeFont>(*this))
{
}

// The copy gets a native half of its own, since one shared with the other font would follow that
// font's changes. Listeners are not copied.
cFont::cFont(cFont const& other)
    : mBold(other.mBold), mName(other.mName), mItalic(other.mItalic), mSize(other.mSize),
      mNativeFont(std::make_shared<cNativeFont>(*this))
{
}

cFont& cFont::operator=(cFont const& other)
{
    if (this != &other)
    {
        // Going through the setters tells this font's listeners and drops the cached face.
        setBold(other.mBold);
        setName(other.mName);
        setItalic(other.mItalic);
        setSize(other.mSize);
    }
    return *this;
}

void cFont::setName(zopCore::cString const& name)
{
    if (name == mName)
        return;
    mName = name;
    mNameChangedEvent.fire(mName);
}

void cFont::setSize(int32_t size)
{
    if (size == mSize)
        return;
    int32_t proposed = size;
    // Listeners receive the proposal by reference. If the size is 12, 14 is requested and a
    // listener sets it back to 12, the next check returns without a changed event.
    mSizeChangingEvent.fire(proposed, mSize);
    if (proposed == mSize)
        return;
    mSize = proposed;
    mSizeChangedEvent.fire(mSize);
}

void cFont::setBold(bool bold)
{
    if (bold == mBold)
        return;
    mBold = bold;
    mBoldChangedEvent.fire(mBold);
}

void cFont::setItalic(bool italic)
{
    if (italic == mItalic)
        return;
    mItalic = italic;
    mItalicChangedEvent.fire(mItalic);
}

bool cFont::isSameFace(cFont const& other) const
{
    // Names differing only in case are the same face here, though setName treats them as a change.
    return mName.equalsIgnoreCase(other.mName) && mBold == other.mBold && mItalic == other.mItalic;
}

std::shared_ptr<cFont> cFont::makeFromSystem(bool bold, Adjust const& adjust)
{
    auto font = std::make_shared<cFont>();
    sFontDescriptor descriptor{
        bold, false, {}, static_cast<int32_t>(platform::graphics2d::getSystemFontSize())};
    if (adjust)
        adjust(descriptor);
    cNativeFont::PlatformFont system;
    system.mFamily = platform::graphics2d::getDefaultFamily();
    system.mBold = descriptor.mBold;
    system.mSize = descriptor.mSize;
    font->setName(zopCore::cString(system.mFamily + (descriptor.mBold ? " Bold" : "")));
    font->setSize(static_cast<int32_t>(system.mSize));
    font->setBold(descriptor.mBold);
    // Must follow the setters, whose events would drop this face again. It keeps the plain family,
    // while the font's name may carry the added " Bold".
    font->getNativeFont()->setPlatformFont(system);
    return font;
}

std::shared_ptr<cFont> cFont::makeSystemFont(Adjust const& adjust)
{
    return makeFromSystem(false, adjust);
}

std::shared_ptr<cFont> cFont::makeBoldSystemFont(Adjust const& adjust)
{
    return makeFromSystem(true, adjust);
}

} // namespace zopGraphics
