/*
 * Shows a new key for copying and takes it off the clipboard again afterwards. The key is kept in
 * a member so that the clipboard can be compared with it when the dialog ends. That clean-up hangs
 * on both the finished signal and the destructor, so it has to bear running twice.
 */
#include "WendleUI/SettingsView/NewKeyDialog.h"

#include "WendleUI/SettingsView/OtherComputerWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

NewKeyDialog::NewKeyDialog(const QString& key, QWidget* parent) : QDialog(parent), secret_(key) {
    setObjectName(QStringLiteral("newKeyDialog"));
    setWindowTitle(OtherComputerWords::newKeyTitle());
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto* note = new PlanningLabel(OtherComputerWords::newKeyNote(), planningFont(13), Planning::ink(), this);
    note->setWordWrap(true);
    column->addWidget(note);

    key_ = new QLineEdit(key, this);
    key_->setObjectName(QStringLiteral("newKey"));
    key_->setReadOnly(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(13);
    key_->setFont(mono);
    // Measured after the fixed-width font is set, or the width would fit another font. The extra
    // 24 leaves room around the text, so the whole key can be seen.
    key_->setMinimumWidth(key_->fontMetrics().horizontalAdvance(key) + 24);
    key_->selectAll();
    column->addWidget(key_);

    auto* buttons = new QHBoxLayout;
    copy_ = new QPushButton(OtherComputerWords::copy(), this);
    done_ = new QPushButton(OtherComputerWords::done(), this);
    done_->setDefault(true);
    buttons->addWidget(copy_);
    buttons->addStretch(1);
    buttons->addWidget(done_);
    column->addLayout(buttons);

    connect(copy_, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(key_->text());
        copy_->setText(OtherComputerWords::copied());
    });
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    // Done, Escape or the window closed: the key is no program's to read.
    connect(this, &QDialog::finished, this, &NewKeyDialog::forgetCopied);
}

// Covers a dialog destroyed without being finished, for example along with its parent. After a
// normal close, it finds the clipboard already cleared.
NewKeyDialog::~NewKeyDialog() { forgetCopied(); }  // the window gone with the program

void NewKeyDialog::forgetCopied() const {
    // The clipboard belongs to the application object, which may be gone by the time the
    // destructor runs.
    if (!qGuiApp) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared just while it holds exactly this key, so whatever the user copied later is left
    // alone.
    if (clipboard->text() == secret_) clipboard->clear();
}

}  // namespace wendle
