#include "VeskarUI/Kit/Banner.h"

#include "Common/Text.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QPainter>

// The title semibold, then the detail in the secondary ink, on one line, cut at
// its tail and then given whole in its tip.
class Banner::Line : public QWidget {
public:
    explicit Line(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("bannerText"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    void set(const QString& title, const QString& detail) {
        if (given_ && givenTitle_ == title && givenDetail_ == detail) return;
        given_ = true;
        givenTitle_ = title;
        givenDetail_ = detail;
        // A name read from a drive or a folder may hold line breaks, other
        // control characters or marks that turn the text around: on a band
        // one line high it reads as it is stored.
        title_ = Text::oneLine(title);
        detail_ = Text::oneLine(detail);
        setAccessibleName(detail.isEmpty() ? title : title + u' ' + detail);
        followTip();
        updateGeometry();
        update();
    }

    QString given() const { return givenDetail_.isEmpty() ? givenTitle_ : givenTitle_ + u' ' + givenDetail_; }

    // The title and the detail as they fit `width`; an empty detail when none of it does.
    std::pair<QString, QString> fitted(int width) const {
        const QFontMetrics titleMetrics(titleFont()), detailMetrics(detailFont());
        const int titleWidth = titleMetrics.horizontalAdvance(title_);
        if (detail_.isEmpty() || titleWidth >= width)
            return {titleMetrics.elidedText(title_, Qt::ElideRight, width), QString()};
        const int rest = width - titleWidth - detailMetrics.horizontalAdvance(u' ');
        const QString detail = detailMetrics.elidedText(detail_, Qt::ElideRight, std::max(rest, 0));
        return {title_, detail};
    }

    QSize sizeHint() const override {
        const int wide = QFontMetrics(titleFont()).horizontalAdvance(title_) +
                         (detail_.isEmpty() ? 0 : QFontMetrics(detailFont()).horizontalAdvance(u' ' + detail_));
        return QSize(wide, QFontMetrics(titleFont()).height());
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        followTip();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto [title, detail] = fitted(width());
        const QFontMetrics titleMetrics(titleFont());
        const int baseline = (height() - titleMetrics.height()) / 2 + titleMetrics.ascent();
        p.setFont(titleFont());
        p.setPen(Look::ink(palette(), 1.0));
        p.drawText(0, baseline, title);
        if (detail.isEmpty()) return;
        p.setFont(detailFont());
        p.setPen(Look::ink(palette(), Look::secondary));
        p.drawText(titleMetrics.horizontalAdvance(title) + QFontMetrics(detailFont()).horizontalAdvance(u' '), baseline,
                   detail);
    }

private:
    // A line cut at its end is given whole as its tip.
    void followTip() {
        const auto [title, detail] = fitted(width());
        const bool cut = title != title_ || (!detail_.isEmpty() && detail != detail_);
        setToolTip(cut ? Look::plainTip(given()) : QString());
    }
    static QFont titleFont() { return Look::digitsFont(12, QFont::DemiBold); }
    static QFont detailFont() { return Look::digitsFont(12); }

    bool given_ = false;
    QString givenTitle_, givenDetail_;
    QString title_, detail_;
};

Banner::Banner(Tone tone, const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent), tone_(tone), text_(new Line(this)), buttons_(new QHBoxLayout) {
    setObjectName(QStringLiteral("banner"));
    setFixedHeight(38);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(9);
    const char* symbol = tone == Tone::red     ? "exclamationmark.circle.fill"
                         : tone == Tone::green ? "checkmark.circle.fill"
                                               : "minus.circle.fill";
    // The grey disc follows the appearance, as the band and its texts do.
    const auto disc = [tone](const QPalette& p) {
        return tone == Tone::red     ? Look::statusRed()
               : tone == Tone::green ? Look::statusGreen()
                                     : Look::ink(p, Look::secondary);
    };
    row->addWidget(new SymbolLabel(QString::fromLatin1(symbol), disc, 16, this));
    setText(title, detail);
    row->addWidget(text_, 1);
    row->addSpacing(8);
    buttons_->setSpacing(8);
    row->addLayout(buttons_);
}

void Banner::setText(const QString& title, const QString& detail) { text_->set(title, detail); }

QString Banner::shownText() const { return text_->given(); }

QString Banner::fittedText() const {
    const auto [title, detail] = text_->fitted(text_->width());
    return detail.isEmpty() ? title : title + u' ' + detail;
}

QColor Banner::background(Tone tone, const QPalette& palette) {
    switch (tone) {
    case Tone::red: return Look::adaptiveColor(palette, QColor::fromRgbF(0.29f, 0.13f, 0.12f), QColor::fromRgbF(1.0f, 0.945f, 0.94f));
    case Tone::green: return Look::adaptiveColor(palette, QColor::fromRgbF(0.11f, 0.23f, 0.14f), QColor::fromRgbF(0.925f, 0.976f, 0.937f));
    case Tone::grey: break;
    }
    return Look::adaptiveColor(palette, QColor::fromRgbF(0.2f, 0.2f, 0.2f), QColor::fromRgbF(0.955f, 0.955f, 0.955f));
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background(tone_, palette()));
}
