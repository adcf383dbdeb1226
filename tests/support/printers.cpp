/*
 * Turns Qt values into the readable text GoogleTest prints when a comparison fails, for the
 * overloads declared in printers.h. Strings go through printQuoted, which joins surrogate pairs
 * into one code point and escapes quotes, backslashes, newlines, tabs and every character
 * unreadable() flags, so a no-break space and a plain space print differently. Floating-point
 * geometry goes through number(). The testsupport helpers give the templates in printers.h a body
 * outside the header, so the header needs no Qt includes.
 */
#include "tests/support/printers.h"

#include <QByteArray>
#include <QColor>
#include <QDebug>
#include <QLocale>
#include <QMargins>
#include <QMarginsF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <ostream>

namespace {

// The shortest text that reads back as the same double, so 0.1 prints as "0.1" instead of a long
// tail of digits, and 2.5 as "2.5".
std::string number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
}

std::string escape(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, c > 0xFFFF ? "\\U%08X" : "\\u%04X", unsigned(c));
    return buffer;
}

// Characters a reader cannot tell apart from others when printed: controls, and the
// spaces and format marks beyond ASCII (no-break and narrow spaces in amounts, marks).
bool unreadable(char32_t c)
{
    // C0 controls and DEL count as unreadable; the rest of ASCII is printable, so the category
    // lookup only runs from 0x80 upward.
    if (c < 0x20 || c == 0x7F)
        return true;
    if (c < 0x80)
        return false;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    // Catches a lone surrogate half that printQuoted could not pair, so it is escaped instead of
    // printed as broken UTF-8.
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

void printQuoted(QStringView text, std::ostream* os)
{
    std::string out = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A high surrogate followed by a low one becomes one code point, so a character beyond
        // U+FFFF prints or escapes as one unit; an unpaired half keeps its own value.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c == u'"' || c == u'\\')
            out += {'\\', char(c)};
        else if (c == u'\n')
            out += "\\n";
        else if (c == u'\t')
            out += "\\t";
        else if (unreadable(c))
            out += escape(c);
        else
            out += QString::fromUcs4(&c, 1).toStdString();
    }
    *os << out << '"';
}

} // namespace

void PrintTo(const QString& text, std::ostream* os) { printQuoted(text, os); }

void PrintTo(QStringView text, std::ostream* os) { printQuoted(text, os); }

void PrintTo(QChar c, std::ostream* os)
{
    const char32_t u = c.unicode();
    // Printable ASCII is shown in single quotes; any other QChar as U+ and four hex digits, with
    // substr(2) cutting the leading backslash and u from escape(). A QChar is one UTF-16 unit, so
    // the eight-digit form never occurs.
    if (u >= 0x20 && u < 0x7F)
        *os << '\'' << char(u) << '\'';
    else
        *os << "U+" << escape(u).substr(2);
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    std::string out = "\"";
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Works per byte rather than per character: every byte outside printable ASCII, including
        // tab and each byte of a UTF-8 sequence, shows as \x and two hex digits.
        if (b == '"' || b == '\\')
            out += {'\\', ch};
        else if (b == '\n')
            out += "\\n";
        else if (b >= 0x20 && b < 0x7F)
            out += ch;
        else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", unsigned(b));
            out += buffer;
        }
    }
    *os << out << '"';
}

void PrintTo(const QVariant& value, std::ostream* os)
{
    QString text;
    // QDebug writes into the QString; nospace() drops the blanks qDebug would put between streamed
    // items.
    QDebug(&text).nospace() << value;
    *os << text.toStdString();
}

void PrintTo(const QPoint& p, std::ostream* os) { *os << "QPoint(" << p.x() << ", " << p.y() << ')'; }

void PrintTo(const QPointF& p, std::ostream* os)
{
    *os << "QPointF(" << number(p.x()) << ", " << number(p.y()) << ')';
}

void PrintTo(const QSize& s, std::ostream* os) { *os << "QSize(" << s.width() << 'x' << s.height() << ')'; }

void PrintTo(const QSizeF& s, std::ostream* os)
{
    *os << "QSizeF(" << number(s.width()) << 'x' << number(s.height()) << ')';
}

void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

void PrintTo(const QRectF& r, std::ostream* os)
{
    *os << "QRectF(" << number(r.x()) << ", " << number(r.y()) << ' ' << number(r.width()) << 'x'
        << number(r.height()) << ')';
}

void PrintTo(const QMargins& m, std::ostream* os)
{
    *os << "QMargins(" << m.left() << ", " << m.top() << ", " << m.right() << ", " << m.bottom() << ')';
}

void PrintTo(const QMarginsF& m, std::ostream* os)
{
    *os << "QMarginsF(" << number(m.left()) << ", " << number(m.top()) << ", " << number(m.right()) << ", "
        << number(m.bottom()) << ')';
}

// HexArgb keeps the alpha channel, so two colours that differ only in transparency print
// differently.
void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "QColor(" << (c.isValid() ? c.name(QColor::HexArgb).toStdString() : std::string("invalid")) << ')';
}

namespace testsupport {

void printText(const QString& text, std::ostream* os) { *os << text.toStdString(); }

void printRaw(const char* text, std::ostream* os) { *os << text; }

// An empty text prints as "(empty)" so the failure message never shows a blank where the record
// belongs.
void printRecord(const QString& text, std::ostream* os) { *os << (text.isEmpty() ? "(empty)" : text.toStdString()); }

void printTableRow(int year, double sumDeposits, double sumInterests, std::ostream* os)
{
    *os << "{year=" << year << "; sumDeposits=" << number(sumDeposits) << "; sumInterests=" << number(sumInterests)
        << '}';
}

} // namespace testsupport
