/*
 * Text helpers on Qt strings. Numbers are written through writeFixed with Culture's digit count by
 * default. Initials use characterLength so a surrogate pair stays whole, then go through
 * replaceAccent and upper case. No function keeps state, so they may be called in any order.
 */
#include "core/stringutils.h"

#include "core/culture.h"
#include "core/numbertext.h"

#include <QStringList>

namespace varnhold {

namespace {
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

QString Strings::repeat(int count) { return count < 1 ? QString() : QString(count, u'0'); }

QString Strings::trimRight(const QString& text, const QString& tail)
{
    if (text.isEmpty() || tail.isEmpty() || text.size() < tail.size())
        return text;
    QString out = text;
    // Chops the tail as often as it ends the text: "1.500" with tail "0" gives "1.5", and "000"
    // gives "".
    while (out.endsWith(tail))
        out.chop(tail.size());
    return out;
}

QString Strings::formatDoubleToString(double value, std::optional<int> decimalDigits, const QString& suffix,
                                      bool suffixVisible)
{
    // With no digit count given, Culture::decimalDigits applies; the suffix follows after one
    // space only when it is visible and not empty.
    QString text = cleanNegativeZero(writeFixed(value, decimalDigits.value_or(Culture::decimalDigits)));
    if (suffixVisible && !suffix.isEmpty())
        text += u' ' + suffix;
    return text;
}

QString Strings::formatRateToString(double value)
{
    return writeFixed(value, Culture::decimalDigits) + QStringLiteral(" %");
}

bool Strings::isNumeric(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

QString Strings::replaceAccent(const QString& text)
{
    static const struct {
        const char16_t* accented;
        const char16_t* plain;
    } table[] = {
        {u"ÀÁÂÃÄÅ", u"AAAAAA"}, {u"àáâãäå", u"aaaaaa"}, {u"ÒÓÔÕÖØ", u"OOOOOO"}, {u"òóôõöø", u"oooooo"},
        {u"ÈÉÊË", u"EEEE"},     {u"èéêë", u"eeee"},     {u"ÌÍÎÏ", u"IIII"},     {u"ìíîï", u"iiii"},
        {u"ÙÚÛÜ", u"UUUU"},     {u"ùúûü", u"uuuu"},     {u"ÿ", u"y"},           {u"Ñ", u"N"},
        {u"ñ", u"n"},           {u"Ç", u"C"},           {u"ç", u"c"},
    };
    QString out = text;
    // Each accented letter is replaced by the letter at the same index of its row, so both strings
    // of a row must have equal lengths.
    for (const auto& row : table)
        for (size_t i = 0; row.accented[i] != 0; ++i)
            out.replace(QChar(row.accented[i]), QChar(row.plain[i]));
    return out;
}

QString Strings::toFirstCharUpper(const QString& text)
{
    // Texts shorter than two characters come back unchanged.
    if (text.size() < 2)
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

namespace {
// The length in UTF-16 units of the character at i: an emoji or any other character
// beyond the basic plane is a surrogate pair and is never cut in two.
qsizetype characterLength(const QString& text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

QString characterAt(const QString& text, qsizetype i) { return text.mid(i, characterLength(text, i)); }
} // namespace

QString Strings::getFirstChar(const QString& input)
{
    QString text = input;
    // A text starting with two digits is cut to them: "12 rue" gives "12", whose initials are then
    // "12".
    if (text.size() >= 2 && isNumeric(text.left(2)))
        text = text.left(2);
    // " - " is removed before "-", so the spaces around a dash go too; the elisions are removed
    // anywhere and case-sensitively: "l'Étoile" gives "Étoile", then "ET".
    for (const char* part : {" - ", "-", "m'", "s'", "d'", "l'"})
        text.remove(QLatin1String(part));
    if (text.isEmpty())
        return QString();
    const qsizetype first = characterLength(text, 0);
    QString initials = text.left(first);
    const QStringList words = text.split(u' ');
    // The second initial is the first character of the second space-separated word, else the
    // text's second character: "Jean Dupont" gives "JD".
    if (words.size() >= 2 && !words[1].isEmpty())
        initials += characterAt(words[1], 0);
    else if (text.size() > first)
        initials += characterAt(text, first);
    return replaceAccent(initials).toUpper();
}

} // namespace varnhold
