/*
 * Supplies the kit's shared look: fixed and palette-driven colours, pixel-sized fonts, text made
 * ready for tips and window titles, and named symbols drawn from small SVG pictures. Colours with
 * a dark and a light variant go through adaptiveColor(), which asks isDark(). The symbols live in
 * one table, built at first use and unchanged afterwards: themeName() reads a symbol's
 * desktop-theme name, tinted() recolours and renders its drawing, and icon() joins the two,
 * preferring the theme's icon. No function here remembers who asked, so a caller has to ask again
 * when its palette changes.
 */
#include "VeskarUI/Kit/Look.h"

#include "Common/Text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace Look {

// Built on the first call and kept until the program ends, as are the other fixed colours below,
// so the reference stays valid and no colour depends on the order in which source files set up
// their globals. The value looks at no palette: it is the same on a dark and on a light ground.
const QColor& statusGreen() {
    static const QColor c(52, 199, 89);
    return c;
}
// Fixed like statusGreen(). A widget that wants a deeper red for its ground has to choose
// darkStatusRed() itself.
const QColor& statusRed() {
    static const QColor c(255, 59, 48);
    return c;
}
// Differs from statusRed() by ten steps of green and ten of blue (69 against 59, 58 against 48):
// close to the eye, but not equal where colours are compared.
const QColor& trayRed() {
    static const QColor c(255, 69, 58);
    return c;
}
// Against statusGreen() this has 4 less red, 10 more green and 1 less blue: (48, 209, 88) to (52,
// 199, 89).
const QColor& trayGreen() {
    static const QColor c(48, 209, 88);
    return c;
}
// Dark describes the green itself, not the appearance it is shown in: its strongest channel is 107
// where statusGreen() reaches 199. isDark() plays no part in the choice.
const QColor& darkStatusGreen() {
    static const QColor c(26, 107, 45);
    return c;
}
// Named in the same way as darkStatusGreen(): a deeper red, its strongest channel at 176 against
// 255 in statusRed().
const QColor& darkStatusRed() {
    static const QColor c(176, 32, 26);
    return c;
}
// Nearly black, and fixed: unlike ink() it stays dark when the palette's text turns light, so it
// reads well only on a ground that stays light too.
const QColor& noteInk() {
    static const QColor c(29, 29, 31);
    return c;
}
// Takes the palette's highlight, the colour of selections, so it is blue only where the palette's
// highlight is. The palette's current colour group decides, so a disabled or inactive widget may
// get another shade from the same call.
QColor systemBlue(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

// Judges by the window background alone, by its HSL lightness: the mean of the strongest and the
// weakest channel. A window of (30, 30, 30) gives 30 / 255, about 0.12, and counts as dark; (240,
// 240, 240) gives about 0.94 and counts as light, as does exactly 0.5. Moving the threshold moves
// every colour that adaptiveColor() picks.
bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

// The dark variant comes first and the light one second. Swapped arguments compile just as well
// and give each appearance the other's colour.
QColor adaptiveColor(const QPalette& palette, const QColor& dark, const QColor& light) {
    return isDark(palette) ? dark : light;
}

// A pale blue, about (156, 204, 255), for a dark ground and a deep one, about (13, 92, 204), for a
// light ground, so that text in it stands out on both. The two are fixed and do not follow the
// palette's highlight as systemBlue() does.
QColor accentBlue(const QPalette& palette) {
    return adaptiveColor(palette, QColor::fromRgbF(0.61f, 0.80f, 1.0f), QColor::fromRgbF(0.05f, 0.36f, 0.80f));
}

// Turned round from accentBlue(): a fill stays near its ground, so it is deep, about (22, 48, 79),
// in the dark and pale, about (227, 240, 255), in the light. Text in the palette's own text colour
// therefore keeps its contrast on it.
QColor pickedFill(const QPalette& palette) {
    return adaptiveColor(palette, QColor::fromRgbF(0.086f, 0.19f, 0.31f), QColor::fromRgbF(0.89f, 0.94f, 1.0f));
}

// Opaque in both appearances: about (37, 38, 43) in the dark, with slightly more blue than red,
// and an even 246 per channel in the light.
QColor tileFill(const QPalette& palette) {
    return adaptiveColor(palette, QColor::fromRgbF(0.145f, 0.149f, 0.169f), QColor::fromRgbF(0.965f, 0.965f, 0.965f));
}

// An even grey, about 42 per channel in the dark and 244 in the light. Its relation to tileFill()
// changes with the appearance: in the light a tile is a touch lighter than this background, in the
// dark its red and green are a little lower.
QColor sidebarBackground(const QPalette& palette) {
    return adaptiveColor(palette, QColor::fromRgbF(0.165f, 0.165f, 0.165f), QColor::fromRgbF(0.957f, 0.957f, 0.957f));
}

// The palette's text colour at an opacity, which has to lie from 0 to 1. The opacity replaces the
// colour's own alpha and is not multiplied with it: a text colour at 0.5 asked for at 0.8 comes
// out at 0.8. Code that passes the result on by its RGB name alone loses the opacity, which is why
// tinted() carries it across separately.
QColor ink(const QPalette& palette, double opacity) {
    QColor c = palette.color(QPalette::WindowText);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// Size is set in pixels, which overrides the point size of the copied font, and only whole pixels
// exist: 11.5 becomes 12, and so does 12.4. A size that rounds to 0 is refused by QFont, which
// then keeps the size it had.
QFont font(double px, QFont::Weight weight) {
    // A copy of the application's font as it is now, so family and style carry over. A font handed
    // out earlier does not follow when the application's font is changed later.
    QFont f = QApplication::font();
    f.setPixelSize(qRound(px));
    f.setWeight(weight);
    return f;
}

// Gives the same result as font(). Numbers that have to stand in columns or must not jitter while
// they count rely on the typeface here, so a change to one with digits of uneven width has to be
// answered in this function.
QFont digitsFont(double px, QFont::Weight weight) {
    // The bundled DejaVu Sans draws every digit one width already.
    return font(px, weight);
}

// Qt shows a tip as rich text when it looks like rich text, so a name with angle brackets in it
// could be styled or partly vanish. A tip made here is rich text on purpose, with the special
// characters of the text escaped so that each shows as itself. The pre-wrap style keeps line
// breaks and repeated spaces, which rich text would otherwise fold together, and still lets long
// lines wrap.
QString plainTip(const QString& text) {
    // An empty tip has to stay empty: the wrapping alone would make a string that is not, and Qt
    // would take the widget to have a tip. LinkButton and LineLimitedLabel also test for an empty
    // tip to learn whether there is one.
    if (text.isEmpty()) return text;
    // Only the text is escaped, before it is wrapped. Escaping the joined string would show the
    // wrapping itself as words in the tip.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</span>");
}

// Qt reads [*] in a window title as the place of its modified mark and does not show it as typed,
// so a name that holds these three characters would lose them. The title take[*] is handed over as
// take[*][*] and shows as take[*].
QString plainTitle(const QString& text) {
    // The window system shows a doubled mark as one.
    return Text::oneLine(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

namespace {

// Each symbol: its theme name and a 24 × 24 drawing in black, tinted when drawn.
struct Symbol {
    // The name icon() looks for in the desktop's icon theme. An empty one, as for sparkles, leaves
    // the drawing as the only source. Symbols may share a name: lock and lock.fill both have
    // system-lock-screen, so under a theme that has it icon() shows one picture for the two, while
    // tinted() still tells them apart.
    const char* theme;
    // tinted() recolours by replacing the exact texts #000 and #fff, so a new drawing has to spell
    // its colours that way. Black given as a word would stay black, and #000000 would have only
    // its first four characters replaced and end as no colour at all. White parts are painted and
    // not cut out, so the ground does not show through them.
    const char* svg;
};

// Relies on the compiler joining neighbouring string literals, so body has to be a literal itself.
// Attributes are quoted with single quotes, which need no escaping inside it. The view box sets
// the coordinates of each drawing from 0 to 24 both ways; what reaches beyond them falls outside
// the image that tinted() renders.
#define SVG(body) "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>" body "</svg>"

// The one source for themeName() and tinted(), which each handle a name that is not in it.
// Iterators into the table stay valid because nothing changes it once it is built.
const QHash<QString, Symbol>& symbols() {
    // Built on the first call, and by one thread even if several ask at once, as C++ promises for
    // a static local. Names have to be unique: of two entries with one name QHash keeps the later,
    // and the earlier drawing is never seen. A new symbol takes one entry here, with its theme
    // name or an empty one.
    static const QHash<QString, Symbol> table{
        {"sdcard", {"media-flash", SVG("<path d='M8 2h10a2 2 0 0 1 2 2v16a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V7z' fill='none' stroke='#000' stroke-width='2'/><path d='M10 5v4M13 5v4M16 5v4' stroke='#000' stroke-width='1.6'/>")}},
        {"externaldrive", {"drive-removable-media", SVG("<rect x='2' y='7' width='20' height='11' rx='2.5' fill='none' stroke='#000' stroke-width='2'/><circle cx='17.5' cy='12.5' r='1.4' fill='#000'/>")}},
        {"externaldrive.fill", {"drive-removable-media", SVG("<rect x='2' y='7' width='20' height='11' rx='2.5' fill='#000'/><circle cx='17.5' cy='12.5' r='1.4' fill='#fff'/>")}},
        {"laptopcomputer", {"computer-laptop", SVG("<rect x='4' y='5' width='16' height='11' rx='1.5' fill='none' stroke='#000' stroke-width='2'/><path d='M1.5 19h21' stroke='#000' stroke-width='2.2' stroke-linecap='round'/>")}},
        {"eject", {"media-eject", SVG("<path d='M12 4l8 9H4z' fill='#000'/><rect x='4' y='16' width='16' height='3' rx='1' fill='#000'/>")}},
        {"chevron.left", {"go-previous", SVG("<path d='M15 4l-8 8 8 8' fill='none' stroke='#000' stroke-width='2.6' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"chevron.right", {"go-next", SVG("<path d='M9 4l8 8-8 8' fill='none' stroke='#000' stroke-width='2.6' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"checkmark", {"object-select", SVG("<path d='M4 12.5l5 5L20 6' fill='none' stroke='#000' stroke-width='3' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"clock", {"appointment-soon", SVG("<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='2.2'/><path d='M12 6.5V12l3.5 2.5' fill='none' stroke='#000' stroke-width='2.2' stroke-linecap='round'/>")}},
        {"minus", {"list-remove", SVG("<path d='M5 12h14' stroke='#000' stroke-width='2.4' stroke-linecap='round'/>")}},
        {"externaldrive.badge.questionmark", {"drive-harddisk", SVG("<rect x='1.5' y='9' width='15' height='9' rx='2' fill='none' stroke='#000' stroke-width='1.8'/><path d='M17 4.5a3 3 0 1 1 3.6 2.9c-.8.3-1.1.8-1.1 1.6v.6' fill='none' stroke='#000' stroke-width='1.8' stroke-linecap='round'/><circle cx='19.5' cy='12.6' r='1.1' fill='#000'/>")}},
        {"gearshape", {"preferences-system", SVG("<circle cx='12' cy='12' r='3.2' fill='none' stroke='#000' stroke-width='2'/><path d='M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1' stroke='#000' stroke-width='2.2' stroke-linecap='round'/>")}},
        {"arrow.down.circle", {"go-down", SVG("<circle cx='12' cy='12' r='9.5' fill='none' stroke='#000' stroke-width='2'/><path d='M12 7v9M8 12.5l4 4 4-4' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"testtube.2", {"applications-science", SVG("<path d='M6 3v14a3 3 0 0 0 6 0V3M13 3v14a3 3 0 0 0 6 0V3M4.5 3h9M11.5 3h9' fill='none' stroke='#000' stroke-width='1.7'/>")}},
        {"doc", {"text-x-generic", SVG("<path d='M6 2.5h8l5 5v13a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1v-17a1 1 0 0 1 1-1z' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/><path d='M14 2.5v5h5' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/>")}},
        {"film", {"video-x-generic", SVG("<rect x='3' y='3' width='18' height='18' rx='2' fill='none' stroke='#000' stroke-width='1.8'/><path d='M7.5 3v18M16.5 3v18M3 8h4.5M3 12h4.5M3 16h4.5M16.5 8H21M16.5 12H21M16.5 16H21' stroke='#000' stroke-width='1.6'/>")}},
        {"photo", {"image-x-generic", SVG("<rect x='2.5' y='4.5' width='19' height='15' rx='2' fill='none' stroke='#000' stroke-width='1.8'/><path d='M5 17l5-6 4 4.5 2.5-2.5 3 4z' fill='#000'/><circle cx='16' cy='9' r='1.8' fill='#000'/>")}},
        {"waveform", {"audio-x-generic", SVG("<path d='M3.5 10.5v3M7 7v10M10.5 3.5v17M14 6.5v11M17.5 9v6M21 11v2' stroke='#000' stroke-width='2' stroke-linecap='round'/>")}},
        {"folder.fill", {"folder", SVG("<path d='M2 6.5A1.5 1.5 0 0 1 3.5 5h6l2 2.5h9A1.5 1.5 0 0 1 22 9v9.5a1.5 1.5 0 0 1-1.5 1.5h-17A1.5 1.5 0 0 1 2 18.5z' fill='#000'/>")}},
        {"exclamationmark.circle.fill", {"dialog-error", SVG("<circle cx='12' cy='12' r='10' fill='#000'/><path d='M12 6.5v7' stroke='#fff' stroke-width='2.4' stroke-linecap='round'/><circle cx='12' cy='17' r='1.4' fill='#fff'/>")}},
        {"checkmark.circle.fill", {"emblem-ok", SVG("<circle cx='12' cy='12' r='10' fill='#000'/><path d='M7 12.5l3.5 3.5L17 8.5' fill='none' stroke='#fff' stroke-width='2.4' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"circle", {"radio-unchecked", SVG("<circle cx='12' cy='12' r='9.5' fill='none' stroke='#000' stroke-width='1.8'/>")}},
        {"largecircle.fill.circle", {"radio-checked", SVG("<circle cx='12' cy='12' r='9.5' fill='none' stroke='#000' stroke-width='1.8'/><circle cx='12' cy='12' r='5' fill='#000'/>")}},
        {"minus.circle.fill", {"list-remove", SVG("<circle cx='12' cy='12' r='10' fill='#000'/><path d='M7 12h10' stroke='#fff' stroke-width='2.4' stroke-linecap='round'/>")}},
        {"clock.badge.exclamationmark", {"appointment-missed", SVG("<circle cx='10' cy='13' r='8' fill='none' stroke='#000' stroke-width='2'/><path d='M10 8.5V13l3 2' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round'/><path d='M20 2.5v6' stroke='#000' stroke-width='2.4' stroke-linecap='round'/><circle cx='20' cy='12' r='1.3' fill='#000'/>")}},
        {"externaldrive.badge.checkmark", {"drive-removable-media", SVG("<rect x='1.5' y='9' width='15' height='9' rx='2' fill='none' stroke='#000' stroke-width='1.8'/><path d='M15.5 6l2.5 2.5L23 3.5' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"exclamationmark.triangle.fill", {"dialog-warning", SVG("<path d='M12 2.5l10.5 18.5h-21z' fill='#000' stroke='#000' stroke-linejoin='round' stroke-width='1.5'/><path d='M12 9v6' stroke='#fff' stroke-width='2.2' stroke-linecap='round'/><circle cx='12' cy='18' r='1.2' fill='#fff'/>")}},
        {"arrow.up", {"go-up", SVG("<path d='M12 20V5M6 11l6-6 6 6' fill='none' stroke='#000' stroke-width='2.2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"arrow.down", {"go-down", SVG("<path d='M12 4v15M6 13l6 6 6-6' fill='none' stroke='#000' stroke-width='2.2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"xmark", {"window-close", SVG("<path d='M6 6l12 12M18 6L6 18' stroke='#000' stroke-width='2.2' stroke-linecap='round'/>")}},
        {"xmark.circle.fill", {"process-stop", SVG("<circle cx='12' cy='12' r='10' fill='#000'/><path d='M8.5 8.5l7 7M15.5 8.5l-7 7' stroke='#fff' stroke-width='2.2' stroke-linecap='round'/>")}},
        {"pause.circle.fill", {"media-playback-pause", SVG("<circle cx='12' cy='12' r='10' fill='#000'/><path d='M9.5 8v8M14.5 8v8' stroke='#fff' stroke-width='2.4' stroke-linecap='round'/>")}},
        {"play.circle.fill", {"media-playback-start", SVG("<circle cx='12' cy='12' r='10' fill='#000'/><path d='M10 7.8v8.4l6.5-4.2z' fill='#fff'/>")}},
        {"plus", {"list-add", SVG("<path d='M12 5v14M5 12h14' stroke='#000' stroke-width='2.2' stroke-linecap='round'/>")}},
        {"lock.fill", {"system-lock-screen", SVG("<rect x='5' y='10.5' width='14' height='11' rx='2' fill='#000'/><path d='M8 10.5V7.5a4 4 0 0 1 8 0v3' fill='none' stroke='#000' stroke-width='2.2'/>")}},
        {"lock", {"system-lock-screen", SVG("<rect x='5.5' y='11' width='13' height='10' rx='2' fill='none' stroke='#000' stroke-width='1.8'/><path d='M8 11V7.5a4 4 0 0 1 8 0V11' fill='none' stroke='#000' stroke-width='1.8'/>")}},
        {"info.circle", {"dialog-information", SVG("<circle cx='12' cy='12' r='9.5' fill='none' stroke='#000' stroke-width='1.8'/><path d='M12 10.5v6.5' stroke='#000' stroke-width='2.2' stroke-linecap='round'/><circle cx='12' cy='7.2' r='1.3' fill='#000'/>")}},
        {"video", {"camera-video", SVG("<rect x='2' y='6' width='13.5' height='12' rx='2' fill='#000'/><path d='M17 10.5l5-3v9l-5-3z' fill='#000'/>")}},
        {"airplane", {"airplane-mode", SVG("<path d='M12 2.5c.9 0 1.5.8 1.5 1.8V9.5l8 4.5v2l-8-2.5v4.6l2.2 1.7V21.5L12 20.6l-3.7.9v-1.7l2.2-1.7v-4.6l-8 2.5v-2l8-4.5V4.3c0-1 .6-1.8 1.5-1.8z' fill='#000'/>")}},
        {"calendar", {"x-office-calendar", SVG("<rect x='3' y='4.5' width='18' height='16' rx='2' fill='none' stroke='#000' stroke-width='1.8'/><path d='M3 9.5h18M8 2.5v4M16 2.5v4' stroke='#000' stroke-width='1.8' stroke-linecap='round'/>")}},
        {"plus.circle", {"list-add", SVG("<circle cx='12' cy='12' r='9.5' fill='none' stroke='#000' stroke-width='1.8'/><path d='M12 7.5v9M7.5 12h9' stroke='#000' stroke-width='1.8' stroke-linecap='round'/>")}},
        {"square.grid.2x2", {"view-grid", SVG("<rect x='3.5' y='3.5' width='7' height='7' rx='1.5' fill='none' stroke='#000' stroke-width='1.8'/><rect x='13.5' y='3.5' width='7' height='7' rx='1.5' fill='none' stroke='#000' stroke-width='1.8'/><rect x='3.5' y='13.5' width='7' height='7' rx='1.5' fill='none' stroke='#000' stroke-width='1.8'/><rect x='13.5' y='13.5' width='7' height='7' rx='1.5' fill='none' stroke='#000' stroke-width='1.8'/>")}},
        {"paperplane", {"mail-send", SVG("<path d='M21.5 2.5L2.5 10.5l7 3 3 7z' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/><path d='M9.5 13.5l12-11' stroke='#000' stroke-width='1.8'/>")}},
        {"rectangle.3.group", {"view-list-details", SVG("<rect x='2.5' y='4.5' width='12' height='15' rx='1.5' fill='none' stroke='#000' stroke-width='1.8'/><rect x='16.5' y='4.5' width='5' height='6.5' rx='1.2' fill='none' stroke='#000' stroke-width='1.8'/><rect x='16.5' y='13' width='5' height='6.5' rx='1.2' fill='none' stroke='#000' stroke-width='1.8'/>")}},
        {"square.dashed", {"", SVG("<rect x='3.5' y='3.5' width='17' height='17' rx='2' fill='none' stroke='#000' stroke-width='1.8' stroke-dasharray='3.2 2.6'/>")}},
        {"arrow.left.arrow.right", {"", SVG("<path d='M3 8h16M15 4l4 4-4 4M21 16H5M9 12l-4 4 4 4' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"trash", {"user-trash", SVG("<path d='M4 6.5h16M9.5 6.5V4h5v2.5M6.5 6.5l1 14h9l1-14' fill='none' stroke='#000' stroke-width='1.9' stroke-linejoin='round' stroke-linecap='round'/><path d='M10 10.5v6.5M14 10.5v6.5' stroke='#000' stroke-width='1.7' stroke-linecap='round'/>")}},
        {"moon.zzz", {"weather-clear-night", SVG("<path d='M14 4a8 8 0 1 0 6 13.5A7 7 0 0 1 14 4z' fill='none' stroke='#000' stroke-width='2' stroke-linejoin='round'/><path d='M16 4h4l-4 4h4' fill='none' stroke='#000' stroke-width='1.6' stroke-linejoin='round'/>")}},
        {"sparkles", {"", SVG("<path d='M10 3l1.8 5.2L17 10l-5.2 1.8L10 17l-1.8-5.2L3 10l5.2-1.8z' fill='#000'/><path d='M18 14l.9 2.1L21 17l-2.1.9L18 20l-.9-2.1L15 17l2.1-.9z' fill='#000'/>")}},
        {"checkmark.seal", {"", SVG("<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='2' stroke-dasharray='3 1.5'/><path d='M8 12.5l2.8 2.8L16.5 9' fill='none' stroke='#000' stroke-width='2.2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"wrench.and.screwdriver", {"", SVG("<path d='M4 20l7-7M14.5 4.5a4 4 0 0 0 5 5l-2.5-.5-2-2z' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/><path d='M20 20l-7-7M5 4l3 3' stroke='#000' stroke-width='2' stroke-linecap='round'/>")}},
        {"sun.max", {"weather-clear", SVG("<circle cx='12' cy='12' r='4' fill='#000'/><path d='M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1L7 17M17 7l2.1-2.1' stroke='#000' stroke-width='2' stroke-linecap='round'/>")}},
        {"menubar.rectangle", {"", SVG("<rect x='2.5' y='4' width='19' height='16' rx='2.5' fill='none' stroke='#000' stroke-width='2'/><path d='M2.5 8.5h19' stroke='#000' stroke-width='2'/>")}},
        {"folder.badge.plus", {"folder-new", SVG("<path d='M2 6.5A1.5 1.5 0 0 1 3.5 5h6l2 2.5h9A1.5 1.5 0 0 1 22 9v9.5a1.5 1.5 0 0 1-1.5 1.5h-17A1.5 1.5 0 0 1 2 18.5z' fill='none' stroke='#000' stroke-width='1.8'/><path d='M12 10.5v6M9 13.5h6' stroke='#000' stroke-width='2' stroke-linecap='round'/>")}},
        {"bolt", {"", SVG("<path d='M13 2L4 14h7l-1 8 9-12h-7z' fill='#000'/>")}},
        {"plus.rectangle.on.folder", {"folder-new", SVG("<path d='M2 6.5A1.5 1.5 0 0 1 3.5 5h6l2 2.5h9A1.5 1.5 0 0 1 22 9v9.5a1.5 1.5 0 0 1-1.5 1.5h-17A1.5 1.5 0 0 1 2 18.5z' fill='none' stroke='#000' stroke-width='1.8'/><path d='M12 10.5v6M9 13.5h6' stroke='#000' stroke-width='2' stroke-linecap='round'/>")}},
        {"house", {"go-home", SVG("<path d='M3.5 11L12 3.5l8.5 7.5M6 9v11h4.5v-6h3v6H18V9' fill='none' stroke='#000' stroke-width='1.9' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"arrow.uturn.backward", {"edit-undo", SVG("<path d='M8.5 4.5L4 9l4.5 4.5M4.5 9H15a5 5 0 0 1 0 10h-4' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"arrow.uturn.forward", {"edit-redo", SVG("<path d='M15.5 4.5L20 9l-4.5 4.5M19.5 9H9a5 5 0 0 0 0 10h4' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"wand.and.stars", {"", SVG("<path d='M4 20L15 9' stroke='#000' stroke-width='2.2' stroke-linecap='round'/><path d='M17 2.5l.9 2.1 2.1.9-2.1.9-.9 2.1-.9-2.1-2.1-.9 2.1-.9zM8 3l.6 1.4L10 5l-1.4.6L8 7l-.6-1.4L6 5l1.4-.6zM20 11l.6 1.4 1.4.6-1.4.6L20 15l-.6-1.4L18 13l1.4-.6z' fill='#000'/>")}},
        // The planning board's cards and tools.
        {"note.text", {"", SVG("<rect x='4' y='3' width='16' height='18' rx='2' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M8 8h8M8 12h8M8 16h5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"textformat.size", {"", SVG("<path d='M3 19L8.5 5 14 19M5 14h7M15 19l3.5-9 3.5 9M16 16h5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"link", {"", SVG("<path d='M10 14a4 4 0 0 0 5.7 0l3.5-3.5a4 4 0 0 0-5.7-5.7L12 6.3M14 10a4 4 0 0 0-5.7 0l-3.5 3.5a4 4 0 0 0 5.7 5.7l1.5-1.5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"rectangle.split.3x1", {"", SVG("<rect x='2.5' y='5' width='19' height='14' rx='2' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M9 5v14M15 5v14' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"globe", {"", SVG("<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='1.8'/><path d='M3 12h18M12 3c-3 3.2-3 14.8 0 18M12 3c3 3.2 3 14.8 0 18' fill='none' stroke='#000' stroke-width='1.6'/>")}},
        {"play.fill", {"media-playback-start", SVG("<path d='M7 4.5v15l12.5-7.5z' fill='#000' stroke='#000' stroke-width='1' stroke-linejoin='round'/>")}},
        {"circle.fill", {"", SVG("<circle cx='12' cy='12' r='12' fill='#000'/>")}},
        {"arrow.up.right", {"", SVG("<path d='M6 18L18 6M9 6h9v9' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"mappin.and.ellipse", {"", SVG("<path d='M12 15s5-5 5-8.5a5 5 0 0 0-10 0C7 10 12 15 12 15z' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><circle cx='12' cy='6.5' r='1.6' fill='#000'/><ellipse cx='12' cy='19' rx='7' ry='2.5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"person.crop.rectangle", {"", SVG("<rect x='3' y='3' width='18' height='18' rx='2.5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><circle cx='12' cy='10' r='3' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M6.5 19a5.5 5.5 0 0 1 11 0' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"checklist", {"", SVG("<path d='M3.5 6l2 2 3-3.5M3.5 14l2 2 3-3.5M12 7h9M12 15h9' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"film.stack", {"", SVG("<rect x='3' y='7' width='18' height='13' rx='2' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M6 4h12M3 11h18M7 7v13M17 7v13' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"slider.horizontal.3", {"", SVG("<path d='M3 6h18M3 12h18M3 18h18' stroke='#000' stroke-width='1.8' stroke-linecap='round'/><circle cx='15' cy='6' r='2.6' fill='#000'/><circle cx='8' cy='12' r='2.6' fill='#000'/><circle cx='17' cy='18' r='2.6' fill='#000'/>")}},
        {"minus.circle", {"", SVG("<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='2'/><path d='M7.5 12h9' stroke='#000' stroke-width='2.2' stroke-linecap='round'/>")}},
        {"eyedropper", {"", SVG("<path d='M14.5 5.5l4 4M16 4l4 4-2 2-4-4zM14 8l-9 9v3h3l9-9' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"rectangle.on.rectangle", {"", SVG("<rect x='7' y='3' width='14' height='11' rx='2' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M4 7v11a2 2 0 0 0 2 2h11' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"text.redaction", {"", SVG("<rect x='3' y='5' width='8' height='3' rx='1.5' fill='#000'/><rect x='13' y='5' width='8' height='3' rx='1.5' fill='#000'/><rect x='3' y='10.5' width='12' height='3' rx='1.5' fill='#000'/><rect x='3' y='16' width='6' height='3' rx='1.5' fill='#000'/><rect x='11' y='16' width='7' height='3' rx='1.5' fill='#000'/>")}},
        {"arrow.clockwise", {"view-refresh", SVG("<path d='M19 12a7 7 0 1 1-2.05-4.95' fill='none' stroke='#000' stroke-width='2.2' stroke-linecap='round'/><path d='M17.5 3v4.5H13' fill='none' stroke='#000' stroke-width='2.2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"exclamationmark.triangle", {"dialog-warning", SVG("<path d='M12 3l10 18H2z' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/><path d='M12 9.5v5' stroke='#000' stroke-width='2' stroke-linecap='round'/><circle cx='12' cy='17.6' r='1.2' fill='#000'/>")}},
        {"exclamationmark.circle", {"dialog-error", SVG("<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='1.8'/><path d='M12 7v6' stroke='#000' stroke-width='2' stroke-linecap='round'/><circle cx='12' cy='16.6' r='1.2' fill='#000'/>")}},
        {"pencil", {"", SVG("<path d='M4 20l1-4L16 5l3 3L8 19zM14 7l3 3' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"rotate.left", {"object-rotate-left", SVG("<rect x='9' y='10' width='11' height='10' rx='1.5' stroke='#000' stroke-width='2' fill='none'/><path d='M13 4.5H9a5 5 0 0 0-5 5v2' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round'/><path d='M1.5 9.5L4 12l2.5-2.5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"rotate.right", {"object-rotate-right", SVG("<rect x='4' y='10' width='11' height='10' rx='1.5' stroke='#000' stroke-width='2' fill='none'/><path d='M11 4.5h4a5 5 0 0 1 5 5v2' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round'/><path d='M22.5 9.5L20 12l-2.5-2.5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"arrow.left.and.right.righttriangle.left.righttriangle.right", {"object-flip-horizontal", SVG("<path d='M12 3v18' stroke='#000' stroke-width='1.6' stroke-dasharray='2 2'/><path d='M9.5 6v12L3 18z' fill='#000'/><path d='M14.5 6v12L21 18z' stroke='#000' stroke-width='1.8' fill='none' stroke-linejoin='round'/>")}},
        {"crop.rotate", {"", SVG("<path d='M7 3v14h14M3 7h14v14' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M15 2.5a6 6 0 0 1 6 6' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"trash.fill", {"", SVG("<path d='M4 6h16l-1.5 15h-13z' fill='#000'/><path d='M3 5h18M9 5V3h6v2' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round'/>")}},
        {"photo.stack", {"", SVG("<rect x='6.5' y='7.5' width='15' height='12' rx='2' fill='none' stroke='#000' stroke-width='1.8'/><path d='M3 16V6a2 2 0 0 1 2-2h12' fill='none' stroke='#000' stroke-width='1.8' stroke-linecap='round'/><path d='M9 17l3.5-4 3 3 1.5-1.5 2.5 2.5z' fill='#000'/>")}},
        {"photo.badge.plus", {"", SVG("<rect x='2.5' y='5' width='15' height='13' rx='2' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M2.5 15l4-4 4 4 2-2 5 5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M20 2v6M17 5h6' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"eye", {"", SVG("<path d='M2 12s3.6-6.5 10-6.5S22 12 22 12s-3.6 6.5-10 6.5S2 12 2 12z' fill='none' stroke='#000' stroke-width='2' stroke-linejoin='round'/><circle cx='12' cy='12' r='3' fill='#000'/>")}},
        {"eye.slash", {"", SVG("<path d='M2 12s3.6-6.5 10-6.5S22 12 22 12s-3.6 6.5-10 6.5S2 12 2 12z' fill='none' stroke='#000' stroke-width='2' stroke-linejoin='round'/><circle cx='12' cy='12' r='3' fill='#000'/><path d='M4 3.5l16 17' stroke='#fff' stroke-width='4.5' stroke-linecap='round'/><path d='M4 3.5l16 17' stroke='#000' stroke-width='2' stroke-linecap='round'/>")}},
        {"doc.text", {"", SVG("<path d='M6 2.5h8l5 5V21a.5.5 0 0 1-.5.5h-12A.5.5 0 0 1 6 21z' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M14 2.5v5h5M9 12h6M9 16h6' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"paperclip", {"mail-attachment", SVG("<path d='M16 7v9.5a4 4 0 0 1-8 0V6a2.5 2.5 0 0 1 5 0v10a1 1 0 0 1-2 0V7.5' fill='none' stroke='#000' stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"doc.richtext", {"", SVG("<path d='M6 2.5h8l5 5V21a.5.5 0 0 1-.5.5h-12A.5.5 0 0 1 6 21z' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M14 2.5v5h5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M9 18l2.5-3 2 2 1.5-2 1 3z' fill='#000'/>")}},
        {"line.3.horizontal", {"", SVG("<path d='M4 7h16M4 12h16M4 17h16' stroke='#000' stroke-width='2.2' stroke-linecap='round'/>")}},
        {"ellipsis", {"", SVG("<circle cx='5' cy='12' r='1.9' fill='#000'/><circle cx='12' cy='12' r='1.9' fill='#000'/><circle cx='19' cy='12' r='1.9' fill='#000'/>")}},
        {"crop", {"", SVG("<path d='M6 2v16h16M2 6h16v16' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"iphone", {"", SVG("<rect x='6.5' y='2.5' width='11' height='19' rx='2.5' fill='none' stroke='#000' stroke-width='1.8'/><path d='M10.5 5h3' stroke='#000' stroke-width='1.6' stroke-linecap='round'/>")}},
        {"square.grid.3x2", {"", SVG("<rect x='2.5' y='5' width='5.5' height='6' rx='1' fill='none' stroke='#000' stroke-width='1.6'/><rect x='9.25' y='5' width='5.5' height='6' rx='1' fill='none' stroke='#000' stroke-width='1.6'/><rect x='16' y='5' width='5.5' height='6' rx='1' fill='none' stroke='#000' stroke-width='1.6'/><rect x='2.5' y='13' width='5.5' height='6' rx='1' fill='none' stroke='#000' stroke-width='1.6'/><rect x='9.25' y='13' width='5.5' height='6' rx='1' fill='none' stroke='#000' stroke-width='1.6'/><rect x='16' y='13' width='5.5' height='6' rx='1' fill='none' stroke='#000' stroke-width='1.6'/>")}},
        {"doc.on.doc", {"edit-copy", SVG("<rect x='8' y='7' width='12' height='15' rx='2' fill='none' stroke='#000' stroke-width='1.8'/><path d='M5 17V4a2 2 0 0 1 2-2h9' fill='none' stroke='#000' stroke-width='1.8' stroke-linecap='round'/>")}},
        {"text.badge.plus", {"", SVG("<path d='M3 6h11M3 11h11M3 16h7' stroke='#000' stroke-width='2' stroke-linecap='round'/><path d='M18 12v8M14 16h8' stroke='#000' stroke-width='2' stroke-linecap='round'/>")}},
        {"list.bullet.rectangle", {"", SVG("<rect x='2.5' y='3.5' width='19' height='17' rx='2.5' fill='none' stroke='#000' stroke-width='1.8'/><circle cx='7' cy='9' r='1.2' fill='#000'/><circle cx='7' cy='15' r='1.2' fill='#000'/><path d='M10.5 9h7M10.5 15h7' stroke='#000' stroke-width='1.8' stroke-linecap='round'/>")}},
        {"list.bullet", {"", SVG("<circle cx='5' cy='6' r='1.5' fill='#000'/><circle cx='5' cy='12' r='1.5' fill='#000'/><circle cx='5' cy='18' r='1.5' fill='#000'/><path d='M10 6h11M10 12h11M10 18h11' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"paintpalette", {"", SVG("<path d='M12 3a9 9 0 0 0 0 18c1.5 0 2-1 1.5-2s0-2.5 1.5-2.5H18a3 3 0 0 0 3-3A9 9 0 0 0 12 3z' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><circle cx='7.5' cy='11' r='1.3' fill='#000'/><circle cx='10.5' cy='7' r='1.3' fill='#000'/><circle cx='15' cy='7.5' r='1.3' fill='#000'/>")}},
        {"square", {"", SVG("<rect x='4' y='4' width='16' height='16' rx='2.5' fill='none' stroke='#000' stroke-width='1.9'/>")}},
        {"star", {"", SVG("<path d='M12 3l2.7 5.6 6.1.8-4.5 4.2 1.1 6.1L12 16.8l-5.4 2.9 1.1-6.1-4.5-4.2 6.1-.8z' stroke='#000' stroke-width='2' fill='none' stroke-linejoin='round'/>")}},
        {"bold", {"format-text-bold", SVG("<path d='M7 4h6a4 4 0 0 1 0 8H7zM7 12h7a4 4 0 0 1 0 8H7z' stroke='#000' stroke-width='2.6' fill='none' stroke-linejoin='round'/>")}},
        {"italic", {"format-text-italic", SVG("<path d='M10 4h8M6 20h8M14 4l-4 16' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"underline", {"format-text-underline", SVG("<path d='M7 4v7a5 5 0 0 0 10 0V4M5 21h14' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"strikethrough", {"format-text-strikethrough", SVG("<path d='M17 6.5C16 5 14.3 4 12 4c-3 0-5 1.6-5 3.8 0 1.6 1 2.6 3 3.2M4 12h16M8 17c1 1.9 2.8 3 5 3 3 0 5-1.5 5-3.8 0-1-.4-1.8-1.1-2.4' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"textformat", {"", SVG("<path d='M4 19L9 5h1l5 14M6 14.5h7' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M16 19v-5.5a2.5 2.5 0 0 1 5 0V19M16 16h5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"textformat.size.larger", {"", SVG("<path d='M2 20L8 4h1l6 16M4.5 14.5h8' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M16 9h6M19 6v6' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"textformat.size.smaller", {"", SVG("<path d='M4 20l4-10h1l4 10M5.5 16.5h6' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M16 9h6' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"list.number", {"", SVG("<path d='M10 6h11M10 12h11M10 18h11' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M3.5 4.5L5 3.5v5M3.5 8.5h3M3 11.5a1.5 1.5 0 0 1 3 .3c0 1-3 2.2-3 3.2h3M3 17h1.5a1 1 0 0 1 0 2H4h.5a1 1 0 0 1 0 2H3' stroke='#000' stroke-width='1.3' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"text.aligncenter", {"format-justify-center", SVG("<path d='M4 6h16M7 10h10M4 14h16M7 18h10' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"paintbrush.pointed", {"", SVG("<path d='M20 4l-8.5 9.5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M11.5 13.5c-2-1.5-5 0-5.5 3-.3 1.8-1.5 3-3 3.5 3.5 1 7.5.5 9-2 .8-1.4.8-3.2-.5-4.5z' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"play.rectangle", {"", SVG("<rect x='2.5' y='4.5' width='19' height='15' rx='2.5' fill='none' stroke='#000' stroke-width='1.8'/><path d='M10 8.7v6.6l5.4-3.3z' fill='#000'/>")}},
        {"qrcode", {"", SVG("<path d='M3.5 3.5h6v6h-6zM14.5 3.5h6v6h-6zM3.5 14.5h6v6h-6z' fill='none' stroke='#000' stroke-width='1.8'/><path d='M5.5 5.5h2v2h-2zM16.5 5.5h2v2h-2zM5.5 16.5h2v2h-2zM13.5 13.5h3v3h-3zM17.5 17.5h3v3h-3zM17.5 13.5h3v2h-3zM13.5 18h2.5v2.5h-2.5z' fill='#000'/>")}},
        {"dollarsign.circle", {"", SVG("<circle cx='12' cy='12' r='9.5' fill='none' stroke='#000' stroke-width='1.8'/><path d='M15 9c-.4-1.2-1.6-2-3-2-1.8 0-3 .9-3 2.3 0 3.1 6 1.6 6 4.9 0 1.4-1.3 2.3-3 2.3-1.5 0-2.7-.8-3.1-2M12 5.5v13' fill='none' stroke='#000' stroke-width='1.7' stroke-linecap='round'/>")}},
        {"hare", {"", SVG("<path d='M3 17c0-3.5 3-6 7-6 1.2 0 2.3.2 3.2.6L15 7.5c.5-1.5 1.5-3 2.5-3 .6 0 .7.8.4 1.8l-1.2 4c1.7.6 3.3 1.9 3.3 3.7 0 1.3-1 2-2.2 2H13l1.5 2.5H5c-1.2 0-2-.6-2-1.5z' fill='none' stroke='#000' stroke-width='1.7' stroke-linejoin='round'/><circle cx='17.3' cy='12.6' r='1' fill='#000'/>")}},
        {"checkmark.shield", {"", SVG("<path d='M12 2.5l8 3v6c0 5-3.4 8.6-8 10-4.6-1.4-8-5-8-10v-6z' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/><path d='M8.3 12.2l2.6 2.6 4.9-5.3' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"sidebar.left", {"", SVG("<rect x='2.5' y='4' width='19' height='16' rx='2.5' fill='none' stroke='#000' stroke-width='1.8'/><path d='M9 4v16' stroke='#000' stroke-width='1.8'/><path d='M4.8 7.5h2M4.8 10h2M4.8 12.5h2' stroke='#000' stroke-width='1.4' stroke-linecap='round'/>")}},
        {"arrow.right", {"go-next", SVG("<path d='M4 12h15M13 6l6 6-6 6' fill='none' stroke='#000' stroke-width='2.2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"arrow.triangle.2.circlepath", {"view-refresh", SVG("<path d='M4.5 11a7.5 7.5 0 0 1 13.6-4.3M19.5 13a7.5 7.5 0 0 1-13.6 4.3' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round'/><path d='M18.1 2.9v3.8h-3.8M5.9 21.1v-3.8h3.8' fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"arrow.left", {"go-previous", SVG("<path d='M20 12H5M11 6l-6 6 6 6' fill='none' stroke='#000' stroke-width='2.2' stroke-linecap='round' stroke-linejoin='round'/>")}},
        {"highlighter", {"", SVG("<path d='M15 4l5 5-8 8H7v-5zM7 17l-3 3h6' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/><path d='M13 6l5 5' stroke='#000' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>")}},
    };
    return table;
}

#undef SVG

}  // namespace

// An unknown symbol and one without a theme name both give an empty string, and icon() treats the
// two alike: eject gives media-eject, bolt gives nothing. A caller that has to know whether a
// symbol exists cannot learn it from here.
QString themeName(const QString& symbol) {
    const auto it = symbols().find(symbol);
    // Latin-1 is enough, as the theme names in the table are plain ASCII.
    return it == symbols().end() ? QString() : QString::fromLatin1(it->theme);
}

// Renders a symbol as a square picture, px wide in logical pixels. Nothing is cached: each call
// parses and draws the SVG anew. The result is fixed in colour and scale, so a widget that keeps
// it has to call again when its palette changes, as FolderIcon does, while IconButton simply asks
// at each paint. The alpha of colour applies to the whole drawing, its white parts included; an
// alpha in mark is ignored.
QPixmap tinted(const QString& symbol, const QColor& colour, int px, qreal scale, const std::optional<QColor>& mark) {
    const auto it = symbols().find(symbol);
    // The drawing is rendered at its size in device pixels and not enlarged afterwards, which
    // keeps its lines sharp: 13 at a scale of 1.5 is 19.5 and becomes 20. At least one pixel is
    // kept, because an image of size 0 is null and cannot be painted on.
    const int side = qMax(1, qRound(px * scale));
    // Has the alpha channel a symbol needs to lie on any ground, in the premultiplied form that
    // QPainter blends in directly.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels. Without this the drawing would stand on
    // whatever was in memory, and an unknown symbol would return just that.
    image.fill(Qt::transparent);
    // An unknown symbol still ends as a pixmap of the full size, only transparent, so callers can
    // place and draw it like any other.
    if (it == symbols().end()) {
        // A name with no drawing draws nothing: say so once, so a blank button is found.
        static QSet<QString> told;
        // An empty name passes in silence. Any other unknown name is reported the first time only,
        // which matters because paint code asks again at each repaint and icon() asks eight times
        // for one symbol: four sizes, each normal and disabled.
        if (!symbol.isEmpty() && !told.contains(symbol)) {
            told.insert(symbol);
            // The bytes from qPrintable() live until the end of this statement, long enough for
            // the message to be put together.
            qWarning("Look: no drawing for the symbol \"%s\"", qPrintable(symbol));
        }
    } else {
        // The drawing's black parts take the colour; its white parts (a mark on a disc) stay white,
        // or take the mark's colour.
        QByteArray svg(it->svg);
        // White is parked under a placeholder first, so that neither colour can be taken for the
        // other. With a white colour and a black mark, a disc's #000 becomes #ffffff, and only
        // then does the placeholder become #000000. Written in directly, the white disc would be
        // caught by a later search for #fff, or the black mark by the search for #000.
        if (mark) svg.replace("#fff", "@mark@");
        // This form of the name is a hash and six digits without alpha, which SVG can read. A
        // black colour puts in #000000, which starts with the text searched for, but the search
        // goes on behind it and does not match it again.
        svg.replace("#000", colour.name(QColor::HexRgb).toLatin1());
        // Filled in last, when no further search can hit the digits of the mark's colour.
        if (mark) svg.replace("@mark@", mark->name(QColor::HexRgb).toLatin1());
        // The renderer parses the text as it is now, so all replacing has to be done before this
        // line.
        QSvgRenderer renderer(svg);
        QPainter p(&image);
        // The colour's name carried no alpha, so the opacity is applied to the painter instead: a
        // colour from ink() at 0.6 is drawn at 0.6. Without this, secondary symbols would come out
        // at full strength.
        p.setOpacity(colour.alphaF());
        // With no target given the drawing is stretched over the whole image. Its view box and the
        // image are both square, so the proportions hold.
        renderer.render(&p);
    }
    // The painter went out of scope with the block above, so the drawing is finished before the
    // image is converted.
    QPixmap out = QPixmap::fromImage(image);
    // Marks the extra pixels as density and not as size: an image of 26 pixels at a scale of 2 is
    // shown 13 wide. Left out, symbols would grow with the screen's scale.
    out.setDevicePixelRatio(scale);
    return out;
}

// Gives the desktop theme's icon where the theme has one under the symbol's theme name, else the
// bundled drawing in the text colours in force at this call. Those pixmaps do not change
// afterwards, so an icon made before the desktop turned dark has to be asked for again. An unknown
// symbol gives an icon that is transparent at each of its sizes.
QIcon icon(const QString& symbol) {
    QIcon bundled;
    // The application's palette, as no widget is known here. A button with a palette of its own
    // gets its icon in the application's colours all the same.
    const QPalette palette = QGuiApplication::palette();
    const QColor colour = palette.color(QPalette::WindowText);
    // A button that can't be pressed shows the symbol in the palette's
    // disabled ink (the secondary ink when it gives none of its own): the
    // style's own greying keeps a light symbol light on a dark ground.
    const QColor given = palette.color(QPalette::Disabled, QPalette::WindowText);
    // A palette that gives disabled text the normal colour would make a disabled button look as if
    // it could be pressed; the secondary opacity then sets it apart, reaching the pixmap through
    // the painter's opacity in tinted(). With black text and grey disabled text the grey is used
    // as it is.
    const QColor disabled = given != colour ? given : ink(palette, secondary);
    // QIcon scales a pixmap down to the size asked for but not up, so a request beyond the largest
    // size gets the largest. Each size is rendered from the SVG itself and not resized from
    // another, which keeps the thin lines clear in the small ones.
    for (int px : {16, 24, 32, 48}) {
        bundled.addPixmap(tinted(symbol, colour, px));
        // With a disabled pixmap of its own for each size, the icon never has to fall back on one
        // the style makes from the normal pixmap.
        bundled.addPixmap(tinted(symbol, disabled, px), QIcon::Disabled);
    }
    const QString theme = themeName(symbol);
    // The bundled icon is complete before the theme is asked, because fromTheme() takes it as the
    // fallback for a name the theme lacks. When the theme does have the name, its icon comes in
    // its own colours, and neither colour nor disabled reaches it.
    return theme.isEmpty() ? bundled : QIcon::fromTheme(theme, bundled);
}

}  // namespace Look
