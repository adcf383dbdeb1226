// The translation tables. Input: the bytes of a table, loaded as both the application's and the
// shared table (the shipped tables are the seeds).
//
// A table that is not a JSON object fails its load and leaves the service with no table; a
// table that is one answers each of its texts under its dotted key, from both lookups and
// from the cache alike, and the "not found" text or the default for every other key.
#include "core/assetloader.h"
#include "core/culture.h"
#include "core/translations.h"
#include "fuzz/support/fuzz_support.h"
#include "tests/support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <vector>

using namespace varnhold;

namespace {

constexpr int kMaxLeaves = 2000;

struct Leaf {
    QString key;
    std::optional<QString> text; // nothing: a value that is not a text
};

// Every path of object keys to a value, for keys the dotted form can name (no "." in them).
void collect(const QJsonObject& node, const QString& prefix, int depth, std::vector<Leaf>& out)
{
    for (auto it = node.constBegin(); it != node.constEnd() && int(out.size()) < kMaxLeaves; ++it) {
        if (it.key().contains(u'.'))
            continue;
        const QString key = depth == 0 ? it.key() : prefix + u'.' + it.key();
        const QJsonValue v = it.value();
        if (v.isObject() && depth < 64)
            collect(v.toObject(), key, depth + 1, out);
        out.push_back({key, v.isString() ? std::optional<QString>(v.toString()) : std::nullopt});
    }
}

std::shared_ptr<QByteArray>& table()
{
    static auto bytes = std::make_shared<QByteArray>();
    return bytes;
}

// Every table the service asks for is the input (a copy: QCoro moves out of what it returns).
QCoro::Task<QByteArray> readInput(const QString&) { co_return QByteArray(*table()); }

bool loads(QCoro::Task<> task)
{
    try {
        testsupport::runTask(std::move(task));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool readerSet = [] {
        Culture::setLocaleNameProvider([] { return QStringLiteral("fr_FR"); });
        AssetLoader::setReader(readInput);
        return true;
    }();
    (void)readerSet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    *table() = bytes;

    lingua().resetForTests();
    const bool loaded = loads(lingua().loadFile());
    const bool commonLoaded = loads(lingua().loadCommonFile());
    FUZZ_CHECK(loaded == commonLoaded, u"the same table loaded as one table and not as the other"_qs);

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const bool object = error.error == QJsonParseError::NoError && doc.isObject();
    FUZZ_CHECK(loaded == object, u"a table loaded or failed against what it is: "_qs + error.errorString());
    const auto notFound = [](const QString& key) { return QStringLiteral("** ") + key + QStringLiteral(" not found"); };
    if (!object) {
        FUZZ_CHECK(lingua().text(QStringLiteral("a")) == notFound(QStringLiteral("a")), u"a failed load left a table"_qs);
        return 0;
    }

    std::vector<Leaf> leaves;
    collect(doc.object(), QString(), 0, leaves);
    const QString none = QStringLiteral("\x01none");
    const bool hasCommon = !doc.object().isEmpty(); // an empty shared table would start a load
    for (int pass = 0; pass < 2; ++pass) // the second pass answers from the caches
        for (const Leaf& leaf : leaves) {
            FUZZ_CHECK(lingua().text(leaf.key) == leaf.text.value_or(notFound(leaf.key)),
                       u"text(\""_qs + leaf.key + u"\") is "_qs + lingua().text(leaf.key));
            if (hasCommon)
                FUZZ_CHECK(lingua().commontext(leaf.key, none) == leaf.text.value_or(none),
                           u"commontext(\""_qs + leaf.key + u"\") is "_qs + lingua().commontext(leaf.key, none));
        }
    // Keys no table holds in that form.
    for (const QString& key : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("\x01.missing")})
        FUZZ_CHECK(lingua().text(key) == notFound(key) || doc.object().contains(key.section(u'.', 0, 0)),
                   u"text(\""_qs + key + u"\") found a text"_qs);

    GlobalTranslations::chooseLanguage(QString::fromUtf8(bytes.left(16)), lingua().supportedLanguages(),
                                       lingua().defaultLanguage());
    return 0;
}
