/*
 * Shows modal message boxes in front of the window WindowStacking picks, with Turkish buttons and
 * the program's title whenever no title is given.
 */
#include "MessageBoxes.h"

#include "WindowStacking.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
const QString AppTitle = QStringLiteral("KALVERO OTOMASYON PROGRAMI");
}

void MessageBoxes::info(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(WindowStacking::askingWindow(m_parent));
    box.setWindowTitle(title.isEmpty() ? AppTitle : title);
    // Texts are shown as they are: one from a server never turns into markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon == Icon::Warning ? QMessageBox::Warning
                : icon == Icon::Error ? QMessageBox::Critical
                                      : QMessageBox::Information);
    box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.exec();
}

bool MessageBoxes::ask(const QString& text, const QString& title)
{
    QMessageBox box(WindowStacking::askingWindow(m_parent));
    box.setWindowTitle(title.isEmpty() ? AppTitle : title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    // "Hayır" is the default, so Enter alone does not confirm.
    box.setDefaultButton(no);
    box.exec();
    // A box closed without pressing "Evet" (Escape or the close button) answers false.
    return box.clickedButton() == yes;
}
