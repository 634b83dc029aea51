#pragma once

#include <QObject>

class QWidget;

// Keeps the windows it watches inside the screen they open on. A first place
// is given before the window knows its size (a dialog grows to what its
// layout needs when shown), and a place remembered from a larger screen may
// lie beyond this one: either way "OK" and "Annuler" must stay in reach.
// A window already on the screen is left where it is.
class KeepOnScreen : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
