#include "TFormURUN_LISTESI2.h"

#include "main/AppContext.h"
#include "retail/ProductListModel.h"
#include "retail/RetailTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/PickerParts.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

TFormURUN_LISTESI2::TFormURUN_LISTESI2(AppContext& ctx, int quickButton, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_quickButton(quickButton)
{
    setObjectName(QStringLiteral("TFormURUN_LISTESI2"));
    setWindowTitle(RetailTexts::PickerCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    QFont big = font();
    big.setPointSize(13);
    setFont(big);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(RetailTexts::PickerTitle, this);
    title->setObjectName(QStringLiteral("baslik"));
    title->setAlignment(Qt::AlignCenter);
    QFont tf = title->font();
    tf.setPointSize(18);
    tf.setBold(true);
    title->setFont(tf);
    layout->addWidget(title);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Ürün Adı"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EditUrunAdi"));
    m_name->setMinimumHeight(56);
    top->addWidget(m_name, 1);
    auto* clear = new TouchButton(QStringLiteral("TEMİZLE"), this, QStringLiteral("iptal"));
    clear->setObjectName(QStringLiteral("btnTemizle"));
    auto* keyboard = new TouchButton(QStringLiteral("KLAVYE"), this, QStringLiteral("gezinme"));
    keyboard->setObjectName(QStringLiteral("btnKlavye"));
    top->addWidget(clear);
    top->addWidget(keyboard);
    layout->addLayout(top);

    m_model = new ProductListModel(ctx.db, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    TouchStyle::setupGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(m_grid, 1);

    const auto [pick, close] = PickerParts::addFooter(layout, this);

    Messages& msg = ctx.messages;
    ActionGuard::on(m_name, &QLineEdit::textChanged, this, msg, [this](const QString& t) {
        if (m_name->hasFocus() || t.isEmpty())
            search(t);
    });
    ActionGuard::on(m_name, &QLineEdit::returnPressed, this, msg, [this] { search(m_name->text()); });
    ActionGuard::on(clear, &QPushButton::clicked, this, msg, [this] {
        m_name->blockSignals(true);
        m_name->clear();
        m_name->blockSignals(false);
        search(QString());
    });
    ActionGuard::on(keyboard, &QPushButton::clicked, this, msg, [this] {
        ScreenKeyboard::open(this, ScreenKeyboard::mode(ScreenKeyboard::UrunListesi, m_name, [this] {
                                 ActionGuard::run(m_ctx.messages, [this] { search(m_name->text()); });
                             }));
    });
    ActionGuard::on(pick, &QPushButton::clicked, this, msg, [this] { pickRow(m_grid->currentIndex().row()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ActionGuard::on(m_grid, &QTableView::doubleClicked, this, msg, [this](const QModelIndex& i) { pickRow(i.row()); });
    m_name->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);

    ActionGuard::run(msg, [this] { search(QString()); });
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        resize(std::min(1000, a.width() - 40), std::min(680, a.height() - 60));
    }
    m_name->setFocus();
}

int TFormURUN_LISTESI2::rowCount() const
{
    return m_model->rowCount();
}

void TFormURUN_LISTESI2::search(const QString& text)
{
    m_model->setSearch(text.trimmed());
    if (rowCount() > 0)
        m_grid->selectRow(0);
}

void TFormURUN_LISTESI2::pickRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const Product p = m_model->product(row);
    accept();
    Q_EMIT productPicked(p, m_quickButton);
}

void TFormURUN_LISTESI2::fitColumns()
{
    const int w = m_grid->viewport()->width();
    const double share[] = {20, 38, 12, 15, 15};
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, int(w * share[c] / 100));
}

bool TFormURUN_LISTESI2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == m_name && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        PickerParts::enterGrid(m_grid);
        return true;
    }
    // The wheel moves the current row, a line per notch step.
    if (watched == m_grid->viewport() && event->type() == QEvent::Wheel) {
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        if (notches != 0 && rowCount() > 0) {
            const int step = QApplication::wheelScrollLines();
            const int row = std::clamp(m_grid->currentIndex().row() - notches * step, 0, rowCount() - 1);
            m_grid->selectRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
