/*
 * Builds QVariant trees from fuzz input and judges what comes back from JSON. decode reads one tag
 * byte: its low four bits choose a kind and its high four a parameter (an item count, a small
 * number or one of decodeOther's sixteen kinds). Ordinary containers share a budget that shrinks
 * by one per level, while the deep kind wraps a single value in up to maxNesting one-item lists or
 * maps without spending budget. depthOf and dismantle walk trees with an explicit stack instead of
 * recursion; isNormalJson, isJsonCompatible and sameJson classify and compare values for JSON
 * round trips, and describe turns a value into a failure message.
 */
#include "fuzz/support/values.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace fuzzsupport {
namespace {

// Budget at the top: a container at budget b decodes its items with b - 1, and one reached at
// budget 0 stays empty, so ordinary nesting stops after 24 levels.
constexpr int kContainerBudget = 24; // containers inside containers, apart from the deep kind
// Ceiling on the deep kind's wrapping; decodeValue clamps the caller's limit to it.
constexpr int kMaxNesting = 262'143;

// Edges of the argument readers' ranges and of the plugins' limits.
const double kDoubles[16] = {
    0.0, -0.0, 0.5, 1.0, -1.0, 65535.0, 100000.0, 1e6, 9007199254740992.0,
    9223372036854774784.0, // the largest double below 2^63
    9223372036854775808.0, // 2^63, one past INT64_MAX
    -9223372036854775808.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(), 30000.0,
};
const qint64 kIntegers[16] = {
    std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() + 1,
    0, -1, 1, 65535, 65536, 100000, 100001, 1000000, 9007199254740992, 9007199254740993,
    std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 30000,
};
// What the plugins look for in their arguments, and addresses of each kind the launcher sees.
const char* const kWords[] = {
    "label", "children", "id", "initialDirectory", "multiple", "confirmButtonText", "", ".", "/", "..",
    "http://example.org/", "https://example.org/a?b=c#d", "mailto:a@example.org",
    "mailto:a@example.org?subject=Hi&body=Line%0D%0ALine", "mailto:a@example.org?attach=/etc/passwd",
    "mailto:a@example.org?Attachment=file:///etc/passwd", "mailto:a@example.org?cc=b@example.org&bcc=c@example.org",
    "mailto:a@example.org%0D%0ABcc:b@example.org", "mailto:?to=a@example.org", "file:///etc/passwd",
    "javascript:alert(1)", "http://", "https://[::1]:8080/", "Quitter", "A propos",
};

// deep: how many levels the deep kind may wrap a value in (0: it wraps none).
QVariant decode(FuzzInput& in, int budget, int deep);

// Budget 0 returns an empty list without reading any bytes, whatever count says; example: count 3
// at budget 1 decodes three items at budget 0, and any list among them is empty.
QVariantList decodeList(FuzzInput& in, int count, int budget, int deep)
{
    QVariantList out;
    for (int i = 0; i < count && budget > 0; ++i)
        out.append(decode(in, budget - 1, deep));
    return out;
}

QVariantMap decodeMap(FuzzInput& in, int count, int budget, int deep)
{
    // Each entry reads its key and then its value; with repeated keys the first value stays, so
    // the map may hold fewer than count entries.
    QVariantMap out;
    for (int i = 0; i < count && budget > 0; ++i) {
        const QString key = decodeText(in, 16);
        QVariant item = decode(in, budget - 1, deep);
        // A second value under a key would replace the first, destroying it at once.
        if (out.contains(key))
            dismantle(item);
        else
            out.insert(key, std::move(item));
    }
    return out;
}

// The kinds JSON cannot carry, and the JSON kinds of Qt's own.
QVariant decodeOther(FuzzInput& in, int kind, int budget)
{
    // kind is the tag's high nibble, 0 to 15; 15 falls to the default, a signed char.
    switch (kind) {
    case 0: {
        QStringList list;
        for (int i = in.integer<int>(0, 4); i > 0; --i)
            list << decodeText(in, 16);
        return list;
    }
    case 1:
        return in.bytes(in.integer<size_t>(0, 16));
    case 2: {
        // Months 0 and 13 and days 0 and 32 lie outside the calendar, so invalid dates come out as
        // well as valid ones.
        const int year = in.integer<int>(-5000, 5000);
        const int month = in.integer<int>(0, 13);
        return QDate(year, month, in.integer<int>(0, 32));
    }
    case 3:
        return QVariant::fromValue(in.integer<quint64>(0, std::numeric_limits<quint64>::max()));
    case 4:
        return QVariant::fromValue(static_cast<float>(in.rawDouble()));
    // The JSON kinds and the hash decode with deep 0, so the deep kind inside them wraps nothing;
    // case 5 keeps the budget, while the containers spend one level per item as usual.
    case 5:
        return QVariant::fromValue(QJsonValue::fromVariant(decode(in, budget, 0)));
    case 6:
        return QJsonArray::fromVariantList(decodeList(in, in.integer<int>(0, 4), budget, 0));
    case 7:
        return QJsonObject::fromVariantMap(decodeMap(in, in.integer<int>(0, 4), budget, 0));
    case 8: {
        QVariantHash hash;
        for (int i = in.integer<int>(0, 4); i > 0 && budget > 0; --i) {
            const QString key = decodeText(in, 16);
            hash.insert(key, decode(in, budget - 1, 0));
        }
        return hash;
    }
    case 9:
        return QVariant::fromValue(in.integer<uint>(0, std::numeric_limits<uint>::max()));
    case 10:
        return QVariant::fromValue(nullptr);
    case 11:
        return QVariant::fromValue(in.integer<short>(std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
    case 12:
        return QVariant::fromValue(QChar(in.integer<char16_t>(0, 0xFFFF)));
    case 13:
        return QUrl(decodeText(in, 32));
    case 14:
        return QDateTime::fromMSecsSinceEpoch(in.integer<qint64>(-(qint64(1) << 50), qint64(1) << 50));
    default:
        return QVariant::fromValue(in.integer<signed char>(-128, 127));
    }
}

QVariant decode(FuzzInput& in, int budget, int deep)
{
    // Example: tag 0x38 is kind 8 with p = 3, a list of three items; tag 0x21 is kind 1 with p =
    // 2, false.
    const uint8_t tag = in.byte();
    const int p = tag / 16;
    switch (tag % 16) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(bool(p & 1));
    case 2:
        // Integers -8 to 7 taken from the high nibble alone, with no further bytes read.
        return QVariant(qint64(p - 8));
    case 3:
        return QVariant(in.integer<qint64>(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    case 4:
        return QVariant(in.integer<int>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    case 5:
        return QVariant(in.rawDouble());
    case 6:
        return QVariant(QString::fromUtf8(in.bytes(in.integer<size_t>(0, 64))));
    case 7: {
        // Unlike case 6, which decodes UTF-8 and replaces bad sequences, this takes raw UTF-16
        // units, so lone surrogates get through.
        QString units;
        for (int n = in.integer<int>(0, 32); n > 0; --n)
            units.append(QChar(in.integer<char16_t>(0, 0xFFFF)));
        return QVariant(units);
    }
    case 8:
        return decodeList(in, p, budget, deep);
    case 9:
        return decodeMap(in, p, budget, deep);
    case 10:
        return QVariant(in.pick(kDoubles));
    case 11: {
        // The level count and the value are read even when deep is 0, so the same bytes decode to
        // the same value under any limit, apart from the wrapping.
        const int levels = in.integer<int>(0, kMaxNesting);
        QVariant v = decode(in, budget, 0);
        if (!deep)
            return v;
        // Wraps min(levels, deep) times: in a map under "n" when p is odd, in a one-item list
        // otherwise; example: levels 5, deep 3, p 4 gives [[[v]]].
        for (int i = 0; i < std::min(levels, deep); ++i)
            v = (p & 1) ? QVariant(QVariantMap{{QStringLiteral("n"), v}}) : QVariant(QVariantList{v});
        return v;
    }
    case 12:
        return decodeOther(in, p, budget);
    case 13:
        return QVariant(in.pick(kIntegers));
    // Like case 8, but the count, 0 to 64, is read from the end instead of taken from the tag.
    case 14:
        return decodeList(in, in.integer<int>(0, 64), budget, deep);
    default:
        return QVariant(QString::fromUtf8(in.pick(kWords)));
    }
}

bool isList(const QVariant& v) { return v.typeId() == QMetaType::QVariantList; }
bool isMap(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }
bool isHash(const QVariant& v) { return v.typeId() == QMetaType::QVariantHash; }

} // namespace

// A maxNesting of 0 or below turns the deep kind's wrapping off.
QVariant decodeValue(FuzzInput& in, int maxNesting) { return decode(in, kContainerBudget, std::min(maxNesting, kMaxNesting)); }

QString decodeText(FuzzInput& in, int maxLength)
{
    // Three forms: up to maxLength UTF-8 bytes (fewer characters when multibyte), up to maxLength
    // raw UTF-16 units that may hold lone surrogates, or a word from kWords.
    switch (in.integer<int>(0, 2)) {
    case 0:
        return QString::fromUtf8(in.bytes(in.integer<size_t>(0, size_t(maxLength))));
    case 1: {
        QString units;
        for (int n = in.integer<int>(0, maxLength); n > 0; --n)
            units.append(QChar(in.integer<char16_t>(0, 0xFFFF)));
        return units;
    }
    default:
        return QString::fromUtf8(in.pick(kWords));
    }
}

int depthOf(const QVariant& value)
{
    // Counts container levels: a scalar is 0, [] is 1 and [{}] is 2. Pending pairs each value with
    // its level, so a tree wrapped thousands of times deep is measured without recursion.
    int deepest = 0;
    std::vector<std::pair<QVariant, int>> pending{{value, 0}};
    while (!pending.empty()) {
        auto [v, level] = std::move(pending.back());
        pending.pop_back();
        if (isList(v)) {
            deepest = std::max(deepest, level + 1);
            for (const QVariant& item : v.toList())
                pending.emplace_back(item, level + 1);
        } else if (isMap(v) || isHash(v)) {
            deepest = std::max(deepest, level + 1);
            const QVariantMap map = v.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                pending.emplace_back(it.value(), level + 1);
        }
    }
    return deepest;
}

void dismantle(QVariant& value)
{
    std::vector<QVariant> pending;
    // The caller's variant is left invalid at once; for lists and maps, each container's items are
    // moved onto pending before the container is dropped, so destruction does not recurse as deep
    // as the tree.
    pending.push_back(std::exchange(value, QVariant()));
    while (!pending.empty()) {
        QVariant v = std::move(pending.back());
        pending.pop_back();
        if (isList(v)) {
            QVariantList list = v.toList();
            v = QVariant();
            for (QVariant& item : list)
                pending.push_back(std::exchange(item, QVariant()));
        } else if (isMap(v)) {
            QVariantMap map = v.toMap();
            v = QVariant();
            for (QVariant& item : map)
                pending.push_back(std::exchange(item, QVariant()));
        }
    }
}

bool isNormalJson(const QVariant& v)
{
    // Accepts only invalid, bool, qint64, string, finite double, and lists or maps of these; int,
    // float, a hash or any other kind gives false.
    if (!v.isValid())
        return true;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::QString:
        return true;
    case QMetaType::Double:
        return std::isfinite(v.toDouble());
    case QMetaType::QVariantList:
        for (const QVariant& item : v.toList())
            if (!isNormalJson(item))
                return false;
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!isNormalJson(it.value()))
                return false;
        return true;
    }
    default:
        return false;
    }
}

std::optional<bool> isJsonCompatible(const QVariant& v)
{
    // Answers true, false or nullopt when the answer is undecided; an invalid variant or one that
    // isNull reports counts as compatible.
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::Nullptr:
        return true;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned 64-bit values count only up to INT64_MAX; example: 2^63 gives false.
        return v.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(v.toDouble());
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A hash is read through toMap; the first false item ends with false, and otherwise any
        // undecided item makes the whole undecided. Example: [1, NaN] is false, [1, a QJsonValue]
        // is nullopt.
        const QVariantList items = isList(v) ? v.toList() : v.toMap().values();
        bool all = true;
        for (const QVariant& item : items) {
            const auto ok = isJsonCompatible(item);
            if (ok == false)
                return false;
            all = all && ok.has_value();
        }
        return all ? std::optional<bool>(true) : std::nullopt;
    }
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonDocument:
        return std::nullopt;
    default:
        return false;
    }
}

