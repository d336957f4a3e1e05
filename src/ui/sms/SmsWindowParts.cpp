/*
 * Helpers shared by the SMS windows. setupWindow names and themes a window, and the label helpers
 * tag new labels with a theme role. addSearchRow lays out a captioned search field with its clear
 * button, and sendWith runs one send with a busy indicator on a given window. The labels and row
 * widgets are created without parents and pass to the layouts they are added to.
 */
#include "SmsWindowParts.h"

#include "SmsBusyIndicator.h"
#include "AppContext.h"
#include "sms/Connectivity.h"
#include "sms/SmsClient.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace SmsWindowParts {

void setupWindow(QWidget* window, const QString& objectName, const QString& title)
{
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    window->setAttribute(Qt::WA_StyledBackground);
    window->setProperty("pencere", true);
    // The base type size is 12 times the window's scale against 1280 pixels, rounded; a scale of
    // 1.5 gives 18.
    window->setStyleSheet(TouchStyle::windowSheet(qRound(12 * TouchStyle::screenScale(window, 1280))));
}

namespace {

QLabel* marked(const QString& text, const char* role)
{
    auto* l = new QLabel(text);
    TouchStyle::markLabel(l, role);
    return l;
}

} // namespace

QLabel* caption(const QString& text)
{
    return marked(text, "caption");
}

QLabel* hint(const QString& text)
{
    return marked(text, "hint");
}

QLabel* title(const QString& text)
{
    return marked(text, "title");
}

SearchRow addSearchRow(QBoxLayout* column, const QString& label, const char* fieldName, const char* clearName)
{
    auto* row = new QHBoxLayout;
    row->addWidget(caption(label));
    auto* e = named(new QLineEdit, fieldName);
    e->setMinimumHeight(TouchMetrics::MinimumTarget);
    // Stretch 1 gives the field all the spare width, so the caption and the button keep their
    // natural sizes.
    row->addWidget(e, 1);
    auto* clear = named(new TouchButton(QStringLiteral("Temizle")), clearName);
    row->addWidget(clear);
    column->addLayout(row);
    // Both widgets are returned so the caller can wire the search and the clear button itself.
    return {e, clear};
}

void sendWith(AppContext& ctx, QWidget* window, const std::function<void(SmsClient&)>& send)
{
    // The indicator lives until send returns. Unlike the order sender's withClient, nothing here
    // shows an outcome; that is left to the callback.
    SmsBusyIndicator busy(window);
    SmsClient client(ctx.db, ctx.settings, ctx.connectivity ? *ctx.connectivity : Connectivity::system(), &busy);
    send(client);
}

} // namespace SmsWindowParts
