#include "KeepOnScreen.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

void KeepOnScreen::watch(QWidget *window)
{
    window->installEventFilter(this);
}

bool KeepOnScreen::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = qobject_cast<QWidget *>(watched);
    if (event->type() != QEvent::Show || !window || !window->isWindow() || !window->screen())
        return QObject::eventFilter(watched, event);
    // By the time it is shown the window has its real size. Its top left
    // corner goes back just far enough for the rest to fit; a window larger
    // than the screen keeps its title bar in sight.
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int left = qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width()));
    const int top = qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        window->move(left, top);
    return QObject::eventFilter(watched, event);
}
