/*
 * Works the colour, line style, width and font widgets and the three table pickers on their own,
 * without the panel around them. Input comes as clicks, text with Return, slider calls and
 * hand-made mouse events, and each test compares the widget's signal with the state it then shows.
 * The width and font size controls behave alike, so their tests share helpers and run once for
 * each, chosen by a number called which. The sliders count in tenths of a unit, so positions are
 * divided by ten to get the reported value. The map loader, the fonts and the window ratio are set
 * up once for all tests.
 */
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurepickers.h"
#include "zemeasurestyle.h"
#include "zethumbimage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSvgRenderer>
#include <QtTest>

// The style widgets and the table pickers as a user works them: clicks,
// typing, slider drags, and the setters the display page calls.
class TestMeasurePickers : public QObject
{
    Q_OBJECT
private:
    static ZeThumbImage* item(ZeTable* table, int i)
    {
        return qobject_cast<ZeThumbImage*>(table->widgetAt(i));
    }

    // Stops at the first position without a widget, so no item count is needed. Each table entry
    // must be a ZeThumbImage, since the cast result is used without a check.
    static QList<int> selectedItems(ZeTable* table)
    {
        QList<int> on;
        for (int i = 0; table->widgetAt(i); ++i)
            if (item(table, i)->selected)
                on << i;
        return on;
    }

    // Slider and edit of the width widget (0) or the font size (1).
    static void valueControls(QWidget* w, int which, QLineEdit*& edit, QSlider*& slider)
    {
        // The static casts rely on w having been made by valueWidget with the same number. A
        // mismatch would be undefined behaviour and not a null pointer.
        if (which == 0) {
            auto* lw = static_cast<ZeMeasureLineWidthWidget*>(w);
            edit = lw->widthEdit;
            slider = lw->widthSlider;
        } else {
            auto* fw = static_cast<ZeMeasureFontWidget*>(w);
            edit = fw->sizeEdit;
            slider = fw->sizeSlider;
        }
    }

    // The widget has no parent, so the caller owns it; the tests hold it in a QScopedPointer.
    static QWidget* valueWidget(int which)
    {
        if (which == 0)
            return new ZeMeasureLineWidthWidget;
        return new ZeMeasureFontWidget;
    }

    // The string form of the signal lets one QSignalSpy line serve two unrelated widget classes,
    // which a member function pointer could not do.
    static const char* valueSignal(int which)
    {
        return which == 0 ? SIGNAL(widthChanged(int)) : SIGNAL(sizeChanged(int));
    }

