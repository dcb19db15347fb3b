/*
 * Drives a paged thumbnail browser from adding cards to paging, deleting, renaming and clicking
 * them, and checks how a single thumbnail paints. One running index identifies a picture in the
 * grid pages, in the strip of round thumbnails and in the emitted signals, so the tests compare
 * these views with each other. The helpers turn the pages into a caption string, which makes a
 * reflow after a deletion easy to compare. Deleted cards are hidden at once but destroyed later by
 * the event loop. The font singleton must be initialised before the first widget is built.
 */
#include "zefont.h"
#include "zeglobal.h"
#include "zegridwidget.h"
#include "zescrollwidget.h"
#include "zesidewidget.h"
#include "zethumbimage.h"
#include "zethumbitem.h"
#include "zethumbwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

// The thumbnail, its caption, the card and the paged browser.
namespace {

// n pictures whose files do not exist: cards with only fill and frame.
void fill(ZeThumbWidget& browser, int n)
{
    // The flag passed with the last picture marks the end of the batch. With n = 0 the loop adds
    // nothing and no end is signalled.
    for (int i = 0; i < n; ++i)
        browser.addItem({QString("/nonexistent/%1.jpg").arg(i), QString::number(i)}, i == n - 1);
}

// The index counts across pages, not within one. The result is null when the browser has no card
// there, since qobject_cast passes null through.
ZeThumbItem* card(const ZeThumbWidget& browser, int index)
{
    return qobject_cast<ZeThumbItem*>(browser.item(index));
}

// Captions cell by cell, pages separated by "|", empty cells "-".
QString captions(const ZeThumbWidget& browser)
{
    QStringList pages;
    for (int p = 0; p < browser.pageCount(); ++p) {
        ZeGridWidget* grid = browser.page(p);
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                // A cell that is empty or holds some other widget casts to null and is written as
                // "-", so gaps in a page show up in the comparison.
                auto* item = qobject_cast<ZeThumbItem*>(grid->widgetIn(r, c));
                cells << (item ? item->m_thumbLabel->m_textLabel->text() : "-");
            }
        pages << cells.join(' ');
    }
    return pages.join(" | ");
}

// Builds the expected text of one page, with pad dashes for its empty cells: range(16, 16, 2)
// gives "16 - -". When from is greater than to, the dashes stand alone, as for an empty page.
QString range(int from, int to, int pad = 0)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    for (int i = 0; i < pad; ++i)
        out << "-";
    return out.join(' ');
}

QImage rendered(QWidget& w)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // Passing DrawChildren without DrawWindowBackground keeps the widget's background out, so
    // whatever the thumbnail leaves unpainted stays transparent in the result.
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Clicks a card's delete mark the way the mouse does: press and release
// inside the button, after the pointer entered the card.
void clickDelete(ZeThumbItem* item)
{
    // The delete mark is hidden until the pointer enters, so the enter event has to come before
    // the click. It is sent by hand to make the test independent of the real cursor.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(item->m_thumbImage, &enter);
    QTest::mouseClick(item->m_thumbImage->deleteButton(), Qt::LeftButton);
}

} // namespace

class TestThumbWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
    }

    void seventeenMakeThreePages()
    {
        ZeThumbWidget browser(true);
        browser.setPageSize(2, 4);
        QVERIFY(browser.leftButton()->isHidden());
        fill(browser, 17);
        QCOMPARE(browser.pageCount(), 3);
        // Seventeen cards on pages of 2 * 4 = 8 make two full pages and a third with one card and
        // seven empty cells.
        QCOMPARE(captions(browser), range(0, 7) + " | " + range(8, 15) + " | " + range(16, 16, 7));
        QCOMPARE(browser.pageIndex(), 0);
        QVERIFY(!browser.leftButton()->isEnabled());
        QVERIFY(browser.rightButton()->isEnabled());
        QVERIFY(!browser.leftButton()->isHidden());
        QVERIFY(!browser.sideWidget()->isHidden());

        browser.onRightBtnClicked();
        browser.onRightBtnClicked();
        QCOMPARE(browser.pageIndex(), 2);
        QVERIFY(browser.leftButton()->isEnabled());
        QVERIFY(!browser.rightButton()->isEnabled());
        // One step beyond the last page changes nothing, and neither does the out-of-range index 7
        // below.
        browser.onRightBtnClicked();
        QCOMPARE(browser.pageIndex(), 2);
        browser.setPageIndex(7);
        QCOMPARE(browser.pageIndex(), 2);
        browser.setPageIndex(0);
        QVERIFY(!browser.leftButton()->isEnabled());
    }

    void removingReflowsAcrossPages_data()
    {
        QTest::addColumn<int>("shownPage");
        QTest::addColumn<int>("pageAfter");
        QTest::newRow("first page shown") << 0 << 0;
        // The sixteen cards that remain fill two pages, so the third page disappears and the view
        // falls back to index 1.
        QTest::newRow("third page shown") << 2 << 1;
    }
    void removingReflowsAcrossPages()
    {
        QFETCH(int, shownPage);
        QFETCH(int, pageAfter);
        ZeThumbWidget browser(true);
        browser.setPageSize(2, 4);
        fill(browser, 17);
        browser.resize(1600, 1000);
        browser.show();
        browser.setPageIndex(shownPage);
        QSignalSpy removed(&browser, &ZeThumbWidget::thumbRemoved);

        // A QPointer turns null when its object is destroyed, which lets the test tell a hidden
        // card from a deleted one.
        QPointer<ZeThumbItem> gone = card(browser, 3);
        clickDelete(gone);
        QCOMPARE(removed.count(), 1);
        // The signal carries the index the card had before the removal.
        QCOMPARE(removed.first().first().toInt(), 3);
        // The gap is closed across the page border: card 8 moves up from the second page into the
        // last cell of the first.
        QCOMPARE(captions(browser), QString("0 1 2 4 5 6 7 8 | ") + range(9, 16));
        QCOMPARE(browser.pageCount(), 2);
        QCOMPARE(browser.pageIndex(), pageAfter);
        QCOMPARE(browser.itemCount(), 16);
        // Indices are renumbered after a removal, so index 3 now belongs to the card captioned
        // "4". The strip shrinks along with them and ends at 15.
        QCOMPARE(card(browser, 3)->m_thumbLabel->m_textLabel->text(), QString("4"));
        QCOMPARE(browser.stripThumb(15) != nullptr, true);
        QCOMPARE(browser.stripThumb(16), nullptr);
        QCOMPARE(browser.rightButton()->isEnabled(), pageAfter == 0);
        // The card goes once control is back in the event loop.
        QVERIFY(gone);
        QVERIFY(gone->isHidden());
        // Spins the event loop until the pending deletion has run. Destroying the card during the
        // click would pull the button away while its own signal is still being delivered.
        QTRY_VERIFY(!gone);
    }

    void removingTheOnlyCardKeepsOneEmptyPage()
    {
        ZeThumbWidget browser(true);
        browser.setPageSize(2, 4);
        fill(browser, 1);
        browser.show();
        QSignalSpy removed(&browser, &ZeThumbWidget::thumbRemoved);
        clickDelete(card(browser, 0));
        QCOMPARE(removed.count(), 1);
        // Deleting the last card leaves a page of eight empty cells, unlike clearItems(), after
        // which no page is left.
        QCOMPARE(browser.pageCount(), 1);
        QCOMPARE(captions(browser), range(0, -1, 8));
        QVERIFY(!browser.leftButton()->isHidden());
        QVERIFY(!browser.rightButton()->isHidden());
        QCOMPARE(browser.itemCount(), 0);
    }

    void stripClickShowsThePageOfThatPicture()
    {
        ZeThumbWidget browser(false);
        browser.setPageSize(2, 4);
        fill(browser, 17);
        QSignalSpy clicked(&browser, &ZeThumbWidget::thumbClicked);
        // Picture 9 lies on page 9 / 8 = 1, so a click in the strip has to turn the page as well
        // as report the index.
        QTest::mouseClick(browser.stripThumb(9), Qt::LeftButton);
        QCOMPARE(browser.pageIndex(), 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toInt(), 9);
        QVERIFY(browser.stripThumb(9)->ellipse);

        // Card 12 is on the page now shown. A click in the grid reports the running index 12, not
        // its position 4 within the page.
        QTest::mouseClick(card(browser, 12)->m_thumbImage, Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.last().first().toInt(), 12);
    }

    void rebuildReplacesEverything()
    {
        ZeThumbWidget browser(true);
        browser.setPageSize(2, 4);
        fill(browser, 17);
        browser.clearItems();
        QCOMPARE(browser.pageCount(), 0);
        QCOMPARE(browser.strip()->count(), 0);
        fill(browser, 3);
        // The second filling starts again at index 0 and leaves no trace of the earlier seventeen.
        QCOMPARE(captions(browser), range(0, 2, 5));
        QCOMPARE(browser.itemCount(), 3);
        // Three round thumbnails and the closing stretch.
        QCOMPARE(browser.strip()->count(), 4);
    }

    void renaming_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("emits");
        QTest::newRow("sample browser") << false << "Leaf" << 0;
        // Typing the old caption again ends the edit without a signal, so listeners hear about
        // real changes only.
        QTest::newRow("unchanged") << true << "5" << 0;
        QTest::newRow("changed") << true << "Leaf" << 1;
    }
    void renaming()
    {
        QFETCH(bool, editable);
        QFETCH(QString, typed);
        QFETCH(int, emits);
        ZeThumbWidget browser(editable);
        browser.setPageSize(2, 4);
        fill(browser, 8);
        QLineEdit other;
        browser.resize(1600, 1000);
        browser.show();
        // The edit box gets keyboard focus only in an active window, and the later loss of focus
        // is part of what is tested.
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        QSignalSpy renamed(&browser, &ZeThumbWidget::thumbRenamed);

        ZeThumbLabel* label = card(browser, 5)->m_thumbLabel;
        QTest::mouseDClick(label->m_textLabel, Qt::LeftButton);
        QCOMPARE(label->isEditing(), editable);
        if (!editable) {
            QVERIFY(!label->m_edit || label->m_edit->isHidden());
            return;
        }
        QVERIFY(label->m_edit->isVisible());
        QCOMPARE(label->m_edit->text(), QString("5"));
        // Emptied first so that the typed text replaces the old caption whatever the cursor
        // position or selection is.
        label->m_edit->clear();
        QTest::keyClicks(label->m_edit, typed);
        QTest::keyClick(label->m_edit, Qt::Key_Return);
        // The focus leaving the closed box does not finish a second edit.
        label->m_edit->clearFocus();
        QCoreApplication::processEvents();
        // A count of exactly one shows that Return and the loss of focus after it do not each
        // report the same edit.
        QCOMPARE(renamed.count(), emits);
        QVERIFY(label->m_edit->isHidden());
        QCOMPARE(label->m_textLabel->text(), typed);
        if (emits) {
            QCOMPARE(renamed.first().at(0).toInt(), 5);
            QCOMPARE(renamed.first().at(1).toString(), typed);
        }
    }

    void deleteMarkOnlyWhileHoveredAndDeletable_data()
    {
        QTest::addColumn<bool>("deletable");
        QTest::newRow("deletable") << true;
        QTest::newRow("not deletable") << false;
    }
    void deleteMarkOnlyWhileHoveredAndDeletable()
    {
        QFETCH(bool, deletable);
        ZeThumbImage thumb(false);
        thumb.deletable = deletable;
        thumb.resize(200, 200);
        thumb.show();
        QVERIFY(!thumb.deleteButton()->isVisible());
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QApplication::sendEvent(&thumb, &enter);
        QCOMPARE(thumb.deleteButton()->isVisible(), deletable);
        QApplication::sendEvent(&thumb, &leave);
        QVERIFY(!thumb.deleteButton()->isVisible());
        QSignalSpy removed(&thumb, &ZeThumbImage::removed);
        // click() works on a hidden button as long as it is enabled, so the signal arrives
        // although the mark is not visible. In the second row this holds even for a thumbnail that
        // is not deletable: the flag controls the display of the mark, not the signal.
        thumb.deleteButton()->click();
        QCOMPARE(removed.count(), 1);
    }

    void paintingClipsFillsAndFrames_data()
    {
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<QColor>("frame");
        QTest::newRow("selection ignored") << false << QColor(Qt::black);
        QTest::newRow("selected") << true << QColor(Qt::blue);
    }
    void paintingClipsFillsAndFrames()
    {
        QFETCH(bool, selectable);
        QFETCH(QColor, frame);
        ZeThumbImage thumb(false);
        thumb.resize(100, 100);
        thumb.ellipse = true;
        thumb.fillColor = Qt::red;
        thumb.selectable = selectable;
        thumb.selectedBorderColor = Qt::blue;
        // selectable has to be set first, because setSelected(true) leaves the state at false on a
        // thumbnail that is not selectable.
        thumb.setSelected(true);
        QCOMPARE(thumb.selected, selectable);
        const QImage img = rendered(thumb);
        QCOMPARE(img.pixelColor(50, 50), QColor(Qt::red));
        // The corner lies outside the ellipse, so it must stay fully transparent.
        QCOMPARE(img.pixelColor(1, 1).alpha(), 0);
        // The frame runs along the ellipse's edge, at the top centre.
        const QColor edge = img.pixelColor(50, 1);
        // Smoothing can blend the frame with the red fill, so the colours are compared with a
        // tolerance: blue must exceed red by more than 40, while black needs both channels to be
        // low.
        const bool framed = frame == Qt::blue ? edge.blue() > edge.red() + 40
                                              : edge.blue() < 40 && edge.red() < 100;
        QVERIFY2(edge.alpha() > 200 && framed, qPrintable(edge.name(QColor::HexArgb)));
    }

    void svgOnlyForTheLowerCaseSuffix()
    {
        QTemporaryDir dir;
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                               "<rect width='10' height='10' fill='#0000ff'/></svg>";
        // The base names differ as well as the suffixes, so the two files stay separate on a file
        // system that ignores case.
        for (const QString& name : {QString("a.svg"), QString("b.SVG")}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(svg);
        }
        ZeThumbImage drawn(false), loaded(false);
        drawn.resize(120, 60);
        loaded.resize(120, 60);
        drawn.setThumbImage(dir.filePath("a.svg"), true);
        QVERIFY(drawn.svgRenderer());
        QVERIFY(drawn.svgRenderer()->isValid());
        QVERIFY(drawn.image().isNull());
        // Stretched over the whole thumbnail.
        const QImage img = rendered(drawn);
        // A drawing that kept its square shape would cover just x = 30 to 90 of the 120 x 60
        // thumbnail, leaving both of these points empty.
        QCOMPARE(img.pixelColor(4, 4), QColor(Qt::blue));
        QCOMPARE(img.pixelColor(115, 55), QColor(Qt::blue));

        // Registered before the load that logs it. The test fails if this line does not appear, so
        // it also confirms that b.SVG took a different path from a.svg.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Exiv2:"));
        loaded.setThumbImage(dir.filePath("b.SVG"), true);
        QVERIFY(!loaded.svgRenderer());
    }
};

QTEST_MAIN(TestThumbWidgets)
#include "tst_thumbwidgets.moc"
