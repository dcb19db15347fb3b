/*
 * Counts the timeouts of a one-second timer and shows the count as a clock, so the time shown is
 * the number of ticks handled, not a difference between clock readings.
 */
#include "zetimerlabel.h"

#include "zefont.h"

#include <QTimer>

ZeTimerLabel::ZeTimerLabel(QWidget* parent)
    : QLabel(parent)
{
    setStyleSheet("color:red");
    setFont(ZeFont::instance().getFont(FONT_ROBOTO_MEDIUM, FONT_LEVAL_18));
    setAlignment(Qt::AlignCenter);
}

void ZeTimerLabel::start()
{
    // Removes a running timer first; two would count double.
    stop();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ZeTimerLabel::onTimeout);
    m_timer->start(1000);
}

void ZeTimerLabel::stop()
{
    m_seconds = 0;
    setText("00:00:00");
    if (m_timer) {
        m_timer->stop();
        delete m_timer;
        m_timer = nullptr;
    }
}

void ZeTimerLabel::onTimeout()
{
    ++m_seconds;
    setText(formatTime(m_seconds));
}

QString ZeTimerLabel::formatTime(long long seconds)
{
    const long long hours = seconds / 3600;
    const long long rest = seconds - hours * 3600;
    const long long minutes = rest / 60;
    const long long secs = rest - minutes * 60;
    // 3725 s gives 1, 2 and 5, padded to "01:02:05".
    auto part = [](long long v) { return (v < 10 ? QString("0%1") : QString("%1")).arg(v); };
    return QString("%1:%2:%3").arg(part(hours), part(minutes), part(secs));
}
