#pragma once
// What the desktop main window's tests read that no caller does: its page state.
#include "application/mainwindows.h"

namespace brimvale {
struct MainWindowTestAccess {
    static const calcpagePersistentData& persistentData(const mainwindows& page) { return page.m_persistentDatas; }
};
} // namespace brimvale