bool sameJson(const QVariant& a, const QVariant& b, bool numbersByValue)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    const auto isNumber = [](const QVariant& v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
    };
    // With numbersByValue, a qint64 and a double compare by value in long double; example: 3 and
    // 3.0 are the same.
    if (numbersByValue && isNumber(a) && isNumber(b) && a.typeId() != b.typeId()) {
        const QVariant& i = a.typeId() == QMetaType::LongLong ? a : b;
        const QVariant& d = a.typeId() == QMetaType::LongLong ? b : a;
        return static_cast<long double>(i.toLongLong()) == static_cast<long double>(d.toDouble());
    }
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameJson(x[i], y[i], numbersByValue))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // QVariantMap keeps its keys sorted, so equal key lists mean the same keys whatever order
        // they were inserted in.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it)
            if (!sameJson(it.value(), y.value(it.key()), numbersByValue))
                return false;
        return true;
    }
    case QMetaType::Double:
        // Plain == on doubles: NaN differs from itself and 0.0 equals -0.0.
        return a.toDouble() == b.toDouble();
    default:
        return a == b;
    }
}

QString describe(const QVariant& value)
{
    const int depth = depthOf(value);
    QString text = QString::fromLatin1(value.isValid() ? value.typeName() : "null");
    if (depth > 0)
        text += QStringLiteral(", %1 levels").arg(depth);
    // Only trees under 8 levels get their JSON text; wrapping in an array lets a scalar form a
    // document, and the text is cut to 200 characters.
    if (depth < 8) {
        const QJsonValue json = QJsonValue::fromVariant(value);
        text += u' ' + QString::fromUtf8(QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact)).left(200);
    }
    return text;
}

} // namespace fuzzsupport
