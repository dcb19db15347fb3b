/*
 * Checks that ZeMeasurePanel passes choices on from its style widgets and pickers, remembers the
 * last value of each, and takes values from outside. Data runs two ways: a choice in a child
 * widget updates the panel's cur... field and leaves as a panel signal, while a setCur... call
 * updates the field and the child widget, silently except for a change of font family. The pickers
 * in the flex area are built on first use and afterwards hidden and shown again, so several tests
 * compare pointers and count children. The map loader and the fonts are initialised once, before
 * the first panel exists.
 */
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurepanel.h"
#include "zemeasurepickers.h"
#include "zemeasurestyle.h"
#include "zethumbimage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

// The measurement panel: pickers built once and kept, setters that stay
// silent, and every user choice passed on with its remembered value.
class TestMeasurePanel : public QObject
{
    Q_OBJECT
private:
    // Every signal the panel has, to prove that a setter sends none of them.
    struct AllSignals
    {
        // Three of the signals carry enum or struct references and are counted by lambdas. A
        // lambda needs no registered meta type for its argument, whereas QSignalSpy stores each
        // argument through the meta type system.
        explicit AllSignals(ZeMeasurePanel& p)
            : sticker(&p, &ZeMeasurePanel::stickerSelected), color(&p, &ZeMeasurePanel::colorChanged), style(&p, &ZeMeasurePanel::lineStyleChanged),
              width(&p, &ZeMeasurePanel::lineWidthChanged),
              family(&p, &ZeMeasurePanel::fontFamilyChanged), size(&p, &ZeMeasurePanel::fontSizeChanged)
        {
            QObject::connect(&p, &ZeMeasurePanel::polySelected, [this](const eShapeType&) { ++others; });
            QObject::connect(&p, &ZeMeasurePanel::borderSelected, [this](const eBorderStyle&) { ++others; });
            QObject::connect(&p, &ZeMeasurePanel::imageCompared, [this](const ZE_FInfo&) { ++others; });
        }
        // One sum is enough because the tests expect zero: any signal of the panel, whichever it
        // is, makes the result differ.
        int total() const
        {
            return others + sticker.count() + color.count() + style.count() + width.count()
                + family.count() + size.count();
        }
        int others = 0;
        QSignalSpy sticker, color, style, width, family, size;
    };

    // Gives null when the table has no widget at i or the widget is of another type, so callers
    // must pass a position the picker really has.
    static ZeThumbImage* tableItem(ZeTable* table, int i)
    {
        return qobject_cast<ZeThumbImage*>(table->widgetAt(i));
    }

private slots:
    void initTestCase()
    {
        g_windowRatio = 1.0f;
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeFont::instance().init();
    }

    void startsEmptyWithUnsetStyle()
    {
        ZeMeasurePanel panel;
        QCOMPARE(panel.curFlexPanel, FLEX_NONE);
        // An invalid QColor stands for "no colour chosen yet", as 0 does for the four numeric
        // values.
        QVERIFY(!panel.curColor.isValid());
        QCOMPARE(panel.curLineStyle, 0);
        QCOMPARE(panel.curLineWidth, 0);
        QCOMPARE(panel.curFontFamily, 0);
        QCOMPARE(panel.curFontSize, 0);
        QCOMPARE(panel.flexLayout->count(), 0);
        // The pickers do not exist until setCurFlexPanel asks for one. findChildren searches the
        // whole tree, so a picker that was built but hidden would be found too.
        QVERIFY(panel.findChildren<ZePickerTable*>().isEmpty());
        QVERIFY(panel.findChildren<ZeCompareWidget*>().isEmpty());
        QVERIFY(panel.isExpanded());
    }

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
        // Unlike the pickers, the four style widgets exist as soon as the panel is constructed, so
        // the setters can use them at any time.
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

