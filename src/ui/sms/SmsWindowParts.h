#pragma once

#include <QString>

#include <functional>

struct AppContext;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
class SmsClient;
class TouchButton;

// What the SMS windows (settings with the bulk send, receipts' bulk send) share.
namespace SmsWindowParts {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The window's name and caption, its themed background; the type grows with
// a wide screen (12 pt up to 1280 pixels), sizes only.
void setupWindow(QWidget* window, const QString& objectName, const QString& title);

// Labels in the theme's roles.
QLabel* caption(const QString& text);
QLabel* hint(const QString& text);
QLabel* title(const QString& text);

struct SearchRow {
    QLineEdit* field;
    TouchButton* clear; // "Temizle"
};
// The caption, the search field and "Temizle" in a row under the column.
SearchRow addSearchRow(QBoxLayout* column, const QString& label, const char* fieldName, const char* clearName);

// Sends through an SMS client of the shop's account, the window showing it is busy.
void sendWith(AppContext& ctx, QWidget* window, const std::function<void(SmsClient&)>& send);

} // namespace SmsWindowParts
