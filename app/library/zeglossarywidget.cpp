/*
 * Builds three glossary pages from tables of string-table keys and lets the user step through them
 * with the left and right buttons. The init methods hand their tables to fill, which looks up the
 * texts and adds them to a page one entry at a time. setCurGlossaryIndex is the single place that
 * switches pages, and it keeps the index, the visible buttons and their captions in agreement. The
 * captions come from the neighbouring pages' titles, so the pages must be filled before the first
 * switch.
 */
#include "zeglossarywidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zescrollwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// One glossary entry as string-table keys, not as visible text.
struct Entry
{
    const char* term;
    const char* text; // null: the term stands alone as a heading
};

// The texts are looked up once, while the page is built, so the string table must be loaded before
// the widget is constructed; a table loaded later does not change existing pages.
void fill(ZeGlossaryInfoWidget* page, const char* title, const QList<Entry>& entries)
{
    const ZeMapLoader& strings = ZeMapLoader::instance();
    page->setTitle(strings.value(title));
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // A null key becomes an empty string, which makes entryText drop the separator too. The
        // last flag is true for the final entry alone, and an empty list would never set it.
        page->addGlossary(strings.value(e.term), e.text ? strings.value(e.text) : QString(),
                          i == entries.size() - 1);
    }
}
} // namespace

ZeGlossaryInfoWidget::ZeGlossaryInfoWidget(QWidget* parent)
    : ZeBaseWidget(false, -1, QColor("#2bbda9"), QColor(), parent)
{
    m_titleLabel = new QLabel(m_mainWidget);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QString("color:%1").arg("#2bbda9"));
    m_titleLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_36, 0));
    m_scrollWidget = new ZeScrollWidget(m_mainWidget);
    m_scrollWidget->setStyleSheet("background-color:white");
    m_scrollWidget->setSpace(ZeScaled(30));
    m_scrollWidget->setMargin(0);
    auto* layout = new QVBoxLayout(m_mainWidget);
    layout->setSpacing(ZeScaled(30));
    layout->setContentsMargins(ZeScaled(30), ZeScaled(30), ZeScaled(30), ZeScaled(30));
    layout->addWidget(m_titleLabel);
    // The stretch gives the list the height that the title leaves over.
    layout->addWidget(m_scrollWidget, 1);
}

void ZeGlossaryInfoWidget::setTitle(const QString& title) { m_titleLabel->setText(title); }
QString ZeGlossaryInfoWidget::title() const { return m_titleLabel->text(); }

// "Iris" with "A ring" gives "Iris : A ring", the part up to the colon bold and coloured; with no
// text only "Iris" remains. Both strings go in as rich text, so markup in the string table takes
// effect.
QString ZeGlossaryInfoWidget::entryText(const QString& term, const QString& text)
{
    // One substitution for all three, so a "%2" inside a text stays as it is.
    return QString("<html><head/><body><p><b><span style='color:#2bbda9;'>%1%2</span></b>%3</p></body></html>")
        .arg(term, text.isEmpty() ? QString() : QString(" : "), text);
}

void ZeGlossaryInfoWidget::addGlossary(const QString& term, const QString& text, bool last)
{
    auto* label = new QLabel(entryText(term, text));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft);
    label->setFont(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_18, 2));
    // The scroll widget is filled with layouts, so the label gets one of its own, without margins
    // that would add to the spacing set there.
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    m_scrollWidget->addLayout(layout);
    // The tail closes the list, so last belongs to the final call for a page.
    if (last)
        m_scrollWidget->addTail();
}

