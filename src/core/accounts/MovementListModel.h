#pragma once

#include "AccountMovement.h"
#include "common/LazyTableModel.h"


class Database;

// A customer's account movements for a grid, read lazily in pages (one
// customer may have tens of thousands). Two layouts: the finance list's
// ("Tarih", "Hareket", "Açıklama", "Alınan", "Verilen", "Bakiye",
// "İşlem Tipi", "SatisNo"; newest moment first) and the statement's
// ("Detaylı Tarih", "Hareket Tipi", "İşlem Tipi", "Açıklama",
// "Alınan(Borç)", "Verilen(Alacak)", "Güncel Bakiye"; newest day first).
class MovementListModel : public LazyTableModel<AccountMovement> {
    Q_OBJECT
public:
    enum class Layout { FinanceList, Statement };

    MovementListModel(Database& db, Layout layout, QObject* parent = nullptr);
    // No customer (0): an empty list.
    void setQuery(const AccountMovement::Query& query);
    const AccountMovement::Query& query() const { return m_query; }
    void reload() { setQuery(m_query); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    const AccountMovement& movement(int row) const { return rowAt(row); }

    static constexpr int PageSize = 200;

private:
    Database& m_db;
    Layout m_layout;
    AccountMovement::Query m_query;
};
