// The amount field's edit filter under a user's edits: typing, pastes, deletions and moves of
// the cursor and the selection, in the real field. Input: operations (their kinds, positions
// and the maximum from the end, the typed and pasted texts from the front).
//
// The editor only ever holds a number with at most one point and two decimals; every value
// reported is finite, not negative and within the maximum, and it is the editor's number.
#include "components/vqinputnumber.h"
#include "core/validator.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <vector>

using namespace varnhold;

namespace {

const double kMaxima[] = {9999999.0, 99999.0, 99.0, 0.0, 1.0, std::numeric_limits<double>::max()};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QRegularExpression number(QStringLiteral("^\\d*\\.?\\d{0,2}$"));
    fuzzsupport::FuzzInput in(data, size);
    const double maximum = in.pick(kMaxima);
    std::vector<double> reported;
    VqInputCurrency::Props props{.hasFocus = true,
                                 .maxValue = maximum,
                                 .onChanged = [&reported](double v) { reported.push_back(v); },
                                 .onFocusedChange = [](bool) {}};
    VqInputCurrency field(props);
    field.setProps(props); // edits count from the second build on
    QLineEdit* editor = field.editor();

    for (int step = 0; step < 64 && !in.empty(); ++step) {
        const int length = int(editor->text().size());
        switch (in.integer<int>(0, 5)) {
        case 0: // typed or pasted at the cursor
            editor->insert(QString::fromUtf8(in.bytes(in.integer<size_t>(1, 12))));
            break;
        case 1:
            editor->backspace();
            break;
        case 2:
            editor->del();
            break;
        case 3:
            editor->setCursorPosition(in.integer<int>(0, length));
            break;
        case 4: {
            const int start = in.integer<int>(0, length);
            editor->setSelection(start, in.integer<int>(-start, length - start));
            break;
        }
        default: // the whole text replaced
            editor->selectAll();
            editor->insert(QString::fromUtf8(in.bytes(in.integer<size_t>(0, 24))));
            break;
        }
        const QString text = editor->text();
        FUZZ_CHECK(number.match(text).hasMatch(), u"the editor holds "_qs + text);
        for (const double v : reported) {
            FUZZ_CHECK(std::isfinite(v) && v >= 0 && v <= maximum, u"the field reported "_qs + QString::number(v, 'g', 17));
        }
        if (!reported.empty())
            FUZZ_CHECK(reported.back() == Validator::doubleFromString(text) || text.isEmpty(),
                       u"the field reported "_qs + QString::number(reported.back(), 'g', 17) + u" for "_qs + text);
        reported.clear();
    }
    return 0;
}
