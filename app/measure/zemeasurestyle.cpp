/*
 * Builds four panel widgets in which a user picks a colour, a line style, a line width or a font,
 * and reports each choice as a signal. The constructors call initFrame(), while initConent() makes
 * the controls and so has to run before the style, width and font setters. Width and font size
 * share valueBlock(), where an edit and a slider show one integer; the slider counts in tenths, so
 * values are multiplied by ten going in and divided by ten coming out.
 */
#include "zemeasurestyle.h"

#include "zeglobal.h"
#include "zemaploader.h"
#include "zethumbimage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Slider steps per unit of width or font size.
constexpr int kSliderScale = 10;
constexpr int kSwatchColumns = 5;

QString text(const char* key)
{
    return ZeMapLoader::instance().value(key);
}

bool sameRgb(const QColor& a, const QColor& b)
{
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

} // namespace

ZeMeasureStyleBase::ZeMeasureStyleBase(QWidget* parent) : ZePanel(parent) {}

// The derived constructors call this rather than the base one. Only in their bodies does a virtual
// call reach their own initConent(), and only then have the null initialisers of their pointers
// run; set any earlier, the pointers would be overwritten.
void ZeMeasureStyleBase::initFrame()
{
    initPanel(QString());
    m_navBar->hide();
    m_content->setContentsMargins(0, 0, 0, 0);
    setCollapse(true);
}

// edit and slider are output parameters: the caller's members point at the new controls on return.
// The block comes back without a parent, so the caller has to install it in a widget or another
// layout. With min 1 and max 20 the slider runs from 10 to 200, with 8 and 50 from 80 to 500.
QVBoxLayout* ZeMeasureStyleBase::valueBlock(const char* key, int min, int max,
                                            QLineEdit*& edit, QSlider*& slider)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(panelLabel(text(key)));
    row->addStretch();
    edit = panelLineEdit();
    // QLineEdit holds back editingFinished while its validator rejects the text, so the slots that
    // read the edit get a number within min and max. setText() from code is not held to that
    // range.
    edit->setValidator(new QIntValidator(min, max, edit));
    row->addWidget(edit);

    slider = panelSlider();
    slider->setRange(min * kSliderScale, max * kSliderScale);

    auto* block = new QVBoxLayout;
    block->setSpacing(0);
    block->setContentsMargins(0, 0, 0, 0);
    block->addLayout(row);
    block->addWidget(slider);
    return block;
}

// ---- colour ----

ZeMeasureColorWidget::ZeMeasureColorWidget(QWidget* parent) : ZeMeasureStyleBase(parent)
{
    initFrame();
}

// QColor resolves these as SVG names, so green is 0, 128, 0 and a pure 0, 255, 0 matches no
// swatch. The position in the list becomes the swatch's index.
const QStringList& ZeMeasureColorWidget::colorNames()
{
    static const QStringList names = {"red",    "green", "blue",  "orange", "yellow",
                                      "purple", "pink",  "black", "white",  "gray"};
    return names;
}

void ZeMeasureColorWidget::initConent()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(m_spacing);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList& names = colorNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* swatch = new ZeThumbImage(false, this);
        swatch->setFixedSize(ZeScaled(36), ZeScaled(36));
        swatch->fillColor = QColor(names.at(i));
        swatch->borderColor = Qt::white;
        swatch->selectable = true;
        swatch->index = i;
        connect(swatch, &ZeThumbImage::clicked, this, &ZeMeasureColorWidget::onColorSelected);
        swatches.append(swatch);
        grid->addWidget(swatch, i / kSwatchColumns, i % kSwatchColumns);
    }

    auto* layout = new QVBoxLayout(m_content);
    layout->setSpacing(m_spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelLabel(text("id_color")));
    layout->addLayout(grid);
}

void ZeMeasureColorWidget::onColorSelected()
{
    auto* swatch = qobject_cast<ZeThumbImage*>(sender());
    if (!swatch || swatch == curSwatch)
        return;
    if (curSwatch)
        curSwatch->setSelected(false);
    curSwatch = swatch;
    curSwatch->setSelected(true);
    // Sent after curSwatch has moved, so a receiver that answers with setCurColor() of the same
    // colour returns at once there.
    emit colorChanged(curSwatch->fillColor);
}

