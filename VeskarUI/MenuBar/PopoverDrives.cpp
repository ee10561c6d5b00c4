/*
 * Keeps a column of rows in step with the model: present() asks PopoverPresenter for the drives,
 * their status slots and the unclassified volumes, and writes all it will show into one string.
 * That string is compared with the one from the last build, and only a difference empties the
 * column and lays the rows out anew. The caller must call present() again after a change, as
 * nothing here listens to the model.
 */
#include "VeskarUI/MenuBar/PopoverDrives.h"
#include "VeskarModel/Drives/DriveList.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* symbolLabel(const QString& symbol, QWidget* parent) {
    auto* l = new SymbolLabel(symbol, [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 11, parent);
    // One width for every symbol, so that the names beside them start at the same place.
    l->setFixedWidth(14);
    return l;
}

// A drive's name as long as its owner made it: on up to two lines beside its
// status, so that names differing only at their ends read apart; a longer one
// is cut with "…" and read whole from its tip.
QLabel* nameLabel(const QString& name, QWidget* parent) {
    QLabel* l = limitedLabel(2, Look::font(12), 1, parent);
    l->setText(name);
    return l;
}

QString symbolOf(const DriveRecord& d) {
    // Asked before the role: a folder on the computer shows the laptop whatever role it has.
    if (d.isComputerFolder()) return QStringLiteral("laptopcomputer");
    return d.role == DriveRole::card ? QStringLiteral("sdcard") : QStringLiteral("externaldrive");
}

}  // namespace

PopoverDrives::PopoverDrives(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("alsoPluggedIn"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(14, 10, 14, 10);
    column_->setSpacing(6);
}

bool PopoverDrives::present(const std::optional<DriveRecord>& card) {
    const std::vector<DriveRecord> drives = PopoverPresenter::driveRows(model_, card);
    const auto others = PopoverPresenter::otherVolumes(model_);
    std::vector<PopoverPresenter::Slot> statuses;
    QString key;
    for (const DriveRecord& d : drives) {
        statuses.push_back(PopoverPresenter::statusSlot(model_, d));
        // Whatever a row draws must be part of the key, or a change in it alone would leave the
        // old row standing. A slot without a status is written as -1.
        key += d.uuid + u'\t' + DriveList::shownNameOpening(d) + u'\t' + symbolOf(d) + u'\t' + statuses.back().text + u'\t' +
               QString::number(statuses.back().status ? int(*statuses.back().status) : -1) + u'\n';
    }
    for (const auto& [id, o] : others) key += id + u'\t' + o.name + u'\t' + o.note + u'\t' + o.detail.value_or(QStringLiteral("-")) + u'\n';
    const bool any = !drives.empty() || !others.empty();
    // With no rows the key is empty, just like shown_ at the start; built_ makes the first call
    // build even then, so the heading is there although the result is false.
    if (built_ && key == shown_) return any;
    built_ = true;
    shown_ = key;
    emptyLayout(column_);
    column_->addWidget(plainLabel(PopoverPresenter::alsoPluggedIn, Look::font(11, QFont::Medium), Look::secondary, this));
    // By index, since statuses[i] was filled in the same order as drives[i].
    for (std::size_t i = 0; i < drives.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(symbolLabel(symbolOf(drives[i]), this));
        row->addWidget(nameLabel(DriveList::shownNameOpening(drives[i]), this), 1);
        QWidget* shown = new StatusLabel(statuses[i].status, statuses[i].text, this);
        shown->setObjectName(QStringLiteral("slot:") + drives[i].uuid);
        shown->setFont(Look::digitsFont(11));
        row->addWidget(shown);
        column_->addLayout(row);
    }
    for (const auto& [id, o] : others) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(symbolLabel(QStringLiteral("externaldrive"), this));
        QLabel* name = nameLabel(o.name, this);
        name->setObjectName(QStringLiteral("other:") + id);
        row->addWidget(name, 1);
        row->addWidget(plainLabel(o.note, Look::font(11), Look::secondary, this));
        column_->addLayout(row);
        if (o.detail) {
            QLabel* detail = plainLabel(*o.detail, Look::font(11), Look::tertiary, this);
            detail->setWordWrap(true);
            // 20 is the symbol's width of 14 plus the row's spacing of 6, so the detail starts
            // right under the name.
            detail->setContentsMargins(20, 0, 0, 0);
            column_->addWidget(detail);
        }
    }
    return any;
}
