/*
 * Counts nested begin/end pairs from the SMS client. Each begin pushes a wait cursor and each end
 * pops one. The wait window and the disabled owner belong to the first one-to-many begin and are
 * undone only when the count returns to zero.
 */
#include "SmsBusyIndicator.h"

#include "SmsWaitWindow.h"
#include "widgets/WindowStacking.h"

#include <QApplication>

SmsBusyIndicator::SmsBusyIndicator(QWidget* owner) : m_owner(owner) {}

SmsBusyIndicator::~SmsBusyIndicator()
{
    // Unwinds every begin still open, so the cursor stack and the owner are restored even when a
    // send leaves early.
    while (m_depth > 0)
        end();
}

void SmsBusyIndicator::begin(Kind kind)
{
    ++m_depth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A later one-to-many begin reuses the window already shown.
    if (kind != Kind::OneToMany || m_wait)
        return;
    // An owner that was already disabled is left alone, so end will not enable it.
    if (m_owner && m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_ownerDisabled = true;
    }
    m_wait = std::make_unique<SmsWaitWindow>(m_owner ? m_owner->screen() : nullptr);
    // In front of the window that sends, whatever the window manager does.
    WindowStacking::keepAbove(m_wait.get(), m_owner);
    m_wait->show();
    m_wait->raise();
}

void SmsBusyIndicator::end()
{
    // An extra end is ignored, keeping the depth from going below zero.
    if (m_depth == 0)
        return;
    --m_depth;
    QApplication::restoreOverrideCursor();
    if (m_depth > 0)
        return;
    m_wait.reset();
    // m_owner is a QPointer, so an owner destroyed meanwhile reads as null and is skipped.
    if (m_ownerDisabled && m_owner)
        m_owner->setEnabled(true);
    m_ownerDisabled = false;
}
