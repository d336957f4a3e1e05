#pragma once

#include "NumberEdit.h"

#include <QDialog>

class Messages;

// "TUTAR GİR": a touch keypad for a quantity or a price. "TAMAM" hands the
// typed text (dots removed) to the window that opened it.
class TFormTUTARGIR : public QDialog {
    Q_OBJECT
public:
    // PosBarcode: digits only, delivered as typed for the barcode field.
    enum class Mode { ServiceLinePrice, ServiceLineQuantity, PosPrice, PosQuantity, PosBarcode, Other };

    TFormTUTARGIR(Mode mode, Messages& messages, QWidget* parent = nullptr);
    Mode mode() const { return m_mode; }
    QLineEdit* entry() const { return m_entry; }

    static inline const QString EmptyMessage =
        QStringLiteral("Değer Boş Gönderemezsiniz. Lütfen Değer giriniz.");

Q_SIGNALS:
    void delivered(const QString& text);

private:
    void key(const QString& k);
    void tamam();

    Mode m_mode;
    Messages& m_messages;
    NumberEdit* m_entry;
};
