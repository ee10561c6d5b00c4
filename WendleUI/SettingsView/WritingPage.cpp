/*
 * Joins two sources on one page. The samples, the switch and the words to avoid live in the studio
 * settings and come back through apply(); the server's address and the writer's status live in the
 * writing setup and come back through showWriter(). Edits are written as they are made, so both
 * refreshes must cope with the echo of the user's own typing: they replace a text only when it
 * differs and keep their own changes from being taken for edits.
 */
#include "WendleUI/SettingsView/WritingPage.h"

#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/Writing/WritingSetup.h"
#include "WendleUI/SettingsView/PageHeader.h"
#include "WendleUI/SettingsView/SettingsForm.h"
#include "WendleUI/SettingsView/SettingsWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/TypedText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace wendle {

namespace {

// The system red of either appearance, for a writer that cannot write.
const AppearanceColour& writerTrouble() {
    // Worked out on the first call and kept for the rest of the run, so returning a reference is
    // sound. The red is asked for twice, against a white window and a black one, and the pair
    // becomes one colour that suits either appearance.
    static const AppearanceColour red = [] {
        QPalette light, dark;
        light.setColor(QPalette::Window, Qt::white);
        dark.setColor(QPalette::Window, Qt::black);
        return appearanceColour(Planning::systemRed(light), Planning::systemRed(dark));
    }();
    return red;
}

}  // namespace

WritingPage::WritingPage(WendleModel& model, std::function<void()> back, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("settingsWriting"));
    auto* column = SettingsForm::column(this);
    header_ = new PageHeader(SettingsWords::writingVoice(), QString(), std::move(back), this);
    column->addWidget(header_);
    column->addWidget(SettingsForm::note(SettingsWords::writingNote(), this));

    samples_ = new QPlainTextEdit;
    samples_->setFont(planningFont(13));
    samples_->setFixedHeight(150);
    samples_->setPlaceholderText(SettingsWords::samplesPlaceholder());
    samples_->setAccessibleName(SettingsWords::thingsWritten());
    // Tab goes on to the switch and the fields below; pasted samples keep their own tabs.
    samples_->setTabChangesFocus(true);
    // Unlike a line edit's textEdited, textChanged also fires when the text is set in code, so
    // apply() has to block it.
    connect(samples_, &QPlainTextEdit::textChanged, this, [this] {
        // apply() reads the document through the same helper, so the stored text and the text it
        // is compared with are made in the same way.
        const QString text = typedText(*samples_->document());
        model_.studio().updateSettings([&](StudioSettings& s) { s.voiceSamples = text; });
    });
    column->addWidget(SettingsForm::section(SettingsWords::thingsWritten(), {samples_}, SettingsWords::samplesNote(), this));

    learn_ = new QCheckBox(SettingsWords::learnFromBoards());
    learn_->setToolTip(SettingsWords::learnFromBoardsTip());
    // Fires for setChecked() as well as for the user, so apply() silences the box before setting
    // it.
    connect(learn_, &QCheckBox::toggled, this, [this](bool on) {
        model_.studio().updateSettings([on](StudioSettings& s) { s.learnFromBoards = on; });
    });
    avoid_ = new QLineEdit;
    avoid_->setPlaceholderText(SettingsWords::avoidWordsPrompt());
    avoid_->setAccessibleName(SettingsWords::avoidWords());
    // Only typing raises textEdited, so this field needs no blocking when apply() sets it.
    connect(avoid_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.studio().updateSettings([&](StudioSettings& s) { s.avoidWords = text; });
    });
    auto* avoidRow = new QWidget;
    auto* avoidLine = new QHBoxLayout(avoidRow);
    avoidLine->setContentsMargins(0, 2, 0, 2);
    avoidLine->addWidget(new PlanningLabel(SettingsWords::avoidWords(), planningFont(13), Planning::ink(), avoidRow));
    avoidLine->addWidget(avoid_, 1);
    column->addWidget(SettingsForm::section(QString(), {learn_, avoidRow}, QString(), this));

    server_ = new QLineEdit;
    server_->setObjectName(QStringLiteral("writerServer"));
    server_->setPlaceholderText(SettingsWords::writingServerPlaceholder());
    server_->setAccessibleName(SettingsWords::writingServer());
    server_->setText(model_.writing().server());
    // Spaces at the ends are dropped on the way to the setup but stay in the field. showWriter()
    // trims again before comparing, or a space just typed would count as a difference and be wiped
    // out.
    connect(server_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.writing().setServer(text.trimmed()); });
    auto* serverRow = new QWidget;
    auto* serverLine = new QHBoxLayout(serverRow);
    serverLine->setContentsMargins(0, 2, 0, 2);
    serverLine->addWidget(new PlanningLabel(SettingsWords::writingServer(), planningFont(13), Planning::ink(), serverRow));
    serverLine->addWidget(server_, 1);
    column->addWidget(SettingsForm::section(QString(), {serverRow}, QString(), this));
    serverProblem_ = new PlanningLabel(SettingsWords::writingServerNotKept(), planningFont(11), Planning::inkSoft(), this);
    serverProblem_->setObjectName(QStringLiteral("writerServerProblem"));
    serverProblem_->setWordWrap(true);
    serverProblem_->hide();
    column->addWidget(serverProblem_);
    status_ = new PlanningLabel(QString(), planningFont(11), Planning::inkSoft(), this);
    status_->setObjectName(QStringLiteral("writerStatus"));
    status_->setWordWrap(true);
    column->addWidget(status_);
    column->addStretch(1);
    // The setup has its own signal, apart from the model's changed. It tells only of later
    // changes, so the first state is shown by the direct call that follows.
    connect(&model_.writing(), &WritingSetup::changed, this, &WritingPage::showWriter);
    showWriter();

    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::settings) apply();
    });
    apply();
}

