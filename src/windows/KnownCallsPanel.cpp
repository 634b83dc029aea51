/*
 * Shows the calls matching the session's current row as chips on two lines. Signals from the log,
 * the session and the call check lead to refresh, which stores a lookup result and has layOut turn
 * it into chips; painting, double-clicks and the query methods then work from what was stored. A
 * resize places the same result again without a new lookup. A double-click sends the call to the
 * grid as key presses.
 */
#include "KnownCallsPanel.h"

#include "LogGrid.h"
#include "check/CallCheck.h"
#include "entry/LogSession.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kTitleWidth = 150;
constexpr int kLineHeight = 20;
constexpr int kMargin = 4;
constexpr int kChipPadding = 4;
constexpr int kChipSpacing = 4;
// The narrowest a call can be drawn: enough to ask the lookup for.
constexpr int kNarrowestChip = 36;

const QColor kPanelBackground(192, 192, 192);
const QColor kDupeBackground(0, 0, 128);
const QColor kMemberText(0, 0, 160);
const QColor kOtherText(64, 64, 64);

QString moreTextOf(int count)
{
    return count == 1 ? QStringLiteral("+ 1 autre") : QStringLiteral("+ %1 autres").arg(count);
}

}

KnownCallsPanel::KnownCallsPanel(CallCheck &check, LogSession &session, LogGrid &grid, QWidget *parent)
    : QWidget(parent), m_check(check), m_session(session), m_grid(grid)
{
    setObjectName(QStringLiteral("Panel_indicatifs"));
    // Two lines of 20 and a margin of 4 above and below make 48 pixels.
    setFixedHeight(2 * kLineHeight + 2 * kMargin);
    setToolTip(QStringLiteral("Indicatifs connus|Double-clic : recopie l'indicatif dans la grille"));
    setStatusTip(QStringLiteral("Indicatifs connus contenant la saisie (membres, log, autres) et indicatifs "
                                "à un caractère près (N+1). Double-clic : recopie l'indicatif dans la grille."));

    const LogModel &log = session.log();
    // An edit on the cursor's row turns the lookup on even when that row is not the last.
    connect(&log, &LogModel::cellChanged, this, [this](int col, int row) {
        if ((col == ColCall || col == ColBand) && row == m_session.row())
            refresh(true);
    });
    // Another row than the entry row is looked up only once its call is
    // edited: walking through the log stays as quick as ever.
    connect(&session, &LogSession::cursorChanged, this, [this](int row, int) {
        // Moving between columns of the same row keeps the current chips.
        if (row != m_row)
            refresh(row == m_session.log().lastRow());
    });
    // Keeps the present mode, so a row that was not being looked up stays without chips.
    connect(&check, &CallCheck::knownCallsChanged, this, [this] { refresh(m_looking); });
}

void KnownCallsPanel::refresh(bool lookUp)
{
    m_row = m_session.row();
    m_looking = lookUp;
    // A panel 720 pixels wide asks for 20 calls, one under 288 still for 8; layOutLine then cuts
    // the list to what fits.
    const int maxListed = std::max(8, width() / kNarrowestChip);
    m_result = lookUp ? m_check.lookup(m_row, maxListed) : CallCheckResult{};
    m_note = m_check.sourceNote();
    layOut();
    update();
}

void KnownCallsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Measuring and painting both take the font from here, so that a bold call fits the chip sized for
// it.
QFont KnownCallsPanel::chipFont(CallSource source) const
{
    QFont chip = font();
    chip.setBold(source != CallSource::Other);
    return chip;
}

// Places chips from the left and returns how many fit. It stops at the first that does not, even
// if a shorter one follows, so the calls shown are the head of the list and the rest can be
// counted by subtraction.
int KnownCallsPanel::layOutLine(const QVector<KnownCall> &calls, int top, bool nearLine, int reserved)
{
    int x = kTitleWidth;
    const int right = width() - kMargin - reserved;
    int shown = 0;
    for (const KnownCall &call : calls) {
        const int chipWidth = QFontMetrics(chipFont(call.source)).horizontalAdvance(call.call) + 2 * kChipPadding;
        if (x + chipWidth > right)
            break;
        m_chips.append({call, QRect(x, top, chipWidth, kLineHeight - 2), nearLine});
        x += chipWidth + kChipSpacing;
        ++shown;
    }
    return shown;
}

