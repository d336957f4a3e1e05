#pragma once

#include <QDialog>
#include <functional>
#include <memory>

struct AppContext;
class FileOpener;
class TFormExceldenAktar;

// The finance list's spreadsheet chooser: customers out to a new workbook,
// customers in from a workbook, or close. While it is open its opener is
// disabled.
class TFormExcelSec : public QDialog {
    Q_OBJECT
public:
    // onImported runs after an import wrote the customers (the opener
    // reloads its list). opener: the program the export opens in (null: the
    // desktop's default).
    TFormExcelSec(AppContext& ctx, std::function<void()> onImported, FileOpener* opener = nullptr,
                  QWidget* parent = nullptr);
    ~TFormExcelSec() override;

    // "DIŞARI AKTAR": returns the saved path (empty when nothing was saved).
    QString exportCustomers();
    // "İÇERİ AKTAR".
    TFormExceldenAktar* openImport();

private:
    AppContext& m_ctx;
    std::function<void()> m_onImported;
    FileOpener* m_opener;
    std::unique_ptr<FileOpener> m_desktop;
};

// The finance list's "EXCEL": opens the chooser over `parent`.
TFormExcelSec* openCustomerSpreadsheets(AppContext& ctx, QWidget* parent, std::function<void()> onImported);
