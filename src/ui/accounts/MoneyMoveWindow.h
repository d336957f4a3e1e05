#pragma once

#include "accounts/MoneyMoveSession.h"
#include "widgets/AmountEdit.h"

#include <QDialog>

struct AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the collection window ("PARA ALIYORUM") and the payment window
// ("PARA VERİYORUM") share: amount, type, note (and the collection's
// discount), "Kaydet", "Yenile", "Sil" (edit mode) and "KAPAT". New mode
// posts for a customer of the finance list; edit mode changes or removes a
// movement of the statement. The rules live in MoneyMoveSession.
class MoneyMoveWindow : public QDialog {
    Q_OBJECT
public:
    AccountPostings::Kind kind() const { return m_session.kind(); }
    bool editMode() const { return m_session.editMode(); }

    AmountEdit* amountField() const { return m_amount; }
    QComboBox* typeField() const { return m_type; }
    AmountEdit* discountField() const { return m_discount; }
    QLineEdit* noteField() const { return m_note; }

    // "Kaydet", "Yenile", "Sil".
    void kaydet();
    void post(const AccountPostings::Form& f);
    void yenile();
    void sil();

Q_SIGNALS:
    // A posting changed the customer's balance and movements.
    void posted();
    // The movement was removed: the statement closes too.
    void removed();

protected:
    // New mode for the customer; edit mode with the movement's fields.
    MoneyMoveWindow(AppContext& ctx, AccountPostings::Kind kind, qint64 customerNo,
                    const std::optional<AccountPostings::EditForm>& edit, QWidget* parent);
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void loadEdit(const AccountPostings::EditForm& e);
    AccountPostings::Form form() const;
    void focusField(AccountPostings::Field f);
    bool tell(const MoneyMoveSession::Result& o);

    AppContext& m_ctx;
    MoneyMoveSession m_session;
    QLabel* m_customer = nullptr;
    AmountEdit* m_amount = nullptr;
    QComboBox* m_type = nullptr;
    AmountEdit* m_discount = nullptr;
    QLineEdit* m_note = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_remove = nullptr;
};
