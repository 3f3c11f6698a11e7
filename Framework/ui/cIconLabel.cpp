#include "ui/cIconLabel.h"

#include "imaging/cImage.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cImageViewer.h"
#include "ui/cLabel.h"

#include <algorithm>

namespace zopUI
{
namespace
{
// Between the icon and the label, and added to the label's text width.
constexpr int kSpacing = 2;

// The placements follow the panel's size, so they must not limit it: the
// panel's size limits stay the ones its owner gives.
class cPlacementsLayout : public cCustomLayoutManager
{
public:
    void updateMaximumSize() override {}
    void updateMinimumSize() override {}
};
} // namespace

cIconLabel::cIconLabel()
    : mLabel(std::make_shared<cLabel>(zopCore::cString())), mIcon(std::make_shared<cImageViewer>())
{
    mIcon->setBackgroundMode(cImageViewer::kNoBackgroundFill);
    mIcon->setSizePolicy(kImageFitted);
    mIcon->setVisible(false);
    boundsChanged.connect(this, [this](Bounds const&, Bounds const&) { updateLayout(); });
    mLabel->preferredSizeChanged.connect(this, [this](Size const&, Size const&) { updateLayout(); });
}

// The label may outlive the panel.
cIconLabel::~cIconLabel()
{
    mLabel->preferredSizeChanged.disconnect(this);
}

std::shared_ptr<zopImaging::cImage> cIconLabel::image() const
{
    return mIcon->getImage();
}

void cIconLabel::setImage(std::shared_ptr<zopImaging::cImage> image)
{
    mIcon->setImage(image);
    mIcon->setVisible(image != nullptr);
    updateLayout();
}

// Initialised again when it gets a parent: the layout is built once.
void cIconLabel::initialize()
{
    cPanel::initialize();
    if (mLayout)
        return;
    mLayout = std::make_shared<cPlacementsLayout>();
    setLayoutManager(mLayout);
    mLayout->addComponent(mLabel, Bounds{0, 0, 0, 0});
    mLayout->addComponent(mIcon, Bounds{0, 0, 0, 0});
    updateLayout();
}

void cIconLabel::updateLayout()
{
    if (!mLayout)
        return;
    mLayout->clearPlacements();
    Bounds const bounds = getBounds();
    auto const image = mIcon->getImage();
    if (!image)
    {
        mIcon->setVisible(false);
        mLayout->setComponentBounds(mLabel, {0, 0, bounds.width, bounds.height});
        return;
    }
    Size const preferred = mLabel->getPreferredSize();
    int const imageWidth = int(image->getWidth());
    int const labelWidth = std::min(bounds.width - (imageWidth + kSpacing), preferred.width + kSpacing);
    int x = 0;
    int const alignment = mLabel->textAlignment();
    if (alignment & zopGraphics::kAlignHorizontalCenter)
        x = x + (bounds.width - x) / 2 - labelWidth / 2;
    else if (alignment & zopGraphics::kAlignRight)
        x = bounds.width - labelWidth;
    // As high as the label's text; a label whose peer gives it no height yet
    // lends the panel's.
    int const iconHeight = preferred.height > 0 ? preferred.height : bounds.height;
    mIcon->setVisible(true);
    mLayout->setComponentBounds(
        mIcon, {x - imageWidth - kSpacing, bounds.height / 2 - iconHeight / 2, imageWidth, iconHeight});
    mLayout->setComponentBounds(mLabel, {x, 0, labelWidth, bounds.height});
}

} // namespace zopUI
