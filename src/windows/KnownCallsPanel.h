#pragma once

#include "check/PartialCheck.h"

#include <QRect>
#include <QWidget>

class CallCheck;
class LogGrid;
class LogSession;

// The "Indicatifs connus" panel under the grid: while a call is typed, the
// known calls holding it and, on a second line, those one character away.
// It is advice only: it changes nothing, except that a double-click on a
// call types that call into the call cell.
class KnownCallsPanel : public QWidget {
    Q_OBJECT
public:
    KnownCallsPanel(CallCheck &check, LogSession &session, LogGrid &grid, QWidget *parent = nullptr);

    // What the panel shows, as read by the operator.
    QStringList shownCalls() const;
    QStringList shownNearCalls() const;
    QString moreText() const { return m_moreText; }
    QString note() const { return m_note; }
    bool isShownWorked(const QString &call) const;
    // Where a shown call is drawn (empty when it is not).
    QRect rectOf(const QString &call) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Chip {
        KnownCall call;
        QRect rect;
        bool nearLine;
    };

    void refresh(bool lookUp);
    const Chip *chipOf(const QString &call) const;
    void layOut();
    int layOutLine(const QVector<KnownCall> &calls, int top, bool nearLine, int reserved);
    QFont chipFont(CallSource source) const;
    // By value: typing refreshes the panel, which drops its chips.
    // The call by value: typing refreshes the panel, which drops its chips.
    void typeCall(QString call);

    CallCheck &m_check;
    LogSession &m_session;
    LogGrid &m_grid;
    int m_row = -1;
    bool m_looking = false;
    CallCheckResult m_result;
    QString m_note;
    QVector<Chip> m_chips;
    QString m_moreText;
    QRect m_moreRect;
};

inline const QString kKnownCallsTitle = QStringLiteral("Indicatifs connus");
inline const QString kNearCallsTitle = QStringLiteral("N+1");
