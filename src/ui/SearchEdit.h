// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

class QLabel;

namespace ui {

// The search box: a one-line edit that reports every key going down (auto-repeat included)
// before it handles the key, and that can turn the keys of a Latin layout into those of the
// Russian ЙЦУКЕН layout. Ctrl+L switches between Russian and Latin typing while the Russian
// layout is on; while Latin typing is on, a small "LAT" mark shows at the right end of the box.
class SearchEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchEdit(QWidget* parent = nullptr);

    bool russianLayout() const { return russianLayout_; }
    void setRussianLayout(bool on);

    // Latin typing on purpose: keys pass as the user's own layout gives them.
    bool latinTyping() const { return latinTyping_; }
    void setLatinTyping(bool on);
    // What the box types, as a reader hears it: "Latin typing" or "Russian typing".
    QString typingName() const;

    // Its text is no word of the dictionary: assistive technology reads it as misspelt
    // (SearchEditAccessible).
    bool invalidEntry() const { return invalidEntry_; }
    void setInvalidEntry(bool invalid) { invalidEntry_ = invalid; }

    // Where the character at `offset` of the text shown stands, in the box's coordinates.
    QRect characterRect(int offset) const;

signals:
    // `key` is the virtual-key code (13 for Enter).
    void keyDown(int key, Qt::KeyboardModifiers shift);
    // Ctrl+L switched between Russian and Latin typing.
    void typingSwitched(bool latin);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showMode();
    void placeLatinMark();

    bool russianLayout_ = false;
    bool latinTyping_ = false;
    bool invalidEntry_ = false;
    QLabel* latinMark_;
};

} // namespace ui
