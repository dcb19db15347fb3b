#ifndef ZESAMPLEWIDGET_H
#define ZESAMPLEWIDGET_H

#include "zebrowsewidget.h"

#include <QWidget>

class QLabel;
class QPushButton;
class ZeImageView;

// The sample viewer: one picture with its name, between previous and next.
class ZeSampleDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeSampleDisplayWidget(QWidget* parent = nullptr);

    void setFileInfo(const tagZE_FInfo& info);

    ZeImageView* m_imageView;
    QLabel* m_nameLabel;
    QPushButton* m_prevBtn;
    QPushButton* m_nextBtn;

signals:
    void displayPreview();
    void displayNext();
};

// Tab 3: the sample pictures next to the program, by file name.
class ZeSampleWidget : public ZeBrowseWidget
{
    Q_OBJECT
public:
    explicit ZeSampleWidget(QWidget* parent = nullptr);

    void handleEnter(const int& index) override;
    void handleExit() override;
    void setCurBrowseIndex(const int& index);

    ZeSampleDisplayWidget* displayWidget() const { return m_displayWidget; }
    int curIndex() const { return m_curIndex; }

private:
    ZeSampleDisplayWidget* m_displayWidget = nullptr;
    int m_curIndex = -1;
};

#endif
