/*
 * Checks that ZeUpper() turns text into capitals by the rules of the default QLocale, which each
 * row sets before the call.
 */
#include "zeglobal.h"

#include <QtTest>


// Captions shown in capitals follow the user's language.
class TestUpper : public QObject
{
    Q_OBJECT

private slots:
    // The default locale belongs to the whole process, so it is put back after each row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void capitalsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("English") << "en_GB" << "Light microscope" << "LIGHT MICROSCOPE";
        QTest::newRow("Turkish dotted i") << "tr_TR" << QString::fromUtf8("Işık mikroskobu")
                                          << QString::fromUtf8("IŞIK MİKROSKOBU");
        // ß becomes SS, so 7 letters turn into 8.
        QTest::newRow("German sharp s") << "de_DE" << QString::fromUtf8("Maßstab")
                                        << QString::fromUtf8("MASSSTAB");
    }
    void capitalsFollowTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(ZeUpper(text), upper);
    }
};

QTEST_APPLESS_MAIN(TestUpper)
#include "tst_upper.moc"
