#pragma once

#include "ui/cContainer.h"

#include <memory>

namespace zopUI
{
class cSearchField;
}

namespace Quoravex
{

class cAnatomyOptionPanel;
class cMorphidexListView;

// The Index card of the anatomy view: the term list with the anatomy option
// bar above it, whose search field filters the list as the user types.
class cIndexView : public zopUI::cPanel
{
public:
    cIndexView();
    ~cIndexView() override;

    void initialize() override;
    std::shared_ptr<cMorphidexListView> const& getListView() const { return mListView; }
    std::shared_ptr<cAnatomyOptionPanel> const& getOptionPanel() const { return mOptionPanel; }
    std::shared_ptr<zopUI::cSearchField> const& getSearchField() const;

private:
    std::shared_ptr<cAnatomyOptionPanel> mOptionPanel;
    std::shared_ptr<cMorphidexListView> mListView;
};

} // namespace Quoravex
