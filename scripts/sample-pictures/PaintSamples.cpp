// Paints the six pictures of the planning area's sample board (a coffee launch
// with an athlete) and writes them as small JPEG files into the given folder:
//   athlete-blue.jpg 176 × 220, athlete-profile-bw.jpg 146 × 220,
//   sachet-stirrer.jpg 146 × 220, glassware.jpg 146 × 220,
//   athlete-bowed-bw.jpg 146 × 220, hero-still.jpg 360 × 163.
// Everything is drawn here, with soft light and a little grain, so the board
// carries no photograph from anywhere else. Run by scripts/sample-pictures/paint.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>

namespace {

// A head and shoulders in profile facing right, `s` scaling a 100-unit figure
// whose chin sits near (cx, cy).
QPainterPath profile(double cx, double cy, double s) {
    // The outline starts at the lower back, goes up over the head, down the face and out to the
    // chest, and closeSubpath draws the flat bottom edge. Since y grows downwards, cy - 70 * s
    // lies above the chin. With profile(78, 112, 0.95) the start is (78 - 57, 112 + 114) = (21,
    // 226), below a canvas 220 high, so that bottom edge is out of the picture.
    QPainterPath p;
    p.moveTo(cx - 60 * s, cy + 120 * s);
    p.cubicTo(cx - 58 * s, cy + 70 * s, cx - 40 * s, cy + 40 * s, cx - 14 * s, cy + 30 * s);  // back of the shoulder
    p.lineTo(cx - 12 * s, cy + 8 * s);                                                           // neck, back
    p.cubicTo(cx - 40 * s, cy - 4 * s, cx - 44 * s, cy - 50 * s, cx - 22 * s, cy - 70 * s);      // back of the head
    p.cubicTo(cx - 4 * s, cy - 86 * s, cx + 26 * s, cy - 78 * s, cx + 30 * s, cy - 52 * s);      // crown to brow
    p.lineTo(cx + 38 * s, cy - 36 * s);                                                          // nose
    p.lineTo(cx + 31 * s, cy - 30 * s);
    p.cubicTo(cx + 34 * s, cy - 22 * s, cx + 30 * s, cy - 14 * s, cx + 26 * s, cy - 10 * s);     // lips
    p.cubicTo(cx + 24 * s, cy - 2 * s, cx + 14 * s, cy + 2 * s, cx + 6 * s, cy + 4 * s);         // chin
    p.lineTo(cx + 8 * s, cy + 26 * s);                                                           // throat
    p.cubicTo(cx + 30 * s, cy + 36 * s, cx + 52 * s, cy + 60 * s, cx + 58 * s, cy + 120 * s);    // chest
    p.closeSubpath();
    return p;
}

// Film grain, the same for every run.
void grain(QImage& image, int amount, quint32 seed) {
    // One number is drawn for each pixel, row by row, so the pattern depends on the seed, the
    // image's width and this loop order.
    QRandomGenerator gen(seed);
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs 32 bits to a pixel, which canvas() provides with Format_RGB32.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // bounded() leaves out its upper limit: an amount of 6 draws 0 to 12, which becomes -6
            // to 6. The three channels get the same shift, so the grain changes brightness and
            // hardly the hue.
            const int d = static_cast<int>(gen.bounded(2 * amount + 1)) - amount;
            const QRgb c = row[x];
            // Without the bounds a channel of 252 shifted by 6 would be 258, which does not fit in
            // its byte and would wrap to a dark value.
            row[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d, 255));
        }
    }
}

QImage greyed(const QImage& image) {
    // The copy shares its pixels with the source until scanLine() detaches it, so the caller's
    // image stays as it was.
    QImage out = image;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // qGray weighs the channels as (11r + 16g + 5b) / 32, so a pixel that is already grey
            // keeps its value.
            const int g = qGray(row[x]);
            row[x] = qRgb(g, g, g);
        }
    }
    return out;
}

