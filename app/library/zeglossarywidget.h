/*
 * Pairs a titled, scrolling list of entries with the tab that holds several such lists. The tab
 * fills each list once in its constructor and afterwards only changes which one is visible.
 */
#ifndef ZEGLOSSARYWIDGET_H
#define ZEGLOSSARYWIDGET_H

// The glossary tab: three pages of terms (compound microscope, digital
// camera, stereo microscope), one at a time, stepped by the navigation buttons.
#include "zebasewidget.h"
#include "zecontentwidget.h"

#include <QList>

class QLabel;
class QStackedWidget;
class ZeScrollWidget;

class ZeGlossaryInfoWidget : public ZeBaseWidget
{
    Q_OBJECT
public:
    explicit ZeGlossaryInfoWidget(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    void addGlossary(const QString& term, const QString& text, bool last);
    ZeScrollWidget* scrollWidget() const { return m_scrollWidget; }

    // The rich text of one entry.
    static QString entryText(const QString& term, const QString& text);

private:
    // Also serves as the store for the title: title() reads the label's text back, and the tab
    // captions its buttons from that.
    QLabel* m_titleLabel;
    ZeScrollWidget* m_scrollWidget;
};

class ZeGlossaryWidget : public ZeContentWidget
{
    Q_OBJECT
public:
    explicit ZeGlossaryWidget(QWidget* parent = nullptr);
    void setCurGlossaryIndex(const int& index);

    int curIndex() const { return m_curIndex; }
    const QList<ZeGlossaryInfoWidget*>& pages() const { return m_pages; }
    QStackedWidget* stackedWidget() const { return m_stackedWidget; }

public slots:
    void onLeftBtnClicked() override;
    void onRightBtnClicked() override;

private:
    void initCSGlossayInfo(ZeGlossaryInfoWidget* page);
    void initDCGlossaryInfo(ZeGlossaryInfoWidget* page);
    void initSSGlossayInfo(ZeGlossaryInfoWidget* page);

    QStackedWidget* m_stackedWidget;
    // Same order as in m_stackedWidget, whose children these pages are.
    QList<ZeGlossaryInfoWidget*> m_pages;
    // Is -1 only until the constructor selects page 0; later calls outside the list leave it
    // unchanged.
    int m_curIndex = -1;
};

#endif
