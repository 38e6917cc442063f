// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace lookup {
class DictionaryTable;
}

namespace Ui {
class TForm1;
}

namespace ui {
class DataSource;
class EntryMemo;
class SearchEdit;
class SpellingAssistant;
class WordGrid;
} // namespace ui

// The main window. Its controls, their settings and the binding of their events to the
// handlers below come from its form description (Unit1.ui), loaded when it is constructed;
// while it is built the dictionary table opens on the form's volume, and then FormCreate runs.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    // The same window over another dictionary than the form description names.
    explicit TForm1(const QString& connectionString, QWidget* parent = nullptr);
    ~TForm1() override;

    lookup::DictionaryTable* ADOTable1 = nullptr;
    ui::DataSource* DataSource1 = nullptr;
    ui::SearchEdit* EFam = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label4 = nullptr;
    ui::WordGrid* DBGridEh1 = nullptr;
    ui::EntryMemo* DBMemo1 = nullptr;
    // The miss signal and the suggestions beside the search flow.
    ui::SpellingAssistant* Spelling = nullptr;

public slots:
    void EFamChange();
    void FormCreate();
    void EFamKeyDown(int key, Qt::KeyboardModifiers shift);
    void Button1Click();
    // The origin and copyright notice of the dictionary the table reads, or empty.
    QString dictionaryNotice() const;
    void DBGridEh1CellClick(int column);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Points the global Form1 at the window from the start of its construction until it is
    // destroyed, also when the construction fails half-way.
    struct GlobalPointer {
        explicit GlobalPointer(TForm1* form);
        ~GlobalPointer();
        TForm1* form;
    };

    void build(const QString* connectionString);
    void loadTable(const QString* connectionString);
    void centreOnScreen();
    // The form's text colours, made readable on the theme's backgrounds (ThemeColours).
    void applyThemeColours();
    void describeForAssistiveTechnology();

    GlobalPointer global_;
    std::unique_ptr<Ui::TForm1> ui_;
};

// The one main window.
extern TForm1* Form1;
