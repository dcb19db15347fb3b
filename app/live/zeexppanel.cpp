#include "zeexppanel.h"

#include "zemaploader.h"
#include "zepanelwidget.h"

#include <QVBoxLayout>

ZeExpPanel::ZeExpPanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_exp"));
    m_panelWidget = qobject_cast<ZePanelWidget*>(parent);
}

void ZeExpPanel::setExpTime(long) {}

void ZeExpPanel::setExpGain(long) {}

void ZeExpPanel::setLLMode(const bool& on)
{
    m_llMode = on;
}

void ZeExpPanel::enablePanel(const bool&) {}

void ZeExpPanel::initParams(const CamParams&) {}

void ZeExpPanel::initConent()
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
}
