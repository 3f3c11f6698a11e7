#pragma once

#include "ui/cNativeComponent.h"

#include <memory>

namespace zopUI
{

class cLabel;

// The peer of a label: a GTK label that follows text, alignment, line
// breaking, colour and the hyperlink look; a click on the link fires the
// label's hyperlink event. Pointer moves, entries and exits reach the label's
// mouse listeners, and presses and clicks too unless the label is a link.
class cNativeLabel : public cNativeComponent
{
public:
    explicit cNativeLabel(cComponent& component);
    ~cNativeLabel() override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    void labelChanged();

    std::weak_ptr<cLabel> mLabel;
};

} // namespace zopUI
