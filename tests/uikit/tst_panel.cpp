/*
 * Checks what a panel adds to its child widgets: a filter that keeps the mouse wheel away from
 * sliders, a title bar that folds the content, and style sheets whose numbers follow the window
 * scale. SamplePanel is the smallest concrete panel, and its constructor runs the setup that fills
 * the content area. The font singleton is initialised once before any panel exists. Tests may
 * change the global g_windowRatio, and cleanup() restores it after each one.
 */
#include "zebutton.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zepanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The smallest panel: one slider and one edit in its content.
class SamplePanel : public ZePanel
{
public:
    // initPanel() is called from this constructor because virtual calls reach SamplePanel's
    // overrides only once the base part is complete. The null initialisers of slider and edit have
    // also run by then, so they cannot wipe what initConent() stores.
    explicit SamplePanel(QWidget* parent = nullptr) : ZePanel(parent) { initPanel("Sample"); }
    void enablePanel(const bool&) override {}
    void initParams(const CamParams&) override {}
    void initConent() override
    {
        slider = panelSlider();
        slider->setRange(0, 100);
        slider->setValue(50);
        edit = panelLineEdit();
        // Installing the layout on m_content makes the slider and the edit its children, so they
        // are hidden, shown and destroyed together with it.
        auto* layout = new QVBoxLayout(m_content);
        layout->addWidget(slider);
        layout->addWidget(edit);
    }
    int spacing() const { return m_spacing; }

    QSlider* slider = nullptr;
    QLineEdit* edit = nullptr;
};

// Delivers one wheel event to the middle of the widget. sendEvent() is synchronous and passes
// through installed event filters, so the result can be checked right after the call. A delta of
// 120 is one notch on an ordinary wheel.
void sendWheel(QWidget* w, int delta)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent ev(pos, w->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

} // namespace

class TestPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ZeFont::instance().init(); }
    // Runs even when a test stops at a failed check, so a changed ratio does not spread to the
    // next one.
    void cleanup() { g_windowRatio = 1.0f; }

    void wheelNeverMovesAPanelSlider()
    {
        SamplePanel panel;
        panel.setCollapse(true);
        panel.resize(300, 200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        // The same slider without the panel's filter does turn with the wheel.
        QSlider plain(Qt::Horizontal);
        plain.setRange(0, 100);
        plain.setValue(50);
        plain.resize(200, 30);
        sendWheel(&plain, -120);
        // The control case: it proves that the synthetic event can turn a slider, without which
        // the unchanged value below would show nothing.
        QVERIFY(plain.value() != 50);

        QSignalSpy changed(panel.slider, &QSlider::valueChanged);
        QSignalSpy moved(panel.slider, &QSlider::sliderMoved);
        // The two deltas differ in size on purpose. Equal and opposite ones could cancel out and
        // leave the value at 50 even if both got through.
        sendWheel(panel.slider, 120);
        sendWheel(panel.slider, -240);
        QCOMPARE(panel.slider->value(), 50);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(moved.count(), 0);

        // Other children get their wheel events.
        QWheelEvent ev(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        // The filter is called directly here. False lets the event go on to its target, true
        // swallows it.
        QVERIFY(!panel.eventFilter(panel.edit, &ev));
        QVERIFY(panel.eventFilter(panel.slider, &ev));
    }

    void titleClickTogglesContentAndArrow()
    {
        SamplePanel panel;
        panel.show();
        QVERIFY(!panel.isExpanded());
        // isHidden() reads the widget's own flag, whereas isVisible() would also depend on whether
        // its parents are on screen.
        QVERIFY(panel.m_content->isHidden());
        QVERIFY(panel.m_navBar->m_arrowLabel->styleSheet().contains("/up.png"));

        QTest::mouseClick(panel.m_navBar, Qt::LeftButton);
        QVERIFY(panel.isExpanded());
        QVERIFY(!panel.m_content->isHidden());
        QCOMPARE(panel.m_navBar->m_arrowLabel->styleSheet(),
                 QString("image:url(:/images/main/down.png)"));

        // The second click uses the right button, which shows that the title bar reacts to either
        // one.
        QTest::mouseClick(panel.m_navBar, Qt::RightButton);
        QVERIFY(!panel.isExpanded());
        QVERIFY(panel.m_content->isHidden());
        QCOMPARE(panel.m_navBar->m_arrowLabel->styleSheet(),
                 QString("image:url(:/images/main/up.png)"));
    }

    void buttonMarginsFollowItsImage()
    {
        SamplePanel panel;
        ZeButton* plain = panel.panelButton("Plain", QString());
        ZeButton* pictured = panel.panelButton("Snap", ":/images/main/snap.png");
        QCOMPARE(plain->contentsMargins(), QMargins(0, 0, 0, 0));
        const int s = panel.spacing();
        // Margins appear only with an image: twice the panel's spacing at the sides, once above
        // and below.
        QCOMPARE(pictured->contentsMargins(), QMargins(2 * s, s, 2 * s, s));
        QCOMPARE(pictured->m_textLabel->text(), QString("Snap"));
        QCOMPARE(pictured->height(), ZeScaled(40));
        QCOMPARE(pictured->shadowMargin(), ZeScaledReal(2));
    }

    void styleNumbersFollowTheScale_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("check");
        // The handle is centred on the groove by negative margins: (8 - 20) / 2 = -6, with a
        // radius of half its 20 pixels. The radio mark reaches the same outer size through its
        // border: 12 + 2 * 4 = 20, and in the smaller row 10 + 2 * 3 = 16 with radius 8.
        QTest::newRow("design") << 1.0f
                                << "height:8px;}QSlider::handle:horizontal{background-color:#53c0e2;"
                                   "width:20px;height:20px;margin-top:-6px;margin-bottom:-6px;"
                                   "border:none;border-radius:10px;}"
                                << "width:12;height:12;border-radius:10px;border:4px solid white"
                                << "width:24.5;height:24.5";
        // 6.5 gives 6; 15.5 gives 15, raised to 16; (6 - 16) / 2 = -5.
        QTest::newRow("three quarters")
            << 0.75f
            << "height:6px;}QSlider::handle:horizontal{background-color:#53c0e2;"
               "width:16px;height:16px;margin-top:-5px;margin-bottom:-5px;"
               "border:none;border-radius:8px;}"
            << "width:10;height:10;border-radius:8px;border:3px solid white"
            << "width:18.5;height:18.5";
    }

    void styleNumbersFollowTheScale()
    {
        QFETCH(float, ratio);
        QFETCH(QString, slider);
        QFETCH(QString, radio);
        QFETCH(QString, check);
        // Set before the style functions run and before the panel is built, because both must see
        // the same ratio for the comparisons below to hold.
        g_windowRatio = ratio;
        QVERIFY2(ZePanel::sliderStyle().contains(slider), qPrintable(ZePanel::sliderStyle()));
        QVERIFY(ZePanel::sliderStyle().contains("QSlider::add-page:horizontal{background-color:#d9d9d9;"));
        QVERIFY2(ZePanel::radioStyle().contains(radio), qPrintable(ZePanel::radioStyle()));
        QVERIFY2(ZePanel::checkBoxStyle().contains(check), qPrintable(ZePanel::checkBoxStyle()));

        SamplePanel panel;
        QCOMPARE(panel.slider->styleSheet(), ZePanel::sliderStyle());
        QCOMPARE(panel.panelCheckBox("x")->styleSheet(), ZePanel::checkBoxStyle());
        // The edit's rounding is half its height after the fixed size.
        QCOMPARE(panel.edit->text(), QString("0"));
        // Integer division, so at ratio 1 the radius is 25 / 2 = 12. startsWith() leaves the rest
        // of the style sheet free to change.
        QVERIFY(panel.edit->styleSheet().startsWith(
            QString("border-radius:%1px;").arg(ZeScaled(25) / 2)));
    }
};

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
