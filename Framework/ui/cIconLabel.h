#pragma once

#include "ui/cContainer.h"

#include <memory>

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

class cCustomLayoutManager;
class cImageViewer;
class cLabel;

// A label with an optional icon 2 points to its left, vertically centred and
// as high as the label's text. The label is as wide as its text (plus 2) and
// placed by its horizontal alignment; without an icon it fills the panel. The
// placement follows the panel's size and the label's preferred size.
class cIconLabel : public cPanel
{
public:
    cIconLabel();
    ~cIconLabel() override;

    std::shared_ptr<cLabel> const& label() const { return mLabel; }
    std::shared_ptr<zopImaging::cImage> image() const;
    // Shows the icon exactly when there is an image.
    void setImage(std::shared_ptr<zopImaging::cImage> image);

    void initialize() override;
    // Places the label and the icon; nothing before initialize.
    void updateLayout();

    std::shared_ptr<cImageViewer> const& icon() const { return mIcon; }

private:
    std::shared_ptr<cLabel> mLabel;
    std::shared_ptr<cImageViewer> mIcon;
    std::shared_ptr<cCustomLayoutManager> mLayout;
};

} // namespace zopUI
