/*
 * Runs the page that shows a live or stored picture, lets the user draw on it and saves the
 * result. Bar clicks, canvas selections and panel choices arrive as signals, and
 * setCurCheckedAction keeps one tool active at a time in m_curAction. Live frames come in through
 * present, which drops them while m_snapshot is set, so the frozen frame can be edited. Save burns
 * the shapes into a copy, writes the file and puts the result back in the view; a completed Save
 * and Cancel both finish in endEditing. m_live decides the idle panel and how Save asks for a
 * name.
 */
#include "zedisplaywidget.h"

#include "zemeasurepickers.h"

#include "zecapturepanel.h"
#include "zedisplayimageview.h"
#include "zeexifmanager.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurepanel.h"
#include "zemeasurepickers.h"
#include "zemeasurestyle.h"
#include "zemeasurewidget.h"
#include "zemsgbox.h"
#include "zepanelwidget.h"
#include "zeborder.h"
#include "zethumbmanager.h"
#include "zetimerlabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QPushButton* pageButton(const char* key, const char* color, QWidget* parent)
{
    auto* button = new QPushButton(ZeMapLoader::instance().value(key), parent);
    button->setFixedSize(ZeScaled(130), ZeScaled(50));
    button->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_16, 0));
    // The radius is half the height, which gives round ends, so the size has to be fixed first. A
    // height of 50 gives a radius of 25.
    button->setStyleSheet(QString("color:white;background-color:%1;border-radius:%2")
                              .arg(color)
                              .arg(button->height() / 2));
    return button;
}

} // namespace

ZeDisplayWidget::ZeDisplayWidget(bool live, QWidget* parent) : QWidget(parent), m_live(live)
{
    m_panelWidget = new ZePanelWidget(live, this);
    m_view = new ZeDisplayImageView(true, this);
    m_measureBar = new ZeMeasureBar(this);
    m_saveBtn = pageButton("id_save", "#53c0e2", this);
    m_cancelBtn = pageButton("id_cancel", "#a6a6a6", this);
    m_timerLabel = new ZeTimerLabel(this);

    m_imageLayout = new QHBoxLayout;
    m_imageLayout->setSpacing(ZeScaled(5));
    m_imageLayout->setContentsMargins(0, 0, 0, 0);
    m_imageLayout->addWidget(m_view, 1);

    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(ZeScaled(60));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setSpacing(ZeScaled(20));
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addStretch();
    bottomLayout->addWidget(m_saveBtn, 0, Qt::AlignTop);
    bottomLayout->addWidget(m_cancelBtn, 0, Qt::AlignTop);
    bottomLayout->addWidget(m_timerLabel, 0, Qt::AlignTop);
    bottomLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // The side panel is in no layout, so its width is kept free on the left, and the same on the
    // right to keep the picture centred.
    const int side = m_panelWidget->maximumWidth();
    layout->setContentsMargins(side, 0, side, 0);
    layout->addWidget(m_measureBar);
    layout->addLayout(m_imageLayout);
    layout->addWidget(bottom);

    ZeMeasureWidget* canvas = m_view->m_measureWidget;
    ZeMeasurePanel* panel = m_panelWidget->m_measurePanel;
    connect(m_measureBar, &ZeMeasureBar::barActionClicked, this, &ZeDisplayWidget::onBarActionClicked);
    connect(canvas, &ZeMeasureWidget::shapeSelected, this, &ZeDisplayWidget::onShapeSelected);
    connect(canvas, &ZeMeasureWidget::canUndoChanged, this, &ZeDisplayWidget::onCanUndoChanged);
    connect(canvas, &ZeMeasureWidget::canRedoChanged, this, &ZeDisplayWidget::onCanRedoChanged);
    connect(canvas, &ZeMeasureWidget::roiCroped, this, &ZeDisplayWidget::onRoiCroped);
    connect(canvas, &ZeMeasureWidget::roiSelected, this, &ZeDisplayWidget::onRoiSelected);
    connect(panel, &ZeMeasurePanel::colorChanged, this, &ZeDisplayWidget::onShapeColorChanged);
    connect(panel, &ZeMeasurePanel::lineStyleChanged, this, &ZeDisplayWidget::onShapeLineStyleChanged);
    connect(panel, &ZeMeasurePanel::lineWidthChanged, this, &ZeDisplayWidget::onShapeLineWidthChanged);
    connect(panel, &ZeMeasurePanel::fontFamilyChanged, this, &ZeDisplayWidget::onShapeFontFamilyChanged);
    connect(panel, &ZeMeasurePanel::fontSizeChanged, this, &ZeDisplayWidget::onShapeFontSizeChanged);
    connect(panel, &ZeMeasurePanel::polySelected, this, &ZeDisplayWidget::onPolySelected);
    connect(panel, &ZeMeasurePanel::stickerSelected, this, &ZeDisplayWidget::onStickerSelected);
    connect(panel, &ZeMeasurePanel::borderSelected, this, &ZeDisplayWidget::onBorderSelected);
    connect(panel, &ZeMeasurePanel::imageCompared, this, &ZeDisplayWidget::onImageCompared);
    connect(m_cancelBtn, &QPushButton::clicked, this, &ZeDisplayWidget::onCancelBtnClicked);
    connect(m_saveBtn, &QPushButton::clicked, this, &ZeDisplayWidget::onSaveBtnClicked);

    // The page starts idle: enableUI(true) later shows the panel and rulers, while Save and Cancel
    // wait for a snapshot or an edit.
    m_saveBtn->hide();
    m_cancelBtn->hide();
    m_timerLabel->hide();
    m_panelWidget->hide();
    m_measureBar->enableMeasureBar(false);
    m_view->m_rulerHidden = true;
    m_view->update();
}

