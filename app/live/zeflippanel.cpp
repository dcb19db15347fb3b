#include "zeflippanel.h"

#include "zemaploader.h"

#include <QVBoxLayout>

ZeFlipPanel::ZeFlipPanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_flip"));
}

void ZeFlipPanel::enablePanel(const bool&) {}

void ZeFlipPanel::initParams(const CamParams&) {}

void ZeFlipPanel::initConent()
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
}
