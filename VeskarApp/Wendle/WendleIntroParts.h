#pragma once
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;
class QWidget;

// The pieces the what's-new window and the intro's two planning pages share:
// the header (an eyebrow, a title, a subtitle) and the feature rows.
namespace WendleIntroParts {

// "Meet Veskar wendle.": "wendle" in the secondary colour, the full stop in the system blue.
QString meetTitle(const QWidget& on);
// The planning area's word mark as rich text: "veskar" then "wendle" in the secondary colour and a blue full stop.
QString wendleMark(const QWidget& on);
// The offload area's: "veskar" and a green full stop.
QString veskarMark(const QWidget& on);

// The title's rich text, with the colours of the palette of the label it is on.
using TitleText = std::function<QString(const QWidget& on)>;
// The eyebrow (11 px bold, tracked, blue), the title (24 px bold, rich text,
// written again when the palette changes) and the subtitle (14 px, secondary,
// wrapping at its full height), `spacing` apart.
QWidget* header(const QString& eyebrow, const TitleText& title, const QString& subtitle, int spacing,
                QWidget* parent);

struct Feature {
    QString symbol;
    QString title;
    QString detail;
};
// A symbol 13 px in an 18 px column, then the bold title, a blank and the detail at `px`.
QWidget* featureRow(const Feature& feature, double px, QWidget* parent);
// The rows one under the other, `spacing` apart.
QWidget* featureRows(const std::vector<Feature>& features, double px, int spacing, QWidget* parent);

// "Meet Veskar wendle." under `eyebrow`, with "Plan the shoot before the cards go in.".
QWidget* meetHeader(const QString& eyebrow, int spacing, QWidget* parent);
// The rows the what's-new window and the first intro page both begin with,
// followed by `last`.
std::vector<Feature> meetFeatures(const Feature& last);

// A wrapping label of plain text at `px` in the secondary colour, never cut.
QLabel* secondaryLine(const QString& text, double px, QWidget* parent);

}  // namespace WendleIntroParts
