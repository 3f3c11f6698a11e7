/*
 * Shows the morphidex as a tree with toggle columns and keeps it in step with the current dataset.
 * The view holds the dataset, the state model and the column kinds; its nested data source reads
 * them back through a reference to the view, and turns columns into state bits by way of their
 * kinds. A dataset change runs through showDataset into setMorphidexStateModel, which reloads the
 * tree. The data source exists only after initialize, so whatever arrives earlier is stored and
 * handed over there.
 */
#include "app/panels/cQRXMorphidexTreeView.h"

#include "app/base/HighlightColor.h"
#include "app/panels/PanelDataset.h"
#include "app/panels/TermColumns.h"
#include "app/panels/cAnatomyOptionPanel.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cMorphidexView.h"
#include "morphidex/cStructure.h"
#include "ui/cBorderLayoutManager.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

namespace Quoravex
{

using namespace zopMorphidex;
using Properties = zopCore::cPropertyStore<QRXProperty>;
using zopUI::IndexPath;

namespace
{

// Does nothing before the data source exists or for an empty value. A value of another type than
// bool makes any_cast throw.
void displayIdsOf(cMorphidexTableTreeDataSource* source, boost::any const& value)
{
    if (source && !value.empty())
        source->setDisplayIds(boost::any_cast<bool>(value));
}

} // namespace

// The reference does not keep the view alive, so the data source may be asked only while its view
// exists.
cQRXMorphidexTreeView::cQRXDataSource::cQRXDataSource(cQRXMorphidexTreeView const& treeView,
                                                      zopCore::cString nameSeparator)
    : cMorphidexCachedTableTreeDataSource(std::move(nameSeparator)), mTreeView(treeView)
{
}

// Looks the kind up on each call, so it follows setColumnKinds. With three kinds, column 3 gives
// -1, which stands for no kind.
int cQRXMorphidexTreeView::cQRXDataSource::kindOf(size_t column) const
{
    auto const& kinds = mTreeView.getColumnKinds();
    return column < kinds.size() ? kinds[column] : -1;
}

// Only the name column has text; the toggle columns get an empty string.
zopCore::cString cQRXMorphidexTreeView::cQRXDataSource::getText(IndexPath const& row, size_t column)
{
    return kindOf(column) == kTermColumnName ? cMorphidexCachedTableTreeDataSource::getText(row, column)
                                             : zopCore::cString();
}

int cQRXMorphidexTreeView::cQRXDataSource::getTriState(IndexPath const& row, size_t column)
{
    uint8_t all = 0;
    uint8_t any = 0;
    getState(row, all, any);
    return toggleStateOf(all, any, stateBitOfKind(kindOf(column)));
}

void cQRXMorphidexTreeView::cQRXDataSource::setTriState(int state, IndexPath const& row, size_t column)
{
    // A column without a state bit, such as one whose kind maps to 0, changes nothing, but the
    // display is still refreshed below.
    if (uint8_t const bit = stateBitOfKind(kindOf(column)))
        setState(row, bit, state != zopUI::kUnchecked);
    displayChanged.fire();
}

bool cQRXMorphidexTreeView::cQRXDataSource::isRowEnabled(IndexPath const& row)
{
    uint8_t all = 0;
    uint8_t any = 0;
    getState(row, all, any);
    // One flag of any sort found by getState is enough to enable the row; only a row with none at
    // all is disabled.
    return any != 0;
}

bool cQRXMorphidexTreeView::cQRXDataSource::isCellEnabled(IndexPath const& row, size_t column)
{
    return kindOf(column) != kTermColumnPinned || hasPinBelow(row);
}

// Searches depth first along the tree's rows and stops at the first pin. If a row has no pin, its
// child 0 has none either and a child of its child 1 has one, the result is true for the row.
// Without any pin the whole subtree is visited, so the cost grows with its size.
bool cQRXMorphidexTreeView::cQRXDataSource::hasPinBelow(IndexPath const& row)
{
    auto const& dataset = mTreeView.getDataset();
    if (!dataset || !dataset->getDatasetPins())
        return false;
    StructurePtr const structure = getStructure(row);
    // A row without a structure is not an end: its children are still searched.
    if (structure && dataset->getDatasetPins()->getPinForStructure(structure->getId()))
        return true;
    for (size_t child = 0; child < getNumberOfChildren(row); ++child)
        if (hasPinBelow(IndexPath(row, child)))
            return true;
    return false;
}

// Puts the colour step in front of the base class's state change. Only a mask that contains the
// highlighted bit touches the colour table, so showing, hiding or pinning leaves the colours
// alone.
void cQRXMorphidexTreeView::cQRXDataSource::setStructureState(StructurePtr const& structure, uint8_t mask,
                                                              bool on)
{
    if (mask & kStateHighlighted)
        applyHighlightColor(structure);
    cMorphidexCachedTableTreeDataSource::setStructureState(structure, mask, on);
}

// On and off alike: the highlight tools' colour (the chosen one or the default).
void cQRXMorphidexTreeView::cQRXDataSource::applyHighlightColor(StructurePtr const& structure)
{
    auto const& dataset = mTreeView.getDataset();
    if (!dataset || !dataset->getMorphidexStateModel() || !dataset->getColorTable())
        return;
    ObjectId const objectId = dataset->getMorphidexStateModel()->getObjectId(*structure);
    // As in the list, an id of 0 means there is no object to colour.
    if (objectId == 0)
        return;
    auto const table = dataset->getColorTable();
    table->setStructureColor(objectId, highlightToolColor());
}

cQRXMorphidexTreeView::cQRXMorphidexTreeView(QRXProperty viewProperty, bool englishOnSecondLine)
    : cMorphidexTreeView(englishOnSecondLine), mColumnKinds(termColumnKinds())
{
    // The callback may run before initialize, when there is no data source yet; this is why
    // setMorphidexStateModel tests for one.
    mDatasetConnection = followDatasets(
        [this](std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset) { showDataset(dataset); });
    Properties::addPropertyListener(
        viewProperty, this,
        [this](QRXProperty, boost::any const& value)
        { setMorphidexView(boost::any_cast<std::shared_ptr<cMorphidexView>>(value)); });
    Properties::addPropertyListener(QRXProperty::kDisplayIDs, this,
                                    [this](QRXProperty, boost::any const& value)
                                    { displayIdsOf(mDataSource.get(), value); });
}

cQRXMorphidexTreeView::~cQRXMorphidexTreeView()
{
    // Removes both listeners at once, as both were registered under this.
    Properties::removeListeners(this);
}

// The dataset before its state model: the tree reloads with the new model and
// its pinned toggles read the new dataset's pins.
void cQRXMorphidexTreeView::showDataset(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset)
{
    mDataset = dataset;
    setMorphidexStateModel(dataset ? dataset->getMorphidexStateModel() : nullptr);
}

void cQRXMorphidexTreeView::setMorphidexStateModel(std::shared_ptr<cMorphidexStateModel> const& model)
{
    // showDataset has already replaced mDataset at this point, so pins and colours follow the new
    // dataset even when the model is the same and the tree is not reloaded.
    if (model == mMorphidexStateModel)
        return;
    mMorphidexStateModel = model;
    // The database goes first, so the tree is empty before the state model goes.
    setMorphidex(model ? model->getMorphidex() : nullptr);
    if (mDataSource)
        mDataSource->setMorphidexStateModel(model);
}

void cQRXMorphidexTreeView::initialize()
{
    // Set before the base class initializes, because addTableTreePane casts the layout manager to
    // this type without a check.
    setLayoutManager(std::make_shared<zopUI::cBorderLayoutManager>(8));
    cMorphidexTreeView::initialize();
    // The header names the toggles (visible, highlighted, pinned) above the names.
    mTableTreePane->setShowColumnHeaders(true);
    // Keeps a repeated initialize from adding a second option bar and a second collapse
    // connection.
    if (!mOptionPanel)
    {
        mOptionPanel = std::make_shared<cAnatomyOptionPanel>(false, true);
        std::static_pointer_cast<zopUI::cBorderLayoutManager>(getLayoutManager())
            ->addComponent(mOptionPanel, zopUI::kBorderTop);
        mCollapseConnection =
            zopCore::cScopedConnection(mOptionPanel->mCollapseEvent, [this] { collapseAll(); });
    }
    // A dataset current before the tree existed is shown at once.
    mDataSource->setMorphidexStateModel(mMorphidexStateModel);
    // The listener hears of changes only, so a value stored earlier is read here; if none was ever
    // set, the data source keeps its default.
    if (Properties::hasProperty(QRXProperty::kDisplayIDs))
        mDataSource->setDisplayIds(Properties::getBoolProperty(QRXProperty::kDisplayIDs));
}

std::shared_ptr<zopUI::cTableColumn> cQRXMorphidexTreeView::createColumn(size_t index)
{
    // An index past the configured kinds gives null instead of a column.
    return index < mColumnKinds.size() ? createTermColumn(mColumnKinds[index]) : nullptr;
}

void cQRXMorphidexTreeView::addTableTreePane(std::shared_ptr<zopUI::cTableTreePane> const& pane)
{
    std::static_pointer_cast<zopUI::cBorderLayoutManager>(getLayoutManager())->addComponent(pane, 0);
}

std::shared_ptr<cMorphidexTableTreeDataSource> cQRXMorphidexTreeView::createDataSource()
{
    return std::make_shared<cQRXDataSource>(*this, mNameSeparator);
}

void cQRXMorphidexTreeView::collapseAll()
{
    // Before initialize there may be no pane, and the call then does nothing.
    if (mTableTreePane)
        mTableTreePane->contractItem(zopUI::kRootPath, true);
}

} // namespace Quoravex
