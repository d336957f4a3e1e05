#pragma once

#include "accounts/Customers.h"

#include "common/LazyTableModel.h"


class Database;

// Customers for a grid, read lazily in pages so a list of 100 000 customers
// opens at once (the picker's layout): "CARİ NO", "ADI SOYADI", "TELEFON", "ADRES", "BORÇ/BAKİYE".
// Blacklisted rows are grey (158, 158, 158).
class CustomerListModel : public LazyTableModel<Customer> {
    Q_OBJECT
public:
    enum class Query { All, AllNewestFirst, Name, PhoneContains, PhoneContainsByPhone };
    // The picker's five columns, or the finance list's "Adı Soyadı" and "Telefon".
    enum class Layout { Picker, FinanceList };

    explicit CustomerListModel(Database& db, QObject* parent = nullptr, Layout layout = Layout::Picker);
    Query query() const { return m_query; }
    const QString& queryText() const { return m_text; }
    // Reads the list again with the same query.
    void reload() { setQuery(m_query, m_text); }
    // The row of a customer among the rows read so far; -1 when not there.
    int rowOf(qint64 customerNo) const;
    void setQuery(Query query, const QString& text = QString());

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    const Customer& customer(int row) const { return rowAt(row); }

    static constexpr int PageSize = 200;

private:
    QList<Customer> fetch(int limit, int offset) const;

    Database& m_db;
    Layout m_layout;
    Query m_query = Query::All;
    QString m_text;
};
