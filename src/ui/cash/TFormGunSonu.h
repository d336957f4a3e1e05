#pragma once

#include "cash/DayClose.h"

#include <QMap>
#include <QWidget>

struct AppContext;
class FitLabel;
class QLabel;
class QLineEdit;
class AmountEdit;
class NumberEdit;

// "GÜN SONU": this counter's drawer since its last close: the expected cash
// and the figures beside it, the counted cash (a total or counts per note
// and coin), the difference, a note and "GÜNÜ KAPAT". The close prints the
// day report on the receipt printer at once.
class TFormGunSonu : public QWidget {
    Q_OBJECT
public:
    explicit TFormGunSonu(AppContext& ctx, QWidget* parent = nullptr);

    const DayClose::Open& shown() const { return m_open; }
    // "GÜNÜ KAPAT".
    void closeDay();

    // Prints a closed day's report on the receipt printer (the design named
    // by GunSonuTasarim, else the built-in 80 mm one) or, `a4`, opens the
    // A4 report in the preview.
    static void printReport(AppContext& ctx, qint64 no, bool a4 = false);

Q_SIGNALS:
    void dayClosed(qint64 no);

private:
    void load();
    void recount();
    std::optional<DrawerCount> typedCount() const;
    QLabel* figure(const char* name);
    void setFigure(const char* name, Money value);

    AppContext& m_ctx;
    DayClose::Open m_open;
    QMap<QString, QLabel*> m_figures;
    AmountEdit* m_total = nullptr;
    QMap<int, NumberEdit*> m_pieces;
    AmountEdit* m_coins = nullptr;
    QLineEdit* m_note = nullptr;
    FitLabel* m_counted = nullptr;
    FitLabel* m_difference = nullptr;
    QLabel* m_span = nullptr;
};
