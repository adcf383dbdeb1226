// A process that ends while the start-up's work off the UI thread may still be running (a
// test that built a root; the program's own end waits for it): its end is clean, with no
// memory that work still uses torn down under it.
#include "tests/support/test_support.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(ProgramEndingDuringStartUp, EndsCleanlyWhileItsStartUpThreadsRun)
{
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        QProcess child;
        child.setProgram(QStringLiteral(APPLICATION_CHILD));
        child.setArguments({QStringLiteral("start-and-leave")});
        child.start();
        ASSERT_TRUE(child.waitForStarted(testsupport::kWaitLimitMs));
        ASSERT_TRUE(child.waitForFinished(testsupport::kWaitLimitMs));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("AddressSanitizer")) || errors.contains(QStringLiteral("malloc")))
            << errors.toStdString();
    }
}

} // namespace
