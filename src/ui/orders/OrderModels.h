/*
 * Declares the two table models used by the order windows. OrderTableModel holds a list of orders
 * and adds lookups by row (at) and by receipt number (rowOf). OrderLinesModel holds the lines of
 * one order. Both reuse QAbstractTableModel's constructors and get their data only through
 * setOrders or setLines. The accessors return references to the stored lists.
 */
#pragma once

#include "orders/ServiceOrder.h"

#include <QAbstractTableModel>

// Grid "İşleme Ait Fişler": one row per order.
class OrderTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setOrders(const QList<ServiceOrder>& orders);
    const QList<ServiceOrder>& orders() const { return m_orders; }
    // Returns null when the row is outside the list.
    const ServiceOrder* at(int row) const;
    // Returns the row of the first order with that number, or -1 when none has it.
    int rowOf(int hizmetNo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QList<ServiceOrder> m_orders;
};

// Grid "Fiş İçeriği": the lines of the current order.
class OrderLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(const QList<ServiceOrderLine>& lines);
    const QList<ServiceOrderLine>& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QList<ServiceOrderLine> m_lines;
};
