/*
 * Declares the tab and the widgets it is made of. The cards page is built once and stays, while a
 * lesson page is created when opened and deleted when left. A position in m_files links the two:
 * it is the card's id and the argument of presentAt, and m_curIndex keeps it while a lesson is
 * open.
 */
#ifndef ZESCOPEWIDGET_H
#define ZESCOPEWIDGET_H

// The lessons tab: three lesson cards; a click presents that lesson full page,
// and the navigation buttons step to the neighbouring lessons and, past either
// end, back to the cards.
#include "zebasewidget.h"
#include "zecontentwidget.h"
#include "zefinfo.h"

#include <QPointer>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class ZeImageView;
class ZePopoverWidget;

class ZeScopeItem : public QWidget
{
    Q_OBJECT
public:
    ZeScopeItem(const QString& name, const QString& imagePath, ZeBaseWidget* card);
    QLabel* nameLabel() const { return m_nameLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_imageLabel;
    QLabel* m_nameLabel;
    // The card that contains this item, used for its zoom and hover state. It may be null, and the
    // item then stays at full size in the resting colour.
    ZeBaseWidget* m_card;
};

class ZeCamInfoWidget : public ZeBaseWidget
{
    Q_OBJECT
public:
    explicit ZeCamInfoWidget(QWidget* parent = nullptr);

private:
    QHBoxLayout* createStepLayout(const int& step);
    QWidget* createStepImageItem(const QString& path);
    ZePopoverWidget* createStepPopItem(const QString& text);
};

class ZeCamPresentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeCamPresentWidget(QWidget* parent = nullptr);
    void loadImage(const QString& path);
    ZeImageView* imageView() const { return m_imageView; }

private:
    ZeCamInfoWidget* m_infoWidget;
    ZeImageView* m_imageView;
};

class ZeScopeWidget : public ZeContentWidget
{
    Q_OBJECT
public:
    explicit ZeScopeWidget(QWidget* parent = nullptr);
    // Accepts any index; one outside the file list closes the lesson and shows the cards.
    void presentAt(const int& index);

    int curIndex() const { return m_curIndex; }
    const QList<tagZE_FInfo>& files() const { return m_files; }
    // Null while the cards are showing.
    QWidget* lessonPage() const { return m_page; }
    QWidget* cardsPage() const { return m_cardsPage; }
    QStackedWidget* stackedWidget() const { return m_stackedWidget; }
    QList<ZeBaseWidget*> cards() const { return m_cards; }

public slots:
    void onLeftBtnClicked() override;
    void onRightBtnClicked() override;

private slots:
    void onScopeItemClicked(const int& tag);

private:
    void initWidget();
    ZeBaseWidget* createScopeBaseWidget(const int& id, const QString& name, const QString& imagePath);
    void deleteLessonPage();

    QList<tagZE_FInfo> m_files;
    QList<tagZE_FInfo> m_thumbs;
    QStringList m_names;
    // -1 while no lesson is open.
    int m_curIndex = -1;
    QStackedWidget* m_stackedWidget = nullptr;
    QWidget* m_cardsPage = nullptr;
    QList<ZeBaseWidget*> m_cards;
    // A guarded pointer, so it reads as null if the page is destroyed by other means than
    // deleteLessonPage.
    QPointer<QWidget> m_page;
};

#endif
