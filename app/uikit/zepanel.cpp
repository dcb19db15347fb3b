/*
 * Provides a collapsible panel with a title bar, and helpers that give the controls in it one
 * look. The constructor sets up only the state, font and spacing; initPanel must run before
 * setCollapse, because it creates the title bar and the content widget. A press on the bar then
 * goes through navBarClicked and onNavBarClicked to setCollapse, which keeps m_expanded, the arrow
 * and the content's visibility in step.
 */
#include "zepanel.h"

#include "zebutton.h"
#include "zefont.h"
#include "zeglobal.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const char* const kBlue = "#53c0e2";
const char* const kBlueDown = "#2f99bd";
const char* const kGrey = "#d9d9d9";

// Rounds an odd scaled size up, 15 to 16 for instance, so that half of it is a whole number for
// radii and margins.
int scaledEven(float n)
{
    const int v = ZeScaled(n);
    return (v % 2) ? v + 1 : v;
}

} // namespace

ZeNavBar::ZeNavBar(const QString& title, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(ZeScaled(40));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(kGrey)));
    setPalette(pal);

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_16, 0));
    m_titleLabel->setStyleSheet(QString("color:%1").arg("#176580"));
    m_arrowLabel = new QLabel(this);
    m_arrowLabel->setFixedSize(ZeScaled(20), ZeScaled(20));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ZeScaled(10), 0, ZeScaled(10), 0);
    layout->addWidget(m_titleLabel);
    layout->addStretch();
    layout->addWidget(m_arrowLabel, 0, Qt::AlignVCenter);
}

// The argument means expanded, not collapsed: true shows the down picture. The arrow label stays
// blank until the first call, which initPanel makes.
void ZeNavBar::setCollapse(const bool& expanded)
{
    m_arrowLabel->setStyleSheet(
        QString("image:url(:/images/main/%1.png)").arg(expanded ? "down" : "up"));
}

void ZeNavBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit navBarClicked();
}

ZePanel::ZePanel(QWidget* parent)
    : QWidget(parent), m_expanded(true),
      m_font(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_16, 0)),
      m_spacing(ZeScaled(10))
{
}

void ZePanel::initPanel(const QString& title)
{
    m_navBar = new ZeNavBar(title, this);
    connect(m_navBar, &ZeNavBar::navBarClicked, this, &ZePanel::onNavBarClicked);
    m_content = new QWidget(this);
    m_content->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);

    // Must come after m_content is created, so that there is a widget to fill, and before the
    // panel is closed below.
    initConent();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navBar);
    layout->addWidget(m_content);

    m_expanded = false;
    m_navBar->setCollapse(false);
    m_content->hide();
}

// True opens the panel, in spite of the name.
void ZePanel::setCollapse(const bool& expanded)
{
    m_expanded = expanded;
    m_navBar->setCollapse(expanded);
    m_content->setVisible(expanded);
}

void ZePanel::onNavBarClicked()
{
    setCollapse(!m_expanded);
}

// A turn of the wheel while scrolling the side panel must never change a
// camera value, so sliders ignore it.
bool ZePanel::eventFilter(QObject* obj, QEvent* event)
{
    // A slider from panelSlider has the panel as its event filter; one made elsewhere must install
    // it itself. Other slider events, such as dragging and keys, pass through.
    if (event->type() == QEvent::Wheel && qobject_cast<QSlider*>(obj))
        return true;
    return QWidget::eventFilter(obj, event);
}

QString ZePanel::sliderStyle()
{
    // With a at 8 and b at 20, the groove gets radius 4 and the handle radius 10 and margins of
    // -6, so the handle stands out 6 pixels above and below the groove. Each arg call fills the
    // lowest marker left, so the calls must keep the order of the numbers.
    const int a = scaledEven(8);
    const int b = scaledEven(20);
    return QString("QSlider::groove:horizontal{border:none;height:%3px;}"
                   "QSlider::handle:horizontal{background-color:%1;width:%5px;height:%5px;"
                   "margin-top:%7px;margin-bottom:%7px;border:none;border-radius:%6px;}"
                   "QSlider::handle:horizontal:disabled{background-color:%2;}"
                   "QSlider::sub-page:horizontal{background-color:%1;border-radius:%4px;}"
                   "QSlider::sub-page:horizontal:disabled{background-color:%2;}"
                   "QSlider::add-page:horizontal{background-color:%2;border-radius:%4px;}")
        .arg(kBlue)
        .arg(kGrey)
        .arg(a)
        .arg(a / 2)
        .arg(b)
        .arg(b / 2)
        .arg((a - b) / 2);
}

