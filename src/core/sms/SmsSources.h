#pragma once

#include "SmsSendList.h"
#include "common/LazyTableModel.h"


class Database;

// Where the bulk send lists take their rows from.
namespace SmsSources {

// Customers whose name contains the text (every customer when empty), by
// name: name, phone, blacklist flag (BabaAdi).
QList<SmsRecipient> customers(Database& db, const QString& nameText, int limit = -1, int offset = 0);
// Service orders whose receipt number contains the text (every order when
// empty), by receipt number: MusteriAdi, MusteriTelefon, HizmetNo.
QList<SmsRecipient> receipts(Database& db, const QString& receiptText, int limit = -1, int offset = 0);

} // namespace SmsSources

// The left grid of a bulk window, read lazily in pages: customers ("Adı
// Soyadı", blacklisted ones grey) or receipts ("Fiş No", "Adı Soyadı").
class SmsSourceModel : public LazyTableModel<SmsRecipient> {
    Q_OBJECT
public:
    SmsSourceModel(Database& db, SmsSendList::Kind kind, QObject* parent = nullptr);

    void setSearch(const QString& text);
    QString search() const { return m_search; }
    // Every row the current search finds, in grid order (not only those read).
    QList<SmsRecipient> everyRow() const;
    const SmsRecipient& at(int row) const { return rowAt(row); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    static constexpr int PageSize = 200;

private:
    QList<SmsRecipient> read(const QString& text, int limit, int offset) const;

    Database& m_db;
    SmsSendList::Kind m_kind;
    QString m_search;
};