// The canvas dies after the side panel (a later child); whatever it still
// reports on its way out must not reach this page.
ZeDisplayWidget::~ZeDisplayWidget()
{
    m_view->m_measureWidget->disconnect(this);
    m_panelWidget->m_measurePanel->disconnect(this);
}

void ZeDisplayWidget::present(void* rgb, int width, int height)
{
    if (m_snapshot)
        return;
    m_view->setFastScaling(true);
    m_view->setImage(rgb, width, height);
}

void ZeDisplayWidget::presentWithFilePath(const tagZE_FInfo& info)
{
    // Kept as the file that Save overwrites when the user answers Yes.
    m_filePath = info.path;
    m_view->m_caption = info.name;
    m_view->update();
    m_view->setFastScaling(false);
    m_view->setImage(info.path);
}

void ZeDisplayWidget::enableUI(const bool& enable)
{
    m_panelWidget->setVisible(enable);
    m_measureBar->enableMeasureBar(enable);
    m_view->m_rulerHidden = !enable;
    m_view->update();
}

void ZeDisplayWidget::doSnap(const bool& on)
{
    // A repeated state changes nothing, so callers may report the same snap twice.
    if (on == m_snapshot)
        return;
    m_snapshot = on;
    m_saveBtn->setVisible(on);
    m_cancelBtn->setVisible(on);
    if (m_panelWidget->m_capturePanel)
        m_panelWidget->m_capturePanel->doSnap(on);
    if (on) {
        // The frozen frame is drawn smoothly from now on.
        m_view->setFastScaling(false);
        m_view->update();
    }
}

void ZeDisplayWidget::doRecord(const bool& on)
{
    m_timerLabel->setVisible(on);
    if (on)
        m_timerLabel->start();
    else
        m_timerLabel->stop();
    if (m_panelWidget->m_capturePanel)
        m_panelWidget->m_capturePanel->doRecord(on);
    // The drawing tools are off while recording and come back when it stops.
    m_measureBar->enableMeasureBar(!on);
}

void ZeDisplayWidget::resizeEvent(QResizeEvent* event)
{
    m_panelWidget->move(0, 0);
    // Outside the layout the panel has to be fitted by hand on each resize; the effect margin is
    // left free at the bottom.
    m_panelWidget->setFixedHeight(int(height() - m_panelWidget->getEffectMargin()));
    QWidget::resizeEvent(event);
}

void ZeDisplayWidget::setPanelTitleText(const QString& text)
{
    ZeNavBar* bar = m_panelWidget->m_measurePanel->m_navBar;
    bar->m_titleLabel->setText(text);
    bar->setVisible(!text.isEmpty());
}

void ZeDisplayWidget::setPanelTitle(const char* key)
{
    setPanelTitleText(ZeMapLoader::instance().value(key));
}

void ZeDisplayWidget::showStyleWidgets(bool color, bool lineStyle, bool lineWidth, bool font)
{
    ZeMeasurePanel* panel = m_panelWidget->m_measurePanel;
    panel->colorWidget->setVisible(color);
    panel->lineStyleWidget->setVisible(lineStyle);
    panel->lineWidthWidget->setVisible(lineWidth);
    panel->fontWidget->setVisible(font);
}

