/*
 * Checks the glossary widget against the English texts: stepping through its three pages, the
 * entries listed on each page and the HTML built for an entry. The texts are loaded once in
 * initTestCase, which QtTest runs before the data functions, so expected values can be looked up
 * by key instead of being written out. Each test builds its own page, so no navigation state
 * carries over from one to the next.
 */
#include "zeglobal.h"
#include "zeglossarywidget.h"
#include "zemaploader.h"
#include "zescrollwidget.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Derives from the widget to reach its caption labels, which are not open to outside callers.
class GlossaryPage : public ZeGlossaryWidget
{
public:
    QString left() const { return m_leftLabel->text(); }
    QString right() const { return m_rightLabel->text(); }
};

QString text(const char* key) { return ZeMapLoader::instance().value(key); }

// The entry labels of a page, in order.
QList<QLabel*> entries(ZeGlossaryInfoWidget* page)
{
    // Relies on the list's structure: an entry is a nested layout whose first item is its label.
    // The closing stretch has no layout, so it is skipped and the result is shorter than the
    // list's own count.
    QList<QLabel*> out;
    QLayout* list = page->scrollWidget()->scrollArea()->widget()->layout();
    for (int i = 0; i < list->count(); ++i) {
        if (QLayout* l = list->itemAt(i)->layout())
            out << qobject_cast<QLabel*>(l->itemAt(0)->widget());
    }
    return out;
}
} // namespace

