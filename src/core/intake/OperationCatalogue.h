#pragma once

#include "WorkingList.h"
#include "admin/Operator.h"
#include "common/AmountText.h"
#include "common/Outcome.h"

#include <QAbstractTableModel>
#include <QString>

class Database;

// The operation catalogue YapilacakIslemler as its editor changes it: new
// operations, in-place changes of order, name and price, and deletion.
// A name is stored in capitals; every name is there once.
namespace OperationCatalogue {

inline const QString NameEmpty = QStringLiteral("İşlem adı boş olamaz.");
inline const QString PriceEmpty = QStringLiteral("İşlem fiyatı boş olamaz.");
inline const QString NameTaken = QStringLiteral("Bu işlem zaten kayıtlı.");
inline const QString OrderNotNumber = QStringLiteral("İşlem sırası geçerli bir sayı değil.");

// What the editor typed for a new operation.
struct NewOperation {
    QString name;
    QString order; // "İşlem Sırası :"; empty: after the last one
    AmountInput price; // "İşlem Fiyatı :"
    bool keepsRemaining = false; // "Kalan Miktardan düşme": IslemicinFindikMiktari 0
};

// The field a refusal concerns.
enum class Field { None, Name, Order, Price };

// Done, or refused with the field to correct.
using Outcome = ::Outcome<Field>;

// "KAYDET": appends the operation, or says why not (nothing written).
Outcome add(Database& db, const NewOperation& op);
void remove(Database& db, qint64 no);
// In-place changes of one record.
Outcome setOrder(Database& db, qint64 no, const QString& typed);
Outcome setName(Database& db, qint64 no, const QString& typed);
Outcome setPrice(Database& db, qint64 no, const AmountInput& typed);

} // namespace OperationCatalogue

// The catalogue in "[Sira] ASC" order as the editor's grid shows it:
// "Sıra", "Yapılacak Işlem Adı", "Fiyat", editable in place. A change the
// rules refuse is not written; change() says why.
class OperationCatalogueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Order, Name, Price, ColumnCount };

    explicit OperationCatalogueModel(Database& db, QObject* parent = nullptr);
    void reload();
    std::optional<Operation> operation(int row) const;
    // A value typed into a cell: written and shown as written, or refused
    // (nothing written) with the reason.
    OperationCatalogue::Outcome change(const QModelIndex& index, const QString& typed);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // change(), for views that only ask whether it was written.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Database& m_db;
    // The manager who approved opening the editor (nobody when none did):
    // the changes made in the grid name that manager on the record.
    Operator m_approver;
    QList<Operation> m_ops;
};
