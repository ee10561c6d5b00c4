#include "WendleUI/Layouts/NewProjectSheet.h"

#include "VeskarUI/Kit/FittedText.h"
#include "WendleModel/Layouts/SavedLayouts.h"
#include "WendleUI/Layouts/LayoutChip.h"
#include "WendleUI/Layouts/LayoutWords.h"
#include "WendleUI/Small/CardLabel.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace wendle {

namespace {

QVBoxLayout* block(QVBoxLayout* into, int spacing) {
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    into->addLayout(column);
    return column;
}

}  // namespace

NewProjectSheet::NewProjectSheet(WendleModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("newProjectSheet"));
    setWindowTitle(LayoutWords::newProject());
    if (const auto& asked = model_.layouts().newProject()) {
        draft_.layout = asked->layout;
        draft_.saved = asked->saved;
    }
    setFixedWidth(760);
    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(22, 22, 22, 22);
    sheet->setSpacing(18);
    sheet->setSizeConstraint(QLayout::SetFixedSize);

    QVBoxLayout* header = block(sheet, 3);
    header->addWidget(new PlanningLabel(LayoutWords::newProject(), planningFont(22, QFont::ExtraBold, -0.8), Planning::ink(), this));
    auto* lead = new PlanningLabel(LayoutWords::newProjectLead(), planningFont(12.5), Planning::inkSoft(), this);
    lead->setWordWrap(true);
    header->addWidget(lead);

    QVBoxLayout* naming = block(sheet, 8);
    naming->addWidget(new CardLabel(LayoutWords::projectName(), this));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("projectName"));
    name_->setPlaceholderText(LayoutWords::namePlaceholder());
    name_->setFixedWidth(360);
    name_->setAccessibleName(LayoutWords::projectName());
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_.name = text; });
    naming->addWidget(name_);

    QVBoxLayout* picking = block(sheet, 8);
    picking->addWidget(new CardLabel(LayoutWords::layout(), this));
    row_ = buildLayoutRow();
    picking->addWidget(row_);
    summary_ = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), this);
    summary_->setObjectName(QStringLiteral("layoutSummary"));
    summary_->setWordWrap(true);
    picking->addWidget(summary_);

    auto* footer = new QHBoxLayout;
    footer_ = new PlanningLabel(QString(), font(), Planning::inkSoft(), this);
    footer_->setObjectName(QStringLiteral("pickedTitle"));
    // The room left of the buttons, whatever the name: a long one is cut, never widens the sheet.
    footer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->addWidget(footer_, 1);
    cancel_ = new QPushButton(LayoutWords::cancel(), this);
    cancel_->setAutoDefault(false);
    // Return on a focused Cancel cancels: left to the sheet, it would make the project.
    ReturnPress::on(cancel_);
    create_ = new QPushButton(LayoutWords::createProject(), this);
    create_->setDefault(true);
    footer->addWidget(cancel_);
    footer->addWidget(create_);
    sheet->addLayout(footer);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(create_, &QPushButton::clicked, this, &NewProjectSheet::createProject);
    // Laid out now, so the footer knows its room before it first shows a name.
    sheet->activate();
    refresh();
}

