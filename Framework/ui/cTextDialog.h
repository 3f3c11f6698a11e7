#pragma once

#include "ui/cOKCancelModalFrame.h"

#include <functional>
#include <memory>

namespace zopUI
{

class cLabel;
class cTextField;

// The OK/Cancel dialog that asks for one line of text: the title above, an
// optional prompt to the left of the field. A validator, asked with the text
// and whether OK was pressed (final), keeps OK enabled only while it accepts
// what is typed and has the last word when OK is pressed. It starts with the
// exit status Cancel, so closing it with the window button cancels.
class cTextDialog : public cOKCancelModalFrame
{
public:
    using Validator =
        std::function<bool(std::shared_ptr<cTextDialog> const&, zopCore::cString const&, bool final)>;

    cTextDialog(zopCore::cString title, std::shared_ptr<cWindow> const& parent);
    ~cTextDialog() override;

    // A dialog with that title, its display option 1, initialized.
    static std::shared_ptr<cTextDialog> make(zopCore::cString const& title,
                                             std::shared_ptr<cWindow> const& parent);

    zopCore::cString text() const;
    void setText(zopCore::cString const& text);
    std::shared_ptr<cTextField> textField() const { return mTextField; }
    std::shared_ptr<cLabel> titleLabel() const { return mTitleLabel; }
    std::shared_ptr<cLabel> prefixLabel() const { return mPrefixLabel; }
    zopCore::cString prefixLabelText() const;
    // The prompt shows exactly while it is not empty.
    void setPrefixLabelText(zopCore::cString const& text);
    // Applied at the next text change or OK.
    void setTextValidation(Validator validator) { mValidator = std::move(validator); }
    void validateText(zopCore::cString const& text);

    void keyEventPerformed(cKeyEvent const& event, int& action) override;
    void exitSuccess() override;
    void initializeUI() override;
    void focusDefaultButton() override;

    // Room around the content: wider on the newer systems.
    static int contentInset(int osVersion);

private:
    std::shared_ptr<cTextDialog> self();

    std::shared_ptr<cLabel> mTitleLabel;
    std::shared_ptr<cLabel> mPrefixLabel;
    std::shared_ptr<cTextField> mTextField;
    Validator mValidator;
};

} // namespace zopUI
