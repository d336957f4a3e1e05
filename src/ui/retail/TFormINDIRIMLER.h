#pragma once

#include "retail/DiscountForm.h"

#include <QDialog>

struct AppContext;
class PosSession;
class QLineEdit;

// "INDIRIMLER": the general discount or a discount on the selected line, by
// an amount or a percentage. The rules are DiscountForm's.
class TFormINDIRIMLER : public QDialog {
    Q_OBJECT
public:
    TFormINDIRIMLER(AppContext& ctx, PosSession& session, int row, QWidget* parent = nullptr);

Q_SIGNALS:
    // A discount was applied: the counter shows its lines and total again.
    void applied();

private:
    void refresh(const QString& message);
    void key(const QString& k);

    AppContext& m_ctx;
    DiscountForm m_form;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_discount = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_value = nullptr;
};
