// Stored ITEMS rows as another program may leave them, read as the list reads them: into the
// row's texts, the calculation and the small graphs. Input: for each of the list's columns,
// a kind and a value (the kinds and numbers from the end, the texts from the front).
//
// The list's reader agrees with the model's reader column by column; a row's date line is
// never empty (a date that does not read is now); a valid record calculates at most the
// longest calculation's rows, an invalid one none; the graphs paint without a fault.
#include "application/itemrowcontent.h"
#include "application/items.h"
#include "calculator/charts/smallgraphs.h"
#include "calculator/compoundinterest.h"
#include "core/columnmap.h"
#include "core/localdatetime.h"
#include "core/value.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

using namespace varnhold;
using namespace brimvale;

namespace {

const char* const kColumns[] = {"Id", "Title", "ActionDate", "InitialDeposit", "RegularDeposit", "Duration", "InterestRate"};

// Numbers a hand-edited row holds: the edges of the types and of the calculation's limits.
const double kDoubles[] = {0.0, -0.0, 1.0, -1.0, 0.5, 10.0, 30.0, 1000.0, 1001.0, 9999999.0, 1e300, -1e300,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
const int64_t kIntegers[] = {0, 1, -1, 10, 1000, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};

Value columnValue(fuzzsupport::FuzzInput& in)
{
    switch (in.integer<int>(0, 5)) {
    case 0:
        return Value();
    case 1:
        return Value(in.pick(kIntegers));
    case 2:
        return Value(in.integer<int64_t>(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
    case 3:
        return Value(in.pick(kDoubles));
    case 4:
        return Value(in.rawDouble());
    default:
        return Value(QString::fromUtf8(in.bytes(in.integer<size_t>(0, 64))));
    }
}

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzInput in(data, size);
    ColumnMap map;
    for (const char* column : kColumns)
        if (in.integer<int>(0, 7) != 0) // now and then a column is missing
            map.set(QString::fromLatin1(column), columnValue(in));

    const itemListEntry entry = itemListEntry::fromMap(map);
    const itemListEntry whole = itemListEntry::of(itemHelper::fromMap(map));
    FUZZ_CHECK(entry.Id == whole.Id && entry.Title == whole.Title && sameNumber(entry.InitialDeposit, whole.InitialDeposit) &&
                   sameNumber(entry.RegularDeposit, whole.RegularDeposit) && sameNumber(entry.Duration, whole.Duration) &&
                   sameNumber(entry.InterestRate, whole.InterestRate),
               u"the list reads a row otherwise than the model"_qs);
    const Value* date = map.find(QStringLiteral("ActionDate"));
    if (date && date->ifText() && LocalDateTime::parseIso(*date->ifText()))
        FUZZ_CHECK(entry.ActionDate == whole.ActionDate, u"the list reads another date than the model"_qs);

    const ItemRowTexts texts = ItemRowContent::textsFor(entry);
    FUZZ_CHECK(!texts.date.isEmpty(), u"a row's date line is empty: "_qs + entry.ActionDate.toStandardString());
    FUZZ_CHECK(texts.title == entry.Title, u"a row shows another title"_qs);

    dataCompoundInterestDatas calculation;
    *calculation.values = entry.values();
    calculation.calculation();
    if (dataCompoundInterestDatas::isValid(entry.values()))
        FUZZ_CHECK(calculation.rows.size() <= size_t(dataCompoundInterestDatas::kMaxYears),
                   u"a valid record gave "_qs + QString::number(calculation.rows.size()) + u" rows"_qs);
    else
        FUZZ_CHECK(calculation.rows.empty(), u"an invalid record was calculated"_qs);

    // The graphs of the row card, in a small picture.
    QImage picture(48, 24, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    SparklineInterestEvolutionGraph::paint(painter, QRectF(0, 0, 48, 24), entry.values());
    CompoundInterestEvolutionGraph::paint(painter, QRectF(0, 0, 48, 24), entry.values());
    return 0;
}
