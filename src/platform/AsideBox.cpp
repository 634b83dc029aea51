/*
 * Shows a non-modal error box and, through a filter on the whole application, hands key events
 * aimed at it to the parent window's focus widget. Without a visible parent window the box handles
 * its own keys.
 */
#include "AsideBox.h"

#include <QApplication>
#include <QKeyEvent>

AsideBox::AsideBox(QWidget *parent) : QMessageBox(parent)
{
    setIcon(QMessageBox::Critical);
    setStandardButtons(QMessageBox::Ok);
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    // The keys of a button reach the application's filters first.
    qApp->installEventFilter(this);
}

void AsideBox::tell(const QString &text)
{
    setText(text);
    show();
    raise();
}

bool AsideBox::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->window() == this && passKeysOn(event))
        return true;
    return QMessageBox::eventFilter(watched, event);
}

bool AsideBox::passKeysOn(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return false;
    // The override is swallowed here and not passed on; only the press and the release are resent.
    if (type == QEvent::ShortcutOverride)
        return true;
    QWidget *target = owner->focusWidget() ? owner->focusWidget() : owner;
    owner->activateWindow();
    target->setFocus();
    const auto *key = static_cast<QKeyEvent *>(event);
    QKeyEvent copy(type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    // The copy's target belongs to the parent window, so the filter lets it through instead of
    // forwarding it again.
    QCoreApplication::sendEvent(target, &copy);
    return true;
}
