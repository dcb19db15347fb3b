#ifndef ZESCOPEPRESENTWIDGET_H
#define ZESCOPEPRESENTWIDGET_H

// A microscope lesson: the picture with its part outlines, a card with the
// name and description of the part under the pointer, and a name bubble with
// a leader pointing at the part. The outlines come from the picture's EXIF
// MakerNote.
#include "zebasewidget.h"
#include "zeimageview.h"
#include "zemakernote.h"
#include "zepopoverwidget.h"

#include <QMap>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

class QLabel;


Q_DECLARE_METATYPE(eScopePart)

struct tagScopeObject
{
    eScopePart part = SCOPE_WHOLE;
    QString title;
    QString content;
    QPointF anchor;
};

class ZeScopeInfoWidget : public ZeBaseWidget
{
    Q_OBJECT
public:
    explicit ZeScopeInfoWidget(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setContent(const QString& content);
    QString title() const;
    QString content() const;

private:
    QLabel* m_titleLabel;
    QLabel* m_contentLabel;
};

// The outline layer over the picture: highlights the part under the pointer.
class ZeScopeGraphWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeScopeGraphWidget(QWidget* parent = nullptr);
    void addPath(eScopePart part, const QList<tagSPOINT>& points);
    void setMapping(double scale, const QPointF& offset);

    double mappingScale() const { return m_scale; }
    QPointF mappingOffset() const { return m_offset; }
    eScopePart highlighted() const { return m_selected; }
    const QMap<eScopePart, QPainterPath>& paths() const { return m_paths; }
    // The part whose outline holds the picture point, lowest id first.
    eScopePart partAt(const QPointF& picturePoint) const;

signals:
    void scopePartSelected(eScopePart type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double m_scale = 1.0;
    QPointF m_offset;
    eScopePart m_selected = SCOPE_WHOLE;
    QMap<eScopePart, QPainterPath> m_paths;
};

class ZeScopeImageView : public ZeImageView
{
    Q_OBJECT
public:
    explicit ZeScopeImageView(QWidget* parent = nullptr);
    void setInitSize() override;

    ZeScopeGraphWidget* graphWidget() const { return m_graph; }
    double viewScale() const { return m_scale; }
    QPointF viewOffset() const { return m_offset; }

private:
    ZeScopeGraphWidget* m_graph;
};

// Where a part's name bubble goes in the picture view: the arrow's place,
// the leader's length, the arrow's distance from the end of its side (0: the
// popover's default), the content size and the bubble's rectangle.
struct ZeBubblePlacement
{
    int arrowPos = 2;
    int leader = 0;
    int arrowOffset = 0;
    QSize content;
    QRect rect;
};

class ZeScopePresentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeScopePresentWidget(const QString& name, QWidget* parent = nullptr);
    void loadImage(const QString& path);

    int kind() const { return m_kind; }
    const QMap<eScopePart, tagScopeObject>& objects() const { return m_objects; }
    ZeScopeInfoWidget* infoWidget() const { return m_infoWidget; }
    ZeScopeImageView* imageView() const { return m_imageView; }
    ZePopoverWidget* bubble() const { return m_bubble; }

    // The bubble for a tip in a view of the given size at UI scale r: beside
    // the tip with its leader, inside the view with the edge margin.
    static ZeBubblePlacement placeBubble(const QPoint& tip, const QSize& view, double r);

private slots:
    void onScopePartSelected(eScopePart type);

private:
    void extract(const QString& path);
    void initObject(const eScopePart& part, const QPointF& anchor);

    QString m_name;
    int m_kind = -1;
    QMap<eScopePart, tagScopeObject> m_objects;
    ZeScopeInfoWidget* m_infoWidget;
    ZeScopeImageView* m_imageView;
    // The bubble deletes itself when closed.
    QPointer<ZePopoverWidget> m_bubble;
};

#endif
