#pragma once
// The phone layout's calculator page: the calculator view under an app bar with the reset
// and list actions, a floating save button and the side menu. It remembers which saved
// calculation it shows and keeps its inputs in the object store between runs.
#include "calculator/compoundinterest.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace varnhold {
class CalculatorFab;
class CompoundInterest;
class KitToolButton;
class VqAppBar;
} // namespace varnhold

namespace brimvale {

class calcpagePersistentData;

class calcpage : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t resetIconCode = 0xF2F9; // a turning arrow
    static constexpr char32_t listIconCode = 0xF142;  // a vertical ellipsis
    static constexpr char32_t saveIconCode = 0xF019;  // a tray with a downward arrow
    static constexpr int fabMargin = 16;

    // `openId`: a saved calculation to show once the stored state is restored (the side
    // menu's list); none shows what the stored state names.
    explicit calcpage(std::optional<int64_t> openId = std::nullopt, QWidget* parent = nullptr);
    ~calcpage() override;

    int64_t id() const { return m_id; }
    const QString& title() const { return m_title; }
    bool expanded() const { return m_expanded; }
    bool entryUnfocusRequest() const { return m_entryUnfocused; }
    const std::shared_ptr<varnhold::dataCompoundInterestValues>& values() const { return m_values; }
    const calcpagePersistentData& persistentData() const { return *m_record; }
    // The restore has applied the stored state.
    bool restored() const { return m_restored; }
    // Item reads started and not yet applied.
    int pendingReads() const { return m_pendingReads; }

    QString _getTitle() const;
    // Starts reading the calculation and returns; the answer is applied when it arrives.
    void _load(int64_t id, bool savePersistentData = false);
    QCoro::Task<> _list();
    QCoro::Task<> _save();
    QCoro::Task<> _reset();
    QCoro::Task<> _savePersistentData();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class PendingRead;
    void build();
    std::function<void()> openDrawer();
    QCoro::Task<> restore(std::optional<int64_t> openId);
    QCoro::Task<> applyLoad(int64_t id, bool savePersistentData);
    QCoro::Task<> applyStoredTitle(int64_t id);
    void startSave();
    void requestUnfocus();
    void placeFab();

    bool m_firstBuild = true;
    QString m_title;
    int64_t m_id = -1;
    bool m_expanded = false;
    bool m_entryUnfocused = false;
    bool m_restored = false;
    int m_pendingReads = 0;
    std::optional<int64_t> m_openId;
    // Not in this header: moc cannot read the headers it needs.
    std::unique_ptr<calcpagePersistentData> m_record;
    std::shared_ptr<varnhold::dataCompoundInterestValues> m_values;

    // Parts, named for tests: appbar (its leading menu icon opens the side menu), reset,
    // list, view, fab.
    varnhold::VqAppBar* m_appBar = nullptr;
    QPointer<varnhold::KitToolButton> m_resetButton;
    QPointer<varnhold::KitToolButton> m_listButton;
    varnhold::CompoundInterest* m_view = nullptr;
    varnhold::CalculatorFab* m_fab = nullptr;
};

} // namespace brimvale