ZeGlossaryWidget::ZeGlossaryWidget(QWidget* parent) : ZeContentWidget(WIDGET_GLOSSARY, parent)
{
    // Created without a parent; the stack takes ownership when the pages are added to it below.
    for (int i = 0; i < 3; ++i)
        m_pages << new ZeGlossaryInfoWidget;
    initCSGlossayInfo(m_pages[0]);
    initDCGlossaryInfo(m_pages[1]);
    initSSGlossayInfo(m_pages[2]);

    m_stackedWidget = new QStackedWidget(this);
    // The style sheet selects by this name, which keeps the padding on the stack itself and off
    // the pages inside it.
    m_stackedWidget->setObjectName("StackWidget");
    m_stackedWidget->setStyleSheet(
        QString("#StackWidget{padding-left:%1px;padding-right:%1px;padding-top:%2px;padding-bottom:%2px}")
            .arg(ZeScaledReal(270))
            .arg(ZeScaledReal(40)));
    for (ZeGlossaryInfoWidget* page : m_pages)
        m_stackedWidget->addWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stackedWidget);
    // Both buttons would otherwise lie under the stack, which fills the page and is newer.
    m_leftBtn->raise();
    m_rightBtn->raise();
    // Comes last because it reads the page titles and switches the finished stack.
    setCurGlossaryIndex(0);
}

void ZeGlossaryWidget::setCurGlossaryIndex(const int& index)
{
    // The button slots pass the index plus or minus one unchecked and rely on this test; -1 or 3
    // leaves the current page in place.
    if (index < 0 || index >= m_pages.size())
        return;
    m_curIndex = index;
    // With three pages, index 0 hides the left button, index 2 hides the right one and index 1
    // shows both. The captions below are set only where a neighbour exists, since the list access
    // has no fallback.
    m_leftBtn->setVisible(index >= 1);
    m_rightBtn->setVisible(index < m_pages.size() - 1);
    if (index > 0)
        m_leftLabel->setText(ZeUpper(m_pages[index - 1]->title()));
    if (index < m_pages.size() - 1)
        m_rightLabel->setText(ZeUpper(m_pages[index + 1]->title()));
    m_stackedWidget->setCurrentIndex(index);
}

void ZeGlossaryWidget::onLeftBtnClicked()
{
    setCurGlossaryIndex(m_curIndex - 1);
}

void ZeGlossaryWidget::onRightBtnClicked()
{
    setCurGlossaryIndex(m_curIndex + 1);
}

void ZeGlossaryWidget::initCSGlossayInfo(ZeGlossaryInfoWidget* page)
{
    // Entries appear in the order given here. A term may occur on several pages with a different
    // text: "id_am" takes "id_inf_cm_am" here and "id_inf_sm_am" on the third page.
    fill(page, "id_cm",
         {{"id_cm_aw", "id_inf_aw"}, {"id_am", "id_inf_cm_am"}, {"id_bs", "id_inf_cm_bs"},
          {"id_cm_ep", "id_inf_cm_ep"}, {"id_cm_fk", "id_inf_cm_fk"}, {"id_il", "id_inf_cm_il"},
          {"id_ol", "id_inf_glossary_ol"}, {"id_sg", "id_inf_sg"}, {"id_sc", "id_inf_cm_sc"},
          {"id_tt", "id_inf_tt"}});
}

void ZeGlossaryWidget::initDCGlossaryInfo(ZeGlossaryInfoWidget* page)
{
    // "id_dc_me" has no text of its own: it is the heading for the two entries after it.
    fill(page, "id_dc",
         {{"id_dc_cm", "id_inf_dc_cm"}, {"id_dc_ca", "id_inf_dc_ca"}, {"id_dc_ccd", "id_inf_dc_ccd"},
          {"id_dc_cmos", "id_inf_dc_cmos"}, {"id_dc_cc", "id_inf_dc_cc"}, {"id_dc_ec", "id_inf_dc_ec"},
          {"id_dc_ep", "id_inf_dc_ep"}, {"id_dc_fv", "id_inf_dc_fv"}, {"id_dc_mp", "id_inf_dc_mp"},
          {"id_dc_me", nullptr}, {"id_dc_me1", "id_inf_dc_me1"}, {"id_dc_me2", "id_inf_dc_me2"},
          {"id_dc_usb", "id_inf_dc_usb"}});
}

void ZeGlossaryWidget::initSSGlossayInfo(ZeGlossaryInfoWidget* page)
{
    fill(page, "id_sm",
         {{"id_am", "id_inf_sm_am"}, {"id_bs", "id_inf_sm_bs"}, {"id_ds", "id_inf_ds"},
          {"id_ep", "id_inf_sm_ep"}, {"id_fk", "id_inf_sm_fk"}, {"id_il", "id_inf_sm_il"},
          {"id_sg", "id_inf_sg"}});
}
