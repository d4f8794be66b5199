// A picture label draws what QLabel draws, enabled or greyed, and greys each picture once.
#include "widgets/Picture_Label.h"

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QtTest>

namespace {

// counts the greyed pictures the style is asked for
class Counting_Style : public QProxyStyle
{
public:
    // Each time the style is asked for a greyed picture this goes up by one; other modes pass
    // through without being counted.
    int greyed = 0;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap,
                                const QStyleOption *option) const override
    {
        if (mode == QIcon::Disabled)
            ++const_cast<Counting_Style *>(this)->greyed;
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    }
};

// The picture is lopsided so that any shift shows in the pixels: a transparent 2-pixel border, a
// filled body and a blue strip across the top left half. For 40x30 that is a 36x26 fill at (2,2)
// and a 20x3 strip at the origin.
QPixmap picture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(2, 2, width - 4, height - 4, colour);
    painter.fillRect(0, 0, width / 2, 3, Qt::blue);
    // The painter is ended before the image becomes a pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

QImage drawn(QLabel &label)
{
    // Both grabs are brought to one format, so QCOMPARE on the images compares pixels and not
    // storage formats.
    return label.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class Test_Picture_Label : public QObject
{
    Q_OBJECT
private slots:
    void draws_as_a_label_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QSize>("size");
        // The rows cover enabled and disabled drawing, a label larger than its picture, a frame, a
        // margin and a far-corner alignment, each of which moves where the picture lands.
        QTest::newRow("enabled") << true << int(QFrame::NoFrame) << 0 << int(Qt::AlignLeft | Qt::AlignVCenter) << QSize(40, 30);
        QTest::newRow("disabled, its own size") << false << int(QFrame::NoFrame) << 0 << int(Qt::AlignLeft | Qt::AlignVCenter) << QSize(40, 30);
        QTest::newRow("disabled, larger, centred") << false << int(QFrame::NoFrame) << 0 << int(Qt::AlignCenter) << QSize(70, 50);
        QTest::newRow("disabled, framed, margin, bottom right") << false << int(QFrame::Box | QFrame::Plain) << 3 << int(Qt::AlignRight | Qt::AlignBottom) << QSize(60, 45);
    }
    void draws_as_a_label()
    {
        QFETCH(bool, enabled);
        QFETCH(int, frame);
        QFETCH(int, margin);
        QFETCH(int, alignment);
        QFETCH(QSize, size);
        QLabel plain;
        Picture_Label ours;
        // Both labels get the same settings in the same order, so any difference in their grabs
        // comes from how each draws.
        for (QLabel *label : {static_cast<QLabel *>(&plain), static_cast<QLabel *>(&ours)}) {
            label->setPixmap(picture(40, 30, Qt::red));
            label->setFrameStyle(frame);
            label->setMargin(margin);
            label->setAlignment(Qt::Alignment(alignment));
            label->setFixedSize(size);
            label->setEnabled(enabled);
        }
        QCOMPARE(drawn(ours), drawn(plain));
    }

    void greys_each_picture_once()
    {
        Counting_Style style;
        QWidget page;
        page.setStyle(&style);
        auto *label = new Picture_Label(&page);
        // The label and the reference both use the counting style, so every greying request they
        // make is counted.
        label->setStyle(&style);
        label->setPixmap(picture(40, 30, Qt::red));
        label->setFixedSize(40, 30);
        // Disabling the page disables the label inside it, so the label draws greyed.
        page.setEnabled(false);
        QLabel reference;
        reference.setStyle(&style);
        reference.setFixedSize(40, 30);

        const QImage first = drawn(*label);
        drawn(*label);
        drawn(*label);
        // Three draws of one picture request only one greying, so the greyed result is kept and
        // reused.
        QCOMPARE(style.greyed, 1);

        // a new picture is greyed anew, and drawn as QLabel draws it
        label->setPixmap(picture(40, 30, Qt::green));
        const QImage second = drawn(*label);
        QCOMPARE(style.greyed, 2);
        QVERIFY(second != first);
        reference.setPixmap(picture(40, 30, Qt::green));
        reference.setEnabled(false);
        QCOMPARE(second, drawn(reference));

        // enabled again: the picture as it is, nothing greyed
        page.setEnabled(true);
        // The count is taken after the reference has been greyed, so only the label's enabled draw
        // is checked for greying.
        const int before = style.greyed;
        reference.setEnabled(true);
        QCOMPARE(drawn(*label), drawn(reference));
        QCOMPARE(style.greyed, before);
        // The page goes back to the application style; the label keeps the counting style, which
        // was declared first and so outlives the page.
        page.setStyle(nullptr);
    }
};

QTEST_MAIN(Test_Picture_Label)
#include "test_picture_label.moc"
