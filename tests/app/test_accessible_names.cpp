// Every editor, check box and button of the window has an accessible name (its label as buddy,
// its own text, or the label's text set as its name) and is reachable from the window through
// the accessibility tree, so that a screen reader can read the window and an accessibility
// tool can drive it.

#include "Window_Views.h"

#include "app/Font_Setup.h"
#include "widgets/Accessible_Names.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QtTest>

namespace {

bool is_control(const QWidget *w)
{
    // Qt's own parts of its widgets (calendar navigation, table corner, menu bar extension)
    if (w->objectName().startsWith(QLatin1String("qt_"))
        || qstrcmp(w->metaObject()->className(), "QTableCornerButton") == 0)
        return false;
    return Accessible_Names::is_control(w);
}

// the name a screen reader announces, when it comes from the control itself: its accessible
// name, a label that has it as buddy beside it, a button's own text (a combo box's current text or
// a group box title is no name of the control)
QString own_name(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    const QString announced = face ? face->text(QAccessible::Name).trimmed() : QString();
    bool named = !w->accessibleName().trimmed().isEmpty();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        named |= !button->text().trimmed().isEmpty();
    if (QWidget *parent = w->parentWidget()) {
        for (QObject *o : parent->children()) {
            auto *label = qobject_cast<QLabel *>(o);
            named |= label && label->buddy() == w && !label->text().trimmed().isEmpty();
        }
    }
    return named ? announced : QString();
}

void reach(QAccessibleInterface *face, QSet<QObject *> &reached, int depth = 0)
{
    if (!face || depth > 60)
        return;
    if (QObject *o = face->object())
        reached.insert(o);
    for (int i = 0; i < face->childCount(); ++i)
        reach(face->child(i), reached, depth + 1);
}

QString where(QWidget *w)
{
    QStringList chain;
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        QString part = QString::fromLatin1(p->metaObject()->className());
        if (!p->objectName().isEmpty())
            part += QLatin1Char('#') + p->objectName();
        chain.prepend(part);
    }
    return chain.join(QLatin1Char('/'));
}

}

class Test_Accessible_Names : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Font_Setup::install();
    }

    void every_control_named_and_reachable()
    {
        Window_Views views;
        MainWindow &w = views.window;
        QSet<QObject *> reached;
        reach(QAccessible::queryAccessibleInterface(&w), reached);

        QStringList unnamed;
        QStringList unreachable;
        int controls = 0;
        for (QWidget *c : w.findChildren<QWidget *>()) {
            if (!is_control(c) || c->window() != &w)
                continue;
            ++controls;
            if (own_name(c).isEmpty())
                unnamed << where(c);
            if (!reached.contains(c))
                unreachable << where(c) + QStringLiteral(" \"") + own_name(c) + QLatin1Char('"');
        }
        for (const QString &line : qAsConst(unnamed))
            qWarning("no name: %s", qPrintable(line));
        for (const QString &line : qAsConst(unreachable))
            qWarning("not reachable: %s", qPrintable(line));
        qInfo("%d controls, %d without a name, %d not reachable", controls, int(unnamed.size()),
              int(unreachable.size()));
        QVERIFY(controls > 0);
        QVERIFY2(unnamed.isEmpty() && unreachable.isEmpty(), "listed above");
    }
};

QTEST_MAIN(Test_Accessible_Names)
#include "test_accessible_names.moc"
