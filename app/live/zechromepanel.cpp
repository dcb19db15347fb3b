#include "zechromepanel.h"

#include "zemaploader.h"

#include <QVBoxLayout>

ZeChromePanel::ZeChromePanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_chrome"));
}

void ZeChromePanel::enablePanel(const bool&) {}

void ZeChromePanel::initParams(const CamParams&) {}

void ZeChromePanel::initConent()
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
}
