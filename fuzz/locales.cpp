// The locale name the platform gives, as every date the program writes meets it. Input: the
// last byte chooses the writing options; the bytes before it are the locale name (Latin-1, as
// the platform's variables are read), a line break, then the date's text.
//
// Whatever the name, writing a date neither crashes nor fails: a valid date is written (a
// name ICU cannot read gets the en_US conventions), and the codes and Qt locale made of the
// name come out.
#include "core/culture.h"
#include "core/dateformat.h"
#include "core/localdatetime.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"

using namespace varnhold;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzInput in(data, size);
    const uint8_t options = in.byte();
    const QByteArray rest = in.rest();
    const qsizetype cut = rest.indexOf('\n');
    const QString name = QString::fromLatin1(cut < 0 ? rest : rest.left(cut));
    const QString text = cut < 0 ? QString() : QString::fromUtf8(rest.mid(cut + 1));

    Culture::setLocaleNameProvider([name] { return name; });
    (void)Culture::languageCode();
    (void)Culture::coutryCode();
    (void)Culture::locale();
    const bool withTime = options & 1;
    const LocalDateTime date = LocalDateTime::parseIso(text).value_or(LocalDateTime{2024, 3, 5, 9, 7, 2, 45, 0});
    const QString written = Date::getLocalString(date, withTime);
    FUZZ_CHECK(!written.isEmpty(), u"a valid date was written as nothing under "_qs + name);
    Culture::setLocaleNameProvider({});
    return 0;
}