    // Where on the slider's groove the handle stands for a value.
    static QPoint handleAt(QSlider* slider, int value)
    {
        QStyleOptionSlider opt;
        // initFrom fills in what any widget has, such as rectangle, state and palette.
        // Orientation, range and position belong to the slider and have to be set by hand.
        opt.initFrom(slider);
        opt.orientation = slider->orientation();
        opt.minimum = slider->minimum();
        opt.maximum = slider->maximum();
        // Position and value are both set to the wanted number, so the style answers for a handle
        // that stands there while the real slider does not move.
        opt.sliderPosition = value;
        opt.sliderValue = value;
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &opt,
                                                             QStyle::SC_SliderHandle, slider);
        return handle.center();
    }

    // QTest's mouseMove carries no pressed button to a widget in Qt 5, so a
    // drag is sent as the events a real one makes.
    static void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
    {
        // buttons lists what is still held after the event: the left button for press and move,
        // none for the release.
        QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

private slots:
    void initTestCase()
    {
        g_windowRatio = 1.0f;
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeFont::instance().init();
    }

    // ---- colour ----

    void swatchesHoldTheTenColours()
    {
        ZeMeasureColorWidget w;
        // The fixed count also makes the at(i) calls below valid. The colour names compared there
        // hold red, green and blue without alpha.
        QCOMPARE(w.swatches.size(), 10);
        const QStringList rgb = {"#ff0000", "#008000", "#0000ff", "#ffa500", "#ffff00",
                                 "#800080", "#ffc0cb", "#000000", "#ffffff", "#808080"};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(w.swatches.at(i)->fillColor.name(), rgb.at(i));
            QVERIFY(w.swatches.at(i)->selectable);
        }
        QVERIFY(!w.curSwatch);
    }

    void swatchClickEmitsOnceUntilAnother()
    {
        ZeMeasureColorWidget w;
        w.show();
        QSignalSpy spy(&w, &ZeMeasureColorWidget::colorChanged);
        QTest::mouseClick(w.swatches.at(3), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor("orange"));
        QCOMPARE(w.curSwatch, w.swatches.at(3));
        // The swatch is already current, so a second click reports nothing.
        QTest::mouseClick(w.swatches.at(3), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QTest::mouseClick(w.swatches.at(9), Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!w.swatches.at(3)->selected);
        QVERIFY(w.swatches.at(9)->selected);
    }

    void setCurColorMatchesRgbOnly_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("expected");
        // Half transparent blue must still find the blue swatch, index 2, because the match leaves
        // alpha out.
        QColor halfBlue("blue");
        halfBlue.setAlpha(128);
        QTest::newRow("blue at alpha 128") << halfBlue << 2;
        QTest::newRow("white") << QColor("white") << 8;
        QTest::newRow("no such swatch") << QColor(1, 2, 3) << -1;
        QTest::newRow("invalid") << QColor() << 7; // an invalid colour reads as black
    }
    void setCurColorMatchesRgbOnly()
    {
        QFETCH(QColor, color);
        QFETCH(int, expected);
        ZeMeasureColorWidget w;
        w.show();
        QSignalSpy spy(&w, &ZeMeasureColorWidget::colorChanged);
        // Starts from a selected swatch, so the test also shows that the setter takes the old
        // selection away. The click sends a signal itself, which is why the spy is cleared after
        // it.
        QTest::mouseClick(w.swatches.at(0), Qt::LeftButton);
        spy.clear();
        w.setCurColor(color);
        QCOMPARE(spy.count(), 0);
        // Null means that no swatch is current and is turned into -1, the same mark the data rows
        // use.
        QCOMPARE(w.curSwatch ? w.curSwatch->index : -1, expected);
        // Adding up the selected flags finds a swatch that was left marked beside the new one,
        // which a look at curSwatch alone would miss.
        int selected = 0;
        for (ZeThumbImage* s : qAsConst(w.swatches))
            selected += s->selected;
        QCOMPARE(selected, expected < 0 ? 0 : 1);

        // After a colour without swatch, a click on the old one counts again.
        QTest::mouseClick(w.swatches.at(0), Qt::LeftButton);
        // In the white row, for example, swatch 8 is current, so clicking swatch 0 is a change and
        // is reported once.
        QCOMPARE(spy.count(), expected == 0 ? 0 : 1);
    }

    // ---- line style ----

    void lineStyleStartsDottedAndIgnoresBadValues()
    {
        ZeMeasureLineStyleWidget w;
        w.show();
        QSignalSpy spy(&w, &ZeMeasureLineStyleWidget::styleChanged);
        QCOMPARE(w.buttonGroup->checkedId(), 2);
        // The styles are 0 to 2. A value on either side leaves the checked button as it was
        // instead of clearing the group.
        w.setCurStyle(3);
        QCOMPARE(w.buttonGroup->checkedId(), 2);
        w.setCurStyle(-1);
        QCOMPARE(w.buttonGroup->checkedId(), 2);
        w.setCurStyle(0);
        QCOMPARE(w.buttonGroup->checkedId(), 0);
        QCOMPARE(spy.count(), 0);

        QTest::mouseClick(w.buttonGroup->button(1), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QCOMPARE(w.buttonGroup->checkedId(), 1);
    }

    void styleCaptionsFitTheirLabel()
    {
        ZeMeasureLineStyleWidget w;
        const QList<QLabel*> labels = w.findChildren<QLabel*>();
        int captions = 0;
        for (QLabel* l : labels) {
            // Empty labels and those with another maximum width are not captions. The limit goes
            // through ZeScaled because the widget's sizes follow the window ratio.
            if (l->text().isEmpty() || l->maximumWidth() != ZeScaled(75))
                continue;
            ++captions;
            QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(l->text()) <= ZeScaled(75),
                     qPrintable(l->text()));
        }
        // Proves that the filter above found the captions; if it skipped every label, the loop
        // would pass without checking anything.
        QCOMPARE(captions, 3);
    }

    // ---- width and font size: typing ----

    void typedValues_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("reported"); // -1: nothing
        QTest::addColumn<int>("slider");
        // A refused value leaves the slider where it started: position 10, or width 1, here and
        // position 80, or size 8, in the font rows.
        QTest::newRow("width 25 refused") << 0 << "25" << -1 << 10;
        QTest::newRow("width 0 refused") << 0 << "0" << -1 << 10;
        QTest::newRow("width 7") << 0 << "7" << 7 << 70;
        QTest::newRow("width 20") << 0 << "20" << 20 << 200;
        QTest::newRow("size 51 refused") << 1 << "51" << -1 << 80;
        QTest::newRow("size 7 refused") << 1 << "7" << -1 << 80;
        // The slider already stands at 80, so it does not move, but the typed value is still
        // reported.
        QTest::newRow("size 8") << 1 << "8" << 8 << 80;
        QTest::newRow("size 30") << 1 << "30" << 30 << 300;
    }
    void typedValues()
    {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(int, reported);
        QFETCH(int, slider);
        QScopedPointer<QWidget> w(valueWidget(which));
        QLineEdit* edit;
        QSlider* bar;
        valueControls(w.data(), which, edit, bar);
        w->show();
        QSignalSpy spy(w.data(), valueSignal(which));
        edit->setFocus();
        edit->clear();
        // setText applies no validator, so values out of range do reach the edit. Whether they are
        // reported is settled when Return is pressed.
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(spy.count(), reported < 0 ? 0 : 1);
        if (reported >= 0)
            QCOMPARE(spy.at(0).at(0).toInt(), reported);
        QCOMPARE(bar->value(), slider);
    }

    void settersAreSilent()
    {
        ZeMeasureLineWidthWidget lw;
        ZeMeasureFontWidget fw;
        QSignalSpy width(&lw, &ZeMeasureLineWidthWidget::widthChanged);
        QSignalSpy size(&fw, &ZeMeasureFontWidget::sizeChanged);
        lw.setCurWidth(4);
        QCOMPARE(lw.widthEdit->text(), QString("4"));
        QCOMPARE(lw.widthSlider->value(), 40);
        // 50 would need slider position 500, which is beyond the maximum of 200.
        lw.setCurWidth(50); // the slider clamps, the edit shows what it was told
        QCOMPARE(lw.widthSlider->value(), 200);
        fw.setCurSize(12);
        QCOMPARE(fw.sizeEdit->text(), QString("12"));
        QCOMPARE(fw.sizeSlider->value(), 120);
        QCOMPARE(width.count() + size.count(), 0);
    }

    // ---- width and font size: dragging the slider ----

    // The value reported for each step of a drag is the position the
    // slider moved to, not the one it left.
    void sliderDragReportsEachPosition_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("width") << 0;
        QTest::newRow("font size") << 1;
    }
    void sliderDragReportsEachPosition()
    {
        QFETCH(int, which);
        QScopedPointer<QWidget> w(valueWidget(which));
        QLineEdit* edit;
        QSlider* slider;
        valueControls(w.data(), which, edit, slider);
        // The start value is set before the spy exists, so it is not counted among the reported
        // steps.
        slider->setValue(which == 0 ? 20 : 100);
        QSignalSpy spy(w.data(), valueSignal(which));
        slider->setSliderDown(true);
        slider->setSliderPosition(which == 0 ? 70 : 250);
        // Positions between two units are cut down, not rounded: 155 gives 15 and 455 gives 45.
        slider->setSliderPosition(which == 0 ? 155 : 455);
        slider->setSliderDown(false);
        // One signal comes for each of the two moves; releasing the slider sends no third.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), which == 0 ? 7 : 25);
        QCOMPARE(spy.at(1).at(0).toInt(), which == 0 ? 15 : 45);
        QCOMPARE(edit->text(), QString::number(which == 0 ? 15 : 45));
    }

    // Shares the rows of the test above, so the real mouse drag also runs for width and for font
    // size.
    void mouseDragEndsOnTheHandlePosition_data() { sliderDragReportsEachPosition_data(); }
    void mouseDragEndsOnTheHandlePosition()
    {
        QFETCH(int, which);
        QScopedPointer<QWidget> w(valueWidget(which));
        QLineEdit* edit;
        QSlider* slider;
        valueControls(w.data(), which, edit, slider);
        w->resize(300, w->sizeHint().height());
        w->show();
        // The handle positions are asked from the style for the slider's actual size, so the
        // widget has to be laid out and on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        slider->setValue(slider->minimum());
        QSignalSpy spy(w.data(), valueSignal(which));

        const QPoint start = handleAt(slider, slider->minimum());
        const int span = slider->maximum() - slider->minimum();
        // The targets are fractions of the range, which fits both sliders. With a range of 10 to
        // 200, for example, the span is 190, the middle target 10 + 63 = 73 and the end target 10
        // + 142 = 152.
        const QPoint mid = handleAt(slider, slider->minimum() + span / 3);
        const QPoint end = handleAt(slider, slider->minimum() + 3 * span / 4);
        sendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Confirms that the press hit the handle. Had it landed beside it, the moves after it
        // would not drag anything.
        QVERIFY(slider->isSliderDown());
        sendMouse(slider, QEvent::MouseMove, mid, Qt::LeftButton);
        sendMouse(slider, QEvent::MouseMove, end, Qt::LeftButton);
        sendMouse(slider, QEvent::MouseButtonRelease, end, Qt::NoButton);

        // A pixel does not map to an exact value, so the test asks for at least one report per
        // move and compares the last one with where the slider really ended.
        QVERIFY(spy.count() >= 2);
        const int final = slider->value() / 10;
        // Makes sure that the drag carried the handle well past the middle; otherwise a slider
        // that hardly moved could still agree with its edit.
        QVERIFY(slider->value() > slider->minimum() + span / 2);
        QCOMPARE(spy.last().at(0).toInt(), final);
        QCOMPARE(edit->text(), QString::number(final));
    }

    // ---- font family ----

    void familyComboReportsIndexChanges()
    {
        ZeMeasureFontWidget w;
        QCOMPARE(w.familyCombo->count(), 16);
        QCOMPARE(w.familyCombo->itemText(0), QString("Arial"));
        QCOMPARE(w.familyCombo->itemText(15), QString("Quicksand Semi Bold"));
        QSignalSpy spy(&w, &ZeMeasureFontWidget::familyChanged);
        // The valid indexes are 0 to 15, so 16 and -1 are ignored, and 0 is already current. None
        // of the three changes the index or sends a signal.
        w.setCurFamily(16);
        w.setCurFamily(-1);
        w.setCurFamily(0);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(w.familyCombo->currentIndex(), 0);
        // A real change is reported even though it comes from the setter, unlike with width and
        // size, whose setters are silent.
        w.setCurFamily(2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
    }

    // ---- table pickers ----

    void shapeItemsEmitTheirType_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("type");
        const char* names[] = {"circle", "square", "rect", "triangle",
                               "pentagon", "star", "ellipse", "roundrect"};
        // The shape types start at 2, so circle at position 0 sends 2 and roundrect at position 7
        // sends 9.
        for (int i = 0; i < 8; ++i)
            QTest::newRow(names[i]) << i << i + 2;
    }
    void shapeItemsEmitTheirType()
    {
        QFETCH(int, position);
        QFETCH(int, type);
        ZePolyShapeWidget w;
        w.show();
        QVERIFY(!w.widgetAt(8));
        QList<int> got;
        connect(&w, &ZePolyShapeWidget::polySelected, [&](const eShapeType& t) { got << t; });
        ZeThumbImage* it = item(&w, position);
        // A valid renderer shows that the item's SVG was found and parsed, so a missing resource
        // fails here and not as a blank item.
        QVERIFY(it && it->svgRenderer() && it->svgRenderer()->isValid());
        QTest::mouseClick(it, Qt::LeftButton);
        QTest::mouseClick(it, Qt::LeftButton);
        // Shapes act as push buttons: each click reports the type again and no item stays
        // selected.
        QCOMPARE(got, (QList<int>{type, type}));
        QVERIFY(selectedItems(&w).isEmpty());
    }

    void framePatternsSelectAndReportEveryClick()
    {
        ZeBorderWidget w;
        w.show();
        QVERIFY(item(&w, 9));
        // Positions 0 to 9 are filled and 10 is the first empty one, which is also the first style
        // value without an item.
        QVERIFY(!w.widgetAt(10));
        QVERIFY(!item(&w, 9)->image().isNull());
        QList<int> got;
        connect(&w, &ZeBorderWidget::borderSelected, [&](const eBorderStyle& s) { got << s; });

        QTest::mouseClick(item(&w, 9), Qt::LeftButton);
        QTest::mouseClick(item(&w, 9), Qt::LeftButton);
        // Here the repeated click is reported too, but unlike a shape the item stays selected.
        QCOMPARE(got, (QList<int>{9, 9}));
        QCOMPARE(selectedItems(&w), QList<int>{9});

        w.setCurBorderStyle(BorderSolid);
        QCOMPARE(selectedItems(&w), QList<int>{1});
        // A style without an item clears the selection and the current item instead of keeping the
        // old one.
        w.setCurBorderStyle(eBorderStyle(10));
        QVERIFY(selectedItems(&w).isEmpty());
        QVERIFY(!w.curItem);
        // The count is still that of the two clicks, so neither setter call sent a signal.
        QCOMPARE(got.size(), 2);
    }

    void stickersReportTheirResourcePath_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("path");
        // Each file name begins with its table position in two digits, so the rows at 0, 16 and 59
        // would reveal a list that is shifted or out of order.
        QTest::newRow("first") << 0 << ":/images/measure/sticker/00_happyface.svg";
        QTest::newRow("microscope") << 16 << ":/images/measure/sticker/16_microscope.svg";
        QTest::newRow("last") << 59 << ":/images/measure/sticker/59_apple.svg";
    }
    void stickersReportTheirResourcePath()
    {
        QFETCH(int, position);
        QFETCH(QString, path);
        ZeStickerWidget w;
        w.show();
        QCOMPARE(w.stickerList.size(), 60);
        QVERIFY(!w.widgetAt(60));
        QCOMPARE(w.stickerList.at(position).path, path);
        // baseName drops the folder and everything from the first dot on, so the name for position
        // 16 is "16_microscope", number included.
        QCOMPARE(w.stickerList.at(position).name, QFileInfo(path).baseName());
        QSignalSpy spy(&w, &ZeStickerWidget::stickerSelected);
        QTest::mouseClick(item(&w, position), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), path);
        // Like shapes and unlike frame patterns, a clicked sticker does not stay selected.
        QVERIFY(selectedItems(&w).isEmpty());
    }
};

QTEST_MAIN(TestMeasurePickers)
#include "tst_measurepickers.moc"
