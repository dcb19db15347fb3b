/*
 * Feeds made-up parameter tables to a live side panel and records every signal its panels send, so
 * a test can compare the exact text of what a camera would be told. Panels holds the camera
 * object, the side panel and the Recorder; install() loads a table, showOpen() makes the panels
 * ready for the mouse, and take() returns and clears the record. Most tests follow that order and
 * end with take(), where an empty string means that nothing was sent. The rows of kControls drive
 * the tests that treat the value controls alike.
 */
#include "zebutton.h"
#include "zecam.h"
#include "zechromepanel.h"
#include "zecolorpanel.h"
#include "zeexppanel.h"
#include "zeexptime.h"
#include "zeflippanel.h"
#include "zefont.h"
#include "zemiscpanel.h"
#include "zepanelwidget.h"
#include "zevaluecontrol.h"
#include "zewbpanel.h"

#include "paneltest.h"

#include <QCheckBox>
#include <QLabel>
#include <QMetaMethod>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <memory>

// The camera panels fed parameter tables: what each user action sends, what
// readings and new tables do, the defaults buttons and the time format.

namespace {

// Replaces the whole record and marks it as supported, so a test that wants a missing record has
// to clear that flag afterwards.
void setEntry(CamParams& p, int r, qint64 min, qint64 max, qint64 def, qint64 value)
{
    p[r] = CamParamEntry{true, min, max, def, value};
}

// Every record supported; values differ from the defaults so that a default
// shows. Manual exposure and manual white balance.
CamParams fullTable()
{
    CamParams p;
    setEntry(p, CAM_PARAM_AE, 0, 1, 1, 0);
    // Low light uses 1 for on and 2 for off, not 1 and 0: lowLight() sees 1 when the box is ticked
    // and 2 when it is cleared.
    setEntry(p, CAM_PARAM_LOWLIGHT, 1, 2, 2, 2);
    setEntry(p, CAM_PARAM_EXPTARGET, 16, 220, 120, 100);
    setEntry(p, CAM_PARAM_EXPTIME, 100, 2000000, 10000, 8333);
    setEntry(p, CAM_PARAM_EXPGAIN, 100, 5000, 100, 200);
    setEntry(p, CAM_PARAM_AWB, 0, 1, 1, 0);
    setEntry(p, CAM_PARAM_WBTEMP, 2000, 15000, 6503, 5000);
    setEntry(p, CAM_PARAM_WBTINT, 200, 2500, 1000, 900);
    // The three channels have neighbouring but different defaults and values, so a mix-up of red,
    // green and blue shows up in the recorded numbers.
    setEntry(p, CAM_PARAM_WBR, 0, 255, 128, 100);
    setEntry(p, CAM_PARAM_WBG, 0, 255, 129, 101);
    setEntry(p, CAM_PARAM_WBB, 0, 255, 130, 102);
    setEntry(p, CAM_PARAM_HUE, -180, 180, 0, 10);
    setEntry(p, CAM_PARAM_SATURATION, 0, 255, 128, 60);
    setEntry(p, CAM_PARAM_BRIGHTNESS, -64, 64, 0, 5);
    setEntry(p, CAM_PARAM_CONTRAST, -100, 100, 0, 7);
    setEntry(p, CAM_PARAM_GAMMA, 20, 180, 100, 0);
    setEntry(p, CAM_PARAM_CHROME, 0, 1, 0, 0);
    setEntry(p, CAM_PARAM_HFLIP, 0, 1, 0, 0);
    setEntry(p, CAM_PARAM_VFLIP, 0, 1, 0, 0);
    setEntry(p, CAM_PARAM_SHARPNESS, 0, 500, 250, 300);
    setEntry(p, CAM_PARAM_DENOISE, 0, 500, 0, 20);
    return p;
}

// Writes down every signal of the watched panels in the order they come,
// as "tag.signal(args)".
class Recorder : public QObject
{
    Q_OBJECT
public:
    QStringList log;

    // Connects every signal a panel class adds to one of the four slots below, chosen by the
    // parameter type. Signals are found through the meta object, so a new one is recorded without
    // any change here.
    void watch(QObject* panel, const QString& tag)
    {
        m_tags[panel] = tag;
        const QMetaObject* mo = panel->metaObject();
        // Starting at the method count of ZePanel skips everything inherited from it and its
        // bases, such as destroyed(), and leaves the methods of the panel's own class.
        for (int i = ZePanel::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            // Stays in use for a signal that does not have exactly one parameter, such as
            // awbOnce(); it is logged with empty parentheses.
            const char* slot = "onVoid()";
            if (m.parameterCount() == 1) {
                const int t = m.parameterType(0);
                slot = t == QMetaType::Long ? "onLong(long)"
                       : t == QMetaType::Int ? "onInt(int)"
                                             : "onBool(bool)";
            }
            // The slot is looked up by its text, so the strings above must match the slot
            // declarations exactly. If they do not, or if the parameter types do not fit,
            // connect() fails and QVERIFY reports it.
            const QMetaMethod target = metaObject()->method(metaObject()->indexOfSlot(slot));
            QVERIFY(connect(panel, m, this, target));
        }
    }

