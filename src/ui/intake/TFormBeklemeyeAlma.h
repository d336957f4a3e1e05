#pragma once

#include <QList>
#include <QWidget>

struct AppContext;
class IntakePanel;
class QLabel;
class QPushButton;

// "BEKLEMEYE AL/ÇEK": the three hold slots of the intake. A touch on a slot
// (its caption, its number or its amount) holds the intake into a free slot
// or resumes a held one over the panel, and the window closes; an empty
// working list into a free slot does nothing. The rules are the intake
// session's; the window shows the slots and the panel's total.
class TFormBeklemeyeAlma : public QWidget {
    Q_OBJECT
public:
    TFormBeklemeyeAlma(AppContext& ctx, IntakePanel& panel, QWidget* parent = nullptr);

    QPushButton* slotButton(int slot) const { return m_slots.at(slot - 1); }
    QLabel* slotNumber(int slot) const { return m_numbers.at(slot - 1); }
    QLabel* amountLabel(int slot) const { return m_amounts.at(slot - 1); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void touchSlot(int slot);

    AppContext& m_ctx;
    IntakePanel& m_panel;
    QList<QPushButton*> m_slots;
    QList<QLabel*> m_numbers;
    QList<QLabel*> m_amounts;
    QLabel* m_total = nullptr;
};
