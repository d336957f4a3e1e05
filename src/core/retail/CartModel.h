/*
 * Declares the grid model over the cart lines. lines() hands out the held list by reference, so
 * callers read exactly what the grid shows; changes must go through setLines, append, replace and
 * removeLine so that views are told.
 */
#pragma once

#include "Cart.h"

#include <QAbstractTableModel>

// The cart for a grid: "S.No", "Stok Adı", "Miktar", "Fiyat", "Tutar".
class CartModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CartModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setLines(QList<CartLine> lines);
    void append(const CartLine& line);
    void replace(int row, const CartLine& line);
    void removeLine(int row);
    const QList<CartLine>& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QList<CartLine> m_lines;
};