    // Returns the signals since the last call, joined by spaces, and empties the log. Each check
    // therefore covers what happened after the one before it.
    QString take()
    {
        const QString s = log.join(" ");
        log.clear();
        return s;
    }

public slots:
    void onLong(long v) { add(QString::number(v)); }
    void onInt(int v) { add(QString::number(v)); }
    void onBool(bool v) { add(v ? "true" : "false"); }
    void onVoid() { add(QString()); }

private:
    // sender() and senderSignalIndex() are valid only while a slot is being run by a signal, so
    // this may be called from the slots alone. A ticked exposure box gives
    // "exp.aeStateChanged(1)".
    void add(const QString& arg)
    {
        const QMetaMethod m = sender()->metaObject()->method(senderSignalIndex());
        log << QString("%1.%2(%3)").arg(m_tags.value(sender()), QString(m.name()), arg);
    }

    QHash<QObject*, QString> m_tags;
};

// A live side panel on a camera object of the base class, whose cube-root
// mapping the exposure panel uses. Every white-balance kind gets the table
// too, though the side panel shows only one.
struct Panels {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // camera outlives the side panel that points to it.
    ZeCam cam{CAM_TYPE_U};
    ZePanelWidget side{true};
    Recorder rec;

    // The recorder is connected before any table is installed, so signals sent while a table is
    // being loaded are caught too.
    Panels()
    {
        rec.watch(side.m_expPanel, "exp");
        rec.watch(side.m_aWbPanel, "awb");
        rec.watch(side.m_rgbWbPanel, "rgb");
        rec.watch(side.m_tWbPanel, "twb");
        rec.watch(side.m_colorPanel, "color");
        rec.watch(side.m_chromePanel, "chrome");
        rec.watch(side.m_flipPanel, "flip");
        rec.watch(side.m_miscPanel, "misc");
    }
    // Detaches the camera while the camera, the panel and the recorder all still exist.
    ~Panels() { side.installCam(nullptr); }

    // May be called repeatedly on the same object, and many tests do so on purpose: a panel that
    // wired its controls again with each table would then send its values twice.
    void install(const CamParams& p)
    {
        cam.m_params = p;
        side.installCam(&cam);
        for (ZeWbPanel* wb : wbPanels()) {
            // The side panel has already loaded the kind it shows, so only the other two are
            // loaded and enabled by hand.
            if (wb != side.m_wbPanel) {
                wb->initParams(p);
                wb->enablePanel(true);
            }
        }
    }

    QList<ZeWbPanel*> wbPanels() const { return {side.m_aWbPanel, side.m_rgbWbPanel, side.m_tWbPanel}; }

    QList<ZePanel*> all() const
    {
        return {side.m_expPanel, side.m_aWbPanel, side.m_rgbWbPanel, side.m_tWbPanel,
                side.m_colorPanel, side.m_chromePanel, side.m_flipPanel, side.m_miscPanel};
    }

    // Shown and opened, so that mouse actions land where a user's would.
    void showOpen()
    {
        side.setPanelMode(PANEL_CAMERA);
        for (ZePanel* p : all()) {
            p->show();
            // Here true means open. A panel that is not open would have no room for its controls,
            // and the mouse would miss them.
            p->setCollapse(true);
        }
        // Tall enough to hold all the panels opened at once.
        side.resize(side.width(), 3000);
        side.show();
        // Mouse actions need a window that is really on the screen. A failure here ends just this
        // helper, but it still marks the test as failed.
        QVERIFY(QTest::qWaitForWindowExposed(&side));
    }

    // Finds a control by the names used in kControls. An unknown name gives null.
    ZeValueControl* control(const QString& name) const
    {
        const QHash<QString, ZeValueControl*> m = {
            {"exp.tgt", side.m_expPanel->m_tgt},      {"exp.time", side.m_expPanel->m_time},
            {"exp.gain", side.m_expPanel->m_gain},    {"awb.temp", side.m_aWbPanel->m_temp},
            {"rgb.r", side.m_rgbWbPanel->m_r},        {"rgb.g", side.m_rgbWbPanel->m_g},
            {"rgb.b", side.m_rgbWbPanel->m_b},        {"twb.temp", side.m_tWbPanel->m_temp},
            {"twb.tint", side.m_tWbPanel->m_tint},    {"color.hue", side.m_colorPanel->m_hue},
            {"color.sat", side.m_colorPanel->m_saturation},
            {"color.bright", side.m_colorPanel->m_bright},
            {"color.contrast", side.m_colorPanel->m_contrast},
            {"misc.sharp", side.m_miscPanel->m_sharp},
            {"misc.denoise", side.m_miscPanel->m_denoise}};
        return m.value(name);
    }
};

// Ties a control to the signal it sends and to the index of its record in CamParams, so that a
// test can switch off just that record.
struct ControlInfo {
    const char* name;
    const char* signal; // as the recorder writes it
    int record;
};

// One row for each value control. The temperature record appears twice because two white-balance
// kinds have a control for it.
const ControlInfo kControls[] = {
    {"exp.tgt", "exp.expTargetValueChanged", CAM_PARAM_EXPTARGET},
    {"exp.time", "exp.expTimeValueChanged", CAM_PARAM_EXPTIME},
    {"exp.gain", "exp.expGainValueChanged", CAM_PARAM_EXPGAIN},
    {"awb.temp", "awb.wbTempValueChanged", CAM_PARAM_WBTEMP},
    {"rgb.r", "rgb.wbRValueChanged", CAM_PARAM_WBR},
    {"rgb.g", "rgb.wbGValueChanged", CAM_PARAM_WBG},
    {"rgb.b", "rgb.wbBValueChanged", CAM_PARAM_WBB},
    {"twb.temp", "twb.wbTempValueChanged", CAM_PARAM_WBTEMP},
    {"twb.tint", "twb.wbTintValueChanged", CAM_PARAM_WBTINT},
    {"color.hue", "color.hueValueChanged", CAM_PARAM_HUE},
    {"color.sat", "color.saturationValueChanged", CAM_PARAM_SATURATION},
    {"color.bright", "color.brightValueChanged", CAM_PARAM_BRIGHTNESS},
    {"color.contrast", "color.contrastValueChanged", CAM_PARAM_CONTRAST},
    {"misc.sharp", "misc.sharpnessValueChanged", CAM_PARAM_SHARPNESS},
    {"misc.denoise", "misc.denoiseValueChanged", CAM_PARAM_DENOISE},
};

// What a user sees of a control.
QString shown(ZeValueControl* c)
{
    // Slider value, edit text and both enabled states in one string: the hue of the full table
    // reads "10|10|onon". Comparing two such strings shows a change in any of them.
    return QString("%1|%2|%3%4").arg(c->m_slider->value()).arg(c->m_edit->text())
        .arg(c->m_slider->isEnabled() ? "on" : "off").arg(c->m_edit->isEnabled() ? "on" : "off");
}

} // namespace

class TestCamPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZeFont::instance().init(); }
    // The default locale belongs to the whole process. Resetting it here, not in the tests, also
    // works when a test stops early, so a German setting cannot leak into the next one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void timeText_data()
    {
        // Times go in as microseconds and come out as milliseconds with two decimals, rounded:
        // 8333 gives 8.33 and 8336 gives 8.34.
        QTest::addColumn<long>("us");
        QTest::addColumn<QString>("text");
        QTest::newRow("8333") << 8333L << "8.33";
        QTest::newRow("shortest") << 100L << "0.10";
        QTest::newRow("longest") << 2000000L << "2000.00";
        QTest::newRow("zero") << 0L << "0.00";
        QTest::newRow("rounded up") << 8336L << "8.34";
    }
    void timeText()
    {
        QFETCH(long, us);
        QFETCH(QString, text);
        QCOMPARE(ZeExpTime::format(us), text);
        // The system language does not change the text.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // German writes a decimal comma, so a format that followed the default locale would give
        // "8,33" here.
        QCOMPARE(ZeExpTime::format(us), text);
    }

    void timeReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<long>("us");
        QTest::newRow("12.34") << "12.34" << true << 12340L;
        // 2.01 has no exact binary form, and times 1000 it comes out just under 2010. Cutting off
        // the fraction gives 2009.
        QTest::newRow("truncated, not rounded") << "2.01" << true << 2009L;
        QTest::newRow("whole") << "5" << true << 5000L;
        QTest::newRow("decimal comma") << "8,33" << false << -1L;
        QTest::newRow("thousands") << "1,000.5" << false << -1L;
        QTest::newRow("empty") << "" << false << -1L;
        QTest::newRow("letters") << "fast" << false << -1L;
    }
    void timeReading()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(long, us);
        for (const QLocale& loc : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
            QLocale::setDefault(loc);
            // Failed rows expect -1 again, so read() has to leave the number untouched when it
            // refuses a text.
            long got = -1;
            QCOMPARE(ZeExpTime::read(text, &got), ok);
            QCOMPARE(got, us);
        }
    }

    // Typed into the time edit and finished with Return, on a point and on a
    // comma system: what reaches the camera and where the slider goes.
    void timeEdit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // empty: nothing
        QTest::addColumn<long>("us");
        // Six rows for each of three locales. German and French use a decimal comma, C a point,
        // and the expected results are the same for all.
        for (const char* loc : {"C", "de_DE", "fr_FR"}) {
            QTest::addRow("%s 12.34", loc) << loc << "12.34" << "exp.expTimeValueChanged(12340)" << 12340L;
            QTest::addRow("%s 2.01", loc) << loc << "2.01" << "exp.expTimeValueChanged(2009)" << 2009L;
            // ZeExpTime::read() refuses a comma, as timeReading() shows, but the edit field
            // accepts one that is typed: 8,33 is sent as 8330.
            QTest::addRow("%s comma typed", loc) << loc << "8,33" << "exp.expTimeValueChanged(8330)" << 8330L;
            QTest::addRow("%s top", loc) << loc << "2000.00" << "exp.expTimeValueChanged(2000000)" << 2000000L;
            // 2000.01 ms is 2000010 microseconds, just over the table's top of 2000000, and 0.09
            // ms is 90, just under its bottom of 100. Both are refused, not moved to the nearest
            // limit.
            QTest::addRow("%s above top", loc) << loc << "2000.01" << "" << 0L;
            QTest::addRow("%s below bottom", loc) << loc << "0.09" << "" << 0L;
        }
    }
    void timeEdit()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(long, us);
        // Set before the panels are built, so that whatever they take from the default locale
        // while being created comes from this one.
        QLocale::setDefault(QLocale(locale));
        Panels p;
        p.install(fullTable());
        p.install(fullTable());
        ZeValueControl* time = p.side.m_expPanel->m_time;
        // The panel's own text passes its own validator.
        QVERIFY(time->m_edit->hasAcceptableInput());
        QCOMPARE(time->m_edit->text(), QString("8.33"));
        const int before = time->m_slider->value();

        typeInto(time->m_edit, typed);
        QCOMPARE(p.rec.take(), sent);
        // The slider does not count in microseconds, so its expected place comes from the camera's
        // own mapping. After a refused text it has to stay where it was.
        if (!sent.isEmpty())
            QCOMPARE(time->m_slider->value(), p.cam.expReal2Slider(us));
        else
            QCOMPARE(time->m_slider->value(), before);
    }

    // A whole-number edit on a system whose thousands separator is a point:
    // the point is refused as it is typed, so "1.000" is read as 1000 and
    // never as 0.
    void wholeNumberEditIgnoresTheSystemLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Panels p;
        p.install(fullTable());
        QLineEdit* gain = p.side.m_expPanel->m_gain->m_edit;
        typeInto(gain, "1.000");
        QCOMPARE(gain->text(), QString("1000"));
        QCOMPARE(p.rec.take(), QString("exp.expGainValueChanged(1000)"));
        // A text that cannot be read is left where it is and sends nothing.
        gain->setText("1.0");
        // setText() can put in a point that typing cannot. Return must then neither send a number
        // nor correct the text.
        QTest::keyClick(gain, Qt::Key_Return);
        QCOMPARE(p.rec.take(), QString());
    }

    // After two tables, each user action on each of the fifteen controls
    // sends its value once; the edit shows what was sent.
    void everyActionSendsOnce_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("action");
        // Fifteen controls with five actions each make 75 rows.
        for (const ControlInfo& c : kControls) {
            for (const char* a : {"drag", "groove", "key right", "key page up", "edit"})
                QTest::addRow("%s %s", c.name, a) << c.name << c.signal << a;
        }
    }
    void everyActionSendsOnce()
    {
        QFETCH(QString, control);
        QFETCH(QString, signal);
        QFETCH(QString, action);
        Panels p;
        CamParams t = fullTable();
        // The target works only with automatic exposure and the white-balance
        // values only without: switch each panel the way its control needs.
        if (control == "exp.tgt")
            t[CAM_PARAM_AE].value = 1;
        // The first table is always the manual one. For the exposure target the second also turns
        // automatic exposure on, so the panel has to change its mode between two tables as well.
        p.install(fullTable());
        p.install(t);
        p.showOpen();
        // Checks that neither the two tables nor showing the panels sent anything, and leaves the
        // log empty for the action.
        QCOMPARE(p.rec.take(), QString());
        ZeValueControl* c = p.control(control);
        QVERIFY(c->m_slider->isEnabled());
        QVERIFY(c->m_edit->isEnabled());
        const bool time = control == "exp.time";
        const int start = c->m_slider->value();

        if (action == "drag")
            dragHandle(c->m_slider, 15);
        else if (action == "groove")
            clickGroove(c->m_slider);
        else if (action == "key right")
            QTest::keyClick(c->m_slider, Qt::Key_Right);
        else if (action == "key page up")
            QTest::keyClick(c->m_slider, Qt::Key_PageUp);
        else
            typeInto(c->m_edit, time ? "20.00" : QString::number(start + 3));

        // Works out the one value expected. A typed number is sent as it is, so 20.00 ms must go
        // out as exactly 20000 and not as the value of the nearest slider step. After a slider
        // move the value follows from where the slider stopped.
        long sent = 0;
        if (action == "edit") {
            sent = time ? 20000 : start + 3;
            QCOMPARE(c->m_slider->value(), time ? p.cam.expReal2Slider(sent) : int(sent));
        } else {
            QVERIFY2(c->m_slider->value() > start, "the slider did not move");
            sent = time ? p.cam.expSlider2Real(c->m_slider->value()) : c->m_slider->value();
        }
        // The whole log is compared, so a second signal of any kind fails the test. A hue of 10
        // raised by 3 in the edit gives exactly "color.hueValueChanged(13)".
        QCOMPARE(p.rec.take(), QString("%1(%2)").arg(signal).arg(sent));
        QCOMPARE(c->m_edit->text(), time ? ZeExpTime::format(sent) : QString::number(sent));

        // Leaving the edit afterwards, or Return on an untouched text, sends
        // nothing more.
        c->m_edit->setFocus();
        QTest::keyClick(c->m_edit, Qt::Key_Return);
        // The focus event is sent by hand, so the result does not depend on which window the
        // desktop considers active.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(c->m_edit, &out);
        QCOMPARE(p.rec.take(), QString());
    }

    // The boxes and buttons that are not value controls, after two tables.
    void clicksSendOnce_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("sent");
        QTest::newRow("auto exposure on") << "exp.auto" << "exp.aeStateChanged(1)";
        QTest::newRow("awb box") << "awb.auto" << "awb.awbStateChanged(1)";
        QTest::newRow("rgb box") << "rgb.auto" << "rgb.awbStateChanged(1)";
        QTest::newRow("once") << "twb.once" << "twb.awbOnce()";
        QTest::newRow("grey") << "chrome.grey" << "chrome.chromeModeChanged(1)";
        // The full table has chrome at 0, which is colour. Clicking the button that is already
        // chosen is no change and must not reach the camera.
        QTest::newRow("colour, already current") << "chrome.colour" << "";
        QTest::newRow("horizontal flip") << "flip.h" << "flip.hFliped(true)";
        QTest::newRow("vertical flip") << "flip.v" << "flip.vFliped(true)";
    }
    void clicksSendOnce()
    {
        QFETCH(QString, what);
        QFETCH(QString, sent);
        Panels p;
        // Loaded twice, so a box that was connected again with the second table would send its
        // signal twice.
        p.install(fullTable());
        p.install(fullTable());
        p.showOpen();
        ZePanelWidget& s = p.side;
        const QHash<QString, QWidget*> targets = {
            {"exp.auto", s.m_expPanel->m_aeCkb},     {"awb.auto", s.m_aWbPanel->m_awbCkb},
            {"rgb.auto", s.m_rgbWbPanel->m_awbCkb},  {"twb.once", s.m_tWbPanel->m_onceBtn},
            {"chrome.grey", s.m_chromePanel->m_grayBtn},
            {"chrome.colour", s.m_chromePanel->m_colorBtn},
            {"flip.h", s.m_flipPanel->m_hFlipCkb},   {"flip.v", s.m_flipPanel->m_vFlipCkb}};
        QWidget* w = targets.value(what);
        // An unknown name gives null from the table above, so a wrong row fails here and not
        // inside the click.
        QVERIFY(w && w->isEnabled());
        clickBox(w);
        QCOMPARE(p.rec.take(), sent);
    }

    // New tables never speak to the camera, except a wired flip box whose
    // state the new camera changes.
    void tablesEmitNothing()
    {
        Panels p;
        CamParams t = fullTable();
        // Grey and a vertical flip differ from a fresh panel, so loading this table has to change
        // a button and a box without a signal.
        t[CAM_PARAM_CHROME].value = 1;
        t[CAM_PARAM_VFLIP].value = 1;
        p.install(t);
        QCOMPARE(p.rec.take(), QString());
        QVERIFY(p.side.m_chromePanel->m_grayBtn->isChecked());
        QVERIFY(p.side.m_flipPanel->m_vFlipCkb->isChecked());

        t = fullTable();
        for (int r : {CAM_PARAM_EXPTARGET, CAM_PARAM_EXPTIME, CAM_PARAM_EXPGAIN, CAM_PARAM_WBTEMP,
                      CAM_PARAM_WBTINT, CAM_PARAM_WBR, CAM_PARAM_WBG, CAM_PARAM_WBB, CAM_PARAM_HUE,
                      CAM_PARAM_SATURATION, CAM_PARAM_BRIGHTNESS, CAM_PARAM_CONTRAST,
                      CAM_PARAM_SHARPNESS, CAM_PARAM_DENOISE}) {
            // Both the range and the value of each value control move, since setting either one on
            // a slider can make it emit valueChanged.
            t[r].max += 10;
            t[r].value += 1;
        }
        t[CAM_PARAM_AE].value = 1;
        t[CAM_PARAM_AWB].value = 1;
        t[CAM_PARAM_HFLIP].value = 1;
        p.install(t);
        // The first table had the vertical flip on and the horizontal one off, and this table has
        // them the other way round. Both boxes are wired by now, so both changes are sent, the
        // vertical one first.
        QCOMPARE(p.rec.take(), QString("flip.vFliped(false) flip.hFliped(true)"));
        QVERIFY(p.side.m_chromePanel->m_colorBtn->isChecked());
        // The table's values are shown.
        QCOMPARE(p.side.m_colorPanel->m_hue->m_edit->text(), QString("11"));
        // The full table's top of 180 plus the 10 added above.
        QCOMPARE(p.side.m_colorPanel->m_hue->m_slider->maximum(), 190);
        // The time went from 8333 to 8334 microseconds, which still rounds to 8.33.
        QCOMPARE(p.side.m_expPanel->m_time->m_edit->text(), QString("8.33"));

        // The chrome buttons were set quietly: clicking the current one is
        // still nothing, the other one is a change.
        p.showOpen();
        clickBox(p.side.m_chromePanel->m_colorBtn);
        QCOMPARE(p.rec.take(), QString());
    }

    // A record the camera lacks leaves its control disabled and deaf, while
    // the others of its panel work.
    void unsupportedStaysDisabledAndUnwired_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kControls)); ++i)
            QTest::newRow(kControls[i].name) << i;
    }
    void unsupportedStaysDisabledAndUnwired()
    {
        QFETCH(int, index);
        const ControlInfo& info = kControls[index];
        Panels p;
        CamParams t = fullTable();
        if (QString(info.name) == "exp.tgt")
            t[CAM_PARAM_AE].value = 1;
        // Clears just the flag; the range and the value stay valid, so the panel has to go by the
        // flag and not by odd numbers.
        t[info.record].supported = false;
        p.install(t);
        p.install(t);
        p.showOpen();
        ZeValueControl* c = p.control(info.name);
        QVERIFY(!c->m_slider->isEnabled());
        QVERIFY(!c->m_edit->isEnabled());
        // Forced on, it still sends nothing.
        c->m_slider->setEnabled(true);
        c->m_edit->setEnabled(true);
        QTest::keyClick(c->m_slider, Qt::Key_PageUp);
        typeInto(c->m_edit, "7");
        QCOMPARE(p.rec.take(), QString());
    }

    void unsupportedFlipAndChrome()
    {
        Panels p;
        CamParams t = fullTable();
        t[CAM_PARAM_VFLIP].supported = false;
        // The value says on although the record is not supported, so a ticked box would show that
        // the value was used without a look at the flag. The chrome record is set up the same way.
        t[CAM_PARAM_VFLIP].value = 1;
        t[CAM_PARAM_CHROME].supported = false;
        t[CAM_PARAM_CHROME].value = 1;
        p.install(t);
        p.showOpen();
        ZeFlipPanel* flip = p.side.m_flipPanel;
        ZeChromePanel* chrome = p.side.m_chromePanel;
        QVERIFY(!flip->m_vFlipCkb->isEnabled());
        QVERIFY(!flip->m_vFlipCkb->isChecked());
        QVERIFY(flip->m_hFlipCkb->isEnabled());
        QVERIFY(!chrome->m_grayBtn->isEnabled() && !chrome->m_colorBtn->isEnabled());
        QVERIFY(!chrome->m_grayBtn->isChecked() && !chrome->m_colorBtn->isChecked());
        flip->m_vFlipCkb->setEnabled(true);
        clickBox(flip->m_vFlipCkb);
        // The supported box of the same panel is clicked as well. Its signal shows that the
        // recorder is working and that just the vertical box is deaf.
        clickBox(flip->m_hFlipCkb);
        QCOMPARE(p.rec.take(), QString("flip.hFliped(true)"));
    }

    // Camera readings: never a signal; lost while the user holds the slider;
    // they move disabled controls too.
    void readings_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("autoOn"); // the camera chooses: controls greyed
        QTest::newRow("exp time") << "exp.time" << true;
        QTest::newRow("exp gain") << "exp.gain" << true;
        QTest::newRow("awb temp") << "awb.temp" << true;
        QTest::newRow("rgb r") << "rgb.r" << true;
        QTest::newRow("rgb g") << "rgb.g" << false;
        QTest::newRow("rgb b") << "rgb.b" << true;
        QTest::newRow("twb temp") << "twb.temp" << false;
        QTest::newRow("twb tint") << "twb.tint" << false;
    }
    void readings()
    {
        QFETCH(QString, control);
        QFETCH(bool, autoOn);
        Panels p;
        CamParams t = fullTable();
        t[CAM_PARAM_AE].value = autoOn;
        t[CAM_PARAM_AWB].value = autoOn;
        p.install(t);
        ZeValueControl* c = p.control(control);
        // With the automatic mode on, the camera chooses the value and the control is greyed; the
        // readings below still have to move it.
        QCOMPARE(c->m_slider->isEnabled(), !autoOn);

        ZeExpPanel* exp = p.side.m_expPanel;
        const QHash<QString, std::function<void(long)>> read = {
            {"exp.time", [&](long v) { exp->setExpTime(v); }},
            {"exp.gain", [&](long v) { exp->setExpGain(v); }},
            {"awb.temp", [&](long v) { p.side.m_aWbPanel->setWbTemp(v); }},
            {"rgb.r", [&](long v) { p.side.m_rgbWbPanel->setWbR(v); }},
            {"rgb.g", [&](long v) { p.side.m_rgbWbPanel->setWbG(v); }},
            {"rgb.b", [&](long v) { p.side.m_rgbWbPanel->setWbB(v); }},
            {"twb.temp", [&](long v) { p.side.m_tWbPanel->setWbTemp(v); }},
            {"twb.tint", [&](long v) { p.side.m_tWbPanel->setWbTint(v); }}};
        const bool time = control == "exp.time";
        // A value that differs from the one in the table, so that a reading which gets lost shows.
        // For the gain it is 100 + 22 = 122, where the table has 200.
        const long value = time ? 33333 : c->m_slider->minimum() + 22;

        const QString before = shown(c);
        // Imitates a user who is holding the handle. A reading that arrives now must not pull the
        // slider away, so neither the slider nor the text may change.
        c->m_slider->setSliderDown(true);
        read[control](value);
        QCOMPARE(shown(c), before);
        c->m_slider->setSliderDown(false);

        read[control](value);
        QCOMPARE(c->m_slider->value(), time ? p.cam.expReal2Slider(value) : int(value));
        QCOMPARE(c->m_edit->text(), time ? QString("33.33") : QString::number(value));
        // Beyond the range: the slider stops at its end, the edit shows the reading.
        if (!time) {
            read[control](99999);
            QCOMPARE(c->m_slider->value(), c->m_slider->maximum());
            QCOMPARE(c->m_edit->text(), QString("99999"));
        }
        // The log has not been emptied since the panels were built, so this covers the table, the
        // release of the slider and all the readings.
        QCOMPARE(p.rec.take(), QString());
    }

    // Each white-balance kind ignores the readings it has no control for.
    void readingsEachKindIgnores_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ignored"); // letters of temp, tint, R, G, B
        // This kind has a temperature control alone, so it must ignore tint (n) and the three
        // colours. The other two rows list in the same way what their kind has no control for.
        QTest::newRow("awb") << "awb" << "nrgb";
        QTest::newRow("rgb") << "rgb" << "tn";
        QTest::newRow("twb") << "twb" << "rgb";
    }
    void readingsEachKindIgnores()
    {
        QFETCH(QString, kind);
        QFETCH(QString, ignored);
        Panels p;
        p.install(fullTable());
        ZeWbPanel* wb = kind == "awb" ? static_cast<ZeWbPanel*>(p.side.m_aWbPanel)
                        : kind == "rgb" ? static_cast<ZeWbPanel*>(p.side.m_rgbWbPanel)
                                        : static_cast<ZeWbPanel*>(p.side.m_tWbPanel);
        const QList<ZeValueControl*> controls = wb->findChildren<ZeValueControl*>();
        QVERIFY(!controls.isEmpty());
        auto snapshot = [&] {
            QStringList s;
            for (ZeValueControl* c : controls)
                s << shown(c);
            return s;
        };
        const QStringList before = snapshot();
        for (QChar ch : ignored) {
            // Differs from all the white-balance values in the full table, so a control that took
            // the reading would show a changed text.
            const long v = 150;
            switch (ch.toLatin1()) {
            case 't': wb->setWbTemp(v); break;
            case 'n': wb->setWbTint(v); break;
            case 'r': wb->setWbR(v); break;
            case 'g': wb->setWbG(v); break;
            case 'b': wb->setWbB(v); break;
            }
        }
        QCOMPARE(snapshot(), before);
        QCOMPARE(p.rec.take(), QString());
    }

    void defaults_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("autoOn");
        QTest::addColumn<int>("unsupported"); // a record the camera lacks, or -1
        QTest::addColumn<QString>("sent");
        QTest::newRow("exp auto, no target") << "exp" << 1 << int(CAM_PARAM_EXPTARGET) << "";
        // With automatic exposure on, the button resets the target; with it off, it resets time
        // and gain instead. Values that the camera is choosing itself are not sent.
        QTest::newRow("exp auto") << "exp" << 1 << -1 << "exp.expTargetValueChanged(120)";
        QTest::newRow("exp manual")
            << "exp" << 0 << -1 << "exp.expTimeValueChanged(10000) exp.expGainValueChanged(100)";
        QTest::newRow("exp manual, no time") << "exp" << 0 << int(CAM_PARAM_EXPTIME)
                                             << "exp.expGainValueChanged(100)";
        QTest::newRow("awb auto") << "awb" << 1 << -1 << "";
        QTest::newRow("awb manual") << "awb" << 0 << -1 << "awb.wbTempValueChanged(6503)";
        QTest::newRow("rgb auto") << "rgb" << 1 << -1 << "";
        QTest::newRow("rgb manual") << "rgb" << 0 << -1
                                    << "rgb.wbRValueChanged(128) rgb.wbGValueChanged(129) rgb.wbBValueChanged(130)";
        // Kept as the camera expects: an unsupported channel is sent as 0.
        QTest::newRow("rgb manual, no green")
            << "rgb" << 0 << int(CAM_PARAM_WBG)
            << "rgb.wbRValueChanged(128) rgb.wbGValueChanged(0) rgb.wbBValueChanged(130)";
        // Unlike the other two kinds, this one sends its defaults even when automatic white
        // balance is on.
        QTest::newRow("twb, awb on") << "twb" << 1 << -1
                                     << "twb.wbTempValueChanged(6503) twb.wbTintValueChanged(1000)";
        QTest::newRow("twb, no tint") << "twb" << 0 << int(CAM_PARAM_WBTINT) << "twb.wbTempValueChanged(6503)";
        QTest::newRow("color") << "color" << 0 << -1
                               << "color.hueValueChanged(0) color.saturationValueChanged(128) "
                                  "color.brightValueChanged(0) color.contrastValueChanged(0)";
        // An unsupported value is left out and the rest keep their order.
        QTest::newRow("color, no saturation")
            << "color" << 0 << int(CAM_PARAM_SATURATION)
            << "color.hueValueChanged(0) color.brightValueChanged(0) color.contrastValueChanged(0)";
        QTest::newRow("misc") << "misc" << 0 << -1
                              << "misc.sharpnessValueChanged(250) misc.denoiseValueChanged(0)";
        QTest::newRow("misc, no sharpness") << "misc" << 0 << int(CAM_PARAM_SHARPNESS)
                                            << "misc.denoiseValueChanged(0)";
    }
    void defaults()
    {
        QFETCH(QString, panel);
        QFETCH(int, autoOn);
        QFETCH(int, unsupported);
        QFETCH(QString, sent);
        Panels p;
        CamParams t = fullTable();
        t[CAM_PARAM_AE].value = autoOn;
        t[CAM_PARAM_AWB].value = autoOn;
        if (unsupported >= 0)
            t[unsupported].supported = false;
        p.install(t);
        p.showOpen();
        ZePanelWidget& s = p.side;
        const QHash<QString, ZeButton*> buttons = {
            {"exp", s.m_expPanel->m_defBtn},      {"awb", s.m_aWbPanel->m_defBtn},
            {"rgb", s.m_rgbWbPanel->m_defBtn},    {"twb", s.m_tWbPanel->m_defBtn},
            {"color", s.m_colorPanel->m_defBtn},  {"misc", s.m_miscPanel->m_defBtn}};
        QTest::mouseClick(buttons.value(panel), Qt::LeftButton);
        QCOMPARE(p.rec.take(), sent);
        // Clicked again with the values already at their defaults: the same.
        QTest::mouseClick(buttons.value(panel), Qt::LeftButton);
        // The button sends its values without checking whether they have changed, so a second
        // click gives the same log as the first.
        QCOMPARE(p.rec.take(), sent);
        // The row with manual exposure and full support also checks the display: the default of
        // 10000 microseconds has to appear as 10.00, with the slider moved to match.
        if (panel == "exp" && !autoOn && unsupported < 0) {
            QCOMPARE(s.m_expPanel->m_time->m_edit->text(), QString("10.00"));
            QCOMPARE(s.m_expPanel->m_time->m_slider->value(), p.cam.expReal2Slider(10000));
            QCOMPARE(s.m_expPanel->m_gain->m_edit->text(), QString("100"));
        }
    }

    // The auto boxes hand the values to the camera and back.
    void autoBoxesSwitchTheValues()
    {
        Panels p;
        p.install(fullTable());
        p.showOpen();
        ZeExpPanel* exp = p.side.m_expPanel;
        // The full table starts with manual exposure, so the target and the low-light box are
        // greyed while time and gain are free. Ticking the box swaps the two groups, and clearing
        // it swaps them back.
        QVERIFY(!exp->m_tgt->m_slider->isEnabled() && !exp->m_llCkb->isEnabled());
        QVERIFY(exp->m_time->m_slider->isEnabled() && exp->m_gain->m_edit->isEnabled());
        clickBox(exp->m_aeCkb);
        QVERIFY(exp->m_tgt->m_slider->isEnabled() && exp->m_tgt->m_edit->isEnabled());
        QVERIFY(exp->m_llCkb->isEnabled());
        QVERIFY(!exp->m_time->m_slider->isEnabled() && !exp->m_gain->m_edit->isEnabled());
        clickBox(exp->m_aeCkb);
        QCOMPARE(p.rec.take(), QString("exp.aeStateChanged(1) exp.aeStateChanged(0)"));

        ZeRgbWbPanel* rgb = p.side.m_rgbWbPanel;
        clickBox(rgb->m_awbCkb);
        QVERIFY(!rgb->m_r->m_slider->isEnabled() && !rgb->m_b->m_edit->isEnabled());
        clickBox(rgb->m_awbCkb);
        QVERIFY(rgb->m_g->m_slider->isEnabled());
        QCOMPARE(p.rec.take(), QString("rgb.awbStateChanged(1) rgb.awbStateChanged(0)"));

        // With the page switched off nothing is usable (the side panel
        // switches the white-balance kind it shows).
        p.side.installCam(nullptr);
        for (ZePanel* panel : QList<ZePanel*>{exp, rgb, p.side.m_colorPanel, p.side.m_miscPanel}) {
            for (ZeValueControl* c : panel->findChildren<ZeValueControl*>())
                QVERIFY(!c->m_slider->isEnabled() && !c->m_edit->isEnabled());
        }
        QVERIFY(!exp->m_aeCkb->isEnabled());
        QVERIFY(!exp->m_defBtn->isBtnEnabled());
    }

    void lowLight()
    {
        Panels p;
        CamParams t = fullTable();
        // The low-light box works only with automatic exposure, so the table has to turn that on
        // before the box can be clicked.
        t[CAM_PARAM_AE].value = 1;
        p.install(t);
        ZeExpPanel* exp = p.side.m_expPanel;
        // isHidden() tells whether a widget was hidden explicitly, so these checks hold although
        // the window is not shown yet; isVisible() would be false for everything here.
        QVERIFY(exp->m_llCkb->isHidden());
        QVERIFY(!exp->m_tgt->m_slider->isHidden() && !exp->m_tgt->m_label->isHidden());
        exp->setLLMode(true);
        QVERIFY(!exp->m_llCkb->isHidden());
        // Low-light mode puts the box in place of the whole target control, its label, edit and
        // slider, and leaves the time control alone.
        QVERIFY(exp->m_tgt->m_label->isHidden() && exp->m_tgt->m_edit->isHidden() &&
                exp->m_tgt->m_slider->isHidden());
        QVERIFY(!exp->m_time->m_slider->isHidden());
        p.showOpen();
        QVERIFY(exp->m_llCkb->isEnabled());
        // The table's value of 2 means off. The first click then sends 1 and the second sends 2.
        QVERIFY(!exp->m_llCkb->isChecked());
        clickBox(exp->m_llCkb);
        clickBox(exp->m_llCkb);
        QCOMPARE(p.rec.take(), QString("exp.lowLightChanged(1) exp.lowLightChanged(2)"));
        exp->setLLMode(false);
        QVERIFY(exp->m_llCkb->isHidden() && !exp->m_tgt->m_slider->isHidden());
    }

    // The wheel over a panel slider never changes a camera value.
    void wheelLeavesSlidersAlone()
    {
        Panels p;
        p.install(fullTable());
        p.showOpen();
        QSlider* s = p.side.m_colorPanel->m_hue->m_slider;
        const int before = s->value();
        // A delta of 120 is one notch of an ordinary wheel, which a plain QSlider would answer by
        // moving.
        QWheelEvent e(QPointF(5, 5), QPointF(s->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered directly and handled before the call returns, so the value can be compared at
        // once.
        QApplication::sendEvent(s, &e);
        QCOMPARE(s->value(), before);
        QCOMPARE(p.rec.take(), QString());
    }
};

// Creates the QApplication that the widgets need. The moc file has to be included below because
// Recorder and TestCamPanels declare Q_OBJECT in this source file and not in a header.
QTEST_MAIN(TestCamPanels)
#include "tst_campanels.moc"
