#pragma once

#include "Customers.h"
#include "common/Outcome.h"

#include <optional>

class Database;
class PrintSink;
class SettingsStore;
struct AccountMovement;

// The field of the finance window a refusal sends the caret to.
enum class FinanceField { None, Phone };

// What the finance window ("FİNANS") does with its customers: the quick add
// and edit, blacklisting, deletion, the two per-customer reports and a
// movement's receipt shown again.
class FinanceSession {
public:
    using Result = Outcome<FinanceField>;

    explicit FinanceSession(Database& db) : m_db(db) {}

    // The customer as stored now (its balance, its fields for an edit).
    std::optional<Customer> fresh(qint64 no) const;
    // An action that needs a customer, when the list has none.
    static Result needCustomer(const std::optional<Customer>& c);

    // "Satış Raporu" and "Tahsilat / Ödeme Raporu" in preview; refused when
    // there is nothing to report.
    Result salesReport(const Customer& c, PrintSink& sink);
    Result financeReport(const Customer& c, PrintSink& sink);

    // "Cari Sil": refused while the balance is not 0, else the question;
    // then the deletion (the balance is checked again inside).
    Result askRemove(const Customer& c) const;
    void remove(const Customer& c);

    // "Kaydet" / "Güncelle" of the quick group: the phone checked, then a
    // new customer (Done, its number in addedNo()) or the edited one
    // rewritten (Notice).
    Result save(qint64 editingNo, const Customers::CustomerForm& form);
    qint64 addedNo() const { return m_addedNo; }

    // "Kara Listeye Al" / "Kara Listeden Çıkar": the question, then the change.
    static Result askBlacklist(bool on);
    void setBlacklisted(const Customer& c, bool on);

    // "Fiş'i Tekrar Yazdır".
    Result retroReceipt(const SettingsStore& settings, PrintSink& sink, const AccountMovement& m);

private:
    Database& m_db;
    qint64 m_addedNo = 0;
};
