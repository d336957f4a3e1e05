/*
 * Builds and manages a single on-screen keyboard window. open and openFree first close any
 * keyboard tracked by open_(), then create a KeyboardWindow and record it there. In a mode, each
 * key press goes through a KeyboardBuffer and the whole buffer is written into the target field,
 * while the caller window stays disabled until the keyboard closes. In free mode, each key is sent
 * as a synthetic key press and release to whatever widget has focus in the caller window. The
 * window watches its caller and closes when the caller closes, hides or is being deleted, and
 * addToFileDialogs installs one application-wide filter that gives each file dialog the free-mode
 * button.
 */
#include "ScreenKeyboard.h"

#include "ButtonRole.h"
#include "TouchButton.h"
#include "WindowStacking.h"
#include "common/KeyboardBuffer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// "POS KLAVYE": borderless, on top, along the bottom of the screen.
class KeyboardWindow : public QWidget {
public:
    // mode null: free mode, typing into the caller's focused field.
    KeyboardWindow(QWidget* caller, const ScreenKeyboard::Mode* mode)
        : QWidget(nullptr,
                  Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
          m_caller(caller->window()), m_free(!mode), m_buffer(mode && mode->digitsOnly)
    {
        // The mode is copied because open takes it by reference, and the keyboard keeps using its
        // target and callbacks long after that call returns.
        if (mode)
            m_mode = *mode;
        setObjectName(QStringLiteral("TFormKlavye"));
        setWindowTitle(QStringLiteral("POS KLAVYE"));
        // With this attribute the window is deleted once closed, and the QPointer in open_() then
        // reads null.
        setAttribute(Qt::WA_DeleteOnClose);
        // Together with WindowDoesNotAcceptFocus and NoFocus, this leaves the focus in the
        // caller's field, which free mode types into.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);

        // Falls back to the primary screen, and then to a 1024x768 area when no screen is known at
        // all.
        const QScreen* screen = m_caller->screen() ? m_caller->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        // Drawn for 1000 pixels. Up to 1280 pixels it spans the screen's
        // width; on a wider screen it takes a little under half of it, on
        // the side away from the field it types into, so the field, a cart
        // and its total and payment buttons beside it stay in view.
        const bool wide = area.width() > 1280;
        // On a 1920-pixel screen the width is 1920*47/100 = 902, the scale is 0.902 and the font
        // is about 11.7 pt; on a 1024-pixel screen the width is 1024 and the scale is 1.024.
        const int width = wide ? area.width() * 47 / 100 : area.width();
        const double scale = width / 1000.0;
        QFont f = font();
        f.setPointSizeF(13 * scale);
        f.setBold(true);
        setFont(f);
        build(scale);
        // The height is 330*scale, capped at half the screen but never below what the built layout
        // needs; on a 1024x768 screen that is min(337, 384) = 337.
        const int height = std::max(std::min(int(330 * scale), area.height() / 2), minimumSizeHint().height());
        int x = area.x();
        if (wide) {
            // With no target and no focused widget, the screen's centre is used, which leaves the
            // keyboard on the left; a field left of centre moves the keyboard to the right edge.
            const QWidget* field = mode && mode->target ? mode->target : m_caller->focusWidget();
            const int fieldX = field ? field->mapToGlobal(field->rect().center()).x() : area.center().x();
            if (fieldX < area.center().x())
                x = area.x() + area.width() - width;
        }
        // The keyboard sits flush with the bottom edge of the screen.
        setGeometry(x, area.y() + area.height() - height, width, height);

        // One keyboard per caller window at a time; it goes with its caller.
        m_caller->installEventFilter(this);
        // Only mode openings disable the caller; closeEvent enables it again.
        if (!m_free)
            m_caller->setEnabled(false);
        WindowStacking::keepAbove(this, m_caller);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // If the caller closes, hides or is about to be deleted, the keyboard closes too;
        // m_callerLeaving keeps onClose from running for a caller that is going away.
        if (watched == m_caller && (event->type() == QEvent::Close || event->type() == QEvent::Hide
                                    || event->type() == QEvent::DeferredDelete)) {
            m_callerLeaving = true;
            close();
        }
        return QWidget::eventFilter(watched, event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // Close can be requested several times (by the caller's events, the KAPAT key or
        // closeOpen); this flag makes the restore and onClose run only once.
        if (!m_closed) {
            m_closed = true;
            // m_caller is a QPointer, so it is null here if the caller was already destroyed.
            if (m_caller) {
                m_caller->removeEventFilter(this);
                if (!m_free)
                    m_caller->setEnabled(true);
            }
            // The caller's close action, once its window is usable again.
            if (m_caller && !m_callerLeaving && m_mode.onClose)
                m_mode.onClose();
        }
        event->accept();
    }

private:
    // Makes one grid key spanning `span` half-key columns; the "tus_" prefix on the object name is
    // later cut off with mid(4) to get back the key's name for the buffer.
    TouchButton* key(const QString& name, const QString& caption, QGridLayout* grid, int row, int col, int span = 1)
    {
        auto* b = new TouchButton(caption, this);
        b->setObjectName(QStringLiteral("tus_") + name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(TouchMetrics::MinimumTarget);
        b->setMinimumWidth(10);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        b->setStyleSheet(QStringLiteral("padding: 0px;"));
        grid->addWidget(b, row, col, 1, span);
        return b;
    }

    void build(double scale)
    {
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(4, 4, 4, 4);
        v->setSpacing(3);
        auto* grid = new QGridLayout;
        grid->setSpacing(3);
        // Rows of 24 half-key columns, so the rows can be staggered.
        int col = 0;
        // Row 0 gives each digit two columns, then SİL takes the next four.
        for (const QString& d : KeyboardBuffer::digits()) {
            m_chars << key(d, d, grid, 0, col, 2);
            col += 2;
        }
        auto* erase = key(QStringLiteral("SIL"), KeyboardBuffer::EraseKey, grid, 0, col, 4);
        ButtonRole::set(erase, ButtonRole::Destructive);
        const QList<QStringList>& rows = KeyboardBuffer::letterRows();
        const QList<QStringList> signsAfter{{}, {}, {QStringLiteral("."), QStringLiteral("-")}};
        for (int r = 0; r < rows.size(); ++r) {
            // Each letter row starts one half-key further right than the row above, which makes
            // the stagger; signsAfter is indexed by row, so '.' and '-' follow only the third
            // letter row.
            col = r;
            for (const QString& l : rows[r] + signsAfter[r]) {
                m_chars << key(l, l, grid, r + 1, col, 2);
                col += 2;
            }
        }
        // In the bottom row, the case key covers columns 0-3, four signs cover 4-11, space covers
        // 12-19 and KAPAT takes the rest up to 24, here 20-23.
        m_case = key(QStringLiteral("HARF"), m_buffer.caseCaption(), grid, 4, 0, 4);
        col = 4;
        for (const QString& s : {QStringLiteral(","), QStringLiteral("+"), QStringLiteral("@"), QStringLiteral("_")}) {
            m_chars << key(s, s, grid, 4, col, 2);
            col += 2;
        }
        auto* space = key(QStringLiteral("BOSLUK"), KeyboardBuffer::SpaceKey, grid, 4, col, 8);
        col += 8;
        auto* close = key(QStringLiteral("KAPAT"), KeyboardBuffer::CloseKey, grid, 4, col, 24 - col);
        ButtonRole::set(close, ButtonRole::Navigation);
        // Equal stretch on every column, together with the Ignored horizontal size policy, lets
        // the spans alone set key widths, whatever the captions are.
        for (int c = 0; c < 24; ++c)
            grid->setColumnStretch(c, 1);
        v->addLayout(grid, 1);

        m_line = new QLineEdit(this);
        m_line->setObjectName(QStringLiteral("EditKlavye"));
        // The echo line only displays the buffer; it takes neither focus nor input.
        m_line->setReadOnly(true);
        m_line->setFocusPolicy(Qt::NoFocus);
        m_line->setMinimumHeight(int(40 * std::max(1.0, scale)));
        v->addWidget(m_line);

        for (TouchButton* b : std::as_const(m_chars)) {
            const QString name = b->objectName().mid(4);
            // Each key's enabled state is set once here from the buffer and is not re-evaluated
            // later, for example after a case toggle.
            b->setEnabled(m_buffer.isEnabled(name));
            connect(b, &QPushButton::clicked, this, [this, name] {
                // The buffer decides whether a press counts; only when it does is the key's
                // caption, in the current case, typed.
                if (m_buffer.press(name))
                    typed(m_buffer.caption(name));
            });
        }
        space->setEnabled(m_buffer.isEnabled(KeyboardBuffer::SpaceKey));
        m_case->setEnabled(!m_buffer.digitsOnly());
        connect(space, &QPushButton::clicked, this, [this] {
            if (m_buffer.space())
                typed(QStringLiteral(" "));
        });
        connect(erase, &QPushButton::clicked, this, [this] {
            if (m_buffer.erase())
                typed(QString());
        });
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        // Switching case relabels the case key and every character key from the buffer's captions,
        // while the key names used for lookup stay unchanged.
        connect(m_case, &QPushButton::clicked, this, [this] {
            m_buffer.toggleCase();
            m_case->setText(TouchButton::displayText(m_buffer.caseCaption()));
            for (TouchButton* b : std::as_const(m_chars))
                b->setText(m_buffer.caption(b->objectName().mid(4)));
        });
    }

    // text: the characters a key typed; empty for "SİL".
    void typed(const QString& text)
    {
        // In free mode the receiving widget is whichever widget has focus in the caller at that
        // moment; the echo line masks its text when that widget, or the mode's target, is a line
        // edit without Normal echo.
        QLineEdit* shownAs = m_mode.target;
        if (m_free) {
            QWidget* into = m_caller ? m_caller->focusWidget() : nullptr;
            shownAs = qobject_cast<QLineEdit*>(into);
            if (into) {
                // An empty text becomes Backspace; otherwise Key_unknown carries the text, which
                // the widget inserts itself. Both press and release are sent, as a real key would
                // send them.
                QKeyEvent press(QEvent::KeyPress, text.isEmpty() ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier,
                                text);
                QKeyEvent release(QEvent::KeyRelease, text.isEmpty() ? Qt::Key_Backspace : Qt::Key_unknown,
                                  Qt::NoModifier, text);
                QCoreApplication::sendEvent(into, &press);
                QCoreApplication::sendEvent(into, &release);
            }
        } else if (m_mode.target) {
            // The whole buffer, through the field's own rules (as typed).
            m_mode.target->selectAll();
            m_mode.target->insert(m_buffer.text());
            if (m_mode.onChange)
                m_mode.onChange(m_buffer.text());
        }
        m_line->setEchoMode(shownAs && shownAs->echoMode() != QLineEdit::Normal ? QLineEdit::Password
                                                                                 : QLineEdit::Normal);
        m_line->setText(m_buffer.text());
    }

    QPointer<QWidget> m_caller;
    bool m_free;
    ScreenKeyboard::Mode m_mode;
    KeyboardBuffer m_buffer;
    QList<TouchButton*> m_chars;
    TouchButton* m_case = nullptr;
    QLineEdit* m_line = nullptr;
    bool m_closed = false;
    bool m_callerLeaving = false;
};

QPointer<KeyboardWindow>& open_()
{
    // Holds the one tracked keyboard; as a QPointer, it reads null once that window is deleted.
    static QPointer<KeyboardWindow> w;
    return w;
}

// One keyboard at a time: the open one closes first.
void closeOpen()
{
    // close runs the old keyboard's closeEvent (which re-enables its caller and runs onClose), and
    // the window is then deleted at once rather than later.
    if (KeyboardWindow* old = open_().data()) {
        old->close();
        delete old;
    }
}

void show(KeyboardWindow* w)
{
    // The window is recorded before it is shown, so current() already returns it.
    open_() = w;
    w->show();
    w->raise();
}

} // namespace

bool ScreenKeyboard::isDigitsOnly(const QString& name)
{
    return name == UrunSatisBarkod || name == UrunKayit2Barkod || name == UrunKayit2Miktar || name == UrunKayit2AFiyat
           || name == UrunKayit2SFiyat1 || name == UrunKayit2SFiyat2;
}

ScreenKeyboard::Mode ScreenKeyboard::mode(const QString& name, QLineEdit* target, std::function<void()> onClose)
{
    Mode m;
    m.name = name;
    m.target = target;
    m.digitsOnly = isDigitsOnly(name);
    m.onClose = std::move(onClose);
    return m;
}

void ScreenKeyboard::open(QWidget* caller, const Mode& mode)
{
    // A null caller opens nothing and leaves any open keyboard in place.
    if (!caller)
        return;
    closeOpen();
    show(new KeyboardWindow(caller, &mode));
}

void ScreenKeyboard::openFree(QWidget* caller)
{
    if (!caller)
        return;
    closeOpen();
    show(new KeyboardWindow(caller, nullptr));
}

QPushButton* ScreenKeyboard::freeButton(QWidget* caller)
{
    // The button is created without a parent for the caller to place; because its click connection
    // has caller as context, the connection ends when the caller is destroyed.
    auto* b = new TouchButton(QStringLiteral("KLAVYE"), nullptr, ButtonRole::Navigation);
    b->setObjectName(QStringLiteral("btnKlavye"));
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, caller, [caller] { openFree(caller); });
    return b;
}

namespace {

// Adds the button when a file dialog first shows.
class FileDialogKeyboard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Only Show events are examined, and every path returns false, so no event is ever stopped
        // here.
        if (e->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        // A dialog that already has the button is skipped, so repeated shows add it only once.
        if (!dialog || dialog->findChild<QPushButton*>(QStringLiteral("btnKlavye")))
            return false;
        // The button goes on a new row spanning all columns, and only when the dialog's layout is
        // a grid; a dialog with any other layout, or none, gets no button.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
            grid->addWidget(ScreenKeyboard::freeButton(dialog), grid->rowCount(), 0, 1, grid->columnCount(),
                            Qt::AlignLeft);
        return false;
    }
};

} // namespace

void ScreenKeyboard::addToFileDialogs()
{
    // The filter is installed once, parented to the application; if no QApplication exists yet,
    // nothing is installed and a later call tries again.
    static FileDialogKeyboard* filter = nullptr;
    if (!filter && qApp) {
        filter = new FileDialogKeyboard(qApp);
        qApp->installEventFilter(filter);
    }
}

QWidget* ScreenKeyboard::current()
{
    return open_().data();
}
