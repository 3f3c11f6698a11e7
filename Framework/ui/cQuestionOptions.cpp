/*
 * Supplies the button sets, texts and result codes for questions put to the user. A caller picks a
 * set by number, getOptionSet turns that number into text ids and codes, and isPositiveOption
 * reduces the chosen code to yes or no. The options classes carry the question and can clone
 * themselves; cQuestion builds on both for its short forms.
 */
#include "ui/cQuestionOptions.h"

#include "core/cNativeLocalization.h"

namespace zopUI
{
namespace
{
constexpr int kYes = 487;
constexpr int kNo = 488;
constexpr int kOK = 301;
constexpr int kCancel = 302;
constexpr int kSkip = 485;
constexpr int kRetry = 486;
constexpr int kMoreInfo = 679;
constexpr int kSaveAsPDF = 440;
constexpr int kDontSave = 696;
constexpr int kSave = 697;
constexpr int kDelete = 748;
constexpr int kKeep = 749;
constexpr int kImportAsCopy = 845;
constexpr int kSkipImport = 846;
constexpr int kReplace = 847;
constexpr int kApplicationName = 418;

// The position of a row is its set number, so a row inserted in the middle would renumber the
// later ones. Each pair holds a text id and an option code, and the last number counts the pairs
// in use. Set 2, for example, offers Yes with code 1 and No with code 2.
sOptionSet const kOptionSets[] = {
    {{{{0, 0}}}, 1},
    {{{{kYes, 1}}}, 1},
    {{{{kYes, 1}, {kNo, 2}}}, 2},
    {{{{kYes, 1}, {kCancel, 3}, {kNo, 2}}}, 3},
    {{{{kOK, 4}}}, 1},
    {{{{kOK, 4}, {kCancel, 3}}}, 2},
    {{{{kRetry, 5}, {kCancel, 3}}}, 2},
    {{{{kOK, 4}, {kCancel, 3}, {kSkip, 6}}}, 3},
    {{{{kRetry, 5}, {kCancel, 3}, {kSkip, 6}}}, 3},
    {{{{0, 0}, {kMoreInfo, 7}}}, 2},
    {{{{kSaveAsPDF, 1}, {kCancel, 3}, {kDontSave, 2}}}, 3},
    {{{{kSave, 1}, {kCancel, 3}, {kDontSave, 2}}}, 3},
    {{{{kDelete, 10}, {kKeep, 11}}}, 2},
    {{{{kDelete, 10}, {kCancel, 3}}}, 2},
    {{{{kImportAsCopy, 12}, {kSkipImport, 13}, {kReplace, 14}}}, 3},
    {{{{kImportAsCopy, 12}, {kCancel, 3}, {kReplace, 14}}}, 3},
};

zopCore::cString text(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}
} // namespace

sOptionSet getOptionSet(int optionSet)
{
    int const count = static_cast<int>(std::size(kOptionSets));
    // A negative number or one past the table gives a default set instead of reading outside the
    // array.
    return optionSet >= 0 && optionSet < count ? kOptionSets[optionSet] : sOptionSet{};
}

bool isPositiveOption(UserOption option)
{
    // Code 1 also stands for the two save buttons, so this covers them as well. A new code that
    // means consent must be added here, or it counts as a refusal.
    return option == 1 || option == 4 || option == 5 || option == 10 || option == 12 || option == 14;
}

cQuestionOptions::cQuestionOptions(zopCore::cString message, zopCore::cString title, int optionSet, int type)
    : mMessage(std::move(message)), mTitle(std::move(title)), mOptionSet(optionSet), mType(type)
{
}

// The ids are turned into text at construction, so the object holds the strings and not the ids.
cQuestionOptions::cQuestionOptions(int messageId, int titleId, int optionSet, int type)
    : cQuestionOptions(text(messageId), text(titleId), optionSet, type)
{
}

std::shared_ptr<cQuestionOptions> cQuestionOptions::clone() const
{
    return std::make_shared<cQuestionOptions>(*this);
}

void cQuestionOptions::setMessageTypeWithErrorType(int level)
{
    switch (level)
    {
    case 0:
        mType = kMessageInformation;
        break;
    case 1:
        mType = kMessageWarning;
        break;
    case 2:
    case 3:
        mType = kMessageError;
        break;
    default:
        mType = kMessagePlain;
    }
}

cOptionPaneOptions::cOptionPaneOptions(cQuestionOptions const& options) : cQuestionOptions(options)
{
    // Only pane options carry a parent and a callback. Copied from plain options, both members
    // keep their defaults.
    if (auto const* pane = dynamic_cast<cOptionPaneOptions const*>(&options))
    {
        mParent = pane->mParent;
        mCallback = pane->mCallback;
    }
}

cOptionPaneOptions::cOptionPaneOptions(std::shared_ptr<cComponent> parent, zopCore::cString message,
                                       zopCore::cString title, int optionSet, int type, Callback callback)
    : cQuestionOptions(std::move(message), std::move(title), optionSet, type), mParent(std::move(parent)),
      mCallback(std::move(callback))
{
}

cOptionPaneOptions::cOptionPaneOptions(std::shared_ptr<cComponent> parent, int messageId, int titleId,
                                       int optionSet, int type, Callback callback)
    : cOptionPaneOptions(std::move(parent), text(messageId), text(titleId), optionSet, type,
                         std::move(callback))
{
}

std::shared_ptr<cQuestionOptions> cOptionPaneOptions::clone() const
{
    return std::make_shared<cOptionPaneOptions>(*this);
}

bool cQuestion::ask(zopCore::cString const& message, bool flag)
{
    // Set 2 is Yes and No, so the result is true only for code 1; No gives false.
    cQuestionOptions options(message, text(kApplicationName), 2, kMessageQuestion);
    if (flag)
        options.setElevatedButton(1);
    return isPositiveOption(ask(options));
}

UserOption cQuestion::askCopy(cQuestionOptions const& options)
{
    // ask works on the clone, so whatever it changes there does not reach the caller's options.
    auto const copy = options.clone();
    return ask(*copy);
}

} // namespace zopUI
