/*
 * Tests a button drawn as a glossy face above a darker edge strip. A press sinks the face over the
 * strip and moves the caption with it by shifting the layout margin from bottom to top; the
 * following release emits clicked. Mouse events are sent directly to the button, and colours are
 * checked by rendering it into an image and sampling single pixels. Disabling goes through the
 * button's own enableBtn, so events still reach it and it has to ignore them itself.
 */
#include "zebutton.h"
#include "zeglobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

// Press and release steps replayed on a button.
enum Step { Press, ReleaseInside, ReleaseOutside, Disable, Enable };
// The steps travel through the data table as plain ints, so a row can hold a sequence of any
// length.
Q_DECLARE_METATYPE(QList<int>)

class TestButton : public QObject
{
    Q_OBJECT
private:
    // The position may lie outside the button, as it does when a real pointer is dragged off while
    // held. After a release no button is reported as held.
    static void send(ZeButton& b, QEvent::Type type, const QPoint& pos)
    {
        QMouseEvent e(type, pos, b.mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&b, &e);
    }

    // Antialiasing and the faded gloss may move a channel by a unit or two.
    static bool near(const QColor& a, const QColor& b)
    {
        // The limit of 3 per channel leaves some reserve. Alpha is not compared, so transparency
        // needs its own check.
        return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3
            && qAbs(a.blue() - b.blue()) <= 3;
    }

    static QMargins margins(ZeButton& b) { return b.layout()->contentsMargins(); }

    static QImage render(ZeButton& b)
    {
        // Starting from a transparent image, every pixel the button leaves unpainted keeps alpha
        // 0, which the corner and pressed checks rely on.
        QImage img(b.size(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise fill the
        // corners.
        b.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    }

private slots:
    void init() { g_windowRatio = 1.0f; }

    void pressReleaseMatrix_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("pressedAfter");
        QTest::newRow("press, release inside") << QList<int>{Press, ReleaseInside} << 1 << false;
        // The release position does not matter: letting go outside still clicks.
        QTest::newRow("press, release outside") << QList<int>{Press, ReleaseOutside} << 1 << false;
        QTest::newRow("release without press") << QList<int>{ReleaseInside} << 0 << false;
        QTest::newRow("disabled") << QList<int>{Disable, Press, ReleaseInside} << 0 << false;
        // The release is ignored while disabled, so the pressed state stays set.
        QTest::newRow("disabled while held") << QList<int>{Press, Disable, ReleaseInside} << 0 << true;
        // The press survives the disabled phase, so the first release after enabling completes it
        // and gives the one click.
        QTest::newRow("disabled while held, re-enabled")
            << QList<int>{Press, Disable, ReleaseInside, Enable, ReleaseInside} << 1 << false;
        QTest::newRow("two clicks")
            << QList<int>{Press, ReleaseInside, Press, ReleaseOutside} << 2 << false;
        // The first release clears the pressed state, so the second has nothing to complete.
        QTest::newRow("second release ignored")
            << QList<int>{Press, ReleaseInside, ReleaseInside} << 1 << false;
    }

    void pressReleaseMatrix()
    {
        QFETCH(QList<int>, steps);
        QFETCH(int, clicks);
        QFETCH(bool, pressedAfter);
        ZeButton b(QColor("#53c0e2"), QColor("#2f99bd"));
        b.resize(200, 60);
        QSignalSpy spy(&b, &ZeButton::clicked);
        for (int s : steps) {
            switch (s) {
            case Press: send(b, QEvent::MouseButtonPress, QPoint(100, 30)); break;
            case ReleaseInside: send(b, QEvent::MouseButtonRelease, QPoint(100, 30)); break;
            // Well outside the 200 x 60 button.
            case ReleaseOutside: send(b, QEvent::MouseButtonRelease, QPoint(500, -80)); break;
            case Disable: b.enableBtn(false); break;
            case Enable: b.enableBtn(true); break;
            }
        }
        QCOMPARE(spy.count(), clicks);
        QCOMPARE(b.isPressed(), pressedAfter);
        // Qt never sees the button disabled.
        QVERIFY(b.isEnabled());
    }

    void captionFollowsFace_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<int>("edge");
        QTest::newRow("scale 1") << 1.0f << 4;     // 4.5 truncated
        QTest::newRow("scale 2/3") << 0.6666667f << 3;  // 2.67 + 0.5
        // The rows fit 4 * ratio + 0.5 truncated: here 8.5 becomes 8.
        QTest::newRow("scale 2") << 2.0f << 8;
    }

    void captionFollowsFace()
    {
        QFETCH(float, ratio);
        QFETCH(int, edge);
        g_windowRatio = ratio;
        ZeButton b(Qt::blue, Qt::darkBlue);
        b.resize(200, 60);
        // At rest the bottom margin keeps the caption centred on the face instead of on the whole
        // button.
        QCOMPARE(margins(b), QMargins(0, 0, 0, edge));
        send(b, QEvent::MouseButtonPress, QPoint(10, 10));
        // The same amount moves to the top, so the caption keeps its size and only shifts down.
        QCOMPARE(margins(b), QMargins(0, edge, 0, 0));
        send(b, QEvent::MouseButtonRelease, QPoint(10, 10));
        QCOMPARE(margins(b), QMargins(0, 0, 0, edge));

        // A new edge height moves the caption back to rest whatever the state.
        send(b, QEvent::MouseButtonPress, QPoint(10, 10));
        // The button is still held here. The margin returns to the bottom anyway, and 2.9
        // truncates to 2.
        b.setShadowMargin(2.9);
        QCOMPARE(margins(b), QMargins(0, 0, 0, 2));
        b.setShadowMargin(0);
        QCOMPARE(margins(b), QMargins(0, 0, 0, 0));
    }

