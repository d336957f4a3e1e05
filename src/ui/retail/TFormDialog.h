#pragma once

#include "common/Money.h"

#include <QDialog>
#include <optional>

class Messages;
class QLabel;
class AmountEdit;
class QLineEdit;

// The receipt question of a payment: the payment line, the total and the
// discount, "Yazdırmak ister misiniz?" and the sale note. answer() tells
// which button closed it; "KAPAT" (or closing the window) records nothing.
// A cash sale also takes the money handed over ("Alınan Para", optional:
// empty is the exact amount) and shows the change as it is typed.
class TFormDialog : public QDialog {
    Q_OBJECT
public:
    enum class Answer { Evet, Hayir, Kapat };

    TFormDialog(const QString& paymentLine, const QString& totalText, const QString& discountText,
                QWidget* parent = nullptr, std::optional<Money> cashTotal = std::nullopt,
                Messages* messages = nullptr);

    Answer answer() const { return m_answer; }
    QString note() const;
    // The money handed over; nothing when left empty (or not a cash sale).
    std::optional<Money> tendered() const { return m_tendered; }

Q_SIGNALS:
    void answered(TFormDialog::Answer answer, const QString& note);

private:
    void finish(Answer answer);
    // Reads "Alınan Para": the change, or why it cannot be taken.
    bool readTendered();

    QLineEdit* m_note = nullptr;
    std::optional<Money> m_cashTotal;
    AmountEdit* m_tenderedEdit = nullptr;
    QLabel* m_change = nullptr;
    std::optional<Money> m_tendered;
    Answer m_answer = Answer::Kapat;
};
