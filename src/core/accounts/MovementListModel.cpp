/*
 * Shows a customer's account movements in one of two column layouts on top of LazyTableModel,
 * which pages rows through the reader that setQuery installs. The layout selects a column order
 * and a matching list of titles. data maps each visible column through that order to a movement
 * field and right-aligns the amount columns. The layout also fixes the query's byMoment flag and
 * reapplies it on every setQuery, so a caller's query cannot change it. reload reruns setQuery
 * with the stored query.
 */
#include "MovementListModel.h"

#include <QStringList>

namespace {

// Each Col names one movement field. columns() orders them per layout, and titles() must keep the
// same positions: in the finance list Type is seventh and SatisNo eighth, matching "İşlem Tipi"
// and "SatisNo".
enum class Col { Moment, Kind, Type, Note, Alacak, Borc, Bakiye, SatisNo };

const QList<Col>& columns(MovementListModel::Layout layout)
{
    static const QList<Col> finance{Col::Moment, Col::Kind, Col::Note, Col::Alacak,
                                    Col::Borc,   Col::Bakiye, Col::Type, Col::SatisNo};
    static const QList<Col> statement{Col::Moment, Col::Kind, Col::Type, Col::Note,
                                      Col::Alacak, Col::Borc, Col::Bakiye};
    return layout == MovementListModel::Layout::FinanceList ? finance : statement;
}

const QStringList& titles(MovementListModel::Layout layout)
{
    static const QStringList finance{QStringLiteral("Tarih"),   QStringLiteral("Hareket"),
                                     QStringLiteral("Açıklama"), QStringLiteral("Alınan"),
                                     QStringLiteral("Verilen"), QStringLiteral("Bakiye"),
                                     QStringLiteral("İşlem Tipi"), QStringLiteral("SatisNo")};
    static const QStringList statement{QStringLiteral("Detaylı Tarih"), QStringLiteral("Hareket Tipi"),
                                       QStringLiteral("İşlem Tipi"),    QStringLiteral("Açıklama"),
                                       QStringLiteral("Alınan(Borç)"),  QStringLiteral("Verilen(Alacak)"),
                                       QStringLiteral("Güncel Bakiye")};
    return layout == MovementListModel::Layout::FinanceList ? finance : statement;
}

// Only the three money columns count as amounts and get right alignment.
bool isAmount(Col c) { return c == Col::Alacak || c == Col::Borc || c == Col::Bakiye; }

} // namespace

MovementListModel::MovementListModel(Database& db, Layout layout, QObject* parent)
    : LazyTableModel(PageSize, parent), m_db(db), m_layout(layout)
{
    // byMoment is set here as well, so the order is already right before the first setQuery.
    m_query.byMoment = layout == Layout::FinanceList;
}

void MovementListModel::setQuery(const AccountMovement::Query& query)
{
    m_query = query;
    m_query.byMoment = m_layout == Layout::FinanceList;
    // The reader captures a copy of the query, so later changes to m_query do not reach it; only a
    // new setQuery replaces the reader.
    const AccountMovement::Query q = m_query;
    setReader([this, q](int limit, int offset) {
        // A customer number of 0 or less reads nothing, so the grid stays empty.
        return q.customerNo > 0 ? AccountMovement::list(m_db, q, limit, offset) : QList<AccountMovement>();
    });
}

int MovementListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns(m_layout).size());
}

QVariant MovementListModel::data(const QModelIndex& index, int role) const
{
    // Rows past rowCount and columns past the layout get no value.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns(m_layout).size())
        return {};
    const Col c = columns(m_layout).at(index.column());
    // Alignment is answered before the display-role check, because it is asked with its own role.
    if (role == Qt::TextAlignmentRole && isAmount(c))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const AccountMovement& m = rowAt(index.row());
    switch (c) {
    case Col::Moment: return m.detayliTarih.shownToSecond();
    case Col::Kind: return m.kind;
    case Col::Type: return m.islemTipi;
    case Col::Note: return m.aciklama;
    case Col::Alacak: return m.alacak.toText();
    case Col::Borc: return m.borc.toText();
    case Col::Bakiye: return m.bakiye.toText();
    case Col::SatisNo: return m.satisNo;
    }
    return {};
}

QVariant MovementListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    // value() gives an empty string for a section beyond the titles.
    return titles(m_layout).value(section);
}
