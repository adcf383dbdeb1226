// The object store's values under names from outside, and its reading of stored rows. Input:
// a few operations, each with its names, kind and value (numbers and choices from the end,
// name bytes from the front). Every input has a file id of its own in one database.
//
// A value set reads back as itself (a non-finite double as the caller's default). A name is
// stored as it is or refused: a read never fails inside SQLite (a name that broke the
// statement), and a name with a lone surrogate never lands on the name whose surrogates were
// replaced. A stored text of any form reads back as a value, never as NaN or an infinity.
#include "core/storage/dberror.h"
#include "core/storage/dbobject.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/values.h"
#include "tests/support/test_support.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <variant>

using namespace varnhold;
using testsupport::runTask;

namespace {

enum class Kind { integer, float_, boolean };
using Number = std::variant<int64_t, double, bool>;

const char* const kTables[] = {"OBJECT_VAL_INTEGER", "OBJECT_VAL_FLOAT", "OBJECT_VAL_BOOLEAN"};

QString show(const Number& v)
{
    if (const auto* i = std::get_if<int64_t>(&v))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 17);
    return std::get<bool>(v) ? QStringLiteral("true") : QStringLiteral("false");
}

QString showName(const QString& name)
{
    QString out;
    for (QChar c : name)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QString(c) : QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
    return out;
}

// The name with each lone surrogate replaced by "?": what a lossy conversion would store.
QString withoutLoneSurrogates(const QString& name)
{
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = u'?';
    }
    return out;
}

QCoro::Task<bool> set(Kind kind, QString cls, QString attribute, Number v, int64_t file)
{
    switch (kind) {
    case Kind::integer:
        return dbObject::setIntValue(std::move(cls), std::move(attribute), std::get<int64_t>(v), file);
    case Kind::float_:
        return dbObject::setDoubleValue(std::move(cls), std::move(attribute), std::get<double>(v), file);
    default:
        return dbObject::setBoolValue(std::move(cls), std::move(attribute), std::get<bool>(v), file);
    }
}

// The value read, or nothing when the store refused the read with an error of its own.
std::optional<Number> get(Kind kind, const QString& cls, const QString& attribute, const Number& fallback, int64_t file)
{
    try {
        switch (kind) {
        case Kind::integer:
            return runTask(dbObject::getIntValue(cls, attribute, std::get<int64_t>(fallback), file));
        case Kind::float_:
            return runTask(dbObject::getDoubleValue(cls, attribute, std::get<double>(fallback), file));
        default:
            return runTask(dbObject::getBoolValue(cls, attribute, std::get<bool>(fallback), file));
        }
    } catch (const DbError& e) {
        FUZZ_CHECK(e.resultCode() == DbError::NoResultCode,
                   u"reading \""_qs + showName(cls) + u"\" / \""_qs + showName(attribute) + u"\" failed in SQLite: "_qs +
                       QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

Number numberOf(Kind kind, fuzzsupport::FuzzInput& in)
{
    switch (kind) {
    case Kind::integer:
        return in.integer<int64_t>(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    case Kind::float_:
        return in.rawDouble();
    default:
        return in.flag();
    }
}

// A fallback the read must not give by chance.
Number otherThan(const Number& v)
{
    if (const auto* i = std::get_if<int64_t>(&v))
        return *i == 7 ? int64_t(8) : int64_t(7);
    if (const auto* d = std::get_if<double>(&v))
        return *d == 7.5 ? 8.5 : 7.5;
    return !std::get<bool>(v);
}

bool same(const Number& a, const Number& b)
{
    if (std::holds_alternative<double>(a) && std::holds_alternative<double>(b))
        return std::get<double>(a) == std::get<double>(b);
    return a == b;
}

void roundTrip(Kind kind, const QString& cls, const QString& attribute, const Number& v, int64_t file)
{
    const bool stored = runTask(set(kind, cls, attribute, v, file));
    const Number fallback = otherThan(v);
    const auto read = get(kind, cls, attribute, fallback, file);
    if (stored && read) {
        const double* d = std::get_if<double>(&v);
        const Number expected = d && !std::isfinite(*d) ? fallback : v; // stored as NULL or Inf
        FUZZ_CHECK(same(*read, expected), u"set "_qs + show(v) + u" under \""_qs + showName(cls) + u"\" / \""_qs +
                                              showName(attribute) + u"\", read "_qs + show(*read));
    }
    const QString cls2 = withoutLoneSurrogates(cls), attribute2 = withoutLoneSurrogates(attribute);
    if (stored && (cls2 != cls || attribute2 != attribute)) {
        const auto twin = get(kind, cls2, attribute2, fallback, file);
        FUZZ_CHECK(!twin || same(*twin, fallback),
                   u"\""_qs + showName(cls) + u"\" / \""_qs + showName(attribute) +
                       u"\" was stored under the name with its lone surrogates replaced"_qs);
    }
}

// A text stored by something else in the value row reads as a value.
void storedText(Kind kind, const QString& cls, const QString& attribute, const QString& text, int64_t file)
{
    const Number fallback = kind == Kind::integer ? Number(int64_t(3)) : kind == Kind::float_ ? Number(3.5) : Number(true);
    if (!runTask(set(kind, cls, attribute, fallback, file)))
        return;
    const QList<Value> args{Value(text), Value(file)};
    try {
        runTask(sqlite::database()->execute(QStringLiteral("UPDATE [") + QLatin1String(kTables[int(kind)]) +
                                                QStringLiteral("] SET [Value]=? WHERE [IdFile]=?"),
                                            args));
    } catch (const DbError& e) {
        // The layer refuses a text it cannot store as UTF-8 (a lone surrogate): no damage was
        // written, so there is nothing to read back.
        if (e.code() == u"INVALID_TEXT")
            return;
        throw;
    }
    const auto read = get(kind, cls, attribute, fallback, file);
    if (read && std::holds_alternative<double>(*read))
        FUZZ_CHECK(std::isfinite(std::get<double>(*read)), u"the stored text "_qs + showName(text) + u" read as "_qs +
                                                                show(*read));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool opened = [] {
        pathUtils::setRootOverride(fuzzsupport::tempRoot() + QStringLiteral("/store"));
        std::fflush(stdout);
        runTask(sqlite::dbInitialise());
        // Durability is no part of what is checked here, and each write would wait for the disk.
        runTask(sqlite::database()->execute(QStringLiteral("PRAGMA synchronous=OFF")));
        return true;
    }();
    (void)opened;
    static int64_t nextFile = 1;

    fuzzsupport::FuzzInput in(data, size);
    for (int op = 0; op < 4 && (op == 0 || !in.empty()); ++op) {
        const int64_t file = nextFile++;
        const auto kind = Kind(in.integer<int>(0, 2));
        const bool damaged = in.integer<int>(0, 3) == 0;
        const QString cls = fuzzsupport::decodeText(in, 24);
        const QString attribute = fuzzsupport::decodeText(in, 24);
        if (damaged)
            storedText(kind, cls, attribute, fuzzsupport::decodeText(in, 40), file);
        else
            roundTrip(kind, cls, attribute, numberOf(kind, in), file);
    }
    return 0;
}
