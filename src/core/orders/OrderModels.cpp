/*
 * Turns service orders and their lines into Qt table data for the order grids. OrderTableModel
 * keeps a list of OrderColumn values, one per grid column, chosen at construction (the follow-up
 * set or every field of a cancelled order). Its data and headerData look that column up and format
 * the order's field through the helpers in the anonymous namespace. setSelection and setOrder
 * install a reader that LazyTableModel calls with a limit and an offset to fetch each page.
 * OrderLinesModel shows a fixed three columns for the lines of one order.
 */
#include "OrderModels.h"

#include <utility>

namespace {

// The quantity and money columns are the ones data() aligns right; every other column, including
// any added later and not listed here, aligns left.
bool isAmount(OrderColumn c)
{
    switch (c) {
    case OrderColumn::FindikMiktari:
    case OrderColumn::Tutar:
    case OrderColumn::Indirim:
    case OrderColumn::Nakit:
    case OrderColumn::Kart:
    case OrderColumn::Borc: return true;
    default: return false;
    }
}

// Every enumerator has a case, so the empty string after the switch is returned only for a value
// outside the enum, such as one made by a cast.
QString readableTitle(OrderColumn c)
{
    switch (c) {
    case OrderColumn::IslemID: return QStringLiteral("İşlem No");
    case OrderColumn::HizmetNo: return QStringLiteral("Fiş No");
    case OrderColumn::MusteriNo: return QStringLiteral("Müşteri No");
    case OrderColumn::MusteriAdi: return QStringLiteral("Müşteri Adı");
    case OrderColumn::MusteriTelefon: return QStringLiteral("Telefon");
    case OrderColumn::FindikMiktari: return QStringLiteral("Fındık Miktarı");
    case OrderColumn::Tutar: return QStringLiteral("Tutar");
    case OrderColumn::Indirim: return QStringLiteral("İndirim");
    case OrderColumn::Nakit: return QStringLiteral("Nakit");
    case OrderColumn::Kart: return QStringLiteral("Kart");
    case OrderColumn::Borc: return QStringLiteral("Borç");
    case OrderColumn::ParaAlindi: return QStringLiteral("Para Alındı");
    case OrderColumn::Hazir: return QStringLiteral("Hazır");
    case OrderColumn::Teslimat: return QStringLiteral("Teslim Edildi");
    case OrderColumn::IslemTipi: return QStringLiteral("Ödeme Tipi");
    case OrderColumn::VerilisTarihi: return QStringLiteral("Veriliş Tarihi");
    case OrderColumn::Tarih: return QStringLiteral("Teslim Tarihi");
    case OrderColumn::TeslimatTarihi: return QStringLiteral("Teslimat Tarihi");
    case OrderColumn::TamamlamaTarihi: return QStringLiteral("Tamamlama Tarihi");
    case OrderColumn::KullaniciAdi: return QStringLiteral("Kullanıcı Adı");
    case OrderColumn::Sms: return QStringLiteral("SMS");
    case OrderColumn::SiparisNotu: return QStringLiteral("Sipariş Notu");
    case OrderColumn::IptalTarihi: return QStringLiteral("İptal Tarihi");
    }
    return QString();
}

// Amounts leave as their toText() form and dates as shown(), so the grid receives formatted text
// for them; the remaining fields go into the QVariant as their own types.
QVariant value(const ServiceOrder& o, OrderColumn c)
{
    switch (c) {
    case OrderColumn::IslemID: return o.islemID;
    case OrderColumn::HizmetNo: return o.hizmetNo;
    case OrderColumn::MusteriNo: return o.musteriNo;
    case OrderColumn::MusteriAdi: return o.musteriAdi;
    case OrderColumn::MusteriTelefon: return o.musteriTelefon;
    case OrderColumn::FindikMiktari: return o.findikMiktari.toText();
    case OrderColumn::Tutar: return o.tutar.toText();
    case OrderColumn::Indirim: return o.indirim.toText();
    case OrderColumn::Nakit: return o.nakit.toText();
    case OrderColumn::Kart: return o.kart.toText();
    case OrderColumn::Borc: return o.borc.toText();
    case OrderColumn::ParaAlindi: return o.paraAlindi;
    case OrderColumn::Hazir: return o.hazir;
    case OrderColumn::Teslimat: return o.teslimat;
    case OrderColumn::IslemTipi: return o.islemTipi;
    case OrderColumn::VerilisTarihi: return o.verilisTarihi.shown();
    case OrderColumn::Tarih: return o.tarih.shown();
    case OrderColumn::TeslimatTarihi: return o.teslimatTarihi.shown();
    case OrderColumn::TamamlamaTarihi: return o.tamamlamaTarihi.shown();
    case OrderColumn::KullaniciAdi: return o.kullaniciAdi;
    case OrderColumn::Sms: return o.sms;
    case OrderColumn::SiparisNotu: return o.siparisNotu;
    case OrderColumn::IptalTarihi: return o.iptalTarihi.shown();
    }
    return {};
}

} // namespace

