#pragma once
// How a failed comparison prints its values: Qt's strings, variants, geometry and colours
// and the project's value types read as text instead of byte dumps. tests/CMakeLists.txt
// puts this header in front of every test source, so all objects of a binary print alike.
//
// Qt's types are printed in printers.cpp. The project's types are templates over forward
// declarations: this header includes none of their headers, and a binary only needs the
// library of a type it actually prints.
#include <concepts>
#include <iosfwd>
#include <type_traits>

class QByteArray;
class QChar;
class QColor;
class QMargins;
class QMarginsF;
class QPoint;
class QPointF;
class QRect;
class QRectF;
class QSize;
class QSizeF;
class QString;
class QStringView;
class QVariant;

// Found by argument-dependent lookup: Qt's classes are in the global namespace.
void PrintTo(const QString& text, std::ostream* os); // "quoted", invisible characters as \u escapes
void PrintTo(QStringView text, std::ostream* os);
void PrintTo(QChar c, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os); // "quoted", other bytes as \x escapes
void PrintTo(const QVariant& value, std::ostream* os); // QVariant(int, 5), as qDebug writes it
void PrintTo(const QPoint& p, std::ostream* os);
void PrintTo(const QPointF& p, std::ostream* os);
void PrintTo(const QSize& s, std::ostream* os);
void PrintTo(const QSizeF& s, std::ostream* os);
void PrintTo(const QRect& r, std::ostream* os);
void PrintTo(const QRectF& r, std::ostream* os);
void PrintTo(const QMargins& m, std::ostream* os);
void PrintTo(const QMarginsF& m, std::ostream* os);
void PrintTo(const QColor& c, std::ostream* os); // QColor(#aarrggbb)
// QRgb is unsigned int, so it keeps GoogleTest's number form.

namespace testsupport {
// The text as it stands, in UTF-8 (no quotes, no escapes).
void printText(const QString& text, std::ostream* os);
// A record's own text form; "(empty)" for an empty one.
void printRecord(const QString& text, std::ostream* os);
void printTableRow(int year, double sumDeposits, double sumInterests, std::ostream* os);
void printRaw(const char* text, std::ostream* os);

template <typename T, typename... U>
concept OneOf = (std::same_as<T, U> || ...);
} // namespace testsupport

namespace varnhold {

template <typename E>
struct EnumInfo;
class Value;
class ColumnMap;
struct LocalDateTime;
struct LocaleId;
struct vqRectangle;
class dataCompoundInterestValues;
struct dataCompoundInterestTableRow;
struct appDatabaseModel;

// Every enumeration that has an EnumInfo: "TextAlign.left".
template <typename E>
    requires std::is_enum_v<E> && requires { EnumInfo<E>::name; }
void PrintTo(const E& value, std::ostream* os)
{
    testsupport::printText(enumText(value), os);
}

template <testsupport::OneOf<Value> T>
void PrintTo(const T& value, std::ostream* os)
{
    testsupport::printText(value.debugString(), os);
}

template <testsupport::OneOf<LocalDateTime> T>
void PrintTo(const T& time, std::ostream* os)
{
    testsupport::printText(time.toStandardString(), os);
}

// {"Id": 1, "Name": "a"}, in the map's order.
template <testsupport::OneOf<ColumnMap> T>
void PrintTo(const T& map, std::ostream* os)
{
    const char* separator = "{";
    for (const auto& [key, value] : map) {
        testsupport::printRaw(separator, os);
        ::PrintTo(key, os);
        testsupport::printRaw(": ", os);
        PrintTo(value, os);
        separator = ", ";
    }
    testsupport::printRaw(map.isEmpty() ? "{}" : "}", os);
}

// The records that have a text form of their own.
template <testsupport::OneOf<LocaleId, vqRectangle, dataCompoundInterestValues, appDatabaseModel> T>
void PrintTo(const T& record, std::ostream* os)
{
    testsupport::printRecord(record.toString(), os);
}

template <testsupport::OneOf<dataCompoundInterestTableRow> T>
void PrintTo(const T& row, std::ostream* os)
{
    testsupport::printTableRow(row.year, row.sumDeposits, row.sumInterests, os);
}

} // namespace varnhold
