/*
 * Builds a centred row of tool buttons and reports their clicks through one signal. The kTools
 * table gives each id its icon and caption key, and isToggle decides which buttons stay down. A
 * click goes through onButtonClicked to barActionClicked, and the owner answers through the
 * setters. Undo and redo have remembered flags, which the enable and lock methods combine with
 * their argument. No button group is used, so checking one toggle leaves the others as they are.
 */
#include "zemeasurebar.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct ToolDef {
    const char* icon;
    const char* key;
};

// In id order.
const ToolDef kTools[ACTION_COUNT] = {
    {"line", "id_mb_line"},       {"arrow", "id_mb_arrow"},     {"shape", "id_mb_shape"},
    {"text", "id_mb_text"},       {"pen", "id_mb_pen"},         {"sticker", "id_mb_sticker"},
    {"border", "id_mb_border"},   {"crop", "id_mb_crop"},       {"select", "id_mb_select"},
    {"undo", "id_mb_undo"},       {"redo", "id_mb_redo"},       {"compare", "id_mb_compare"},
    {"ruler", "id_mb_ruler"},     {"guides", "id_mb_guides"},
};

const char* const kBarColor = "#2f99bd";
const char* const kDownColor = "#176580";
const char* const kDisabledCaption = "#d9d9d9";
const int kButtonWidth = 75;

} // namespace

ZeToolButton::ZeToolButton(int id, const QString& iconPath, const QString& text, QWidget* parent)
    : QPushButton(parent), id(id), iconPath(iconPath), disabledIconPath(disabledPath(iconPath))
{
    setFlat(true);
    setFixedWidth(ZeScaled(kButtonWidth));
    // The vertical policy expands, so the button fills the bar's height and its pressed or checked
    // colour covers the whole band.
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    setStyleSheet(QString("QPushButton{border:none;background-color:transparent;}"
                          "QPushButton:pressed{background-color:%1;}"
                          "QPushButton:checked{background-color:%1;}")
                      .arg(kDownColor));

    iconLabel = new QLabel(this);
    iconLabel->setFixedSize(ZeScaled(30), ZeScaled(30));
    textLabel = new QLabel(text, this);
    textLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_MEDIUM, FONT_LEVAL_16, 0));
    textLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    auto* box = new QVBoxLayout(this);
    box->setSpacing(ZeScaled(6));
    box->setContentsMargins(0, 0, 0, 0);
    box->addStretch();
    box->addWidget(iconLabel, 0, Qt::AlignHCenter);
    box->addWidget(textLabel);
    box->addStretch();

    enableBtn(true);
}

// ":/images/measure/undo.svg" becomes ":/images/measure/undo_disable.svg", while "icons.v2/undo"
// just gets the suffix at its end.
QString ZeToolButton::disabledPath(const QString& iconPath)
{
    const int dot = iconPath.lastIndexOf('.');
    // A dot inside a folder name is not the extension.
    if (dot < 0 || dot < iconPath.lastIndexOf('/'))
        return iconPath + "_disable";
    return iconPath.left(dot) + "_disable" + iconPath.mid(dot);
}

// Icon and caption are separate labels with their own style sheets, so calling setEnabled alone
// would leave their look unchanged.
void ZeToolButton::enableBtn(const bool& enable)
{
    setEnabled(enable);
    iconLabel->setStyleSheet(QString("image:url(%1);").arg(enable ? iconPath : disabledIconPath));
    textLabel->setStyleSheet(QString("color:%1").arg(enable ? "white" : kDisabledCaption));
}

ZeMeasureBar::ZeMeasureBar(QWidget* parent) : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(kBarColor));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedHeight(ZeScaled(75));

    auto* box = new QHBoxLayout(this);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    box->addStretch();
    for (int id = 0; id < ACTION_COUNT; ++id) {
        const QString icon = QString(":/images/measure/%1.svg").arg(kTools[id].icon);
        auto* b = new ZeToolButton(id, icon, ZeMapLoader::instance().value(kTools[id].key), this);
        b->setCheckable(isToggle(id));
        // A shortcut acts as a click, so it reaches onButtonClicked too, and it does nothing while
        // the button is disabled.
        if (id == ACTION_UNDO)
            b->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        if (id == ACTION_REDO)
            b->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        connect(b, &QPushButton::clicked, this, &ZeMeasureBar::onButtonClicked);
        buttons.insert(id, b);
        box->addWidget(b);
    }
    box->addStretch();

    buttons[ACTION_UNDO]->enableBtn(false);
    buttons[ACTION_REDO]->enableBtn(false);
}

bool ZeMeasureBar::isToggle(int id)
{
    switch (id) {
    case ACTION_SHAPE:
    case ACTION_PEN:
    case ACTION_STICKER:
    case ACTION_BORDER:
    case ACTION_CROP:
    case ACTION_SELECT:
    case ACTION_COMPARE:
        return true;
    default:
        return false;
    }
}

void ZeMeasureBar::enableMeasureBar(const bool& enable)
{
    for (ZeToolButton* b : qAsConst(buttons)) {
        if (b->id == ACTION_UNDO)
            b->enableBtn(enable && canUndo);
        else if (b->id == ACTION_REDO)
            b->enableBtn(enable && canRedo);
        else
            b->enableBtn(enable);
    }
}

// Reads each button's checked state at the time of the call, so the active tool must be checked
// first. With the pen checked, locking leaves the pen usable so that it can be switched off, and
// disables line, arrow and text, which cannot be checked. Unlocking enables the tools again, but
// undo and redo only when their flag is set.
void ZeMeasureBar::lockMeasureBar(const bool& lock)
{
    for (ZeToolButton* b : qAsConst(buttons)) {
        switch (b->id) {
        case ACTION_UNDO: b->enableBtn(!lock && canUndo); break;
        case ACTION_REDO: b->enableBtn(!lock && canRedo); break;
        case ACTION_RULER:
        case ACTION_GUIDES: break;
        default: b->enableBtn(lock ? b->isChecked() : true); break;
        }
    }
}

void ZeMeasureBar::setCanUndo(const bool& can)
{
    // Remembered so that enabling or unlocking the bar later restores the right state.
    canUndo = can;
    buttons[ACTION_UNDO]->enableBtn(can);
}

void ZeMeasureBar::setCanRedo(const bool& can)
{
    canRedo = can;
    buttons[ACTION_REDO]->enableBtn(can);
}

void ZeMeasureBar::setActChecked(const int& id, const bool& checked)
{
    // ACTION_NONE finds no button and is ignored. setChecked does not emit clicked, so the caller
    // gets no barActionClicked in return.
    ZeToolButton* b = buttons.value(id, nullptr);
    if (b && b->isCheckable())
        b->setChecked(checked);
}

void ZeMeasureBar::onButtonClicked()
{
    auto* b = qobject_cast<ZeToolButton*>(sender());
    if (!b)
        return;
    // Qt flips the check state before it sends clicked. Clicking an unchecked pen reports
    // ACTION_PEN and true, clicking it again ACTION_NONE and true; undo reports ACTION_UNDO and
    // false.
    const bool toggle = b->isCheckable();
    emit barActionClicked(toggle && !b->isChecked() ? ACTION_NONE : b->id, toggle);
}
