/*
 * Builds the general settings window and a small design launcher window. The settings window is a
 * set of tabs: business details and options, printers and designs, the receipt printing mode for
 * each payment kind, the appointment range and capacity, and ScaleSettingsPage. Each page is built
 * once from what m_settings holds. Every save button built here runs through ActionGuard, takes
 * m_approval.apply() first, hands the edited values to an m_settings save and reports the result
 * with showOutcome; the result of showOutcome decides any follow-up, such as refreshing the
 * capacity labels. TFormTASARIMDIZAYN maps each of its buttons to a design name and opens a
 * ReportDesigner, whose changes are written to the settings record.
 */
#include "TFormIsYeriAyari.h"

#include "ScaleSettingsPage.h"

#include "admin/RightsGate.h"
#include "admin/SettingsRecord.h"
#include "AppContext.h"
#include "report/ReportDesign.h"
#include "report/ReportDesigner.h"
#include "scale/ScaleTexts.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/ButtonRole.h"
#include "widgets/AmountEdit.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/WindowStacking.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Created without a parent; adding it to a layout reparents it.
TouchButton* saveButton(const char* name, const QString& caption = QStringLiteral("Kaydet"))
{
    auto* b = new TouchButton(caption, nullptr, ButtonRole::Confirm);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// An absent stored value reads as an empty string.
QString storedText(const std::optional<QString>& v) { return v.value_or(QString()); }

} // namespace

TFormIsYeriAyari::TFormIsYeriAyari(AppContext& ctx, const QStringList& printers, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_settings(ctx.db, ctx.settings), m_approval(ctx.db)
{
    setObjectName(QStringLiteral("TFormIsYeriAyari"));
    setWindowTitle(GeneralSettingsTexts::Title);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);
    const double scale = TouchStyle::screenScale(this);
    // The font size is 12 scaled and rounded, never below 12: a scale of 1.5 gives int(18.5) = 18,
    // while 0.8 gives int(10.1) = 10, which is raised to 12.
    setStyleSheet(TouchStyle::windowSheet(qMax(12, int(12 * scale + 0.5))));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 8, 10, 8);
    auto* heading = new QLabel(GeneralSettingsTexts::Heading);
    heading->setObjectName(QStringLiteral("lblBaslik"));
    heading->setAlignment(Qt::AlignCenter);
    TouchStyle::markLabel(heading, "title");
    v->addWidget(heading);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("sayfalar"));
    tabs->addTab(buildBusinessPage(), QStringLiteral("İş Yeri"));
    // A doubled ampersand shows one literal ampersand in the tab caption instead of marking a
    // shortcut.
    tabs->addTab(buildPrinterPage(printers), QStringLiteral("Yazıcı && Tasarım"));
    tabs->addTab(buildModePage(), QStringLiteral("Fiş Yazdırma"));
    tabs->addTab(buildAppointmentPage(), QStringLiteral("Randevu && Kapasite"));
    // The tab widget takes ownership of the scale page, so the page is destroyed with this window
    // and its destructor runs then.
    tabs->addTab(new ScaleSettingsPage(m_ctx), ScaleTexts::Tab);
    v->addWidget(tabs, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ScreenKeyboard::freeButton(this));
    bottom->addStretch(1);
    auto* close = new TouchButton(QStringLiteral("KAPAT"), nullptr, ButtonRole::Navigation);
    close->setObjectName(QStringLiteral("btnKapat"));
    close->setMinimumWidth(140);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    v->addLayout(bottom);

    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024×768 area is assumed.
    const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // The window is 1000×740 scaled, capped to the available area less 8 px in width and 40 px in
    // height: a 1024×768 area at scale 1 gives min(1016, 1000) = 1000 by min(728, 740) = 728.
    resize(qMin(avail.width() - 8, qRound(1000 * scale)), qMin(avail.height() - 40, qRound(740 * scale)));
}

