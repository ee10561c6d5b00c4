/*
 * Closes a folder set-up with a short summary: where new projects go, how cameras are handled and
 * where to change it later. The constructor makes three labelled rows with empty values, and
 * present words them from the set-up's draft and drive name. Done hands control back to the model,
 * which ends the set-up.
 */
#include "VeskarUI/Setup/DoneStep.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Panel.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int valueLines = 4;

}  // namespace

DoneStep::DoneStep(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("doneStep"));
    auto* check = new QLabel(this);
    check->setPixmap(Look::tinted(QStringLiteral("checkmark.circle.fill"), Look::statusGreen(), 34, devicePixelRatioF()));
    heading_ = new SetupHeading(QString(), QStringLiteral("Plug in a card and Veskar takes it from here."), this);

    auto* panel = new Panel(this);
    panel->rows()->setSpacing(8);
    // Makes one row and returns its value label, which present fills later.
    const auto addRow = [&](const QString& label, const char* name) {
        // A divider goes before every row but the first: an empty panel counts 0 and gets none,
        // then the second call finds 1 item and the third finds 3, as each divider counts too.
        if (panel->rows()->count() > 0) panel->rows()->addWidget(divider(panel, 0.12 * 0.6));
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel* key = inkLabel(label, Look::font(12.5), Look::secondary, panel);
        // One width for all the labels makes the values start at the same edge.
        key->setFixedWidth(90);
        // A folder or drive name with nowhere to break it wraps anywhere, and
        // a line longer than its room ends in "…" with the whole as its tip.
        QLabel* value = limitedLabel(valueLines, Look::font(12.5), 1.0, panel);
        value->setObjectName(QLatin1String(name));
        // Top alignment keeps the label level with the first line of a value that wraps.
        row->addWidget(key, 0, Qt::AlignTop);
        row->addWidget(value, 1, Qt::AlignTop);
        panel->rows()->addLayout(row);
        return value;
    };
    projects_ = addRow(QStringLiteral("New projects"), "projects");
    cameras_ = addRow(QStringLiteral("Cameras"), "cameras");
    change_ = addRow(QStringLiteral("Change it"), "changeIt");

    done_ = new SetupButton(true, QStringLiteral("Done"), this);
    done_->setObjectName(QStringLiteral("done"));
    done_->setDefault(true);
    connect(done_, &QAbstractButton::clicked, this, [this] { model_.setup().finishFolderSetup(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(check, 0, Qt::AlignLeft);
    column->addWidget(heading_);
    column->addWidget(panel);
    column->addLayout(trailingButtons({done_}));
    column->addStretch(1);
}

void DoneStep::present(const AppModel::FolderSetup& f) {
    heading_->setTexts(f.name + QStringLiteral(" is set up"), QStringLiteral("Plug in a card and Veskar takes it from here."));
    // The year comes from the model's clock, read at each call.
    const QString projects = WizardTexts::summaryThisYear(f.draft, WizardTexts::yearOf(model_.now()));
    const QString cameras = WizardTexts::cameraSentence(f.draft);
    const QString change = QStringLiteral("Settings \u203A Drives \u203A ") + f.name;
    // The first pair spells out the type, and the two braced ones after it are converted to that
    // type.
    for (auto [label, text] : {std::pair{projects_, projects}, {cameras_, cameras}, {change_, change}}) {
        if (label->text() != text) {
            label->setText(text);
            // Set together with the text, so that what is read aloud keeps in step with what is
            // shown.
            label->setAccessibleName(text);
        }
    }
}
