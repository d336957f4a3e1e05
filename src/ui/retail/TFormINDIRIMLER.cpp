/*
 * Builds the discount dialog over a DiscountForm made from the session and the selected row. It
 * holds read-only amount and total fields, editable discount and value fields, four calculator
 * buttons, a digit pad, and the apply and exit buttons. Typing, the pad and the calculator buttons
 * feed DiscountForm; refresh then writes the fields back from what the form holds. Applying asks
 * RightsGate for the sale right, or for the discount right when the resulting discount passes the
 * cashier limit in the settings. Only a successful apply emits applied and accepts.
 */
#include "TFormINDIRIMLER.h"
#include "admin/RightsGate.h"
#include "settings/SettingsStore.h"

#include "AppContext.h"
#include "common/Messages.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

TFormINDIRIMLER::TFormINDIRIMLER(AppContext& ctx, PosSession& session, int row, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_form(session, row)
{
    setObjectName(QStringLiteral("TFormINDIRIMLER"));
    setWindowTitle(QStringLiteral("INDIRIMLER"));
    // The dialog frees itself when closed, so a caller must not use its pointer after it finishes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Sizes grow on screens wider than 1227 px and never shrink: 2454 px gives 2.0, so field fonts
    // are 32 pt and the minimum width is 1040. No primary screen gives 1.0.
    const double scale = screen ? qMax(1.0, screen->geometry().width() / 1227.0) : 1.0;

    auto* v = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    // Puts a caption in column 0 and a bold, right-aligned edit in column 1 of row r, and returns
    // the edit.
    auto field = [&](const QString& caption, const char* name, int r) {
        fields->addWidget(new QLabel(caption, this), r, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        QFont f = e->font();
        f.setPointSizeF(16 * scale);
        f.setBold(true);
        e->setFont(f);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumHeight(TouchField);
        fields->addWidget(e, r, 1);
        return e;
    };
    m_amount = field(QStringLiteral("TUTAR"), "editTutar", 0);
    m_amount->setReadOnly(true);
    m_discount = field(QStringLiteral("İNDİRİM"), "editIndirim", 1);
    // Accepts an optional minus, digits and one comma with decimals, also while half typed: "",
    // "-", "12," and "-3,5" all pass, but "1.5" does not.
    m_discount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9]*(,[0-9]*)?$")), this));
    m_total = field(QStringLiteral("GENEL\nTOPLAM"), "editGenelToplam", 2);
    m_total->setReadOnly(true);
    m_value = field(QString(), "editDeger", 3);
    m_value->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9]*(,[0-9]*)?$")), this));
    v->addLayout(fields);

    auto button = [&](const QString& caption, const char* name, ButtonRole::Role role = ButtonRole::None) {
        auto* b = new TouchButton(caption, this, role);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto* row1 = new QHBoxLayout;
    auto* minus = button(QStringLiteral("-"), "btnEksi");
    auto* plus = button(QStringLiteral("+"), "btnArti");
    auto* lira = button(QStringLiteral("TL İNDİRİM"), "btnTLIndirim");
    auto* percent = button(QStringLiteral("% İNDİRİM"), "btnYuzdeIndirim");
    for (QPushButton* b : {minus, plus, lira, percent})
        row1->addWidget(b);
    v->addLayout(row1);

    auto* pad = new QGridLayout;
    const QStringList keys{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                           QStringLiteral("9"), QStringLiteral(","), QStringLiteral("0"), QStringLiteral("SİL")};
    // Twelve keys, three to a row: key i goes to row i / 3, column i % 3, so "SİL" (i = 11) lands
    // on row 3, column 2.
    for (int i = 0; i < keys.size(); ++i) {
        auto* k = new TouchButton(keys[i], this);
        k->setObjectName(QStringLiteral("tus_") + keys[i]);
        const QString key = keys[i];
        connect(k, &QPushButton::clicked, this, [this, key] { this->key(key); });
        pad->addWidget(k, i / 3, i % 3);
    }
    v->addLayout(pad);

    auto* row2 = new QHBoxLayout;
    auto* selected = button(QStringLiteral("SEÇİLİ ÜRÜNE İNDİRİM UYGULA"), "btnSeciliUrune", ButtonRole::Confirm);
    auto* general = button(QStringLiteral("GENEL İNDİRİM UYGULA"), "btnGenelIndirim", ButtonRole::Confirm);
    auto* exit = button(QStringLiteral("ÇIKIŞ"), "btnCikis", ButtonRole::Destructive);
    for (QPushButton* b : {selected, general, exit})
        row2->addWidget(b);
    v->addLayout(row2);

    Messages& msg = ctx.messages;
    // textEdited fires only on user edits, not on setText, so refresh writing this field back
    // cannot loop into this handler.
    connect(m_discount, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_form.setDiscount(AmountInput::fromText(t));
        refresh({});
    });
    connect(m_value, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_form.setValue(AmountInput::fromText(t)); });
    ActionGuard::on(minus, &QPushButton::clicked, this, msg, [this] { m_form.minus(); refresh({}); });
    ActionGuard::on(plus, &QPushButton::clicked, this, msg, [this] { m_form.plus(); refresh({}); });
    // The lira and percent calculators return a message, which refresh shows before rewriting the
    // fields.
    ActionGuard::on(lira, &QPushButton::clicked, this, msg, [this] { refresh(m_form.lira()); });
    ActionGuard::on(percent, &QPushButton::clicked, this, msg, [this] { refresh(m_form.percent()); });
    // Builds the click handler for one apply method; toAll tells recordedAfter whether the
    // discount covers the whole sale. When the limit setting does not parse or no resulting
    // discount is given, pastLimit is false and only the sale right is asked for.
    auto applying = [this](QString (DiscountForm::*apply)(), bool toAll) {
        return [this, apply, toAll] {
            // Past the limit the manager set, a cashier's discount needs a
            // manager: the sale's whole discount once this one is applied.
            const std::optional<Money> d = m_form.recordedAfter(toAll);
            const std::optional<Money> limit = Money::parse(m_ctx.settings.read(Setting::KasiyerIndirimSiniri));
            const bool pastLimit = d && limit && Rights::discountNeedsManager(*d, *limit);
            RightsGate::run(m_ctx, this, pastLimit ? Rights::Action::Discount : Rights::Action::Sale, [&] {
                const QString message = (m_form.*apply)();
                // A non-empty message means the form refused: it is shown and the dialog stays
                // open for another try.
                if (!message.isEmpty()) {
                    m_ctx.messages.info(message);
                    return;
                }
                Q_EMIT applied();
                accept();
            });
        };
    };
    ActionGuard::on(general, &QPushButton::clicked, this, msg, applying(&DiscountForm::applyGeneral, true));
    ActionGuard::on(selected, &QPushButton::clicked, this, msg, applying(&DiscountForm::applyToSelected, false));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(int(520 * scale));
    refresh({});
}