// Alpha is left out of the match: a half-transparent blue still is the blue swatch.
void ZeMeasureColorWidget::setCurColor(const QColor& color)
{
    if (curSwatch && sameRgb(curSwatch->fillColor, color))
        return;
    if (curSwatch)
        curSwatch->setSelected(false);
    // A colour without a swatch leaves none marked and curSwatch null; the next click on any
    // swatch is then reported.
    curSwatch = nullptr;
    for (ZeThumbImage* swatch : qAsConst(swatches)) {
        if (sameRgb(swatch->fillColor, color)) {
            curSwatch = swatch;
            curSwatch->setSelected(true);
            break;
        }
    }
}

// ---- line style ----

ZeMeasureLineStyleWidget::ZeMeasureLineStyleWidget(QWidget* parent) : ZeMeasureStyleBase(parent)
{
    initFrame();
}

void ZeMeasureLineStyleWidget::initConent()
{
    static const struct {
        const char* icon;
        const char* key;
    } kStyles[] = {{":/images/measure/stylesolid.svg", "id_lt_solid"},
                   {":/images/measure/styledash.svg", "id_lt_dash"},
                   {":/images/measure/styledot.svg", "id_lt_dot"}};

    // Button ids follow the order of kStyles: 0 solid, 1 dash, 2 dot. The id is the value that
    // styleChanged() reports and setCurStyle() takes, so reordering the table changes what each
    // number means.
    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    int id = 0;
    for (const auto& s : kStyles) {
        QPushButton* button = styleButton(s.icon, text(s.key));
        buttonGroup->addButton(button, id++);
        buttons->addWidget(button);
    }
    // idClicked comes from a user's click and not from setChecked(), so setCurStyle() moves the
    // mark without reporting a change.
    connect(buttonGroup, &QButtonGroup::idClicked, this,
            &ZeMeasureLineStyleWidget::onButtonGroupClicked);

    auto* layout = new QVBoxLayout(m_content);
    layout->setSpacing(m_spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelLabel(text("id_lt")));
    layout->addLayout(buttons);
}

// Each button joins the exclusive group already checked, so the last one
// (dot) is the checked one until a style is set.
QPushButton* ZeMeasureLineStyleWidget::styleButton(const QString& icon, const QString& caption)
{
    auto* button = new QPushButton(this);
    button->setFixedHeight(ZeScaled(30));
    button->setFlat(true);
    button->setCheckable(true);
    button->setChecked(true);
    button->setStyleSheet(
        "QPushButton{border:none;}QPushButton:checked{background-color:rgba(0, 0, 0, 0.3)}");

    auto* iconLabel = new QLabel(button);
    iconLabel->setStyleSheet(QString("image:url(%1);").arg(icon));
    auto* textLabel = new QLabel(caption, button);
    textLabel->setFixedWidth(ZeScaled(75));
    textLabel->setFont(m_font);
    textLabel->setAlignment(Qt::AlignCenter);

    auto* layout = new QHBoxLayout(button);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(iconLabel, 3);
    layout->addWidget(textLabel, 1);
    return button;
}

void ZeMeasureLineStyleWidget::setCurStyle(const int& style)
{
    // An unknown style keeps the present mark: with three buttons, 3 and -1 are both dropped.
    if (style < 0 || style >= buttonGroup->buttons().size())
        return;
    if (QAbstractButton* button = buttonGroup->button(style))
        button->setChecked(true);
}

void ZeMeasureLineStyleWidget::onButtonGroupClicked(int index)
{
    emit styleChanged(index);
}

// ---- line width ----

ZeMeasureLineWidthWidget::ZeMeasureLineWidthWidget(QWidget* parent) : ZeMeasureStyleBase(parent)
{
    initFrame();
}

// A focused edit finishes editing when its window goes away, which is after
// this part of the widget is gone: no value may come out of it then.
ZeMeasureLineWidthWidget::~ZeMeasureLineWidthWidget()
{
    widthEdit->disconnect(this);
}

void ZeMeasureLineWidthWidget::initConent()
{
    QVBoxLayout* block = valueBlock("id_lw", 1, 20, widthEdit, widthSlider);
    connect(widthEdit, &QLineEdit::editingFinished, this,
            &ZeMeasureLineWidthWidget::onLineEditFinished);
    connect(widthSlider, &QSlider::sliderMoved, this, &ZeMeasureLineWidthWidget::onSliderMoved);
    m_content->setLayout(block);
}

