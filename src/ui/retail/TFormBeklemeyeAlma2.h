#pragma once

#include <QDialog>
#include <QList>

struct AppContext;
class PosSession;
class QLabel;
class QPushButton;

// "BEKLEMEYE AL/ÇEK": three hold slots. A touch on a slot parks the cart
// into an empty slot or restores an occupied one over the cart, then the
// window closes. The rules are PosSession::holdSlot.
class TFormBeklemeyeAlma2 : public QDialog {
    Q_OBJECT
public:
    TFormBeklemeyeAlma2(AppContext& ctx, PosSession& session, QWidget* parent = nullptr);

    QPushButton* slotButton(int slot) const { return m_slots.at(slot - 1); }
    QLabel* amountLabel(int slot) const { return m_amounts.at(slot - 1); }

Q_SIGNALS:
    // A cart was parked or restored: the counter shows its new lines and
    // the notice (what to confirm; empty: nothing).
    void cartChanged(const QString& notice);

private:
    void refresh();
    void touchSlot(int slot);

    AppContext& m_ctx;
    PosSession& m_session;
    QList<QPushButton*> m_slots;
    QList<QLabel*> m_amounts;
};