QImage canvas(int w, int h) {
    // A new QImage holds undefined pixels until it is filled.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// A figure lit from one side: a dark body with a rim of light along the lit edge.
void figure(QPainter& p, const QPainterPath& body, const QColor& dark, const QColor& rim, const QPointF& light) {
    p.fillPath(body, dark);
    // The light is given in the same coordinates as the body, so a transform set on the painter
    // moves both together. The glow's reach follows the figure's size: at scale 0.95 the body is
    // 118 * 0.95 = 112 wide, and the light fades out about 101 from its centre.
    QRadialGradient glow(light, body.boundingRect().width() * 0.9);
    glow.setColorAt(0, rim);
    glow.setColorAt(1, Qt::transparent);
    p.save();
    // The clip keeps the glow off the background; restore() then lifts it for whatever is painted
    // next.
    p.setClipPath(body);
    p.fillRect(body.boundingRect(), glow);
    p.restore();
}

QImage athleteBlue() {
    QImage image = canvas(176, 220);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient back(QPointF(120, 70), 190);
    back.setColorAt(0, QColor(38, 86, 190));
    back.setColorAt(1, QColor(6, 18, 64));
    p.fillRect(image.rect(), back);
    // The light at (120, 80) sits just in front of the tip of the nose, which falls at about (114,
    // 78), so the face is the brightest part.
    figure(p, profile(78, 112, 0.95), QColor(18, 20, 30), QColor(236, 170, 120, 200), QPointF(120, 80));
    // Painting ends before grain() writes to the pixels directly.
    p.end();
    grain(image, 6, 1);
    return image;
}

QImage athleteProfileBw() {
    QImage image = canvas(146, 220);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 146, 220);
    back.setColorAt(0, QColor(200, 200, 200));
    back.setColorAt(1, QColor(90, 90, 90));
    p.fillRect(image.rect(), back);
    // Facing left: the figure mirrored.
    p.translate(146, 0);
    // With the translation before it, this maps x to 146 - x; the flip alone would put the figure
    // left of the image. The light at x = 40 lands at 106, on the back of the head.
    p.scale(-1, 1);
    figure(p, profile(70, 116, 0.85), QColor(28, 28, 28), QColor(240, 240, 240, 170), QPointF(40, 60));
    p.end();
    grain(image, 9, 2);
    return greyed(image);
}

QImage sachetStirrer() {
    QImage image = canvas(146, 220);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 220);
    back.setColorAt(0, QColor(226, 228, 226));
    back.setColorAt(1, QColor(176, 182, 184));
    p.fillRect(image.rect(), back);
    // The stirrer: a white plate on a grey body.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 74, 80));
    // The body is painted first, so the plate, which reaches down to 182, covers its top edge at
    // 178.
    p.drawRoundedRect(QRectF(22, 178, 102, 34), 5, 5);
    p.setBrush(QColor(236, 236, 234));
    p.drawRoundedRect(QRectF(18, 168, 110, 14), 4, 4);
    p.setBrush(QColor(120, 200, 140));
    p.drawEllipse(QRectF(104, 192, 8, 8));
    // The beaker, with coffee swirling in it.
    QPainterPath glass;
    // The path is left open at the top: filling closes it by itself, while the stroke further down
    // draws no line across the rim.
    glass.moveTo(40, 96);
    glass.lineTo(40, 164);
    glass.quadTo(40, 168, 44, 168);
    glass.lineTo(102, 168);
    glass.quadTo(106, 168, 106, 164);
    glass.lineTo(106, 96);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(glass);
    QLinearGradient coffee(0, 128, 0, 168);
    coffee.setColorAt(0, QColor(150, 92, 50));
    coffee.setColorAt(1, QColor(70, 38, 20));
    p.setBrush(coffee);
    // The coffee stays one unit inside the glass walls at 40 and 106, and the ellipse after it
    // straddles its top edge to look like a surface seen from above.
    p.drawRect(QRectF(41, 128, 64, 39));
    p.setBrush(QColor(196, 140, 96));
    p.drawEllipse(QRectF(41, 124, 64, 9));
    p.setPen(QPen(QColor(255, 255, 255, 190), 1.5));
    p.setBrush(Qt::NoBrush);
    // The same outline is drawn again over the coffee, so that the walls and the tick marks stay
    // visible in front of it.
    p.drawPath(glass);
    for (int tick = 0; tick < 4; ++tick) p.drawLine(QPointF(44, 108 + tick * 14), QPointF(52, 108 + tick * 14));
    // The sachet, tilted, pouring a stream of grounds.
    p.save();
    p.translate(92, 44);
    // Turning after the translation pivots the sachet on (92, 44). Its lower end, (0, 22) here,
    // lands at about (80, 63), just above where the stream begins.
    p.rotate(32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 40, 36));
    p.drawRoundedRect(QRectF(-16, -30, 32, 52), 3, 3);
    p.setBrush(QColor(250, 236, 220));
    p.drawRect(QRectF(-16, -8, 32, 9));
    p.restore();
    p.setPen(Qt::NoPen);
    QLinearGradient stream(0, 70, 0, 126);
    stream.setColorAt(0, QColor(110, 64, 36));
    stream.setColorAt(1, QColor(110, 64, 36, 90));
    p.setBrush(stream);
    QPainterPath pour;
    // These are image coordinates again, after restore(). The stream ends at y = 126, within the
    // coffee's surface ellipse.
    pour.moveTo(78, 66);
    pour.cubicTo(74, 86, 72, 104, 72, 126);
    pour.lineTo(76, 126);
    pour.cubicTo(77, 104, 79, 86, 84, 68);
    pour.closeSubpath();
    p.drawPath(pour);
    p.end();
    grain(image, 5, 3);
    return image;
}