// Neither call signals a change: setText() does not raise editingFinished and setValue() does not
// raise sliderMoved. A width of 25 shows as 25 in the edit, while the slider stops at its maximum,
// 200.
void ZeMeasureLineWidthWidget::setCurWidth(const int& width)
{
    widthEdit->setText(QString::number(width));
    widthSlider->setValue(width * kSliderScale);
}

void ZeMeasureLineWidthWidget::onLineEditFinished()
{
    const int width = widthEdit->text().toInt();
    widthSlider->setValue(width * kSliderScale);
    emit widthChanged(width);
}

// Integer division drops the tenths: positions 50 to 59 all give width 5, and each move within
// them reports 5 again.
void ZeMeasureLineWidthWidget::onSliderMoved(int position)
{
    const int width = position / kSliderScale;
    widthEdit->setText(QString::number(width));
    emit widthChanged(width);
}

// ---- font ----

ZeMeasureFontWidget::ZeMeasureFontWidget(QWidget* parent) : ZeMeasureStyleBase(parent)
{
    initFrame();
}

// The edit and the combo are child widgets that the base destructor deletes after this class's
// part has ended; a late signal from them must not reach its slots.
ZeMeasureFontWidget::~ZeMeasureFontWidget()
{
    sizeEdit->disconnect(this);
    familyCombo->disconnect(this);
}

// The position in this list is what familyChanged() reports and setCurFamily() takes, 0 for Arial
// up to 15 for Quicksand Semi Bold, so labels cannot be reordered on their own.
const QStringList& ZeMeasureFontWidget::familyLabels()
{
    static const QStringList labels = {
        "Arial",          "Brush Script MT", "Comic Sans MS",    "Helvetica",
        "Symbol",         "Times New Roman", "Awesome Brands Regular",
        "Awesome Pro Light", "Awesome Pro Regular", "Awesome Pro Solid", "Lilita One Regular",
        "Quicksand Bold", "Quicksand Light", "Quicksand Medium", "Quicksand Regular",
        "Quicksand Semi Bold"};
    return labels;
}

void ZeMeasureFontWidget::initConent()
{
    familyCombo = new QComboBox(this);
    familyCombo->setFont(m_font);
    for (const QString& label : familyLabels())
        familyCombo->addItem(QIcon(), label);
    // Connected after the list is filled: the first item added moves the index from -1 to 0, which
    // would otherwise be reported as a chosen family.
    connect(familyCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZeMeasureFontWidget::onComboIndexChanged);

    QVBoxLayout* block = valueBlock("id_fs", 8, 50, sizeEdit, sizeSlider);
    connect(sizeEdit, &QLineEdit::editingFinished, this, &ZeMeasureFontWidget::onLineEditFinished);
    connect(sizeSlider, &QSlider::sliderMoved, this, &ZeMeasureFontWidget::onSliderMoved);

    auto* layout = new QVBoxLayout(m_content);
    layout->setSpacing(m_spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelLabel(text("id_ff")));
    layout->addWidget(familyCombo);
    layout->addLayout(block);
}

void ZeMeasureFontWidget::setCurFamily(const int& family)
{
    if (family < 0 || family >= familyCombo->count())
        return;
    familyCombo->setCurrentIndex(family);
}

void ZeMeasureFontWidget::setCurSize(const int& size)
{
    sizeEdit->setText(QString::number(size));
    sizeSlider->setValue(size * kSliderScale);
}

void ZeMeasureFontWidget::onComboIndexChanged(int index)
{
    emit familyChanged(index);
}

void ZeMeasureFontWidget::onLineEditFinished()
{
    const int size = sizeEdit->text().toInt();
    sizeSlider->setValue(size * kSliderScale);
    emit sizeChanged(size);
}

// Position 125 gives size 12; the slider itself stays at 125 rather than jumping back to 120.
void ZeMeasureFontWidget::onSliderMoved(int position)
{
    const int size = position / kSliderScale;
    sizeEdit->setText(QString::number(size));
    emit sizeChanged(size);
}
