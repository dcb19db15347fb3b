// Builds the help document: help.md from the given folder, typeset as A4 PDF.
// Usage: ze_mkhelp source-folder output.pdf
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

// Loads the Markdown as one string, lays it out on pages measured in the writer's pixels, then
// paints those pages one after another into the PDF. The writer's paper, margins and resolution
// are set first, because the layout takes its page rectangle from them.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s source-folder output.pdf\n", argv[0]);
        return 2;
    }
    QFile src(QString::fromLocal8Bit(argv[1]) + "/help.md");
    if (!src.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(src.fileName()));
        return 1;
    }
    const QString text = QString::fromUtf8(src.readAll());

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle("Orvana Glimmer Education Series - Help");
    pdf.setCreator("lumerin");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setResolution(300);

    QTextDocument doc;
    doc.setDefaultStyleSheet("h1 { color: #176580; } h2 { color: #2f99bd; }");
    QFont body("Roboto");
    body.setPointSizeF(11);
    doc.setDefaultFont(body);
    doc.setMarkdown(text);
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    doc.setPageSize(QSizeF(page.width(), page.height()));
    // QTextDocument::print needs QtPrintSupport; paint page by page instead.
    QPainter painter(&pdf);
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        // The writer starts with its first page open, so a call at i = 0 would leave a blank sheet
        // in front.
        if (i > 0)
            pdf.newPage();
        painter.save();
        // The layout is one tall column. With a page height of 3000, page 2 covers 6000 to 9000
        // and is shifted up to start at 0.
        painter.translate(0, -i * page.height());
        doc.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    return painter.end() ? 0 : 1;
}
