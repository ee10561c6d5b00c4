#pragma once
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <utility>

// Answers the next file dialog that shows (the one of that object name, when
// one is given) with `file`, and tries again at each tick until the dialog
// has gone: a dialog whose folder is still being read turns the answer down,
// and a test that answered only once would wait on it for ever.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString file, QString objectName = QString())
        : file_(std::move(file)), name_(std::move(objectName)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    // A dialog showed and took the answer.
    bool answered() const { return seen_ && (!dialog_ || !dialog_->isVisible()); }
    // The name filters the dialog offered.
    const QStringList& filters() const { return filters_; }

private:
    void tick() {
        if (seen_ && (!dialog_ || !dialog_->isVisible())) {
            dialog_ = nullptr;
            timer_.stop();
            return;
        }
        if (!dialog_) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* found = qobject_cast<QFileDialog*>(w);
                if (!found || !found->isVisible() || (!name_.isEmpty() && found->objectName() != name_)) continue;
                dialog_ = found;
                seen_ = true;
                filters_ = found->nameFilters();
                break;
            }
        }
        if (!dialog_) return;
        // selectFile() leaves the name field alone while it has the keyboard (as it
        // has once the dialog is active), and picks the file in the list only once
        // the list has caught up with its folder: until then there is nothing to
        // accept. The whole path typed in the field is always there to accept.
        if (auto* name = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(file_);
        else
            dialog_->selectFile(file_);
        static_cast<QDialog*>(dialog_.data())->accept();
    }

    QString file_;
    QString name_;
    QTimer timer_;
    QPointer<QFileDialog> dialog_;
    bool seen_ = false;
    QStringList filters_;
};
