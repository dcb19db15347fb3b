#ifndef ZEPANEL_H
#define ZEPANEL_H

#include "zecamparams.h"

#include <QFont>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class ZeButton;

// The grey title bar of a side panel section: its name and an arrow.
class ZeNavBar : public QWidget
{
    Q_OBJECT
public:
    ZeNavBar(const QString& title, QWidget* parent = nullptr);

    void setCollapse(const bool& expanded);

    QLabel* m_titleLabel;
    QLabel* m_arrowLabel;

signals:
    void navBarClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A collapsible section of the side panels: title bar over a content area,
// with the factories that give every section's controls the same look.
class ZePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ZePanel(QWidget* parent = nullptr);

    void initPanel(const QString& title);
    void setCollapse(const bool& expanded);

    bool eventFilter(QObject* obj, QEvent* event) override;

    virtual void enablePanel(const bool& enable) = 0;
    virtual void initParams(const CamParams& params) = 0;
    virtual void initConent() = 0;

    QLabel* panelLabel(const QString& text);
    QSlider* panelSlider();
    QLineEdit* panelLineEdit();
    ZeButton* panelButton(const QString& text, const QString& imagePath);
    QRadioButton* panelRadioButton(const QString& text);
    QCheckBox* panelCheckBox(const QString& text);

    // The style sheets, for the factories and for tests of the scale rules.
    static QString sliderStyle();
    static QString radioStyle();
    static QString checkBoxStyle();

    bool isExpanded() const { return m_expanded; }

    ZeNavBar* m_navBar = nullptr;
    QWidget* m_content = nullptr;

protected:
    bool m_expanded;
    QFont m_font;
    int m_spacing;

private slots:
    void onNavBarClicked();
};

#endif