QWidget* TFormIsYeriAyari::buildBusinessPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("İş Yeri Bilgileri"));
    auto* form = new QGridLayout(group);
    const BusinessData b = m_settings.business();
    // Each entry pairs a caption and an object name with the field name that sets its length limit
    // and with its stored value. The order must match BusinessData, since the save handler
    // rebuilds it from m_business by position 0 to 5.
    const struct {
        const char* caption;
        const char* name;
        const char* field;
        QString value;
    } fields[] = {{"İş Yeri Adı", "edtIsYeriAdi", "UreticiAdi", b.ureticiAdi},
                  {"Yetkili Adı", "edtYetkiliAdi", "KisiAdi", b.kisiAdi},
                  {"Telefon No", "edtTelefon", "TelefonNumarasi", b.telefon},
                  {"Adres", "edtAdres", "Adres", b.adres},
                  {"E-Posta", "edtEposta", "EpostaAdresi", b.eposta},
                  {"Web Site", "edtWebSite", "InternetAdresi", b.web}};
    int i = 0;
    for (const auto& f : fields) {
        auto* e = new QLineEdit(f.value);
        e->setObjectName(QString::fromLatin1(f.name));
        e->setMaxLength(GeneralSettings::maxLength(QString::fromLatin1(f.field)));
        // Two fields a row.
        form->addWidget(new QLabel(QString::fromUtf8(f.caption)), i / 2, (i % 2) * 2);
        // The label goes in column (i%2)*2 and the edit next to it: i = 3 (Adres) lands on row 1,
        // columns 2 and 3. The six fields fill rows 0 to 2, leaving row 3 for the save button.
        form->addWidget(e, i / 2, (i % 2) * 2 + 1);
        m_business << e;
        ++i;
    }
    auto* save = saveButton("btnIsYeriKaydet", QStringLiteral("KAYDET"));
    ActionGuard::on(save, &QPushButton::clicked, this, m_ctx.messages, [this] {
        // The value apply() returns is held in a named local until the handler ends, so it spans
        // the save that follows.
        const auto approved = m_approval.apply();
        const BusinessData d{m_business[0]->text(), m_business[1]->text(), m_business[2]->text(),
                             m_business[3]->text(), m_business[4]->text(), m_business[5]->text()};
        // businessNameChanged is sent only when the save succeeded, and it carries the business
        // name as typed.
        if (showOutcome(m_ctx.messages, m_settings.saveBusiness(d)))
            Q_EMIT businessNameChanged(d.ureticiAdi);
    });
    form->addWidget(save, 3, 0, 1, 4);
    v->addWidget(group);

    auto* switches = new QGroupBox(QStringLiteral("Seçenekler"));
    auto* sv = new QVBoxLayout(switches);
    const CapacityProfile c = m_settings.capacity();
    // Each checkbox starts from the capacity profile and is added to the options box in call
    // order.
    auto check = [&](const QString& caption, const char* name, bool on) {
        auto* cb = new QCheckBox(caption);
        cb->setObjectName(QString::fromLatin1(name));
        cb->setChecked(on);
        sv->addWidget(cb);
        return cb;
    };
    m_birGunSonra = check(QStringLiteral("Son Randevu Tarihi Şimdiden eski ise, yeni randevuyu 24 saat sonraya ver."),
                          "chkBirGunSonra", c.birGunSonra);
    m_pazar = check(QStringLiteral("Pazar günleri Randevu verilmesin"), "chkPazar", c.pazarKapali);
    m_siparisNotu = check(QStringLiteral("Siparişe Not yazılabilsin"), "chkSiparisNotu", c.siparisNotu);
    m_kapasiteYenile =
        check(QStringLiteral("Belirlediğim kapasitem günlük yenilensin."), "chkKapasiteYenile", c.kapasiteYenile);
    // Hidden, yet its loaded state is still passed to saveSwitches on every save.
    m_kapasiteYenile->hide();
    auto* saveSwitches = saveButton("btnSecenekKaydet");
    ActionGuard::on(saveSwitches, &QPushButton::clicked, this, m_ctx.messages, [this] {
        const auto approved = m_approval.apply();
        showOutcome(m_ctx.messages,
                    m_settings.saveSwitches(m_birGunSonra->isChecked(), m_pazar->isChecked(),
                                            m_siparisNotu->isChecked(), m_kapasiteYenile->isChecked()));
    });
    sv->addWidget(saveSwitches, 0, Qt::AlignLeft);
    v->addWidget(switches);
    v->addStretch(1);
    return page;
}

