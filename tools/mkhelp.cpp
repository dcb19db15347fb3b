// Typesets the help document: the chapters NN-*.md of the source folder, with
// the pictures of the shots folder, into an A4 PDF with a title page, a table
// of contents with page numbers and a footer on every page after the title.
// Usage: ze_mkhelp <source folder> <shots folder> <output.pdf>
//
// The chapters use a small part of Markdown:
//   # Chapter title            (first line; one chapter per file)
//   ## Section
//   ---                        the next section starts on a new page
//   paragraphs, "- " and "1. " lists, **bold**, *italic*
//   | a | b |                  table rows (a row of dashes is skipped)
//   ![Caption](name)           alone on a line: picture name.png, captioned
//   ![](name)                  inside a line or a table: a small icon
// A picture that the shots folder lacks, or one with (nearly) no variation in
// its pixels, stops the build: a chapter would show nothing or a blank frame.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QUrl>
#include <cmath>
#include <cstdio>

namespace {

const char* kTitle = "Orvana Glimmer Education Series";

struct Chapter {
    QString file;
    QString title;
    QString html;
};

struct Context {
    QString shots;
    QStringList errors;
    QMap<QString, QImage> pictures;
    int figure = 0;
};

// Standard deviation of the grey levels, sampled on a grid.
double greySpread(const QImage& img)
{
    const int step = qMax(1, qMin(img.width(), img.height()) / 64);
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = 0; y < img.height(); y += step)
        for (int x = 0; x < img.width(); x += step) {
            const double g = qGray(img.pixel(x, y));
            sum += g;
            sum2 += g * g;
            ++n;
        }
    if (n == 0)
        return 0;
    const double mean = sum / n;
    return std::sqrt(qMax(0.0, sum2 / n - mean * mean));
}

// Loads a named picture once; records why it cannot be used.
bool picture(Context& ctx, const QString& chapter, const QString& name)
{
    if (ctx.pictures.contains(name))
        return true;
    static const QRegularExpression safe("^[A-Za-z0-9_-]+$");
    if (!safe.match(name).hasMatch()) {
        ctx.errors << QString("%1: bad picture name \"%2\"").arg(chapter, name);
        return false;
    }
    const QString path = ctx.shots + "/" + name + ".png";
    QImage img(path);
    if (img.isNull()) {
        ctx.errors << QString("%1: picture \"%2\" was not made (%3)").arg(chapter, name, path);
        return false;
    }
    if (greySpread(img) < 3.0) {
        ctx.errors << QString("%1: picture \"%2\" is blank").arg(chapter, name);
        return false;
    }
    ctx.pictures.insert(name, img.convertToFormat(QImage::Format_RGB32));
    return true;
}

QString inlineHtml(Context& ctx, const QString& chapter, QString text)
{
    text = text.toHtmlEscaped();
    static const QRegularExpression icon("!\\[\\]\\(([^)]*)\\)");
    QRegularExpressionMatchIterator it = icon.globalMatch(text);
    QString out;
    int last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (picture(ctx, chapter, name))
            out += QString("<img src=\"pic:%1\" width=\"34\" height=\"34\">").arg(name);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    static const QRegularExpression bold("\\*\\*(.+?)\\*\\*");
    static const QRegularExpression italic("\\*(.+?)\\*");
    out.replace(bold, "<b>\\1</b>");
    out.replace(italic, "<i>\\1</i>");
    return out;
}

