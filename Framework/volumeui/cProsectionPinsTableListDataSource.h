#pragma once

#include "ui/cTableDataSource.h"

#include <memory>
#include <vector>

namespace zopVolumeApp
{

class cPin;
class cProsection;

// The pins of the open prosection for the prosections panel's pins table,
// sorted by their text (UTF-16 code units, capitals first): the toggles of
// column 0 switch a pin, those of column 1 its label, column 2 shows its text. The list is a snapshot
// taken when the prosection is set.
class cProsectionPinsTableListDataSource : public zopUI::cTableListDataSource
{
public:
    enum Column : size_t
    {
        kVisibleColumn = 0,
        kLabelColumn = 1,
        kTextColumn = 2,
    };

    cProsectionPinsTableListDataSource();
    ~cProsectionPinsTableListDataSource() override;

    // The same prosection again changes nothing; otherwise the pins are taken
    // anew and the table reloads.
    void setProsection(std::shared_ptr<cProsection> prosection);
    std::shared_ptr<cProsection> getProsection() const { return mProsection; }
    std::vector<std::shared_ptr<cPin>> const& getPins() const { return mPins; }

    size_t getNumberOfRows() override { return mPins.size(); }
    zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
    // Column 0: on for a visible pin; column 1: on for a visible pin with a visible label.
    bool getCheckState(zopUI::IndexPath const& row, size_t column) override;
    // Shows or hides the pin (column 0) or its label (column 1); showing a label shows its pin.
    void setCheckState(bool checked, zopUI::IndexPath const& row, size_t column) override;

private:
    std::shared_ptr<cPin> pinAt(zopUI::IndexPath const& row) const;

    std::shared_ptr<cProsection> mProsection;
    std::vector<std::shared_ptr<cPin>> mPins;
};

} // namespace zopVolumeApp