QComboBox* TFormIsYeriAyari::printerList(const char* name, const QStringList& printers, const QString& key,
                                         bool noneUntilChosen)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(TouchField);
    int selected = -1;
    // printerChoices returns the list and writes the index to show into selected. An index of -1
    // leaves nothing selected, so the placeholder below appears instead of a printer.
    c->addItems(GeneralSettings::printerChoices(printers, storedText(m_settings.stored(key)), &selected, noneUntilChosen));
    c->setPlaceholderText(GeneralSettingsTexts::PrinterNotChosen);
    c->setCurrentIndex(selected);
    return c;
}

QComboBox* TFormIsYeriAyari::designList(const char* name, const QString& key)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumHeight(TouchField);
    c->addItems(ReportDesign::savedFiles());
    const QString stored = storedText(m_settings.stored(key));
    if (!stored.isEmpty() && c->findText(stored) < 0)
        c->insertItem(0, stored); // shown even when the file is gone
    // With nothing stored the index is -1 and no design is selected; otherwise findText finds the
    // stored name, which was inserted above if it was missing.
    c->setCurrentIndex(stored.isEmpty() ? -1 : c->findText(stored));
    return c;
}

QWidget* TFormIsYeriAyari::buildPrinterPage(const QStringList& printers)
{
    auto* page = new QWidget;
    auto* v = new QGridLayout(page);
    int at = 0;
    // Places each group in a two-column grid in call order: the sales receipt at (0,0), the
    // barcode at (0,1) and the order form at (1,0). The copies box then takes (1,1).
    auto group = [&](const QString& title, QComboBox* design, QComboBox* printer, const char* button,
                     const QString& printerKey, const QString& designKey) {
        auto* g = new QGroupBox(title);
        auto* form = new QFormLayout(g);
        // The barcode group passes no design list, so it has no design row, and its save sends an
        // empty design under an empty design key.
        if (design)
            form->addRow(QStringLiteral("Tasarım"), design);
        form->addRow(QStringLiteral("Yazıcı"), printer);
        auto* save = saveButton(button);
        ActionGuard::on(save, &QPushButton::clicked, this, m_ctx.messages,
                        [this, design, printer, printerKey, designKey] {
            const auto approved = m_approval.apply();
            showOutcome(m_ctx.messages,
                        m_settings.savePrinterAndDesign(printerKey, printer->currentText(), designKey,
                                                        design ? design->currentText() : QString()));
        });
        form->addRow(save);
        v->addWidget(g, at / 2, at % 2);
        ++at;
    };
    group(QStringLiteral("HIZLI SATIŞ FİŞİ"), designList("cmbFisTasarim", Setting::FisTasarim),
          printerList("cmbFisYazicisi", printers, Setting::FisYazicisi), "btnFisKaydet", Setting::FisYazicisi,
          Setting::FisTasarim);
    group(QStringLiteral("BARKOD AYARI"), nullptr, printerList("cmbBarkodYazicisi", printers, Setting::BarkodYazicisi, true),
          "btnBarkodKaydet", Setting::BarkodYazicisi, QString());
    group(QStringLiteral("SİPARİŞ FORM FİŞİ"), designList("cmbFisTasarim2", Setting::FisTasarim2),
          printerList("cmbFisYazicisi2", printers, Setting::FisYazicisi2), "btnFis2Kaydet", Setting::FisYazicisi2,
          Setting::FisTasarim2);

    auto* copies = new QGroupBox(QStringLiteral("OTOMATIK YAZDIRMA ADEDİ"));
    auto* ch = new QHBoxLayout(copies);
    ch->addWidget(new QLabel(QStringLiteral("Yazdırma Adedi :")));
    // Shows 1 when no copy count is stored.
    m_copies = new QLineEdit(m_settings.stored(Setting::YazdirmaAdedi).value_or(QStringLiteral("1")));
    m_copies->setObjectName(QStringLiteral("edtYazdirmaAdedi"));
    m_copies->setMaximumWidth(120);
    ch->addWidget(m_copies);
    auto* save = saveButton("btnAdetKaydet");
    ActionGuard::on(save, &QPushButton::clicked, this, m_ctx.messages, [this] {
        const auto approved = m_approval.apply();
        showOutcome(m_ctx.messages, m_settings.saveCopies(m_copies->text()));
    });
    ch->addWidget(save, 0, Qt::AlignVCenter);
    ch->addStretch(1);
    v->addWidget(copies, 1, 1);
    // Row 2 takes the spare height so the groups stay at the top.
    v->setRowStretch(2, 1);
    return page;
}

