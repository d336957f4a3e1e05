/*
 * Builds the split-payment dialog: a total, three editable parts (veresiye, nakit, kart) and a
 * remaining field beside a numeric keypad. Every input, whether a keypad press or a typed key,
 * goes to the CokluOdeme rules object m_rules, and refresh() copies its texts back into the
 * fields. One part is selected at a time, by tap or by focus, and keypad keys act on that part.
 * TAMAMLA asks the rules to complete with the customer's name and shows the outcome; it emits
 * handBack and accepts only when showOutcome returns true.
 */
#include "TFormCOKLUODEME.h"

#include "widgets/TouchStyle.h"
#include "widgets/WindowStacking.h"
#include "common/Messages.h"
#include "widgets/OutcomeView.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The width the layout is drawn for; screenScale turns it into the factor s that every size below
// is multiplied by.
constexpr int DesignWidth = 1335;
}

TFormCOKLUODEME::TFormCOKLUODEME(Variant variant, std::optional<Money> total, std::optional<Money> remaining,
                                 std::function<QString()> customerName, Messages& messages, QWidget* caller)
    : QDialog(caller), m_variant(variant), m_rules(total), m_customerName(std::move(customerName)),
      m_messages(messages)
{
    setObjectName(variant == Variant::Intake   ? QStringLiteral("TFormCOKLUODEME")
                  : variant == Variant::Retail ? QStringLiteral("TFormCOKLUODEME2")
                                               : QStringLiteral("TFormCOKLUODEME3"));
    setWindowTitle(QStringLiteral("ÇOKLU ÖDEME"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The dialog blocks only its caller's window and is deleted once it closes.
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    const double s = TouchStyle::screenScale(caller, DesignWidth, TouchStyle::CounterScale);
    const int pt = TouchStyle::pointSize(s, 20);
    setStyleSheet(TouchStyle::windowSheet(pt)
                  + QStringLiteral("QLineEdit { min-height: 56px; font-size: %1pt; }").arg(pt + 2));

    auto* title = new QLabel(QStringLiteral("ÇOKLU ÖDEME"), this);
    title->setAlignment(Qt::AlignCenter);
    TouchStyle::markLabel(title, "title");

    // Only editable fields get the event filter and the textEdited handler; textEdited fires on
    // user edits but not on setText, so refresh() writing text back does not loop.
    auto makeField = [&](const QString& name, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumWidth(int(260 * s));
        if (!readOnly) {
            e->installEventFilter(this);
            connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
                // The edited field is matched to its part by pointer.
                for (auto p : {CokluOdeme::Part::Veresiye, CokluOdeme::Part::Nakit, CokluOdeme::Part::Kart})
                    if (partField(p) == e)
                        m_rules.setText(p, t);
                refresh();
            });
        }
        return e;
    };
    m_tutar = makeField(QStringLiteral("EditTutar"), true);
    m_veresiye = makeField(QStringLiteral("EditVeresiye"), false);
    m_nakit = makeField(QStringLiteral("EditNakit"), false);
    m_kart = makeField(QStringLiteral("EditKart"), false);
    m_kalan = makeField(QStringLiteral("EditKalan"), true);
    m_tutar->setText(m_rules.totalText());
    // The remaining field shows the caller's value, or stays empty when none was given, until the
    // first refresh.
    m_kalan->setText(remaining ? remaining->toText() : QString());

    auto* fields = new QGridLayout;
    const QList<QPair<QString, QLineEdit*>> rows{{QStringLiteral("TUTAR"), m_tutar},
                                                 {QStringLiteral("VERESİYE"), m_veresiye},
                                                 {QStringLiteral("NAKİT"), m_nakit},
                                                 {QStringLiteral("KREDİ\nKARTI"), m_kart},
                                                 {QStringLiteral("KALAN"), m_kalan}};
    for (int i = 0; i < rows.size(); ++i) {
        auto* l = new QLabel(rows[i].first, this);
        TouchStyle::markLabel(l, "total");
        fields->addWidget(l, i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }

    auto* keys = new QGridLayout;
    const QStringList digits{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                             QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // Lays the digits out as 7-8-9 / 4-5-6 / 1-2-3 using i/3 and i%3; for example, i=4 ('5') lands
    // at row 1, column 1.
    for (int i = 0; i < digits.size(); ++i) {
        auto* b = TouchStyle::keyButton(digits[i], QStringLiteral("Buton") + digits[i], ButtonRole::None, this);
        b->setMinimumSize(int(96 * s), int(80 * s));
        connect(b, &QPushButton::clicked, this, [this, d = digits[i][0]] {
            // Keypad keys act on the selected part in the rules, not on the focused field.
            m_rules.pressKey(d);
            refresh();
        });
        keys->addWidget(b, i / 3, i % 3);
    }
    auto* comma = TouchStyle::keyButton(QStringLiteral(","), QStringLiteral("ButonVirgul"), ButtonRole::None, this);
    auto* zero = TouchStyle::keyButton(QStringLiteral("0"), QStringLiteral("Buton0"), ButtonRole::None, this);
    auto* sil = TouchStyle::keyButton(QStringLiteral("SİL"), QStringLiteral("ButonSil"), ButtonRole::Destructive, this);
    for (auto* b : {comma, zero, sil})
        b->setMinimumSize(int(96 * s), int(80 * s));
    connect(comma, &QPushButton::clicked, this, [this] { m_rules.pressKey(QLatin1Char(',')); refresh(); });
    connect(zero, &QPushButton::clicked, this, [this] { m_rules.pressKey(QLatin1Char('0')); refresh(); });
    connect(sil, &QPushButton::clicked, this, [this] { m_rules.pressSil(); refresh(); });
    keys->addWidget(comma, 3, 0);
    keys->addWidget(zero, 3, 1);
    keys->addWidget(sil, 3, 2);

    auto* actions = new QHBoxLayout;
    // Only the Retail variant has CARİ SEÇ, and that button only emits cariSecRequested.
    if (variant == Variant::Retail) {
        auto* cari = TouchStyle::keyButton(QStringLiteral("CARİ SEÇ"), QStringLiteral("ButonCariSec"),
                                           ButtonRole::Navigation, this);
        cari->setMinimumHeight(int(80 * s)); // as tall as its neighbours
        connect(cari, &QPushButton::clicked, this, &TFormCOKLUODEME::cariSecRequested);
        actions->addWidget(cari);
    }
    auto* vazgec = TouchStyle::keyButton(QStringLiteral("VAZGEÇ"), QStringLiteral("ButonVazgec"),
                                         ButtonRole::Destructive, this);
    auto* tamamla = TouchStyle::keyButton(QStringLiteral("TAMAMLA"), QStringLiteral("ButonTamamla"),
                                          ButtonRole::Payment, this);
    for (auto* b : {vazgec, tamamla})
        b->setMinimumHeight(int(80 * s));
    // VAZGEÇ rejects the dialog without emitting handBack.
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(tamamla, &QPushButton::clicked, this, &TFormCOKLUODEME::tamamla);
    actions->addWidget(vazgec);
    actions->addWidget(tamamla);

    auto* body = new QHBoxLayout;
    body->addLayout(fields, 3);
    body->addSpacing(int(16 * s));
    body->addLayout(keys, 2);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(int(24 * s), int(18 * s), int(24 * s), int(18 * s));
    main->addWidget(title);
    main->addLayout(body);
    main->addLayout(actions);

    // The veresiye part starts out selected.
    select(CokluOdeme::Part::Veresiye);
}

void TFormCOKLUODEME::open()
{
    // The dialog is sized to its content first, so the centring on the screen's available area
    // uses its final size.
    adjustSize();
    if (const QScreen* sc = screen())
        move(sc->availableGeometry().center() - rect().center());
    show();
    WindowStacking::bringToFront(this);
}

QLineEdit* TFormCOKLUODEME::partField(CokluOdeme::Part part) const
{
    // Veresiye, and any value the switch does not name, maps to m_veresiye.
    switch (part) {
    case CokluOdeme::Part::Nakit: return m_nakit;
    case CokluOdeme::Part::Kart: return m_kart;
    case CokluOdeme::Part::Veresiye: break;
    }
    return m_veresiye;
}

void TFormCOKLUODEME::select(CokluOdeme::Part part)
{
    m_rules.select(part);
    for (auto p : {CokluOdeme::Part::Veresiye, CokluOdeme::Part::Nakit, CokluOdeme::Part::Kart}) {
        QLineEdit* e = partField(p);
        // A style sheet can match on "selectedPart"; unpolish followed by polish makes the style
        // re-read it, because a property change alone does not restyle the widget.
        e->setProperty("selectedPart", p == part);
        e->style()->unpolish(e);
        e->style()->polish(e);
    }
}

void TFormCOKLUODEME::refresh()
{
    for (auto p : {CokluOdeme::Part::Veresiye, CokluOdeme::Part::Nakit, CokluOdeme::Part::Kart})
        if (partField(p)->text() != m_rules.text(p))
            partField(p)->setText(m_rules.text(p));
    m_kalan->setText(m_rules.remainingText());
}

bool TFormCOKLUODEME::eventFilter(QObject* watched, QEvent* event)
{
    for (auto p : {CokluOdeme::Part::Veresiye, CokluOdeme::Part::Nakit, CokluOdeme::Part::Kart}) {
        if (watched != partField(p))
            continue;
        // Focus or a tap on a part field selects that part, and the event still goes on to the
        // field.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
            select(p);
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Tab, Backtab and Escape pass through unfiltered to the field and the dialog.
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape)
                return false;
            // Enter is swallowed, so it never reaches the field or the dialog.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                return true;
            // Backspace becomes '\b' for the rules; a key with no text becomes a null character
            // and is blocked.
            const QChar c = k->key() == Qt::Key_Backspace ? QChar(u'\b')
                            : k->text().isEmpty()         ? QChar()
                                                          : k->text().at(0);
            // Typing always appends, like the keypad.
            partField(p)->end(false);
            // A key reaches the field only if the rules accept it for the part's current text; the
            // field then emits textEdited, which passes the new text on to the rules.
            return c.isNull() || !CokluOdeme::acceptsKey(m_rules.text(p), c);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCOKLUODEME::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Without a window system there is nothing to mask.
    if (!WindowStacking::hasWindowSystem())
        return;
    QPainterPath path;
    // The rounded mask runs from 7 px at the top-left to 2 px short of the right and bottom edges,
    // with a 13.5 radius, and is rebuilt on each resize.
    path.addRoundedRect(QRectF(7, 7, width() - 9, height() - 9), 13.5, 13.5);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TFormCOKLUODEME::tamamla()
{
    // When no customer-name function was given, an empty name is passed.
    if (!showOutcome(m_messages, m_rules.complete(m_customerName ? m_customerName() : QString())))
        return;
    Q_EMIT handBack(m_rules.parts());
    accept();
}
