#pragma once

#include <QDialog>

class QLineEdit;

// The receipt question of a payment: the payment line, the total and the
// discount, "Yazdırmak ister misiniz?" and the sale note. answer() tells
// which button closed it; "KAPAT" (or closing the window) records nothing.
class TFormDialog : public QDialog {
    Q_OBJECT
public:
    enum class Answer { Evet, Hayir, Kapat };

    TFormDialog(const QString& paymentLine, const QString& totalText, const QString& discountText,
                QWidget* parent = nullptr);

    Answer answer() const { return m_answer; }
    QString note() const;

Q_SIGNALS:
    void answered(TFormDialog::Answer answer, const QString& note);

private:
    void finish(Answer answer);

    QLineEdit* m_note = nullptr;
    Answer m_answer = Answer::Kapat;
};