Chapter readChapter(Context& ctx, const QString& path)
{
    Chapter ch;
    ch.file = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ctx.errors << QString("%1: cannot be read").arg(ch.file);
        return ch;
    }
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    static const QRegularExpression figure("^!\\[(.+)\\]\\(([^)]*)\\)$");
    static const QRegularExpression ordered("^\\d+\\.\\s+(.*)$");
    QString html, para;
    QString list; // "ul", "ol" or empty
    bool table = false;
    bool newPage = false; // "---": the next section starts a page
    auto flush = [&]() {
        if (!para.isEmpty())
            html += "<p>" + inlineHtml(ctx, ch.file, para.trimmed()) + "</p>\n";
        para.clear();
        if (!list.isEmpty())
            html += "</" + list + ">\n";
        list.clear();
        if (table)
            html += "</table>\n";
        table = false;
    };
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flush();
            continue;
        }
        if (line.startsWith("# ")) {
            flush();
            if (!ch.title.isEmpty())
                ctx.errors << QString("%1: a second chapter title").arg(ch.file);
            ch.title = line.mid(2).trimmed();
            html += "<h1 style=\"page-break-before: always\">" + ch.title.toHtmlEscaped() + "</h1>\n";
            continue;
        }
        if (line == "---") {
            flush();
            newPage = true;
            continue;
        }
        if (line.startsWith("## ")) {
            flush();
            html += QString(newPage ? "<h2 style=\"page-break-before: always\">" : "<h2>")
                    + inlineHtml(ctx, ch.file, line.mid(3).trimmed()) + "</h2>\n";
            newPage = false;
            continue;
        }
        const QRegularExpressionMatch fig = figure.match(line);
        if (fig.hasMatch()) {
            flush();
            const QString name = fig.captured(2);
            if (picture(ctx, ch.file, name)) {
                ++ctx.figure;
                // Sizes in a text document are 96-dpi pixels whatever the device: the
                // text is about 640 wide. A whole window takes the width; a part of it
                // prints larger than it would in the whole, as long as it stays short.
                const QSize size = ctx.pictures.value(name).size();
                const double scale = qMin(qMin(560.0 / size.width(), 0.9), 330.0 / size.height());
                const int width = int(size.width() * scale);
                html += QString("<p align=\"center\"><img src=\"pic:%1\" width=\"%4\"></p>\n"
                                "<p align=\"center\" class=\"caption\"><i>Figure %2: %3</i></p>\n")
                            .arg(name).arg(ctx.figure)
                            .arg(inlineHtml(ctx, ch.file, fig.captured(1)))
                            .arg(width);
            }
            continue;
        }
        if (line.startsWith('|')) {
            if (QString(line).remove(QRegularExpression("[|:\\-\\s]")).isEmpty())
                continue; // the row under a header
            if (!table) {
                flush();
                html += "<table cellpadding=\"5\" cellspacing=\"0\" border=\"1\" width=\"100%\">\n";
                table = true;
            }
            QStringList cells = line.split('|');
            cells.removeFirst();
            if (!cells.isEmpty() && cells.last().trimmed().isEmpty())
                cells.removeLast();
            html += "<tr>";
            for (const QString& c : cells)
                html += "<td valign=\"middle\">" + inlineHtml(ctx, ch.file, c.trimmed()) + "</td>";
            html += "</tr>\n";
            continue;
        }
        const QRegularExpressionMatch ol = ordered.match(line);
        const bool bullet = line.startsWith("- ");
        if (bullet || ol.hasMatch()) {
            const QString kind = bullet ? "ul" : "ol";
            if (list != kind || !para.isEmpty() || table) {
                flush();
                html += "<" + kind + ">\n";
                list = kind;
            }
            html += "<li>" + inlineHtml(ctx, ch.file, bullet ? line.mid(2) : ol.captured(1)) + "</li>\n";
            continue;
        }
        if (!list.isEmpty()) {
            // A continuation line of the last list item.
            html.chop(6); // "</li>\n"
            html += " " + inlineHtml(ctx, ch.file, line) + "</li>\n";
            continue;
        }
        para += line + " ";
    }
    flush();
    if (ch.title.isEmpty())
        ctx.errors << QString("%1: no chapter title (\"# ...\" on the first line)").arg(ch.file);
    ch.html = html;
    return ch;
}

void setUp(QTextDocument& doc, QPdfWriter& pdf, const QSizeF& page, const Context& ctx)
{
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setDefaultStyleSheet(
        "h1 { color: #176580; font-size: 22pt; }"
        "h2 { color: #2f99bd; font-size: 14pt; }"
        "p.caption { color: #555555; font-size: 9pt; }"
        "td { font-size: 10pt; }");
    QFont body("Roboto");
    body.setPointSizeF(10.5);
    doc.setDefaultFont(body);
    doc.setDocumentMargin(0);
    for (auto it = ctx.pictures.begin(); it != ctx.pictures.end(); ++it)
        doc.addResource(QTextDocument::ImageResource, QUrl("pic:" + it.key()), it.value());
    doc.setPageSize(page);
}

