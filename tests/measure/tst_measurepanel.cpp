#include "zefont.h"
#include "zemeasurepanel.h"
#include "zemeasurestyle.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// The measurement panel passes its style widgets' choices on and remembers
// them; values pushed in from outside are remembered without a signal.
class TestMeasurePanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ZeFont::instance().init(); }

    void startsEmptyAndExpanded()
    {
        ZeMeasurePanel panel;
        QVERIFY(panel.isExpanded());
        QVERIFY(!panel.curColor.isValid());
        QCOMPARE(panel.curLineStyle, 0);
        QCOMPARE(panel.curLineWidth, 0);
        QCOMPARE(panel.curFontFamily, 0);
        QCOMPARE(panel.curFontSize, 0);
        QCOMPARE(panel.curFlexPanel, FLEX_NONE);
        QVERIFY(panel.colorWidget && panel.lineStyleWidget && panel.lineWidthWidget && panel.fontWidget);
        QVERIFY(panel.isAncestorOf(panel.colorWidget));
    }

    void choicesArePassedOnAndRemembered()
    {
        ZeMeasurePanel panel;
        QSignalSpy color(&panel, &ZeMeasurePanel::colorChanged);
        QSignalSpy style(&panel, &ZeMeasurePanel::lineStyleChanged);
        QSignalSpy width(&panel, &ZeMeasurePanel::lineWidthChanged);
        QSignalSpy family(&panel, &ZeMeasurePanel::fontFamilyChanged);
        QSignalSpy size(&panel, &ZeMeasurePanel::fontSizeChanged);

        emit panel.colorWidget->colorChanged(QColor("blue"));
        emit panel.lineStyleWidget->styleChanged(2);
        emit panel.lineWidthWidget->widthChanged(7);
        emit panel.fontWidget->familyChanged(3);
        emit panel.fontWidget->sizeChanged(24);
        QCOMPARE(color.count(), 1);
        QCOMPARE(color.first().first().value<QColor>(), QColor("blue"));
        QCOMPARE(style.first().first().toInt(), 2);
        QCOMPARE(width.first().first().toInt(), 7);
        QCOMPARE(family.first().first().toInt(), 3);
        QCOMPARE(size.first().first().toInt(), 24);
        QCOMPARE(panel.curColor, QColor("blue"));
        QCOMPARE(panel.curLineStyle, 2);
        QCOMPARE(panel.curLineWidth, 7);
        QCOMPARE(panel.curFontFamily, 3);
        QCOMPARE(panel.curFontSize, 24);

        // Values from the selected shape come in silently.
        panel.setCurColor(QColor("green"));
        panel.setCurLineStyle(1);
        panel.setCurLineWidth(5);
        panel.setCurFontSize(30);
        QCOMPARE(panel.curColor, QColor("green"));
        QCOMPARE(panel.curLineStyle, 1);
        QCOMPARE(panel.curLineWidth, 5);
        QCOMPARE(panel.curFontSize, 30);
        QCOMPARE(color.count() + style.count() + width.count() + size.count(), 4);
    }

    void flexAreaKeepsItsChoice()
    {
        ZeMeasurePanel panel;
        panel.setCurFlexPanel(FLEX_BORDER);
        QCOMPARE(panel.curFlexPanel, FLEX_BORDER);
        panel.setCurFlexPanel(FLEX_BORDER);
        QCOMPARE(panel.curFlexPanel, FLEX_BORDER);
        panel.setCurFlexPanel(FLEX_NONE);
        QCOMPARE(panel.curFlexPanel, FLEX_NONE);
        QCOMPARE(panel.flexLayout->count(), 0);
    }
};

QTEST_MAIN(TestMeasurePanel)
#include "tst_measurepanel.moc"
