/*
 * Shows core prompt requests as QMessageBox dialogs and maps the button pressed back to a core
 * answer. Show first checks the calling thread; from a worker it calls itself again on the
 * application's thread with a blocking queued call, so the box always runs on the user-interface
 * thread. The box is parented to the window given at construction or through SetParent, otherwise
 * to whichever window is active.
 */
#include "gui/app/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace gui {

using core::PromptAnswer;
using core::PromptButtons;
using core::PromptIcon;

namespace {

QMessageBox::Icon ToIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    // None, and any value outside the listed cases, gives a box without an icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToButton(PromptAnswer a) {
    switch (a) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

} // namespace

PromptAnswer QtPrompter::Show(const core::PromptRequest& request) {
    // A box raised on a worker (backup, restore) is shown by the user-interface thread; the worker
    // waits until it is closed.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // Stays Cancel if the queued call does not run.
        PromptAnswer answer = PromptAnswer::Cancel;
        // The blocking connection waits until the lambda has finished, so capturing request and
        // answer by reference holds for the whole call; the nested Show then takes the on-thread
        // path.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this, &request, &answer] { answer = Show(request); },
            Qt::BlockingQueuedConnection);
        return answer;
    }
    // Any PromptButtons value other than OkCancel or YesNo gives a single OK button.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (request.buttons == PromptButtons::OkCancel)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if (request.buttons == PromptButtons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    QWidget* parent = parent_ ? parent_ : QApplication::activeWindow();
    QMessageBox box(ToIcon(request.icon), QString::fromStdString(request.title),
                    QString::fromStdString(request.text), buttons, parent);
    box.setDefaultButton(ToButton(request.defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    // Cancel, Escape and the title-bar close land here: a Yes/No box closed from its title bar
    // answers No, any other box answers Cancel.
    default:
        return request.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
}

} // namespace gui