    void disabledPressDoesNotMoveCaption()
    {
        ZeButton b(Qt::blue, Qt::darkBlue);
        b.resize(200, 60);
        b.enableBtn(false);
        send(b, QEvent::MouseButtonPress, QPoint(10, 10));
        QVERIFY(!b.isPressed());
        // The resting margin of 4 at ratio 1 is untouched, as the ignored press must not sink the
        // caption.
        QCOMPARE(margins(b), QMargins(0, 0, 0, 4));
    }

    void renderedColours_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QColor>("face");   // below the gloss, at the face's lower part
        QTest::addColumn<QColor>("edge");   // in the edge strip under the face
        QTest::newRow("enabled") << true << false << QColor("#53c0e2") << QColor("#2f99bd");
        // Disabled, both colours passed to the constructor give way to greys.
        QTest::newRow("disabled") << false << false << QColor("#a6a6a6") << QColor(128, 128, 128);
        // Held: the face covers the edge strip, nothing shows above it.
        QTest::newRow("pressed") << true << true << QColor("#53c0e2") << QColor("#53c0e2");
    }

    void renderedColours()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, pressed);
        QFETCH(QColor, face);
        QFETCH(QColor, edge);
        ZeButton b(QColor("#53c0e2"), QColor("#2f99bd"));
        b.resize(200, 60);
        // With an edge of 10 on a height of 60, the face covers rows 0 to 49 at rest and 10 to 59
        // while held. Row 55 is therefore edge or face, and row 3 is face or empty, depending on
        // the state.
        b.setShadowMargin(10);
        b.enableBtn(enabled);
        if (pressed)
            send(b, QEvent::MouseButtonPress, QPoint(100, 30));
        // Rendering works without showing the button, so no window has to be exposed first.
        const QImage img = render(b);
        // The gloss has faded out at the face's bottom (f = 50).
        const int faceY = pressed ? 58 : 49;
        QVERIFY2(near(QColor(img.pixel(100, faceY)), face),
                 qPrintable(QColor(img.pixel(100, faceY)).name()));
        QVERIFY2(near(QColor(img.pixel(100, 55)), edge), qPrintable(QColor(img.pixel(100, 55)).name()));
        // Above the face while held: transparent.
        if (pressed)
            QCOMPARE(qAlpha(img.pixel(100, 3)), 0);
        else
            QCOMPARE(qAlpha(img.pixel(100, 3)), 255);
        // Gloss: the top of the face is lighter than its bottom.
        const QColor top(img.pixel(100, pressed ? 12 : 2));
        // Both samples sit on the face: rows 2 and 49 at rest, 12 and 58 while held.
        QVERIFY(top.lightness() > QColor(img.pixel(100, faceY)).lightness());
        // Rounded ends: the corner is empty.
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    }

    void colourChangeRepaints()
    {
        ZeButton b(QColor("#53c0e2"), QColor("#2f99bd"));
        b.resize(200, 60);
        b.setShadowMargin(10);
        // Both new colours differ from the old ones by far more than near() tolerates, so a colour
        // left unchanged would fail. The sample rows are those of the resting button above.
        b.setColor(QColor("#2bbda9"), QColor("#176580"));
        const QImage img = render(b);
        QVERIFY(near(QColor(img.pixel(100, 49)), QColor("#2bbda9")));
        QVERIFY(near(QColor(img.pixel(100, 55)), QColor("#176580")));
    }

    void imagesOnRequestedSide()
    {
        ZeButton b(Qt::blue, Qt::darkBlue);
        b.m_textLabel->setText("Go");
        b.resize(300, 60);
        b.show();
        QList<QLabel*> labels = b.findChildren<QLabel*>();
        // Without the caption, just the two image labels remain.
        labels.removeAll(b.m_textLabel);
        QCOMPARE(labels.size(), 2);
        // The layout order is left image, caption, right image. The cast is unchecked, so the
        // button must keep a QHBoxLayout.
        auto* layout = static_cast<QHBoxLayout*>(b.layout());
        QLabel* left = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
        QLabel* right = qobject_cast<QLabel*>(layout->itemAt(2)->widget());
        QCOMPARE(layout->itemAt(1)->widget(), b.m_textLabel);
        QVERIFY(left->isHidden() && right->isHidden());

        // The second argument picks the side: false for right, true for left.
        b.setImage(":/images/main/launch_start.png", false);
        QVERIFY(left->isHidden());
        QVERIFY(!right->isHidden());
        QCOMPARE(right->styleSheet(), QString("image:url(:/images/main/launch_start.png)"));

        b.setImage(":/images/main/help.png", true);
        // Setting one side must leave the other side's picture alone.
        QVERIFY(!left->isHidden());
        QCOMPARE(right->styleSheet(), QString("image:url(:/images/main/launch_start.png)"));

        // This hides the right label only; the left one stays shown.
        b.setImage(QString(), false);
        QVERIFY(right->isHidden());
        QVERIFY(!left->isHidden());
        // Hiding keeps the old picture for a later show.
        QCOMPARE(right->styleSheet(), QString("image:url(:/images/main/launch_start.png)"));
    }

    void captionIsWhiteAndCentred()
    {
        ZeButton b(Qt::blue, Qt::darkBlue);
        QCOMPARE(b.m_textLabel->alignment(), Qt::AlignCenter);
        QCOMPARE(b.m_textLabel->styleSheet(), QString("color:white"));
        // The getter returns the exact value, while the layout margin uses it truncated to 4.
        QCOMPARE(b.shadowMargin(), 4.5);
    }
};

QTEST_MAIN(TestButton)
#include "tst_button.moc"
