#pragma once

#include <QMessageBox>

// An error box that stays beside the windows while the operator goes on
// typing: it opens without taking the keys where the platform allows it,
// and should it be activated all the same (a click, a platform that
// activates every new window), the keys typed into it go on to the widget
// of its parent window that had them. Only the mouse closes it.
class AsideBox : public QMessageBox {
public:
    explicit AsideBox(QWidget *parent);

    void tell(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool passKeysOn(QEvent *event);
};