void drawFooter(QPainter& p, const QRect& page, int number)
{
    QFont f("Roboto");
    f.setPointSizeF(8.5);
    p.save();
    p.setFont(f);
    p.setPen(QColor("#8aa0a8"));
    const int h = p.fontMetrics().height();
    const QRect band(0, page.height() + h, page.width(), h * 2);
    p.drawLine(0, page.height() + h / 2, page.width(), page.height() + h / 2);
    p.drawText(band, Qt::AlignLeft | Qt::AlignTop, QString("%1 - Help").arg(kTitle));
    p.drawText(band, Qt::AlignRight | Qt::AlignTop, QString("Page %1").arg(number));
    p.restore();
}

void drawDoc(QPainter& p, QTextDocument& doc, const QRect& page, int docPage)
{
    p.save();
    p.translate(0, -docPage * page.height());
    // A picture moved on to the next page may start a pixel or two above its
    // top edge; the clip keeps that sliver off the bottom of this page.
    doc.drawContents(&p, QRectF(0, docPage * page.height(), page.width(), page.height() - 4));
    p.restore();
}

QString withBreaks(const QString& html, const QSet<int>& h2, const QSet<int>& figures)
{
    static const QRegularExpression tag("<h2>|<h2 style|<p align=\"center\"><img src=\"pic:");
    QString out;
    int last = 0, nh2 = 0, nfig = 0;
    QRegularExpressionMatchIterator it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        const QString t = m.captured();
        if (t == "<h2>")
            out += h2.contains(nh2) ? "<h2 style=\"page-break-before: always\">" : t;
        else if (t.startsWith("<h2"))
            out += t;
        else
            out += figures.contains(nfig) ? QString(t).replace("<p ", "<p style=\"page-break-before: always\" ") : t;
        if (t.startsWith("<h2"))
            ++nh2;
        else
            ++nfig;
        last = m.capturedEnd();
    }
    return out + html.mid(last);
}

