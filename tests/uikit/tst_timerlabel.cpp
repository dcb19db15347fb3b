/*
 * Checks a label that counts seconds and shows them as hours, minutes and seconds. formatTime is
 * tested alone with a table; the other tests start the label, drive its onTimeout slot by hand,
 * and look at its text, its count and its child QTimer. One test waits for a real tick.
 */
#include "zetimerlabel.h"

#include <QTimer>
#include <QtTest>

class TestTimerLabel : public QObject
{
    Q_OBJECT
private slots:
    // The rows sit on both sides of each carry. Hours have at least two digits and no upper limit:
    // 360000 s gives 100:00:00. The last row, 3600000059 s, is more than a signed 32-bit integer
    // holds.
    void formatTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("nine") << qint64(9) << "00:00:09";
        QTest::newRow("ten") << qint64(10) << "00:00:10";
        QTest::newRow("59") << qint64(59) << "00:00:59";
        QTest::newRow("60") << qint64(60) << "00:01:00";
        QTest::newRow("61") << qint64(61) << "00:01:01";
        QTest::newRow("3599") << qint64(3599) << "00:59:59";
        QTest::newRow("3600") << qint64(3600) << "01:00:00";
        QTest::newRow("3661") << qint64(3661) << "01:01:01";
        QTest::newRow("36000") << qint64(36000) << "10:00:00";
        QTest::newRow("360000") << qint64(360000) << "100:00:00";
        QTest::newRow("beyond 32 bits") << qint64(3600) * 1000000 + 59 << "1000000:00:59";
    }

    void formatTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ZeTimerLabel::formatTime(seconds), text);
    }

    void countsTicksAndRestarts()
    {
        ZeTimerLabel label;
        QCOMPARE(label.text(), QString());
        label.start();
        // A second start must reuse or replace the timer; two timers would count twice as fast.
        label.start();
        QList<QTimer*> timers = label.findChildren<QTimer*>();
        QCOMPARE(timers.size(), 1);
        QVERIFY(timers[0]->isActive());
        QCOMPARE(timers[0]->interval(), 1000);
        QCOMPARE(label.text(), QString("00:00:00"));

        // Calling the slot directly passes 61 seconds at once. No event loop runs meanwhile, so
        // real ticks cannot add to the count.
        for (int i = 0; i < 61; ++i)
            label.onTimeout();
        QCOMPARE(label.text(), QString("00:01:01"));

        // Starting while running goes back to zero.
        label.start();
        QCOMPARE(label.seconds(), 0LL);
        QCOMPARE(label.findChildren<QTimer*>().size(), 1);
        label.onTimeout();
        QCOMPARE(label.text(), QString("00:00:01"));
    }

    void stop()
    {
        ZeTimerLabel label;
        label.stop();  // stopped already: only the text
        QCOMPARE(label.text(), QString("00:00:00"));
        QVERIFY(label.findChildren<QTimer*>().isEmpty());

        label.start();
        label.onTimeout();
        label.onTimeout();
        label.stop();
        QCOMPARE(label.text(), QString("00:00:00"));
        QCOMPARE(label.seconds(), 0LL);
        QVERIFY(!label.isRunning());
        // Checked without an event loop in between, so the timer must be gone once stop returns.
        QVERIFY(label.findChildren<QTimer*>().isEmpty());
    }

    void realTickArrives()
    {
        ZeTimerLabel label;
        label.start();
        // The interval is 1 s; the 5 s limit leaves room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(label.text(), QString("00:00:01"), 5000);
        label.stop();
    }
};

QTEST_MAIN(TestTimerLabel)
#include "tst_timerlabel.moc"