        // The child signals are emitted directly, which tests the forwarding alone without
        // depending on how each widget handles its input. The values differ from the panel's start
        // values, so a field that was not updated would show.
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
        // The four signals are the ones from the direct emits above, one of each kind, so the
        // setters added none. Family is left out of the sum because its setter was not called
        // here.
        QCOMPARE(color.count() + style.count() + width.count() + size.count(), 4);
    }

    void flexAreaKeepsItsChoice()
    {
        ZeMeasurePanel panel;
        panel.setCurFlexPanel(FLEX_BORDER);
        QCOMPARE(panel.curFlexPanel, FLEX_BORDER);
        // Asking for the current panel again must keep it and not toggle it off.
        panel.setCurFlexPanel(FLEX_BORDER);
        QCOMPARE(panel.curFlexPanel, FLEX_BORDER);
        panel.setCurFlexPanel(FLEX_NONE);
        QCOMPARE(panel.curFlexPanel, FLEX_NONE);
        QCOMPARE(panel.flexLayout->count(), 0);
    }

    void samePickerTwiceBuildsOne()
    {
        ZeMeasurePanel panel;
        panel.show();
        panel.setCurFlexPanel(FLEX_SHAPE);
        panel.setCurFlexPanel(FLEX_SHAPE);
        // The search is recursive and includes hidden widgets, so a second picker built by the
        // repeated call would be counted even if it were not on show.
        QCOMPARE(panel.findChildren<ZePolyShapeWidget*>().size(), 1);
        QCOMPARE(panel.flexLayout->count(), 1);
        QCOMPARE(panel.flexLayout->itemAt(0)->widget(), panel.shapeWidget());
        QVERIFY(panel.shapeWidget()->isVisible());
    }

    void pickerComesBackWithItsSelection()
    {
        ZeMeasurePanel panel;
        panel.show();
        panel.setCurFlexPanel(FLEX_BORDER);
        ZeBorderWidget* border = panel.borderWidget();
        QTest::mouseClick(tableItem(border, 4), Qt::LeftButton);
        QCOMPARE(border->curItem, tableItem(border, 4));

        panel.setCurFlexPanel(FLEX_NONE);
        // Leaving a picker takes it out of the layout and hides it, but does not delete it. The
        // border pointer is used again below and relies on that.
        QCOMPARE(panel.flexLayout->count(), 0);
        QVERIFY(border->isHidden());

        panel.setCurFlexPanel(FLEX_BORDER);
        // The same object has to come back, since the selection lives in the picker itself and a
        // rebuilt one would have lost it.
        QCOMPARE(panel.borderWidget(), border);
        QCOMPARE(panel.findChildren<ZeBorderWidget*>().size(), 1);
        QVERIFY(border->isVisible());
        QCOMPARE(border->curItem, tableItem(border, 4));
        QVERIFY(border->curItem->selected);
    }

    void switchingShowsOnlyTheNewPicker()
    {
        ZeMeasurePanel panel;
        panel.show();
        panel.setCurFlexPanel(FLEX_SHAPE);
        panel.setCurFlexPanel(FLEX_STICKER);
        // The layout holds at most the picker on show: the shape picker is taken out and hidden
        // before the sticker picker can stand alone in it.
        QCOMPARE(panel.flexLayout->count(), 1);
        QCOMPARE(panel.flexLayout->itemAt(0)->widget(), panel.stickerWidget());
        QVERIFY(panel.shapeWidget()->isHidden());
        // A value without a picker empties the area like FLEX_NONE, yet is still stored as the
        // current value.
        panel.setCurFlexPanel(eFlexPanelType(7));
        QCOMPARE(panel.flexLayout->count(), 0);
        QCOMPARE(int(panel.curFlexPanel), 7);
    }

    // The display page pushes the selected shape's style in: nothing may come back.
    void settersStoreWithoutSignal_data()
    {
        // The number picks the setter in the switch of the test: 0 line style, 1 line width, 2
        // font size, 3 colour, 4 font family.
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("value");
        QTest::newRow("line style") << 0 << 1;
        QTest::newRow("line width") << 1 << 5;
        QTest::newRow("font size") << 2 << 30;
        // Read as ARGB this is opaque blue: alpha ff, red 00, green 00, blue ff. It is negative as
        // an int, and the cast to QRgb in the test brings the same bits back.
        QTest::newRow("colour") << 3 << int(0xff0000ff);
        // Family 0 is what the combo box already shows, so setting it changes no index. A
        // different family does send a signal and has its own test below.
        QTest::newRow("family already shown") << 4 << 0;
    }
    void settersStoreWithoutSignal()
    {
        QFETCH(int, which);
        QFETCH(int, value);
        ZeMeasurePanel panel;
        // The spies must be connected before the setter runs, or a signal sent by it would go
        // unnoticed.
        AllSignals spies(panel);
        switch (which) {
        case 0:
            panel.setCurLineStyle(value);
            QCOMPARE(panel.curLineStyle, value);
            QVERIFY(panel.lineStyleWidget->buttonGroup->button(value)->isChecked());
            break;
        case 1:
            panel.setCurLineWidth(value);
            QCOMPARE(panel.curLineWidth, value);
            // The slider counts in tenths of a unit, so width 5 stands at position 50, while the
            // edit shows the plain 5.
            QCOMPARE(panel.lineWidthWidget->widthSlider->value(), value * 10);
            QCOMPARE(panel.lineWidthWidget->widthEdit->text(), QString::number(value));
            break;
        case 2:
            panel.setCurFontSize(value);
            QCOMPARE(panel.curFontSize, value);
            QCOMPARE(panel.fontWidget->sizeSlider->value(), value * 10);
            break;
        case 3:
            panel.setCurColor(QColor::fromRgba(QRgb(value)));
            QCOMPARE(panel.curColor, QColor::fromRgba(QRgb(value)));
            QVERIFY(panel.colorWidget->curSwatch);
            // Blue is the third swatch, so its index is 2.
            QCOMPARE(panel.colorWidget->curSwatch->index, 2);
            break;
        case 4:
            panel.setCurFontFamily(value);
            QCOMPARE(panel.curFontFamily, value);
            break;
        }
        QCOMPARE(spies.total(), 0);
    }

    void anotherFamilyComesBackOnce()
    {
        ZeMeasurePanel panel;
        QSignalSpy family(&panel, &ZeMeasurePanel::fontFamilyChanged);
        // This setter is the exception to the silent ones. Moving the combo box from 0 to 3 is an
        // index change, which the panel reports like a user's choice.
        panel.setCurFontFamily(3);
        QCOMPARE(family.count(), 1);
        QCOMPARE(family.at(0).at(0).toInt(), 3);
        QCOMPARE(panel.curFontFamily, 3);
        QCOMPARE(panel.fontWidget->familyCombo->currentIndex(), 3);
        // The index is already 3, so nothing changes and the count stays at one. This is what ends
        // the exchange when a listener sets the reported family again.
        panel.setCurFontFamily(3);
        QCOMPARE(family.count(), 1);
    }

    void userChoicesPassOnAndAreRemembered()
    {
        ZeMeasurePanel panel;
        panel.show();
        QSignalSpy color(&panel, &ZeMeasurePanel::colorChanged);
        QSignalSpy style(&panel, &ZeMeasurePanel::lineStyleChanged);
        QSignalSpy width(&panel, &ZeMeasurePanel::lineWidthChanged);
        QSignalSpy size(&panel, &ZeMeasurePanel::fontSizeChanged);

        QTest::mouseClick(panel.colorWidget->swatches.at(1), Qt::LeftButton);
        QCOMPARE(color.count(), 1);
        QCOMPARE(panel.curColor, QColor("green"));

        QTest::mouseClick(panel.lineStyleWidget->buttonGroup->button(1), Qt::LeftButton);
        QCOMPARE(style.count(), 1);
        QCOMPARE(panel.curLineStyle, 1);

        QSlider* slider = panel.lineWidthWidget->widthSlider;
        // Holding the slider down makes the move count as part of a drag. Position 120 is reported
        // as 120 / 10 = 12, and letting go adds no second signal.
        slider->setSliderDown(true);
        slider->setSliderPosition(120);
        slider->setSliderDown(false);
        QCOMPARE(width.count(), 1);
        QCOMPARE(panel.curLineWidth, 12);

        QLineEdit* edit = panel.fontWidget->sizeEdit;
        edit->setFocus();
        edit->setText("24");
        // setText alone does not finish editing; the Return key does, and the value is reported
        // then.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(size.count(), 1);
        QCOMPARE(panel.curFontSize, 24);
    }

    // Closing the page with the cursor in a value edit reports nothing: the
    // edit finishes editing while the panel is already half destroyed.
    void closingWithAFocusedEditReportsNothing_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("width") << 0;
        QTest::newRow("font size") << 1;
    }
    void closingWithAFocusedEditReportsNothing()
    {
        QFETCH(int, which);
        // The panel is on the heap so that the test can destroy it while the counter and its
        // connections still exist.
        auto* panel = new ZeMeasurePanel;
        panel->show();
        QVERIFY(QTest::qWaitForWindowActive(panel));
        int reported = 0;
        // Gives both lambdas a context object apart from the panel. It is declared after reported,
        // so the connections are gone before the variable is.
        QObject counter;
        connect(panel, &ZeMeasurePanel::lineWidthChanged, &counter, [&]() { ++reported; });
        connect(panel, &ZeMeasurePanel::fontSizeChanged, &counter, [&]() { ++reported; });
        QLineEdit* edit = which == 0 ? panel->lineWidthWidget->widthEdit : panel->fontWidget->sizeEdit;
        edit->setFocus();
        // The edit must really hold the focus, because losing it during destruction is what
        // finishes the editing. Without focus the test would pass and prove nothing.
        QTRY_VERIFY(edit->hasFocus());
        // 12 is within the range of both the width and the font size, so it cannot be refused as a
        // bad value and a zero count has to come from the closing itself.
        edit->setText("12");
        delete panel;
        QCOMPARE(reported, 0);
    }

    void pickerSignalsPassOn()
    {
        ZeMeasurePanel panel;
        panel.show();
        // The enum values convert to int, which lets one list type serve both signals and be
        // compared with enum constants.
        QList<int> poly, border;
        connect(&panel, &ZeMeasurePanel::polySelected, [&](const eShapeType& t) { poly << t; });
        connect(&panel, &ZeMeasurePanel::borderSelected, [&](const eBorderStyle& b) { border << b; });
        QSignalSpy sticker(&panel, &ZeMeasurePanel::stickerSelected);

        panel.setCurFlexPanel(FLEX_SHAPE);
        QTest::mouseClick(tableItem(panel.shapeWidget(), 5), Qt::LeftButton);
        // The fifth position after the circle is the star. The picker sends the shape type, not
        // the table position.
        QCOMPARE(poly, QList<int>{SHAPE_STAR});

        panel.setCurFlexPanel(FLEX_STICKER);
        QTest::mouseClick(tableItem(panel.stickerWidget(), 16), Qt::LeftButton);
        QCOMPARE(sticker.count(), 1);
        // The sticker is reported as its full resource path, whose number matches the table
        // position.
        QCOMPARE(sticker.at(0).at(0).toString(), QString(":/images/measure/sticker/16_microscope.svg"));

        panel.setCurFlexPanel(FLEX_BORDER);
        QTest::mouseClick(tableItem(panel.borderWidget(), 9), Qt::LeftButton);
        // Frame patterns are numbered like their table positions, so item 9 reports the style with
        // value 9.
        QCOMPARE(border, QList<int>{BorderDiagCross});
    }
};

QTEST_MAIN(TestMeasurePanel)
#include "tst_measurepanel.moc"