QWidget* TFormIsYeriAyari::buildModePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const struct {
        const char* title;
        const char* prefix;
        QString key;
        const char* saved;
    } kinds[] = {
        {"NAKİT FİŞİ", "Nakit", Setting::NakitSatisFisi,
         "Nakit Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."},
        {"KREDİ KART FİŞİ", "KrediKart", Setting::KrediKartSatisFisi,
         "Kredi Kart Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."},
        {"VERESİYE FİŞİ", "Veresiye", Setting::VeresiyeSatisFisi,
         "Veresiye Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."},
        {"ÇOKLU ÖDEME FİŞİ", "CokluOdeme", Setting::CokluOdemeSatisFisi,
         "Çoklu Ödeme Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."},
        {"TESLİM AL FİŞİ", "Tamamla", Setting::TamamlaSatisFisi,
         "Tamamla Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."},
    };
    const struct {
        const char* caption;
        const char* suffix;
        PrintMode::Option option;
    } options[] = {{"Otomatik Yazdır", "1", PrintMode::Option::Otomatik},
                   {"Yazdırmadan Önce Göster", "2", PrintMode::Option::Goster},
                   {"Yazdırma (Devre Dışı)", "4", PrintMode::Option::DevreDisi}};
    int i = 0;
    for (const auto& k : kinds) {
        auto* g = new QGroupBox(QString::fromUtf8(k.title));
        auto* gv = new QVBoxLayout(g);
        auto* buttons = new QButtonGroup(g);
        const PrintMode::Option current = PrintMode::fromStored(m_settings.stored(k.key));
        for (const auto& o : options) {
            auto* r = new QRadioButton(QString::fromUtf8(o.caption));
            // Object names join the prefix and the suffix, e.g. rbNakit1 for automatic printing of
            // cash receipts.
            r->setObjectName(QStringLiteral("rb%1%2").arg(QString::fromLatin1(k.prefix), QString::fromLatin1(o.suffix)));
            buttons->addButton(r, int(o.option));
            // When the stored mode matches none of the three options, none starts checked.
            r->setChecked(o.option == current);
            gv->addWidget(r);
        }
        m_modes.append({k.key, QString::fromUtf8(k.saved), buttons});
        auto* save = saveButton(qPrintable(QStringLiteral("btn%1Kaydet").arg(QString::fromLatin1(k.prefix))));
        // The handler looks up its group by index at click time rather than holding a reference
        // into m_modes, which later groups still append to.
        const int at = int(m_modes.size()) - 1;
        ActionGuard::on(save, &QPushButton::clicked, this, m_ctx.messages, [this, at] {
        const auto approved = m_approval.apply();
            const ModeGroup& m = m_modes[at];
            const int id = m.buttons->checkedId();
            showOutcome(m_ctx.messages,
                        m_settings.savePrintMode(m.key, id < 0 ? PrintMode::Option::None : PrintMode::Option(id),
                                                 m.savedText));
        });
        gv->addWidget(save);
        // Five groups in three columns: i = 4 (TESLİM AL) goes to row 1, column 1.
        grid->addWidget(g, i / 3, i % 3);
        ++i;
    }
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* TFormIsYeriAyari::buildAppointmentPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    const CapacityProfile c = m_settings.capacity();

    auto* range = new QGroupBox(QStringLiteral("RANDEVU VERİLME ARALIĞI"));
    auto* rh = new QHBoxLayout(range);
    auto time = [](const char* name, const QTime& t) {
        auto* e = new QTimeEdit(t);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        e->setMinimumWidth(160);
        e->setMinimumHeight(TouchField);
        return e;
    };
    // Unset times default to 08:30 and 18:00.
    m_opening = time("tmBaslangic", c.opening.isValid() ? c.opening : QTime(8, 30));
    m_closing = time("tmBitis", c.closing.isValid() ? c.closing : QTime(18, 0));
    rh->addWidget(new QLabel(QStringLiteral("Başlangıç")));
    rh->addWidget(m_opening);
    rh->addWidget(new QLabel(QStringLiteral("Bitiş")));
    rh->addWidget(m_closing);
    auto* saveRange = saveButton("btnRandevuKaydet");
    ActionGuard::on(saveRange, &QPushButton::clicked, this, m_ctx.messages, [this] {
        const auto approved = m_approval.apply();
        // On a refusal about the opening time, the focus moves to that field. The labels are
        // refreshed only after a successful save.
        if (showOutcome(m_ctx.messages, m_settings.saveRange(m_opening->time(), m_closing->time()),
                        [this](GeneralSettingsField f) {
                            if (f == GeneralSettingsField::Opening)
                                m_opening->setFocus();
                        }))
            showCapacity();
    });
    rh->addWidget(saveRange);
    rh->addStretch(1);
    v->addWidget(range);

    auto* capacity = new QGroupBox(QStringLiteral("KAPASİTE (kg)"));
    auto* cg = new QGridLayout(capacity);
    auto number = [](const char* name) {
        auto* e = new AmountEdit;
        e->setObjectName(QString::fromLatin1(name));
        // Each capacity field takes up to nine whole digits.
        e->setMaxWholeDigits(9);
        return e;
    };
    m_current = number("edtGuncelKapasite");
    // Read-only; showCapacity fills it from the profile.
    m_current->setReadOnly(true);
    m_increase = number("edtArtir");
    m_decrease = number("edtDusur");
    m_minutes = number("edtSure");
    m_minutes->setToolTip(GeneralSettingsTexts::MinutesHint);
    m_minutes->setPlaceholderText(GeneralSettingsTexts::MinutesHint);
    m_minutes->setText(c.minutesPerUnit.toPlainText());
    cg->addWidget(new QLabel(QStringLiteral("Güncel Kapasitem")), 0, 0);
    cg->addWidget(m_current, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Artır")), 1, 0);
    cg->addWidget(m_increase, 1, 1);
    cg->addWidget(new QLabel(QStringLiteral("Düşür")), 1, 2);
    cg->addWidget(m_decrease, 1, 3);
    cg->addWidget(new QLabel(QStringLiteral("Kapasite Adedince Geçen Süre (dk)")), 2, 0);
    cg->addWidget(m_minutes, 2, 1);
    auto* saveCapacity = saveButton("btnKapasiteKaydet");
    ActionGuard::on(saveCapacity, &QPushButton::clicked, this, m_ctx.messages, [this] {
        const auto approved = m_approval.apply();
        if (!showOutcome(m_ctx.messages,
                         m_settings.saveCapacity(m_increase->input(), m_decrease->input(), m_minutes->input())))
            return;
        // The increase and decrease are cleared only after a successful save, so pressing again
        // does not send them twice; the minutes stay.
        m_increase->clear();
        m_decrease->clear();
        showCapacity();
    });
    cg->addWidget(saveCapacity, 2, 3);
    auto* note = new QLabel(GeneralSettingsTexts::CapacityNote);
    note->setObjectName(QStringLiteral("lblKapasiteNot"));
    note->setWordWrap(true);
    TouchStyle::markLabel(note, "hint");
    cg->addWidget(note, 3, 0, 1, 4);
    v->addWidget(capacity);

    m_lastAppointment = new QLabel;
    m_lastAppointment->setObjectName(QStringLiteral("lblSonRandevu"));
    m_rangeText = new QLabel;
    m_rangeText->setObjectName(QStringLiteral("lblRandevuAraligi"));
    m_rangeText->setWordWrap(true);
    for (QLabel* l : {m_lastAppointment, m_rangeText}) {
        TouchStyle::markLabel(l, "total");
        v->addWidget(l);
    }
    v->addStretch(1);
    // Must come after the labels above exist, since showCapacity writes to m_current,
    // m_lastAppointment and m_rangeText.
    showCapacity();
    return page;
}

