#pragma once

#include <QWidget>

struct AppContext;
class FileOpener;
class QComboBox;
class QDateEdit;
class QTableWidget;

// "İŞLEM GÜNLÜĞÜ": the manager's list of recorded actions, filtered by date
// range, operator and action, printed on A4 or exported as a sheet. It only
// reads: no entry is edited or deleted.
class TFormIslemGunlugu : public QWidget {
    Q_OBJECT
public:
    explicit TFormIslemGunlugu(AppContext& ctx, FileOpener* opener = nullptr, QWidget* parent = nullptr);
    ~TFormIslemGunlugu() override;

private:
    void list();
    void print();
    void exportSheet();

    AppContext& m_ctx;
    FileOpener* m_opener = nullptr;
    std::unique_ptr<FileOpener> m_ownOpener;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_operator = nullptr;
    QComboBox* m_action = nullptr;
    QTableWidget* m_grid = nullptr;
};