QString ZePanel::radioStyle()
{
    // The border adds to the size: with t at 12 and u at 4 the indicator is 20 across, and the
    // radius of 10 makes it a circle.
    const int t = scaledEven(12);
    const int u = ZeScaled(4);
    return QString("QRadioButton::indicator{width:%3;height:%3;border-radius:%5px;"
                   "border:%4px solid white;background-color:white}"
                   "QRadioButton::indicator:checked{background-color:%1}"
                   "QRadioButton::indicator:disabled{background-color:%2}")
        .arg(kBlue)
        .arg(kGrey)
        .arg(t)
        .arg(u)
        .arg(u + t / 2);
}

QString ZePanel::checkBoxStyle()
{
    // The disabled rule comes last so that it wins over the checked and unchecked ones; a disabled
    // box looks the same in both states.
    return QString("QCheckBox::indicator{width:%1;height:%1}"
                   "QCheckBox::indicator:checked{border-image:url(:/images/main/ckb_on.png)}"
                   "QCheckBox::indicator:unchecked{border-image:url(:/images/main/ckb_off.png)}"
                   "QCheckBox::indicator:disabled{border-image:url(:/images/main/ckb_disable.png)}")
        .arg(ZeScaledReal(24), 0, 'g', 6);
}

QLabel* ZePanel::panelLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setFont(m_font);
    return label;
}

QSlider* ZePanel::panelSlider()
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setStyleSheet(sliderStyle());
    slider->installEventFilter(this);
    return slider;
}

QLineEdit* ZePanel::panelLineEdit()
{
    auto* edit = new QLineEdit("0", this);
    edit->setFixedSize(ZeScaled(75), ZeScaled(25));
    edit->setFont(m_font);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed size is already in force, so half of height() rounds the ends: a height of 25
    // gives a radius of 12.
    edit->setStyleSheet(
        QString("border-radius:%1px;border:1px solid %2;padding-left:5px;padding-right:5px")
            .arg(edit->height() / 2)
            .arg(kGrey));
    return edit;
}

ZeButton* ZePanel::panelButton(const QString& text, const QString& imagePath)
{
    auto* button = new ZeButton(QColor(kBlue), QColor(kBlueDown), this);
    button->setFixedHeight(ZeScaled(40));
    button->setShadowMargin(ZeScaledReal(2));
    button->m_textLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_16, 0));
    button->m_textLabel->setText(text);
    button->setImage(imagePath, true);
    // With a picture and m_spacing at 10, the margins are 20 at the sides and 10 above and below.
    if (imagePath.isEmpty())
        button->setContentsMargins(0, 0, 0, 0);
    else
        button->setContentsMargins(2 * m_spacing, m_spacing, 2 * m_spacing, m_spacing);
    return button;
}

QRadioButton* ZePanel::panelRadioButton(const QString& text)
{
    auto* radio = new QRadioButton(text, this);
    // Follows the sizes in radioStyle: at 12 and 4 the indicator with its two borders takes 20,
    // and the height of 24 leaves 4 to spare.
    radio->setFixedHeight(scaledEven(12) + 3 * ZeScaled(4));
    radio->setFont(m_font);
    radio->setStyleSheet(radioStyle());
    return radio;
}

QCheckBox* ZePanel::panelCheckBox(const QString& text)
{
    auto* box = new QCheckBox(text, this);
    box->setFont(m_font);
    box->setStyleSheet(checkBoxStyle());
    return box;
}
