// Draws the program's pictures (icons/ and images/) once; the PNGs are committed beside it.
//
//   g++ -std=c++17 -fPIC images/draw_pictures.cpp -o /tmp/draw_pictures \
//       $(pkg-config --cflags --libs Qt5Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/draw_pictures .      (from the repository root)

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>

namespace {

// The folder all pictures are written under; set by main before the first save.
QString root;

// Draws one picture into a w by h image cleared to background (transparent unless given) and
// writes it as a PNG at root/relative, creating folders as needed. A failed write is reported on
// stderr and the remaining pictures are still drawn.
void save(const QString &relative, int w, int h, const std::function<void(QPainter &)> &draw,
          QColor background = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    // The painter is ended before saving so that every stroke is in the image.
    p.end();
    const QString path = root + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QPolygonF bolt(qreal x, qreal y, qreal s)
{
    // a lightning bolt in a box of s x s at (x, y)
    QPolygonF poly;
    poly << QPointF(0.58, 0.00) << QPointF(0.18, 0.56) << QPointF(0.45, 0.56)
         << QPointF(0.36, 1.00) << QPointF(0.82, 0.40) << QPointF(0.54, 0.40)
         << QPointF(0.66, 0.00);
    // Scales the unit-square outline into place: bolt(12, 8, 48) puts the first point at (12 +
    // 0.58*48, 8) = (39.84, 8).
    for (QPointF &pt : poly)
        pt = QPointF(x + pt.x() * s, y + pt.y() * s);
    return poly;
}

// Drawn on a 20 by 20 grid: two quadratic curves from (2,10) to (18,10) make the outline, with a
// pupil of radius 3.2 and a small highlight.
void eye(QPainter &p, bool crossed)
{
    const QColor ink(70, 78, 88);
    QPainterPath outline;
    outline.moveTo(2, 10);
    outline.quadTo(10, 2, 18, 10);
    outline.quadTo(10, 18, 2, 10);
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(10, 10), 3.2, 3.2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11, 9), 1.0, 1.0);
    if (crossed) {
        // A wide white stroke under a thin dark one leaves a clear gap around the slash where it
        // crosses the outline.
        p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 16), QPointF(16, 4));
        p.setPen(QPen(ink, 1.7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 16), QPointF(16, 4));
    }
}

// Fills a 14-pixel disc with a darker rim on a 16 by 16 grid, then leaves a round-capped white pen
// and no brush, so the caller's lines come out as white marks.
void state_disc(QPainter &p, QColor fill)
{
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// A filled white 7-point arrow with no pen, its tip at y 3.5 when up and at y 12.5 when down.
void arrow(QPainter &p, bool up)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPolygonF poly;
    if (up)
        poly << QPointF(8, 3.5) << QPointF(12, 8) << QPointF(9.4, 8) << QPointF(9.4, 12.5)
             << QPointF(6.6, 12.5) << QPointF(6.6, 8) << QPointF(4, 8);
    else
        poly << QPointF(8, 12.5) << QPointF(12, 8) << QPointF(9.4, 8) << QPointF(9.4, 3.5)
             << QPointF(6.6, 3.5) << QPointF(6.6, 8) << QPointF(4, 8);
    p.drawPolygon(poly);
}

// A rounded box with centred text; the pen is set again before the text so the label does not use
// the 2-pixel border pen.
void box(QPainter &p, const QRectF &r, const QString &text, QColor fill)
{
    p.setPen(QPen(QColor(40, 60, 80), 2));
    p.setBrush(fill);
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QColor(30, 40, 50));
    p.drawText(r, Qt::AlignCenter, text);
}

