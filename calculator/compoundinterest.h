#pragma once
// The four calculator inputs and the yearly compound-interest calculation over them.
#include <QString>
#include <memory>
#include <vector>

namespace varnhold {

// One calculation's inputs. Final, so equality only ever compares this exact class.
class dataCompoundInterestValues final {
public:
    double initialdeposit = 3000;
    double regulardeposit = 1500;
    double duration = 20; // years; only the whole part counts
    double interestrate = 8; // percent per year

    dataCompoundInterestValues() = default;
    dataCompoundInterestValues(double initialdeposit, double regulardeposit, double duration,
                               double interestrate)
        : initialdeposit(initialdeposit), regulardeposit(regulardeposit), duration(duration),
          interestrate(interestrate)
    {
    }

    void reset();
    // Copies the four fields; `other` is not referenced afterwards.
    void update(const dataCompoundInterestValues& other);

    // Field by field as doubles, so a NaN anywhere makes two records unequal.
    bool operator==(const dataCompoundInterestValues& other) const;

    // "initialdeposit=3000.0; regulardeposit=1500.0; duration=20.0; interestrate=8.0"
    QString toString() const;
};

struct dataCompoundInterestTableRow {
    int year = 0; // from 1
    double sumDeposits = 0;
    double sumInterests = 0;

    bool operator==(const dataCompoundInterestTableRow&) const = default;
};

class dataCompoundInterestDatas {
public:
    // Longest calculation accepted; the screens offer at most 30 years. Stored rows edited
    // outside the program could otherwise make the year loop endless or exhaust memory.
    static constexpr int kMaxYears = 1000;

    std::vector<dataCompoundInterestTableRow> rows;
    // Shared, because a page and its calculator view write into one record that others
    // read; owners may assign another record or copy into this one with update().
    std::shared_ptr<dataCompoundInterestValues> values = std::make_shared<dataCompoundInterestValues>();

    // Whether calculation() accepts the record: a duration above 0, an initial deposit
    // and a rate of 0 or more, every field finite, a whole duration of at most kMaxYears.
    static bool isValid(const dataCompoundInterestValues& values);

    // Rebuilds `rows` from `values`. An invalid record (see isValid, or no record at all)
    // leaves `rows` as they were.
    void calculation();

    double getTotalDeposit() const;
    double getTotalInterest() const;
    double getTotal() const;
    double totalDeposit() const { return getTotalDeposit(); }
    double totalInterest() const { return getTotalInterest(); }
    double total() const { return getTotal(); }
};

} // namespace varnhold
