#include "zemiscpanel.h"

#include "zemaploader.h"

#include <QVBoxLayout>

ZeMiscPanel::ZeMiscPanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_misc"));
}

void ZeMiscPanel::enablePanel(const bool&) {}

void ZeMiscPanel::initParams(const CamParams&) {}

void ZeMiscPanel::initConent()
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
}
