/*
 * Keeps one table of font faces and one of design sizes, and hands out copies sized for the UI
 * scale. init() must run before the lookups; until then both getFont() overloads return a default
 * font. Enum values are plain indices into these tables, so the order in which init() appends
 * entries has to match the enums.
 */
#include "zefont.h"
#include "zeglobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

ZeFont& ZeFont::instance()
{
    static ZeFont s_instance;
    return s_instance;
}

void ZeFont::init()
{
    // Clearing first lets init() run again without appending a second set of entries.
    m_fonts.clear();
    m_levels.clear();
    for (const char* family : {"Arial", "Brush Script MT", "Comic Sans MS", "Helvetica", "Symbol",
                               "Times New Roman"})
        m_fonts.append(QFont(QString::fromLatin1(family)));

    QDir dir(":/fonts");
    // QDir sorts by name by default, and that order decides each face's index. Adding, removing or
    // renaming a font file can shift the faces behind the enum values.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& fi : files) {
        const QString base = fi.completeBaseName();
        const int space = base.lastIndexOf(' ');
        const QString style = space < 0 ? base : base.mid(space + 1);
        m_fonts.append(openFont(fi.filePath(), style));
    }

    m_levels << 16 << 18 << 24 << 32 << 36 << 60 << 90;
}

int ZeFont::weightForStyle(const QString& style)
{
    static const struct { const char* word; int weight; } table[] = {
        {"Regular", QFont::Normal}, {"Medium", QFont::Medium}, {"Light", QFont::Light},
        {"Thin", QFont::Thin},      {"Bold", QFont::Bold},     {"Black", QFont::Black},
    };
    // The first table word found in the style wins: "BoldItalic" gives Bold, while "Italic" alone
    // falls through to Medium.
    for (const auto& e : table)
        if (style.contains(QLatin1String(e.word), Qt::CaseSensitive))
            return e.weight;
    return QFont::Medium;
}

QFont ZeFont::openFont(const QString& path, const QString& style)
{
    QFont font;
    QFile file(path);
    // An unreadable file still yields a default font, so its slot is filled and later indices stay
    // put.
    if (!file.open(QIODevice::ReadOnly))
        return font;
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        font.setFamily(families.first());
    file.close();
    // Italic faces keep the upright flag: the table asks for the weight only.
    font.setWeight(weightForStyle(style));
    return font;
}

QFont ZeFont::getFont(const eFontType& type, const eFontLeval& level, const int& delta) const
{
    if (type < 0 || type >= m_fonts.size() || level < 0 || level >= m_levels.size())
        return QFont();
    QFont f = m_fonts[type];
    // delta is in screen pixels and is not scaled: level 60 with delta -10 at ratio 0.5 gives 30 -
    // 10 = 20.
    const float sum = float(delta) + float(m_levels[level]) * g_windowRatio;
    f.setPixelSize(int(double(sum) + 0.5));
    return f;
}

QFont ZeFont::getFont(const eFontType& type, const int& px) const
{
    if (type < 0 || type >= m_fonts.size())
        return QFont();
    QFont f = m_fonts[type];
    f.setPixelSize(ZeScaled(float(px)));
    return f;
}
