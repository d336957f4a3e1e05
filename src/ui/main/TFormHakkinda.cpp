/*
 * Builds the about window as a column: logo, title, a thanks line and the version, then a row of
 * three support buttons and an OK button that closes the window. Each support button ends in
 * open(), which reads the links from the database at the moment of the press, reports a link that
 * is not set, and hands the target to the Launcher given at construction. Tests can therefore pass
 * their own program starter and address opener in place of the system ones.
 */
#include "TFormHakkinda.h"

#include "AppContext.h"
#include "Themes.h"
#include "app/StartupSteps.h"
#include "common/Messages.h"
#include "update/SupportLinks.h"
#include "update/UpdateTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QUrl>
#include <QVBoxLayout>

TFormHakkinda::Launcher TFormHakkinda::Launcher::system()
{
    // startDetached with an empty argument list runs the program outside this process.
    // fromUserInput turns a bare address typed without a scheme into a URL the desktop can open.
    return {[](const QString& program) { return QProcess::startDetached(program, {}); },
            [](const QString& address) { return QDesktopServices::openUrl(QUrl::fromUserInput(address)); }};
}

TFormHakkinda::TFormHakkinda(AppContext& ctx, Launcher launcher, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_launcher(std::move(launcher))
{
    setObjectName(QStringLiteral("TFormHakkinda"));
    setWindowTitle(StartupSteps::AppTitle);
    auto* v = new QVBoxLayout(this);
    v->setSpacing(12);
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(Themes::logoResource()).scaledToHeight(96, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    v->addWidget(logo);
    auto* title = new QLabel(StartupSteps::AppTitle, this);
    title->setObjectName(QStringLiteral("lblBaslik"));
    title->setAlignment(Qt::AlignCenter);
    TouchStyle::markLabel(title, "title");
    QFont tf = title->font();
    tf.setPointSize(18);
    tf.setBold(true);
    title->setFont(tf);
    v->addWidget(title);
    auto* thanks = new QLabel(QStringLiteral("Bizi tercih ettiğiniz için teşekkürler..."), this);
    thanks->setObjectName(QStringLiteral("lblTesekkur"));
    thanks->setAlignment(Qt::AlignCenter);
    v->addWidget(thanks);
    auto* version = new QLabel(QStringLiteral("Sürüm %1").arg(UpdateTexts::CurrentVersion), this);
    version->setAlignment(Qt::AlignCenter);
    TouchStyle::markLabel(version, "hint");
    v->addWidget(version);

    auto* links = new QHBoxLayout;
    // Each button passes a fixed index to open(): 0 for remote support, 1 for chat, 2 for the
    // review page. The lambda captures the layout by reference and is only called while the
    // constructor runs.
    auto link = [&](const QString& caption, const char* name, int which) {
        auto* b = new TouchButton(caption, this, ButtonRole::Navigation);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(72);
        links->addWidget(b);
        ActionGuard::on(b, &QPushButton::clicked, this, ctx.messages, [this, which] { open(which); });
        return b;
    };
    m_remote = link(QStringLiteral("UZAKTAN\r\nBAĞLANTI"), "btnUzaktanBaglanti", 0);
    m_chat = link(QStringLiteral("WHATSAPP\r\nİLETİŞİM"), "btnWhatsapp", 1);
    m_review = link(QStringLiteral("BİZE YORUM\r\nYAPIN"), "btnYorum", 2);
    v->addLayout(links);
    auto* ok = new TouchButton(QStringLiteral("TAMAM"), this, ButtonRole::Confirm);
    ok->setObjectName(QStringLiteral("btnTamam"));
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    v->addWidget(ok);
}

void TFormHakkinda::open(int which)
{
    // The links are read again on every press, so a change to the caption record takes effect
    // without reopening the window.
    const SupportLinks links = SupportLinks::read(m_ctx.db);
    const QString target = which == 0 ? links.remoteSupport : which == 1 ? links.chat : links.review;
    if (target.isEmpty()) {
        m_ctx.messages.info(which == 0   ? SupportLinks::RemoteSupportMissing
                            : which == 1 ? SupportLinks::ChatMissing
                                         : SupportLinks::ReviewMissing);
        return;
    }
    // Only index 0 starts a program; 1 and 2 are opened as addresses. When the launcher returns
    // false, the target is appended to the failure text so the operator sees what was tried.
    const bool started = which == 0 ? m_launcher.startProgram(target) : m_launcher.openAddress(target);
    if (!started)
        m_ctx.messages.info(SupportLinks::StartFailed + target);
}
