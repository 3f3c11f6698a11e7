/*
 * Stacks the option bar, built with a search field and no collapse button, above the term list and
 * hands that field to the list.
 */
#include "app/panels/cIndexView.h"

#include "app/panels/cAnatomyOptionPanel.h"
#include "app/panels/cMorphidexListView.h"
#include "core/cNativeLocalization.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cTextField.h"

namespace Quoravex
{

cIndexView::cIndexView() = default;

cIndexView::~cIndexView() = default;

void cIndexView::initialize()
{
    cPanel::initialize();
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(8);
    setLayoutManager(layout);
    mListView = std::make_shared<cMorphidexListView>();
    mListView->setText(zopCore::cNativeLocalization::getString(274));
    mOptionPanel = std::make_shared<cAnatomyOptionPanel>(true, false);
    layout->addComponent(mOptionPanel, zopUI::kBorderTop);
    // The bar makes its field in initialize(), which runs when it is added to a container, so this
    // has to follow addComponent; earlier the pointer would be empty.
    mListView->setSearchField(mOptionPanel->getSearchField());
    auto centre = std::make_shared<zopUI::cPanel>();
    centre->setLayoutManager(std::make_shared<zopUI::cBorderLayoutManager>(0));
    layout->addComponent(centre, zopUI::kBorderCenter);
    std::static_pointer_cast<zopUI::cBorderLayoutManager>(centre->getLayoutManager())
        ->addComponent(mListView, 0);
}

std::shared_ptr<zopUI::cSearchField> const& cIndexView::getSearchField() const
{
    // Valid only after initialize(), since mOptionPanel is null until then.
    return mOptionPanel->getSearchField();
}

} // namespace Quoravex
