#pragma once

#include "app/base/QRXProperty.h"
#include "core/cScopedConnection.h"
#include "math/Color4.h"
#include "volumeui/cMorphidexCachedTableTreeDataSource.h"
#include "volumeui/cMorphidexTreeView.h"

#include <memory>
#include <vector>

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

namespace Quoravex
{

class cAnatomyOptionPanel;

// The anatomy tree of the Regions and Systems tabs: the term view under a
// property, the current dataset's display states as visible, highlighted and
// pinned toggles before the name, with the anatomy option bar above it. It
// follows the dataset manager's current dataset, also one that is current when
// the view is made.
class cQRXMorphidexTreeView : public zopMorphidex::cMorphidexTreeView
{
public:
    // Turns row states into toggles and toggles into state changes; records the
    // highlight colour of every structure highlighted or unhighlighted from the tree.
    class cQRXDataSource : public zopMorphidex::cMorphidexCachedTableTreeDataSource
    {
    public:
        cQRXDataSource(cQRXMorphidexTreeView const& treeView, zopCore::cString nameSeparator);

        zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
        int getTriState(zopUI::IndexPath const& row, size_t column) override;
        void setTriState(int state, zopUI::IndexPath const& row, size_t column) override;
        bool isRowEnabled(zopUI::IndexPath const& row) override;
        bool isCellEnabled(zopUI::IndexPath const& row, size_t column) override;
        void setStructureState(zopMorphidex::StructurePtr const& structure, uint8_t mask, bool on) override;

    private:
        int kindOf(size_t column) const;
        bool hasPinBelow(zopUI::IndexPath const& row);
        void applyHighlightColor(zopMorphidex::StructurePtr const& structure);

        cQRXMorphidexTreeView const& mTreeView;
    };

    cQRXMorphidexTreeView(QRXProperty viewProperty, bool englishOnSecondLine);
    ~cQRXMorphidexTreeView() override;

    void initialize() override;
    size_t getColumnCount() const override { return mColumnKinds.size(); }
    std::shared_ptr<zopUI::cTableColumn> createColumn(size_t index) override;
    void addTableTreePane(std::shared_ptr<zopUI::cTableTreePane> const& pane) override;
    std::shared_ptr<zopMorphidex::cMorphidexTableTreeDataSource> createDataSource() override;

    void setMorphidexStateModel(std::shared_ptr<zopMorphidex::cMorphidexStateModel> const& model);
    // The dataset whose pins and colour table the toggles read and change.
    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& getDataset() const { return mDataset; }
    std::vector<int> const& getColumnKinds() const { return mColumnKinds; }
    void setColumnKinds(std::vector<int> kinds) { mColumnKinds = std::move(kinds); }
    // Collapses every row of the tree.
    void collapseAll();
    // The option bar above the tree; its collapse button collapses every row.
    std::shared_ptr<cAnatomyOptionPanel> const& getOptionPanel() const { return mOptionPanel; }

private:
    void showDataset(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset);

    std::shared_ptr<cAnatomyOptionPanel> mOptionPanel;
    std::shared_ptr<zopMorphidex::cMorphidexStateModel> mMorphidexStateModel;
    std::vector<int> mColumnKinds;
    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> mDataset;
    // Last, so that they go first: on the dataset manager's changes and on the
    // option panel's collapse.
    zopCore::cScopedConnection mDatasetConnection;
    zopCore::cScopedConnection mCollapseConnection;
};

} // namespace Quoravex