// Leaves the current tool, then enters the new one. From ACTION_PEN to ACTION_CROP it ends pen
// mode, unchecks the pen button, clears the panel, stores ACTION_CROP, starts the crop and checks
// its button. Asking for the tool already active does nothing, so a caller that needs the panel
// refreshed, such as onShapeSelected, does that itself.
void ZeDisplayWidget::setCurCheckedAction(const eAction& act)
{
    if (act == m_curAction)
        return;
    ZeMeasureWidget* canvas = m_view->m_measureWidget;
    if (m_curAction != ACTION_NONE) {
        switch (m_curAction) {
        case ACTION_PEN:
            canvas->setPening(false);
            break;
        case ACTION_BORDER:
            canvas->borderMode = false;
            break;
        case ACTION_CROP:
            canvas->setCrop(false);
            break;
        case ACTION_SELECT:
            canvas->setSelection(false);
            break;
        case ACTION_COMPARE:
            endComparison();
            break;
        default:
            break;
        }
        // Clearing comes before the new tool is entered, because handlers such as handleBorder
        // fill the same panel.
        m_measureBar->setActChecked(m_curAction, false);
        cleanMeasurePanel();
    }
    m_curAction = act;

    switch (act) {
    case ACTION_NONE:
        // With no tool active there is no bar button to check, hence the early return. The live
        // page falls back to the camera panel, the stored page to none.
        m_panelWidget->setPanelMode(m_live ? PANEL_CAMERA : PANEL_NONE);
        return;
    case ACTION_SHAPE:
        handlePolyShape(nullptr);
        break;
    case ACTION_PEN:
        canvas->setPening(true);
        break;
    case ACTION_STICKER:
        handleSticker();
        break;
    case ACTION_BORDER:
        handleBorder();
        break;
    case ACTION_CROP:
        canvas->setCrop(true);
        cleanMeasurePanel();
        break;
    case ACTION_SELECT:
        canvas->setSelection(true);
        cleanMeasurePanel();
        break;
    case ACTION_COMPARE:
        handleComapreImage();
        break;
    default:
        break;
    }
    m_measureBar->setActChecked(act, true);
}

void ZeDisplayWidget::endComparison()
{
    m_measureBar->lockMeasureBar(false);
    ZeMeasurePanel* panel = m_panelWidget->m_measurePanel;
    if (panel->hasCompareWidget())
        panel->compareWidget()->setCurItem(nullptr);
    // Index 0 is the main view and index 1 the comparison view. takeAt hands over the layout item,
    // which does not own its widget, so both are deleted here.
    if (m_imageLayout->count() >= 2) {
        QLayoutItem* item = m_imageLayout->takeAt(1);
        delete item->widget();
        delete item;
    }
    // compareImage creates a new view when this is null; the old pointer would dangle.
    m_compareView = nullptr;
}

void ZeDisplayWidget::onBarActionClicked(int act, bool bCheckable)
{
    ZeMeasureWidget* canvas = m_view->m_measureWidget;
    // Guides and rulers are plain toggles and leave the active tool as it is.
    if (act == ACTION_GUIDES) {
        canvas->switchGuides();
        return;
    }
    if (act == ACTION_RULER) {
        m_view->m_rulerHidden = !m_view->m_rulerHidden;
        m_view->update();
        return;
    }
    // Undo and redo skip this step, so they neither open the measure panel nor clear the canvas
    // focus here.
    if (act != ACTION_UNDO && act != ACTION_REDO) {
        m_panelWidget->setPanelMode(PANEL_MEASURE);
        canvas->clearFocus();
    }
    if (bCheckable) {
        setCurCheckedAction(eAction(act));
        return;
    }
    // One-shot actions end the active tool first, so a line is not created while, say, crop mode
    // is still on.
    setCurCheckedAction(ACTION_NONE);
    switch (act) {
    case ACTION_LINE:
        canvas->createShape(SHAPE_LINE, nullptr);
        break;
    case ACTION_ARROW:
        canvas->createShape(SHAPE_ARROW, nullptr);
        break;
    case ACTION_TEXT:
        canvas->createShape(SHAPE_TEXT, nullptr);
        break;
    case ACTION_UNDO:
        canvas->undo();
        break;
    case ACTION_REDO:
        canvas->redo();
        break;
    default:
        break;
    }
}

