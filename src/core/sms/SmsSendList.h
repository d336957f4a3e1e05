#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// One row of a bulk send list.
struct SmsRecipient {
    QString name;  // MusteriAdiSoyadi
    QString phone; // Telefon
    // KaraListe: the customer's blacklist flag ("1") in the customer list,
    // the receipt number in the receipt list.
    QString mark;

    bool blacklisted() const { return mark == QLatin1String("1"); }
};

// A bulk send list, held by its window only (never in a shared table: the
// list of one counter is no other counter's business, and a list left by a
// crash is never messaged later). Each key is listed once: the customer's
// name in the customer list, the receipt number in the receipt list.
//
// The grid shows a view of it: every row ordered by name, or the rows whose
// key field contains a search text, ordered by that field.
class SmsSendList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind {
        Customers, // unique by name; one column "Adı Soyadı"; blacklisted rows grey
        Receipts,  // unique by receipt number; columns "Fiş No", "Adı Soyadı"
    };
    explicit SmsSendList(Kind kind, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    // False (nothing added) when the key is listed already or empty.
    bool add(const SmsRecipient& r);
    // Adds every recipient not yet listed, in the given order (skipping
    // blacklisted ones when asked); returns how many were added.
    int addAll(const QList<SmsRecipient>& recipients, bool skipBlacklisted = false);
    // Removes the row shown at `viewRow`.
    bool removeShown(int viewRow);
    // Removes every blacklisted row; returns how many.
    int removeBlacklisted();
    void clear();

    // The view: an empty text shows every row by name; otherwise the rows
    // whose key field (name, or receipt number) contains the text (letter
    // case aside), ordered by that field.
    void setSearch(const QString& text);
    QString search() const { return m_search; }

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool contains(const QString& key) const { return m_keys.contains(key); }
    // The rows as the grid shows them, in its order.
    QList<SmsRecipient> shown() const;
    const SmsRecipient& shownAt(int viewRow) const { return m_rows.at(m_view.at(viewRow)); }
    // The phone numbers of the shown rows, in grid order.
    QStringList shownPhones() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QString keyOf(const SmsRecipient& r) const;
    void rebuildView();

    Kind m_kind;
    QList<SmsRecipient> m_rows;
    QSet<QString> m_keys;
    QString m_search;
    QList<int> m_view;
};
