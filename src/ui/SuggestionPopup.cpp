// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SuggestionPopup.h"

#include "ui/PopupPlacement.h"
#include "ui/ThemeColours.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {
namespace {

// Beside the main window, the popup is as wide as its longest line within these bounds; a
// narrower room than the least cuts its lines too short to read, and a line wider than the
// most ends in an ellipsis (its tool tip shows it whole).
constexpr int kMinimumWidth = 160;
constexpr int kMaximumWidth = 480;
// Between the window's frame and the popup.
constexpr int kGap = 2;
// Room around a line's text: the item's margins and the frame.
constexpr int kLinePadding = 16;

// The line under the mouse: the theme's highlight mixed into the background, so that it stands
// out from the others and from the chosen line, its letters unchanged and readable.
class HoverDelegate : public QStyledItemDelegate {
public:
    explicit HoverDelegate(SuggestionPopup& popup) : QStyledItemDelegate(&popup), popup_(popup) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.row() == popup_.hovered() && !(option.state & QStyle::State_Selected)) {
            const QColor base = option.palette.color(QPalette::Base);
            const QColor mark = option.palette.color(QPalette::Highlight);
            constexpr double kShare = 0.3;
            auto mix = [](int a, int b) { return int(a * (1 - kShare) + b * kShare + 0.5); };
            painter->fillRect(option.rect,
                              QColor(mix(base.red(), mark.red()), mix(base.green(), mark.green()),
                                     mix(base.blue(), mark.blue())));
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    SuggestionPopup& popup_;
};

} // namespace

SuggestionPopup::SuggestionPopup(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("SuggestionPopup"));
    setAccessibleName(tr("Suggestions"));
    // A window of its own that the window manager neither decorates nor activates.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setUniformItemSizes(true);
    setFrameShape(QFrame::Box);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setItemDelegate(new HoverDelegate(*this));
    hide();
    connect(this, &QAbstractItemView::clicked, this, &SuggestionPopup::onClicked);
}

SuggestionPopup* SuggestionPopup::of(const QWidget* box) {
    if (!box)
        return nullptr;
    for (SuggestionPopup* popup : box->window()->findChildren<SuggestionPopup*>())
        if (popup->anchor() == box)
            return popup;
    return nullptr;
}

void SuggestionPopup::showLines(const QStringList& lines, QWidget& anchor) {
    const bool focusWasHere = open_ && currentRow() >= 0;
    clear();
    setHovered(-1);
    if (lines.isEmpty()) {
        open_ = false;
        hide();
        if (focusWasHere)
            focusAnchor();
        return;
    }
    anchor_ = &anchor;
    follow(anchor.window());
    // A window of its own, not of the form: the lines are in the desktop's font, which follows
    // its size, in the palette of the main window, the chosen line in the colours that the
    // list's current row takes (the theme's highlight where it reads). The popup never becomes
    // the active window, so its inactive colours are the ones drawn.
    setFont(QApplication::font());
    QPalette p = anchor.window()->palette();
    const theme_colours::CellColours chosen = theme_colours::currentCell(p, true);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, chosen.background);
        p.setColor(group, QPalette::HighlightedText, chosen.text);
    }
    setPalette(p);
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, this);
        // The whole line, labels and all, where the popup is too narrow for it.
        item->setToolTip(line);
    }
    setCurrentRow(-1);
    open_ = true;
    if (focusWasHere)
        focusAnchor();
    place();
    show();
}

void SuggestionPopup::place() {
    QWidget* window = anchor_ ? anchor_->window() : nullptr;
    if (!window)
        return;
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item(row)->text()));
    const int rowHeight = std::max(count() > 0 ? sizeHintForRow(0) : 0, fontMetrics().height());
    popup_placement::Request request;
    request.window = window->frameGeometry();
    request.firstLineTop = anchor_->mapToGlobal(QPoint(0, 0)).y();
    if (QWidget* list = window->findChild<QWidget*>(QStringLiteral("DBGridEh1")))
        request.list = QRect(list->mapToGlobal(QPoint(0, 0)), list->size());
    else
        request.list = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QScreen* screen = window->screen();
    request.screen = screen ? screen->availableGeometry() : request.window;
    request.wanted =
        QSize(std::clamp(widest + kLinePadding + 2 * frameWidth(), kMinimumWidth, kMaximumWidth),
              rowHeight * count() + 2 * frameWidth());
    request.minimumWidth = kMinimumWidth;
    request.gap = kGap;
    setGeometry(popup_placement::place(request).rect);
}

void SuggestionPopup::follow(QWidget* window) {
    if (followed_ == window)
        return;
    if (followed_)
        followed_->removeEventFilter(this);
    followed_ = window;
    if (window)
        window->installEventFilter(this);
}

bool SuggestionPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched != followed_ || !open_)
        return QListWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (isVisible())
            place();
        break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // Over other programs' windows, or beside a window that is gone, it would only be in
        // the way; it comes back with the window.
        hide();
        break;
    case QEvent::WindowStateChange:
        if (followed_->isMinimized())
            hide();
        else if (followed_->isVisible()) {
            place();
            show();
        }
        break;
    case QEvent::Show:
    case QEvent::WindowActivate:
        if (!followed_->isMinimized()) {
            place();
            show();
        }
        break;
    default: break;
    }
    return QListWidget::eventFilter(watched, event);
}

void SuggestionPopup::moveChoice(int delta) {
    if (count() == 0)
        return;
    const int row = currentRow() + delta;
    if (row < 0) {
        clearChoice();
        return;
    }
    setCurrentRow(std::min(row, count() - 1));
    focusLine(currentRow());
}

void SuggestionPopup::clearChoice() {
    const bool wasChosen = currentRow() >= 0;
    setCurrentRow(-1);
    clearSelection();
    if (wasChosen)
        focusAnchor();
}

void SuggestionPopup::focusLine(int row) {
    // The popup never has the keyboard focus, so the list sends no focus event of its own; a
    // screen reader follows the chosen line by this one.
    if (!QAccessible::isActive() || row < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}

void SuggestionPopup::focusAnchor() {
    // The reader was on a line of the popup; it goes back to where the keys go.
    if (!QAccessible::isActive() || !anchor_)
        return;
    QAccessibleEvent focus(anchor_.data(), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void SuggestionPopup::tellAnchorExpanded() {
    // The box reads as expanded while the popup shows (SearchEditAccessible); the change is
    // told as it happens, not only when a reader asks.
    if (!QAccessible::isActive() || !anchor_)
        return;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(anchor_.data(), changed);
    QAccessible::updateAccessibility(&event);
}

void SuggestionPopup::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    tellAnchorExpanded();
}

void SuggestionPopup::hideEvent(QHideEvent* event) {
    QListWidget::hideEvent(event);
    tellAnchorExpanded();
}

void SuggestionPopup::setHovered(int row) {
    if (row == hovered_)
        return;
    hovered_ = row;
    viewport()->update();
}

void SuggestionPopup::mouseMoveEvent(QMouseEvent* event) {
    setHovered(indexAt(event->position().toPoint()).row());
    QListWidget::mouseMoveEvent(event);
}

void SuggestionPopup::leaveEvent(QEvent* event) {
    setHovered(-1);
    QListWidget::leaveEvent(event);
}

void SuggestionPopup::onClicked(const QModelIndex& index) {
    if (index.isValid())
        emit activated(index.row());
}

} // namespace ui
