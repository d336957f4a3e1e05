/*
 * Builds the scale settings tab, keeps its fields in step with ScaleSettings and drives the live
 * scale from them. The constructor fills the form from the stored settings. Only when the context
 * has a scale does it wire TEST and the scale's signals; otherwise TEST stays disabled. Both save
 * and test go through typed(), which turns the form into a ScaleSettings and stops on the first
 * refusal. save writes the settings and reconfigures the scale, while test only reconfigures it
 * and sets m_testing, which the destructor reads to hand the scale its saved settings again.
 * frameArrived, readingArrived and connectionShown only display what the scale reports.
 */
#include "ScaleSettingsPage.h"

#include "common/AmountLimits.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "scale/Scale.h"
#include "scale/ScaleSettings.h"
#include "scale/ScaleTexts.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/AmountEdit.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Creates a combo named for lookup and tall enough for touch; the caller adds the items.
QComboBox* combo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(TouchField);
    return c;
}

// Selects the item whose data equals value. findData gives -1 when nothing matches, and then the
// first item is taken, so a stored speed that is not in the list shows as the first listed speed.
void choose(QComboBox* c, const QVariant& value)
{
    const int i = c->findData(value);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

} // namespace

ScaleSettingsPage::ScaleSettingsPage(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("sayfaTerazi"));
    auto* row = new QHBoxLayout(this);

    auto* line = new QGroupBox(QStringLiteral("Terazi Bağlantısı"), this);
    auto* form = new QFormLayout(line);
    m_port = combo("cmbTeraziPortu", line);
    // Editable so that a port systemPorts() does not list can still be typed; an empty text is
    // what the placeholder offers for no scale.
    m_port->setEditable(true);
    m_port->addItems(ScaleSettings::systemPorts());
    m_port->lineEdit()->setPlaceholderText(QStringLiteral("boş: terazi yok"));
    form->addRow(QStringLiteral("Port"), m_port);
    m_speed = combo("cmbTeraziHizi", line);
    for (int s : ScaleSettings::speeds())
        m_speed->addItem(QString::number(s), s);
    form->addRow(QStringLiteral("Hız (bit/sn)"), m_speed);
    m_dataBits = combo("cmbTeraziVeriBiti", line);
    m_dataBits->addItem(QStringLiteral("8"), 8);
    m_dataBits->addItem(QStringLiteral("7"), 7);
    form->addRow(QStringLiteral("Veri biti"), m_dataBits);
    m_parity = combo("cmbTeraziParitesi", line);
    // Each parity is shown as its stored text and carries its enum value as data, which typed()
    // casts back the same way as the format below.
    for (ScaleParity p : {ScaleParity::Yok, ScaleParity::Tek, ScaleParity::Cift})
        m_parity->addItem(ScaleSettings::parityStored(p), int(p));
    form->addRow(QStringLiteral("Parite"), m_parity);
    m_stopBits = combo("cmbTeraziDurmaBiti", line);
    m_stopBits->addItem(QStringLiteral("1"), 1);
    m_stopBits->addItem(QStringLiteral("2"), 2);
    form->addRow(QStringLiteral("Durma biti"), m_stopBits);
    m_format = combo("cmbTeraziBicimi", line);
    for (const ScaleFormatInfo& f : ScaleFormats::all())
        m_format->addItem(f.caption, int(f.format));
    form->addRow(QStringLiteral("Biçim"), m_format);
    m_command = new QLineEdit(line);
    m_command->setObjectName(QStringLiteral("edtTeraziIstekKomutu"));
    // The request command is at most one character.
    m_command->setMaxLength(1);
    m_command->setMinimumHeight(TouchField);
    form->addRow(QStringLiteral("İstek komutu"), m_command);
    m_capacity = new AmountEdit(line);
    m_capacity->setObjectName(QStringLiteral("edtTeraziKapasitesi"));
    m_capacity->setMaxWholeDigits(AmountLimits::KilogramDigits);
    m_capacity->setMinimumHeight(TouchField);
    m_capacity->setPlaceholderText(QStringLiteral("kg"));
    form->addRow(QStringLiteral("Kapasite (kg)"), m_capacity);
    auto* buttons = new QHBoxLayout;
    auto* save = new TouchButton(QStringLiteral("KAYDET"), line, ButtonRole::Confirm);
    save->setObjectName(QStringLiteral("btnTeraziKaydet"));
    auto* test = new TouchButton(QStringLiteral("TEST"), line, ButtonRole::Navigation);
    test->setObjectName(QStringLiteral("btnTeraziTest"));
    buttons->addWidget(save);
    buttons->addWidget(test);
    form->addRow(buttons);
    row->addWidget(line, 1);

    auto* watch = new QGroupBox(QStringLiteral("Test"), this);
    auto* v = new QVBoxLayout(watch);
    m_weight = new QLabel(QStringLiteral("—"), watch);
    m_weight->setObjectName(QStringLiteral("lblTeraziAgirlik"));
    m_weight->setAlignment(Qt::AlignCenter);
    TouchStyle::markLabel(m_weight, "total");
    QFont big = m_weight->font();
    big.setPointSize(24);
    big.setBold(true);
    m_weight->setFont(big);
    m_state = new QLabel(watch);
    m_state->setObjectName(QStringLiteral("lblTeraziDurum"));
    m_state->setAlignment(Qt::AlignCenter);
    m_connection = new QLabel(watch);
    m_connection->setObjectName(QStringLiteral("lblTeraziBaglanti"));
    m_connection->setWordWrap(true);
    TouchStyle::markLabel(m_connection, "hint");
    m_counts = new QLabel(watch);
    m_counts->setObjectName(QStringLiteral("lblTeraziSayac"));
    m_raw = new QPlainTextEdit(watch);
    m_raw->setObjectName(QStringLiteral("memoTeraziHam"));
    m_raw->setReadOnly(true);
    // Keeps only the latest 200 lines; older ones drop off the top as frames arrive.
    m_raw->setMaximumBlockCount(200);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(11);
    m_raw->setFont(mono);
    v->addWidget(m_weight);
    v->addWidget(m_state);
    v->addWidget(m_connection);
    v->addWidget(m_counts);
    v->addWidget(new QLabel(QStringLiteral("Gelen satırlar:"), watch));
    v->addWidget(m_raw, 1);
    row->addWidget(watch, 1);

    // The form starts from the stored settings, not from what the scale currently runs on.
    fill(ScaleSettings::read(m_ctx.settings));
    ActionGuard::on(save, &QPushButton::clicked, this, m_ctx.messages, [this] { this->save(); });
    // TEST and the scale's signals are connected only when a scale exists, which is why test() and
    // frameArrived() use m_ctx.scale without checking it.
    if (m_ctx.scale) {
        ActionGuard::on(test, &QPushButton::clicked, this, m_ctx.messages, [this] { this->test(); });
        connect(m_ctx.scale, &Scale::frame, this, &ScaleSettingsPage::frameArrived);
        connect(m_ctx.scale, &Scale::reading, this, &ScaleSettingsPage::readingArrived);
        connect(m_ctx.scale, &Scale::connectionChanged, this, &ScaleSettingsPage::connectionShown);
        // Both a connection change and a reconfiguration refresh the connection line.
        connect(m_ctx.scale, &Scale::reconfigured, this, &ScaleSettingsPage::connectionShown);
    } else {
        test->setEnabled(false);
    }
    // Shows the state once at start, since the signals only report later changes.
    connectionShown();
}

