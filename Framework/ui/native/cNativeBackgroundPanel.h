#pragma once

#include "ui/native/cNativePanel.h"

typedef struct _GtkWidget GtkWidget;

namespace zopUI
{

class cBackgroundPanel;

// The peer of a background panel: a panel filled with its background colour
// and framed by a one-point line in its border colour; a clear colour draws
// neither.
class cNativeBackgroundPanel : public cNativePanel
{
public:
    explicit cNativeBackgroundPanel(cComponent& component);
    ~cNativeBackgroundPanel() override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    std::shared_ptr<cBackgroundPanel> getBackgroundPanel() const;
    void coloursChanged();
    void showColours(GtkWidget* widget) const;
};

} // namespace zopUI
