#include "zewbpanel.h"

#include "zemaploader.h"

#include <QVBoxLayout>

namespace {

void emptyContent(QWidget* content, int spacing)
{
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
}

} // namespace

ZeWbPanel::ZeWbPanel(QWidget* parent) : ZePanel(parent) {}

void ZeWbPanel::setWbTemp(long) {}
void ZeWbPanel::setWbTint(long) {}
void ZeWbPanel::setWbR(long) {}
void ZeWbPanel::setWbG(long) {}
void ZeWbPanel::setWbB(long) {}

ZeAWbPanel::ZeAWbPanel(QWidget* parent) : ZeWbPanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_wb"));
}

void ZeAWbPanel::setWbTemp(long) {}
void ZeAWbPanel::enablePanel(const bool&) {}
void ZeAWbPanel::initParams(const CamParams&) {}
void ZeAWbPanel::initConent()
{
    emptyContent(m_content, m_spacing);
}

ZeRgbWbPanel::ZeRgbWbPanel(QWidget* parent) : ZeWbPanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_wb"));
}

void ZeRgbWbPanel::setWbR(long) {}
void ZeRgbWbPanel::setWbG(long) {}
void ZeRgbWbPanel::setWbB(long) {}
void ZeRgbWbPanel::enablePanel(const bool&) {}
void ZeRgbWbPanel::initParams(const CamParams&) {}
void ZeRgbWbPanel::initConent()
{
    emptyContent(m_content, m_spacing);
}

ZeTWbPanel::ZeTWbPanel(QWidget* parent) : ZeWbPanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_wb"));
}

void ZeTWbPanel::setWbTemp(long) {}
void ZeTWbPanel::setWbTint(long) {}
void ZeTWbPanel::enablePanel(const bool&) {}
void ZeTWbPanel::initParams(const CamParams&) {}
void ZeTWbPanel::initConent()
{
    emptyContent(m_content, m_spacing);
}
