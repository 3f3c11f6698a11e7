#pragma once

#include "core/cArray.h"
#include "graphics/cNode.h"
#include "imaging/cImage.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

class cContextTexture;

// The state node that makes an image the current colour texture or normal map
// for the geometry after it, with the sampler and upload settings the GPU copy
// applies. It listens to its image so that changed rows can be uploaded again.
class cTexture : public cNode
{
public:
    static constexpr uint32_t kNoRow = 0xFFFFFFFFu;

    enum : int
    {
        kLinear = 0,
        kNearest = 1
    };
    enum : int
    {
        kClampToBorder = 0,
        kClampToEdge = 1,
        kMirroredRepeat = 2,
        kRepeat = 3
    };
    // Update modes: 0 uploads once; 2 and 3 re-upload changed rows; 1 reads the
    // GPU copy back into the image.
    enum : int
    {
        kUploadOnce = 0,
        kReadBack = 1,
        kUpdateRows = 2
    };

    explicit cTexture(zopCore::cString name = zopCore::cString());
    cTexture(std::shared_ptr<zopImaging::cImage> image, zopCore::cString name);
    // The node copy, the file name, a copy of the image, usage, filters and wrap
    // modes; the upload settings and changed rows start anew.
    cTexture(cTexture const& other);
    cTexture& operator=(cTexture const& other);
    ~cTexture() override;

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    // Widens the changed rows (inclusive) to contain first..last.
    virtual void imageChanged(zopImaging::cImage* image, uint32_t firstRow, uint32_t lastRow);

    zopCore::cString getFilename() const { return mFilename; }
    // Informational only: setting it loads nothing.
    void setFilename(zopCore::cString const& filename) { mFilename = filename; }
    std::shared_ptr<zopImaging::cImage> const& getImage() const { return mImage; }
    // Listens to the new image and marks it modified as a whole.
    void setImage(std::shared_ptr<zopImaging::cImage> image);

    bool isNormalMap() const { return mUsage == 1; }
    void setNormalMap(bool normalMap)
    {
        mUsage = normalMap ? 1 : 0;
        notifyChanged();
    }
    int getMinifyFilter() const { return mMinifyFilter; }
    void setMinifyFilter(int filter)
    {
        mMinifyFilter = filter;
        notifyChanged();
    }
    int getMipmapFilter() const { return mMipmapFilter; }
    void setMipmapFilter(int filter)
    {
        mMipmapFilter = filter;
        notifyChanged();
    }
    int getMagnifyFilter() const { return mMagnifyFilter; }
    void setMagnifyFilter(int filter)
    {
        mMagnifyFilter = filter;
        notifyChanged();
    }
    int getWrapS() const { return mWrapS; }
    void setWrapS(int wrap)
    {
        mWrapS = wrap;
        notifyChanged();
    }
    int getWrapT() const { return mWrapT; }
    void setWrapT(int wrap)
    {
        mWrapT = wrap;
        notifyChanged();
    }
    // 1: no mipmaps; 0: the full chain.
    uint8_t getMipmapLevelCount() const { return mMipmapLevelCount; }
    void setMipmapLevelCount(uint8_t count) { mMipmapLevelCount = count; }
    uint8_t getSampleCount() const { return mSampleCount; }
    void setSampleCount(uint8_t count) { mSampleCount = count; }
    int getUpdateMode() const { return mUpdateMode; }
    void setUpdateMode(int mode) { mUpdateMode = mode; }
    int getImageRelease() const { return mImageRelease; }
    void setImageRelease(int release) { mImageRelease = release; }
    bool isRenderTarget() const { return mRenderTarget; }
    void setRenderTarget(bool renderTarget) { mRenderTarget = renderTarget; }

    // The changed rows (inclusive); afterwards none (first kNoRow, last 0).
    void takeChangedRows(uint32_t& first, uint32_t& last);
    // The node's context object as a per-context texture; empty when there is
    // none or it is of another class.
    std::shared_ptr<cContextTexture> getContextTexture() const;

private:
    void copySettings(cTexture const& other);
    void attach(std::shared_ptr<zopImaging::cImage> image);
    void detach();

    zopCore::cString mFilename;
    std::shared_ptr<zopImaging::cImage> mImage;
    int mUsage = 0;
    int mMinifyFilter = kLinear;
    int mMipmapFilter = kLinear;
    int mMagnifyFilter = kLinear;
    int mWrapS = kRepeat;
    int mWrapT = kRepeat;
    uint8_t mMipmapLevelCount = 1;
    uint8_t mSampleCount = 1;
    int mUpdateMode = kUploadOnce;
    int mImageRelease = 1;
    bool mRenderTarget = false;
    uint32_t mFirstChangedRow = 0;
    uint32_t mLastChangedRow = 0;
};

// Two floats per vertex for the geometry after it.
class cTextureCoordinates : public cNode
{
public:
    explicit cTextureCoordinates(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopCore::cArray<zopMath::Vector2<float>>& getTextureCoordinates() { return mCoordinates; }
    zopCore::cArray<zopMath::Vector2<float>> const& getTextureCoordinates() const { return mCoordinates; }

private:
    zopCore::cArray<zopMath::Vector2<float>> mCoordinates;
};

// Three floats per vertex for the geometry after it.
class cNormals : public cNode
{
public:
    explicit cNormals(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopCore::cArray<zopMath::Vector3<float>>& getNormals() { return mNormals; }
    zopCore::cArray<zopMath::Vector3<float>> const& getNormals() const { return mNormals; }

private:
    zopCore::cArray<zopMath::Vector3<float>> mNormals;
};

} // namespace zopGraphics
