#pragma once

#include "AccountPostings.h"
#include "common/Outcome.h"

#include <optional>

class Database;
class PrintSink;
class SettingsStore;

// What the collection window ("PARA ALIYORUM") and the payment window
// ("PARA VERİYORUM") do: a new posting for a customer, or the change and
// removal of a movement of the statement. Each posting is one transaction
// (AccountPostings); a refusal found inside it throws PostingRefused.
class MoneyMoveSession {
public:
    using Field = AccountPostings::Field;
    using Result = Outcome<Field>;

    // A new collection or payment for the customer.
    MoneyMoveSession(Database& db, AccountPostings::Kind kind, qint64 customerNo);
    // The change of a statement's movement, with the fields editForm read.
    MoneyMoveSession(Database& db, const AccountPostings::EditForm& edit);

    AccountPostings::Kind kind() const { return m_kind; }
    bool isCollection() const { return m_kind == AccountPostings::Kind::Collection; }
    bool editMode() const { return m_edit.has_value(); }
    // The customer the window names.
    const QString& customerName() const { return m_customerName; }
    // The movement's fields in edit mode.
    const std::optional<AccountPostings::EditForm>& edit() const { return m_edit; }

    // "Kaydet": the checks, in order; Done when the form may be posted.
    Result check(const AccountPostings::Form& form) const;
    // Whether the posting is a new cash one: the first after a day close
    // asks for the drawer's opening float before it goes on.
    bool movesNewCash(const AccountPostings::Form& form) const;
    // Posts the form and asks whether its receipt is printed: the new
    // balance and what was done, in the window's box.
    Result post(const AccountPostings::Form& form);
    // The receipt of the last posting (after "Evet").
    void printReceipt(const SettingsStore& settings, PrintSink& sink) const;

    // "Sil" in edit mode: the question, then the removal, which says so.
    Result askRemove() const;
    Result remove();

private:
    Database& m_db;
    AccountPostings::Kind m_kind;
    qint64 m_customerNo;
    std::optional<AccountPostings::EditForm> m_edit;
    QString m_customerName;
    std::optional<AccountPostings::Posted> m_posted;
};