ScaleSettingsPage::~ScaleSettingsPage()
{
    // A test ran on values that were not saved: the saved ones again.
    if (m_testing && m_ctx.scale)
        m_ctx.scale->configure(ScaleSettings::read(m_ctx.settings));
}

void ScaleSettingsPage::fill(const ScaleSettings& s)
{
    // setCurrentText on the editable combo also shows a stored port that is not in the list.
    m_port->setCurrentText(s.port);
    choose(m_speed, s.speed);
    choose(m_dataBits, s.dataBits);
    choose(m_parity, int(s.parity));
    choose(m_stopBits, s.stopBits);
    choose(m_format, int(s.format));
    m_command->setText(s.command);
    // With no stored capacity the field is left blank.
    m_capacity->setText(s.capacity ? s.capacity->toPlainText() : QString());
}

bool ScaleSettingsPage::typed(ScaleSettings& s)
{
    s.port = m_port->currentText().trimmed();
    s.speed = m_speed->currentData().toInt();
    s.dataBits = m_dataBits->currentData().toInt();
    s.parity = ScaleParity(m_parity->currentData().toInt());
    s.stopBits = m_stopBits->currentData().toInt();
    s.format = ScaleFormat(m_format->currentData().toInt());
    s.command = m_command->text();
    // The capacity is checked first, and s.refusal() is asked only when the capacity is accepted;
    // the first non-empty refusal is shown and makes the caller stop.
    QString refusal = ScaleSettings::parseCapacity(m_capacity->input(), s.capacity).value_or(QString());
    if (refusal.isEmpty())
        refusal = s.refusal();
    if (refusal.isEmpty())
        return true;
    m_ctx.messages.info(refusal);
    return false;
}

