// The preferences file as another program or a damaged disk may leave it. Input: the file's
// bytes; the last byte chooses the key written.
//
// Reading never fails, whatever the file holds; a write of a key reads back, and leaves every
// other key reading as it read before.
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/services/phone/preferencesstore.h"

#include <QFile>

#include <iterator>
#include <optional>
#include <vector>

using namespace varnhold;

namespace {

const char* const kKeys[] = {"privacyconsent", "a", "", "0", "privacyconsent\u00e9"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzInput in(data, size);
    const QString written = QString::fromUtf8(in.pick(kKeys));
    const QString path = fuzzsupport::tempRoot() + QStringLiteral("/preferences.json");
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), u"the file cannot be written"_qs);
        file.write(in.rest());
    }
    JsonFilePreferencesStore store(path);
    std::vector<std::optional<QVariant>> before;
    for (const char* key : kKeys)
        before.push_back(store.value(QString::fromUtf8(key)));

    FUZZ_CHECK(store.setValue(written, true), u"the write failed"_qs);
    const std::optional<QVariant> back = store.value(written);
    FUZZ_CHECK(back && back->typeId() == QMetaType::Bool && back->toBool(), u"a written key does not read back"_qs);
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const QString key = QString::fromUtf8(kKeys[i]);
        if (key != written)
            FUZZ_CHECK(store.value(key) == before[i], u"a write changed the key "_qs + key);
    }
    QFile::remove(path);
    return 0;
}
