#pragma once

#include "admin/RightsGate.h"

#include <QList>
#include <QWidget>

struct AppContext;
class QLineEdit;
class QTableWidget;
class QTabWidget;

// "İşlem Şablon Ayarları": the four operation templates, one tab each.
// A double tap on the catalogue ("İŞLEMLER") adds the operation to the
// template, a double tap on the template ("ŞABLON İŞLEMİ") removes the row,
// Enter in "Şablon Buton Adı : " names the template's button. Whoever
// opened the window captions the intake's template buttons again when it
// closes.
class TFormHizmetSablon : public QWidget {
    Q_OBJECT
public:
    explicit TFormHizmetSablon(AppContext& ctx, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    QTableWidget* catalogueGrid(int n) const { return m_pages.at(n - 1).catalogue; }
    QTableWidget* templateGrid(int n) const { return m_pages.at(n - 1).rows; }
    QLineEdit* nameField(int n) const { return m_pages.at(n - 1).name; }

    void addOperation(int n, int catalogueRow);
    void removeRow(int n, int templateRow);
    void rename(int n);

private:
    struct Page {
        QTableWidget* catalogue = nullptr;
        QTableWidget* rows = nullptr;
        QLineEdit* name = nullptr;
    };
    QWidget* buildPage(int n);
    // The tab's caption and both grids; the name field too when fillName.
    void showTemplate(int n, bool fillName);

    AppContext& m_ctx;
    RightsGate::KeptApproval m_approval; // the changes name the manager who let the window open
    QTabWidget* m_tabs = nullptr;
    QList<Page> m_pages;
};