QScrollArea* NewProjectSheet::buildLayoutRow() {
    // Many saved layouts make the row wider than the sheet: it then scrolls sideways.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    // No Tab stop of its own: Tab goes from the name to the chips.
    scroller->setFocusPolicy(Qt::NoFocus);
    auto* strip = new QWidget(scroller);
    strip->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // No button group: a group keeps all but one of its buttons off the Tab
    // chain, and unless it is exclusive the arrows cannot reach them either;
    // refresh() checks the one picked (none when the draft names a layout that is gone).
    for (const LayoutKind kind : Layouts::offered()) {
        addChip(new LayoutChip(Layouts::title(kind), LayoutDiagram::plansOf(kind), strip), [this, kind] {
            draft_.layout = kind;
            draft_.saved.reset();
        });
        selected_.push_back([this, kind] { return !draft_.saved && draft_.layout == kind; });
    }
    for (const SavedLayout& saved : model_.layouts().all()) {
        const QUuid id = saved.id;
        addChip(new LayoutChip(saved.name, LayoutDiagram::plansOf(saved), strip), [this, id] { draft_.saved = id; });
        selected_.push_back([this, id] { return pickedSaved() && draft_.saved == id; });
    }
    for (LayoutChip* chip : chips_) row->addWidget(chip);
    row->addStretch(1);
    scroller->setWidget(strip);
    const int chipHeight = chips_.empty() ? 0 : chips_.front()->height();
    scroller->setFixedSize(760 - 44, chipHeight + scroller->horizontalScrollBar()->sizeHint().height());
    return scroller;
}

void NewProjectSheet::addChip(LayoutChip* chip, std::function<void()> pick) {
    chips_.push_back(chip);
    chip->installEventFilter(this);
    ReturnPress::on(chip);  // picks the layout, as Space does, rather than make the project
    connect(chip, &QAbstractButton::clicked, this, [this, pick = std::move(pick)] {
        pick();
        refresh();
    });
}

const SavedLayout* NewProjectSheet::pickedSaved() const {
    if (!draft_.saved) return nullptr;
    for (const SavedLayout& layout : model_.layouts().all())
        if (layout.id == *draft_.saved) return &layout;
    return nullptr;
}

QString NewProjectSheet::pickedTitle() const {
    const SavedLayout* saved = pickedSaved();
    return saved ? saved->name : Layouts::title(draft_.layout);
}

QString NewProjectSheet::pickedSummary() const {
    return pickedSaved() ? LayoutWords::ownLayoutSummary() : Layouts::summary(draft_.layout);
}

QLabel* NewProjectSheet::summaryLabel() const { return summary_; }
QLabel* NewProjectSheet::footerLabel() const { return footer_; }

void NewProjectSheet::refresh() {
    for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(selected_[i]());
    summary_->setText(pickedSummary());
    const QString title = pickedTitle();
    footer_->setAccessibleName(title);
    footer_->setText(FittedText::elidedLine(title, footer_->font(), footer_->contentsRect().width()));
}

void NewProjectSheet::createProject() {
    const QString title = draft_.name.trimmed();
    std::optional<QUuid> made;
    if (draft_.saved) made = model_.layouts().createBoard(title, QString(), *draft_.saved);
    if (!made) model_.createBoard(title, QString(), draft_.layout);
    model_.layouts().setNewProject(std::nullopt);
    accept();
}

void NewProjectSheet::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 1;
    row.name = QStringLiteral("newProject");
    row.wanted = [](WendleModel& m) { return m.layouts().newProject().has_value(); };
    row.key = [](WendleModel& m) { return m.layouts().newProject() ? m.layouts().newProject()->id.toString() : QString(); };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new NewProjectSheet(m, parent); };
    row.dismissed = [](WendleModel& m) { m.layouts().setNewProject(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.layouts(), &SavedLayouts::draftChanged, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

void NewProjectSheet::keyPressEvent(QKeyEvent* event) {
    // Return still held from the button that opened the sheet repeats into
    // it: only a fresh press makes the project.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool NewProjectSheet::eventFilter(QObject* watched, QEvent* event) {
    // A chip the keyboard moves to comes into view, however far along the row
    // it stands; one clicked stays where it is, under the pointer.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            if (auto* chip = qobject_cast<QWidget*>(watched)) row_->ensureWidgetVisible(chip, 0, 0);
    }
    return QDialog::eventFilter(watched, event);
}

void NewProjectSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        name_->setFocus(Qt::OtherFocusReason);
        // The layout it opens on is in view, also when it stands far along the row.
        for (LayoutChip* chip : chips_)
            if (chip->isChecked()) row_->ensureWidgetVisible(chip, 0, 0);
    });
}

}  // namespace wendle
