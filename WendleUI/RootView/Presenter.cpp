#include "WendleUI/RootView/Presenter.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/QuestionText.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/Handoff/HandoffViewWords.h"
#include "WendleUI/HomeView/HomeWords.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>

namespace wendle {

namespace {

// The alert that says what went wrong: titled "Veskar Wendle", the text as given, "OK".
QMessageBox* problemAlert(const QString& problem, QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("planningProblem"));
    box->setWindowTitle(HomeWords::alertTitle());
    box->setTextFormat(Qt::PlainText);
    box->setText(HomeWords::alertTitle());
    // A long word in it (a camera's file name) breaks where it must,
    // never cut off at the box's edge.
    box->setInformativeText(FittedText::wordsBroken(problem, box->font(), Presenter::kWidestWord));
    // The message reads as written, whatever a file name or a reason in it
    // looks like: the box would take markup in it for rich text and links.
    if (auto* line = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        line->setTextFormat(Qt::PlainText);
        line->setOpenExternalLinks(false);
    }
    box->setStandardButtons(QMessageBox::Ok);
    // Wide enough for its title beside a window manager's buttons (a box as
    // narrow as its words shows "Ve…le"), and for a sentence on one or two lines.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(Presenter::kAlertWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

}  // namespace

Presenter::Row Presenter::problemRow() {
    Row row;
    row.order = kProblemOrder;
    row.name = QStringLiteral("problem");
    row.wanted = [](WendleModel& m) { return m.problem().has_value(); };
    row.key = [](WendleModel& m) { return m.problem().value_or(QString()); };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* {
        return problemAlert(m.problem().value_or(QString()), parent);
    };
    row.dismissed = [](WendleModel& m) { m.setProblem(std::nullopt); };
    row.watch = Row::onFields({WendleModel::Field::problem});
    return row;
}

Presenter::Row Presenter::passwordUnreadRow() {
    Row row;
    row.order = kProblemOrder;
    row.name = QStringLiteral("passwordUnread");
    row.wanted = [](WendleModel& m) { return m.handoff().passwordUnread().has_value(); };
    row.key = [](WendleModel& m) { return m.handoff().passwordUnread().value_or(QString()); };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* {
        const QString title = m.handoff().passwordUnread().value_or(QString());
        // A title as long as a pasted page is cut, as the questions cut names.
        return problemAlert(HandoffViewWords::linkPasswordUnread(title.isEmpty() ? WendleWords::untitledBoard()
                                                                                 : QuestionText::quoted(title)),
                            parent);
    };
    row.dismissed = [](WendleModel& m) { m.handoff().setPasswordUnread(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.handoff(), &BoardHandoff::changed, context,
                         [asked = std::move(asked)](BoardHandoff::Field f) {
                             if (f == BoardHandoff::Field::passwordUnread) asked();
                         });
    };
    return row;
}

Presenter::Presenter(WendleModel& model, QWidget* host) : QObject(host), model_(model), host_(host) {
    host_->installEventFilter(this);
    add(passwordUnreadRow());
    add(problemRow());
    QTimer::singleShot(0, this, &Presenter::present);
}

void Presenter::add(Row row) {
    if (row.watch) row.watch(model_, this, [this] { ask(); });
    else connect(&model_, &WendleModel::modelChanged, this, &Presenter::ask);
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), row.order,
                                     [](int order, const Row& r) { return order < r.order; });
    rows_.insert(at, std::move(row));
    ask();
}

void Presenter::ask() {
    if (queued_) return;
    queued_ = true;
    // After the change that asked has finished, so a dialog opens once.
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        present();
    });
}

bool Presenter::eventFilter(QObject* watched, QEvent* event) {
    // Hidden itself, not with its window: another area is in front. Shown
    // again, the root view asks present(), which shows the dialog again.
    if (watched == host_ && presented_ && event->type() == QEvent::Hide && host_->isHidden()) presented_->hide();
    return QObject::eventFilter(watched, event);
}

void Presenter::closePresented() {
    if (!presented_) return;
    closingOurselves_ = true;
    presented_->done(QDialog::Rejected);
    closingOurselves_ = false;
    presented_ = nullptr;
    name_.clear();
    key_.clear();
}

void Presenter::present() {
    const std::vector<Row>& all = rows_;
    if (presented_) {
        const auto row = std::find_if(all.begin(), all.end(), [this](const Row& r) { return r.name == name_; });
        if (row != all.end() && row->wanted(model_) && row->key(model_) == key_) {
            if (!presented_->isVisible() && host_->isVisible()) presented_->show();
            return;
        }
        closePresented();
    }
    if (!host_->isVisible()) return;
    for (const Row& row : all) {
        if (!row.wanted(model_)) continue;
        QDialog* dialog = row.make(model_, host_->window());
        if (!dialog) continue;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        presented_ = dialog;
        name_ = row.name;
        key_ = row.key(model_);
        const auto dismissed = row.dismissed;
        connect(dialog, &QDialog::finished, this, [this, dialog, dismissed] {
            if (closingOurselves_ || presented_ != dialog) return;
            presented_ = nullptr;
            name_.clear();
            key_.clear();
            if (dismissed) dismissed(model_);
            // The next waiting request, once this one has gone.
            QTimer::singleShot(0, this, &Presenter::present);
        });
        dialog->open();
        return;
    }
}

}  // namespace wendle
