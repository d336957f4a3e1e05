#pragma once

#include <QWidget>

struct AppContext;
class QTableView;
class SalesListModel;

// "FİŞ LISTESİ": the recorded sales, newest number first; shows or prints
// the chosen or the last receipt in the retroactive receipt layout.
class TFormFIS_LISTESI : public QWidget {
    Q_OBJECT
public:
    explicit TFormFIS_LISTESI(AppContext& ctx, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    SalesListModel& model() const { return *m_model; }

    // "SEÇİLİ FİŞİ" / "GÖSTER", "SEÇİLİ FİŞİ" / "DİREKT YAZDIR", "SON FİŞİ YAZDIR".
    void showSelected();
    void printSelected();
    void printLast();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void output(int row, bool preview);

    AppContext& m_ctx;
    QTableView* m_grid = nullptr;
    SalesListModel* m_model = nullptr;
};