void ZeDisplayWidget::onShapeSelected(ZeShape* shape)
{
    ZeMeasureWidget* canvas = m_view->m_measureWidget;
    if (!shape) {
        // In pen mode the pen stays the active tool when the selection goes away.
        if (!canvas->penMode)
            setCurCheckedAction(ACTION_NONE);
        // setCurCheckedAction returns at once if ACTION_NONE is already set, so the panel is reset
        // here as well.
        cleanMeasurePanel();
        m_panelWidget->setPanelMode(m_live ? PANEL_CAMERA : PANEL_NONE);
        return;
    }
    m_panelWidget->setPanelMode(PANEL_MEASURE);
    switch (shape->type) {
    case SHAPE_CIRCLE:
    case SHAPE_SQUARE:
    case SHAPE_RECT:
    case SHAPE_TRIANGLE:
    case SHAPE_PENTAGON:
    case SHAPE_STAR:
    case SHAPE_ELLIPSE:
    case SHAPE_ROUNDRECT:
        // Entering ACTION_SHAPE fills the panel with defaults, so handlePolyShape runs again with
        // the selected shape. That second call also covers the case where ACTION_SHAPE was already
        // active and the first call did nothing.
        setCurCheckedAction(ACTION_SHAPE);
        handlePolyShape(shape);
        break;
    case SHAPE_STICKER:
        setCurCheckedAction(ACTION_STICKER);
        break;
    case SHAPE_BORDER:
        setCurCheckedAction(ACTION_BORDER);
        break;
    case SHAPE_CROP:
        setCurCheckedAction(ACTION_CROP);
        break;
    case SHAPE_SELECTION:
        setCurCheckedAction(ACTION_SELECT);
        break;
    default: {
        if (!canvas->penMode)
            setCurCheckedAction(ACTION_NONE);
        // Leaving a tool just above puts the panel into its idle mode, so measure mode has to be
        // set again.
        m_panelWidget->setPanelMode(PANEL_MEASURE);
        setPanelTitleText(shape->name);
        ZeMeasurePanel* panel = m_panelWidget->m_measurePanel;
        panel->setCurColor(shape->color);
        panel->setCurLineStyle(shape->lineStyle);
        panel->setCurLineWidth(shape->lineWidth);
        panel->setCurFontFamily(shape->fontFamily);
        panel->setCurFontSize(shape->fontSize);
        showStyleWidgets(shape->useColor, shape->useLineStyle, shape->useLineWidth, shape->useFont);
        break;
    }
    }
}

void ZeDisplayWidget::cleanMeasurePanel()
{
    setPanelTitle("id_measure");
    m_panelWidget->m_measurePanel->setCurFlexPanel(FLEX_NONE);
    showStyleWidgets(false, false, false, false);
}

// Null means that the tool was opened with no shape selected, and the panel then gets red, style 0
// and width 1. onPolySelected later takes the panel's values for the shape it creates.
void ZeDisplayWidget::handlePolyShape(ZeShape* shape)
{
    ZeMeasurePanel* panel = m_panelWidget->m_measurePanel;
    setPanelTitle("id_mb_shape");
    panel->setCurFlexPanel(FLEX_SHAPE);
    panel->setCurColor(shape ? shape->color : QColor("red"));
    panel->setCurLineStyle(shape ? shape->lineStyle : 0);
    panel->setCurLineWidth(shape ? shape->lineWidth : 1);
    showStyleWidgets(true, true, true, false);
}

void ZeDisplayWidget::handleSticker()
{
    setPanelTitle("id_mb_sticker");
    m_panelWidget->m_measurePanel->setCurFlexPanel(FLEX_STICKER);
    showStyleWidgets(false, false, false, false);
}

void ZeDisplayWidget::handleBorder()
{
    ZeMeasurePanel* panel = m_panelWidget->m_measurePanel;
    ZeMeasureWidget* canvas = m_view->m_measureWidget;
    setPanelTitle("id_mb_border");
    panel->setCurFlexPanel(FLEX_BORDER);
    canvas->borderMode = true;
    // The controls are loaded from the canvas's own border, so they show its present style, colour
    // and width.
    if (panel->hasBorderWidget())
        panel->borderWidget()->setCurBorderStyle(eBorderStyle(canvas->border->borderStyle));
    panel->setCurColor(canvas->border->color);
    panel->setCurLineWidth(canvas->border->lineWidth);
    showStyleWidgets(true, false, true, false);
}