void KnownCallsPanel::layOut()
{
    m_chips.clear();
    m_moreText.clear();
    const int firstTop = kMargin;
    // Room for a five-digit count is kept even when nothing is left out, because the count is
    // known only after the chips are placed.
    const int reserved = QFontMetrics(font()).horizontalAdvance(moreTextOf(99999)) + kChipSpacing;
    const int shown = layOutLine(m_result.calls, firstTop, false, reserved);
    // With 20 calls returned, 5 more counted by the lookup and 12 chips placed, this gives 13.
    const int more = m_result.moreCount + int(m_result.calls.size()) - shown;
    if (more > 0) {
        m_moreText = moreTextOf(more);
        const int x = m_chips.isEmpty() ? kTitleWidth : m_chips.back().rect.right() + kChipSpacing + 2;
        m_moreRect = QRect(x, firstTop, reserved, kLineHeight - 2);
    }
    // Nothing is reserved here: near calls that do not fit are dropped without a count.
    layOutLine(m_result.nearCalls, firstTop + kLineHeight, true, 0);
}

void KnownCallsPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelBackground);
    QFont title = font();
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::black);
    const int textLeft = kMargin + 2;
    painter.drawText(QRect(textLeft, kMargin, kTitleWidth, kLineHeight - 2), Qt::AlignVCenter, kKnownCallsTitle);
    painter.drawText(QRect(textLeft, kMargin + kLineHeight, kTitleWidth, kLineHeight - 2), Qt::AlignVCenter,
                     kNearCallsTitle);

    for (const Chip &chip : m_chips) {
        painter.setFont(chipFont(chip.call.source));
        // A worked call takes these colours whatever its source; only the bold still tells the
        // source.
        if (chip.call.worked) {
            painter.fillRect(chip.rect, kDupeBackground);
            painter.setPen(Qt::white);
        } else {
            painter.fillRect(chip.rect, QColor(255, 251, 240));
            painter.setPen(chip.call.source == CallSource::Member ? kMemberText
                           : chip.call.source == CallSource::Log  ? Qt::black
                                                                  : kOtherText);
        }
        painter.drawText(chip.rect, Qt::AlignCenter, chip.call.call);
    }
    painter.setFont(font());
    painter.setPen(Qt::black);
    if (!m_moreText.isEmpty())
        painter.drawText(m_moreRect, Qt::AlignVCenter, m_moreText);
    if (!m_note.isEmpty()) {
        painter.setPen(QColor(128, 0, 0));
        painter.drawText(rect().adjusted(0, kMargin + kLineHeight, -kMargin - 2, -kMargin),
                         Qt::AlignRight | Qt::AlignVCenter, m_note);
    }
}

void KnownCallsPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    for (const Chip &chip : m_chips) {
        if (chip.rect.contains(event->position().toPoint())) {
            // Return at once: typing rebuilds m_chips, so the loop and its reference are no longer
            // valid afterwards.
            typeCall(chip.call.call);
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void KnownCallsPanel::typeCall(QString call)
{
    // Through the grid's own keys, so that everything typing does happens.
    const int row = m_row;
    // The cursor goes to the call cell before any key, and the cell is emptied so that the call
    // replaces its text instead of adding to it.
    m_session.setCursor(row, ColCall);
    m_session.log().setCell(ColCall, row, QString());
    m_grid.setFocus();
    for (QChar c : call) {
        // Upper-case letters, digits and "/" have the key codes of their characters.
        QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        // sendEvent returns once the key is handled, so the characters arrive in order and the
        // local event outlives its use.
        QCoreApplication::sendEvent(&m_grid, &press);
    }
}

QStringList KnownCallsPanel::shownCalls() const
{
    QStringList calls;
    for (const Chip &chip : m_chips) {
        if (!chip.nearLine)
            calls.append(chip.call.call);
    }
    return calls;
}

QStringList KnownCallsPanel::shownNearCalls() const
{
    QStringList calls;
    for (const Chip &chip : m_chips) {
        if (chip.nearLine)
            calls.append(chip.call.call);
    }
    return calls;
}

// The pointer is good only until the next layOut. A call on both lines gives its first-line chip,
// which was placed first.
const KnownCallsPanel::Chip *KnownCallsPanel::chipOf(const QString &call) const
{
    for (const Chip &chip : m_chips) {
        if (chip.call.call == call)
            return &chip;
    }
    return nullptr;
}

bool KnownCallsPanel::isShownWorked(const QString &call) const
{
    const Chip *chip = chipOf(call);
    return chip && chip->call.worked;
}

QRect KnownCallsPanel::rectOf(const QString &call) const
{
    const Chip *chip = chipOf(call);
    return chip ? chip->rect : QRect();
}
