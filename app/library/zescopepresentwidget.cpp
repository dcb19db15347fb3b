/*
 * Shows a microscope picture beside an information panel and reads the outlines of its parts from
 * data stored inside the picture file. loadImage shows the picture, extract hands each outline to
 * the graph widget and stores title, text and anchor in m_objects under the same part id. Mouse
 * moves then run from the graph widget's hit test through scopePartSelected to
 * onScopePartSelected, which updates the panel and puts a bubble next to the part. Outlines and
 * anchors stay in picture coordinates; the view's scale and offset convert them when they are
 * drawn or hit.
 */
#include "zescopepresentwidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zepopoverwidget.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QColor kTeal("#2bbda9");

// One row of kPartKeys, which is indexed directly by part number: the order of the rows must
// follow the order of the parts in eScopePart.
struct PartKeys
{
    const char* title;
    // Used for diagram kind 0, and the next field for kind 1.
    const char* compound;
    const char* stereo;
};

// Title and description keys of parts 0 to 11 by diagram kind.
const PartKeys kPartKeys[] = {
    {"id_ep", "id_inf_cm_ep", "id_inf_sm_ep"},
    {"id_ot", "id_inf_ot", "id_inf_ot"},
    {"id_tt", "id_inf_tt", "id_inf_tt"},
    {"id_fk", "id_inf_cm_fk", "id_inf_sm_fk"},
    {"id_sh", "id_inf_sh", "id_inf_sh"},
    {"id_ol", "id_inf_ol", "id_inf_ol"},
    {"id_aw", "id_inf_aw", "id_inf_aw"},
    {"id_sc", "id_inf_cm_sc", "id_inf_sm_sc"},
    {"id_sg", "id_inf_sg", "id_inf_sg"},
    {"id_il", "id_inf_cm_il", "id_inf_sm_il"},
    {"id_am", "id_inf_cm_am", "id_inf_sm_am"},
    {"id_bs", "id_inf_cm_bs", "id_inf_sm_bs"},
};

// Rounds halves up, 7.5 to 8. The cast cuts toward zero, so this holds only for values that are
// not negative, such as sizes.
int rounded(double v) { return int(v + 0.5); }
} // namespace

ZeScopeInfoWidget::ZeScopeInfoWidget(QWidget* parent)
    : ZeBaseWidget(false, -1, kTeal, QColor(), parent)
{
    setFixedSize(ZeScaled(640), ZeScaled(480));
    m_titleLabel = new QLabel(m_mainWidget);
    m_titleLabel->setFixedHeight(ZeScaled(45));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QString("color:%1").arg("#2bbda9"));
    m_titleLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_36));
    m_contentLabel = new QLabel(m_mainWidget);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_18, 2));
    auto* layout = new QVBoxLayout(m_mainWidget);
    layout->setSpacing(ZeScaled(30));
    layout->setContentsMargins(ZeScaled(30), ZeScaled(30), ZeScaled(30), ZeScaled(30));
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_contentLabel, 1);
}

void ZeScopeInfoWidget::setTitle(const QString& title) { m_titleLabel->setText(title); }
void ZeScopeInfoWidget::setContent(const QString& content) { m_contentLabel->setText(content); }
QString ZeScopeInfoWidget::title() const { return m_titleLabel->text(); }
QString ZeScopeInfoWidget::content() const { return m_contentLabel->text(); }

ZeScopeGraphWidget::ZeScopeGraphWidget(QWidget* parent) : QWidget(parent)
{
    // Makes the type known to Qt's meta-object system, which needs it to carry the signal's
    // argument through a queued connection.
    qRegisterMetaType<eScopePart>("eScopePart");
    // Without tracking, move events arrive only while a mouse button is held down.
    setMouseTracking(true);
}

void ZeScopeGraphWidget::addPath(eScopePart part, const QList<tagSPOINT>& points)
{
    // A part without points gets no outline and so can be neither hit nor highlighted.
    if (points.isEmpty())
        return;
    m_paths.insert(part, ZeScopeDiagram::buildOutline(points));
}

void ZeScopeGraphWidget::setMapping(double scale, const QPointF& offset)
{
    // A picture point p lies at p * scale + offset in the widget; hit test and painting both use
    // this pair.
    m_scale = scale;
    m_offset = offset;
    update();
}

eScopePart ZeScopeGraphWidget::partAt(const QPointF& picturePoint) const
{
    // Where outlines overlap, the first match in iteration order wins; a point outside them counts
    // as the whole microscope.
    for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it) {
        if (it.value().contains(picturePoint))
            return it.key();
    }
    return SCOPE_WHOLE;
}

void ZeScopeGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    // Reverses the mapping: with scale 0.5 and offset (10, 20), the mouse at (60, 70) is at
    // picture point (100, 100).
    const QPointF picture((pos.x() - m_offset.x()) / m_scale, (pos.y() - m_offset.y()) / m_scale);
    const eScopePart hit = partAt(picture);
    // Signalling only a change keeps the bubble from being closed and rebuilt on every small
    // movement within a part.
    if (hit != m_selected) {
        m_selected = hit;
        emit scopePartSelected(hit);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ZeScopeGraphWidget::paintEvent(QPaintEvent*)
{
    if (m_selected == SCOPE_WHOLE || !m_paths.contains(m_selected))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Translate before scale: points are then scaled first and shifted second, as in the hit test.
    // In the other order the offset would be scaled too.
    p.translate(m_offset);
    p.scale(m_scale, m_scale);
    QColor fill = kTeal;
    fill.setAlphaF(0.6);
    QPen pen(kTeal, ZeScaled(2));
    // A cosmetic pen keeps its width in screen pixels whatever the picture scale is.
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPath(m_paths.value(m_selected));
}

ZeScopeImageView::ZeScopeImageView(QWidget* parent) : ZeImageView(true, parent)
{
    m_graph = new ZeScopeGraphWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_graph);
}

void ZeScopeImageView::setInitSize()
{
    // The base call comes first because the graph must get the scale and offset it leaves behind.
    ZeImageView::setInitSize();
    m_graph->setMapping(m_scale, m_offset);
}

ZeScopePresentWidget::ZeScopePresentWidget(const QString& name, QWidget* parent)
    : QWidget(parent), m_name(name)
{
    m_infoWidget = new ZeScopeInfoWidget(this);
    m_imageView = new ZeScopeImageView(this);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(ZeScaled(240), ZeScaled(90), ZeScaled(180), ZeScaled(90));
    layout->addWidget(m_infoWidget, 1);
    layout->addWidget(m_imageView, 1);
    connect(m_imageView->graphWidget(), &ZeScopeGraphWidget::scopePartSelected, this,
            &ZeScopePresentWidget::onScopePartSelected);
}

void ZeScopePresentWidget::loadImage(const QString& path)
{
    m_imageView->setImage(path);
    extract(path);
    // Must follow extract, which stores the title and text that this call displays.
    onScopePartSelected(SCOPE_WHOLE);
}

// Each early return comes before anything is stored, so a picture without readable data is still
// shown, only without parts from this call.
void ZeScopePresentWidget::extract(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    QByteArray value;
    if (ZeMakerNote::readValue(bytes, &value) != ZeMakerNote::ReadOk)
        return;
    // The kind and the part count must be there before either is read.
    ZeDiagram diagram;
    if (!ZeScopeDiagram::decodePayload(ZeMakerNote::payloadOf(value), &diagram))
        return;
    // Set before the first initObject call, which chooses the texts by kind.
    m_kind = diagram.kind;
    initObject(SCOPE_WHOLE, QPointF());
    for (const ZeDiagramPart& part : diagram.parts) {
        // A part without a name would give a nameless bubble at the origin.
        if (part.id < SCOPE_EYEPIECE || part.id > SCOPE_BASE)
            continue;
        const auto id = eScopePart(part.id);
        m_imageView->graphWidget()->addPath(id, part.points);
        initObject(id, part.anchor);
    }
}

void ZeScopePresentWidget::initObject(const eScopePart& part, const QPointF& anchor)
{
    // This range check also guards the index into kPartKeys below.
    if (part < SCOPE_WHOLE || part > SCOPE_BASE)
        return;
    const ZeMapLoader& strings = ZeMapLoader::instance();
    tagScopeObject obj;
    obj.part = part;
    obj.anchor = anchor;
    // The whole microscope has no row in the table: its title is the name given to the
    // constructor. For a kind other than 0 or 1 the content stays empty, here and for the parts.
    if (part == SCOPE_WHOLE) {
        obj.title = m_name;
        obj.content = m_kind == 0 ? strings.value("id_inf_cm")
                    : m_kind == 1 ? strings.value("id_inf_sm") : QString();
    } else {
        const PartKeys& keys = kPartKeys[part];
        obj.title = strings.value(keys.title);
        obj.content = m_kind == 0 ? strings.value(keys.compound)
                    : m_kind == 1 ? strings.value(keys.stereo) : QString();
    }
    m_objects.insert(part, obj);
}

