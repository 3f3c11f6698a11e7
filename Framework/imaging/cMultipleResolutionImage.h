#pragma once

#include "imaging/cImage.h"

#include <map>
#include <memory>

namespace zopImaging
{

// An image that also keeps further images under integer keys; the
// double-resolution variant is stored under key 0.
class cMultipleResolutionImage : public cImage
{
public:
    static constexpr int32_t kDoubleResolution = 0;

    cMultipleResolutionImage(int32_t rowOrder, Size size, ColorSpace space, ComponentType type)
        : cImage(rowOrder, size, space, type)
    {
    }
    cMultipleResolutionImage(Size size, ColorSpace space, ComponentType type, void const* pixels = nullptr)
        : cImage(size, space, type, pixels)
    {
    }
    explicit cMultipleResolutionImage(cImage const& image) : cImage(image) {}
    // Copies the image; the variants are shared, not copied.
    cMultipleResolutionImage(cMultipleResolutionImage const& other) = default;

    // Stores the image under the key unless the key is taken.
    void addImage(int32_t key, std::shared_ptr<cImage> image) { mVariants.emplace(key, std::move(image)); }
    std::shared_ptr<cImage> getImage(int32_t key) const
    {
        auto found = mVariants.find(key);
        return found == mVariants.end() ? nullptr : found->second;
    }

private:
    std::map<int32_t, std::shared_ptr<cImage>> mVariants;
};

} // namespace zopImaging
