#ifndef ZEBROWSEWIDGET_H
#define ZEBROWSEWIDGET_H

#include "zecontentwidget.h"
#include "zefinfo.h"

#include <QList>

class QStackedWidget;
class ZeThumbWidget;

// A page of picture thumbnails from one folder that opens a picture page on a
// click; "BACK" returns to the thumbnails.
class ZeBrowseWidget : public ZeContentWidget
{
    Q_OBJECT
public:
    ZeBrowseWidget(bool isSample, QWidget* parent = nullptr);

    void initWidget();
    // Lists the folder again; rebuilds the thumbnails only when the number of
    // pictures changed.
    void updateWidget();
    QString folder() const;

    virtual void handleEnter(const int& index) = 0;
    virtual void handleExit() = 0;

    const QList<tagZE_FInfo>& files() const { return m_files; }
    ZeThumbWidget* thumbWidget() const { return m_thumbWidget; }
    QStackedWidget* stackedWidget() const { return m_stackedWidget; }

public slots:
    void onRightBtnClicked() override;
    void onItemClicked(const int& index);
    void onItemRemoved(const int& index);
    void onItemRenamed(const int& index, const QString& name);

protected:
    bool m_isSample;
    QStackedWidget* m_stackedWidget = nullptr;
    ZeThumbWidget* m_thumbWidget = nullptr;
    QList<tagZE_FInfo> m_files;

private:
    void refuseRename(int index, const QString& text);
};

#endif
