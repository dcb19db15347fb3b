// Writes the greyed twin of an SVG icon: every colour becomes a grey of similar
// lightness in the light range of the disabled captions, and the whole drawing
// is faded, so that white line art also reads as switched off on a blue band.
// Usage: ze_svggrey input.svg output.svg
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdio>

namespace {

// Black maps to the darkest grey, white to the disabled caption grey #d9d9d9.
constexpr int kDarkGrey = 0x9a;
constexpr int kLightGrey = 0xd9;
constexpr double kFade = 0.55;

const char* const kColourAttributes[] = {"fill", "stroke", "stop-color", "color"};

bool isColourAttribute(const QStringRef& name)
{
    for (const char* a : kColourAttributes)
        if (name == QLatin1String(a))
            return true;
    return false;
}

// Returns false for a value that is a colour this tool cannot read.
bool greyOf(const QString& value, QString* out)
{
    const QString v = value.trimmed();
    if (v == "none" || v == "currentColor" || v == "inherit" || v.startsWith("url(")) {
        *out = v;
        return true;
    }
    const QColor c(v);
    if (!c.isValid())
        return false;
    const double luma = (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()) / 255.0;
    const int g = int(std::lround(kDarkGrey + luma * (kLightGrey - kDarkGrey)));
    *out = QColor(g, g, g).name();
    return true;
}

int fail(const char* path, const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", path, qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s input.svg output.svg\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return fail(argv[1], "cannot read");

    QByteArray result;
    QXmlStreamReader r(&in);
    r.setNamespaceProcessing(false);
    QXmlStreamWriter w(&result);
    w.writeStartDocument();
    int depth = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Style sheets would carry colours this tool does not see.
            if (r.name() == QLatin1String("style"))
                return fail(argv[1], "style elements are not supported");
            w.writeStartElement(r.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : r.attributes()) {
                if (a.qualifiedName() == QLatin1String("style"))
                    return fail(argv[1], "style attributes are not supported");
                QString value = a.value().toString();
                if (isColourAttribute(a.qualifiedName()) && !greyOf(value, &value))
                    return fail(argv[1], QString("unknown colour \"%1\"").arg(value));
                w.writeAttribute(a.qualifiedName().toString(), value);
            }
            if (depth++ == 0) {
                w.writeStartElement("g");
                w.writeAttribute("opacity", QString::number(kFade));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (--depth == 0)
                w.writeEndElement();
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (!r.isWhitespace())
                w.writeCharacters(r.text().toString());
            break;
        default:
            break;
        }
    }
    if (r.hasError())
        return fail(argv[1], r.errorString());
    w.writeEndDocument();

    const QString outPath = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(QFileInfo(outPath).absolutePath());
    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(result) != result.size())
        return fail(argv[2], "cannot write");
    return 0;
}
