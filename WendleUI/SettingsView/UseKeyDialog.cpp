/*
 * Keeps a key without blocking the window, one attempt at a time. use() hands the text and a fresh
 * stop flag to the model and returns; the answer comes later to its callback, which accepts,
 * rejects or leaves the dialog open with a sentence. keeping_ is the state between them: it is set
 * while an attempt runs, and reject() then only asks that attempt to stop.
 */
#include "WendleUI/SettingsView/UseKeyDialog.h"

#include "Common/Tasks.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleSync/StopFlag.h"
#include "WendleUI/SettingsView/OtherComputerWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

UseKeyDialog::UseKeyDialog(WendleModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("useKeyDialog"));
    setWindowTitle(OtherComputerWords::useKeyTitle());
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    auto* prompt = new PlanningLabel(OtherComputerWords::useKeyPrompt(), planningFont(13), Planning::ink(), this);
    prompt->setWordWrap(true);
    column->addWidget(prompt);

    field_ = new QPlainTextEdit(this);
    field_->setObjectName(QStringLiteral("pastedKey"));
    // Tab moves on to the buttons instead of putting a tab character into the key.
    field_->setTabChangesFocus(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(13);
    field_->setFont(mono);
    field_->setFixedHeight(field_->fontMetrics().lineSpacing() * 3 + 16);
    field_->setMinimumWidth(field_->fontMetrics().horizontalAdvance(QString(44, u'M')));
    column->addWidget(field_);

    problem_ = new QLabel(this);
    problem_->setTextFormat(Qt::PlainText);
    problem_->setFont(planningFont(12));
    QPalette red = problem_->palette();
    red.setColor(QPalette::WindowText, Planning::systemRed(palette()));
    problem_->setPalette(red);
    problem_->setObjectName(QStringLiteral("keyProblem"));
    problem_->setWordWrap(true);
    problem_->hide();
    column->addWidget(problem_);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(OtherComputerWords::cancel(), this);
    use_ = new QPushButton(OtherComputerWords::useKeyButton(), this);
    use_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(use_);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(use_, &QPushButton::clicked, this, &UseKeyDialog::use);
    // The complaint was about the old text, so the first change to it takes the sentence away.
    connect(field_, &QPlainTextEdit::textChanged, this, [this] { problem_->hide(); });
}

// Hiding the label leaves its text in place, so visibility decides whether there is a problem. It
// also reads as empty while the dialog itself is not on screen.
QString UseKeyDialog::problemText() const { return problem_->isVisible() ? problem_->text() : QString(); }

// Cancel, Escape and closing the window all arrive here. During an attempt the dialog stays
// visible, and the callback in use() ends it later.
void UseKeyDialog::reject() {
    // The worker may be keeping the key already: ending now could leave it
    // kept behind a dialog that said it was cancelled.
    if (keeping_) return keeping_->stop();
    QDialog::reject();
}

void UseKeyDialog::use() {
    // A second press would replace keeping_ while the first attempt still depended on it, so the
    // button rests until the answer comes.
    use_->setEnabled(false);
    keeping_ = std::make_shared<StopFlag>();
    const QFuture<BoardHandoff::KeyUse> kept = model_.handoff().useKey(field_->toPlainText(), keeping_);
    Tasks::whenFinished<BoardHandoff::KeyUse>(this, kept, [this](const QFuture<BoardHandoff::KeyUse>& done) {
        // Read before the reset below, which drops the flag. From then on reject() closes the
        // dialog at once again.
        const bool withdrawn = keeping_->stopped();
        keeping_.reset();
        use_->setEnabled(true);
        // A cancelled or empty future has no result to read, so each result() below depends on
        // this check.
        const bool landed = !done.isCanceled() && done.resultCount() > 0;
        // Comes before the test for withdrawal: if Cancel was pressed but the key had already been
        // kept, the dialog ends as accepted, in line with what happened.
        if (landed && done.result() == BoardHandoff::KeyUse::used) return accept();
        if (withdrawn) return QDialog::reject();
        // With no answer and no withdrawal the dialog stays open, its text untouched and the
        // button ready again.
        if (!landed) return;
        switch (done.result()) {
        case BoardHandoff::KeyUse::used:
        case BoardHandoff::KeyUse::withdrawn: return;
        case BoardHandoff::KeyUse::notKept: QDialog::reject(); return;  // the model's problem says why
        case BoardHandoff::KeyUse::notAKey:
            problem_->setText(OtherComputerWords::notAKey());
            problem_->show();
            adjustSize();  // room for the sentence under the field
            field_->setFocus();
            return;
        }
    });
}

}  // namespace wendle