// The scheme on 320 by 196: mains on the left, stacked rectifier modules, and the vertical DC bus
// at x 176 feeding the load above and the battery through its contactor below, with ground at the
// bottom. ac colours the mains side and labels, dc the direct-current wiring.
void scheme(QPainter &p)
{
    const QColor ac(40, 60, 80);
    const QColor dc(25, 110, 60);
    QFont font("DejaVu Sans", 8, QFont::Bold);
    p.setFont(font);

    // mains
    p.setPen(QPen(ac, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(34, 70), 20, 20);
    QPainterPath sine;
    sine.moveTo(22, 70);
    sine.cubicTo(26, 58, 30, 58, 34, 70);
    sine.cubicTo(38, 82, 42, 82, 46, 70);
    p.setBrush(Qt::NoBrush);
    p.drawPath(sine);
    p.drawText(QRectF(4, 96, 60, 14), Qt::AlignCenter, "~ 380 В");
    p.drawLine(54, 70, 82, 70);

    // rectifier modules
    for (int i = 2; i >= 0; --i) {
        const QRectF r(84 + i * 6, 44 - i * 6, 64, 52);
        p.setPen(QPen(ac, 2));
        p.setBrush(QColor(226, 236, 244));
        p.drawRoundedRect(r, 3, 3);
    }
    const QRectF front(84, 44, 64, 52);
    p.setPen(QPen(ac, 1.5));
    // Diagonal from 4 pixels inside the bottom-left corner of the front module to 4 inside its
    // top-right.
    p.drawLine(front.bottomLeft() + QPointF(4, -4), front.topRight() + QPointF(-4, 4));
    QPainterPath s2;
    s2.moveTo(90, 58);
    s2.cubicTo(93, 51, 96, 51, 99, 58);
    s2.cubicTo(102, 65, 105, 65, 108, 58);
    p.drawPath(s2);
    p.setPen(QPen(dc, 1.5));
    p.drawLine(QPointF(126, 84), QPointF(142, 84));
    p.drawLine(QPointF(126, 88), QPointF(130, 88));
    p.drawLine(QPointF(134, 88), QPointF(138, 88));
    p.setPen(ac);
    p.drawText(QRectF(78, 100, 80, 14), Qt::AlignCenter, "ДЗУ");

    // DC bus
    p.setPen(QPen(dc, 3));
    p.drawLine(148, 70, 176, 70);
    p.drawLine(176, 22, 176, 160);

    // load
    p.setPen(QPen(dc, 2));
    p.drawLine(176, 40, 236, 40);
    box(p, QRectF(236, 24, 74, 32), "Нагрузка", QColor(255, 244, 214));

    // contactor of the battery
    p.setPen(QPen(dc, 2));
    // The line breaks between x 206 and 226, and the slanted segment shows the contactor open.
    p.drawLine(176, 130, 206, 130);
    p.drawLine(206, 130, 222, 120);
    p.drawLine(226, 130, 240, 130);
    p.drawText(QRectF(196, 134, 40, 14), Qt::AlignCenter, "BLVD");

    // battery
    p.setPen(QPen(dc, 2));
    // Three cells 20 apart, each a thin plate with a thick plate 8 to its right; the pen goes back
    // to width 2 after each thick plate, and only the first two cells get a link to the next.
    for (int i = 0; i < 3; ++i) {
        const qreal x = 246 + i * 20;
        p.drawLine(QPointF(x, 116), QPointF(x, 144));
        p.setPen(QPen(dc, 4));
        p.drawLine(QPointF(x + 8, 122), QPointF(x + 8, 138));
        p.setPen(QPen(dc, 2));
        if (i < 2)
            p.drawLine(QPointF(x + 8, 130), QPointF(x + 20, 130));
    }
    p.setPen(ac);
    p.drawText(QRectF(236, 148, 80, 14), Qt::AlignCenter, "АБ");

    // ground
    p.setPen(QPen(ac, 2));
    // The bus runs down to y 178, over three bars narrowing from 24 to 8 pixels wide.
    p.drawLine(176, 160, 176, 178);
    p.drawLine(164, 178, 188, 178);
    p.drawLine(168, 183, 184, 183);
    p.drawLine(172, 188, 180, 188);
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before fonts and text are used; the root is the first argument
    // or else the current folder.
    QGuiApplication app(argc, argv);
    root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    save("icons/win_icon.png", 64, 64, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 64);
        g.setColorAt(0, QColor(52, 120, 170));
        g.setColorAt(1, QColor(28, 74, 118));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        p.setBrush(QColor(255, 214, 64));
        p.drawPolygon(bolt(12, 8, 48));
    });

    // eye_1 is the crossed eye and eye_2 the open one.
    save("icons/eye_1.png", 20, 20, [](QPainter &p) { eye(p, true); });
    save("icons/eye_2.png", 20, 20, [](QPainter &p) { eye(p, false); });

    save("images/zelmor_logo.png", 170, 56, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(28, 74, 118));
        p.drawRoundedRect(QRectF(4, 8, 40, 40), 8, 8);
        p.setBrush(QColor(255, 214, 64));
        p.drawPolygon(bolt(8, 12, 32));
        QFont font("DejaVu Sans", 17, QFont::Bold);
        font.setLetterSpacing(QFont::PercentageSpacing, 108);
        p.setFont(font);
        p.setPen(QColor(28, 74, 118));
        p.drawText(QRectF(50, 6, 118, 30), Qt::AlignLeft | Qt::AlignVCenter, "ZELMOR");
        QFont small("DejaVu Sans", 7);
        p.setFont(small);
        p.setPen(QColor(80, 96, 110));
        p.drawText(QRectF(51, 32, 118, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   "DC POWER SYSTEMS");
    });

    save("images/monitoring_pic.png", 24, 24, [](QPainter &p) {
        p.setPen(QPen(QColor(40, 60, 80), 1.6));
        p.setBrush(QColor(235, 244, 250));
        p.drawRoundedRect(QRectF(2, 3, 20, 14), 2, 2);
        p.drawLine(QPointF(12, 17), QPointF(12, 20));
        p.drawLine(QPointF(7, 21), QPointF(17, 21));
        p.setPen(QPen(QColor(25, 140, 70), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF pulse;
        pulse << QPointF(4, 11) << QPointF(8, 11) << QPointF(10, 6) << QPointF(13, 14)
              << QPointF(15, 9) << QPointF(20, 9);
        p.drawPolyline(pulse);
    });

    // The only picture drawn on an opaque white background.
    save("images/scheme_pict.png", 320, 196, scheme, Qt::white);

    save("images/save_folder.png", 24, 24, [](QPainter &p) {
        p.setPen(QPen(QColor(150, 110, 20), 1.2));
        p.setBrush(QColor(246, 204, 92));
        QPainterPath folder;
        folder.moveTo(2, 6);
        folder.lineTo(9, 6);
        folder.lineTo(11, 8);
        folder.lineTo(22, 8);
        folder.lineTo(22, 20);
        folder.lineTo(2, 20);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 170));
        QPolygonF down;
        down << QPointF(12, 19) << QPointF(17, 13.5) << QPointF(13.6, 13.5)
             << QPointF(13.6, 9.5) << QPointF(10.4, 9.5) << QPointF(10.4, 13.5)
             << QPointF(7, 13.5);
        p.drawPolygon(down);
    });

    // The five 16-pixel state marks share state_disc and differ only in colour and symbol: a
    // check, down and up arrows, a bar with a dot, and a cross.
    save("images/skeb_state_ok.png", 16, 16, [](QPainter &p) {
        state_disc(p, QColor(46, 160, 67));
        p.drawPolyline(QPolygonF() << QPointF(4.5, 8.2) << QPointF(7, 10.8) << QPointF(11.5, 5.5));
    });
    save("images/skeb_state_v_low.png", 16, 16, [](QPainter &p) {
        state_disc(p, QColor(40, 110, 200));
        arrow(p, false);
    });
    save("images/skeb_state_v_high.png", 16, 16, [](QPainter &p) {
        state_disc(p, QColor(225, 130, 20));
        arrow(p, true);
    });
    save("images/skeb_state_overheat.png", 16, 16, [](QPainter &p) {
        state_disc(p, QColor(210, 60, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(6.8, 3, 2.4, 7), 1.2, 1.2);
        p.drawEllipse(QPointF(8, 11), 2.4, 2.4);
    });
    save("images/skeb_state_err.png", 16, 16, [](QPainter &p) {
        state_disc(p, QColor(120, 120, 120));
        p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
        p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
    });
    // Returns 0 even when a save failed; failures show only on stderr.
    return 0;
}
