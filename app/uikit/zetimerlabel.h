#ifndef ZETIMERLABEL_H
#define ZETIMERLABEL_H

#include <QLabel>

class QTimer;

// The red recording clock: counts one-second ticks from start() and shows them
// as hours:minutes:seconds.
class ZeTimerLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZeTimerLabel(QWidget* parent = nullptr);

    // Restarts from 0 with a fresh timer.
    void start();
    // Back to 0 and "00:00:00"; the timer is deleted.
    void stop();

    // Hours are not capped: 360000 s is "100:00:00".
    static QString formatTime(long long seconds);

    long long seconds() const { return m_seconds; }
    bool isRunning() const { return m_timer != nullptr; }

public slots:
    void onTimeout();

private:
    QTimer* m_timer = nullptr;
    qint64 m_seconds = 0;
};

#endif
