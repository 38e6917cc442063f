// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QCloseEvent;
class QEvent;
class QObject;

namespace Ui {
class TForm2;
}

// The About window: the version in the caption, the application icon, a notice, "Freeware",
// and a web link and a mail link. Its layout, fonts and texts, the two addresses included, are
// the form description Unit2.ui; the class adds the handlers. No control takes the keyboard
// focus, so Esc, Enter and Tab do nothing here.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    // `owner` keeps the window until it is destroyed itself; `focusSearchBox` runs each time
    // the window is closed.
    explicit TForm2(QWidget* owner, std::function<void()> focusSearchBox = {});
    ~TForm2() override;

    // Hands the web address, exactly as the link shows it, to the desktop.
    void Label1Click(QObject* sender);
    // Hands "mailto:", the address the link shows, "?subject=" and the product name to the
    // desktop.
    void Label5Click(QObject* sender);
    // Puts the focus back into the main window's search box; closing itself only hides the
    // window.
    void FormClose(QObject* sender, QCloseEvent* event);

    // The notice of the dictionary in use (its origin and copyright), shown as the tool tip and
    // the accessible description of the window's own notice.
    void setDictionaryNotice(const QString& notice);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readableLinks();

    std::unique_ptr<Ui::TForm2> ui_;
    std::function<void()> focusSearchBox_;
};

// The newest About window; null after a failed opening.
extern TForm2* Form2;

namespace about {

// What the main window's "?" button does, on every click: creates a new About window owned by
// `owner`, stores it in Form2, and shows it modeless, centred on the screen and in front;
// while other About windows of `owner` are open, offset from the centre by a step for each.
// Closing it runs `focusSearchBox` and hides the window, which lives on, hidden, as long as
// `owner`.
TForm2* open(QWidget* owner, std::function<void()> focusSearchBox);

// Activates the window that holds `widget` and gives `widget` the keyboard focus; a null
// widget is left alone.
void giveFocus(QWidget* widget);

} // namespace about
