/*
 * A touch keypad dialog that collects one number and hands it back by signal instead of writing it
 * anywhere itself. The constructor builds a heading, the entry field, a twelve-key grid and a
 * TAMAM/VAZGEÇ row. Each key goes through key(), which applies the same NumberEntry rule as typing
 * on a keyboard. TAMAM or Return runs tamam(): empty text is refused, barcode mode delivers the
 * raw digits through digitsDelivered, and every other mode must parse as Money and goes out
 * through delivered. openForField and openForBarcode build a pad, wire its signal to one target
 * field and open it; the dialog deletes itself when closed.
 */
#include "TFormTUTARGIR.h"

#include "ActionGuard.h"
#include "AmountEdit.h"
#include "TouchStyle.h"

#include "NumberEdit.h"
#include "TouchButton.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/Messages.h"
#include "common/NumberEntry.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

TFormTUTARGIR::TFormTUTARGIR(Mode mode, Messages& messages, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_messages(messages)
{
    setObjectName(QStringLiteral("TFormTUTARGIR"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Application-modal: every other window of the program is blocked while the pad is open, not
    // only its parent.
    setWindowModality(Qt::ApplicationModal);

    // Grows with the screen, like the split dialog.
    const double scale = TouchStyle::screenScale(parent ? parent : this);
    QFont base = font();
    // The base font is at least 12 points before scaling, so at scale 1.5 a 10-point default
    // becomes 18 points.
    base.setPointSizeF(std::max(12.0, base.pointSizeF()) * scale);
    setFont(base);

    auto* layout = new QVBoxLayout(this);
    m_what = new QLabel(this);
    m_what->setObjectName(QStringLiteral("lblNeGiriliyor"));
    m_what->setAlignment(Qt::AlignCenter);
    QFont wf = m_what->font();
    wf.setBold(true);
    m_what->setFont(wf);
    layout->addWidget(m_what);
    setWhat(whatOf(mode));
    // Barcode mode counts plain digits; every other mode takes an amount with a decimal comma.
    // key() repeats this choice and must stay in step with it.
    const NumberEntry::Kind kind = mode == Mode::PosBarcode ? NumberEntry::Kind::Count : NumberEntry::Kind::Amount;
    m_entry = new NumberEdit(kind, this);
    m_entry->setObjectName(QStringLiteral("EditTutar"));
    // A quantity is counted like kilograms, a barcode has as many digits as
    // it has; everything else is an amount.
    m_entry->setMaxWholeDigits(mode == Mode::PosBarcode ? 0
                               : mode == Mode::ServiceLineQuantity || mode == Mode::PosQuantity
                                   ? AmountLimits::KilogramDigits
                                   : AmountLimits::AmountDigits);
    m_entry->setAlignment(Qt::AlignRight);
    m_entry->setMinimumHeight(int(64 * scale));
    QFont f = m_entry->font();
    f.setPointSizeF(22 * scale);
    f.setBold(true);
    m_entry->setFont(f);
    layout->addWidget(m_entry);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const QStringList keys{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                           QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral(","), QStringLiteral("0"), QStringLiteral("SİL")};
    // Keys fill three columns row by row: index i sits at row i/3, column i%3, so the last row is
    // comma, 0, SİL.
    for (int i = 0; i < keys.size(); ++i) {
        auto* b = new TouchButton(keys[i], this, keys[i] == QLatin1String("SİL") ? ButtonRole::Destructive : ButtonRole::None);
        b->setObjectName(QStringLiteral("tus_") + keys[i]);
        b->setMinimumSize(int(88 * scale), int(64 * scale));
        QFont kf = b->font();
        kf.setPointSizeF(std::max(12.0, kf.pointSizeF()) * scale);
        b->setFont(kf);
        // Each lambda keeps its own copy of the caption, so the handler still knows its key after
        // the loop has ended.
        connect(b, &QPushButton::clicked, this, [this, k = keys[i]] { key(k); });
        grid->addWidget(b, i / 3, i % 3);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    auto* ok = new TouchButton(QStringLiteral("TAMAM"), this, ButtonRole::Payment);
    ok->setObjectName(QStringLiteral("btnTamam"));
    auto* cancel = new TouchButton(QStringLiteral("VAZGEÇ"), this, ButtonRole::Destructive);
    cancel->setObjectName(QStringLiteral("btnVazgec"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // What the opener does with the value runs inside "TAMAM": guarded.
    ActionGuard::on(ok, &QPushButton::clicked, this, m_messages, [this] { tamam(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Return in the field takes the same guarded path as the TAMAM button.
    ActionGuard::on(m_entry, &QLineEdit::returnPressed, this, m_messages, [this] { tamam(); });
}

void TFormTUTARGIR::key(const QString& k)
{
    // Works on a copy of the text and writes it back whole; a refused key leaves it unchanged.
    QString t = m_entry->text();
    if (k == QLatin1String("SİL")) {
        // On empty text chop removes nothing.
        t.chop(1);
    } else if (NumberEntry::acceptsWithin(m_mode == Mode::PosBarcode ? NumberEntry::Kind::Count : NumberEntry::Kind::Amount,
                                          t, k.at(0), m_entry->maxWholeDigits())) {
        // The keypad follows the keyboard's rule: no second comma, none
        // first, no more digits than the field takes.
        t += k;
    }
    m_entry->setText(t);
}

QString TFormTUTARGIR::whatOf(Mode mode)
{
    // Field and Other have no named value and fall through to the generic heading below;
    // openForField can replace it.
    switch (mode) {
    case Mode::ServiceLinePrice:
    case Mode::PosPrice: return QStringLiteral("Satır Fiyatı");
    case Mode::ServiceLineQuantity:
    case Mode::PosQuantity: return QStringLiteral("Satır Miktarı");
    case Mode::PosBarcode: return QStringLiteral("Barkod");
    case Mode::Field:
    case Mode::Other: break;
    }
    return QStringLiteral("Tutar");
}

void TFormTUTARGIR::setWhat(const QString& what)
{
    setWindowTitle(QStringLiteral("TUTAR GİR - ") + what);
    m_what->setText(what);
}

TFormTUTARGIR* TFormTUTARGIR::openForField(AmountEdit* field, Messages& messages, QWidget* parent, const QString& what)
{
    auto* pad = new TFormTUTARGIR(Mode::Field, messages, parent);
    // An empty name keeps the heading chosen for Field mode.
    if (!what.isEmpty())
        pad->setWhat(what);
    pad->setAttribute(Qt::WA_DeleteOnClose);
    // The keypad takes no more digits than the field it writes into.
    if (field->maxWholeDigits() > 0)
        pad->m_entry->setMaxWholeDigits(field->maxWholeDigits());
    // If the field is destroyed while the pad is open, the QPointer turns null and the amount is
    // dropped instead of written.
    QPointer<AmountEdit> target(field);
    connect(pad, &TFormTUTARGIR::delivered, field, [target](Money amount) {
        if (target)
            target->setValue(amount);
    });
    // Returns at once; the value arrives later through the connected signal, and the returned
    // pointer lets the caller adjust the pad.
    pad->open();
    return pad;
}

TFormTUTARGIR* TFormTUTARGIR::openForBarcode(QLineEdit* field, Messages& messages, QWidget* parent)
{
    auto* pad = new TFormTUTARGIR(Mode::PosBarcode, messages, parent);
    QPointer<QLineEdit> target(field);
    connect(pad, &TFormTUTARGIR::digitsDelivered, field, [target](const QString& digits) {
        if (target)
            target->setText(digits);
    });
    pad->open();
    return pad;
}

void TFormTUTARGIR::tamam()
{
    const QString t = m_entry->text();
    // An empty entry shows a message and keeps the pad open for another try.
    if (t.isEmpty()) {
        m_messages.info(EmptyMessage);
        return;
    }
    // Barcode text is not parsed, so leading zeros and long digit runs reach the field unchanged.
    if (m_mode == Mode::PosBarcode) {
        accept();
        Q_EMIT digitsDelivered(t);
        return;
    }
    // A text Money::parse rejects keeps the pad open with a message.
    const std::optional<Money> amount = Money::parse(t);
    if (!amount) {
        m_messages.info(AmountText::NotANumber);
        return;
    }
    // The dialog is accepted before the signal goes out, so a receiver sees it already closing.
    accept();
    Q_EMIT delivered(*amount);
}