// Section titles and figures whose next block starts on a later page.
void orphans(QTextDocument& doc, int pageHeight, QSet<int>& h2, QSet<int>& figures)
{
    // The page of a block's first or last line: a line that would cross a page's
    // edge is moved on inside its block, which keeps its top on the page before.
    auto lineBottom = [&](const QTextBlock& b, bool first) {
        const QTextLayout* l = b.layout();
        const double top = doc.documentLayout()->blockBoundingRect(b).top();
        if (!l || l->lineCount() == 0)
            return top;
        const QTextLine line = l->lineAt(first ? 0 : l->lineCount() - 1);
        return top + line.y() + line.height() - 1;
    };
    auto pageOf = [&](const QTextBlock& b, bool first) { return int(lineBottom(b, first) / pageHeight); };
    int nh2 = 0, nfig = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlock next = b.next();
        const bool heading = b.blockFormat().headingLevel() == 2;
        const bool figure = b.text() == QString(QChar::ObjectReplacementCharacter) && next.isValid()
                            && next.text().startsWith("Figure ");
        if (next.isValid() && pageOf(next, true) > pageOf(b, false)) {
            if (heading)
                h2.insert(nh2);
            if (figure)
                figures.insert(nfig);
        }
        nh2 += heading;
        nfig += figure;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s source-folder shots-folder output.pdf\n", argv[0]);
        return 2;
    }
    Context ctx;
    ctx.shots = QString::fromLocal8Bit(argv[2]);
    const QDir src(QString::fromLocal8Bit(argv[1]));
    const QStringList files = src.entryList({"[0-9][0-9]-*.md"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "mkhelp: no chapters (NN-name.md) in %s\n", qPrintable(src.path()));
        return 1;
    }
    QList<Chapter> chapters;
    for (const QString& f : files)
        chapters << readChapter(ctx, src.filePath(f));
    if (!ctx.errors.isEmpty()) {
        for (const QString& e : ctx.errors)
            std::fprintf(stderr, "mkhelp: %s\n", qPrintable(e));
        return 1;
    }

    QPdfWriter pdf(QString::fromLocal8Bit(argv[3]));
    pdf.setTitle(QString("%1 - Help").arg(kTitle));
    pdf.setCreator("lumerin");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // The bottom margin leaves room for the footer.
    pdf.setPageMargins(QMarginsF(20, 18, 20, 24), QPageLayout::Millimeter);
    pdf.setResolution(300);
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());

    QString bodyHtml;
    // Every chapter starts on a page of its own; the first needs no break.
    for (const Chapter& c : chapters)
        bodyHtml += bodyHtml.isEmpty() ? QString(c.html).replace(" style=\"page-break-before: always\"", "")
                                       : c.html;
    QTextDocument body;
    setUp(body, pdf, QSizeF(page.width(), page.height()), ctx);
    // A section title or a picture left at a page's foot while what belongs to
    // it goes on to the next page moves on with it; a few passes settle it.
    QSet<int> keepH2, keepFigures;
    for (int pass = 0; pass < 6; ++pass) {
        body.setHtml(withBreaks(bodyHtml, keepH2, keepFigures));
        // The layout is made lazily; block positions hold only once all of it is done.
        body.documentLayout()->documentSize();
        body.pageCount();
        const int before = keepH2.size() + keepFigures.size();
        orphans(body, page.height(), keepH2, keepFigures);
        if (keepH2.size() + keepFigures.size() == before)
            break;
    }
    // Which page of the body each chapter starts on.
    QList<int> starts;
    for (QTextBlock b = body.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() == 1)
            starts << int(body.documentLayout()->blockBoundingRect(b).top() / page.height());
    if (qEnvironmentVariableIsSet("ZE_MKHELP_DEBUG"))
        for (QTextBlock b = body.begin(); b.isValid(); b = b.next())
            qDebug("%8.0f %6.0f %s", body.documentLayout()->blockBoundingRect(b).top(),
                   body.documentLayout()->blockBoundingRect(b).height(), qPrintable(b.text().left(40)));
    if (starts.size() != chapters.size()) {
        std::fprintf(stderr, "mkhelp: %d chapter titles laid out for %d chapters\n",
                     int(starts.size()), int(chapters.size()));
        return 1;
    }

    auto contentsHtml = [&](int offset) {
        QString h = "<h1>Contents</h1><table width=\"100%\" cellpadding=\"4\">";
        for (int i = 0; i < chapters.size(); ++i)
            h += QString("<tr><td>%1.&nbsp;&nbsp;%2</td><td align=\"right\">%3</td></tr>")
                     .arg(i + 1).arg(chapters[i].title.toHtmlEscaped()).arg(starts[i] + offset);
        return h + "</table>";
    };
    QTextDocument contents;
    setUp(contents, pdf, QSizeF(page.width(), page.height()), ctx);
    contents.setHtml(contentsHtml(0));
    const int offset = 1 + contents.pageCount() + 1; // title page, contents, first body page is 1
    contents.setHtml(contentsHtml(offset));

    QPainter p(&pdf);
    // Title page.
    {
        QFont big("Roboto");
        big.setPointSizeF(30);
        big.setBold(true);
        QFont sub("Roboto");
        sub.setPointSizeF(15);
        p.setPen(QColor("#176580"));
        p.setFont(big);
        const QRect top(0, page.height() / 8, page.width(), page.height() / 6);
        p.drawText(top, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, kTitle);
        p.setFont(sub);
        p.setPen(QColor("#2f99bd"));
        p.drawText(QRect(0, top.bottom(), page.width(), page.height() / 12), Qt::AlignHCenter,
                   "Help for pupils and teachers");
        const QImage cover = ctx.pictures.value("menu", ctx.pictures.value("launch"));
        if (!cover.isNull()) {
            const int w = page.width() * 9 / 10;
            const int h = w * cover.height() / cover.width();
            p.drawImage(QRect((page.width() - w) / 2, page.height() * 4 / 10, w, h), cover);
        }
    }
    int number = 1;
    for (int i = 0; i < contents.pageCount(); ++i) {
        pdf.newPage();
        drawDoc(p, contents, page, i);
        drawFooter(p, page, ++number);
    }
    for (int i = 0; i < body.pageCount(); ++i) {
        pdf.newPage();
        drawDoc(p, body, page, i);
        drawFooter(p, page, ++number);
    }
    if (!p.end())
        return 1;
    std::printf("mkhelp: %d chapters, %d pictures, %d pages\n", int(chapters.size()),
                int(ctx.pictures.size()), number);
    return 0;
}
