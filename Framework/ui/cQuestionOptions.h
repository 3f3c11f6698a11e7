#pragma once

#include "core/cQuestion.h"
#include "core/cString.h"

#include <array>
#include <functional>
#include <memory>

namespace zopUI
{

class cComponent;

// The answer of a message box: 0 no answer (closed without a button of the
// set, or a sheet whose answer goes to the callback), 1 to 14 the button.
using UserOption = int;

enum MessageType : int
{
    kMessagePlain = 0,
    kMessageError = 1,
    kMessageInformation = 2,
    kMessageWarning = 3,
    kMessageQuestion = 4
};

// One button of an option set: the string-table id of its title (0 none) and
// the answer it gives.
struct sOptionButton
{
    int mTitleId = 0;
    UserOption mAnswer = 0;
};

// The buttons of an option set (0 to 15) in the order the message box adds
// them; mCount is how many there are. A set outside the table has one button
// without a title that answers 0.
struct sOptionSet
{
    std::array<sOptionButton, 3> mButtons;
    int mCount = 1;
};
sOptionSet getOptionSet(int optionSet);
// Whether the answer is one of the positive ones (1, 4, 5, 10, 12, 14).
bool isPositiveOption(UserOption option);

// A message box described as a value: texts, buttons, kind and an optional
// "do not ask again" check box.
class cQuestionOptions
{
public:
    cQuestionOptions() = default;
    cQuestionOptions(zopCore::cString message, zopCore::cString title, int optionSet, int type);
    // The texts looked up in the string table by id.
    cQuestionOptions(int messageId, int titleId, int optionSet, int type);
    cQuestionOptions(cQuestionOptions const&) = default;
    cQuestionOptions& operator=(cQuestionOptions const&) = default;
    virtual ~cQuestionOptions() = default;

    virtual std::shared_ptr<cQuestionOptions> clone() const;

    zopCore::cString const& message() const { return mMessage; }
    void setMessage(zopCore::cString const& message) { mMessage = message; }
    zopCore::cString const& title() const { return mTitle; }
    void setTitle(zopCore::cString const& title) { mTitle = title; }
    int optionType() const { return mOptionSet; }
    void setOptionType(int optionSet) { mOptionSet = optionSet; }
    int messageType() const { return mType; }
    void setMessageType(int type) { mType = type; }
    // Error levels: 0 information, 1 warning, 2 error, 3 fatal error.
    void setMessageTypeWithErrorType(int level);
    // The title of the suppression check box; empty means none.
    zopCore::cString const& checkBoxMessage() const { return mSuppressionText; }
    void setCheckBoxMessage(zopCore::cString const& text) { mSuppressionText = text; }
    bool checked() const { return mSuppressionChecked; }
    void setChecked(bool checked) { mSuppressionChecked = checked; }
    int elevatedButton() const { return mDefaultOption; }
    void setElevatedButton(int option) { mDefaultOption = option; }

private:
    zopCore::cString mMessage;
    zopCore::cString mTitle;
    int mOptionSet = 4;
    int mType = kMessagePlain;
    zopCore::cString mSuppressionText;
    bool mSuppressionChecked = false;
    int mDefaultOption = 0;
};

// A message box request: the question, the window it belongs to and the
// function that receives the answer.
class cOptionPaneOptions : public cQuestionOptions
{
public:
    using Callback = std::function<void(UserOption)>;

    cOptionPaneOptions() = default;
    cOptionPaneOptions(cOptionPaneOptions const&) = default;
    cOptionPaneOptions& operator=(cOptionPaneOptions const&) = default;
    // Copies the question; parent and callback too when the source has them.
    explicit cOptionPaneOptions(cQuestionOptions const& options);
    cOptionPaneOptions(std::shared_ptr<cComponent> parent, zopCore::cString message, zopCore::cString title,
                       int optionSet, int type, Callback callback = {});
    cOptionPaneOptions(std::shared_ptr<cComponent> parent, int messageId, int titleId, int optionSet,
                       int type, Callback callback = {});

    std::shared_ptr<cQuestionOptions> clone() const override;

    std::shared_ptr<cComponent> parentComponent() const { return mParent; }
    void setParentComponent(std::shared_ptr<cComponent> parent) { mParent = std::move(parent); }
    Callback completionHandler() const { return mCallback; }
    void setCompletionHandler(Callback callback) { mCallback = std::move(callback); }

private:
    std::shared_ptr<cComponent> mParent;
    Callback mCallback;
};

// Puts questions to the user without knowing how the application shows them.
class cQuestion : public zopCore::cQuestion
{
public:
    // A yes/no question titled with the application's name; true for yes.
    bool ask(zopCore::cString const& text, bool flag) override;
    virtual UserOption ask(cQuestionOptions const& options) = 0;
    // Asks with a copy, so the caller's options stay as they are.
    UserOption askCopy(cQuestionOptions const& options);
};

} // namespace zopUI