QImage glassware() {
    QImage image = canvas(146, 220);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 220);
    back.setColorAt(0, QColor(214, 222, 226));
    back.setColorAt(0.7, QColor(190, 200, 206));
    // Two stops so close together make an edge instead of a blend: the table begins between y =
    // 154 and 156.
    back.setColorAt(0.71, QColor(150, 156, 160));
    back.setColorAt(1, QColor(120, 126, 130));
    p.fillRect(image.rect(), back);
    // `level` is the filled share of the outline's height, from 0 to 1, measured from the bottom.
    const auto vessel = [&p](const QPainterPath& outline, double level, const QColor& liquid) {
        const QRectF box = outline.boundingRect();
        p.save();
        p.setClipPath(outline);
        // For the flask, 72 to 178 high at level 0.35, the liquid starts at 72 + 106 * 0.65 =
        // 140.9. The rectangle runs on below the vessel, and the clip cuts it to the outline.
        p.fillRect(QRectF(box.left(), box.top() + box.height() * (1 - level), box.width(), box.height()), liquid);
        p.restore();
        p.setPen(QPen(QColor(255, 255, 255, 210), 1.6));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawPath(outline);
        p.setPen(QPen(QColor(255, 255, 255, 120), 2.5));
        p.drawLine(QPointF(box.left() + 4, box.top() + 10), QPointF(box.left() + 4, box.bottom() - 12));
    };
    QPainterPath flask;  // a conical flask
    flask.moveTo(58, 72);
    flask.lineTo(58, 104);
    flask.lineTo(28, 172);
    flask.quadTo(26, 178, 32, 178);
    flask.lineTo(96, 178);
    flask.quadTo(102, 178, 100, 172);
    flask.lineTo(70, 104);
    flask.lineTo(70, 72);
    flask.closeSubpath();
    vessel(flask, 0.35, QColor(168, 108, 60, 200));
    QPainterPath beaker;
    // All three vessels stand on y = 178. The beaker begins at x = 90, over the flask's right
    // foot, so being painted later puts it in front.
    beaker.addRoundedRect(QRectF(90, 116, 40, 62), 3, 3);
    vessel(beaker, 0.5, QColor(236, 210, 170, 180));
    QPainterPath tube;
    tube.addRoundedRect(QRectF(14, 96, 12, 82), 6, 6);
    vessel(tube, 0.6, QColor(120, 70, 40, 210));
    p.end();
    grain(image, 5, 4);
    return image;
}

QImage athleteBowedBw() {
    QImage image = canvas(146, 220);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient back(QPointF(73, 40), 200);
    back.setColorAt(0, QColor(150, 150, 150));
    back.setColorAt(1, QColor(30, 30, 30));
    p.fillRect(image.rect(), back);
    // Head bowed: the profile turned down towards the chest.
    p.translate(70, 120);
    // A positive angle turns clockwise on screen, which lowers a face looking right. The figure is
    // built around (0, 0), so it pivots near its chin, at (70, 120), and the light moves with it
    // to about (112, 51).
    p.rotate(24);
    figure(p, profile(0, 0, 0.85), QColor(18, 18, 18), QColor(220, 220, 220, 150), QPointF(10, -80));
    p.end();
    grain(image, 10, 5);
    return greyed(image);
}

QImage heroStill() {
    QImage image = canvas(360, 163);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 360, 163);
    wall.setColorAt(0, QColor(196, 182, 166));
    wall.setColorAt(1, QColor(140, 126, 112));
    p.fillRect(image.rect(), wall);
    QRadialGradient sun(QPointF(250, 20), 160);
    sun.setColorAt(0, QColor(255, 236, 206, 150));
    sun.setColorAt(1, Qt::transparent);
    // The sunlight is translucent even at its centre and ends 160 from it, so the wall's own
    // gradient shows through.
    p.fillRect(image.rect(), sun);
    // Looking upwards: the profile tipped back.
    p.translate(170, 104);
    // A negative angle turns anticlockwise, lifting the face.
    p.rotate(-22);
    figure(p, profile(0, 0, 0.8), QColor(40, 30, 26), QColor(255, 210, 160, 190), QPointF(40, -70));
    p.end();
    grain(image, 5, 6);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // This has to be set before the application object is built, which is when Qt picks its
    // platform; "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication has taken the options it knows out of argc and argv. A wrong
    // call returns 2, a failed write 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // All six pictures are painted here, before the first one is written.
    const std::pair<const char*, QImage> pictures[] = {
        {"athlete-blue.jpg", athleteBlue()},   {"athlete-profile-bw.jpg", athleteProfileBw()},
        {"sachet-stirrer.jpg", sachetStirrer()}, {"glassware.jpg", glassware()},
        {"athlete-bowed-bw.jpg", athleteBowedBw()}, {"hero-still.jpg", heroStill()},
    };
    for (const auto& [name, image] : pictures) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
        // save() does not create the folder, so a missing one fails here. The first failure ends
        // the run, and pictures already written stay.
        if (!image.save(path, "JPEG", 82)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
