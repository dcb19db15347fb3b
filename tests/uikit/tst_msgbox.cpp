/*
 * Runs a message box through its button choices, its ways of closing and the wrapping of its text.
 * The caller picks buttons with a bit mask, and the bit of a button is also its id and the result
 * of the modal call. Helpers find the buttons and the text label among the children of the box.
 * Layout tests show the box without blocking, while the result tests act on it from a timer that
 * fires inside its modal loop.
 */
#include "zebutton.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemsgbox.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>

namespace {

// The box's buttons from left to right.
QList<ZeButton*> buttonsOf(const ZeMsgBox& box)
{
    // x() counts from the parent, so this order holds for buttons that share one parent, and only
    // after the box has been laid out.
    QList<ZeButton*> list = box.findChildren<ZeButton*>();
    std::sort(list.begin(), list.end(), [](ZeButton* a, ZeButton* b) { return a->x() < b->x(); });
    return list;
}

QString idsOf(const QList<ZeButton*>& list)
{
    QStringList ids;
    for (ZeButton* b : list)
        ids << QString::number(b->m_id);
    return ids.join(' ');
}

QLabel* textLabelOf(const ZeMsgBox& box)
{
    // Recognises the message by its word wrap, since the box may hold other labels; gives null if
    // none of them wraps.
    for (QLabel* l : box.findChildren<QLabel*>())
        if (l->wordWrap())
            return l;
    return nullptr;
}

} // namespace

class TestMsgBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before the tests, so that the English strings and the fonts are loaded before
        // a box is built.
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        ZeFont::instance().init();
    }
    // Runs after each test and data row, also after a failed one, so a changed scale does not
    // reach the next box.
    void cleanup() { g_windowRatio = 1.0f; }

    void buttonRow_data()
    {
        QTest::addColumn<uint>("bits");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("captions");
        // The order on screen is fixed as Yes, No, OK, Cancel and does not follow the bit values
        // 4, 8, 1 and 2.
        QTest::newRow("all four") << 15u << "4 8 1 2" << "Yes|No|OK|Cancel";
        QTest::newRow("none") << 0u << "" << "";
        QTest::newRow("yes and no") << (8u | 4u) << "4 8" << "Yes|No";
        QTest::newRow("ok and cancel") << 3u << "1 2" << "OK|Cancel";
        QTest::newRow("cancel only") << 2u << "2" << "Cancel";
        QTest::newRow("yes, no, cancel") << 14u << "4 8 2" << "Yes|No|Cancel";
        // Bits beyond the lowest four add no button and do not disturb the known ones: 16 | 4
        // shows Yes alone.
        QTest::newRow("unknown bit beside yes") << (16u | 4u) << "4" << "Yes";
        QTest::newRow("only unknown bits") << 0xfff0u << "" << "";
        QTest::newRow("every bit") << 0xffffffffu << "4 8 1 2" << "Yes|No|OK|Cancel";
    }

    void buttonRow()
    {
        QFETCH(uint, bits);
        QFETCH(QString, ids);
        QFETCH(QString, captions);
        ZeMsgBox box("Orvana", "Overwrite the picture?", bits, nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QList<ZeButton*> list = buttonsOf(box);
        QCOMPARE(idsOf(list), ids);
        QStringList texts;
        for (ZeButton* b : list) {
            texts << b->m_textLabel->text();
            QCOMPARE(b->size(), QSize(90, 40));
        }
        QCOMPARE(texts.join('|'), captions);
        if (list.isEmpty())
            return;
        // Flush right, 10 apart: the last button ends where the text area ends.
        QLabel* text = textLabelOf(box);
        QVERIFY(text);
        // Buttons and text may have different parents, so both right edges are mapped into the
        // coordinates of the box before they are compared.
        const QPoint textRight = text->mapTo(&box, QPoint(text->width(), 0));
        QCOMPARE(list.last()->mapTo(&box, QPoint(list.last()->width(), 0)).x(), textRight.x());
        for (int i = 1; i < list.size(); ++i)
            QCOMPARE(list[i]->x() - (list[i - 1]->x() + list[i - 1]->width()), 10);
    }

    void display_data()
    {
        QTest::addColumn<uint>("bits");
        QTest::addColumn<QString>("action");  // a button bit, "close" or "escape"
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << 15u << "4" << 4;
        QTest::newRow("no") << 15u << "8" << 8;
        QTest::newRow("ok") << 15u << "1" << 1;
        QTest::newRow("cancel") << 15u << "2" << 2;
        QTest::newRow("no of a yes/no/cancel box") << 14u << "8" << 8;
        // 12 is Yes and No without Cancel, yet closing by the title bar or Escape still returns 2,
        // the Cancel value.
        QTest::newRow("title bar close of a yes/no box") << 12u << "close" << 2;
        QTest::newRow("escape on a yes/no box") << 12u << "escape" << 2;
        QTest::newRow("escape on a box without buttons") << 0u << "escape" << 2;
        QTest::newRow("close of a box without buttons") << 0u << "close" << 2;
    }

    void display()
    {
        QFETCH(uint, bits);
        QFETCH(QString, action);
        QFETCH(int, result);
        ZeMsgBox box("Orvana", "Overwrite the picture?", bits, nullptr);
        bool acted = false;
        bool closedByAction = false;
        // Queued before display() blocks, so it runs once the modal loop is turning. A failed
        // check in here leaves only the lambda, which is why the outcome is kept in flags and
        // checked after display() returns.
        QTimer::singleShot(0, [&] {
            QVERIFY(QApplication::activeModalWidget() == &box);
            acted = true;
            if (action == "close") {
                box.navBar()->closeButton()->click();
            } else if (action == "escape") {
                QTest::keyClick(&box, Qt::Key_Escape);
            } else {
                for (ZeButton* b : buttonsOf(box))
                    if (QString::number(b->m_id) == action)
                        QTest::mouseClick(b, Qt::LeftButton);
            }
            // Read before the fallback timer can act, so it tells a box closed by the action from
            // one closed by the fallback, whose -1 matches no expected result.
            closedByAction = !box.isVisible();
            // Whatever happened, never leave the test hanging in the modal loop.
            if (!closedByAction)
                QTimer::singleShot(500, &box, [&] { box.done(-1); });
        });
        const int got = box.display();
        QVERIFY(acted);
        QVERIFY(closedByAction);
        QCOMPARE(got, result);
    }

    void textWrapsAndKeepsItsWidth_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::newRow("design scale") << 1.0f;
        QTest::newRow("small screen") << 2.0f / 3.0f;
    }

    void textWrapsAndKeepsItsWidth()
    {
        QFETCH(float, ratio);
        // Set before the boxes are built, so that they are constructed at this scale.
        g_windowRatio = ratio;
        const QString shortText = "Save?";
        const QString longText = QString("The picture already exists in the library. ").repeated(6);
        ZeMsgBox small("Orvana", shortText, MSG_OK, nullptr);
        ZeMsgBox big("Orvana", longText, MSG_YES | MSG_NO | MSG_CANCEL, nullptr);
        small.show();
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small));
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        QLabel* a = textLabelOf(small);
        QLabel* b = textLabelOf(big);
        QVERIFY(a && b);
        // The same lower limit of 360 applies at both scales, so the width does not shrink with
        // the small screen, even for a short text.
        QVERIFY(a->width() >= 360);
        QVERIFY(b->width() >= 360);
        const int line = b->fontMetrics().lineSpacing();
        // Without the scaled padding of 10 above and below, the label must have room for two
        // lines; the next check shows that the text would not fit on one.
        QVERIFY(b->height() - 2 * ZeScaled(10) >= 2 * line);
        QVERIFY(b->width() < b->fontMetrics().horizontalAdvance(longText));
    }
};

QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"
