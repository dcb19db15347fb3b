#ifndef ZEFONT_H
#define ZEFONT_H

#include <QFont>
#include <QList>
#include <QString>

// Fixed underlying type: callers may pass any index, the table checks it.
enum eFontType : int {
    FONT_ARIAL = 0,
    FONT_BRUSH_SCRIPT_MT,
    FONT_COMIC_SANS_MS,
    FONT_HELVETICA,
    FONT_SYMBOL,
    FONT_TIMES_NEW_ROMAN,
    FONT_ROBOTO_BLACK,
    FONT_ROBOTO_BLACK_ITALIC,
    FONT_ROBOTO_BOLD,
    FONT_ROBOTO_BOLD_ITALIC,
    FONT_ROBOTO_LIGHT,
    FONT_ROBOTO_LIGHT_ITALIC,
    FONT_ROBOTO_MEDIUM,
    FONT_ROBOTO_MEDIUM_ITALIC,
    FONT_ROBOTO_REGULAR,
    FONT_ROBOTO_REGULAR_ITALIC,
    FONT_ROBOTO_THIN,
    FONT_ROBOTO_THIN_ITALIC
};

enum eFontLeval : int {
    FONT_LEVAL_16 = 0,
    FONT_LEVAL_18,
    FONT_LEVAL_24,
    FONT_LEVAL_32,
    FONT_LEVAL_36,
    FONT_LEVAL_60,
    FONT_LEVAL_90
};

// The process-wide font table: six system families and the Roboto faces of
// the resource data, sized by design levels that follow the UI scale.
class ZeFont
{
public:
    static ZeFont& instance();

    void init();
    QFont openFont(const QString& path, const QString& style);
    QFont getFont(const eFontType& type, const eFontLeval& level, const int& delta = 0) const;
    QFont getFont(const eFontType& type, const int& px) const;

    int count() const { return m_fonts.size(); }
    // Weight a style word asks for.
    static int weightForStyle(const QString& style);

private:
    ZeFont() = default;
    QList<QFont> m_fonts;
    QList<int> m_levels;
};

#endif
