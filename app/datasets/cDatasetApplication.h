#pragma once

#include "core/cProgress.h"
#include "core/cString.h"
#include "io/cFile.h"
#include "ui/cQuestionOptions.h"

#include <memory>
#include <optional>

namespace Quoravex
{

// What the dataset classes need of the application: its options, its questions,
// its splash window and its main window. The application installs its own; the
// headless one answers every question with 0 (no answer) and has no options.
// Every operation except hasOption runs on the main thread.
class cDatasetApplication
{
public:
    virtual ~cDatasetApplication() = default;

    // True when the command line carried the option (with or without a value).
    virtual bool hasOption(zopCore::cString const& name) const;
    // Shows the question and answers with the button chosen; the options' check
    // box state is written back.
    virtual zopUI::UserOption ask(zopUI::cOptionPaneOptions& options);
    // 0 none, 1 the dataset loading asks, 2 the dataset loading was abandoned.
    virtual void setQuestionMode(int mode);
    // The progress the splash window shows, and showing another one there.
    virtual std::shared_ptr<zopCore::cProgress> getProgress();
    virtual void setProgress(std::shared_ptr<zopCore::cProgress> progress);
    virtual void showSplashWindow();
    // The main window a modal progress belongs to; null when there is none.
    virtual void const* getMainWindow();
    // A folder the user chooses; none when the user cancels.
    virtual std::optional<zopIO::cFile> chooseDirectory(zopCore::cString const& title);

    static std::shared_ptr<cDatasetApplication> get();
    // Null brings back the headless application.
    static void set(std::shared_ptr<cDatasetApplication> application);
};

} // namespace Quoravex