// Only opens the picker; the second view is made in compareImage once a picture has been chosen.
void ZeDisplayWidget::handleComapreImage()
{
    setPanelTitle("id_mb_compare");
    m_panelWidget->m_measurePanel->setCurFlexPanel(FLEX_COMPARE);
    showStyleWidgets(false, false, false, false);
}

void ZeDisplayWidget::onShapeColorChanged(const QColor& color)
{
    m_view->m_measureWidget->setColor(color);
}

void ZeDisplayWidget::onShapeLineStyleChanged(const int& style)
{
    m_view->m_measureWidget->setLineStyle(eLineStyle(style));
}

void ZeDisplayWidget::onShapeLineWidthChanged(const int& width)
{
    m_view->m_measureWidget->setLineWidth(width);
}

void ZeDisplayWidget::onShapeFontFamilyChanged(const int& family)
{
    m_view->m_measureWidget->setFontFamily(eFontType(family));
}

void ZeDisplayWidget::onShapeFontSizeChanged(const int& size)
{
    m_view->m_measureWidget->setFontSize(size);
}

void ZeDisplayWidget::onPolySelected(const eShapeType& type)
{
    ZeMeasurePanel* panel = m_panelWidget->m_measurePanel;
    ShapeProperty property;
    property.color = panel->curColor;
    property.lineStyle = panel->curLineStyle;
    property.lineWidth = panel->curLineWidth;
    m_view->m_measureWidget->createShape(type, &property);
}

void ZeDisplayWidget::onStickerSelected(const QString& stickerPath)
{
    ShapeProperty property;
    property.image = stickerPath;
    m_view->m_measureWidget->createShape(SHAPE_STICKER, &property);
}

void ZeDisplayWidget::onBorderSelected(const eBorderStyle& style)
{
    m_view->m_measureWidget->setBorderStyle(style);
}

void ZeDisplayWidget::onImageCompared(const tagZE_FInfo& info)
{
    // The signal gives a const reference and compareImage takes a non-const pointer, hence the
    // copy. The pointer is used only during the call.
    tagZE_FInfo copy = info;
    compareImage(&copy);
}

void ZeDisplayWidget::compareImage(tagZE_FInfo* info)
{
    if (!info) {
        endComparison();
        return;
    }
    m_measureBar->lockMeasureBar(true);
    // The view is reused when another picture is chosen; a second one would stay in the layout, as
    // endComparison takes out only index 1.
    if (!m_compareView) {
        m_compareView = new ZeDisplayImageView(false, this);
        m_imageLayout->addWidget(m_compareView, 1);
    }
    m_compareView->m_caption = info->name;
    m_compareView->update();
    m_compareView->setImage(info->path);
}

void ZeDisplayWidget::onRoiCroped(const QRect& rect)
{
    // Ending the tool switches crop mode off before the new geometry is applied. setRoiRect
    // changes how the picture is laid out, not its pixels.
    setCurCheckedAction(ACTION_NONE);
    m_view->setRoiRect(rect);
    m_view->update();
}

void ZeDisplayWidget::onRoiSelected(const QRect& rect)
{
    // The shapes go into a separate QImage, so the shown picture stays as it was. The cut comes
    // last and counts in image pixels, so shapes that cross its edge are clipped with the picture.
    QImage copy = m_view->image().convertToFormat(QImage::Format_RGB32);
    ZeExifManager::instance().burn(copy, m_view->m_measureWidget->getExifShapes());
    QApplication::clipboard()->setImage(copy.copy(rect), QClipboard::Clipboard);
}

void ZeDisplayWidget::onCanUndoChanged(bool canUndo)
{
    // On a stored picture the first edit brings up Save and Cancel. Undoing everything does not
    // hide them again; endEditing does.
    if (!m_live && canUndo) {
        m_saveBtn->show();
        m_cancelBtn->show();
    }
    m_measureBar->setCanUndo(canUndo);
}

void ZeDisplayWidget::onCanRedoChanged(bool canRedo)
{
    m_measureBar->setCanRedo(canRedo);
}

QString ZeDisplayWidget::pictureFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/"
           + "Orvana Glimmer Education Series";
}

