#pragma once

#include "ui/cNativeComponentFactory.h"
#include "ui/cQuestionOptions.h"

#include <memory>
#include <string>
#include <vector>

// Answers every question at once with the set answer and keeps its title and message.
class cAnsweringFactory : public zopUI::cNativeComponentFactory
{
public:
    int showOptionPane(std::shared_ptr<zopUI::cOptionPaneOptions> const& options) override
    {
        mTitles.push_back(options->title().toStdString());
        mMessages.push_back(options->message().toStdString());
        if (auto const callback = options->completionHandler())
            callback(mAnswer);
        return 0;
    }
    int mAnswer = 0;
    std::vector<std::string> mTitles;
    std::vector<std::string> mMessages;
};
