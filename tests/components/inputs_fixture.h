#pragma once
// What the input fields' tests share: an active window with a plain line edit that has
// the keyboard first, the fields under it in a column.
#include "components/datepicker.h"
#include "components/inputeditors.h"
#include "components/inputlists.h"
#include "components/theme.h"
#include "components/vqinputdate.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"
#include "core/device.h"
#include "core/debuglog.h"
#include "core/dateformat.h"
#include "core/ui/navigator.h"
#include "core/translations.h"
#include "tests/components/kit_test_support.h"
#include "tests/support/test_support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <coroutine>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace inputtest {

using namespace varnhold;
using T = InputDecorationTypes;

inline std::string str(const QString& s)
{
    return s.toStdString();
}

// An active white window: a plain line edit first (it has the keyboard when the window
// opens), then the fields in a column.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCursor::setPos(-1000, -1000); // no field under the pointer
        host = std::make_unique<QWidget>();
        column = new QVBoxLayout(host.get());
        elsewhere = new QLineEdit;
        elsewhere->setObjectName("elsewhere");
        column->addWidget(elsewhere);
    }
    void TearDown() override { host.reset(); }

    template <typename W>
    W* add(W* widget)
    {
        column->addWidget(widget);
        return widget;
    }
    void show()
    {
        column->addStretch();
        host->setGeometry(100, 100, 360, std::max(200, host->sizeHint().height()));
        elsewhere->setFocus();
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        QCoreApplication::processEvents();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }

    std::unique_ptr<QWidget> host;
    QVBoxLayout* column = nullptr;
    QLineEdit* elsewhere = nullptr;
    std::vector<std::string> log;
    kittest::ShortGestureIntervals intervals;
};

} // namespace inputtest