class TestGlossary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Scale 1 keeps pixel values unscaled; the literal paddings expected in stackPadding
        // depend on it.
        g_windowRatio = 1.0f;
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
    }

    void captions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("leftShown");
        QTest::addColumn<bool>("rightShown");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // A caption names the neighbour its button leads to, not the current page. Page 0 is the
        // compound microscope, so its right button reads id_dc and its left one is hidden.
        QTest::newRow("compound") << 0 << false << true << QString() << text("id_dc").toUpper();
        QTest::newRow("camera") << 1 << true << true << text("id_cm").toUpper() << text("id_sm").toUpper();
        QTest::newRow("stereo") << 2 << true << false << text("id_dc").toUpper() << QString();
    }

    // Stepping with the buttons from page 0 to the page asked for.
    void captions()
    {
        QFETCH(int, index);
        QFETCH(bool, leftShown);
        QFETCH(bool, rightShown);
        QFETCH(QString, left);
        QFETCH(QString, right);
        GlossaryPage page;
        QCOMPARE(page.curIndex(), 0);
        for (int i = 0; i < index; ++i)
            page.rightButton()->click();
        QCOMPARE(page.curIndex(), index);
        QCOMPARE(page.stackedWidget()->currentIndex(), index);
        // The page is never shown, so isVisible() would be false for both buttons; isHidden()
        // tells whether a button was hidden explicitly.
        QCOMPARE(!page.leftButton()->isHidden(), leftShown);
        QCOMPARE(!page.rightButton()->isHidden(), rightShown);
        if (leftShown)
            QCOMPARE(page.left(), left);
        else
            QVERIFY(page.left().isEmpty());
        if (rightShown)
            QCOMPARE(page.right(), right);
        // click() works on a hidden button too, so on page 0 this checks that stepping left stays
        // at 0; from page 2 it must lead to 1.
        page.leftButton()->click();
        QCOMPARE(page.curIndex(), qMax(0, index - 1));
    }

    void pages_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstTerm");
        QTest::newRow("compound") << 0 << text("id_cm") << 10 << text("id_cm_aw");
        // The 13 entries include one heading, which headingEntry finds at index 9.
        QTest::newRow("camera") << 1 << text("id_dc") << 13 << text("id_dc_cm");
        QTest::newRow("stereo") << 2 << text("id_sm") << 7 << text("id_am");
    }

    void pages()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(int, count);
        QFETCH(QString, firstTerm);
        GlossaryPage page;
        ZeGlossaryInfoWidget* p = page.pages()[index];
        QCOMPARE(p->title(), title);
        const QList<QLabel*> labels = entries(p);
        // Must come before labels[0] is read: a failed QCOMPARE leaves the function, so an empty
        // list is never indexed.
        QCOMPARE(labels.size(), count);
        // Closed by one tail: the entries plus one stretch.
        QCOMPARE(p->scrollWidget()->count(), count + 1);
        QVERIFY(labels[0]->text().contains("<span style='color:#2bbda9;'>" + firstTerm + " : </span>"));
        for (QLabel* l : labels) {
            QVERIFY(l->wordWrap());
            // An empty span would mean an entry with neither term nor text, as when a heading's
            // key has no translation.
            QVERIFY(!l->text().contains("<span style='color:#2bbda9;'></span>"));
        }
    }

    // The heading entry stands alone, without " : ".
    void headingEntry()
    {
        GlossaryPage page;
        const QList<QLabel*> labels = entries(page.pages()[1]);
        QCOMPARE(labels[9]->text(), QString("<html><head/><body><p><b><span style='color:#2bbda9;'>%1</span></b></p></body></html>")
                                        .arg(text("id_dc_me")));
        QCOMPARE(labels[10]->text(), ZeGlossaryInfoWidget::entryText(text("id_dc_me1"), text("id_inf_dc_me1")));
    }

    void entryText_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        const QString f = "<html><head/><body><p><b><span style='color:#2bbda9;'>%1</span></b>%2</p></body></html>";
        QTest::newRow("term and text") << "Stage" << "Holds it." << f.arg("Stage : ", "Holds it.");
        // Without a text the " : " separator is dropped, which is how headings are made. A missing
        // term keeps it, as the next row shows.
        QTest::newRow("no text") << "Heading" << "" << f.arg("Heading", "");
        QTest::newRow("no term") << "" << "Alone." << f.arg(" : ", "Alone.");
        // Markers in a text are not filled in again.
        QTest::newRow("percent markers") << "A %2" << "B %3 %1" << f.arg("A %2 : ", "B %3 %1");
    }

    void entryText()
    {
        QFETCH(QString, term);
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(ZeGlossaryInfoWidget::entryText(term, text), html);
    }

    void stackPadding()
    {
        GlossaryPage page;
        // Compared as a whole string, so the order of the properties and the half pixels count as
        // well.
        QCOMPARE(page.stackedWidget()->styleSheet(),
                 QString("#StackWidget{padding-left:270.5px;padding-right:270.5px;padding-top:40.5px;padding-bottom:40.5px}"));
    }

    // Every key the pages use has an English text.
    void keysHaveTexts()
    {
        for (const char* key : {"id_cm", "id_dc", "id_sm", "id_cm_aw", "id_inf_aw", "id_am", "id_inf_cm_am", "id_bs",
                                "id_inf_cm_bs", "id_cm_ep", "id_inf_cm_ep", "id_cm_fk", "id_inf_cm_fk", "id_il",
                                "id_inf_cm_il", "id_ol", "id_inf_glossary_ol", "id_sg", "id_inf_sg", "id_sc",
                                "id_inf_cm_sc", "id_tt", "id_inf_tt", "id_dc_cm", "id_inf_dc_cm", "id_dc_ca",
                                "id_inf_dc_ca", "id_dc_ccd", "id_inf_dc_ccd", "id_dc_cmos", "id_inf_dc_cmos",
                                "id_dc_cc", "id_inf_dc_cc", "id_dc_ec", "id_inf_dc_ec", "id_dc_ep", "id_inf_dc_ep",
                                "id_dc_fv", "id_inf_dc_fv", "id_dc_mp", "id_inf_dc_mp", "id_dc_me", "id_dc_me1",
                                "id_inf_dc_me1", "id_dc_me2", "id_inf_dc_me2", "id_dc_usb", "id_inf_dc_usb",
                                "id_inf_sm_am", "id_inf_sm_bs", "id_ds", "id_inf_ds", "id_ep", "id_inf_sm_ep",
                                "id_fk", "id_inf_sm_fk", "id_inf_sm_il"})
            QVERIFY2(!text(key).isEmpty(), key);
    }
};

QTEST_MAIN(TestGlossary)
#include "tst_glossary.moc"