QString WritingPage::statusText() const { return status_->text(); }

// The server may have started or stopped while the page was out of sight, so the writer is probed
// on each show and not just once at construction. Anything the setup then signals as changed
// reaches showWriter().
void WritingPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.writing().probe();
}

void WritingPage::showWriter() {
    const WritingSetup& writing = model_.writing();
    status_->setText(writing.statusMessage());
    // Every status except ready is shown in red.
    status_->setColour(writing.status() == WriterStatus::ready ? Planning::inkSoft() : writerTrouble());
    serverProblem_->setVisible(writing.serverNotKept());
    // Only once what was typed is kept, and only when the value differs, so
    // the caret stays where the user types and what was not kept stays there.
    const QString kept = writing.server();
    // While an address is still being kept, server() may give the older one. If "abc" is kept and
    // the user has typed "abcd", setting the field then would take away the "d". With "abc " in
    // the field the trimmed texts are equal, so the space and the caret are left alone.
    if (!writing.keepingServer() && !writing.serverNotKept() && server_->text().trimmed() != kept) server_->setText(kept);
}

void WritingPage::apply() {
    const StudioSettings& s = model_.settings();
    // Only when the value differs, so the caret stays where the user types.
    if (typedText(*samples_->document()) != s.voiceSamples) {
        // setPlainText() raises textChanged, which would write the samples back to the settings in
        // the middle of this refresh. The block ends with these braces.
        const QSignalBlocker quiet(samples_);
        samples_->setPlainText(s.voiceSamples);
    }
    // As with the samples, setting an equal text would still throw the caret to the end.
    if (avoid_->text() != s.avoidWords) avoid_->setText(s.avoidWords);
    // Lasts to the end of the method, so setChecked() cannot reach the handler that writes
    // learnFromBoards.
    const QSignalBlocker quiet(learn_);
    learn_->setChecked(s.learnFromBoards);
}

}  // namespace wendle
