// Qt's own dialogs speak Russian once the program has installed Qt's translations.

#include "app/Qt_Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

class Test_Qt_Translations : public QObject
{
    Q_OBJECT

private slots:
    void standard_texts_are_russian()
    {
        // Before the translations are installed, the lookup gives back the source text unchanged.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QString("&Open"));
        // The test stops here if install reports that it loaded nothing.
        QVERIFY(Qt_Translations::install(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QString("&Открыть"));
        // The box is built after the install, so its standard button already takes the translated
        // text.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Отмена"));
    }
};

QTEST_MAIN(Test_Qt_Translations)
#include "test_qt_translations.moc"
