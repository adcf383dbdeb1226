// A separate program for the tests that need a process of its own.
//
//   application_child saves ROOT   (the kill test) opens the database under ROOT, makes the
//       application's tables and saves without end, printing "ack N" once the Nth saved
//       calculation and the page state of that round are both stored;
//   application_child start-and-leave   starts the start-up's work off the UI thread, waits
//       for the icon fonts as the root does before its first page, and returns from main at
//       once, as a test that builds a root does.
#include "application/items.h"
#include "application/pagestate.h"
#include "application/root.h"
#include "application/schema.h"
#include "core/storage/pathutils.h"
#include "core/storage/sqlite.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <sstream>

using namespace brimvale;

namespace {

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QCoro::Task<void> saveRound(calcpagePersistentData& page, int64_t n)
{
    itemModel item = itemHelper::New();
    item.Title = QStringLiteral("calc ") + QString::number(n);
    item.InitialDeposit = double(n);
    co_await itemDB::insertAsync(item);
    page.setId(n);
    page.setExpanded(n % 2 == 0);
    page.setInitialdeposit(double(n) * 10);
    page.setRegulardeposit(double(n) * 10 + 1);
    page.setDuration(double(n % 30 + 1));
    page.setInterestrate(double(n) / 100 + 1);
    co_await page.save();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == u"start-and-leave") {
        QApplication app(argc, argv);
        startKitOffThread();
        registerIconFonts();
        return 0;
    }
    if (argc != 3 || QString::fromLocal8Bit(argv[1]) != u"saves")
        return 2;
    QApplication app(argc, argv);
    varnhold::pathUtils::setRootOverride(QString::fromLocal8Bit(argv[2]));
    std::ostringstream quiet; // the path and save lines would mix with the acks
    std::cout.rdbuf(quiet.rdbuf());
    testsupport::runTask(varnhold::sqlite::dbInitialise());
    testsupport::runTask(database::checkTable());
    calcpagePersistentData page;
    for (int64_t n = 1;; ++n) {
        testsupport::runTask(saveRound(page, n));
        quiet.str(std::string());
        print(QStringLiteral("ack ") + QString::number(n));
    }
}
