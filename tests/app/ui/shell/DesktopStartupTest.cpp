/*
 * Runs the whole program once and records what it finds on the way, then checks it after the
 * program has ended. Some state is read as soon as the main window is handed over, the rest once
 * the program has settled, where the test also makes two changes and quits. The results travel in
 * local variables of the test body, which outlive the run.
 */
#include "app/datasets/cQuoravexDataset.h"
#include "app/shell/cApplicationMenuHandler.h"
#include "core/cNativeLocalization.h"

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"

namespace
{

using DesktopStartupTest = app_test::RunningApplicationTest;

TEST_F(DesktopStartupTest, StartsThroughItsStagesToTheMainWindowAndQuitsWithControlQ)
{
    using Quoravex::QRXProperty;
    using Quoravex::QRXPropertyStore;
    // Each flag starts at the value its check rejects, so a callback that never runs fails the
    // test.
    bool termsLoaded = false;
    bool bodyShown = false;
    bool lessonShown = false;
    bool startUpUndoable = true;
    bool hidingUndoable = false;
    zopCore::cString restoreTitle;
    int const code = runProgram(
        {"-winW", "900", "-winH", "650"},
        [&](GtkWidget* window)
        {
            termsLoaded = QRXPropertyStore::hasProperty(QRXProperty::kRegionsView);
            auto const current = QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cQuoravexDataset>>(
                QRXProperty::kCurrentDataset);
            // With no current dataset this stays false instead of dereferencing null.
            bodyShown = current && current->getName() == zopCore::cString("Phantom Body");
            auto const undo = QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cUndoManager>>(
                QRXProperty::kUndoManager);
            auto const manager = Quoravex::cUIManager::getPublished();
            auto const lesson = std::dynamic_pointer_cast<Quoravex::cLessonView>(manager->getLessonView());
            // Pointers are copied because they are locals of the outer callback, which may have
            // returned by then.
            whenSettled(
                [=, &lessonShown, &startUpUndoable, &hidingUndoable, &restoreTitle]
                {
                    lessonShown = lesson->getPane()->isLoaded();
                    // Read before the hiding below, so that an undo available afterwards can be
                    // put down to the hiding.
                    startUpUndoable = undo->isUndoAvailable();
                    manager->hideAllStructures(false);
                    hidingUndoable = undo->isUndoAvailable();
                    Quoravex::cApplicationMenuHandler::restoreFactoryState();
                    restoreTitle = undo->getUndoTitle();
                    ui_test::saveScreenshot(window, "shell_main_window");
                    quitWithControlQ(window);
                });
        });
    EXPECT_TRUE(wasShown());
    EXPECT_TRUE(termsLoaded);
    EXPECT_TRUE(bodyShown);
    EXPECT_TRUE(lessonShown);
    EXPECT_FALSE(startUpUndoable) << "the start-up's own changes are not for the user to undo";
    EXPECT_TRUE(hidingUndoable);
    EXPECT_EQ(restoreTitle, zopCore::cNativeLocalization::getString(761));
    EXPECT_EQ(code, 0);
}

} // namespace
