#pragma once

#include "WorkingList.h"

#include <QAbstractTableModel>

// The intake working list as the panel's grid shows it: "İşlem Adı",
// "Miktar", "Fiyat", "Tutar", amounts right-aligned in the amount format.
// The session fills it after every change of the list.
class WorkingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Amount, Price, Total, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setLines(const QList<WorkingLine>& lines);
    const QList<WorkingLine>& lines() const { return m_lines; }
    // The line at a row; none outside the list.
    std::optional<WorkingLine> line(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<WorkingLine> m_lines;
};