// Delegates to the full constructor with the follow-up columns and Named titles.
OrderTableModel::OrderTableModel(QObject* parent) : OrderTableModel(followUpColumns(), Titles::Named, parent) {}

OrderTableModel::OrderTableModel(const QList<OrderColumn>& columns, Titles titles, QObject* parent)
    : LazyTableModel(PageSize, parent), m_columns(columns), m_titles(titles)
{
}

QList<OrderColumn> OrderTableModel::followUpColumns()
{
    return {OrderColumn::VerilisTarihi, OrderColumn::HizmetNo,      OrderColumn::MusteriAdi,
            OrderColumn::MusteriTelefon, OrderColumn::Tutar,        OrderColumn::FindikMiktari,
            OrderColumn::TeslimatTarihi, OrderColumn::SiparisNotu};
}

QList<OrderColumn> OrderTableModel::cancelledColumns()
{
    QList<OrderColumn> all;
    // Walks the enum by its integer values, so it relies on IslemID being first, IptalTarihi last
    // and the values in between having no gaps; an enumerator placed after IptalTarihi would not
    // be listed.
    for (int c = int(OrderColumn::IslemID); c <= int(OrderColumn::IptalTarihi); ++c)
        all << OrderColumn(c);
    return all;
}

void OrderTableModel::setSelection(Database& db, const OrderSelection& selection)
{
    // The selection is copied into the reader, but the database is captured by reference, so it
    // must outlive the model and any page read later.
    setReader([&db, selection](int limit, int offset) { return selection.orders(db, limit, offset); });
}

QList<int> OrderTableModel::numbers() const
{
    QList<int> out;
    for (const auto& o : orders())
        out << o.hizmetNo;
    return out;
}

// A linear scan; an order whose page has not been read yet gives -1 even though the selection
// contains it.
int OrderTableModel::rowOf(int hizmetNo) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (rowAt(i).hizmetNo == hizmetNo)
            return i;
    return -1;
}

int OrderTableModel::columnCount(const QModelIndex& parent) const
{
    // Child indexes get no columns, which keeps the model flat.
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant OrderTableModel::data(const QModelIndex& index, int role) const
{
    const ServiceOrder* o = at(index.row());
    // An index with no order behind it, or a column past the end of m_columns, gives an empty
    // QVariant for every role.
    if (!o || index.column() < 0 || index.column() >= m_columns.size())
        return {};
    const OrderColumn c = m_columns[index.column()];
    // Alignment is answered before the DisplayRole check, so it applies to each cell that has an
    // order.
    if (role == Qt::TextAlignmentRole)
        return isAmount(c) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return value(*o, c);
}

QVariant OrderTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers, other roles and sections outside m_columns fall back to the base class.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, o, role);
    const OrderColumn c = m_columns[section];
    // The follow-up lists keep their three titles as the shop knows them;
    // every other column reads as Turkish words, never as a field name.
    if (m_titles == Titles::Named) {
        // Only SiparisNotu actually reads differently here ("Siparis" without ş); the texts for
        // HizmetNo and MusteriTelefon match readableTitle's.
        switch (c) {
        case OrderColumn::HizmetNo: return QStringLiteral("Fiş No");
        case OrderColumn::MusteriTelefon: return QStringLiteral("Telefon");
        case OrderColumn::SiparisNotu: return QStringLiteral("Siparis Notu");
        default: break;
        }
    }
    return readableTitle(c);
}

void OrderLinesModel::setOrder(Database& db, int hizmetNo, bool cancelled)
{
    // hizmetNo and cancelled are copied into the reader, while db is captured by reference as in
    // setSelection; cancelled is passed on to ServiceOrderLine::of.
    setReader([&db, hizmetNo, cancelled](int limit, int offset) {
        return ServiceOrderLine::of(db, hizmetNo, cancelled, limit, offset);
    });
}

int OrderLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.row() >= rowCount())
        return {};
    const ServiceOrderLine& l = rowAt(index.row());
    // Column 0 is the line's name and aligns left; the quantity and amount columns align right.
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return l.islemAdi;
    case 1: return l.miktar.toText();
    case 2: return l.tutar.toText();
    default: return {};
    }
}

QVariant OrderLinesModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const QStringList titles{QStringLiteral("İşlem Adı"), QStringLiteral("Miktar"), QStringLiteral("Tutar")};
    // QStringList::value yields an empty string for any section other than 0 to 2.
    return titles.value(section);
}
