#ifndef BROWSETEST_H
#define BROWSETEST_H

#include "zebrowserules.h"
#include "zebutton.h"
#include "zedisplaywidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zegridwidget.h"
#include "zeimageview.h"
#include "zelibrarywidget.h"
#include "zemaploader.h"
#include "zemsgbox.h"
#include "zesamplewidget.h"
#include "zethumbimage.h"
#include "zethumbitem.h"
#include "zethumbwidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Helpers for the tests of the library and sample pages on real folders: the
// library in $HOME/Pictures (each test has a home of its own), the samples
// next to the test program.
namespace browsetest {

inline void picture(const QString& path, const QColor& colour = QColor("#2f99bd"), int ageSeconds = 0)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path, QFileInfo(path).suffix().toLower() == "png" ? "PNG" : "JPG"));
    if (ageSeconds) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                              QFileDevice::FileModificationTime));
    }
}

inline QStringList names(const QList<tagZE_FInfo>& files)
{
    QStringList out;
    for (const auto& f : files)
        out << f.name;
    return out;
}

inline QStringList fileNames(const QList<tagZE_FInfo>& files)
{
    QStringList out;
    for (const auto& f : files)
        out << QFileInfo(f.path).fileName();
    return out;
}

inline QStringList onDisk(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

inline ZeThumbItem* card(const ZeBrowseWidget& page, int index)
{
    return qobject_cast<ZeThumbItem*>(page.thumbWidget()->item(index));
}

inline QString caption(const ZeBrowseWidget& page, int index)
{
    return card(page, index)->m_thumbLabel->m_textLabel->text();
}

// Types a name into a card's caption and confirms it, as a user does.
inline void typeName(ZeBrowseWidget& page, int index, const QString& name)
{
    ZeThumbLabel* label = card(page, index)->m_thumbLabel;
    label->setEditState(true);
    label->m_edit->setText(name);
    label->onEditFinished();
}

// Answers the modal windows that come up: remembers each message box's text
// and presses the button with the bit given (or closes it); a save dialog
// gets the name given.
class BoxWatcher : public QObject
{
public:
    QStringList texts;
    int answer = 0;
    QString saveAs;
    BoxWatcher()
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                // Typed into the name box, as a user does.
                if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                    edit->setText(saveAs);
                QMetaObject::invokeMethod(dialog, saveAs.isEmpty() ? "reject" : "accept");
                return;
            }
            auto* box = dynamic_cast<ZeMsgBox*>(modal);
            if (!box)
                return;
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->wordWrap())
                    texts << l->text();
            for (ZeButton* b : box->findChildren<ZeButton*>())
                if (answer && b->m_id == answer) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            box->close();
        });
        timer->start(20);
    }
};

inline void clickDelete(ZeBrowseWidget& page, int index)
{
    ZeThumbImage* thumb = card(page, index)->m_thumbImage;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(thumb, &enter);
    QTest::mouseClick(thumb->deleteButton(), Qt::LeftButton);
}

} // namespace browsetest

using namespace browsetest;

#endif
