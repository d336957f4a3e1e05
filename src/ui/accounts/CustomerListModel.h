#pragma once

#include "accounts/Customers.h"

#include "common/LazyRows.h"

#include <QAbstractTableModel>

class Database;

// Customers for a grid, read lazily in pages so a list of 100 000 customers
// opens at once: "CARİ NO", "ADI SOYADI", "TELEFON", "ADRES", "BORÇ/BAKİYE".
// Blacklisted rows are grey (158, 158, 158).
class CustomerListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Query { All, AllNewestFirst, Name, PhoneContains };

    explicit CustomerListModel(Database& db, QObject* parent = nullptr);
    void setQuery(Query query, const QString& text = QString());

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    const Customer& customer(int row) const { return m_rows.at(row); }

    static constexpr int PageSize = 200;

private:
    QList<Customer> fetch(int limit, int offset) const;

    Database& m_db;
    Query m_query = Query::All;
    QString m_text;
    LazyRows<Customer> m_rows{PageSize};
};
