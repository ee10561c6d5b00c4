#include "VeskarUI/Setup/ExamplePath.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Pieces.h"
#include "VeskarUI/Kit/SetupFlowRow.h"
#include "VeskarUI/Kit/Slot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// A folder whose name is the same for every project: its name on a faint
// rounded fill.
class FixedPart : public QLabel {
public:
    FixedPart(const QString& name, QWidget* parent) : QLabel(parent) {
        setObjectName(QStringLiteral("fixedPart"));
        setTextFormat(Qt::PlainText);
        setText(name);
        setFont(Look::font(12, QFont::Medium));
        setContentsMargins(6, 1, 6, 1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        p.fillPath(shape, Look::ink(palette(), 0.07));
        p.end();
        QLabel::paintEvent(event);
    }
};

}  // namespace

ExamplePath::ExamplePath(const QString& place, const std::vector<FolderTemplate::Level>& levels,
                         const QString& clientWord, const std::vector<NamePiece>& project, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("examplePath"));
    auto* flow = new SetupFlowRow(4, this);
    QStringList words;
    std::vector<QWidget*> parts;
    parts.push_back(new FixedPart(place, this));
    words << place;
    for (const FolderTemplate::Level& level : levels) {
        switch (level.kind) {
        case FolderTemplate::Level::Kind::year:
            parts.push_back(new Slot(QStringLiteral("Year"), 12, this));
            words << QStringLiteral("Year");
            break;
        case FolderTemplate::Level::Kind::client:
            parts.push_back(new Slot(clientWord + QStringLiteral(" name"), 12, this));
            words << clientWord + QStringLiteral(" name");
            break;
        case FolderTemplate::Level::Kind::fixed:
            parts.push_back(new FixedPart(level.name, this));
            words << level.name;
            break;
        }
    }
    parts.push_back(new Pieces(project, 12, QFont::Normal, this));
    QString name;
    for (const NamePiece& piece : project) name += piece.text;
    words << name;
    spoken_ = words.join(QStringLiteral(" \u203A "));
    setAccessibleName(spoken_);
    for (size_t i = 0; i < parts.size(); ++i) {
        auto* item = new QWidget(this);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        parts[i]->setParent(item);
        row->addWidget(parts[i]);
        if (i + 1 < parts.size()) row->addWidget(plainLabel(QStringLiteral("\u203A"), Look::font(12), Look::tertiary, item));
        flow->addWidget(item);
    }
}