void TFormIsYeriAyari::showCapacity()
{
    // Reads the profile again from m_settings each time, so the labels show what was just saved.
    const CapacityProfile c = m_settings.capacity();
    m_current->setText(c.currentCapacity().toPlainText());
    m_lastAppointment->setText(c.lastAppointmentText());
    m_rangeText->setText(c.rangeText());
}

void TFormIsYeriAyari::closeEvent(QCloseEvent* event)
{
    // The base handler accepts the event; closed() is sent only if the event is still accepted
    // afterwards.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}

TFormTASARIMDIZAYN::TFormTASARIMDIZAYN(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_approval(ctx.db)
{
    setObjectName(QStringLiteral("TFormTASARIMDIZAYN"));
    setWindowTitle(QStringLiteral("TASARIM DIZAYN"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);
    const double scale = TouchStyle::screenScale(this);
    // Same rule as the settings window, with 13 as both base and minimum.
    setStyleSheet(TouchStyle::windowSheet(qMax(13, int(13 * scale + 0.5))));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(10);
    const struct {
        const char* caption;
        const char* name;
    } buttons[] = {{"ÜRETİM HİZMET\r\nFİŞİ", "btnUretimHizmetFisi"},
                   {"POS - HIZLI SATIŞ\r\nFİŞİ", "btnHizliSatisFisi"},
                   {"BARKOD", "btnBarkod"}};
    // A \r\n in a caption splits it over two lines. Each button opens the design named for its
    // object name, worked out once here and captured by value.
    for (const auto& b : buttons) {
        auto* button = new TouchButton(QString::fromUtf8(b.caption));
        button->setObjectName(QString::fromLatin1(b.name));
        button->setMinimumSize(320, 72);
        const QString design = designOf(button->objectName());
        ActionGuard::on(button, &QPushButton::clicked, this, m_ctx.messages, [this, design] { openDesigner(design); });
        v->addWidget(button);
    }
    auto* close = new TouchButton(QStringLiteral("KAPAT"), nullptr, ButtonRole::Navigation);
    close->setObjectName(QStringLiteral("btnKapat"));
    close->setMinimumSize(320, 60);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    v->addWidget(close);
}

QString TFormTASARIMDIZAYN::designOf(const QString& buttonName)
{
    // Maps a button's object name to a design name; any other name gives an empty string.
    if (buttonName == QLatin1String("btnUretimHizmetFisi"))
        return QStringLiteral("siparis_formu");
    if (buttonName == QLatin1String("btnHizliSatisFisi"))
        return QStringLiteral("satis_fisi");
    if (buttonName == QLatin1String("btnBarkod"))
        return QStringLiteral("barkod_etiketi");
    return QString();
}

QRegion TFormTASARIMDIZAYN::roundedRegion(const QSize& size)
{
    QPainterPath path;
    // Insets the rectangle 7 px from the top-left and 2 px from the bottom-right, with 13.5 px
    // corner radii: a 400×300 window gives a 391×291 rectangle at (7,7).
    path.addRoundedRect(QRectF(7, 7, size.width() - 2 - 7, size.height() - 2 - 7), 27 / 2.0, 27 / 2.0);
    // The curved path is flattened to a polygon, since the region is built from a polygon.
    return QRegion(path.toFillPolygon().toPolygon());
}

void TFormTASARIMDIZAYN::applyRoundedCorners()
{
    // The mask follows the size at the moment of the call.
    setMask(roundedRegion(size()));
}

void TFormTASARIMDIZAYN::openDesigner(const QString& design)
{
    auto* designer = new ReportDesigner(m_ctx.messages, design);
    // The designer deletes itself when closed.
    designer->setAttribute(Qt::WA_DeleteOnClose);
    // The designer may outlive this window.
    designer->setOnChanged([&ctx = m_ctx, approval = m_approval](const QString& file) {
        // The context is captured by reference and the approval by copy. Each change applies the
        // approval and then records the changed file under Designs.
        const auto approved = approval.apply();
        SettingsRecord::writeAfterFile(ctx.db, {SettingsRecord::Designs, file, {}, {}});
    });
    // Kept above this window, then shown, raised and activated so it comes to the front.
    WindowStacking::keepAbove(designer, this);
    designer->show();
    designer->raise();
    designer->activateWindow();
}
