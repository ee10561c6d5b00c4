#include "WendleUI/Share/SharingNote.h"

#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

SharingNote::SharingNote(std::function<void()> openSettings, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sharingNote"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    words_ = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), this);
    words_->setWordWrap(true);
    column->addWidget(words_);
    settings_ = new QPushButton(ShareWords::settingsLink(), this);
    settings_->setObjectName(QStringLiteral("sharingSettings"));
    settings_->setFlat(true);
    settings_->setCursor(Qt::PointingHandCursor);
    ReturnPress::on(settings_);
    settings_->setFont(planningFont(12));
    settings_->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); text-align: left; }"
                                            "QPushButton:focus { text-decoration: underline; }"));
    column->addWidget(settings_, 0, Qt::AlignLeft);
    connect(settings_, &QPushButton::clicked, this, [openSettings = std::move(openSettings)] {
        if (openSettings) openSettings();
    });
}

namespace {

// The note as drawn: a line may also break inside a word after a dot or a
// hyphen, and inside a long run of letters every kRunBreak of them, so a long
// host name (which has no space to wrap at) stays inside the note instead of
// running out of the panel.
constexpr qsizetype kRunBreak = 40;

QString breakableNote(const QString& note) {
    QString out;
    out.reserve(note.size() + note.size() / kRunBreak + 8);
    qsizetype run = 0;
    for (qsizetype i = 0; i < note.size(); ++i) {
        const QChar c = note[i];
        out += c;
        run = c.isSpace() ? 0 : run + 1;
        const bool last = i + 1 == note.size() || note[i + 1].isSpace();
        if (!last && !c.isHighSurrogate() && (c == u'.' || c == u'-' || run >= kRunBreak)) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

}  // namespace

void SharingNote::showServer(const ShareServer& server) {
    text_ = ShareWords::note(server);
    words_->setText(breakableNote(text_));
    words_->setAccessibleName(text_);
    settings_->setVisible(!server.online());
}

QString SharingNote::text() const { return text_; }

}  // namespace wendle
