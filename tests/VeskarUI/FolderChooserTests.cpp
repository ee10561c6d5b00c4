/*
 * Drives the folder chooser without a person: a zero-delay timer is queued first, then
 * FolderChooser::choose is called, and the timer's callback inspects and closes the dialog while
 * that call is still waiting.
 */
#include "Application.h"
#include "VeskarModel/AppModel.h"
#include "VeskarUI/FolderChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Plays the user once the chooser is up: `act` gets the dialog.
void whenShown(const std::function<void(QFileDialog&)>& act) {
    // The callback needs a running event loop, so whenShown must come before the blocking call.
    // The lambda holds its own copy of act, which outlives this function's return.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->objectName() == "folderChooser" && d->isVisible())
                return act(*d);
        }
        // No visible chooser yet, so try again on the next pass; once act has run, nothing is
        // queued.
        whenShown(act);
    });
}

// The model's picker: its texts shown, folders only, nothing made on the
// drive; the folder the user picks comes back, a cancel answers none.
TEST(FolderChooser, AnswersThePickedFolderOrNone) {
    ensureApplication();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString footage = tmp.path() + "/Footage";
    ASSERT_TRUE(QDir().mkpath(footage + "/Clients"));

    // Proves that the callback ran; without it, the expectations inside could be skipped
    // unnoticed.
    bool seen = false;
    whenShown([&](QFileDialog& d) {
        seen = true;
        EXPECT_EQ(d.labelText(QFileDialog::Accept), ComputerFolderForm::chooseFolderButton);
        EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(d.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_TRUE(d.testOption(QFileDialog::ReadOnly)) << "a read-only list offers no new folder";
        // Canonical paths are compared because the temporary directory may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(tmp.path()).canonicalPath());
        auto* text = d.findChild<QLabel*>("folderChooserMessage");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), ComputerFolderForm::chooseFolderMessage);
        d.selectFile(footage);
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog&>(d).accept();
    });
    const auto chosen =
        FolderChooser::choose(nullptr, tmp.path(), ComputerFolderForm::chooseFolderButton, ComputerFolderForm::chooseFolderMessage);
    EXPECT_TRUE(seen);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(footage).canonicalPath());
    // Footage still holds just Clients, so choosing it created nothing inside.
    EXPECT_EQ(QDir(footage).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Clients"});

    whenShown([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(FolderChooser::choose(nullptr, tmp.path(), ComputerFolderForm::chooseFolderButton, QString()));
}

}  // namespace
