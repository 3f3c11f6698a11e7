#pragma once

#include "core/cString.h"
#include "ui/cTableColumn.h"
#include "ui/cTableDataSource.h"

#include <memory>
#include <vector>

namespace zopVolumeApp
{

class cPinManager;
class cPinSet;

// Everything the pin manager holds as a read-only tree, for inspection: a row per
// pin set, under it a row per pin, and under each pin thirteen rows naming a
// property (column 0) and giving its value (column 1). Any change of a set's
// pins, and any set added or removed, reloads the whole tree.
class cPinsTreeDataSource : public zopUI::cTableTreeDataSource
{
public:
    explicit cPinsTreeDataSource(std::shared_ptr<cPinManager> const& manager = nullptr);
    ~cPinsTreeDataSource() override;

    zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
    bool isEmpty() override;
    size_t getNumberOfChildren(zopUI::IndexPath const& row) override;

    // Listens to the manager's sets, also those it already holds.
    void setPinManager(std::shared_ptr<cPinManager> const& manager);
    std::shared_ptr<cPinManager> const& getPinManager() const { return mPinManager; }
    // A text column without title and the "Value" column.
    static std::vector<std::shared_ptr<zopUI::cTableColumn>> getColumns();

private:
    std::shared_ptr<cPinSet> pinSetAt(size_t index) const;
    void watch(std::shared_ptr<cPinSet> const& pinSet);
    void unbind();

    std::shared_ptr<cPinManager> mPinManager;
    std::vector<zopCore::cString> mRowNames;
};

} // namespace zopVolumeApp