// A non-empty message is shown first. The amount and total are always rewritten; the discount and
// value fields change only through follow.
void TFormINDIRIMLER::refresh(const QString& message)
{
    if (!message.isEmpty())
        m_ctx.messages.info(message);
    m_amount->setText(m_form.amountText());
    // A field is written only when the form holds another amount than the
    // one typed (a calculator's result), never while the operator types.
    const auto follow = [](QLineEdit* field, std::optional<Money> held) {
        // Compares the typed text, read as an amount, with the held one. With 10 held and "10"
        // typed nothing changes; with "1" typed the field becomes 10's plain text. No held amount
        // leaves the field as typed.
        if (held && AmountInput::fromText(field->text()).value() != held)
            field->setText(held->toPlainText());
    };
    follow(m_discount, m_form.discount());
    m_total->setText(m_form.totalText());
    follow(m_value, m_form.value());
}

// Applies a pad key to the discount text: "SİL" drops the last character (empty text stays empty),
// and any other key is appended, so "12" then "," gives "12,". setText emits no textEdited, hence
// the explicit setDiscount and refresh.
void TFormINDIRIMLER::key(const QString& k)
{
    QString t = m_discount->text();
    if (k == QLatin1String("SİL"))
        t.chop(1);
    else
        t += k;
    m_discount->setText(t);
    m_form.setDiscount(AmountInput::fromText(t));
    refresh({});
}
