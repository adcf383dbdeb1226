#pragma once
// The phone layout's page that saves one calculation under a title, with an action date
// and a comment. It edits the calculation in memory, takes the four values it is given,
// writes it when the check mark is pressed and closes with its identifier; a back closes
// it with nothing and writes nothing.
#include "application/items.h"
#include "calculator/compoundinterest.h"
#include "components/inputlists.h"
#include "core/typedlists.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <qcoro/qcorotask.h>

namespace varnhold {
class BannerAdWidgetNAF;
class KitToolButton;
class VqAppBar;
} // namespace varnhold

namespace brimvale {

class ItemFields;

class editpage : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t saveIconCode = 0xF00C; // a check mark

    // `id` -1 for a new calculation. The four values are read when the page has loaded.
    editpage(int64_t id, std::shared_ptr<varnhold::dataCompoundInterestValues> values, QWidget* parent = nullptr);
    ~editpage() override;

    int64_t id() const { return m_id; }
    const itemModel& item() const { return m_item; }
    // The calculation to edit is in place (read, or a new one).
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    bool validation() const { return m_validation; }
    const varnhold::BoolStrucList& errors() const { return m_errors; }
    const varnhold::FocusDataList& focus() const;

    bool checkData();
    // Validates and writes the calculation; false when it is not valid. Nothing is written
    // before the calculation has loaded or while another save runs (false then too).
    QCoro::Task<bool> _saveData();
    // The check mark: saves, then closes with the id.
    QCoro::Task<> save();


private:
    class SavingFlag;
    QCoro::Task<> _loadData();
    void build();
    void changed();

    int64_t m_id;
    std::shared_ptr<varnhold::dataCompoundInterestValues> m_values;
    bool m_firstBuild = true;
    bool m_loaded = false;
    bool m_saving = false;
    itemModel m_item = itemModel::New();
    // The stored row as read: an update writes only the columns the page changed, as the
    // desktop's does, so the others keep their stored bytes.
    itemDataSet m_stored;
    varnhold::BoolStrucList m_errors;
    bool m_validation = false;

    // Parts, named for tests: appbar, save, the fields (picto, title, date, initialdeposit,
    // regulardeposit, interestrate, duration, comment: itemEditFields), banner.
    varnhold::VqAppBar* m_appBar = nullptr;
    QPointer<varnhold::KitToolButton> m_saveButton;
    std::unique_ptr<ItemFields> m_fields;
    varnhold::BannerAdWidgetNAF* m_banner = nullptr;
};

} // namespace brimvale