void ScaleSettingsPage::save()
{
    ScaleSettings s;
    if (!typed(s))
        return;
    // Written to the store before the scale is reconfigured, so a later read of the store, as in
    // the destructor, gets these same values.
    s.save(m_ctx.settings, m_ctx.db);
    // The scale now runs on saved values, so nothing has to be put back on close.
    m_testing = false;
    if (m_ctx.scale)
        m_ctx.scale->configure(s);
    // The notice tells whether the saved settings leave the scale configured.
    TransientNotice::show(window(), s.configured() ? ScaleTexts::Saved : ScaleTexts::SavedOff);
}

void ScaleSettingsPage::test()
{
    ScaleSettings s;
    if (!typed(s))
        return;
    // The previous run's lines, weight and state are cleared so the display shows only this run.
    m_raw->clear();
    m_weight->setText(QStringLiteral("—"));
    m_state->clear();
    // Set before configure, so the destructor restores the saved settings even if the window
    // closes right after.
    m_testing = true;
    m_ctx.scale->configure(s);
    // A request format is asked once; its answer shows below.
    if (s.formatInfo().request)
        m_ctx.scale->request();
}

void ScaleSettingsPage::frameArrived(const QByteArray& raw, bool garbled)
{
    QString shown;
    // Printable ASCII (0x20 to 0x7e) is shown as is, and any other byte as two hex digits in angle
    // brackets, so a frame ending in carriage return and line feed shows <0d><0a>.
    for (char c : raw)
        shown += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
                     ? QStringLiteral("<%1>").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'))
                     : QString(QLatin1Char(c));
    m_raw->appendPlainText(garbled ? shown + QStringLiteral("   ← tanınmadı") : shown);
    // The counts are the scale's own totals, not the lines kept in the box above.
    m_counts->setText(QStringLiteral("Okunan: %1   Tanınmayan: %2")
                          .arg(m_ctx.scale->readFrames())
                          .arg(m_ctx.scale->garbledFrames()));
}

void ScaleSettingsPage::readingArrived(const ScaleReading& r)
{
    // A reading whose unit was refused shows no weight, only the refusal naming that unit.
    if (!r.refusedUnit.isEmpty()) {
        m_weight->setText(QStringLiteral("—"));
        m_state->setText(ScaleTexts::unitRefused(r.refusedUnit));
        return;
    }
    // An overload replaces the weight; otherwise the kilograms are shown with their unit, and the
    // state line pairs stability with NET or BRÜT.
    m_weight->setText(r.overload ? ScaleTexts::Overload : QStringLiteral("%1 kg").arg(r.kilograms.toText()));
    m_state->setText(QStringLiteral("%1   %2").arg(r.stable ? ScaleTexts::Stable : ScaleTexts::Unstable,
                                                 r.net ? QStringLiteral("NET") : QStringLiteral("BRÜT")));
}

void ScaleSettingsPage::connectionShown()
{
    if (!m_ctx.scale) {
        m_connection->setText(ScaleTexts::NotConfigured);
        return;
    }
    // When not connected, the scale's own problem text is shown instead.
    m_connection->setText(m_ctx.scale->connected() ? ScaleTexts::Connected : m_ctx.scale->problem());
}
