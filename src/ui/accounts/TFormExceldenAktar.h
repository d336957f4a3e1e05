#pragma once

#include "accounts/CustomerImport.h"

#include <QDialog>
#include <functional>

struct AppContext;
class QLabel;
class QTableView;
class QAbstractTableModel;

// "Excel'den Aktar": reads customers (name, mobile number) from the sheet
// "Sayfa1" of a workbook, checks every row, then adds or updates them by
// phone number. While it is open the chooser is disabled.
class TFormExceldenAktar : public QDialog {
    Q_OBJECT
public:
    explicit TFormExceldenAktar(AppContext& ctx, QWidget* parent = nullptr);

    // "(*.xls)": the file dialog, then checkFile.
    void chooseFile();
    // Reads and checks a file; it stays open (its rows shown) when it
    // passes. False when refused.
    bool checkFile(const QString& path);
    // "Excel'i Veritabanına Yükle / Güncelle".
    void importRows();
    void showInstructions();

    int rowCount() const;
    QLabel* countLabel() const { return m_count; }
    QTableView* grid() const { return m_grid; }

    // Replaces the file dialog (tests).
    void setFilePicker(std::function<QString()> picker) { m_picker = std::move(picker); }

Q_SIGNALS:
    // The customers were written.
    void imported();

private:
    void showLines(const QList<CustomerImport::Line>& lines);
    void fitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppContext& m_ctx;
    bool m_open = false;
    QList<CustomerImport::Line> m_lines;
    QLabel* m_count;
    QTableView* m_grid;
    QAbstractTableModel* m_model;
    std::function<QString()> m_picker;
};
