// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit2.h"

#include "ui/Desktop.h"
#include "ui/ThemeColours.h"
#include "ui_Unit2.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include <utility>

TForm2* Form2 = nullptr;

namespace {

// A dialog frame with the close button alone; its size is fixed by the form description.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The subject of the mail the mail link starts.
QString mailSubject() {
    return QStringLiteral("Тарвель");
}

QString labelText(const QWidget* window, const char* name) {
    const auto* label = window->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

// Screen readers announce the window as a dialog, by its caption, as they do a message box,
// and read with it the sentences it shows (the notice) and its description. A line of one or
// two words ("Freeware", "WWW:") reads to them as the label of some control, and a link as a
// control, so the description says those lines after what the window is.
class AccessibleDialog : public QAccessibleWidget {
public:
    explicit AccessibleDialog(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t != QAccessible::Description)
            return s;
        const QWidget* w = widget();
        const QStringList lines = {
            labelText(w, "StaticText1"),
            labelText(w, "Label3") + QLatin1Char(' ') + labelText(w, "Label1"),
            labelText(w, "Label4") + QLatin1Char(' ') + labelText(w, "Label5")};
        return s + QStringLiteral(". ") + lines.join(QStringLiteral(". "));
    }
};

// The two links: links to assistive technology, with the action that a click is, so that a
// reader's own commands can follow them; like every control of the window they take no
// keyboard focus.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(QLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        auto* form = qobject_cast<TForm2*>(widget()->window());
        if (actionName != pressAction() || !form)
            return;
        if (widget()->objectName() == QLatin1String("Label1"))
            form->Label1Click(widget());
        else
            form->Label5Click(widget());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

bool isLink(const QObject* object) {
    const QString name = object->objectName();
    return (name == QLatin1String("Label1") || name == QLatin1String("Label5")) &&
           object->parent() && object->parent()->inherits("TForm2");
}

QAccessibleInterface* accessibleDialog(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm2"))
        return new AccessibleDialog(static_cast<QWidget*>(object));
    if (className == QLatin1String("QLabel") && isLink(object))
        return new AccessibleLink(static_cast<QLabel*>(object));
    return nullptr;
}

void installAccessibleDialog() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleDialog);
        return true;
    }();
    (void)installed;
}

} // namespace

TForm2::TForm2(QWidget* owner, std::function<void()> focusSearchBox)
    : QWidget(owner, kWindowFlags), ui_(std::make_unique<Ui::TForm2>()),
      focusSearchBox_(std::move(focusSearchBox)) {
    installAccessibleDialog();
    ui_->setupUi(this);
    // Closing an About window must never end the program, whatever other windows show.
    setAttribute(Qt::WA_QuitOnClose, false);

    readableLinks();
    // The labels take the size of their captions, in the fonts the style sheet of the form
    // gives them, which apply once the window is polished.
    ensurePolished();
    for (QLabel* label : {ui_->Label4, ui_->Label3, ui_->Label2, ui_->Label1, ui_->Label5})
        label->adjustSize();
    // The form leaves a space between "WWW:" and "E-mail:" and their links; where the font in
    // use is wider than the form's, the link moves right so that the space stays.
    for (const auto& [caption, link] :
         {std::pair{ui_->Label3, ui_->Label1}, std::pair{ui_->Label4, ui_->Label5}}) {
        const int spaced = caption->x() + caption->fontMetrics().horizontalAdvance(
                                              caption->text() + QLatin1Char(' '));
        if (link->x() < spaced)
            link->move(spaced, link->y());
    }
    ui_->Label1->installEventFilter(this);
    ui_->Label5->installEventFilter(this);

    // The frame is not known before the window is shown, so the client area is what is
    // centred.
    if (const QScreen* screen = this->screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
}

TForm2::~TForm2() = default;

void TForm2::readableLinks() {
    // The form draws the links in navy, which a dark theme's background would swallow.
    const QColor navy(0, 0, 128);
    const QColor colour =
        ui::theme_colours::textColour(navy, palette().color(QPalette::Window), palette());
    if (colour == navy)
        return;
    // A widget's own style sheet comes before the window's.
    for (QLabel* link : {ui_->Label1, ui_->Label5})
        link->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void TForm2::Label1Click(QObject*) {
    desktop::openLink(ui_->Label1->text());
}

void TForm2::Label5Click(QObject*) {
    // Desktops take the address as a URL, so the subject travels percent-encoded as UTF-8.
    desktop::openLink(QStringLiteral("mailto:") + ui_->Label5->text() +
                      QStringLiteral("?subject=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(mailSubject())));
}

void TForm2::FormClose(QObject*, QCloseEvent*) {
    if (focusSearchBox_)
        focusSearchBox_();
}

void TForm2::closeEvent(QCloseEvent* event) {
    FormClose(this, event);
    QWidget::closeEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // A link acts on the release of the left button over it, as a button does.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            if (watched == ui_->Label1)
                Label1Click(watched);
            else if (watched == ui_->Label5)
                Label5Click(watched);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::setDictionaryNotice(const QString& notice) {
    ui_->Label2->setToolTip(notice);
    ui_->Label2->setAccessibleDescription(notice);
}

namespace about {

TForm2* open(QWidget* owner, std::function<void()> focusSearchBox) {
    Form2 = nullptr;
    // Each About window still open pushes the new one down and to the right, so that a second
    // click shows a second window rather than one hidden exactly behind the first.
    int open = 0;
    if (owner) {
        for (const TForm2* other : owner->findChildren<TForm2*>(Qt::FindDirectChildrenOnly))
            open += other->isVisible() ? 1 : 0;
    }
    auto* window = new TForm2(owner, std::move(focusSearchBox));
    if (open > 0) {
        constexpr int kStep = 24;
        QRect place = window->geometry().translated(open * kStep, open * kStep);
        if (const QScreen* screen = window->screen()) {
            const QRect area = screen->availableGeometry();
            if (!area.contains(place))
                place.moveTopLeft(area.topLeft() + QPoint(kStep, kStep) * (open % 8));
        }
        window->setGeometry(place);
    }
    Form2 = window;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void giveFocus(QWidget* widget) {
    if (!widget)
        return;
    widget->window()->raise();
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

} // namespace about