QString ZeDisplayWidget::proposedName(const QDateTime& when)
{
    // The pattern gives 14 digits with a 24-hour clock, so names sort by time; two proposals
    // within the same second are equal.
    return pictureFolder() + "/IMG_" + when.toString("yyyyMMddhhmmss");
}

// The dialog offers only "*.JPG" but adds nothing, and a name without a
// suffix has no picture format to be written in.
QString ZeDisplayWidget::savePath(const QString& chosen)
{
    // An empty choice means a cancelled dialog and stays empty. The name scan becomes scan.JPG,
    // while scan.v2 already has a suffix and is kept, and writePicture then refuses it because v2
    // is no image format.
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + ".JPG";
}

bool ZeDisplayWidget::writePicture(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    // The suffix picks the format, in lower case as Qt lists its formats: A.JPG gives jpg. An
    // unknown format is turned down before the target is opened.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves an existing picture as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, format.constData(), 100)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ZeDisplayWidget::askSaveName()
{
    const QString folder = pictureFolder();
    QDir().mkpath(folder);
    QString filter = "*.JPG";
    return QFileDialog::getSaveFileName(this, QString(), proposedName(QDateTime::currentDateTime()),
                                        filter, &filter, QFileDialog::HideNameFilterDetails);
}

// Save and Cancel end the same way: the snapshot is over, live frames show
// again (live page) and the buttons go.
void ZeDisplayWidget::endEditing()
{
    if (m_live) {
        // Clearing m_snapshot lets present accept frames again. On the live page the buttons
        // belong to the snapshot, so without one there is nothing to hide.
        if (m_snapshot) {
            m_snapshot = false;
            m_saveBtn->hide();
            m_cancelBtn->hide();
            if (m_panelWidget->m_capturePanel)
                m_panelWidget->m_capturePanel->doSnap(false);
        }
    } else {
        m_saveBtn->hide();
        m_cancelBtn->hide();
    }
}

void ZeDisplayWidget::onSaveBtnClicked()
{
    ZeMeasureWidget* canvas = m_view->m_measureWidget;
    // The selection and the active tool end first, so no crop, pen or selection mode is still on
    // when the shapes are burned.
    canvas->setCurShape(nullptr);
    setCurCheckedAction(ACTION_NONE);

    QString chosen;
    bool newName = true;
    if (m_live) {
        chosen = askSaveName();
    } else {
        // Yes overwrites the opened file, No asks for a new name, and any other answer returns
        // before anything is written.
        ZeMsgBox box("Orvana", ZeMapLoader::instance().value("id_save_inf"), MSG_YES | MSG_NO | MSG_CANCEL,
                     this);
        const int answer = box.display();
        if (answer == MSG_YES) {
            chosen = m_filePath;
            newName = false;
        } else if (answer == MSG_NO) {
            chosen = askSaveName();
        } else {
            return;
        }
    }
    if (chosen.isEmpty())
        return;
    const QString path = savePath(chosen);

    QImage image = m_view->image().convertToFormat(QImage::Format_RGB32);
    if (!image.isNull())
        ZeExifManager::instance().burn(image, canvas->getExifShapes());
    if (!writePicture(image, path)) {
        // Nothing is dropped: the picture, the drawing and the snapshot stay
        // for another try.
        ZeMsgBox box("Orvana", ZeMapLoader::instance().value("id_save_fail").arg(path), MSG_OK, this);
        box.display();
        return;
    }
    if (!m_live && newName) {
        m_filePath = path;
        // baseName stops at the first dot, so a file named a.b.JPG is captioned a.
        m_view->m_caption = QFileInfo(path).baseName();
        m_view->update();
    }

    // The view takes the burned picture, in which the shapes are now pixels. The canvas is reset
    // after that, and only once the file has been written.
    m_view->setFastScaling(false);
    m_view->setImage(image);
    if (m_live)
        ZeThumbManager::instance().setThumbnail(path);
    canvas->reset(eResetState(2));
    endEditing();
}

void ZeDisplayWidget::onCancelBtnClicked()
{
    ZeMeasureWidget* canvas = m_view->m_measureWidget;
    canvas->setCurShape(nullptr);
    setCurCheckedAction(ACTION_NONE);
    // The picture itself is not touched, since shapes are burned into pixels only on a copy. The
    // reset state is 2 on the live page, as in Save, and 1 on the stored page.
    canvas->reset(eResetState(m_live ? 2 : 1));
    endEditing();
}
