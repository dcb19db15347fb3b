#include "zecolorpanel.h"

#include "zemaploader.h"

#include <QVBoxLayout>

ZeColorPanel::ZeColorPanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_color"));
}

void ZeColorPanel::enablePanel(const bool&) {}

void ZeColorPanel::initParams(const CamParams&) {}

void ZeColorPanel::initConent()
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
}