// Works in view pixels and only computes. The body is 150 by 54, the margin to the view's edges 6
// and the leader between body and tip at most 60, each multiplied by r.
ZeBubblePlacement ZeScopePresentWidget::placeBubble(const QPoint& tip, const QSize& view, double r)
{
    const int w = rounded(150 * r);
    const int h = rounded(54 * r);
    const int m = rounded(6 * r);
    const double L = 60 * r + 0.5;
    const int full = rounded(60 * r);
    const int viewWidth = view.width();

    // Leader on each side, shortened so that the bubble keeps the margin;
    // negative where the bubble does not fit on that side at all.
    const int leftLeader = tip.x() - w - L < m ? tip.x() - w - m : full;
    // With r = 1, view width 400 and tip x 180, the left leader shrinks to 180 - 150 - 6 = 24,
    // since 180 - 150 - 60.5 is below 6. The right one stays 60, as 180 + 150 + 60.5 = 390.5 is
    // within 394.
    const int rightLeader = tip.x() + w + L > viewWidth - m ? viewWidth - tip.x() - w - m : full;
    // Left half: the bubble lies left of the tip (arrow on its right side).
    // Where it does not fit there it goes to the other side of the tip.
    bool left = tip.x() < viewWidth / 2;
    // In that view a tip at x 100 gives a left leader of -56, so the bubble moves to the right. If
    // both are negative the side stays and the leader becomes 0.
    if (left && leftLeader < 0 && rightLeader >= 0)
        left = false;
    else if (!left && rightLeader < 0 && leftLeader >= 0)
        left = true;

    ZeBubblePlacement p;
    p.leader = std::max(0, left ? leftLeader : rightLeader);
    p.content = QSize(w, h);
    // The rectangle spans body and leader together, so on the left it ends at the tip and on the
    // right it starts there.
    const int width = w + p.leader;
    int x = left ? tip.x() - width : tip.x();
    int y = tip.y() - h / 2;
    // Near the top or bottom the bubble moves inward and its leader leaves
    // from nearer that end, still level with the tip.
    const int top = std::max(m, std::min(y, view.height() - m - h));
    if (top != y) {
        p.arrowPos = left ? 7 : 1;
        // With r = 1, view height 300 and tip y 10, the centred y is -17 and top is 6, so the
        // offset is 4 and y becomes 6. The limits 1 and h - 1 keep the leader on the bubble's
        // side.
        p.arrowOffset = std::max(1, std::min(tip.y() - top, h - 1));
        y = tip.y() - p.arrowOffset;
    } else {
        // The body is centred on the tip here, so the offset keeps its default.
        p.arrowPos = left ? 8 : 2;
    }
    // Only a view too small for the bubble on either side clamps it over the tip.
    x = std::max(m, std::min(x, viewWidth - m - width));
    // The outer max decides when the limits conflict: in a view that is too low the top margin is
    // kept and the bottom one gives way.
    y = std::max(m, std::min(y, view.height() - m - h));
    p.rect = QRect(x, y, width, h);
    return p;
}

void ZeScopePresentWidget::onScopePartSelected(eScopePart type)
{
    // The old bubble goes first, also when the whole microscope is selected, so that no label
    // stays beside a part that is no longer chosen.
    if (m_bubble) {
        m_bubble->close();
        m_bubble = nullptr;
    }
    // A part with no stored entry yields a default object, which empties the panel's texts.
    const tagScopeObject obj = m_objects.value(type);
    m_infoWidget->setTitle(obj.title);
    m_infoWidget->setContent(obj.content);
    if (type == SCOPE_WHOLE)
        return;

    auto* label = new QLabel(obj.title);
    label->setStyleSheet("color:white;padding:0");
    label->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_16));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);

    auto* bubble = new ZePopoverWidget(false, m_imageView);
    bubble->m_borderColor = kTeal;
    bubble->m_bgColor = kTeal;
    bubble->m_arrowWidth = 0;
    bubble->m_arrowHeight = 0;

    const double s = m_imageView->viewScale();
    const QPointF o = m_imageView->viewOffset();
    // The same mapping as for the outlines: anchor x 100 at scale 0.5 and offset 10 gives 60. The
    // bubble's own size follows the window ratio instead, not the picture scale.
    const QPoint tip(int(std::lround(obj.anchor.x() * s + o.x())),
                     int(std::lround(obj.anchor.y() * s + o.y())));
    const ZeBubblePlacement place = placeBubble(tip, m_imageView->size(), double(g_windowRatio));
    bubble->m_arrowPos = place.arrowPos;
    bubble->m_arrowSpace = place.leader;
    bubble->setArrowOffset(place.arrowOffset);
    bubble->setContentSize(place.content);
    bubble->setPopoverPos(tip);
    // Only where the view is too small for the bubble beside the tip.
    if (bubble->pos() != place.rect.topLeft())
        bubble->move(place.rect.topLeft());
    bubble->setWidget(label);
    bubble->show();
    bubble->popover(true);
    m_bubble = bubble;
}
