#pragma once

#include "NumberEdit.h"
#include "common/Money.h"

#include <QDialog>

class AmountEdit;
class Messages;
class QLabel;

// "TUTAR GİR": a touch keypad for a quantity or a price. "TAMAM" hands the
// typed amount to the window that opened it (a barcode: its digits).
class TFormTUTARGIR : public QDialog {
    Q_OBJECT
public:
    // PosBarcode: digits only, delivered as typed for the barcode field.
    // Field: the amount goes into a field of a record window (openForField).
    enum class Mode { ServiceLinePrice, ServiceLineQuantity, PosPrice, PosQuantity, PosBarcode, Field, Other };

    TFormTUTARGIR(Mode mode, Messages& messages, QWidget* parent = nullptr);
    Mode mode() const { return m_mode; }
    QLineEdit* entry() const { return m_entry; }

    // Opens the keypad in field mode: "TAMAM" sets the amount into `field`
    // ("1.500" gives "1500"). `what` names the value ("Maliyet"); the title
    // and the heading say it.
    static TFormTUTARGIR* openForField(AmountEdit* field, Messages& messages, QWidget* parent,
                                       const QString& what = QString());

    // Opens the barcode keypad for a barcode field: "TAMAM" writes the
    // digits, as typed, into `field`.
    static TFormTUTARGIR* openForBarcode(QLineEdit* field, Messages& messages, QWidget* parent);

    // What the keypad changes, said in its title ("TUTAR GİR - Satır Fiyatı")
    // and above the figure.
    void setWhat(const QString& what);
    static QString whatOf(Mode mode);

    static inline const QString EmptyMessage =
        QStringLiteral("Değer Boş Gönderemezsiniz. Lütfen Değer giriniz.");

Q_SIGNALS:
    // "TAMAM" with an amount (every mode but the barcode).
    void delivered(Money amount);
    // "TAMAM" in barcode mode: the digits as typed.
    void digitsDelivered(const QString& digits);

private:
    void key(const QString& k);
    void tamam();

    Mode m_mode;
    Messages& m_messages;
    NumberEdit* m_entry;
    QLabel* m_what;
};
