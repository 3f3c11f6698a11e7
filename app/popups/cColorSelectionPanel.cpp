/*
 * Lays out a palette's colours as a grid of toggle buttons and keeps one current colour in step
 * with them. A click travels from the swatch's toggle event through pickColor, normally to
 * setColor, which stores the colour, fires the event and then marks the swatch; code that sets a
 * colour enters at setColor directly. A new palette, spacing or column count rebuilds the swatches
 * through updateUI, which does nothing until initialize has made the layout. While updateSelection
 * runs, mUpdating keeps the toggles it causes from counting as clicks.
 */
#include "app/popups/cColorSelectionPanel.h"

#include "ui/cTableLayoutManager.h"
#include "ui/cToggleButton.h"
#include "uibase/cColorPalette.h"

#include <algorithm>

namespace Quoravex
{

namespace
{

// Scales bytes to the range 0 to 1, so 51 becomes 0.2 and 255 becomes 1. Swatch colours and the
// colour sought in updateSelection both come from this conversion, which the exact comparison
// there relies on.
zopMath::Color3<float> toFloats(unsigned char red, unsigned char green, unsigned char blue)
{
    return {red / 255.0f, green / 255.0f, blue / 255.0f};
}

} // namespace

cColorSelectionPanel::cColorSelectionPanel(PalettePtr palette, int buttonSize)
    : mPalette(std::move(palette)), mButtonSize(buttonSize),
      mToggleGroup(std::make_shared<zopUI::cToggleButtonGroup>())
{
    mVisibleConnection = zopCore::cScopedConnection(visibleChanged,
                                                    [this](bool visible)
                                                    {
                                                        if (visible)
                                                            updateSelection();
                                                    });
}

cColorSelectionPanel::cColorSelectionPanel(int buttonSize) : cColorSelectionPanel(nullptr, buttonSize) {}

cColorSelectionPanel::~cColorSelectionPanel() = default;

void cColorSelectionPanel::initialize()
{
    cPanel::initialize();
    mLayout = std::make_shared<zopUI::cTableLayoutManager>(mSpacing);
    setLayoutManager(mLayout);
    updateUI();
}

void cColorSelectionPanel::setPalette(PalettePtr palette)
{
    mPalette = std::move(palette);
    // The rebuild makes new swatches, so the current colour has to be marked again afterwards. The
    // stored colour stays as it is and no colour event fires, even if the new palette lacks it.
    updateUI();
    updateSelection();
}

void cColorSelectionPanel::setSpacing(int spacing)
{
    if (spacing == mSpacing)
        return;
    mSpacing = spacing;
    updateUI();
}

void cColorSelectionPanel::setMaxColumns(int columns)
{
    if (columns == mMaxColumns)
        return;
    mMaxColumns = columns;
    updateUI();
}

void cColorSelectionPanel::updateUI()
{
    // Before initialize the setters only store their values, and the first build picks them up.
    // The flag keeps a rebuild from clearing mSwatches while updateSelection is working through
    // it.
    if (mUpdating || !mLayout)
        return;
    // Connections go first, so nothing done to the old swatches below can reach pickColor. The
    // toggle group outlives the swatches, so they are taken out of it explicitly.
    mSwatchConnections.clear();
    for (SwatchPtr const& swatch : mSwatches)
        swatch->setGroup(nullptr);
    removeAllComponents();
    mLayout->removeAllColumns();
    mLayout->setGap(mSpacing);
    mSwatches.clear();
    if (!mPalette)
        return;
    // A short palette gets no empty columns: with a maximum of 4, three colours make 3 columns and
    // ten make 4.
    int const columns = std::min(mMaxColumns, static_cast<int>(mPalette->colors().size()));
    for (int column = 0; column < columns; ++column)
        mLayout->addColumn(mButtonSize);
    int column = 0;
    int row = 0;
    for (zopUI::cColorPalette::sNamedColor const& entry : mPalette->namedColors())
    {
        SwatchPtr swatch = makeSwatch(entry.name, entry.color);
        mLayout->addComponent(swatch, zopUI::cTableLayoutComponentLocator(column, row, 1));
        mSwatches.push_back(swatch);
        // With a maximum of 4, entries 0 to 3 fill row 0 and entry 4 starts row 1 at column 0.
        if (column + 1 < mMaxColumns)
            ++column;
        else
        {
            column = 0;
            ++row;
        }
    }
}

cColorSelectionPanel::SwatchPtr cColorSelectionPanel::makeSwatch(zopCore::cString const& name,
                                                                 zopMath::Color4<unsigned char> const& color)
{
    auto swatch = std::make_shared<zopUI::cCircularColorButton>(zopMath::Color3<float>::kWhite);
    swatch->setButtonColor(toFloats(color.red, color.green, color.blue));
    if (!name.isEmpty())
        swatch->setToolTip(name);
    swatch->setMinimumSize({mButtonSize, mButtonSize});
    swatch->setMaximumSize({mButtonSize, mButtonSize});
    swatch->setGroup(mToggleGroup);
    swatch->setBehavior(zopUI::cToggleButton::kClickSelects);
    Color const bytes{color.red, color.green, color.blue};
    mSwatchConnections.emplace_back(swatch->toggleStateChanged,
                                    [this, bytes](bool on)
                                    {
                                        // Only the swatch being turned on reports; the one that
                                        // loses the mark to it is ignored.
                                        if (on && !mUpdating)
                                            pickColor(bytes);
                                    });
    return swatch;
}

void cColorSelectionPanel::pickColor(Color const& color)
{
    // The swatch of the current colour was turned off from outside (another
    // member of the group, such as an owner's default button, took the mark):
    // picking it again is a new choice.
    if (color == mColor)
        fireIfOpaque();
    else
        setColor(color);
}

void cColorSelectionPanel::fireIfOpaque()
{
    if (mPalette && mPalette->containsColor({mColor.red, mColor.green, mColor.blue, 255}))
        mColorEvent.fire(mColor);
}

void cColorSelectionPanel::setColor(Color const& color)
{
    if (color == mColor)
        return;
    // Stored before firing, so a listener already reads the new colour, and one that sets the same
    // colour again returns at the check above instead of recursing.
    mColor = color;
    fireIfOpaque();
    updateSelection();
}

void cColorSelectionPanel::updateSelection()
{
    mUpdating = true;
    zopMath::Color3<float> const wanted = toFloats(mColor.red, mColor.green, mColor.blue);
    auto const match = std::find_if(mSwatches.begin(), mSwatches.end(),
                                    [&](SwatchPtr const& swatch) { return swatch->buttonColor() == wanted; });
    // Turning on the match leaves it to the toggle group to turn the others off. The loop for no
    // match addresses only the swatches, not other members of the group.
    if (match != mSwatches.end())
        (*match)->setToggleState(true);
    else
        for (SwatchPtr const& swatch : mSwatches)
            swatch->setToggleState(false);
    mUpdating = false;
}

} // namespace Quoravex
